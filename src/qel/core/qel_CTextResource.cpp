/*
 * Each call asks the resource file singleton again; nothing is cached here.
 */
#include "qel_CTextResource.h"

#include "qel_CResourceFile.h"

qel_CString qel_CTextResource::GetText() const
{
    const std::optional<std::string_view> text = qel_CResourceFile::Get().FindText(mId);
    return text ? qel_CString(*text) : qel_CString();
}
