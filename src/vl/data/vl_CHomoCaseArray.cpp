/*
 * Keeps a block of cases as a tree of attribute columns plus one case count, and holds the two in
 * step. Structural changes flatten the tree with ColumnsOf, apply the same insertion or removal to
 * each column and only then adjust the count. Copying between arrays walks two trees in parallel
 * instead, pairing attributes by position. When reading from a stream the columns must already be
 * there, since ReadLayer checks the stored count against them and pads the short ones.
 */
#include "vl_CHomoCaseArray.h"

#include "qel_CIndexSet.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseIterator.h"
#include "vl_CCompositeAttribute.h"
#include "vl_CDataElement.h"
#include "vl_CHomoCaseData.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Every case attribute of the tree, in list order, sub-lists included.
void CollectColumns(const vl_CAttributeList& list, std::vector<vl_CCaseAttribute*>& columns)
{
    for (auto position = list.Begin(); position != list.End(); ++position) {
        vl_CAttribute* attribute = *position;
        if (vl_CCaseAttribute* column = attribute->AsCaseAttribute())
            columns.push_back(column);
        if (const vl_CAttributeList* sub = attribute->GetSubAttributes())
            CollectColumns(*sub, columns);
    }
}

// Whether the column's bytes back each of its cases: false for a column that keeps its
// cases at a default and so costs nothing per case (GetBytesPerCase 0).
bool StoresEachCase(const vl_CCaseAttribute& column)
{
    const auto* homo = dynamic_cast<const vl_CHomoCaseAttribute*>(&column);
    // A column of any other class is taken to store its cases.
    return homo == nullptr || homo->GetCaseData().GetBytesPerCase() != 0;
}

std::vector<vl_CCaseAttribute*> ColumnsOf(const vl_CAttributeList& list)
{
    std::vector<vl_CCaseAttribute*> columns;
    CollectColumns(list, columns);
    return columns;
}

// Copies values of the pairs of case attributes met walking two trees in step.
void CopyTree(const vl_CAttributeList& to, const vl_CAttributeList& from, int32_t fromFirst, int32_t first,
              int32_t count)
{
    // Pairs are made by position alone, without comparing names, and the walk stops at the end of
    // the shorter list; a pair of unlike kinds is skipped. The target cases must already exist, as
    // nothing is inserted here.
    vl_CDataElement value;
    auto a = to.Begin();
    auto b = from.Begin();
    for (; a != to.End() && b != from.End(); ++a, ++b) {
        vl_CAttribute* target = *a;
        const vl_CAttribute* source = *b;
        vl_CCaseAttribute* targetColumn = target->AsCaseAttribute();
        const vl_CCaseAttribute* sourceColumn = source->AsCaseAttribute();
        if (targetColumn != nullptr && sourceColumn != nullptr) {
            // A column with a formula is left as it is, so copied values do not replace its own.
            if (!target->HasFormula()) {
                for (int32_t k = 0; k < count; ++k) {
                    sourceColumn->GetValue(fromFirst + k, value);
                    targetColumn->SetValue(first + k, value);
                }
            }
        } else if (target->GetSubAttributes() != nullptr && source->GetSubAttributes() != nullptr) {
            CopyTree(*target->GetSubAttributes(), *source->GetSubAttributes(), fromFirst, first, count);
        }
    }
}

// Null for a node that is not a source; CopyCases then copies nothing and MatchNodeAttributes
// reports no match.
const vl_CAttributeList* ListOf(const vl_CCaseDataNode& node)
{
    const auto* source = dynamic_cast<const vl_CCaseDataSource*>(&node);
    return source != nullptr ? source->GetConstAttributeList() : nullptr;
}

} // namespace

vl_CHomoCaseArray::vl_CHomoCaseArray(const vl_CHomoCaseArray& other)
    : vl_CCaseDataHolder(other), mCaseCount(other.mCaseCount)
{
}

std::unique_ptr<vl_CHomoCaseArray> vl_CHomoCaseArray::TakeOver(vl_CHomoCaseArray& other)
{
    auto array = std::make_unique<vl_CHomoCaseArray>();
    qel_CString name;
    other.GetName(name);
    array->SetName(name);
    vl_CAttributeList& from = *other.GetAttributeList();
    vl_CAttributeList& to = *array->GetAttributeList();
    // Taking the first attribute each time and appending it keeps the order, and the loop ends
    // once the other list is empty.
    while (from.GetCount() > 0) {
        std::unique_ptr<vl_CAttribute> attribute = from.Remove(vl_CAttributeReference(&from, *from.Begin()));
        // Listing it gives it (and its sub-attributes) the new owner.
        vl_CAttributeReference moved;
        to.AdoptAppend(attribute, moved);
    }
    // The count follows the columns, and the other's goes to 0 to agree with its emptied list.
    array->mCaseCount = other.mCaseCount;
    other.mCaseCount = 0;
    return array;
}

vl_CHomoCaseArray::vl_CHomoCaseArray(const vl_CHomoCaseArray& other, const qel_CIndexSet& keep)
    : vl_CHomoCaseArray(other)
{
    // The cases outside the set go from the top down, one block of neighbours at a time,
    // so the cost is one pass per block rather than per case.
    int32_t end = mCaseCount;
    // Going downwards keeps the indices still to be tested equal to those in the set. With 8 cases
    // and the set {1, 2, 5}, the calls are RemoveCases(6, 2), RemoveCases(3, 2) and RemoveCases(0,
    // 1), which leaves 3 cases.
    while (end > 0) {
        int32_t last = end - 1;
        while (last >= 0 && keep.Contains(last))
            --last;
        if (last < 0)
            break;
        int32_t first = last;
        while (first > 0 && !keep.Contains(first - 1))
            --first;
        RemoveCases(first, last - first + 1);
        end = first;
    }
}

bool vl_CHomoCaseArray::OwnsAttribute(const vl_CAttributeReference& ref) const
{
    return GetConstAttributeList()->ContainsReference(ref);
}

void vl_CHomoCaseArray::RenameAttribute(const vl_CAttributeReference& ref, const qel_CString& name)
{
    if (vl_CAttribute* attribute = ref.GetAttribute())
        attribute->SetName(name);
}

bool vl_CHomoCaseArray::FindAttribute(const qel_CString& name, vl_CAttributeReference& out, bool deep) const
{
    const vl_CAttributeList& list = *GetConstAttributeList();
    return deep ? list.FindByDisplayNameDeep(name, out) : list.FindByDisplayName(name, out);
}

void vl_CHomoCaseArray::AddAttribute(vl_CAttributeReference& out, const qel_CString& name, uint32_t flags)
{
    auto attribute = std::make_unique<vl_CHomoCaseAttribute>(this, flags);
    attribute->SetName(name);
    // The column is filled to the current case count before it is listed, so the list never holds
    // a column of the wrong length, and a failure here leaves the array unchanged.
    attribute->InsertCases(0, mCaseCount);
    std::unique_ptr<vl_CAttribute> adopted = std::move(attribute);
    GetAttributeList()->AdoptAppend(adopted, out);
}

void vl_CHomoCaseArray::InsertAttribute(const vl_CAttributeReference& before, vl_CAttributeReference& out,
                                        const qel_CString& name, uint32_t flags)
{
    auto attribute = std::make_unique<vl_CHomoCaseAttribute>(this, flags);
    attribute->SetName(name);
    attribute->InsertCases(0, mCaseCount);
    // The plain pointer is taken before the move, which empties the unique_ptr; the reference is
    // bound through it afterwards.
    vl_CAttribute* inserted = attribute.get();
    vl_CAttributeList* list = GetAttributeList();
    list->InsertBefore(before, std::move(attribute));
    out.Bind(list, inserted);
}

vl_SCaseReference vl_CHomoCaseArray::GetStorageCase(int32_t i) const
{
    // The array is its own storage, so the index passes through unchanged. The reference needs a
    // non-const pointer, hence the cast.
    return {const_cast<vl_CHomoCaseArray*>(this), i};
}

std::unique_ptr<vl_CCaseIterator> vl_CHomoCaseArray::NewCaseIterator(const vl_CAttributeReference& ref) const
{
    const vl_CAttribute* attribute = ref.GetAttribute();
    const vl_CCaseAttribute* column = attribute != nullptr ? attribute->AsCaseAttribute() : nullptr;
    return column != nullptr ? column->NewCaseIterator() : nullptr;
}

bool vl_CHomoCaseArray::HasValue(int32_t i, const vl_CAttributeReference& ref) const
{
    return IsValidCaseIndex(i) && OwnsAttribute(ref);
}

void vl_CHomoCaseArray::AddAttributeForCase(int32_t /*i*/, vl_CAttributeReference& out, const qel_CString& name,
                                            int32_t kind)
{
    AddAttribute(out, name, static_cast<uint32_t>(kind));
}

void vl_CHomoCaseArray::InsertAttributeForCase(int32_t /*i*/, const vl_CAttributeReference& before,
                                               vl_CAttributeReference& out, const qel_CString& name, int32_t kind)
{
    InsertAttribute(before, out, name, static_cast<uint32_t>(kind));
}

void vl_CHomoCaseArray::InsertCases(int32_t at, int32_t count, int32_t /*tag*/)
{
    if (count <= 0)
        return;
    // The columns are gathered up front, so the rollback below meets the same ones in the same
    // order.
    const std::vector<vl_CCaseAttribute*> columns = ColumnsOf(*GetConstAttributeList());
    size_t grown = 0;
    try {
        for (; grown < columns.size(); ++grown)
            columns[grown]->InsertCases(at, count);
    } catch (...) {
        // All or nothing: the columns already grown give their new values back.
        for (size_t k = 0; k < grown; ++k)
            columns[k]->RemoveCases(std::clamp(at, 0, mCaseCount), count);
        throw;
    }
    mCaseCount += count;
}

void vl_CHomoCaseArray::InsertCasesFrom(const vl_CCaseDataNode& other, int32_t otherFirst, int32_t at, int32_t count,
                                        int32_t tag)
{
    InsertCases(at, count, tag);
    // The count has already grown, so mCaseCount - count is the old count and the position is
    // limited to it. With 10 cases, inserting 3 at 20 copies into cases 10 to 12. Cases for which
    // nothing is copied keep the missing values they were inserted with.
    CopyCases(other, otherFirst, std::clamp(at, 0, mCaseCount - count), count);
}

void vl_CHomoCaseArray::AdoptCases(std::unique_ptr<vl_CCaseDataNode>& other, int32_t tag)
{
    int32_t pairs = 0;
    if (!other || !MatchNodeAttributes(*this, *other, pairs))
        return;
    // Both counts are read before appending, because c is where the new cases start: 5 cases
    // adopting 3 are copied into 5 to 7. The other node is deleted only after the copy has read
    // from it.
    const int32_t c = mCaseCount;
    const int32_t d = other->GetCaseCount();
    AppendCases(d, tag);
    CopyCases(*other, 0, c, d);
    other.reset();
}

void vl_CHomoCaseArray::CopyCases(const vl_CCaseDataNode& other, int32_t otherFirst, int32_t first, int32_t count)
{
    if (const vl_CAttributeList* from = ListOf(other))
        CopyTree(*GetConstAttributeList(), *from, otherFirst, first, count);
}

void vl_CHomoCaseArray::RemoveCases(int32_t first, int32_t count)
{
    if (count <= 0)
        return;
    // The full count is subtracted afterwards, so the range has to lie within the existing cases
    // for columns and count to stay equal.
    for (vl_CCaseAttribute* column : ColumnsOf(*GetConstAttributeList()))
        column->RemoveCases(first, count);
    mCaseCount -= count;
}

void vl_CHomoCaseArray::RemoveScatteredCases(const qel_CIndexSet& set)
{
    if (set.IsEmpty())
        return;
    for (vl_CCaseAttribute* column : ColumnsOf(*GetConstAttributeList()))
        column->RemoveCasesInSet(set);
    // Here too each index in the set must name an existing case, since the whole size of the set
    // is taken off.
    mCaseCount -= set.GetCount();
}

void vl_CHomoCaseArray::Clear()
{
    vl_CCaseDataHolder::Clear();
    mCaseCount = 0;
}

std::unique_ptr<vl_CAttribute> vl_CHomoCaseArray::NewCaseAttribute()
{
    return std::make_unique<vl_CHomoCaseAttribute>(this, 0);
}

std::unique_ptr<vl_CCompositeAttribute> vl_CHomoCaseArray::NewCompositeAttribute()
{
    return std::make_unique<vl_CStdCompositeAttribute>(this, 2);
}

bool vl_CHomoCaseArray::MatchAttributeLists(const vl_CAttributeList& a, const vl_CAttributeList& b, int32_t& count)
{
    if (a.GetCount() != b.GetCount())
        return false;
    // Testing x alone is enough, as both lists were found to have the same number of attributes.
    for (auto x = a.Begin(), y = b.Begin(); x != a.End(); ++x, ++y) {
        const vl_CAttribute& left = **x;
        const vl_CAttribute& right = **y;
        if (!left.HasSameName(right))
            return false;
        const vl_CAttributeList* leftSub = left.GetSubAttributes();
        const vl_CAttributeList* rightSub = right.GetSubAttributes();
        if (leftSub != nullptr && rightSub != nullptr) {
            if (!MatchAttributeLists(*leftSub, *rightSub, count))
                return false;
        } else if (left.AsCaseAttribute() != nullptr && right.AsCaseAttribute() != nullptr) {
            // Only adds, so that the recursion into sub-lists accumulates: two plain columns and a
            // composite of three give 5. A direct caller has to start count at 0, as
            // MatchNodeAttributes does.
            ++count;
        } else {
            return false;
        }
    }
    return true;
}

bool vl_CHomoCaseArray::MatchNodeAttributes(const vl_CCaseDataNode& a, const vl_CCaseDataNode& b, int32_t& count)
{
    const vl_CAttributeList* left = ListOf(a);
    const vl_CAttributeList* right = ListOf(b);
    count = 0;
    return left != nullptr && right != nullptr && MatchAttributeLists(*left, *right, count);
}

void vl_CHomoCaseArray::WriteLayer(qel_CWriteStream& stream) const
{
    // This single int32 is the 4 bytes that GetLayerSize reports.
    stream.WriteInt32(mCaseCount);
}

void vl_CHomoCaseArray::ReadLayer(qel_CReadStream& stream)
{
    mCaseCount = 0;
    int32_t held = -1;
    try {
        held = stream.ReadInt32();
    } catch (const qel_XUnderflowError&) {
        // A layer without its count (an older writer, or one cut short): the columns,
        // already read, say how many cases there are.
        held = -1;
    }
    // Any negative count is folded into -1, the one mark for an unknown count that the steps below
    // test.
    if (held < 0)
        held = -1;
    const std::vector<vl_CCaseAttribute*> columns = ColumnsOf(*GetConstAttributeList());
    for (const vl_CCaseAttribute* column : columns) {
        if (!column->KeepsValues()) {
            // The name is copied first, because Clear removes the attribute it comes from.
            const std::string name = column->GetName();
            Clear();
            throw qel_XFormatError("Homogeneous case array: the attribute \"" + name + "\" keeps no values");
        }
    }
    int32_t longest = -1;
    for (const vl_CCaseAttribute* column : columns)
        longest = std::max(longest, column->GetCaseCount());
    // An array without attributes has no column to compare with and keeps its stored count.
    if (held > longest && !columns.empty()) {
        Clear();
        throw qel_XFormatError("Homogeneous case array: " + std::to_string(held) +
                               " cases stored, but the longest column holds " + std::to_string(longest));
    }
    if (held == -1 && !columns.empty())
        held = columns.front()->GetCaseCount();
    // The cases that pad short columns have no stored values behind them, nor those of
    // columns that keep their cases at a default without storing them: the array answers
    // for those once, as far as no column that stores each case reaches.
    int64_t padding = 0;
    // With 10 cases held, a storing column of 4 and a default column of 10, the first adds 6 and
    // the cases beyond backed = 4 add 6 more, 12 in all. The sum is 64 bits wide because many
    // columns can each add up to an int32 of padding.
    int32_t backed = 0;
    for (const vl_CCaseAttribute* column : columns) {
        if (StoresEachCase(*column)) {
            padding += std::max(held - column->GetCaseCount(), 0);
            backed = std::max(backed, column->GetCaseCount());
        }
    }
    if (!columns.empty())
        padding += std::max(held - backed, 0);
    try {
        // Charged before any column grows, so a refused stream costs no memory for padding.
        vl_CHomoCaseData::AddCasesWithoutData(padding, "Homogeneous case array");
    } catch (const qel_XFormatError&) {
        Clear();
        throw;
    }
    for (vl_CCaseAttribute* column : columns) {
        const int32_t a = column->GetCaseCount();
        if (a < held)
            column->InsertCases(a, held - a);
    }
    // The count is still -1 when neither a count nor a column was read; that means no cases.
    mCaseCount = std::max(held, 0);
}
