/*
 * Keeps the cases of a collection in several arrays with columns of their own and presents them as
 * one list. mArrays owns the arrays, mOrder says which array and index hold the case at a
 * position, and the collection attributes refer to the arrays' columns as sources. A change has to
 * keep the three in step: SyncFromArray and AppendArray tie a new array in, DetachArray and
 * DeleteArray let one go, and the order gets matching entries. Removed or taken cases can return
 * through PutBackCases or PutBackTakenCases. The layer methods stream the arrays first, then the
 * order that refers to them.
 */
#include "vl_CCollectionCases.h"

#include "qel_CIndexSet.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_UTextUtilities.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseIterator.h"
#include "vl_CCollectionCaseAttribute.h"
#include "vl_CCompositeAttribute.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CHomoCaseData.h"
#include "vl_CQuietScope.h"
#include "vl_UIndexSetWalk.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace {

// Whether the tree holds a case attribute, sub-lists included.
bool HasColumn(const vl_CAttributeList& list)
{
    // A composite alone does not count; one case attribute at some depth does. Cases in an array
    // for which this is false take no column data, which is why CheckRoomWithoutColumns limits
    // them separately.
    for (auto it = list.Begin(); it != list.End(); ++it) {
        if ((*it)->AsCaseAttribute() != nullptr)
            return true;
        if (const vl_CAttributeList* sub = (*it)->GetSubAttributes(); sub != nullptr && HasColumn(*sub))
            return true;
    }
    return false;
}

// Null for a node that is no data source; the callers then treat it as having no columns.
const vl_CAttributeList* ListOf(const vl_CCaseDataNode& node)
{
    const auto* source = dynamic_cast<const vl_CCaseDataSource*>(&node);
    return source != nullptr ? source->GetConstAttributeList() : nullptr;
}

// The sorted indices as an index set, built run by run from the bottom up.
qel_CIndexSet SetOfSorted(const std::vector<int32_t>& indices)
{
    // The indices have to ascend, as a run ends where the next index is not one higher: 2, 3, 4, 8
    // gives the ranges 2 to 4 and 8 to 8.
    qel_CIndexSet set;
    size_t k = 0;
    while (k < indices.size()) {
        size_t end = k + 1;
        while (end < indices.size() && indices[end] == indices[end - 1] + 1)
            ++end;
        set.AddRange(indices[k], indices[end - 1]);
        k = end;
    }
    return set;
}

} // namespace

// Streams the arrays by their positions; while reading, the positions of the arrays read
// (null for an array dropped for having no cases).
class vl_CCollectionCases::CArrayIDs final : public vl_CCollectionOrder::CDataSourceHelper {
public:
    explicit CArrayIDs(std::vector<vl_CCaseDataHolder*> arrays) : mArrays(std::move(arrays)) {}
    unsigned int IdOf(const vl_CCaseDataNode* node) const override
    {
        // The id is the place in the vector given to the constructor, so writer and reader must
        // list the arrays in the same sequence. A node not found means that order and arrays
        // disagree in memory, hence a logic error and not a format error.
        const auto found = std::find(mArrays.begin(), mArrays.end(), node);
        if (found == mArrays.end())
            throw std::logic_error("vl_CCollectionCases: an order entry names no array of the store");
        return static_cast<unsigned int>(found - mArrays.begin());
    }
    vl_CCaseDataNode* NodeOf(unsigned int id) const override
    {
        // The id comes from a stream here, so a value past the end and an array dropped while
        // reading are both reported as bad format.
        if (id >= mArrays.size() || mArrays[id] == nullptr)
            throw qel_XFormatError("vl_CCollectionCases: the order names array " + std::to_string(id) + " of " +
                                   std::to_string(mArrays.size()) + " arrays read");
        return mArrays[id];
    }
    int32_t CaseCountOf(unsigned int id) const override { return NodeOf(id)->GetCaseCount(); }

private:
    std::vector<vl_CCaseDataHolder*> mArrays;
};

vl_CCollectionCases::vl_CCollectionCases() = default;

// Copies the cases at the given positions into new arrays. The result is grouped by the other
// store's arrays and ascends by index within each, whatever the order of the positions;
// PutBackCases counts on that. With entries A2, B0, A1 at positions 0 to 2, the copy lists A1, A2,
// B0.
vl_CCollectionCases::vl_CCollectionCases(const vl_CCollectionCases& other, const qel_CIndexSet& positions)
{
    // Attributes come first and without sources, so the copy lists them as the other store does,
    // those without a column in a copied array included. AddArray supplies the sources.
    SyncFromArray(*GetAttributeList(), *other.GetConstAttributeList(), false);
    for (const std::unique_ptr<vl_CCaseDataHolder>& array : other.mArrays) {
        std::vector<int32_t> local;
        vl_UIndexSetWalk::ForEachAscending(positions, [&](int32_t i) {
            const vl_CCollectionOrder::SEntry entry = other.mOrder.GetEntry(i);
            if (entry.node == array.get())
                local.push_back(entry.index);
        });
        if (local.empty())
            continue;
        std::sort(local.begin(), local.end());
        const auto* homo = dynamic_cast<const vl_CHomoCaseArray*>(array.get());
        // Cases of another kind of array are left out, so the copy can hold fewer cases than there
        // are positions.
        if (homo == nullptr)
            continue;
        std::unique_ptr<vl_CCaseDataHolder> copy;
        if (static_cast<int32_t>(local.size()) == homo->GetCaseCount())
            copy = std::make_unique<vl_CHomoCaseArray>(*homo);
        else
            copy = std::make_unique<vl_CHomoCaseArray>(*homo, SetOfSorted(local));
        // Copies that match in structure may be merged here. The merged cases are still appended
        // to the order, so the grouping by source array stays.
        AddArray(std::move(copy), false, 0);
    }
}

vl_CCollectionCases::~vl_CCollectionCases()
{
    SetQuiet(true);
    // The order holds plain pointers to the arrays, so it is emptied before they go.
    mOrder.Clear();
    mArrays.clear();
}

// --- Attributes

bool vl_CCollectionCases::OwnsAttribute(const vl_CAttributeReference& ref) const
{
    return GetConstAttributeList()->ContainsReference(ref);
}

void vl_CCollectionCases::RenameAttribute(const vl_CAttributeReference& ref, const qel_CString& name)
{
    if (vl_CAttribute* attribute = ref.GetAttribute())
        attribute->SetName(name);
}

bool vl_CCollectionCases::FindAttribute(const qel_CString& name, vl_CAttributeReference& out, bool deep) const
{
    const vl_CAttributeList& list = *GetConstAttributeList();
    return deep ? list.FindByDisplayNameDeep(name, out) : list.FindByDisplayName(name, out);
}

// Gives the present arrays a column of that name and makes each a source, so the new attribute is
// complete from the start. It is handed the address of mOrder to find its cases, so that object
// must stay in place while the attribute lives.
void vl_CCollectionCases::AddAttribute(vl_CAttributeReference& out, const qel_CString& name, uint32_t flags)
{
    auto attribute = std::make_unique<vl_CCollectionCaseAttribute>(this, &mOrder);
    attribute->SetFlags(flags);
    attribute->SetName(name);
    for (const std::unique_ptr<vl_CCaseDataHolder>& array : mArrays) {
        vl_CAttributeReference column;
        array->AddAttribute(column, name, flags);
        attribute->AddSource(column);
    }
    std::unique_ptr<vl_CAttribute> adopted = std::move(attribute);
    GetAttributeList()->AdoptAppend(adopted, out);
}

void vl_CCollectionCases::InsertAttribute(const vl_CAttributeReference& before, vl_CAttributeReference& out,
                                          const qel_CString& name, uint32_t flags)
{
    auto attribute = std::make_unique<vl_CCollectionCaseAttribute>(this, &mOrder);
    attribute->SetFlags(flags);
    attribute->SetName(name);
    for (const std::unique_ptr<vl_CCaseDataHolder>& array : mArrays) {
        vl_CAttributeReference column;
        vl_CAttributeReference arrayBefore;
        // An array's list can differ from the store's: where it has no counterpart of the
        // attribute to insert before, the column goes at its end.
        if (before.GetAttribute() != nullptr && array->FindAttributeLike(before, arrayBefore, false))
            array->InsertAttribute(arrayBefore, column, name, flags);
        else
            array->AddAttribute(column, name, flags);
        attribute->AddSource(column);
    }
    // Kept for the Bind below, since the list takes ownership.
    vl_CAttribute* inserted = attribute.get();
    vl_CAttributeList* list = GetAttributeList();
    list->InsertBefore(before, std::move(attribute));
    out.Bind(list, inserted);
}

void vl_CCollectionCases::RemoveAttribute(const vl_CAttributeReference& ref)
{
    if (!OwnsAttribute(ref))
        return;
    if (vl_MCollectionAttribute* attribute = vl_AsCollectionAttribute(ref.GetAttribute())) {
        for (const std::unique_ptr<vl_CCaseDataHolder>& array : mArrays) {
            vl_CAttributeReference column;
            if (attribute->FindSourceAttribute(array.get(), column)) {
                // The source is dropped before its column is deleted, so the attribute does not
                // refer to a column that is gone. The base class call at the end then removes the
                // attribute from this store's own list.
                attribute->RemoveSource(array.get());
                array->RemoveAttribute(column);
            }
        }
    }
    vl_CCaseDataHolder::RemoveAttribute(ref);
}

// Makes sure that the array holding case i has a column of that name and leaves the other arrays
// alone, so the attribute may stay incomplete. An existing attribute is reused with the flags it
// has; kind then applies to the new column alone.
void vl_CCollectionCases::AddAttributeForCase(int32_t i, vl_CAttributeReference& out, const qel_CString& name,
                                              int32_t kind)
{
    if (!FindAttribute(name, out, false)) {
        auto attribute = std::make_unique<vl_CCollectionCaseAttribute>(this, &mOrder);
        attribute->SetFlags(static_cast<uint32_t>(kind));
        attribute->SetName(name);
        std::unique_ptr<vl_CAttribute> adopted = std::move(attribute);
        GetAttributeList()->AdoptAppend(adopted, out);
    }
    vl_MCollectionAttribute* attribute = vl_AsCollectionAttribute(out.GetAttribute());
    const vl_SCaseReference holder = GetStorageCase(i);
    // out is bound to the attribute here as well. A second call for a case of the same array ends
    // at this point instead of adding a second column.
    if (attribute == nullptr || holder.node == nullptr || attribute->HasSource(holder.node))
        return;
    vl_CAttributeReference column;
    holder.node->AddAttributeForCase(holder.index, column, name, kind);
    attribute->AddSource(column);
}

// Works as AddAttributeForCase does, but with a place in the list: before applies to a newly made
// attribute and to a new column, while an existing attribute is not moved.
void vl_CCollectionCases::InsertAttributeForCase(int32_t i, const vl_CAttributeReference& before,
                                                 vl_CAttributeReference& out, const qel_CString& name, int32_t kind)
{
    if (!FindAttribute(name, out, false)) {
        auto attribute = std::make_unique<vl_CCollectionCaseAttribute>(this, &mOrder);
        attribute->SetFlags(static_cast<uint32_t>(kind));
        attribute->SetName(name);
        vl_CAttribute* inserted = attribute.get();
        vl_CAttributeList* list = GetAttributeList();
        list->InsertBefore(before, std::move(attribute));
        out.Bind(list, inserted);
    }
    vl_MCollectionAttribute* attribute = vl_AsCollectionAttribute(out.GetAttribute());
    const vl_SCaseReference holder = GetStorageCase(i);
    if (attribute == nullptr || holder.node == nullptr || attribute->HasSource(holder.node))
        return;
    vl_CAttributeReference column;
    vl_CAttributeReference holderBefore;
    if (before.GetAttribute() != nullptr && holder.node->FindAttributeLike(before, holderBefore, false))
        holder.node->InsertAttributeForCase(holder.index, holderBefore, column, name, kind);
    else
        holder.node->AddAttributeForCase(holder.index, column, name, kind);
    attribute->AddSource(column);
}

std::unique_ptr<vl_CAttribute> vl_CCollectionCases::NewCaseAttribute()
{
    return std::make_unique<vl_CCollectionCaseAttribute>(this, &mOrder);
}

std::unique_ptr<vl_CCompositeAttribute> vl_CCollectionCases::NewCompositeAttribute()
{
    return std::make_unique<vl_CCollectionCompositeAttr>(this, &mOrder);
}

// --- Cases

bool vl_CCollectionCases::IsComplete() const
{
    const vl_CAttributeList& list = *GetConstAttributeList();
    for (auto position = list.Begin(); position != list.End(); ++position) {
        const vl_MCollectionAttribute* attribute = vl_AsCollectionAttribute(*position);
        // Attributes that are no collection attributes are passed over here, whereas
        // IsAttributeComplete answers false for them.
        if (attribute != nullptr && attribute->GetSourceCount() != GetArrayCount())
            return false;
    }
    return true;
}

vl_SCaseReference vl_CCollectionCases::GetStorageCase(int32_t i) const
{
    const vl_CCollectionOrder::SEntry entry = mOrder.GetEntry(i);
    return {entry.node, entry.index};
}

bool vl_CCollectionCases::IsAttributeComplete(const vl_CAttributeReference& ref) const
{
    // With no arrays a collection attribute counts as complete, since 0 sources equal 0 arrays.
    // CopyStructureToArray relies on this when the first array of an empty store is made.
    const vl_MCollectionAttribute* attribute = vl_AsCollectionAttribute(ref.GetAttribute());
    return attribute != nullptr && attribute->GetSourceCount() == GetArrayCount();
}

std::unique_ptr<vl_CCaseIterator> vl_CCollectionCases::NewCaseIterator(const vl_CAttributeReference& ref) const
{
    const vl_CAttribute* attribute = ref.GetAttribute();
    const vl_CCaseAttribute* column = attribute != nullptr ? attribute->AsCaseAttribute() : nullptr;
    return column != nullptr ? column->NewCaseIterator() : nullptr;
}

// Tells whether the case's array has a column for the attribute, not whether a value is present
// there. If the attribute has a column in array A and none in B, cases of A give true even where
// they read as missing. A vl_CAttributeCaseCursor over this store chooses its stops by this.
bool vl_CCollectionCases::HasValue(int32_t i, const vl_CAttributeReference& ref) const
{
    // The index is checked first because it is used directly on the entries below.
    if (!IsValidCaseIndex(i) || !OwnsAttribute(ref))
        return false;
    const vl_MCollectionAttribute* attribute = vl_AsCollectionAttribute(ref.GetAttribute());
    return attribute != nullptr && attribute->HasSource(mOrder.GetEntries()[static_cast<size_t>(i)].node);
}

// Moves the last count entries to position at and those from there on behind them. With n = 10,
// count = 2 and at = 3, entries 8 and 9 come to 3 and 4, and the former 3 to 7 become 5 to 9. With
// at = 8 they are in place already. The arrays themselves are not touched.
void vl_CCollectionCases::MoveAppendedEntries(int32_t at, int32_t count)
{
    const int32_t n = mOrder.GetCount();
    if (at >= 0 && at < n - count)
        mOrder.Rotate(at, n - count, n);
}

// Throws before the store is changed, so it has to be called ahead of an insertion. The array
// given just says whether the new cases will have columns and need not belong to the store yet.
// The limit applies to the columnless arrays together, and the sums are 64-bit so that adding
// several case counts does not overflow.
void vl_CCollectionCases::CheckRoomWithoutColumns(const vl_CCaseDataHolder& array, int64_t added) const
{
    if (HasColumn(*array.GetConstAttributeList()))
        return;
    int64_t held = 0;
    for (const std::unique_ptr<vl_CCaseDataHolder>& other : mArrays)
        if (!HasColumn(*other->GetConstAttributeList()))
            held += other->GetCaseCount();
    if (held + added > kMaxCasesWithoutColumns)
        throw std::length_error("vl_CCollectionCases: more than " + std::to_string(kMaxCasesWithoutColumns) +
                                " cases without any attribute");
}

// With one array the new cases go to its end and just their order entries go to at: in an array of
// 5, two cases inserted at 1 get the indices 5 and 6 and stand at positions 1 and 2. With no array
// or several, a new array with the attributes common to the present ones is filled and adopted.
void vl_CCollectionCases::InsertCases(int32_t at, int32_t count, int32_t tag)
{
    if (count <= 0)
        return;
    const int32_t before = GetCaseCount();
    at = std::clamp(at, 0, before);
    if (mArrays.size() == 1) {
        vl_CCaseDataHolder& array = *mArrays.front();
        CheckRoomWithoutColumns(array, count);
        const int32_t m = array.GetCaseCount();
        array.InsertCases(m, count, 0);
        mOrder.InsertRun(&array, m, count, at);
        return;
    }
    auto array = std::make_unique<vl_CHomoCaseArray>();
    CopyStructureToArray(*array, *array->GetAttributeList(), *GetConstAttributeList(), true);
    CheckRoomWithoutColumns(*array, count);
    array->InsertCases(0, count, tag);
    std::unique_ptr<vl_CCaseDataNode> node = std::move(array);
    // Merged into a matching array or kept apart (a tag other than 0), the cases end up last in
    // the order, which is what MoveAppendedEntries needs.
    AdoptCases(node, tag);
    MoveAppendedEntries(at, count);
}

// Places the cases one by one, since neighbours in other may lie in different arrays. A case joins
// the array that matches its holder or gets a new one of the same structure; a case without a
// storage node becomes a new case made by InsertCases. Position at + i is right at each step
// because the cases before it are in already.
void vl_CCollectionCases::InsertCasesFrom(const vl_CCaseDataNode& other, int32_t otherFirst, int32_t at,
                                          int32_t count, int32_t tag)
{
    at = std::clamp(at, 0, GetCaseCount());
    // All or nothing: the cases that would land in arrays without columns are counted
    // first. A case goes to an array of its holder's structure, or of the store's.
    int64_t withoutColumns = 0;
    const bool storeHasColumns = HasColumn(*GetConstAttributeList());
    for (int32_t i = 0; i < count; ++i) {
        const vl_SCaseReference source = other.GetStorageCase(otherFirst + i);
        const vl_CAttributeList* list = source.node != nullptr ? ListOf(*source.node) : nullptr;
        if (source.node == nullptr ? !storeHasColumns : (list == nullptr || !HasColumn(*list)))
            ++withoutColumns;
    }
    if (withoutColumns > 0) {
        // Passed for having no columns, so that the check does not return early.
        vl_CHomoCaseArray empty;
        CheckRoomWithoutColumns(empty, withoutColumns);
    }
    for (int32_t i = 0; i < count; ++i) {
        const vl_SCaseReference source = other.GetStorageCase(otherFirst + i);
        if (source.node == nullptr) {
            InsertCases(at + i, 1, tag);
            continue;
        }
        if (vl_CCaseDataHolder* match = FindMatchingArray(*source.node)) {
            // Read before the insertion, because the new case gets this index.
            const int32_t m = match->GetCaseCount();
            match->InsertCasesFrom(*source.node, source.index, m, 1, tag);
            mOrder.InsertRun(match, m, 1, at + i);
            continue;
        }
        std::unique_ptr<vl_CCaseDataHolder> array = NewArrayLike(*source.node);
        array->InsertCasesFrom(*source.node, source.index, 0, 1, tag);
        // Kept apart: no array matched, so joining one is not possible anyway.
        AddArray(std::move(array), true, tag);
        MoveAppendedEntries(at + i, 1);
    }
}

// Takes over the arrays of another store, or a single array. other becomes null when its cases
// were taken; if it is left in place, none were, though its attributes may have been joined to the
// store's by then. A tag other than 0 keeps the arrays from being merged.
void vl_CCollectionCases::AdoptCases(std::unique_ptr<vl_CCaseDataNode>& other, int32_t tag)
{
    if (!other)
        return;
    if (auto* store = dynamic_cast<vl_CCollectionCases*>(other.get())) {
        SyncFromArray(*GetAttributeList(), *store->GetConstAttributeList(), false);
        std::vector<std::unique_ptr<vl_CCaseDataHolder>> arrays;
        // The arrays are lifted out, and the other store's order and sources let go of them,
        // before they are added here. The reset below then destroys a store that has no hold on
        // them.
        arrays.swap(store->mArrays);
        store->mOrder.Clear();
        for (std::unique_ptr<vl_CCaseDataHolder>& array : arrays) {
            store->DetachArray(*array);
            AddArray(std::move(array), tag != 0, 0);
        }
        other.reset();
        return;
    }
    auto* holder = dynamic_cast<vl_CCaseDataHolder*>(other.get());
    if (holder == nullptr)
        return;
    SyncFromArray(*GetAttributeList(), *holder->GetConstAttributeList(), false);
    if (dynamic_cast<vl_CHomoCaseArray*>(holder) != nullptr) {
        // holder is the same object under another type, so ownership has to pass from one pointer
        // to the other by hand. other is null from here on, which tells the caller that the cases
        // were taken.
        other.release();
        AddArray(std::unique_ptr<vl_CCaseDataHolder>(holder), tag != 0, 0);
    }
}

// Goes case by case and looks up the places each time, since one copy may move its destination to
// another array and thereby change the indices of later cases.
void vl_CCollectionCases::CopyCases(const vl_CCaseDataNode& other, int32_t otherFirst, int32_t first, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        CopyCase(other, otherFirst + i, first + i);
}

// Overwrites the case at destination and keeps its position. If the destination's array is the
// best match for the source, the values go in place. Otherwise the case is written to the end of a
// matching or new array, its order entry is pointed there, and the old case leaves its array.
void vl_CCollectionCases::CopyCase(const vl_CCaseDataNode& other, int32_t otherIndex, int32_t destination)
{
    const vl_SCaseReference source = other.GetStorageCase(otherIndex);
    const vl_SCaseReference current = GetStorageCase(destination);
    if (source.node == nullptr || current.node == nullptr)
        return;
    vl_CCaseDataHolder* best = FindMatchingArray(*source.node);
    if (best == current.node) {
        // The case stays where it is and takes the values in place.
        best->CopyCases(*source.node, source.index, current.index, 1);
        return;
    }
    // The source may be a case of this very store; its place is taken before anything moves.
    vl_SCaseReference from = source;
    vl_CCaseDataHolder* target = best;
    std::unique_ptr<vl_CCaseDataHolder> made;
    if (target == nullptr) {
        made = NewArrayLike(*source.node);
        target = made.get();
    }
    target->InsertCasesFrom(*from.node, from.index, target->GetCaseCount(), 1, 0);
    const vl_CCollectionOrder::SEntry placed{target, target->GetCaseCount() - 1};
    if (made) {
        // There is no AppendRun for the new array: its case takes over the existing entry at
        // destination, so the order must not grow.
        CopyFromHomoCaseArray(*made, true);
        mArrays.push_back(std::move(made));
    }
    // Now the old case leaves its array; later cases of that array move down by one.
    auto* old = static_cast<vl_CCaseDataHolder*>(current.node);
    // The entry is redirected first, so that none names the case about to go and an array that
    // held just this case can be deleted. Otherwise the later indices close up: with index 2 of 5
    // removed, 3 and 4 become 2 and 3.
    mOrder.SetEntry(destination, placed);
    if (old->GetCaseCount() < 2) {
        DetachArray(*old);
        DeleteArray(old);
    } else {
        old->RemoveCases(current.index, 1);
        mOrder.ShiftIndices(old, current.index + 1, -1);
    }
}

void vl_CCollectionCases::RemoveCases(int32_t first, int32_t count)
{
    if (count <= 0)
        return;
    qel_CIndexSet positions;
    // The end of the range is inclusive. Positions outside the store are refused later, in
    // RemoveCasesIn.
    positions.AddRange(first, first + count - 1);
    RemoveCasesInSet(positions);
}

void vl_CCollectionCases::RemoveCasesInSet(const qel_CIndexSet& positions)
{
    RemoveCasesIn(positions, nullptr);
}

void vl_CCollectionCases::RemoveCasesInSet(const qel_CIndexSet& positions,
                                           std::vector<std::unique_ptr<vl_CCaseDataHolder>>& taken)
{
    RemoveCasesIn(positions, &taken);
}

// Takes the cases out of the arrays first and out of the order last. Arrays that lose all their
// cases go to taken, in their sequence among the arrays, or are destroyed when taken is null.
// PutBackCases matches them to their places by that sequence.
void vl_CCollectionCases::RemoveCasesIn(const qel_CIndexSet& positions,
                                        std::vector<std::unique_ptr<vl_CCaseDataHolder>>* taken)
{
    if (positions.IsEmpty())
        return;
    const int32_t n = GetCaseCount();
    if (positions.GetFirst() < 0 || positions.GetLast() >= n)
        throw std::out_of_range("vl_CCollectionCases: cases " + std::to_string(positions.GetFirst()) + " to " +
                                std::to_string(positions.GetLast()) + " outside the " + std::to_string(n) +
                                " cases");
    // The positions lie within 0 to n - 1 here, so a count of n means the whole store, and the
    // entries need not be searched.
    if (positions.GetCount() == n) {
        for (std::unique_ptr<vl_CCaseDataHolder>& array : mArrays) {
            DetachArray(*array);
            if (taken != nullptr)
                taken->push_back(std::move(array));
        }
        mArrays.clear();
        mOrder.Clear();
        return;
    }
    // The removed cases of each array, gathered in one pass over the positions.
    std::unordered_map<const vl_CCaseDataNode*, std::vector<int32_t>> removed;
    // Read while arrays and order still agree. From the first removal below until the last line,
    // entries may name indices that have changed.
    const vl_CCollectionOrder::CEntries entries = mOrder.GetEntries();
    vl_UIndexSetWalk::ForEachAscending(positions, [&](int32_t i) {
        const vl_CCollectionOrder::SEntry& entry = entries[static_cast<size_t>(i)];
        removed[entry.node].push_back(entry.index);
    });
    // The arrays that go whole, in their order among the arrays.
    std::vector<vl_CCaseDataHolder*> whole;
    for (auto& [node, indices] : removed) {
        auto* array = const_cast<vl_CCaseDataHolder*>(static_cast<const vl_CCaseDataHolder*>(node));
        // An array that would be left empty is just noted here; mArrays keeps its numbering until
        // the noted ones are sorted.
        if (static_cast<int32_t>(indices.size()) >= array->GetCaseCount()) {
            whole.push_back(array);
            continue;
        }
        // The indices were gathered by position, and after a sort of the collection they need not
        // rise, as SetOfSorted requires.
        std::sort(indices.begin(), indices.end());
        const qel_CIndexSet local = SetOfSorted(indices);
        if (auto* homo = dynamic_cast<vl_CHomoCaseArray*>(array))
            homo->RemoveScatteredCases(local);
        else
            array->RemoveCasesInSet(local);
    }
    // The map yields the arrays in no fixed sequence. IndexOfArray still gives their old places,
    // as none has been erased yet.
    std::sort(whole.begin(), whole.end(),
              [this](const vl_CCaseDataHolder* a, const vl_CCaseDataHolder* b) { return IndexOfArray(a) < IndexOfArray(b); });
    for (vl_CCaseDataHolder* array : whole) {
        // The attributes let go of the columns before the array leaves. Its index is looked up
        // anew in each round, because an erase moves the later arrays down.
        DetachArray(*array);
        if (taken != nullptr) {
            const auto k = static_cast<size_t>(IndexOfArray(array));
            taken->push_back(std::move(mArrays[k]));
            mArrays.erase(mArrays.begin() + static_cast<std::ptrdiff_t>(k));
        } else {
            DeleteArray(array);
        }
    }
    // Drops the entries of the removed cases in one call, those of arrays that have left included.
    // No ShiftIndices follows, unlike in CopyCase, so the renumbering of the remaining entries
    // rests on this call.
    mOrder.RemoveEntriesInSet(positions);
}

namespace {
// The columns of the list and of its sub-lists that compute their values, in order.
void CollectComputedColumns(const vl_CAttributeList& list, std::vector<vl_CCaseAttribute*>& columns)
{
    // A column comes before the parts of its own sub-list. The sequence matters: GetPlaces stores
    // computed values by it, and PutBackCases pairs them with the columns again by number.
    for (auto position = list.Begin(); position != list.End(); ++position) {
        vl_CAttribute* attribute = *position;
        if (vl_CCaseAttribute* column = attribute->AsCaseAttribute(); column != nullptr && column->HasFormula())
            columns.push_back(column);
        if (const vl_CAttributeList* sub = attribute->GetSubAttributes())
            CollectComputedColumns(*sub, columns);
    }
}

std::vector<vl_CCaseAttribute*> ComputedColumnsOf(const vl_CCaseDataHolder& array)
{
    std::vector<vl_CCaseAttribute*> columns;
    CollectComputedColumns(*array.GetConstAttributeList(), columns);
    return columns;
}
} // namespace

// Records where the cases lie, for PutBackCases. It has to run before the removal, while the
// indices and computed values are still there. Positions outside the store are left out, and the
// result ascends by position if the walk does, which the last loop of PutBackCases depends on.
std::vector<vl_CCollectionCases::SPlace> vl_CCollectionCases::GetPlaces(const qel_CIndexSet& positions) const
{
    std::vector<SPlace> places;
    const int32_t n = GetCaseCount();
    std::unordered_map<int32_t, int32_t> taken;
    vl_UIndexSetWalk::ForEachAscending(positions, [&](int32_t i) {
        if (i < 0 || i >= n)
            return;
        const vl_CCollectionOrder::SEntry entry = mOrder.GetEntry(i);
        places.push_back(SPlace{i, IndexOfArray(entry.node), entry.index, false, {}});
        // Counted first and compared in the second loop, because whether an array goes whole is
        // known after the last position: 3 places in an array of 3 cases set wholeArray, 2 do not.
        ++taken[places.back().array];
    });
    for (SPlace& place : places) {
        const vl_CCaseDataHolder& array = *GetArray(place.array);
        place.wholeArray = taken[place.array] == array.GetCaseCount();
        // An array that goes whole keeps its values itself.
        if (place.wholeArray)
            continue;
        for (const vl_CCaseAttribute* column : ComputedColumnsOf(array)) {
            // A stale value is kept together with its mark, so that the case can come back in the
            // state it had.
            SPlace::SComputed computed;
            column->GetValue(place.index, computed.value);
            computed.stale = column->IsStale(place.index);
            place.computed.push_back(std::move(computed));
        }
    }
    return places;
}

// Reverses a removal in two stages. Up to the last return of false it just compares copy, places
// and taken with the store, so a mismatch leaves the store as it was. Then it puts back whole
// arrays, single cases and order entries, in that sequence. copy has to be made by the copying
// constructor from the same positions as places, and taken has to come from RemoveCasesInSet.
bool vl_CCollectionCases::PutBackCases(const vl_CCollectionCases& copy, const std::vector<SPlace>& places,
                                       int32_t tag, std::vector<std::unique_ptr<vl_CCaseDataHolder>>& taken)
{
    if (places.empty())
        return true;
    // The copy holds the cases grouped by array and ascending within each: its case k is
    // the k-th place in that order.
    std::vector<size_t> byArray(places.size());
    for (size_t k = 0; k < byArray.size(); ++k)
        byArray[k] = k;
    std::sort(byArray.begin(), byArray.end(), [&places](size_t a, size_t b) {
        return places[a].array != places[b].array ? places[a].array < places[b].array
                                                  : places[a].index < places[b].index;
    });
    // Also the way out when the copying constructor left out cases of an array it does not copy.
    if (copy.GetCaseCount() != static_cast<int32_t>(places.size()))
        return false;
    // The arrays as they stood: those handed over take their old positions again
    // (ascending, so that each lands where it was).
    std::vector<vl_CCaseDataHolder*> layout;
    for (const std::unique_ptr<vl_CCaseDataHolder>& array : mArrays)
        layout.push_back(array.get());
    std::vector<int32_t> returning;
    for (size_t rank = 0; rank < byArray.size(); ++rank) {
        const SPlace& place = places[byArray[rank]];
        // The places of one array are neighbours in byArray, so comparing with the last array
        // noted is enough to count it once.
        if (!place.wholeArray || (!returning.empty() && returning.back() == place.array))
            continue;
        // returning.size() is the number of arrays matched so far, and so the index of the next
        // one in taken. place.array may equal layout.size(), which puts the array at the end.
        if (returning.size() >= taken.size() || place.array < 0 ||
            place.array > static_cast<int32_t>(layout.size()))
            return false;
        layout.insert(layout.begin() + place.array, taken[returning.size()].get());
        returning.push_back(place.array);
    }
    if (returning.size() != taken.size())
        return false;
    // Each array gets back as many cases as it lost, so that an index fits when the
    // array's cases before it are back: its count then, at least. An array handed over
    // has its cases: its places name each of them once.
    std::vector<int32_t> counts(layout.size());
    for (size_t a = 0; a < layout.size(); ++a)
        counts[a] = std::find(returning.begin(), returning.end(), static_cast<int32_t>(a)) != returning.end()
                        ? 0
                        : layout[a]->GetCaseCount();
    for (size_t rank = 0; rank < byArray.size(); ++rank) {
        const SPlace& place = places[byArray[rank]];
        // For example, an array of 5 lost the indices 1 and 3 and now has 3 cases. Place 1 fits (1
        // <= 3) and the count becomes 4; then place 3 fits (3 <= 4) and it becomes 5.
        if (place.array < 0 || place.array >= static_cast<int32_t>(layout.size()) || place.index < 0 ||
            place.index > counts[static_cast<size_t>(place.array)])
            return false;
        ++counts[static_cast<size_t>(place.array)];
        if (place.wholeArray)
            continue;
        const vl_SCaseReference source = copy.GetStorageCase(static_cast<int32_t>(rank));
        // The number of pairs plays no part here, unlike in FindMatchingArray: that the array
        // matches at all is enough.
        int32_t pairs = 0;
        if (source.node == nullptr ||
            !vl_CHomoCaseArray::MatchNodeAttributes(*layout[static_cast<size_t>(place.array)], *source.node, pairs))
            return false;
    }
    // An array handed over brings its cases with it, so its places must be exactly as many as
    // those.
    for (const int32_t a : returning)
        if (counts[static_cast<size_t>(a)] != layout[static_cast<size_t>(a)]->GetCaseCount())
            return false;
    // The arrays handed over come back first, as they went: each collection attribute
    // reads its column there again, and the columns keep their formulas.
    for (size_t k = 0; k < returning.size(); ++k) {
        // The sources are bound before the move, while taken[k] still points to the array. The
        // order entries of its cases follow in the last loop.
        SyncFromArray(*GetAttributeList(), *taken[k]->GetConstAttributeList(), true, true);
        mArrays.insert(mArrays.begin() + returning[k], std::move(taken[k]));
    }
    taken.clear();
    // Then the cases of the other arrays, ascending: an index names the case's place once
    // those before it in its array are back, and the entries of the later cases of the
    // array move up.
    for (size_t rank = 0; rank < byArray.size(); ++rank) {
        const SPlace& place = places[byArray[rank]];
        if (place.wholeArray)
            continue;
        vl_CCaseDataHolder& array = *mArrays[static_cast<size_t>(place.array)];
        const vl_SCaseReference source = copy.GetStorageCase(static_cast<int32_t>(rank));
        // Makes room in the order before the case goes in: entries of this array at place.index or
        // above move up by one. The case's own entry is added in the last loop.
        mOrder.ShiftIndices(&array, place.index, 1);
        array.InsertCasesFrom(*source.node, source.index, place.index, 1, tag);
        // The copy holds no computed values: the case takes back those it had.
        const std::vector<vl_CCaseAttribute*> computed = ComputedColumnsOf(array);
        // With a different number of computing columns, pairing by number would give values to the
        // wrong ones. The case is back all the same, without its stored results.
        if (computed.size() != place.computed.size())
            continue;
        for (size_t k = 0; k < computed.size(); ++k) {
            // The value is written first and the stale mark set last, so that the mark is what
            // remains.
            computed[k]->SetValue(place.index, place.computed[k].value);
            if (place.computed[k].stale)
                computed[k]->InvalidateValues(place.index, 1);
        }
    }
    // Then the order, ascending by position.
    for (const SPlace& place : places)
        mOrder.InsertRun(mArrays[static_cast<size_t>(place.array)].get(), place.index, 1, place.position);
    return true;
}

namespace {

// An array of the store some of whose cases are taken: their indices, ascending, and the
// copy of them when the array keeps others.
struct STakenPart {
    vl_CHomoCaseArray* array;
    // Points into the CTakenIndices map, which therefore has to outlive the part.
    std::vector<int32_t>* indices;
    // Null for a wholly taken array, and for the others too once HandOverTakenCases has moved the
    // copy out.
    std::unique_ptr<vl_CHomoCaseArray> copy;
    // The array that holds the taken cases afterwards, set by HandOverTakenCases and not owned
    // here.
    vl_CCaseDataHolder* successor = nullptr;
};

using CTakenIndices = std::unordered_map<const vl_CCaseDataNode*, std::vector<int32_t>>;

// The taken indices of each array, gathered run by run.
CTakenIndices TakenIndices(const vl_CCollectionOrder& order, int32_t first, int32_t count)
{
    CTakenIndices indices;
    for (int32_t i = first; i < first + count;) {
        vl_CCollectionOrder::SEntry entry;
        // A run is a stretch of entries in one array whose indices rise by one: A3, A4, B0 gives a
        // run of 2 and then one of 1. The limit passed keeps it within the range asked for.
        const int32_t run = order.GetRun(i, first + count - i, entry);
        std::vector<int32_t>& local = indices[entry.node];
        for (int32_t k = 0; k < run; ++k)
            local.push_back(entry.index + k);
        i += run;
    }
    return indices;
}

// The arrays the taken cases are in, in the store's order, with the copies of the partly
// taken ones: what may fail, made before anything changes.
std::vector<STakenPart> TakenParts(const std::vector<std::unique_ptr<vl_CCaseDataHolder>>& arrays,
                                   CTakenIndices& indices, int32_t count)
{
    std::vector<STakenPart> parts;
    size_t listed = 0;
    for (const std::unique_ptr<vl_CCaseDataHolder>& array : arrays) {
        const auto found = indices.find(array.get());
        if (found == indices.end())
            continue;
        auto* homo = dynamic_cast<vl_CHomoCaseArray*>(array.get());
        if (homo == nullptr)
            throw std::logic_error("vl_CCollectionCases: cases of an array that cannot be taken");
        std::vector<int32_t>& local = found->second;
        std::sort(local.begin(), local.end());
        STakenPart part{homo, &local, nullptr};
        // Fewer cases taken than held means that the array stays with the rest. If making the copy
        // throws, the store is still unchanged.
        if (static_cast<int32_t>(local.size()) < homo->GetCaseCount())
            part.copy = std::make_unique<vl_CHomoCaseArray>(*homo, SetOfSorted(local));
        listed += local.size();
        parts.push_back(std::move(part));
    }
    // An entry whose array is not among those of the store is passed over by the loop above; the
    // totals bring it to light.
    if (listed != static_cast<size_t>(count))
        throw std::logic_error("vl_CCollectionCases: a case in no array of the store");
    return parts;
}

// The cases change hands: the columns of a wholly taken array move to a new array (the old
// one, left empty, goes as removing its cases would make it go, so that what knew it by
// its address forgets it); copied cases leave their arrays. The successors, part by part.
std::vector<std::unique_ptr<vl_CHomoCaseArray>> HandOverTakenCases(std::vector<STakenPart>& parts)
{
    std::vector<std::unique_ptr<vl_CHomoCaseArray>> successors;
    successors.reserve(parts.size());
    for (STakenPart& part : parts) {
        // After this step a wholly taken array has no cases and a partly taken one has at least
        // one. The later steps tell them apart by that count, since copy is null for both by then.
        if (part.copy) {
            part.array->RemoveScatteredCases(SetOfSorted(*part.indices));
            successors.push_back(std::move(part.copy));
        } else {
            successors.push_back(vl_CHomoCaseArray::TakeOver(*part.array));
        }
        part.successor = successors.back().get();
    }
    return successors;
}

// Each taken case's place in the new store: the same index in its array's successor, or in
// the copy its rank among the array's taken indices.
std::vector<vl_CCollectionOrder::SEntry> PlacesOfTakenCases(const vl_CCollectionOrder& order, int32_t first,
                                                            int32_t count, const std::vector<STakenPart>& parts)
{
    std::vector<vl_CCollectionOrder::SEntry> placed;
    placed.reserve(static_cast<size_t>(count));
    for (int32_t i = first; i < first + count; ++i) {
        // The order still holds the indices from before the hand-over, the same ones that the
        // parts list, so this has to run before the taken entries are removed.
        const vl_CCollectionOrder::SEntry entry = order.GetEntry(i);
        // The search finds a part for each entry, because TakenParts has thrown if the array of a
        // taken case had none.
        const auto part =
            std::find_if(parts.begin(), parts.end(), [&](const STakenPart& p) { return p.array == entry.node; });
        if (part->array->GetCaseCount() == 0) {
            placed.push_back({part->successor, entry.index});
            continue;
        }
        // With the indices 1, 4 and 6 taken, index 4 has rank 1 and is case 1 of the copy.
        const auto rank = std::lower_bound(part->indices->begin(), part->indices->end(), entry.index);
        placed.push_back({part->successor, static_cast<int32_t>(rank - part->indices->begin())});
    }
    return placed;
}

} // namespace

// Moves a range of cases into a new store and keeps their sequence. The steps depend on one
// another: attributes are copied while the sources still name the old arrays, places are worked
// out while the order still has the taken entries, and emptied arrays are deleted after that.
std::unique_ptr<vl_CCollectionCases> vl_CCollectionCases::TakeCases(int32_t first, int32_t count)
{
    auto taken = std::make_unique<vl_CCollectionCases>();
    if (count <= 0)
        return taken;
    const int32_t n = GetCaseCount();
    // Compared with n - first because first + count could overflow; the message widens to 64 bits
    // for the same reason.
    if (first < 0 || count > n - first)
        throw std::out_of_range("vl_CCollectionCases: cases " + std::to_string(first) + " to " +
                                std::to_string(static_cast<int64_t>(first) + count - 1) + " outside the " +
                                std::to_string(n) + " cases");
    CTakenIndices indices = TakenIndices(mOrder, first, count);
    std::vector<STakenPart> parts = TakenParts(mArrays, indices, count);
    std::vector<const vl_CHomoCaseArray*> arrays;
    for (const STakenPart& part : parts)
        arrays.push_back(part.array);
    CopyAttributesOfArrays(*taken, arrays);
    std::vector<std::unique_ptr<vl_CHomoCaseArray>> successors = HandOverTakenCases(parts);
    const std::vector<vl_CCollectionOrder::SEntry> placed = PlacesOfTakenCases(mOrder, first, count, parts);
    for (size_t k = 0; k < parts.size(); ++k) {
        if (parts[k].array->GetCaseCount() == 0) {
            DetachArray(*parts[k].array);
            DeleteArray(parts[k].array);
        }
        // Formulas are kept so that the columns are bound as they are, although the new store's
        // attributes were copied without theirs.
        taken->AppendArray(std::move(successors[k]), true);
    }
    mOrder.RemoveEntries(first, count);
    // The new store's order went array after array; the taken order is the one kept.
    for (int32_t k = 0; k < count; ++k) {
        // An entry may stand twice while this loop runs. Both lists name the same cases, so at its
        // end each case is there once.
        if (taken->mOrder.GetEntry(k) != placed[static_cast<size_t>(k)])
            taken->mOrder.SetEntry(k, placed[static_cast<size_t>(k)]);
    }
    return taken;
}

// Gives the new store those collection attributes that have a column in one of the taken arrays,
// in the sequence of this store's list and not of the arrays' lists. They have no sources yet;
// AppendArray binds them.
void vl_CCollectionCases::CopyAttributesOfArrays(vl_CCollectionCases& taken,
                                                 const std::vector<const vl_CHomoCaseArray*>& arrays) const
{
    const vl_CAttributeList& list = *GetConstAttributeList();
    for (auto position = list.Begin(); position != list.End(); ++position) {
        vl_CAttribute* model = *position;
        const vl_MCollectionAttribute* collected = vl_AsCollectionAttribute(model);
        if (collected == nullptr || std::none_of(arrays.begin(), arrays.end(), [&](const vl_CHomoCaseArray* array) {
                return collected->HasSource(array);
            }))
            continue;
        std::unique_ptr<vl_CAttribute> made;
        if (model->GetSubAttributes() != nullptr)
            made = std::make_unique<vl_CCollectionCompositeAttr>(&taken, &taken.mOrder);
        else
            made = std::make_unique<vl_CCollectionCaseAttribute>(&taken, &taken.mOrder);
        made->CopyFrom(*model, vl_CAttribute::kCopyNoFormula);
        vl_CAttributeReference ref;
        taken.GetAttributeList()->AdoptAppend(made, ref);
        // Called on the new store, so that mirrors made for the parts belong to it and read
        // through its order.
        if (model->GetSubAttributes() != nullptr && ref.GetAttribute()->GetSubAttributes() != nullptr)
            taken.SyncFromArray(*ref.GetAttribute()->GetSubAttributes(), *model->GetSubAttributes(), false);
    }
}

// The way back for cases from TakeCases. Their arrays join this store as separate arrays and are
// not merged into others, so the entries can be reused, and taken is left without cases.
void vl_CCollectionCases::PutBackTakenCases(vl_CCollectionCases& taken, int32_t at)
{
    at = std::clamp(at, 0, GetCaseCount());
    SyncFromArray(*GetAttributeList(), *taken.GetConstAttributeList(), false);
    const int32_t count = taken.GetCaseCount();
    std::vector<vl_CCollectionOrder::SEntry> entries;
    entries.reserve(static_cast<size_t>(count));
    // Saved before the order is cleared. The entries stay good because the arrays change their
    // owner and not their address.
    for (int32_t k = 0; k < count; ++k)
        entries.push_back(taken.mOrder.GetEntry(k));
    std::vector<std::unique_ptr<vl_CCaseDataHolder>> arrays;
    arrays.swap(taken.mArrays);
    taken.mOrder.Clear();
    const int32_t before = GetCaseCount();
    for (std::unique_ptr<vl_CCaseDataHolder>& array : arrays) {
        taken.DetachArray(*array);
        AppendArray(std::move(array), true);
    }
    // The arrays were appended array after array; the entries take the taken order.
    for (int32_t k = 0; k < count; ++k) {
        if (mOrder.GetEntry(before + k) != entries[static_cast<size_t>(k)])
            mOrder.SetEntry(before + k, entries[static_cast<size_t>(k)]);
    }
    MoveAppendedEntries(at, count);
}

void vl_CCollectionCases::Clear()
{
    vl_CQuietScope quiet(*this);
    vl_CCaseDataHolder::Clear();
    // The order is emptied ahead of the arrays it points to.
    mOrder.Clear();
    mArrays.clear();
}

// --- Arrays

int32_t vl_CCollectionCases::IndexOfArray(const vl_CCaseDataNode* node) const
{
    // Gives -1 for a node that is no array of this store, which DeleteArray takes as nothing to
    // do.
    for (size_t k = 0; k < mArrays.size(); ++k) {
        if (mArrays[k].get() == node)
            return static_cast<int32_t>(k);
    }
    return -1;
}

// Destroys the array and does no more: the callers detach its sources first and see to the order
// entries themselves.
void vl_CCollectionCases::DeleteArray(const vl_CCaseDataHolder* array)
{
    const int32_t k = IndexOfArray(array);
    if (k >= 0)
        mArrays.erase(mArrays.begin() + k);
}

// Run before an array is deleted or handed to another owner, as the attributes would otherwise
// still refer to its columns. It changes neither mArrays nor mOrder.
void vl_CCollectionCases::DetachArray(const vl_CCaseDataHolder& array)
{
    const vl_CAttributeList& list = *GetConstAttributeList();
    for (auto position = list.Begin(); position != list.End(); ++position) {
        if (vl_MCollectionAttribute* attribute = vl_AsCollectionAttribute(*position))
            attribute->RemoveSource(&array);
    }
}

// Without keepSeparate, a matching array may take over the cases, and a pointer to the array
// passed in must not be used afterwards. With it, an array that has cases is stored as the same
// object, which ReadLayer needs for its ids. The tag has no effect here.
void vl_CCollectionCases::AddArray(std::unique_ptr<vl_CCaseDataHolder> array, bool keepSeparate, int32_t /*tag*/)
{
    if (!array)
        return;
    if (!keepSeparate) {
        if (vl_CCaseDataHolder* match = FindMatchingArray(*array)) {
            MergeArrayInto(*match, array);
            return;
        }
    }
    AppendArray(std::move(array), false);
}

void vl_CCollectionCases::AppendArray(std::unique_ptr<vl_CCaseDataHolder> array, bool keepFormulas)
{
    const int32_t n = array->GetCaseCount();
    // An empty array contributes its attributes and is destroyed on return, so it must not become
    // a source; n > 0 decides that.
    SyncFromArray(*GetAttributeList(), *array->GetConstAttributeList(), n > 0, keepFormulas);
    if (n == 0)
        return;
    // A formula computes its values in a column of each array: an array that comes without
    // a column for one of the store's formulas (cases imported into a collection that has
    // formula attributes) gets one, or its cases would show no value there.
    for (auto position = GetAttributeList()->Begin(); position != GetAttributeList()->End(); ++position) {
        auto* attribute = dynamic_cast<vl_CCollectionCaseAttribute*>(*position);
        if (attribute == nullptr || !attribute->HasFormula() || attribute->HasSource(array.get()))
            continue;
        vl_CAttributeReference column;
        array->AddAttribute(column, attribute->GetName(), attribute->GetFlags());
        attribute->AddSource(column);
    }
    vl_CCaseDataHolder* kept = array.get();
    mArrays.push_back(std::move(array));
    // The cases are new to the order and go last, in the array's own sequence. InsertCases and
    // PutBackTakenCases move them to their place afterwards.
    mOrder.AppendRun(kept, 0, n);
}

// The target takes the n cases behind its own m, so they get the indices m to m + n - 1: with m =
// 4 and n = 3, these are 4 to 6. The order grows only if node is null after the call, the sign
// that the target took the cases.
void vl_CCollectionCases::MergeArrayInto(vl_CCaseDataHolder& target, std::unique_ptr<vl_CCaseDataHolder>& array)
{
    const int32_t n = array->GetCaseCount();
    if (n == 0)
        return;
    const int32_t m = target.GetCaseCount();
    std::unique_ptr<vl_CCaseDataNode> node = std::move(array);
    target.AdoptCases(node, 0);
    if (!node)
        mOrder.AppendRun(&target, m, n);
}

// Among the arrays that match, the one with the fewest pairs wins: 0 ends the search, and of
// equals the first stays. With 2, 1 and 1 the second array is chosen. Null means that none
// matches, and the case or array then needs a new place in mArrays.
vl_CCaseDataHolder* vl_CCollectionCases::FindMatchingArray(const vl_CCaseDataNode& holder) const
{
    vl_CCaseDataHolder* best = nullptr;
    int32_t fewest = 0;
    for (const std::unique_ptr<vl_CCaseDataHolder>& array : mArrays) {
        int32_t pairs = 0;
        if (!vl_CHomoCaseArray::MatchNodeAttributes(*array, holder, pairs))
            continue;
        if (pairs == 0)
            return array.get();
        if (best == nullptr || pairs < fewest) {
            best = array.get();
            fewest = pairs;
        }
    }
    return best;
}

// Joins the attributes alone; CopyCase, which uses it, puts the array into mArrays itself.
void vl_CCollectionCases::CopyFromHomoCaseArray(vl_CCaseDataHolder& array, bool addReferences)
{
    SyncFromArray(*GetAttributeList(), *array.GetConstAttributeList(), addReferences);
}

// The test for parts comes first, so an attribute that has them is mirrored as a composite even if
// it is a case attribute too. Other kinds give null, and SyncFromArray skips them. The model's
// formula is not copied.
std::unique_ptr<vl_CAttribute> vl_CCollectionCases::MakeMirror(const vl_CAttribute& model)
{
    std::unique_ptr<vl_CAttribute> made;
    if (model.GetSubAttributes() != nullptr)
        made = std::make_unique<vl_CCollectionCompositeAttr>(this, &mOrder);
    else if (model.AsCaseAttribute() != nullptr)
        made = std::make_unique<vl_CCollectionCaseAttribute>(this, &mOrder);
    else
        return nullptr;
    made->CopyFrom(model, vl_CAttribute::kCopyNoFormula);
    return made;
}

void vl_CCollectionCases::JoinStructure(vl_CAttributeList& target, const vl_CAttributeList& source)
{
    SyncFromArray(target, source, false);
}

// Sees to it that target has a mirror for the attributes of source and, with addReferences, makes
// the columns of source their sources. Attributes already there keep their place; missing ones are
// appended. With A, B in target and B, C in source, target becomes A, B, C, and B and C gain a
// source.
void vl_CCollectionCases::SyncFromArray(vl_CAttributeList& target, const vl_CAttributeList& source,
                                        bool addReferences, bool keepFormulas)
{
    // The target's attributes by name, the first of a name as FindByDisplayName finds it:
    // a wide import looks each name up once, not once per attribute before it.
    struct SNameLess {
        bool operator()(const qel_CString& a, const qel_CString& b) const
        {
            return qel_UTextUtilities::StringLessNoCase(a, b);
        }
    };
    // A built-in attribute is also found by its lookup name, which stays what the file names
    // it when the program gives it its display name ("Origin" shows as "_Origin"): a holder
    // whose built-in parts are named already meets a store whose parts are not yet (a holder's
    // display made anew beside the store's read one), as the two meet once both are read.
    std::map<qel_CString, vl_CAttribute*, SNameLess> byName;
    std::map<qel_CString, vl_CAttribute*, SNameLess> builtInByLookup;
    for (auto position = target.Begin(); position != target.End(); ++position) {
        // emplace leaves an existing key alone, so of two attributes whose names differ in case
        // alone the first is the one found.
        byName.emplace((*position)->GetName(), *position);
        if ((*position)->IsStandard())
            builtInByLookup.emplace((*position)->GetLookupName(), *position);
    }
    for (auto position = source.Begin(); position != source.End(); ++position) {
        vl_CAttribute* model = *position;
        vl_CAttributeReference ref;
        vl_CAttribute* found = nullptr;
        // For a built-in attribute the lookup name is tried first and the display name second, so
        // one that has been renamed does not get a second mirror.
        if (model->IsStandard()) {
            const auto builtIn = builtInByLookup.find(model->GetLookupName());
            if (builtIn != builtInByLookup.end())
                found = builtIn->second;
        }
        if (found == nullptr) {
            const auto known = byName.find(model->GetName());
            if (known != byName.end())
                found = known->second;
        }
        if (found != nullptr) {
            ref = vl_CAttributeReference(&target, found);
        } else {
            std::unique_ptr<vl_CAttribute> made = MakeMirror(*model);
            if (made == nullptr)
                continue;
            target.AdoptAppend(made, ref);
            // Entered at once, so that a later attribute of the same name in source meets this
            // mirror.
            byName.emplace(model->GetName(), ref.GetAttribute());
            if (model->IsStandard())
                builtInByLookup.emplace(model->GetLookupName(), ref.GetAttribute());
        }
        vl_CAttribute* mirror = ref.GetAttribute();
        vl_MCollectionAttribute* collected = vl_AsCollectionAttribute(mirror);
        // A holder is a source once: for a second column of the same name, or on a repeated call,
        // the column bound first stays.
        if (addReferences && collected != nullptr && !collected->HasSource(model->GetOwner())) {
            const vl_CAttributeReference column(const_cast<vl_CAttributeList*>(&source), model);
            // Bound as it is, a column keeps the formula it has, one of its own that the
            // store's attribute lacks included (a caption column computes its holder's
            // captions); AddSource would make it a plain column.
            if (keepFormulas)
                collected->vl_MCollectionAttribute::AddSource(column);
            else
                collected->AddSource(column);
        }
        // Parts are matched within their own composite, with maps of their own, so equal names in
        // different composites do not mix.
        if (model->GetSubAttributes() != nullptr && mirror->GetSubAttributes() != nullptr)
            SyncFromArray(*mirror->GetSubAttributes(), *model->GetSubAttributes(), addReferences, keepFormulas);
    }
}

// The new array has the holder's attributes but no cases, and it is not part of the store yet; the
// caller fills it and ties it in. A holder without an attribute list gives an array without
// columns.
std::unique_ptr<vl_CCaseDataHolder> vl_CCollectionCases::NewArrayLike(const vl_CCaseDataNode& holder) const
{
    auto array = std::make_unique<vl_CHomoCaseArray>();
    if (const vl_CAttributeList* list = ListOf(holder))
        array->CopyAttributeStructure(*list, true);
    return array;
}

// Builds the columns of a new array from the store's attributes. The filter holds for the top
// level; the parts of an accepted composite are copied without it. Attributes that are neither
// composite nor case attributes are skipped.
void vl_CCollectionCases::CopyStructureToArray(vl_CCaseDataHolder& array, vl_CAttributeList& target,
                                               const vl_CAttributeList& source, bool topLevelFilter) const
{
    for (auto position = source.Begin(); position != source.End(); ++position) {
        vl_CAttribute* model = *position;
        if (topLevelFilter) {
            const vl_CAttributeReference ref(const_cast<vl_CAttributeList*>(&source), model);
            // Only what every array has, and not the program's own attributes.
            if (!IsAttributeComplete(ref) || ref.IsEligibleAttribute())
                continue;
        }
        std::unique_ptr<vl_CAttribute> copy;
        if (const vl_CAttributeList* parts = model->GetSubAttributes()) {
            // The array makes its attributes itself, so that they are of the kind it works with,
            // and the parts are in before the composite is appended.
            std::unique_ptr<vl_CCompositeAttribute> composite = array.NewCompositeAttribute();
            composite->CopyFrom(*model, vl_CAttribute::kCopyNoFormula);
            CopyStructureToArray(array, *composite->GetSubAttributes(), *parts, false);
            copy = std::move(composite);
        } else if (model->AsCaseAttribute() != nullptr) {
            copy = array.NewCaseAttribute();
            copy->CopyFrom(*model, vl_CAttribute::kCopyNoFormula);
        } else {
            continue;
        }
        target.Append(std::move(copy));
    }
}

// --- Streaming

int32_t vl_CCollectionCases::GetLayerSize() const
{
    // Starts with the 4 bytes of the array count. The sum has to agree with what WriteLayer
    // writes, so the order is measured with the same ids.
    int32_t size = 4;
    std::vector<vl_CCaseDataHolder*> arrays;
    for (const std::unique_ptr<vl_CCaseDataHolder>& array : mArrays) {
        size += array->GetStreamedSize();
        arrays.push_back(array.get());
    }
    const CArrayIDs ids(std::move(arrays));
    // Setting the helper changes the order object, which is why a const method needs the cast
    // here. The helper refers to ids, which is declared first and so outlives it.
    auto& order = const_cast<vl_CCollectionOrder&>(mOrder);
    vl_CCollectionOrder::CSetDataSourceHelper helper(order, ids);
    return size + order.GetStreamedSize();
}

// Writes the count, the arrays and then the order. ReadLayer needs the arrays first, since the ids
// in the order are resolved against them.
void vl_CCollectionCases::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteInt32(GetArrayCount());
    std::vector<vl_CCaseDataHolder*> arrays;
    for (const std::unique_ptr<vl_CCaseDataHolder>& array : mArrays) {
        array->Write(stream);
        arrays.push_back(array.get());
    }
    const CArrayIDs ids(std::move(arrays));
    auto& order = const_cast<vl_CCollectionOrder&>(mOrder);
    vl_CCollectionOrder::CSetDataSourceHelper helper(order, ids);
    order.Write(stream);
}

void vl_CCollectionCases::ReadLayer(qel_CReadStream& stream)
{
    vl_CQuietScope quiet(*this);
    // The sources go before their arrays. The attributes themselves are not removed here, and the
    // arrays read below are matched to them by name.
    for (const std::unique_ptr<vl_CCaseDataHolder>& array : mArrays)
        DetachArray(*array);
    mArrays.clear();
    mOrder.Clear();
    const int32_t count = stream.ReadInt32();
    // An array is at least an object header.
    stream.CheckCount(count, 4, "vl_CCollectionCases: array count");
    std::vector<vl_CCaseDataHolder*> read;
    int64_t casesWithoutColumns = 0;
    for (int32_t k = 0; k < count; ++k) {
        auto array = std::make_unique<vl_CHomoCaseArray>();
        array->Read(stream);
        if (!HasColumn(*array->GetConstAttributeList())) {
            // Added up while reading, so that a total over the limit stops the read before further
            // arrays are built.
            casesWithoutColumns += array->GetCaseCount();
            if (casesWithoutColumns > kMaxCasesWithoutColumns)
                throw qel_XFormatError("vl_CCollectionCases: " + std::to_string(casesWithoutColumns) +
                                       " cases without any attribute");
            // Each takes an entry of the order, and a stream may hold many collections.
            vl_CHomoCaseData::AddCasesWithoutData(array->GetCaseCount(), "vl_CCollectionCases");
        }
        // An empty array takes a place too, so that the ids agree with the stream: for arrays of
        // 5, 0 and 2 cases the ids 0 and 2 resolve, and id 1 raises a format error. The pointer is
        // taken before the array is moved.
        read.push_back(array->GetCaseCount() > 0 ? array.get() : nullptr);
        // Kept separate, because merging would leave the pointer in read without its array. This
        // also builds an order that goes array after array.
        AddArray(std::move(array), true, 0);
    }
    vl_CCollectionOrder stored;
    const CArrayIDs ids(std::move(read));
    {
        vl_CCollectionOrder::CSetDataSourceHelper helper(stored, ids);
        stored.Read(stream);
    }
    // The stored order is used if it covers as many cases as the arrays hold; otherwise the one
    // built above stays. Exchanging the contents leaves mOrder at the address that the attributes
    // were given.
    if (stored.GetCount() == mOrder.GetCount())
        mOrder.Swap(stored);
}
