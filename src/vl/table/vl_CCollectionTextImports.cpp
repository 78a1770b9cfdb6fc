#include "vl_CCollectionTextImports.h"

#include "qel_CCommand.h"
#include "vl_CImportCasesCommand.h"
#include "vl_CImportResults.h"
#include "vl_CTextImporter.h"
#include "vl_UCaseTextImport.h"

#include <memory>

namespace {
bool Import(vl_CCollection& collection, qel_MCommandOwner* owner, std::string_view text, bool replaceExisting)
{
    auto results = std::make_unique<vl_CImportResults>();
    vl_UCaseTextImport::ParseTextIntoResults(vl_GetTextParserList(), text, *results);
    if (!results->HasData())
        return false;
    if (replaceExisting)
        results->SetReplaceExisting(true);
    (new vl_CImportCasesCommand(owner, collection, std::move(results), true))->Do(true);
    return true;
}
} // namespace

bool vl_CCollectionTextImports::ImportText(vl_CCollection& collection, qel_MCommandOwner* owner,
                                           std::string_view text)
{
    return Import(collection, owner, text, false);
}

bool vl_CCollectionTextImports::ReplaceCasesWithText(vl_CCollection& collection, qel_MCommandOwner* owner,
                                                     std::string_view text)
{
    return Import(collection, owner, text, true);
}

bool vl_CCollectionTextImports::ImportTextFile(vl_CCollection& collection, qel_MCommandOwner* owner,
                                               const qel_CString& path)
{
    return ImportText(collection, owner, vl_UCollectionImports::ReadFileBytes(path));
}

void vl_CCollectionTextImports::Install()
{
    static vl_CCollectionTextImports imports;
    vl_MCollectionImports::Install(&imports);
}
