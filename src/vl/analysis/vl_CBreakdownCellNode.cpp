/*
 * Presents one cell, one margin or the whole table of a breakdown as a case data node, and
 * publishes six figures about it as operands for formulas. SetCell chooses the position, with -1
 * for a whole row or column dimension, and computes the operands at once. Counts and case
 * positions come from a cache that is filled on first use and checked against the engine's flags
 * and grid generation. Between BeginColumnReads and EndColumnReads, bulk reads of numbers are
 * served from copies of whole upstream columns.
 */
#include "vl_CBreakdownCellNode.h"

#include "qel_UStringLists.h"
#include "vl_CBreakdownAnalysisEngine.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCaseIterator.h"
#include "vl_CFunctionNamespace.h"
#include "vl_COperand.h"
#include "vl_COperandList.h"
#include "vl_SBreakdownGrid.h"

#include <algorithm>

namespace {

constexpr int16_t kOperandNameList = 771;
// The order is shared: position i here is also item i of the string list, the offset in the
// operand's help id and the slot of the value in SetCell. Reordering one means reordering all of
// them.
constexpr const char* kOperandWords[vl_CBreakdownCellNode::kOperandCount] = {
    "rowProportion", "columnProportion", "rowTotal", "columnTotal", "grandTotal", "expected",
};

} // namespace

vl_CBreakdownCellNode::vl_CBreakdownCellNode(vl_CBreakdownAnalysisEngine* engine)
    : vl_CAnalysisCellNode(engine), mBreakdown(engine), mOperandList(std::make_unique<vl_COperandList>(true))
{
    // The name is the fixed word that formulas use, while the label comes from the string list and
    // falls back to that word when the item is empty.
    for (int32_t i = 0; i < kOperandCount; ++i) {
        qel_CString label = qel_CStringListItem(kOperandNameList, i).GetString();
        if (label.empty())
            label = kOperandWords[i];
        auto operand = std::make_unique<vl_COperand>(kOperandWords[i], label, 0.0);
        // The operand's id travels in its help id, as with the other engines' operands.
        operand->SetHelpID(kFirstOperandID + i);
        // The plain pointer is taken before the list receives the operand; the list owns it, so
        // these pointers are good only as long as the list exists.
        mOperands[static_cast<size_t>(i)] = operand.get();
        mOperandList->AddOperandIfMissing(operand);
    }
}

// The operand list goes first, and the operands with it, while the node is still whole.
vl_CBreakdownCellNode::~vl_CBreakdownCellNode()
{
    // Its receivers hear that it is going while it is whole, as a case filter's do: a
    // view redrawn then may ask it for its name or cases.
    Notify(kNotifyNotifierDying);
    mOperandList.reset();
}

// For a cell of 12 cases with row total 20, column total 30 and grand total 100, the operands are
// 12/20 = 0.6, 12/30 = 0.4, 20, 30, 100 and an expected count of 20 * 30 / 100 = 6. The divisions
// are in double, so an empty table or row yields NaN from 0/0. The operands are a snapshot: they
// keep these values until the next SetCell.
void vl_CBreakdownCellNode::SetCell(int32_t row, int32_t column, int32_t layer)
{
    mRow = row;
    mColumn = column;
    mLayer = layer;
    // Must come before GetCaseCount below, which would otherwise answer with the count of the
    // former position.
    mCacheFilled = false;
    InvalidateSelectionCache();
    if (mBreakdown == nullptr)
        return;
    vl_CBreakdownAnalysisEngine& engine = *mBreakdown;
    const double n = static_cast<double>(GetCaseCount());
    const double total = static_cast<double>(engine.GetGrandTotal());
    double rowProportion = 1;
    double columnProportion = 1;
    double rowTotal = total;
    double columnTotal = total;
    double expected = total;
    if (row == -1 && column != -1) {
        const double ct = static_cast<double>(engine.GetColumnTotal(column));
        rowProportion = n / total;
        columnTotal = ct;
        expected = ct;
    } else if (row != -1 && column == -1) {
        const double rt = static_cast<double>(engine.GetRowTotal(row));
        columnProportion = n / total;
        rowTotal = rt;
        expected = rt;
    } else if (row != -1 && column != -1) {
        const double rt = static_cast<double>(engine.GetRowTotal(row));
        const double ct = static_cast<double>(engine.GetColumnTotal(column));
        rowProportion = n / rt;
        columnProportion = n / ct;
        rowTotal = rt;
        columnTotal = ct;
        expected = rt * ct / total;
    }
    const double values[kOperandCount] = {rowProportion, columnProportion, rowTotal, columnTotal, total, expected};
    for (int32_t i = 0; i < kOperandCount; ++i)
        mOperands[static_cast<size_t>(i)]->SetNumericValueSilently(values[i]);
}

// The namespace receives this node and its operand list as plain pointers; both stay owned here.
std::unique_ptr<vl_CNamespace> vl_CBreakdownCellNode::MakeNamespace()
{
    auto ns = std::make_unique<vl_CFunctionNamespace>(
        mBreakdown != nullptr ? const_cast<void*>(mBreakdown->GetOwner()) : nullptr, this, mOperandList.get());
    // A summary formula has no free variable: an unknown name must be reported as such.
    ns->SetEnabled(false);
    return ns;
}

// A position outside 0 to 5 throws std::out_of_range; a negative one becomes a huge index and
// fails the same way.
const vl_COperand& vl_CBreakdownCellNode::GetOperand(int32_t position) const
{
    return *mOperands.at(static_cast<size_t>(position));
}

// The generation alone is not enough: a notification merely drops the engine's flags, and the
// generation can still be the old one until the next update. mBreakdown is not tested here, so
// callers do that first.
bool vl_CBreakdownCellNode::IsCacheCurrent() const
{
    return mCacheFilled && mBreakdown->IsGridValid() && mBreakdown->IsSelectionValid() &&
           mCacheGeneration == mBreakdown->GetGridGeneration();
}

void vl_CBreakdownCellNode::FillCache() const
{
    vl_CBreakdownAnalysisEngine& engine = *mBreakdown;
    // The count brings the grid up to date first.
    if (mRow == -1 && mColumn == -1)
        mCachedCount = engine.GetCaseCount();
    else if (mRow == -1)
        mCachedCount = engine.GetColumnTotal(mColumn);
    else if (mColumn == -1)
        mCachedCount = engine.GetRowTotal(mRow);
    else
        mCachedCount = engine.GetCellCaseCount(mRow, mColumn, mLayer);
    // GetCellAt does no update, so it has to follow the count query above. The pointer stays null
    // for margins and the whole table, which is how the readers tell them from a cell.
    mCachedCell = mRow != -1 && mColumn != -1 ? engine.GetCellAt(mRow, mColumn, mLayer) : nullptr;
    // A margin counts every layer, so it lists the cases of every layer too: along the
    // columns (or rows), each with its layers.
    mMarginCells.clear();
    // True when exactly one of the two is -1. A row margin over 3 columns and 2 layers collects up
    // to 6 cells, both layers of column 0 first.
    if ((mRow == -1) != (mColumn == -1)) {
        const int32_t along = mRow == -1 ? engine.GetRowCount() : engine.GetColumnCount();
        const int32_t layers = engine.GetLayerCount();
        for (int32_t k = 0; k < along; ++k)
            for (int32_t l = 0; l < layers; ++l)
                if (const vl_SBreakdownCell* cell =
                        mRow == -1 ? engine.GetCellAt(k, mColumn, l) : engine.GetCellAt(mRow, k, l))
                    mMarginCells.push_back(cell);
    }
    mCacheGeneration = engine.GetGridGeneration();
    mCacheFilled = true;
}

int32_t vl_CBreakdownCellNode::GetCaseCount() const
{
    if (mBreakdown == nullptr)
        return 0;
    if (!IsCacheCurrent())
        FillCache();
    return mCachedCount;
}

int32_t vl_CBreakdownCellNode::ToUpstreamIndex(int32_t position) const
{
    if (mBreakdown == nullptr || position < 0)
        return -1;
    if (!IsCacheCurrent())
        FillCache();
    if (mRow == -1 && mColumn == -1)
        return mBreakdown->GetCountedCaseIndex(position);
    if (mCachedCell != nullptr)
        return mCachedCell->GetCaseIndex(position);
    // With margin cells of 4, 0 and 3 cases, position 5 becomes 1 after the first cell, passes the
    // empty one and names the second case of the third. Position 7 runs off the end and gives -1.
    for (const vl_SBreakdownCell* cell : mMarginCells) {
        if (position < cell->GetCaseCount())
            return cell->GetCaseIndex(position);
        position -= cell->GetCaseCount();
    }
    return -1;
}

// The column copies are not refreshed while reads are open, so attribute values must stay
// unchanged until EndColumnReads. The pair does not nest: the first EndColumnReads closes it.
void vl_CBreakdownCellNode::BeginColumnReads()
{
    mPlainColumns.clear();
    mGathered = SGathered();
    mColumnReads = true;
}

void vl_CBreakdownCellNode::EndColumnReads()
{
    mColumnReads = false;
    mPlainColumns.clear();
    mGathered = SGathered();
}

// Copies the attribute's whole upstream column on first request and finds it again by attribute
// pointer. The upstream node must exist; ReadPlainNumbers checks that.
const vl_CBreakdownCellNode::SPlainColumn& vl_CBreakdownCellNode::PlainColumnOf(
    const vl_CAttributeReference& attribute) const
{
    for (const SPlainColumn& column : mPlainColumns)
        if (column.attribute == attribute.GetAttribute())
            return column;
    SPlainColumn& column = mPlainColumns.emplace_back();
    column.attribute = attribute.GetAttribute();
    const vl_CCaseDataNode* node = GetUpstream();
    const int32_t n = node->GetCaseCount();
    column.numbers.resize(static_cast<size_t>(n));
    // Rounded up, so a block size of 100 and 250 cases would give 3 blocks, the last of 50. A
    // block that cannot be read as plain numbers is marked 0 without spoiling the others.
    column.plainBlocks.resize(static_cast<size_t>((n + kColumnBlock - 1) / kColumnBlock));
    for (int32_t first = 0, b = 0; first < n; first += kColumnBlock, ++b) {
        const int32_t count = std::min(kColumnBlock, n - first);
        column.plainBlocks[static_cast<size_t>(b)] =
            node->ReadPlainNumbers(first, count, attribute, column.numbers.data() + first) ? 1 : 0;
    }
    return column;
}

// Returns true only when the whole range was delivered. On false, the front of numbers may already
// be overwritten and must be disregarded.
bool vl_CBreakdownCellNode::ReadPlainNumbers(int32_t first, int32_t count, const vl_CAttributeReference& attribute,
                                             double* numbers) const
{
    if (!mColumnReads || mBreakdown == nullptr || GetUpstream() == nullptr || attribute.GetAttribute() == nullptr
        || first < 0 || count <= 0)
        return false;
    if (!IsCacheCurrent())
        FillCache();
    // Written as a subtraction because first + count could overflow.
    if (count > mCachedCount - first)
        return false;
    const SPlainColumn& column = PlainColumnOf(attribute);
    const auto n = static_cast<int32_t>(column.numbers.size());
    const auto take = [&](int32_t k, int32_t upstream, double* out) {
        if (upstream < 0 || upstream >= n || column.plainBlocks[static_cast<size_t>(upstream / kColumnBlock)] == 0)
            return false;
        out[k] = column.numbers[static_cast<size_t>(upstream)];
        return true;
    };
    // A cell's cases straight from its list; the margins and the whole table through the
    // position mapping.
    if (mCachedCell != nullptr) {
        SGathered& gathered = mGathered;
        // The first read gathers the whole cell, so later ranges of it are a single copy. The
        // generation is part of the key because a recounted grid may hold other cases at the same
        // cell address.
        if (gathered.cell != mCachedCell || gathered.generation != mCacheGeneration ||
            gathered.attribute != attribute.GetAttribute()) {
            const std::vector<vl_SBreakdownCell::SEntry>& cases = mCachedCell->mCases;
            gathered.cell = mCachedCell;
            gathered.generation = mCacheGeneration;
            gathered.attribute = attribute.GetAttribute();
            gathered.numbers.resize(cases.size());
            gathered.plain = true;
            for (size_t k = 0; k < cases.size() && gathered.plain; ++k)
                gathered.plain = take(static_cast<int32_t>(k), cases[k].mCaseIndex, gathered.numbers.data());
        }
        if (gathered.plain) {
            std::copy_n(gathered.numbers.data() + first, count, numbers);
            return true;
        }
        // A failed gather is remembered in gathered.plain and not repeated. A range may still
        // succeed if its own cases all lie in plain blocks, so it is tried case by case.
        const vl_SBreakdownCell::SEntry* entries = mCachedCell->mCases.data() + first;
        for (int32_t k = 0; k < count; ++k)
            if (!take(k, entries[k].mCaseIndex, numbers))
                return false;
        return true;
    }
    for (int32_t k = 0; k < count; ++k)
        if (!take(k, vl_CBreakdownCellNode::ToUpstreamIndex(first + k), numbers))
            return false;
    return true;
}

// No inverse mapping is offered: the answer is -1 even for a case that belongs to the cell, so it
// says nothing about membership.
int32_t vl_CBreakdownCellNode::FromUpstreamIndex(int32_t /*upstreamIndex*/) const
{
    return -1;
}

std::unique_ptr<vl_CCaseIterator> vl_CBreakdownCellNode::NewCaseIterator(
    const vl_CAttributeReference& /*attribute*/) const
{
    return nullptr;
}

int32_t vl_CBreakdownCellNode::CountSelected() const
{
    if (mBreakdown == nullptr)
        return 0;
    vl_CBreakdownAnalysisEngine& engine = *mBreakdown;
    if (mRow == -1 && mColumn == -1)
        return GetUpstream() != nullptr ? GetUpstream()->CountSelected() : 0;
    if (mRow == -1)
        return engine.GetColumnSelectedTotal(mColumn);
    if (mColumn == -1)
        return engine.GetRowSelectedTotal(mRow);
    return engine.GetCellSelectedCount(mRow, mColumn, mLayer);
}

void vl_CBreakdownCellNode::HandleCaseDataNotification(vl_CCaseDataNotification& notification)
{
    // The cached count and case lists need no reset here, since IsCacheCurrent compares them with
    // the engine's state at the next read.
    switch (notification.GetCode()) {
    case kNotifyCasesInserted:
    case kNotifyCasesRemoved:
    case kNotifyCaseValuesChanged:
    case kNotifySelectionChanged:
        // The engine hears these itself and re-presents its cells; mapping them case by
        // case through the grid would cost a pass per notification.
        InvalidateSelectionCache();
        break;
    default:
        vl_CAnalysisCellNode::HandleCaseDataNotification(notification);
        break;
    }
}
