/*
 * Extends the measures table with one optional last column of given proportions, one per row
 * category, that sum to 1, and feeds them to the chi-square of typed counts. The table overrides
 * test whether a cell lies in that column, answer for it themselves and pass other cells to the
 * base class. The proportions and their state sit in the private SImpl and are balanced lazily, so
 * code that reads the vector goes through NormalizeProportions first. Edits and a switch of the
 * likelihood choice only mark the vector stale and notify. The model creates the analysis and
 * forwards the choice and the proportions to and from it.
 */
#include "vl_CChiSquareTableModel.h"

#include "qel_CReadStream.h"
#include "qel_CPropertyList.h"
#include "qel_CWriteStream.h"
#include "qel_UFormatProperties.h"
#include "qel_UNumberText.h"
#include "qel_UStringLists.h"
#include "vl_CBreakdownEntryEngine.h"
#include "vl_CDataElement.h"
#include "vl_CMeasuresAttributeList.h"
#include "vl_EngineConstants.h"

#include <cmath>
#include <numeric>
#include <string>

namespace {

// What a proportion past the last category reads as.
constexpr double kNoProportion = MakeNaN(7);

// Three decimals, the same as the format property list set up in the constructor, so the column's
// texts and its format agree.
std::string ProportionText(double proportion)
{
    std::string text;
    qel_UNumberText::FormatRealWithDecimals(proportion, 3, text);
    return text;
}

} // namespace

struct vl_CChiSquareTableAnalysis::SImpl {
    bool equallyLikely = true;
    // Balancing runs on every read, reads are const: the vector and its state follow the
    // categories lazily.
    mutable bool valid = false;
    // Indexed by row category. Its length may lag behind the table until NormalizeProportions
    // runs.
    mutable std::vector<double> proportions;
    // Row of the proportion typed last, -1 before an edit. It decides which entry absorbs the
    // difference when balancing and is not part of the layer.
    int32_t lastEdited = -1;
    qel_CSimplePropertyList format;
};

vl_CChiSquareTableAnalysis::vl_CChiSquareTableAnalysis(Owner owner)
    : vl_CMeasuresAnalysis(owner), mImpl(std::make_unique<SImpl>())
{
    qel_UFormatProperties::SetFormatBsFr(mImpl->format, qel_UFormatProperties::kNotationFixed);
    qel_UFormatProperties::SetFormatDigits(mImpl->format, 3);
}

vl_CChiSquareTableAnalysis::~vl_CChiSquareTableAnalysis() = default;

bool vl_CChiSquareTableAnalysis::IsEquallyLikely() const { return mImpl->equallyLikely; }

void vl_CChiSquareTableAnalysis::SetEquallyLikely(bool equallyLikely)
{
    if (equallyLikely == mImpl->equallyLikely)
        return;
    mImpl->equallyLikely = equallyLikely;
    // State changes before the notification, so a listener that asks for the column count already
    // gets the new one. The entries are kept here, but balancing while equally likely overwrites
    // them with 1/n.
    mImpl->valid = false;
    Notify(equallyLikely ? kNotifySummaryColumnsRemoved : kNotifySummaryColumnsInserted);
}

// The column count here already includes the extra column: with one base column it is 2, and
// column 1 holds the proportions.
bool vl_CChiSquareTableAnalysis::IsProportionColumn(int32_t column) const
{
    return !mImpl->equallyLikely && column == GetColumnCount() - 1;
}

int32_t vl_CChiSquareTableAnalysis::CountCategories() const
{
    // Without an attribute or a typed table there are no categories, although the base
    // shows one empty row.
    if (!IsEntryMode() && GetAxisKind(1) == vl_CMeasuresAttributeList::kNoKind)
        return 0;
    return GetCategoryCount(1);
}

void vl_CChiSquareTableAnalysis::NormalizeProportions() const
{
    SImpl& d = *mImpl;
    const int32_t n = CountCategories();
    // A change in the number of categories keeps the leading entries and gives new ones 1/n before
    // balancing. With 0.2 and 0.8 and a third category added, the new entry starts at 0.333 and,
    // if no edit was made, balancing turns it into 1 - (0.2 + 0.8) = 0.
    if (d.proportions.size() != static_cast<size_t>(n)) {
        d.proportions.resize(static_cast<size_t>(n), n > 0 ? 1.0 / n : 0.0);
        d.valid = false;
    }
    // With no categories there is nothing to divide by or adjust; the state stays stale, which
    // costs nothing.
    if (d.valid || n == 0)
        return;
    if (d.equallyLikely) {
        d.proportions.assign(static_cast<size_t>(n), 1.0 / n);
    } else if (n == 1) {
        d.proportions[0] = 1.0;
    } else {
        // The entry the user typed last stays as typed; the last one (or the one before it)
        // takes up the difference.
        const int32_t adjusted = d.lastEdited == n - 1 ? n - 2 : n - 1;
        double others = 0.0;
        for (int32_t i = 0; i < n; ++i) {
            if (i != adjusted)
                others += d.proportions[static_cast<size_t>(i)];
        }
        d.proportions[static_cast<size_t>(adjusted)] = 1.0 - others;
    }
    d.valid = true;
}

// Null stands for equally likely. Otherwise the pointer refers to the analysis's own vector, whose
// contents change with later edits and balancing.
const std::vector<double>* vl_CChiSquareTableAnalysis::GetNormalizedProportions() const
{
    if (mImpl->equallyLikely)
        return nullptr;
    NormalizeProportions();
    return &mImpl->proportions;
}

// Returns the vector without balancing it, so its length and sum may be out of date.
const std::vector<double>& vl_CChiSquareTableAnalysis::GetStoredProportions() const { return mImpl->proportions; }

int32_t vl_CChiSquareTableAnalysis::GetLastEdited() const { return mImpl->lastEdited; }

int32_t vl_CChiSquareTableAnalysis::GetColumnCount() const
{
    return vl_CMeasuresAnalysis::GetColumnCount() + (mImpl->equallyLikely ? 0 : 1);
}

void vl_CChiSquareTableAnalysis::LocateCategory(int32_t axis, int32_t index, int32_t& world, int32_t& local) const
{
    // The proportion column is no category of the base table, so it gets position 0, 0 instead of
    // being looked up there.
    if (axis != 1 && IsProportionColumn(index)) {
        world = 0;
        local = 0;
        return;
    }
    vl_CMeasuresAnalysis::LocateCategory(axis, index, world, local);
}

const qel_CSimplePropertyList& vl_CChiSquareTableAnalysis::GetCellFormat(const qel_STableCell& cell,
                                                                         int16_t formula) const
{
    if (IsProportionColumn(cell.column))
        return mImpl->format;
    return vl_CMeasuresAnalysis::GetCellFormat(cell, formula);
}

const qel_CSimplePropertyList& vl_CChiSquareTableAnalysis::GetSummaryFormat(const qel_STableCell& cell,
                                                                            int16_t formula) const
{
    if (IsProportionColumn(cell.column))
        return mImpl->format;
    return vl_CMeasuresAnalysis::GetSummaryFormat(cell, formula);
}

int32_t vl_CChiSquareTableAnalysis::GetShownFormulaCount(const qel_STableCell& cell) const
{
    if (IsProportionColumn(cell.column))
        return 1;
    return vl_CMeasuresAnalysis::GetShownFormulaCount(cell);
}

void vl_CChiSquareTableAnalysis::GetCellValue(const qel_STableCell& cell, int16_t formula, vl_CDataElement& value)
{
    if (IsProportionColumn(cell.column)) {
        value.SetReal(GetCellNumber(cell));
        return;
    }
    vl_CMeasuresAnalysis::GetCellValue(cell, formula, value);
}

void vl_CChiSquareTableAnalysis::GetCellText(const qel_STableCell& cell, int16_t formula, qel_CString& text)
{
    if (!IsProportionColumn(cell.column)) {
        vl_CMeasuresAnalysis::GetCellText(cell, formula, text);
        return;
    }
    text.clear();
    NormalizeProportions();
    if (cell.row >= 0 && static_cast<size_t>(cell.row) < mImpl->proportions.size())
        text = ProportionText(mImpl->proportions[static_cast<size_t>(cell.row)]);
}

void vl_CChiSquareTableAnalysis::GetHeaderText(int32_t axis, const qel_STableCell& header, qel_CString& text) const
{
    if (axis == 0 && (header.column == 0 || IsProportionColumn(header.column))) {
        text = qel_CStringListItem(kTextsList, header.column == 0 ? kCountHeadingItem : kProbabilityHeadingItem)
                   .GetString();
        return;
    }
    vl_CMeasuresAnalysis::GetHeaderText(axis, header, text);
}

void vl_CChiSquareTableAnalysis::GetSummaryValue(const qel_STableCell& cell, int16_t formula, int32_t axis,
                                                 vl_CDataElement& value)
{
    if (axis != 1 && IsProportionColumn(cell.column)) {
        // Balancing makes the column sum to 1, so the total is a constant and is not added up.
        value.SetReal(1.0);
        return;
    }
    vl_CMeasuresAnalysis::GetSummaryValue(cell, formula, axis, value);
}

void vl_CChiSquareTableAnalysis::GetSummaryText(const qel_STableCell& cell, int16_t formula, int32_t axis,
                                                qel_CString& text)
{
    if (axis != 1 && IsProportionColumn(cell.column)) {
        text = ProportionText(1.0);
        return;
    }
    vl_CMeasuresAnalysis::GetSummaryText(cell, formula, axis, text);
}

// A row outside the categories reads as NaN, which GetCellEditText turns into an empty text.
double vl_CChiSquareTableAnalysis::GetCellNumber(const qel_STableCell& cell) const
{
    if (!IsProportionColumn(cell.column))
        return vl_CMeasuresAnalysis::GetCellNumber(cell);
    NormalizeProportions();
    if (cell.row < 0 || static_cast<size_t>(cell.row) >= mImpl->proportions.size())
        return kNoProportion;
    return mImpl->proportions[static_cast<size_t>(cell.row)];
}

bool vl_CChiSquareTableAnalysis::IsCellEditable(const qel_STableCell& cell) const
{
    // Proportions can be edited with or without an entry engine; counts need one that has several
    // rows and at least one category along axis 0.
    if (IsProportionColumn(cell.column))
        return true;
    const vl_CBreakdownEntryEngine* entry = GetEntryEngine();
    return entry != nullptr && entry->HasSeveralRows() && entry->GetSize(0) >= 1;
}

void vl_CChiSquareTableAnalysis::SetCellNumber(const qel_STableCell& cell, double number)
{
    if (!IsProportionColumn(cell.column)) {
        vl_CMeasuresAnalysis::SetCellNumber(cell, number);
        return;
    }
    // Balancing comes before the edit: it fits the vector to the current categories for the range
    // check, and settles an earlier edit while lastEdited still names that row.
    NormalizeProportions();
    if (cell.row < 0 || static_cast<size_t>(cell.row) >= mImpl->proportions.size())
        return;
    mImpl->lastEdited = cell.row;
    // The other entries are not touched yet; the next read balances them around this number.
    mImpl->proportions[static_cast<size_t>(cell.row)] = number;
    mImpl->valid = false;
    Notify(kNotifySummaryContentsChanged);
}

// Only typed counts are handled here; without an entry engine the result is missing. A null
// proportions pointer tells the engine that the categories are equally likely.
double vl_CChiSquareTableAnalysis::ComputeChiSquare() const
{
    const vl_CBreakdownEntryEngine* entry = GetEntryEngine();
    if (entry == nullptr)
        return kMissingReal;
    return entry->ComputeChiSquare(GetNormalizedProportions());
}

void vl_CChiSquareTableAnalysis::GetCellEditText(const qel_STableCell& cell, int16_t formula, qel_CString& text) const
{
    if (!IsProportionColumn(cell.column)) {
        vl_CMeasuresAnalysis::GetCellEditText(cell, formula, text);
        return;
    }
    text.clear();
    const double proportion = GetCellNumber(cell);
    if (!std::isnan(proportion))
        text = ProportionText(proportion);
}

// The vector is balanced before it is written: which entry the user typed last is not
// stored, so a reader balancing a stale vector would adjust the wrong entry.
int32_t vl_CChiSquareTableAnalysis::GetLayerSize() const
{
    NormalizeProportions();
    // One byte for the choice, four for the count and eight per proportion: three categories take
    // 1 + 4 + 24 = 29 bytes. This must match what WriteLayer writes.
    return 1 + 4 + 8 * static_cast<int32_t>(mImpl->proportions.size());
}

void vl_CChiSquareTableAnalysis::WriteLayer(qel_CWriteStream& stream) const
{
    NormalizeProportions();
    stream.WriteBool(mImpl->equallyLikely);
    stream.WriteInt32(static_cast<int32_t>(mImpl->proportions.size()));
    for (const double proportion : mImpl->proportions)
        stream.WriteDouble(proportion);
}

void vl_CChiSquareTableAnalysis::ReadLayer(qel_CReadStream& stream)
{
    const bool equallyLikely = stream.ReadBool();
    const int32_t count = stream.ReadInt32();
    // The count comes from the stream, so it is checked against the eight bytes per entry before
    // it sizes the reservation.
    stream.CheckCount(count, 8, "chi-square table proportions");
    std::vector<double> proportions;
    proportions.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        proportions.push_back(stream.ReadDouble());
    // Members are assigned only after the whole layer has been read, so an exception on the way
    // leaves the analysis as it was. The vector is marked stale because the table may have a
    // different number of categories by now.
    mImpl->equallyLikely = equallyLikely;
    mImpl->proportions = std::move(proportions);
    mImpl->valid = false;
}

// --- Model

vl_CChiSquareTableModel::vl_CChiSquareTableModel(Document document) : vl_CMTModel(document, false) {}

// This type is what GetChiSquareAnalysis casts back to; with another type the cast gives null and
// the model's calls do nothing.
std::unique_ptr<vl_CMeasuresAnalysis> vl_CChiSquareTableModel::MakeAnalysis(Document document)
{
    return std::make_unique<vl_CChiSquareTableAnalysis>(document);
}

vl_CChiSquareTableAnalysis* vl_CChiSquareTableModel::GetChiSquareAnalysis() const
{
    return dynamic_cast<vl_CChiSquareTableAnalysis*>(GetAnalysis());
}

// Takes the likelihood choice as a number, where 0 means equally likely and 1 the table's
// proportions, so 0 becomes true. Other values leave the table unchanged.
void vl_CChiSquareTableModel::SetEquallyLikely(int32_t choice)
{
    vl_CChiSquareTableAnalysis* analysis = GetChiSquareAnalysis();
    if (analysis != nullptr && (choice == 0 || choice == 1))
        analysis->SetEquallyLikely(choice == 0);
}

// Null either when there is no analysis or when the categories are equally likely; a caller cannot
// tell the two apart from this result.
const std::vector<double>* vl_CChiSquareTableModel::GetExpectedProportions() const
{
    const vl_CChiSquareTableAnalysis* analysis = GetChiSquareAnalysis();
    return analysis != nullptr ? analysis->GetNormalizedProportions() : nullptr;
}
