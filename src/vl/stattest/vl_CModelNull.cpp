/*
 * Fills both texts of the empty model from one resource, so verbose and terse read alike.
 */
#include "vl_CModelNull.h"

namespace {

constexpr int32_t kEmptyModelText = 13339;

} // namespace

void vl_CModelNull::BuildVerboseText()
{
    AppendTextResource(GetVerboseTextAsIs(), kEmptyModelText);
}

void vl_CModelNull::BuildTerseText()
{
    AppendTextResource(GetTerseTextAsIs(), kEmptyModelText);
}
