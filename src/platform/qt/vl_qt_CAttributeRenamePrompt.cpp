/*
 * Passes the rename of an attribute straight on to the case table's prompt and returns its answer
 * unchanged.
 */
#include "vl_qt_CAttributeRenamePrompt.h"

#include "vl_UCaseTableAttributes.h"

bool vl_qt_CAttributeRenamePrompt::AskAndRenameAttribute(qel_MCommandOwner* target, vl_CCaseDataNode* node,
                                                         const vl_CAttributeReference& attribute)
{
    return vl_UCaseTableAttributes::AskNameAndRenameAttribute(target, node, attribute);
}
