#include "vl_CCategorizationCommands.h"

#include "qel_COrderedStringSet.h"
#include "qel_CUndoAction.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollection.h"

#include <stdexcept>

namespace {

// The undo and redo texts of the commands.
constexpr int16_t kUndoTextsList = 581;
constexpr int32_t kNewSetItem = 36;
constexpr int32_t kRenameSetItem = 38;
constexpr int32_t kEditCategoriesItem = 40;
constexpr int32_t kAssignSetItem = 42;
constexpr int32_t kDeleteSetItem = 46;

// The categorization list of the node's collection; the commands cannot work without one.
vl_CCategorizationList& ListOfNode(const vl_CCaseDataNode& node)
{
    vl_CCollection* collection = vl_CCollection::CollectionOf(&node);
    if (collection == nullptr)
        throw std::invalid_argument("vl_CAssignCategorizationCmd: the node reads from no collection");
    return collection->GetCategorizations();
}

} // namespace

vl_CCategorizationCommand::vl_CCategorizationCommand(qel_MCommandOwner* target, vl_CCategorizationList& list,
                                                     int32_t undoItem)
    : qel_CCommand(target, kUndoSingleAction, true, true), mList(list)
{
    SetUndoRedoNames(kUndoTextsList, undoItem, undoItem + 1);
}

// --- New

vl_CNewCategorizationCmd::vl_CNewCategorizationCmd(qel_MCommandOwner* target, vl_CCategorizationList& list,
                                                   const qel_CString& name)
    : vl_CCategorizationCommand(target, list, kNewSetItem), mName(name)
{
}

void vl_CNewCategorizationCmd::DoIt()
{
    mNextIDBefore = mList.GetNextID();
    mList.NewCategorization(mName);
}

void vl_CNewCategorizationCmd::UndoIt()
{
    mList.RemoveByName(mName);
    mList.ResetNextID(mNextIDBefore);
}

void vl_CNewCategorizationCmd::RedoIt()
{
    DoIt();
}

// --- Rename

vl_CRenameCategorizationCmd::vl_CRenameCategorizationCmd(qel_MCommandOwner* target, vl_CCategorizationList& list,
                                                         const qel_CString& currentName, const qel_CString& newName)
    : vl_CCategorizationCommand(target, list, kRenameSetItem), mNewName(newName), mCurrentName(currentName)
{
}

void vl_CRenameCategorizationCmd::DoIt()
{
    vl_CCategorization* categorization = mList.FindByName(mCurrentName);
    if (categorization == nullptr)
        return;
    // The name as it is, not as the caller spelled it, so that undoing gives it back exactly.
    mCurrentName = categorization->GetName();
    categorization->SetName(mNewName);
    std::swap(mNewName, mCurrentName);
}

// --- Set categories

vl_CSetCategorizationCmd::vl_CSetCategorizationCmd(qel_MCommandOwner* target, vl_CCategorizationList& list,
                                                   const qel_CString& name, const qel_CString& categoriesText)
    : vl_CCategorizationCommand(target, list, kEditCategoriesItem), mName(name), mText(categoriesText)
{
}

void vl_CSetCategorizationCmd::DoIt()
{
    vl_CCategorization* categorization = mList.FindByName(mName);
    mApplied = categorization != nullptr;
    if (!mApplied)
        return;
    mOldCategories = categorization->GetCategories().GetStrings();
    categorization->SetCategoriesFromText(mText);
}

void vl_CSetCategorizationCmd::UndoIt()
{
    vl_CCategorization* categorization = mList.FindByName(mName);
    if (!mApplied || categorization == nullptr)
        return;
    categorization->RestoreCategories(mOldCategories);
    mApplied = false;
}

// --- Delete

vl_CDeleteCategorizationCmd::vl_CDeleteCategorizationCmd(qel_MCommandOwner* target, vl_CCategorizationList& list,
                                                         const qel_CString& name)
    : vl_CCategorizationCommand(target, list, kDeleteSetItem), mName(name)
{
}

vl_CDeleteCategorizationCmd::~vl_CDeleteCategorizationCmd() = default;

void vl_CDeleteCategorizationCmd::DoIt()
{
    int32_t id = -1;
    std::unique_ptr<vl_CCategorization> detached = mList.DetachByName(mName, id);
    if (!detached)
        return;
    mDetached = std::move(detached);
    mID = id;
}

void vl_CDeleteCategorizationCmd::UndoIt()
{
    if (!mDetached)
        return;
    mList.AddCategorization(mDetached, mID);
}

// --- Assign

vl_CAssignCategorizationCmd::vl_CAssignCategorizationCmd(qel_MCommandOwner* target, vl_CCaseDataNode& node,
                                                         const vl_CAttributeReference& attribute,
                                                         const qel_CString& name)
    : vl_CCategorizationCommand(target, ListOfNode(node), kAssignSetItem), mNode(node), mAttribute(attribute)
{
    mReference.SetByName(&mList, name);
}

void vl_CAssignCategorizationCmd::DoIt()
{
    vl_CCollection* collection = vl_CCollection::CollectionOf(&mNode);
    if (collection == nullptr || !collection->ValidateReference(mAttribute))
        return;
    vl_CCategoryReference previous;
    collection->GetAttributeCategorization(mAttribute, previous);
    collection->AssignCategorization(mAttribute, mReference);
    mReference = previous;
}
