/*
 * Hands out the address of the content's stacked node, with no state of its own beyond the content
 * reference, and reads the owner name from a text list opened on each call.
 */
#include "vl_CGraphLocalAttrInterface.h"

#include "qel_UStringLists.h"
#include "vl_CGraphContent.h"
#include "vl_CStackedAttributesNode.h"

vl_CLocalAttributesNode* vl_CGraphLocalAttrInterface::GetLocalAttributesNode() { return &mContent.GetStackedNode(); }

const vl_CLocalAttributesNode* vl_CGraphLocalAttrInterface::GetConstLocalAttributesNode() const
{
    return &mContent.GetStackedNode();
}

void vl_CGraphLocalAttrInterface::GetOwnerName(qel_CString& name) const
{
    qel_CStringListReader reader = OpenStringListReader(vl_CGraphContent::kTextList);
    TryReadStringListItem(reader, kOwnerNameIndex, name);
}
