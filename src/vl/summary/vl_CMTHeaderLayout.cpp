/*
 * Paints, measures and edits the column and row headers of a summary table. One class does the
 * work for both axes, and two small subclasses tell it the axis, how a cell maps to an index, and
 * the selection kind. The shared layout turns a cell into an attribute and an index within that
 * attribute, and it also holds the selection that the colours are taken from. IsSpanStart and
 * GetCellSpan decide which cell draws a name and over what area. Clicks end as flags in the shared
 * layout, edits as a category rename.
 */
#include "vl_CMTHeaderLayout.h"

#include "qel_CEditView.h"
#include "qel_CGraphicsContext.h"
#include "qel_CStdColors.h"
#include "qel_CStdFonts.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableView.h"
#include "qel_StandardColors.h"
#include "qel_UAlerts.h"
#include "qel_USystemCursors.h"
#include "vl_CMTLayout.h"
#include "vl_CMTSharedLayout.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_CRenameCategoryCommand.h"
#include "vl_UResourceIDs.h"

#include <algorithm>

namespace {
constexpr int32_t kDuplicateNameText = vl_UResourceIDs::kNotUniqueText;
}  // namespace

vl_CMTHeaderLayout::vl_CMTHeaderLayout(qel_CTable* table, vl_CMTSharedLayout& shared)
    : qel_CEditLayoutHelper(table), mShared(shared)
{
    SetColors(kLightShade, kLightShadeSelected);
}

bool vl_CMTHeaderLayout::IsSpanStart(const qel_STableCell& cell) const
{
    // Kind 1 is the categorical axis, the one case where a name covers several cells. Category
    // cells, and the cells of an axis of another kind, each start their own span.
    if (!IsAttributeCell(cell) || mShared.GetAxisKind(GetAxis()) != 1)
        return true;
    qel_STableCell worlds, local;
    mShared.LocateCell(cell, worlds, local);
    const int32_t localIndex = GetAxis() == 0 ? local.column : local.row;
    // A position that belongs to no attribute draws as a cell of its own.
    return localIndex <= 0;
}

bool vl_CMTHeaderLayout::GetCellSpan(const qel_STableCell& cell, qel_STableRange& range) const
{
    qel_STableCell worlds, local;
    mShared.LocateCell(cell, worlds, local);
    const int32_t localIndex = GetAxis() == 0 ? local.column : local.row;
    if (localIndex < 0)
        return false;
    if (!IsAttributeCell(cell) || mShared.GetAxisKind(GetAxis()) != 1) {
        range = qel_STableRange(cell, cell);
        return true;
    }
    const int32_t attribute = GetAxis() == 0 ? worlds.column : worlds.row;
    // Stepping back by the local index finds the attribute's first cell. With three categories
    // beginning at column 4, the cell in column 5 has local index 1, so start is 5 - 1 = 4, end is
    // 4 + 3 - 1 = 6, and the range is columns 4 to 6 of row 0.
    const int32_t start = GetPositionOf(cell) - localIndex;
    const int32_t end = start + mShared.GetAttributeCategoryCount(GetAxis(), attribute) - 1;
    range = GetAxis() == 0 ? qel_STableRange(start, 0, end, 0) : qel_STableRange(0, start, 0, end);
    // The end comes from a category count, not from the table, so the range is clipped before a
    // caller hands it to the geometry.
    if (GetTable() != nullptr)
        range.Intersect(GetTable()->GetWholeRange());
    return true;
}

qel_CRect vl_CMTHeaderLayout::GetAttributeRect(int32_t position) const
{
    if (position == kNoPosition || GetTable() == nullptr || GetTable()->GetGeometry() == nullptr)
        return qel_CRect();
    qel_STableRange span = mShared.GetAttributeSpan(GetAxis(), position);
    span.Intersect(GetTable()->GetWholeRange());
    // An attribute that lies wholly outside the table leaves nothing after the clipping and gives
    // the same empty rectangle as a missing position.
    if (span.IsEmpty())
        return qel_CRect();
    return GetTable()->GetGeometry()->GetRangeRect(span);
}

// The text colour is written only for a selected cell. Otherwise it keeps what the caller put in,
// which is why both drawing methods set black before the call.
bool vl_CMTHeaderLayout::GetCellColorsFor(bool printing, const qel_STableCell& cell, qel_CColor& background,
                                          qel_CColor& text) const
{
    const bool selected = !printing && mShared.IsHeaderCellSelected(GetAxis(), cell);
    GetBackgroundColors(selected, background, nullptr);
    if (selected)
        text = GetHiliteTextColor(GetColorScheme());
    // Has to follow GetBackgroundColors, since it replaces that result for category cells;
    // attribute cells keep it.
    if (!IsAttributeCell(cell))
        background = selected ? kDarkShadeSelected : kDarkShade;
    return true;
}

bool vl_CMTHeaderLayout::GetCellColors(const qel_STableCell& cell, qel_CColor& background, qel_CColor& text) const
{
    return GetCellColorsFor(false, cell, background, text);
}

// Works cell by cell, unlike DrawCell: every cell under a spanning name gets its own fill, and the
// name is then drawn once across them.
void vl_CMTHeaderLayout::DrawCellBackground(qel_CGraphicsContext& context, const qel_STableCell& cell)
{
    if (GetTable() == nullptr || GetTable()->GetGeometry() == nullptr)
        return;
    qel_CColor background;
    qel_CColor text = qel_CColor::From8Bit(0, 0, 0);
    GetCellColorsFor(context.IsPrinting(), cell, background, text);
    qel_CPenColors paint;
    InitPenColors(paint, background, background, kTransferCopy);
    context.DrawRect(GetTable()->GetGeometry()->GetCellRect(cell), 2, paint);
}

void vl_CMTHeaderLayout::DrawCell(qel_CGraphicsContext& context, const qel_STableCell& cell)
{
    // The later cells of a span return here; otherwise a name over three categories would be drawn
    // three times.
    if (!IsSpanStart(cell) || GetTable() == nullptr || GetTable()->GetGeometry() == nullptr)
        return;
    const qel_CString text = GetCellText(cell);
    if (text.empty())
        return;
    qel_STableRange range;
    // A position without an attribute passes IsSpanStart but gets no span, so the cell itself
    // serves as the area.
    if (!GetCellSpan(cell, range))
        range = qel_STableRange(cell, cell);
    const qel_CRect rect = GetTable()->GetGeometry()->GetRangeRect(range);
    qel_CColor background;
    qel_CColor colour = qel_CColor::From8Bit(0, 0, 0);
    GetCellColorsFor(context.IsPrinting(), cell, background, colour);
    const bool selected = !context.IsPrinting() && mShared.IsHeaderCellSelected(GetAxis(), cell);
    if (!IsAttributeCell(cell) && !selected)
        colour = qel_CColor::From8Bit(0, 0, 0);
    qel_CPenColors paint;
    InitPenColors(paint, colour, WhiteColor, kTransferCopy);
    // The text is anchored at the middle of the whole span, not of the first cell: a span from 80
    // to 200 centres its name at 140.
    context.DrawString(text, qel_CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2),
                       GetCellTextStyle(cell), qel_CTextAlignment(2, 48), 1, paint);
}

qel_CString vl_CMTHeaderLayout::GetCellText(const qel_STableCell& cell) const
{
    qel_CString text;
    mShared.GetHeaderText(GetAxis(), cell, text);
    return text;
}

qel_CTextStyle vl_CMTHeaderLayout::GetCellTextStyle(const qel_STableCell&) const { return GetDefaultTextFont(); }

qel_CPoint vl_CMTHeaderLayout::MeasureCell(const qel_STableCell& cell) const
{
    return qel_CGraphicsContext::MeasureStringOffscreen(GetCellText(cell), GetCellTextStyle(cell));
}

qel_CPoint vl_CMTHeaderLayout::MeasureCellText(const qel_STableCell& cell) const
{
    qel_CPoint size = MeasureCell(cell);
    if (IsAttributeCell(cell) && mShared.GetAxisKind(GetAxis()) == 1) {
        const int32_t attribute = mShared.GetWorldIndex(GetAxis(), cell);
        // The floor of 1 keeps the division below defined when an attribute reports no categories.
        // A name 120 wide over three categories asks 40 of each column, so the three together have
        // room for it. Only the length along the axis is shared out; the other dimension stays
        // whole.
        const int32_t categories = std::max(1, mShared.GetAttributeCategoryCount(GetAxis(), attribute));
        if (GetAxis() == 0)
            size.x /= categories;
        else
            size.y /= categories;
    }
    return size;
}

void vl_CMTHeaderLayout::ClickCell(qel_CTableView&, const qel_CMouseEvent&, const qel_CPoint&,
                                   const qel_STableCell& cell)
{
    // The order matters: the selection is first set to nothing, then given this header's kind, and
    // only then is the one attribute flagged. Without the first step, attributes picked earlier on
    // the same axis could stay selected.
    mShared.SetSelectionKind(vl_CAnalTableSharedLayout::kSelectNothing);
    mShared.SetSelectionKind(GetSelectionKind());
    mShared.SetAttributeFlag(mShared.GetWorldIndex(GetAxis(), cell), GetAxis(), true);
}

bool vl_CMTHeaderLayout::AdjustCursor(const qel_CPoint&, const qel_STableCell& cell)
{
    const vl_CMeasuresAnalysis* analysis = mShared.GetAnalysis();
    if (analysis == nullptr || !IsAttributeCell(cell) || !analysis->HasAttributes(GetAxis()))
        return false;
    vl_CMTLayout::ShowCursor(qel_USystemCursors::GetAppCursor128);
    return true;
}

bool vl_CMTHeaderLayout::CanSelectCell(const qel_STableCell& cell) const
{
    // Answers for editing only. ClickCell selects attributes without asking it.
    return mShared.IsHeaderEditable(GetAxis(), cell);
}

// Empty text and a taken name both end the edit with the category unchanged, the first silently
// and the second with an alert. Both tests come before any command is made, so a refused name
// leaves no step in the history.
void vl_CMTHeaderLayout::CommitEditor(const qel_STableCell& cell, qel_CEditView& editor)
{
    const qel_CString text = editor.GetText();
    if (text.empty())
        return;
    if (mShared.IsCategoryNameTaken(GetAxis(), text)) {
        qel_UAlerts::ShowNoteAlertFromResource(kDuplicateNameText);
        return;
    }
    vl_CMeasuresAnalysis* analysis = mShared.GetAnalysis();
    qel_MCommandOwner* owner = editor.GetCommandOwner();
    if (analysis == nullptr)
        return;
    // Without a command owner there is no history to record in, so the name is changed directly
    // and cannot be undone from here.
    if (owner == nullptr) {
        mShared.RenameCategory(GetAxis(), GetPositionOf(cell), text);
        return;
    }
    // The history takes the command over.
    (new vl_CRenameCategoryCommand(owner, *analysis, GetAxis(), GetPositionOf(cell), text))->Do(true);
}

void vl_CMTColHeaderLayout::DrawColumnLines(qel_CGraphicsContext& context, const qel_CRect& rect, int32_t first,
                                            int32_t last)
{
    const vl_CMTSharedLayout& shared = GetSharedLayout();
    if (shared.GetAxisKind(0) != 1 || GetTable() == nullptr || GetTable()->GetGeometry() == nullptr) {
        qel_CEditLayoutHelper::DrawColumnLines(context, rect, first, last);
        return;
    }
    double top = 0, bottom = 0;
    // The bottom edge of row 0 is passed as the limit for the category separators, which keeps
    // them out of the attribute names above. Only that value is used; top is there because the
    // call fills both.
    GetTable()->GetGeometry()->GetRowExtent(0, top, bottom);
    vl_DrawSummaryGridLines(context, *GetTable(), true, rect, first, last, shared, bottom);
}

void vl_CMTRowHeaderLayout::DrawRowLines(qel_CGraphicsContext& context, const qel_CRect& rect, int32_t first,
                                         int32_t last)
{
    const vl_CMTSharedLayout& shared = GetSharedLayout();
    if (shared.GetAxisKind(1) != 1 || GetTable() == nullptr || GetTable()->GetGeometry() == nullptr) {
        qel_CEditLayoutHelper::DrawRowLines(context, rect, first, last);
        return;
    }
    double left = 0, right = 0;
    // The mirror of the column case: the right edge of column 0 is the limit, so the separators
    // between categories stay clear of the attribute names to its left.
    GetTable()->GetGeometry()->GetColumnExtent(0, left, right);
    vl_DrawSummaryGridLines(context, *GetTable(), false, rect, first, last, shared, right);
}
