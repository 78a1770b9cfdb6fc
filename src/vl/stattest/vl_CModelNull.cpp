#include "vl_CModelNull.h"

#include "qel_CTableControlText.h"
#include "qel_CTextResource.h"

namespace {

constexpr int32_t kEmptyModelText = 13339;

} // namespace

void vl_CModelNull::BuildVerboseText()
{
    GetVerboseTextAsIs().AppendStaticText(qel_CTextResource(kEmptyModelText).GetText());
}

void vl_CModelNull::BuildTerseText()
{
    GetTerseTextAsIs().AppendStaticText(qel_CTextResource(kEmptyModelText).GetText());
}
