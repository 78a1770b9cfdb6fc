/*
 * Adds an attribute to a node, or renames one, as undoable commands. The first keeps a reference
 * to what DoIt created, and UndoIt removes that attribute. The second sends both directions
 * through one helper that refuses a name another attribute holds, and remembers whether DoIt
 * succeeded, so that UndoIt does not reverse a rename that never took place.
 */
#include "vl_CNewAttributeCommand.h"

#include "qel_MNotifier.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNode.h"
#include "vl_UResourceIDs.h"

namespace {

// The case table's undo texts (items counted from 0).
constexpr int16_t kTableUndoTexts = vl_UResourceIDs::kTableUndoList;
// Redo texts sit one item after their undo texts, so the pairs are 6 and 7, 8 and 9, 10 and 11.
constexpr int32_t kUndoNewAttribute = 6;
constexpr int32_t kUndoNewMeasure = 8;
constexpr int32_t kUndoRename = 10;

// Gives the attribute the name unless another attribute bears it. Answers whether it did.
bool Rename(vl_CCaseDataNode& node, vl_CAttributeReference& attribute, const qel_CString& name)
{
    if (!node.ValidateReference(attribute))
        return false;
    vl_CAttributeReference holder;
    // Finding the attribute itself under the name is no clash, so such a rename still goes
    // through.
    if (node.FindAttribute(name, holder, false) && !(holder == attribute))
        return false;
    node.RenameAttribute(attribute, name);
    // Refreshed after the rename, since before it the node would still have the old name.
    attribute.RefreshName();
    return true;
}

} // namespace

struct vl_CNewAttributeCommand::SImpl {
    vl_CCaseDataNode* owner = nullptr;
    vl_CAttributeReference position;
    vl_CAttributeReference made;
    qel_CString name;
};

vl_CNewAttributeCommand::vl_CNewAttributeCommand(qel_MCommandOwner* target, vl_CCaseDataNode& owner,
                                                 const qel_CString& name, const vl_CAttributeReference& position,
                                                 bool measure)
    : qel_CCommand(target, kUndoSingleAction, true, true), mImpl(std::make_unique<SImpl>())
{
    mImpl->owner = &owner;
    mImpl->position = position;
    mImpl->name = name;
    // The measure flag chooses only the wording: items 8 and 9 when true, 6 and 7 when false.
    const int32_t item = measure ? kUndoNewMeasure : kUndoNewAttribute;
    SetUndoRedoNames(kTableUndoTexts, item, item + 1);
}

vl_CNewAttributeCommand::~vl_CNewAttributeCommand() = default;

const vl_CAttributeReference& vl_CNewAttributeCommand::GetNewAttribute() const
{
    return mImpl->made;
}

void vl_CNewAttributeCommand::DoIt()
{
    SImpl& s = *mImpl;
    qel_CChangeBatchScope batch(s.owner);
    // A null position, or one that no longer validates, does not stop the command: the attribute
    // is then added without a position.
    if (!s.position.IsNull() && s.owner->ValidateReference(s.position))
        s.owner->InsertAttribute(s.position, s.made, s.name, 0);
    else
        s.owner->AddAttribute(s.made, s.name, 0);
}

void vl_CNewAttributeCommand::UndoIt()
{
    SImpl& s = *mImpl;
    qel_CChangeBatchScope batch(s.owner);
    if (s.owner->ValidateReference(s.made))
        s.owner->RemoveAttribute(s.made);
}

struct vl_CRenameAttributeCommand::SImpl {
    vl_CCaseDataNode* node = nullptr;
    vl_CAttributeReference attribute;
    qel_CString oldName;
    qel_CString newName;
    bool renamed = false;
};

vl_CRenameAttributeCommand::vl_CRenameAttributeCommand(qel_MCommandOwner* target, vl_CCaseDataNode& node,
                                                       const vl_CAttributeReference& attribute,
                                                       const qel_CString& newName)
    : qel_CCommand(target, kUndoSingleAction, true, true), mImpl(std::make_unique<SImpl>())
{
    SImpl& s = *mImpl;
    s.node = &node;
    s.attribute = attribute;
    // Read at construction, while the attribute still has the name that UndoIt is to give back.
    node.GetAttributeName(attribute, s.oldName);
    s.newName = newName;
    SetUndoRedoNames(kTableUndoTexts, kUndoRename, kUndoRename + 1);
}

vl_CRenameAttributeCommand::~vl_CRenameAttributeCommand() = default;

void vl_CRenameAttributeCommand::DoIt()
{
    SImpl& s = *mImpl;
    s.renamed = Rename(*s.node, s.attribute, s.newName);
}

void vl_CRenameAttributeCommand::UndoIt()
{
    SImpl& s = *mImpl;
    // The helper's check applies here too: if another attribute has taken the old name meanwhile,
    // the new name stays.
    if (s.renamed)
        Rename(*s.node, s.attribute, s.oldName);
}
