// vl_qt_CAttributeRenamePrompt: the program's rename prompt for an attribute on a graph's
// axis: the case table's own.
#pragma once

#include "vl_MAttributeRenamePrompt.h"

// Asks with the case table's "Rename Attribute" question (vl_UCaseTableAttributes, which
// shows the program's one-line text dialog) and renames as the case table does. Main
// thread only.
class vl_qt_CAttributeRenamePrompt : public vl_MAttributeRenamePrompt {
public:
    bool AskAndRenameAttribute(qel_MCommandOwner* target, vl_CCaseDataNode* node,
                               const vl_CAttributeReference& attribute) override;
};
