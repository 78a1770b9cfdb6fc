/*
 * Lays out, formats and draws an analysis-of-variance table: two heading rows, the source rows,
 * then Error and Total. The layout gets each value through GetCellOperand, which a derived layout
 * answers, and both text and drawing apply the same list of column formats. The table keeps that
 * list in step with its columns as they come and go. After new values the formats have to be
 * chosen before the widths are fitted, because the widths are measured with them.
 */
#include "vl_CAnovaTable.h"

#include "qel_CGraphicsContext.h"
#include "qel_CPropertyList.h"
#include "qel_CStdFonts.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableSelection.h"
#include "qel_UFormatProperties.h"
#include "qel_UStringLists.h"
#include "vl_CDataElement.h"
#include "vl_CListCellTextProperties.h"
#include "vl_COperand.h"
#include "vl_CPValueNugget.h"
#include "vl_CStatTest.h"
#include "vl_UCaseValueCell.h"

#include <algorithm>
#include <cmath>

namespace {

using qel_UFormatProperties::kNotationDynamic;
using qel_UFormatProperties::kNotationFixed;

// Headings by column: the verbose first line, the verbose second line, the terse line.
struct SHeading {
    const char* first;
    const char* second;
    const char* terse;
};
// Indexed directly by column number, so the entries have to stand in the order of the column
// constants.
constexpr SHeading kHeadings[vl_CAnovaTableLayout::kColumnCount] = {
    {"", "Source", "Source"},        {"Degrees of", "Freedom", "DF"}, {"Sum of", "Squares", "SS"},
    {"Mean", "Square", "MS"},        {"F", "Statistic", "F"},         {"P", "Value", "P"},
};

constexpr int32_t kGroupsItem = 1;
constexpr int32_t kErrorItem = 3;
constexpr int32_t kTotalItem = 5;

} // namespace

// --- Columnar results layout

vl_CColumnarResultsLayout::vl_CColumnarResultsLayout(qel_CTable* table) : qel_CStdLayoutHelper(table) {}

vl_CColumnarResultsLayout::~vl_CColumnarResultsLayout() = default;

// Adds count formats at a column, each fixed with four digits until ChooseColumnFormats sets it. A
// count of zero or less does nothing.
void vl_CColumnarResultsLayout::InsertColumnFormats(int32_t at, int32_t count)
{
    if (count <= 0)
        return;
    const qel_CTable* table = GetTable();
    // Anything that is not an existing column, or lies past the formats, appends instead. A
    // negative index also ends up here, as it turns into a huge number when cast to size_t.
    if (table == nullptr || !table->IsValidColumn(at) || static_cast<size_t>(at) > mFormats.size())
        at = static_cast<int32_t>(mFormats.size());
    // The new formats are built aside and moved in with one insert, since unique pointers cannot
    // be copied.
    std::vector<std::unique_ptr<qel_CSimplePropertyList>> added;
    for (int32_t i = 0; i < count; ++i) {
        auto format = std::make_unique<qel_CSimplePropertyList>();
        qel_UFormatProperties::SetFormatBsFr(*format, kNotationFixed);
        qel_UFormatProperties::SetFormatDigits(*format, 4);
        added.push_back(std::move(format));
    }
    mFormats.insert(mFormats.begin() + at, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
}

void vl_CColumnarResultsLayout::RemoveColumnFormats(int32_t at, int32_t count)
{
    if (count <= 0 || at < 0 || static_cast<size_t>(at) >= mFormats.size())
        return;
    // The range is cut off at the end of the list: with 6 formats, removing 5 from index 4 gives
    // end = min(6, 9) = 6 and takes out two.
    const size_t end = std::min(mFormats.size(), static_cast<size_t>(at) + static_cast<size_t>(count));
    mFormats.erase(mFormats.begin() + at, mFormats.begin() + static_cast<long>(end));
}

int32_t vl_CColumnarResultsLayout::GetColumnFormatCount() const { return static_cast<int32_t>(mFormats.size()); }

const qel_CSimplePropertyList& vl_CColumnarResultsLayout::GetColumnFormat(int32_t column) const
{
    // An index outside the list, negative ones included, throws here, so callers compare the
    // column with GetColumnFormatCount first.
    return *mFormats.at(static_cast<size_t>(column));
}

void vl_CColumnarResultsLayout::SetColumnFormat(int32_t column, uint32_t notation, int32_t digits)
{
    qel_CSimplePropertyList& format = *mFormats.at(static_cast<size_t>(column));
    qel_UFormatProperties::SetFormatBsFr(format, notation);
    qel_UFormatProperties::SetFormatDigits(format, digits);
}

// Grows or shrinks the list at its end, so formats that remain keep their settings. A negative
// count is taken as 0.
void vl_CColumnarResultsLayout::SetColumnFormatCount(int32_t count)
{
    const int32_t have = GetColumnFormatCount();
    if (have < count)
        InsertColumnFormats(have, count - have);
    else if (count < have)
        RemoveColumnFormats(std::max(count, 0), have - std::max(count, 0));
}

// --- ANOVA table layout

vl_CAnovaTableLayout::vl_CAnovaTableLayout(qel_CTable* table) : vl_CColumnarResultsLayout(table) {}

// The 4 stands for the two heading rows, Error and Total. A table of 5 rows has one source in row
// 2, Error in row 3 and Total in row 4.
int32_t vl_CAnovaTableLayout::GetSourceRowCount() const
{
    return GetTable() != nullptr ? GetTable()->GetRowCount() - 4 : 0;
}

qel_CString vl_CAnovaTableLayout::GetCellText(const qel_STableCell& cell) const
{
    qel_CString text;
    if (cell.row < 2)
        GetHeadingText(cell, text);
    else if (cell.column == kSourceColumn)
        GetRowLabel(cell, text);
    else
        GetValueText(cell, text);
    return text;
}

void vl_CAnovaTableLayout::GetHeadingText(const qel_STableCell& cell, qel_CString& text) const
{
    text.clear();
    // This range check protects the array access below, which has none of its own.
    if (cell.column < 0 || cell.column >= kColumnCount || cell.row < 0 || cell.row > 1)
        return;
    const SHeading& heading = kHeadings[cell.column];
    // A layout without a test shows the verbose headings.
    const bool verbose = mTest == nullptr || mTest->IsVerbose();
    if (cell.row == 0)
        text = verbose ? heading.first : "";
    else
        text = verbose ? heading.second : heading.terse;
}

void vl_CAnovaTableLayout::GetRowLabel(const qel_STableCell& cell, qel_CString& text) const
{
    text.clear();
    const int32_t sources = GetSourceRowCount();
    if (cell.row - 2 >= 0 && cell.row - 2 < sources)
        GetSourceLabel(cell.row - 2, text);
    else if (cell.row == sources + 2)
        GetErrorLabel(text);
    else if (cell.row == sources + 3)
        GetTotalLabel(text);
}

void vl_CAnovaTableLayout::GetSourceLabel(int32_t /*index*/, qel_CString& text) const
{
    // The label does not depend on the index: each source row reads the same here.
    text = qel_CStringListItem(kTextsList, kGroupsItem).GetString();
}

void vl_CAnovaTableLayout::GetErrorLabel(qel_CString& text) const
{
    text = qel_CStringListItem(kTextsList, kErrorItem).GetString();
}

void vl_CAnovaTableLayout::GetTotalLabel(qel_CString& text) const
{
    text = qel_CStringListItem(kTextsList, kTotalItem).GetString();
}

void vl_CAnovaTableLayout::GetValueText(const qel_STableCell& cell, qel_CString& text) const
{
    text.clear();
    // A cell without an operand, such as F in the Error row, stays blank.
    if (const vl_COperand* operand = GetCellOperand(cell))
        FormatCellValue(cell, operand->GetValue(), text);
}

void vl_CAnovaTableLayout::FormatCellValue(const qel_STableCell& cell, const vl_CDataElement& value,
                                           qel_CString& text) const
{
    text.clear();
    if (cell.column < 0 || cell.column >= GetColumnFormatCount())
        return;
    // A P too small for the column's digits is replaced by a fixed text; everything else goes
    // through the column's format.
    if (cell.column == kPColumn && vl_CPValueNugget::ShowsBelowShown(value))
        text = vl_CPValueNugget::GetBelowShownText();
    else
        value.GetTextWithProperties(vl_CListCellTextProperties(GetColumnFormat(cell.column)), text);
}

// Draws one value with its unit in the column's format. The table and its geometry are used
// without a test here, so the caller has to make sure of both, as DrawCell does.
void vl_CAnovaTableLayout::DrawCellValue(qel_CGraphicsContext& context, const qel_STableCell& cell,
                                         const vl_CDataElement& value, bool selected)
{
    const qel_CTable* table = GetTable();
    // Fixed to four decimals such a P would read 0.0001 or 0.0000: it is drawn as the text
    // the result shows, right as the numbers are.
    if (cell.column == kPColumn && vl_CPValueNugget::ShowsBelowShown(value)) {
        qel_CStdLayoutHelper::DrawCell(context, cell);
        return;
    }
    vl_UCaseValueCell::DrawCellValueAndUnits(context, value, vl_CListCellTextProperties(GetColumnFormat(cell.column)),
                                             table->GetGeometry()->GetCellRect(cell), false, selected, true, true);
}

// By default no cell has an operand, so the area below the headings shows labels alone until a
// derived layout overrides this.
vl_COperand* vl_CAnovaTableLayout::GetCellOperand(const qel_STableCell& /*cell*/) const { return nullptr; }

// Always sets value: a cell without an operand gets a default-constructed element, so nothing from
// a previous cell is left in it.
void vl_CAnovaTableLayout::GetCellValue(const qel_STableCell& cell, vl_CDataElement& value) const
{
    const vl_COperand* operand = GetCellOperand(cell);
    if (operand != nullptr)
        value = operand->GetValue();
    else
        value = vl_CDataElement();
}

// Picks one format per column from the largest magnitude in it, so that all numbers of a column
// have the same decimals. It has to run again whenever the operands change.
void vl_CAnovaTableLayout::ChooseColumnFormats()
{
    const qel_CTable* table = GetTable();
    if (table == nullptr)
        return;
    for (int32_t column = 0; column < table->GetColumnCount() && column < GetColumnFormatCount(); ++column) {
        double m = 0.0;
        for (int32_t row = 0; row < table->GetRowCount(); ++row) {
            vl_CDataElement value;
            GetCellValue(qel_STableCell(column, row), value);
            // NaN is left out, so missing values do not affect the choice. A column with no
            // numbers keeps m at 0.
            if (value.IsNumeric() && !std::isnan(value.GetReal()))
                m = std::max(m, std::fabs(value.GetReal()));
        }
        switch (column) {
        case kDFColumn:
            SetColumnFormat(column, kNotationFixed, 0);
            break;
        case kSSColumn:
        case kMSColumn:
            // Very small or large sums would lose their digits or grow too wide with fixed
            // decimals. Sums of 40, 60 and 100 give m = 100 and three decimals; means of 20 and 5
            // give four; 12000 switches to the dynamic notation. The test m > 0 keeps a column of
            // zeros fixed.
            if ((m > 0 && m < 0.001) || m >= 10000)
                SetColumnFormat(column, kNotationDynamic, 6);
            else
                SetColumnFormat(column, kNotationFixed, m >= 1000 ? 2 : (m >= 100 ? 3 : 4));
            break;
        case kFColumn:
            // An infinite F also passes this test and gets the dynamic notation. Small values have
            // no case of their own and stay at three decimals.
            if (m >= 10000)
                SetColumnFormat(column, kNotationDynamic, 6);
            else
                SetColumnFormat(column, kNotationFixed, m >= 1000 ? 2 : 3);
            break;
        default:
            SetColumnFormat(column, kNotationFixed, 4);
            break;
        }
    }
}

void vl_CAnovaTableLayout::DrawCell(qel_CGraphicsContext& context, const qel_STableCell& cell)
{
    const qel_CTable* table = GetTable();
    // Headings, row labels and cells without geometry or a column format are left to the base
    // class. The tests also make sure of what DrawCellValue and GetColumnFormat rely on.
    if (cell.row < 2 || cell.column <= 0 || table == nullptr || table->GetGeometry() == nullptr ||
        cell.column >= GetColumnFormatCount()) {
        qel_CStdLayoutHelper::DrawCell(context, cell);
        return;
    }
    const bool selected = table->GetSelection() != nullptr && table->GetSelection()->Contains(cell);
    vl_CDataElement value;
    GetCellValue(cell, value);
    DrawCellValue(context, cell, value, selected);
}

qel_CTextAlignment vl_CAnovaTableLayout::GetCellAlignment(const qel_STableCell& cell) const
{
    if (cell.row == 0)
        return qel_CTextAlignment(2, 16);
    if (cell.row == 1)
        return qel_CTextAlignment(2, 48);
    return qel_CTextAlignment(cell.column == kSourceColumn ? 0 : 1, 48);
}

qel_CPoint vl_CAnovaTableLayout::GetTextOrigin(const qel_STableCell& cell) const
{
    qel_CPoint origin = qel_CStdLayoutHelper::GetTextOrigin(cell);
    // Moves the first heading line down by the margin.
    if (cell.row == 0)
        origin.y += kMargin;
    return origin;
}

qel_CTextStyle vl_CAnovaTableLayout::GetCellTextStyle(const qel_STableCell& cell) const
{
    if (cell.row < 2 || cell.column <= kSourceColumn)
        return GetDefaultTextStyle().textStyle;
    return GetDefaultTextFont();
}

// --- The table

vl_CAnovaTable::vl_CAnovaTable(std::unique_ptr<qel_CTableSelection> selection)
    : qel_CTable(std::make_unique<qel_CTableHideShowGeometry>(60, 20), std::move(selection), nullptr)
{
}

vl_CAnovaTable::~vl_CAnovaTable() = default;

void vl_CAnovaTable::InsertColumns(int32_t at, int32_t count)
{
    // The formats go in first: inserting notifies, and views redraw with every column's
    // format in place. An index past the columns appends, as the table does.
    if (mLayout != nullptr)
        mLayout->InsertColumnFormats(at, count);
    qel_CTable::InsertColumns(at, count);
}

// The reverse of inserting: columns go first and their formats after them. Either way there are
// never fewer formats than columns in between, so a redraw during the change finds a format for
// each column.
void vl_CAnovaTable::RemoveColumns(int32_t at, int32_t count)
{
    qel_CTable::RemoveColumns(at, count);
    if (mLayout != nullptr)
        mLayout->RemoveColumnFormats(at, count);
}

qel_CTableHideShowGeometry& vl_CAnovaTable::GetHideShowGeometry() const
{
    // The unchecked cast relies on the constructor, which gives the table this type of geometry.
    return static_cast<qel_CTableHideShowGeometry&>(*GetGeometry());
}

// Changes the number of source rows just above Error, leaving the four fixed rows alone; these
// have to exist already. Going from 1 to 3 inserts two rows at row 3, where Error stood; going
// back removes rows 3 and 4. A negative count is taken as 0.
void vl_CAnovaTable::SetSourceRowCount(int32_t count)
{
    const int32_t have = GetRowCount() - 4;
    if (have < count)
        InsertRows(have + 2, count - have);
    else if (count < have)
        RemoveRows(std::max(count, 0) + 2, have - std::max(count, 0));
}

void vl_CAnovaTable::UpdateColumnFormats()
{
    if (mLayout != nullptr)
        mLayout->ChooseColumnFormats();
}

void vl_CAnovaTable::FitColumnWidths()
{
    if (mLayout == nullptr)
        return;
    for (int32_t column = 0; column < GetColumnCount(); ++column)
        GetGeometry()->SetColumnWidth(column, mLayout->MeasureColumn(column).x);
}

void vl_CAnovaTable::SetVerbose(bool verbose)
{
    // The first heading row is hidden rather than removed, so row numbers mean the same in both
    // modes.
    GetHideShowGeometry().SetRowHidden(0, !verbose);
    SetHeadingRowHeight(verbose ? kVerboseHeadingHeight : kTerseHeadingHeight);
    // Verbose and terse headings differ in length, such as "Degrees of" and "DF", so the widths
    // are measured again.
    FitColumnWidths();
}

void vl_CAnovaTable::SetHeadingRowHeight(double height)
{
    // Row 1 exists only once the table has two rows; before that the height is not set.
    if (GetRowCount() > 1)
        GetGeometry()->SetRowHeight(1, height);
}
