// vl_MAttributeRenamePrompt: the case table's rename-attribute prompt, as the graph asks
// for it when an axis label is double-clicked.
#pragma once

class qel_MCommandOwner;
class vl_CAttributeReference;
class vl_CCaseDataNode;

// A service (qel_UServices.h). The prompt and the rename command belong to the case table,
// which the graph's layer does not link; the application installs a service that opens
// them. Main thread only.
class vl_MAttributeRenamePrompt {
public:
    virtual ~vl_MAttributeRenamePrompt() = default;

    // Asks for a new name for the attribute, which the node shows, and renames it as one
    // undoable step of target. Answers whether it was renamed (false when the question
    // was cancelled or the name refused).
    virtual bool AskAndRenameAttribute(qel_MCommandOwner* target, vl_CCaseDataNode* node,
                                       const vl_CAttributeReference& attribute) = 0;

    // The installed service; without one, a prompt that asks nothing and renames nothing.
    static vl_MAttributeRenamePrompt& Get();
    // Installs the service (borrowed; null: none) and answers the one it replaces (null
    // when none was installed).
    static vl_MAttributeRenamePrompt* Install(vl_MAttributeRenamePrompt* service);
};
