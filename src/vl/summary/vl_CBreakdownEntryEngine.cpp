/*
 * Keeps a typed-in contingency table and derives its totals, expected counts and chi-square
 * statistics from the counts on each call, so no cached result can go stale. The count grid and
 * the category names are separate stores, which SetSize changes together. Expected counts come
 * from the row and column totals, either directly in GetCellText or through GetColumnProportions
 * in the statistics. WriteLayer and ReadLayer use the same order: axis names, category names,
 * counts.
 */
#include "vl_CBreakdownEntryEngine.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_UNumberText.h"
#include "qel_UStringLists.h"
#include "vl_CDataElement.h"
#include "vl_UResourceIDs.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The texts of collected cells and typed-in tables.
constexpr int16_t kCellTextsList = vl_UResourceIDs::kCellTextsList;
constexpr int32_t kRowItem = 6;
constexpr int32_t kColumnItem = 7;
constexpr int32_t kCategoryItem = 8;

// The smallest stored 'StVc' object: its header (4 bytes).
constexpr int32_t kSmallestStoredVector = 4;

// Guards the casts to size_t that follow in the callers: an axis of -1 would otherwise become a
// huge index.
bool IsAxis(int32_t axis)
{
    return axis == 0 || axis == 1;
}

} // namespace

// Both axes get a slot at once, so that names can be set before the table has a size.
vl_CBreakdownEntryEngine::vl_CBreakdownEntryEngine() : mAxisNames(2), mCategoryNames(2) {}

vl_CBreakdownEntryEngine::~vl_CBreakdownEntryEngine() = default;

int32_t vl_CBreakdownEntryEngine::GetCount(int32_t row, int32_t column) const
{
    // The -1 tells a position outside the table from a stored count of 0; GetCellText depends on
    // that difference.
    return mCounts.IsValidCell(row, column) ? mCounts.GetCell(row, column) : -1;
}

void vl_CBreakdownEntryEngine::SetCount(int32_t row, int32_t column, int32_t count)
{
    if (mCounts.IsValidCell(row, column))
        mCounts.Cell(row, column) = count;
}

int32_t vl_CBreakdownEntryEngine::GetSize(int32_t axis) const
{
    if (axis == 0)
        return mCounts.GetColumnCount();
    if (axis == 1)
        return mCounts.GetRowCount();
    return 0;
}

void vl_CBreakdownEntryEngine::SetSize(int32_t axis, int32_t n)
{
    if (!IsAxis(axis))
        return;
    // The flag picks the dimension, true for rows. The counts are resized first because this call
    // throws for a size it refuses, and the names then stay as they were.
    mCounts.ResizeDimension(axis == 1, n);
    ResizeCategoryNames(axis, n);
}

void vl_CBreakdownEntryEngine::ResizeCategoryNames(int32_t axis, int32_t n)
{
    if (!IsAxis(axis) || n < 0)
        return;
    // ReadLayer accepts a stored table with fewer than two name vectors, so the slot for this axis
    // may have to be made here.
    if (mCategoryNames.size() < 2)
        mCategoryNames.resize(2);
    qel_CStringVector& names = mCategoryNames[static_cast<size_t>(axis)];
    names.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        // Names already given survive a resize. Growing from 2 to 4 columns keeps the first two
        // names and fills in ColumnCategory3 and ColumnCategory4.
        if (names[static_cast<size_t>(i)].empty())
            MakeDefaultCategoryName(axis, i, names[static_cast<size_t>(i)]);
    }
}

void vl_CBreakdownEntryEngine::GetAxisName(int32_t axis, qel_CString& name) const
{
    // The size is tested as well as the axis, since the names come whole from the stream in
    // ReadLayer and need not number two.
    if (IsAxis(axis) && static_cast<size_t>(axis) < mAxisNames.size())
        name = mAxisNames[static_cast<size_t>(axis)];
}

void vl_CBreakdownEntryEngine::SetAxisName(int32_t axis, const qel_CString& name)
{
    if (!IsAxis(axis))
        return;
    if (mAxisNames.size() < 2)
        mAxisNames.resize(2);
    mAxisNames[static_cast<size_t>(axis)] = name;
}

void vl_CBreakdownEntryEngine::GetCategoryName(int32_t axis, int32_t index, qel_CString& name) const
{
    if (!IsAxis(axis) || static_cast<size_t>(axis) >= mCategoryNames.size())
        return;
    const qel_CStringVector& names = mCategoryNames[static_cast<size_t>(axis)];
    if (index >= 0 && static_cast<size_t>(index) < names.size())
        name = names[static_cast<size_t>(index)];
}

void vl_CBreakdownEntryEngine::SetCategoryName(int32_t axis, int32_t index, const qel_CString& name)
{
    // Unlike SetAxisName, this does not grow the vectors: a category must already exist through
    // SetSize or ResizeCategoryNames before it can be renamed.
    if (!IsAxis(axis) || static_cast<size_t>(axis) >= mCategoryNames.size())
        return;
    qel_CStringVector& names = mCategoryNames[static_cast<size_t>(axis)];
    if (index >= 0 && static_cast<size_t>(index) < names.size())
        names[static_cast<size_t>(index)] = name;
}

bool vl_CBreakdownEntryEngine::HasCategoryName(int32_t axis, const qel_CString& name) const
{
    if (!IsAxis(axis) || static_cast<size_t>(axis) >= mCategoryNames.size())
        return false;
    for (const qel_CString& each : mCategoryNames[static_cast<size_t>(axis)]) {
        if (each == name)
            return true;
    }
    return false;
}

void vl_CBreakdownEntryEngine::MakeDefaultCategoryName(int32_t axis, int32_t index, qel_CString& name)
{
    std::string number;
    // Indexes count from 0 but names count from 1, so index 0 ends in "1".
    qel_UNumberText::IntegerToString(index + 1, number);
    name = qel_CStringListItem(kCellTextsList, axis == 1 ? kRowItem : kColumnItem).GetString() +
           qel_CStringListItem(kCellTextsList, kCategoryItem).GetString() + number;
}

double vl_CBreakdownEntryEngine::RowTotal(int32_t row) const
{
    return static_cast<double>(mCounts.GetRowTotal(row));
}

double vl_CBreakdownEntryEngine::ColumnTotal(int32_t column) const
{
    return static_cast<double>(mCounts.GetColumnTotal(column));
}

void vl_CBreakdownEntryEngine::GetCellText(vl_CDataElement& value, int16_t formula, int32_t row, int32_t column) const
{
    // These cases leave the value untouched, whereas another position outside the table reaches
    // the test below and clears it.
    if (formula != 0 || row == -1 || column == -1)
        return;
    const int32_t n = GetCount(row, column);
    if (n < 0) {
        value.Clear();
        return;
    }
    // With one row the expected count would be T * n / T = n, a mere repetition of the count, and
    // likewise with one column.
    if (mCounts.GetRowCount() < 2 || mCounts.GetColumnCount() < 2) {
        value.SetInteger(n);
        return;
    }
    // With rows 10, 20 and 30, 40 the cell (0, 0) expects 30 * 40 / 100 = 12. The arithmetic is in
    // doubles, so an all-zero table gives 0 / 0 = NaN, which the test below leaves out of the
    // text, instead of an integer division by zero.
    const double expected = RowTotal(row) * ColumnTotal(column) / static_cast<double>(mCounts.GetTotal());
    std::string text;
    qel_UNumberText::IntegerToString(n, text);
    if (!std::isnan(expected)) {
        std::string decimals;
        qel_UNumberText::FormatRealWithDecimals(expected, 1, decimals);
        text += " (" + decimals + ")";
    }
    value.SetString(text);
}

void vl_CBreakdownEntryEngine::GetTotal(int32_t axis, vl_CDataElement& value, int32_t index) const
{
    // Emptied before the index is tested, so that a refused index or axis leaves no earlier total
    // in the value.
    value.SetString("");
    if (index < 0)
        return;
    if (axis == 1 && index < mCounts.GetRowCount())
        value.SetInteger(static_cast<int32_t>(mCounts.GetRowTotal(index)));
    else if (axis == 0 && index < mCounts.GetColumnCount())
        value.SetInteger(static_cast<int32_t>(mCounts.GetColumnTotal(index)));
}

double vl_CBreakdownEntryEngine::GetGrandTotal(int32_t flag) const
{
    return flag == 0 ? static_cast<double>(mCounts.GetTotal()) : kNaN;
}

void vl_CBreakdownEntryEngine::GetGrandTotalText(qel_CString& text) const
{
    vl_CDataElement value;
    value.SetReal(GetGrandTotal(0));
    value.GetText(text);
}

void vl_CBreakdownEntryEngine::GetColumnProportions(std::vector<double>& proportions) const
{
    proportions.clear();
    const double total = static_cast<double>(mCounts.GetTotal());
    // Column totals of 40 and 60 give 0.4 and 0.6. With a grand total of 0 each entry is NaN, and
    // the vector still has one entry per column, which the callers index without a test.
    for (int32_t j = 0; j < mCounts.GetColumnCount(); ++j)
        proportions.push_back(ColumnTotal(j) / total);
}

namespace {

// The sum of (n_i - T q_i)^2 / (T q_i) over the k counts of one row or column, with T
// their total and q the proportions (equal shares without them; NaN for a missing one).
template <class Count>
double GoodnessOfFit(int32_t k, double total, const std::vector<double>* proportions, Count count)
{
    double sum = 0;
    for (int32_t i = 0; i < k; ++i) {
        // A proportions vector shorter than k makes the whole sum NaN rather than being read past
        // its end. The 1.0 keeps the division real, as 1 / k in integers would be 0 for k above 1.
        const double share = proportions == nullptr ? 1.0 / k
                             : static_cast<size_t>(i) < proportions->size() ? (*proportions)[static_cast<size_t>(i)]
                                                                             : kNaN;
        const double expected = total * share;
        const double d = count(i) - expected;
        // Counts 10, 20, 30 with equal shares expect 20 each and add 5 + 0 + 5 = 10. An expected
        // count of 0 gives NaN for a count of 0 and infinity for any other count.
        sum += d * d / expected;
    }
    return sum;
}

} // namespace

double vl_CBreakdownEntryEngine::ComputeRowGoodnessOfFit(int32_t row, const std::vector<double>* proportions) const
{
    const int32_t k = mCounts.GetColumnCount();
    // A row outside the table also yields 0, which the caller cannot tell from a perfect fit.
    if (k <= 0 || row < 0 || row >= mCounts.GetRowCount())
        return 0;
    // The lambda holds the row fixed and runs along its columns; the column version below does the
    // reverse, so both share one formula.
    return GoodnessOfFit(k, RowTotal(row), proportions, [&](int32_t j) { return mCounts.GetCell(row, j); });
}

double vl_CBreakdownEntryEngine::ComputeColumnGoodnessOfFit(int32_t column,
                                                            const std::vector<double>* proportions) const
{
    const int32_t k = mCounts.GetRowCount();
    if (k <= 0 || column < 0 || column >= mCounts.GetColumnCount())
        return 0;
    return GoodnessOfFit(k, ColumnTotal(column), proportions, [&](int32_t i) { return mCounts.GetCell(i, column); });
}

double vl_CBreakdownEntryEngine::ComputeIndependenceChiSquare() const
{
    std::vector<double> p;
    GetColumnProportions(p);
    double sum = 0;
    for (int32_t i = 0; i < mCounts.GetRowCount(); ++i) {
        const double total = RowTotal(i);
        for (int32_t j = 0; j < mCounts.GetColumnCount(); ++j) {
            // Row total times column share is the same expected count that GetCellText shows. Rows
            // 10, 20 and 30, 40 expect 12, 18, 28 and 42, each count differs by 2, and the sum is
            // 4/12 + 4/18 + 4/28 + 4/42, about 0.794.
            const double expected = total * p[static_cast<size_t>(j)];
            const double d = mCounts.GetCell(i, j) - expected;
            sum += d * d / expected;
        }
    }
    return sum;
}

double vl_CBreakdownEntryEngine::ComputeChiSquare(const std::vector<double>* proportions) const
{
    const int32_t r = mCounts.GetRowCount();
    const int32_t c = mCounts.GetColumnCount();
    // Tested first, so that the branches below can take r and c as at least 1 and not both 1. The
    // order then settles one row, a full table, and finally one column.
    if (r <= 0 || c <= 0 || (r < 2 && c <= 1))
        return kNaN;
    if (r < 2)
        return ComputeRowGoodnessOfFit(0, proportions);
    if (c >= 2)
        return ComputeIndependenceChiSquare();
    return ComputeColumnGoodnessOfFit(0, proportions);
}

int32_t vl_CBreakdownEntryEngine::GetDegreesOfFreedom() const
{
    const int32_t r = mCounts.GetRowCount();
    const int32_t c = mCounts.GetColumnCount();
    // The cases follow those of ComputeChiSquare: 1 x 4 gives 3, 5 x 1 gives 4, and 2 x 3 gives 1
    // * 2 = 2.
    if (r <= 1 && c < 2)
        return 0;
    if (r <= 1)
        return c - 1;
    if (c > 1)
        return (r - 1) * (c - 1);
    return r - 1;
}

void vl_CBreakdownEntryEngine::CountSmallExpected(int32_t threshold, int32_t& count, int32_t& cells) const
{
    count = 0;
    cells = 0;
    std::vector<double> p;
    GetColumnProportions(p);
    for (int32_t i = 0; i < mCounts.GetRowCount(); ++i) {
        const double total = RowTotal(i);
        for (int32_t j = 0; j < mCounts.GetColumnCount(); ++j) {
            ++cells;
            // Strictly below: an expected count equal to the threshold is not counted. Expected
            // counts 12, 18, 28 and 42 with threshold 20 give count 2 of 4 cells. A NaN compares
            // false, so an all-zero table reports no small cells.
            if (threshold > total * p[static_cast<size_t>(j)])
                ++count;
        }
    }
}

int32_t vl_CBreakdownEntryEngine::GetLayerSize() const
{
    // The 4 is the int32 vector count. This sum has to change together with WriteLayer.
    int32_t size = mAxisNames.GetStreamedSize() + 4;
    for (const qel_CStringVector& names : mCategoryNames)
        size += names.GetStreamedSize();
    return size + mCounts.GetStreamedSize();
}

void vl_CBreakdownEntryEngine::WriteLayer(qel_CWriteStream& stream) const
{
    mAxisNames.Write(stream);
    stream.WriteInt32(static_cast<int32_t>(mCategoryNames.size()));
    for (const qel_CStringVector& names : mCategoryNames)
        names.Write(stream);
    mCounts.Write(stream);
}

void vl_CBreakdownEntryEngine::ReadLayer(qel_CReadStream& stream)
{
    mAxisNames.Read(stream);
    const int32_t k = stream.ReadInt32();
    // Checked before anything is allocated: a stored vector takes at least 4 bytes, so 40 bytes
    // left allow at most 10 of them.
    if (k < 0 || (stream.KnowsBytesLeft() && k > stream.GetBytesLeft() / kSmallestStoredVector))
        throw qel_XFormatError("vl_CBreakdownEntryEngine: category-name vector count " + std::to_string(k) +
                               " is negative or exceeds the bytes left");
    mCategoryNames.assign(static_cast<size_t>(k), qel_CStringVector());
    for (qel_CStringVector& names : mCategoryNames)
        names.Read(stream);
    mCounts.Read(stream);
    // A table without cells may still have categories along one axis; their count, which no
    // cells bound, must not exceed the names stored for them (the program keeps one name per
    // category), or a stored table could lay out a billion columns.
    if (mCounts.GetRowCount() == 0 || mCounts.GetColumnCount() == 0) {
        for (const int32_t axis : {0, 1}) {
            const size_t names = static_cast<size_t>(axis) < mCategoryNames.size()
                                     ? mCategoryNames[static_cast<size_t>(axis)].size()
                                     : 0;
            // An axis of size 0 passes whatever its names. A table of 0 rows and 3 columns with
            // only 2 column names, or with no column vector at all, is refused.
            if (static_cast<size_t>(GetSize(axis)) > names)
                throw qel_XFormatError("vl_CBreakdownEntryEngine: " + std::to_string(GetSize(axis)) +
                                       " categories along an axis with " + std::to_string(names) + " names");
        }
    }
}
