/*
 * Carries out the undoable edits of a collection's categorizations and of their assignment to
 * attributes. Each command looks its collection up when it runs and does nothing when there is
 * none. A name another categorization holds is refused by an exception before the list is touched.
 * Renaming and assigning store the replaced state in place of the new one, so running them again
 * reverses them; the other commands keep a record that their undo puts back. Categorizations are
 * put back under their old IDs, so that whatever refers to them by ID finds them again.
 */
#include "vl_CCategorizationCommands.h"

#include "qel_COrderedStringSet.h"
#include "qel_CPropertyList.h"
#include "qel_CTextResource.h"
#include "qel_CUndoAction.h"
#include "qel_Exceptions.h"
#include "qel_UTextUtilities.h"
#include "vl_CAttribute.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CAttributeList.h"
#include "vl_CCellTextProperties.h"
#include "vl_CCollection.h"
#include "vl_CDataElement.h"
#include "vl_UCategorizationNames.h"
#include "vl_UResourceIDs.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <stdexcept>
#include <string>

namespace {

// The undo and redo texts of the commands.
constexpr int16_t kUndoTextsList = vl_UResourceIDs::kCaseUndoList;
// Each number is the undo text of a command and the number after it the redo text, so 36 stands
// for the pair 36 and 37. A new command needs two free neighbouring items.
constexpr int32_t kNewSetItem = 36;
constexpr int32_t kRenameSetItem = 38;
constexpr int32_t kEditCategoriesItem = 40;
constexpr int32_t kAssignSetItem = 42;
constexpr int32_t kDeleteSetItem = 46;
constexpr int32_t kPruneCategoriesItem = 48;

// Whether a categorization other than the one of that id (-1: any) has the name, ignoring
// case as FindByName does.
bool IsNameTaken(const vl_CCategorizationList& list, const qel_CString& name, int32_t id)
{
    for (const auto& [other, categorization] : list.GetEntries())
        if (other != id && categorization->HasName(name))
            return true;
    return false;
}

// The refusal of a name another categorization has, with the alert's text.
[[noreturn]] void RefuseTakenName()
{
    // The built-in text below steps in when the resource yields none, so that the alert is never
    // blank.
    qel_CString text = qel_CTextResource(vl_UCategorizationNames::kNotUniqueAlert).GetText();
    if (text.empty())
        text = "Category names must be unique.\nTry a different name.";
    throw qel_XErrorReport(text);
}

} // namespace

// --- Assignments

vl_SCategorizationAssignment vl_SCategorizationAssignment::Of(const vl_CCollection& collection,
                                                              const vl_CAttributeReference& attribute)
{
    vl_SCategorizationAssignment assignment;
    collection.GetAttributeCategorization(attribute, assignment.reference);
    const vl_CAttribute* held = attribute.GetAttribute();
    // The reference alone cannot tell an attribute without the property from one whose property
    // leads to no categorization, so the presence of the key is recorded separately. An attribute
    // reference that holds no attribute counts as not present.
    assignment.present = held != nullptr && held->GetProperties().HasProperty(vl_CCollection::kCategorizationKey);
    return assignment;
}

void vl_SCategorizationAssignment::ApplyTo(vl_CCollection& collection, const vl_CAttributeReference& attribute) const
{
    collection.AssignCategorization(attribute, reference);
    // Done after assigning, so that nothing the assignment may have left under the key survives:
    // an attribute that had no such property before ends up without one again.
    if (!present) {
        if (vl_CAttribute* held = attribute.GetAttribute())
            held->GetProperties().RemoveProperty(vl_CCollection::kCategorizationKey);
    }
}

// --- Base

vl_CCategorizationCommand::vl_CCategorizationCommand(qel_MCommandOwner* target, vl_CCaseDataNode& node,
                                                     int32_t undoItem, const char* commandName)
    : qel_CCommand(target, kUndoSingleAction, true, true), mNode(node)
{
    // Refused at construction, so the constructors of derived commands can count on a collection.
    // Later runs cannot, since the node may have been cut off from it by then.
    if (vl_CCollection::CollectionOf(&node) == nullptr)
        throw std::invalid_argument(std::string(commandName) + ": the node reads from no collection");
    SetUndoRedoNames(kUndoTextsList, undoItem, undoItem + 1);
}

vl_CCollection* vl_CCategorizationCommand::GetCollection() const
{
    // Looked up afresh on every call rather than stored; this is why each DoIt and UndoIt tests
    // the result for null.
    return vl_CCollection::CollectionOf(&mNode);
}

// --- New

vl_CNewCategorizationCmd::vl_CNewCategorizationCmd(qel_MCommandOwner* target, vl_CCollection& collection,
                                                   const qel_CString& name)
    : vl_CCategorizationCommand(target, collection, kNewSetItem, "vl_CNewCategorizationCmd"), mName(name)
{
}

void vl_CNewCategorizationCmd::DoIt()
{
    vl_CCollection* collection = GetCollection();
    if (collection == nullptr)
        return;
    vl_CCategorizationList& list = collection->GetCategorizations();
    // With -1 no categorization is left out of the comparison. The test comes before any change,
    // so a refusal leaves both the list and this command's members as they were. It also runs on
    // redo.
    if (IsNameTaken(list, mName, -1))
        RefuseTakenName();
    // Read before the new categorization is made, because this is the ID it will be given and the
    // value undo has to set the counter back to.
    const int32_t nextID = list.GetNextID();
    list.NewCategorization(mName);
    mNextIDBefore = nextID;
    mID = nextID;
}

void vl_CNewCategorizationCmd::UndoIt()
{
    vl_CCollection* collection = GetCollection();
    if (collection == nullptr || mID == -1)
        return;
    vl_CCategorizationList& list = collection->GetCategorizations();
    list.RemoveCategorization(mID);
    // Without this a redo would hand out a higher ID, and later commands that remember the first
    // one would miss the categorization. If the counter stood at 5, the set gets 5, undo returns
    // the counter to 5, and redo gives 5 again.
    list.ResetNextID(mNextIDBefore);
    // Marks the command as undone, so a second undo does nothing.
    mID = -1;
}

void vl_CNewCategorizationCmd::RedoIt()
{
    DoIt();
}

// --- Rename

vl_CRenameCategorizationCmd::vl_CRenameCategorizationCmd(qel_MCommandOwner* target, vl_CCollection& collection,
                                                         const qel_CString& currentName, const qel_CString& newName)
    : vl_CCategorizationCommand(target, collection, kRenameSetItem, "vl_CRenameCategorizationCmd"),
      mNewName(newName),
      mCurrentName(currentName)
{
}

void vl_CRenameCategorizationCmd::DoIt()
{
    vl_CCollection* collection = GetCollection();
    if (collection == nullptr)
        return;
    vl_CCategorizationList& list = collection->GetCategorizations();
    // The name is looked up on the first run only. Afterwards the categorization no longer goes by
    // that name, so later runs rely on the ID.
    if (!mFound) {
        mID = list.FindIDByName(mCurrentName);
        mFound = true;
    }
    vl_CCategorization* categorization = list.GetCategorization(mID);
    if (categorization == nullptr)
        return;
    // The categorization's own ID is left out, so a rename that changes only the letter case is
    // accepted.
    if (IsNameTaken(list, mNewName, mID))
        RefuseTakenName();
    // The name as it is, not as the caller spelled it, so that undoing gives it back exactly.
    mCurrentName = categorization->GetName();
    categorization->SetName(mNewName);
    // Turns the command round for its next run. After renaming "Sex" to "Gender", mNewName holds
    // "Sex" and mCurrentName "Gender", so the next DoIt renames back, and the one after that
    // renames forward again.
    std::swap(mNewName, mCurrentName);
}

// --- Set categories

vl_CSetCategorizationCmd::vl_CSetCategorizationCmd(qel_MCommandOwner* target, vl_CCollection& collection,
                                                   const qel_CString& name, const qel_CString& categoriesText)
    : vl_CCategorizationCommand(target, collection, kEditCategoriesItem, "vl_CSetCategorizationCmd"),
      mName(name),
      mText(categoriesText)
{
}

void vl_CSetCategorizationCmd::DoIt()
{
    vl_CCollection* collection = GetCollection();
    if (collection == nullptr)
        return;
    vl_CCategorizationList& list = collection->GetCategorizations();
    // The ID is kept from the first run on, so a redo reaches the same categorization even if its
    // name has changed meanwhile.
    if (!mFound) {
        mID = list.FindIDByName(mName);
        mFound = true;
    }
    vl_CCategorization* categorization = list.GetCategorization(mID);
    // Records whether this run changed anything; UndoIt must not restore a list that was never
    // saved.
    mApplied = categorization != nullptr;
    if (!mApplied)
        return;
    // Saved before the text replaces them, and as a list rather than as text: parsing trims names
    // and drops quote characters, so a text might not give back the same categories.
    mOldCategories = categorization->GetCategories().GetStrings();
    categorization->SetCategoriesFromText(mText);
}

void vl_CSetCategorizationCmd::UndoIt()
{
    vl_CCollection* collection = GetCollection();
    vl_CCategorization* categorization =
        collection != nullptr ? collection->GetCategorizations().GetCategorization(mID) : nullptr;
    if (!mApplied || categorization == nullptr)
        return;
    categorization->RestoreCategories(mOldCategories);
    mApplied = false;
}

// --- Delete

vl_CDeleteCategorizationCmd::vl_CDeleteCategorizationCmd(qel_MCommandOwner* target, vl_CCaseDataNode& node,
                                                         const qel_CString& name)
    : vl_CCategorizationCommand(target, node, kDeleteSetItem, "vl_CDeleteCategorizationCmd"), mName(name)
{
}

vl_CDeleteCategorizationCmd::~vl_CDeleteCategorizationCmd() = default;

void vl_CDeleteCategorizationCmd::DoIt()
{
    vl_CCollection* collection = GetCollection();
    if (collection == nullptr || collection->FindCategorization(mName) == nullptr)
        return;
    int32_t id = -1;
    std::unique_ptr<vl_CCategorization> detached = collection->GetCategorizations().DetachByName(mName, id);
    if (!detached)
        return;
    // The members are set only once a categorization has really come out of the list, so a run
    // that finds none leaves them alone. From here the command holds the detached object for undo.
    mDetached = std::move(detached);
    mID = id;
}

void vl_CDeleteCategorizationCmd::UndoIt()
{
    vl_CCollection* collection = GetCollection();
    if (collection == nullptr || !mDetached)
        return;
    // Goes back under its former ID, not a fresh one, so references by ID lead to it again.
    collection->GetCategorizations().AddCategorization(mDetached, mID);
}

// --- Remove unused categories

vl_CPruneCategoriesCmd::vl_CPruneCategoriesCmd(qel_MCommandOwner* target, vl_CCollection& collection)
    : vl_CCategorizationCommand(target, collection, kPruneCategoriesItem, "vl_CPruneCategoriesCmd")
{
}

vl_CPruneCategoriesCmd::~vl_CPruneCategoriesCmd() = default;

void vl_CPruneCategoriesCmd::DoIt()
{
    // Each run makes its own record, since the values may differ between the first run and a redo.
    mChanged.clear();
    vl_CCollection* collection = GetCollection();
    if (collection == nullptr)
        return;
    vl_CCategorizationList& list = collection->GetCategorizations();
    // Which categories of each used categorization some case's value falls into.
    std::map<int32_t, std::vector<bool>> used;
    const std::unique_ptr<vl_CAttributeIterator> iterator = collection->NewAttributeIterator();
    if (!iterator)
        return;
    const int32_t cases = collection->GetCaseCount();
    vl_CAttributeReference ref;
    vl_CDataElement value;
    qel_CString text;
    for (iterator->First(ref); !iterator->IsDone(); iterator->Next(ref)) {
        vl_CCategoryReference category;
        collection->GetAttributeCategorization(ref, category);
        const vl_CCategorization* categorization = category.GetCategorization();
        if (categorization == nullptr || categorization->GetCategoryCount() == 0)
            continue;
        // Attributes that share a categorization share these flags, so a category used by any one
        // of them is kept. A categorization no attribute uses gets no entry and is left untouched.
        std::vector<bool>& falls = used[category.GetID()];
        // Adds flags only on the first visit; for a later attribute the size already fits and the
        // flags set so far stay.
        falls.resize(static_cast<size_t>(categorization->GetCategoryCount()), false);
        // The positions ordered by name as FindCategory compares them, the first of equal
        // names first: each value's category is a binary search away, so that a set of
        // many categories (a census dictionary's value labels) is not walked for every case.
        const std::vector<qel_CString>& names = categorization->GetCategories().GetStrings();
        std::vector<int32_t> order(names.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&names](int32_t a, int32_t b) {
            return qel_UTextUtilities::StringLessNoCase(names[static_cast<size_t>(a)], names[static_cast<size_t>(b)]);
        });
        for (int32_t i = 0; i < cases; ++i) {
            collection->GetValue(i, ref, value, kUnitModeAsStored);
            if (value.IsEmpty())
                continue;
            value.GetTextWithProperties(vl_CCellTextProperties::GetEmpty(), text);
            // Finds the first name not less than the text. With the categories b, A, a the order
            // is 1, 2, 0, and the value "a" lands on position 1. Of names that differ only by
            // case, only the first can therefore count as used, as in FindCategory.
            const auto found = std::lower_bound(order.begin(), order.end(), text, [&names](int32_t p, const qel_CString& t) {
                return qel_UTextUtilities::StringLessNoCase(names[static_cast<size_t>(p)], t);
            });
            // The search also stops at the next larger name when no category matches; only if the
            // text is not less than that name either are the two equal. A value outside the
            // categories thus marks nothing.
            if (found != order.end() && !qel_UTextUtilities::StringLessNoCase(text, names[static_cast<size_t>(*found)]))
                falls[static_cast<size_t>(*found)] = true;
        }
    }
    // Changes start only after all attributes are counted, because the flags go by position and
    // removing a category earlier would shift the ones behind it.
    for (const auto& [id, falls] : used) {
        vl_CCategorization* categorization = list.GetCategorization(id);
        if (categorization == nullptr || std::all_of(falls.begin(), falls.end(), [](bool b) { return b; }))
            continue;
        SChanged changed;
        changed.id = id;
        // The full list is copied first, both for undo and as the source of the kept names. For a,
        // b, c with flags true, false, true, a and c remain in that order.
        changed.categories = categorization->GetCategories().GetStrings();
        std::vector<qel_CString> kept;
        for (size_t p = 0; p < falls.size(); ++p)
            if (falls[p])
                kept.push_back(changed.categories[p]);
        // A categorization with no used category is taken out of the list whole instead of staying
        // behind empty. That includes each assigned one with categories when the collection has no
        // cases.
        if (kept.empty())
            changed.detached = list.Detach(id);
        else
            categorization->RestoreCategories(kept);
        mChanged.push_back(std::move(changed));
    }
}

void vl_CPruneCategoriesCmd::UndoIt()
{
    vl_CCollection* collection = GetCollection();
    if (collection == nullptr)
        return;
    vl_CCategorizationList& list = collection->GetCategorizations();
    // Undone in the reverse order of the changes. A detached categorization goes back into the
    // list first, since the lookup by ID below has to find it there.
    for (auto it = mChanged.rbegin(); it != mChanged.rend(); ++it) {
        if (it->detached) {
            int32_t id = it->id;
            list.AddCategorization(it->detached, id);
            it->detached.reset();
        }
        if (vl_CCategorization* categorization = list.GetCategorization(it->id))
            categorization->RestoreCategories(it->categories);
    }
    mChanged.clear();
}

// --- Assign

vl_CAssignCategorizationCmd::vl_CAssignCategorizationCmd(qel_MCommandOwner* target, vl_CCaseDataNode& node,
                                                         const vl_CAttributeReference& attribute,
                                                         const qel_CString& name)
    : vl_CCategorizationCommand(target, node, kAssignSetItem, "vl_CAssignCategorizationCmd"), mAttribute(attribute)
{
    // The base constructor has thrown if the node has no collection, so the pointer is not null
    // here. The name is resolved to a reference now, not at each run.
    mAssignment.reference.SetByName(&GetCollection()->GetCategorizations(), name);
}

void vl_CAssignCategorizationCmd::DoIt()
{
    vl_CCollection* collection = GetCollection();
    if (collection == nullptr || !collection->ValidateReference(mAttribute))
        return;
    // The present state must be read before it is overwritten. Storing it in mAssignment
    // afterwards makes the next run put it back, including the case where the attribute had no
    // categorization property at all.
    const vl_SCategorizationAssignment previous = vl_SCategorizationAssignment::Of(*collection, mAttribute);
    mAssignment.ApplyTo(*collection, mAttribute);
    mAssignment = previous;
}
