/*
 * Paints a table's backgrounds, selection, grid lines and cell text, measures cells, and finds the
 * column or row boundary near a point. The standard helper asks the table for its geometry on each
 * call and paints nothing when there is no table or geometry, so positions follow size changes
 * without being stored here. Colours, paints and pens are kept as state set by the constructor and
 * the setters. Line height and widest character come from a cache of one text style, which
 * DrawCell uses to choose between boxed text, a single line as it is, and a truncated line.
 */
#include "qel_CTableLayoutHelper.h"

#include "qel_CGraphicsContext.h"
#include "qel_CStdColors.h"
#include "qel_CStdFonts.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableSelection.h"
#include "qel_StandardColors.h"
#include "qel_CDrawingStateSaver.h"
#include "qel_CGraphicsPort.h"
#include "qel_CMenu.h"
#include "qel_UTextLines.h"
#include "qel_UUtf8.h"

#include <algorithm>

std::unique_ptr<qel_CPopupMenu> qel_CTableLayoutHelper::MakeCellContextMenu(const qel_CMouseEvent&,
                                                                            const qel_STableCell&)
{
    // A null result means no menu; an override passes ownership of its menu to the caller.
    return nullptr;
}

// Measures the text of every row, so the cost grows with the row count. The result is the widest
// and the tallest cell taken separately, plus 8 and 4 of padding added once: cells of 40 by 14 and
// 55 by 12 give 63 by 18. Without a table or rows it is 8 by 4.
qel_CPoint qel_CTableLayoutHelper::MeasureColumn(int32_t column) const
{
    double width = 0;
    double height = 0;
    const int32_t rows = mTable != nullptr ? mTable->GetRowCount() : 0;
    for (int32_t row = 0; row < rows; ++row) {
        const qel_CPoint size = MeasureCellText({column, row});
        width = std::max(width, size.x);
        height = std::max(height, size.y);
    }
    return qel_CPoint(width + 8, height + 4);
}

qel_CStdLayoutHelper::qel_CStdLayoutHelper(qel_CTable* table)
    : qel_CTableLayoutHelper(table), mBackground(WhiteColor), mSelectionBackground(GetColorScheme().GetHiliteColor())
{
    const qel_CColor black = qel_CColor::From8Bit(0, 0, 0);
    InitPenColors(mGridPaint, black, WhiteColor, kTransferCopy);
    InitPenColors(mTextPaint, black, WhiteColor, kTransferCopy);
    // Copied only after mTextPaint is set up, so that highlighted text differs from plain text in
    // its foreground alone.
    mHighlightedTextPaint = mTextPaint;
    mHighlightedTextPaint.foreground = GetHiliteTextColor(GetColorScheme());
}

void qel_CStdLayoutHelper::SetColors(const qel_CColor& background, const qel_CColor& selectionBackground)
{
    mBackground = background;
    mSelectionBackground = selectionBackground;
}

void qel_CStdLayoutHelper::SetGridStyle(const qel_CPenColors& paint, const qel_CPen& pen)
{
    mGridPaint = paint;
    mGridPen = pen;
}

void qel_CStdLayoutHelper::SetTextStyle(const qel_CPenColors& paint, const qel_CPen& pen)
{
    mTextPaint = paint;
    mTextPen = pen;
    // The highlighted paint is derived again from the new one; otherwise selected cells would keep
    // the previous text style. This also picks up the colour scheme's current highlight text
    // colour.
    mHighlightedTextPaint = paint;
    mHighlightedTextPaint.foreground = GetHiliteTextColor(GetColorScheme());
}

// The text colour is written only for a selected cell, so the caller must preset it for the other
// case. It may be null when only the background is wanted.
void qel_CStdLayoutHelper::GetBackgroundColors(bool selected, qel_CColor& background, qel_CColor* text) const
{
    background = selected ? mSelectionBackground : mBackground;
    if (selected && text != nullptr)
        *text = WhiteColor;
}

void qel_CStdLayoutHelper::Fill(qel_CGraphicsContext& context, const qel_CRect& rect, const qel_CColor& colour)
{
    qel_CPenColors paint;
    // Foreground and background get the same colour, so the fill is solid whichever of the two the
    // drawing uses.
    InitPenColors(paint, colour, colour, kTransferCopy);
    context.DrawRect(rect, 2, paint);
}

namespace {
qel_CTableGeometry* GeometryOf(const qel_CTable* table)
{
    // Passes a missing table on as a missing geometry, so callers need one null test. A geometry
    // that is not null in turn proves that the table exists, which later GetTable() calls in the
    // same method rely on.
    return table != nullptr ? table->GetGeometry() : nullptr;
}
} // namespace

void qel_CStdLayoutHelper::EraseRange(qel_CGraphicsContext& context, const qel_STableRange& range)
{
    qel_CTableGeometry* geometry = GeometryOf(GetTable());
    const qel_CRect clip = context.GetClipRect();
    if (geometry == nullptr || clip.IsEmpty() || range.IsEmpty())
        return;
    qel_CRect rect = geometry->GetRangeRect(range);
    // Cutting to the clip first keeps a large range from being painted beyond the visible part,
    // and skips the fill when nothing of it shows.
    rect.Intersect(clip);
    if (!rect.IsEmpty())
        Fill(context, rect, mBackground);
}

void qel_CStdLayoutHelper::DrawSelectionBackground(qel_CGraphicsContext& context, const qel_STableRange& range)
{
    qel_CTableGeometry* geometry = GeometryOf(GetTable());
    qel_CTableSelection* selection = GetTable() != nullptr ? GetTable()->GetSelection() : nullptr;
    if (geometry == nullptr || selection == nullptr)
        return;
    qel_STableRange selected;
    for (bool more = selection->GetFirstRange(selected); more; more = selection->GetNextRange(selected)) {
        // The intersection is made in a copy because selected is handed back to GetNextRange,
        // which must receive the range as the selection gave it.
        qel_STableRange part = selected;
        part.Intersect(range);
        if (!part.IsEmpty())
            Fill(context, geometry->GetRangeRect(part), GetColorScheme().GetHiliteColor());
    }
}

void qel_CStdLayoutHelper::InvertSelection(qel_CGraphicsContext& context, const qel_STableRange& range)
{
    qel_CTableGeometry* geometry = GeometryOf(GetTable());
    qel_CTableSelection* selection = GetTable() != nullptr ? GetTable()->GetSelection() : nullptr;
    if (geometry == nullptr || selection == nullptr || selection->IsEmpty())
        return;
    qel_CPenColors invert;
    // Exclusive-or drawing undoes itself: repeating the call with the same selection, range and
    // clip restores the pixels, so calls must be paired.
    InitPenColors(invert, qel_CColor::From8Bit(0, 0, 0), WhiteColor, kTransferXor);
    qel_STableRange selected;
    for (bool more = selection->GetFirstRange(selected); more; more = selection->GetNextRange(selected)) {
        qel_STableRange part = selected;
        part.Intersect(range);
        if (!part.IsEmpty())
            context.DrawRect(geometry->GetRangeRect(selected), 2, invert);
    }
}

void qel_CStdLayoutHelper::DrawCellBackground(qel_CGraphicsContext& context, const qel_STableCell& cell)
{
    qel_CTableGeometry* geometry = GeometryOf(GetTable());
    qel_CColor background;
    // Needed only as an output argument of GetCellColors; the text colour is applied in DrawCell.
    // When GetCellColors returns false, whatever was painted beneath the cell stays.
    qel_CColor text = qel_CColor::From8Bit(0, 0, 0);
    if (geometry != nullptr && GetCellColors(cell, background, text))
        Fill(context, geometry->GetCellRect(cell), background);
}

void qel_CStdLayoutHelper::DrawGrid(qel_CGraphicsContext& context, const qel_STableRange& range)
{
    qel_CTableGeometry* geometry = GeometryOf(GetTable());
    // The geometry test must come before IsValidRange, since it is what guarantees a table to
    // call.
    if ((!DrawsRowLines() && !DrawsColumnLines()) || geometry == nullptr || !GetTable()->IsValidRange(range))
        return;
    // The visible part of the range sets how long the lines are and whether any are drawn; their
    // positions come from the geometry.
    qel_CRect rect = context.GetClipRect();
    rect.Intersect(geometry->GetRangeRect(range));
    if (rect.IsEmpty())
        return;
    if (DrawsColumnLines())
        DrawColumnLines(context, rect, range.firstColumn, range.lastColumn);
    if (DrawsRowLines())
        DrawRowLines(context, rect, range.firstRow, range.lastRow);
}

void qel_CStdLayoutHelper::DrawColumnLines(qel_CGraphicsContext& context, const qel_CRect& rect, int32_t first,
                                           int32_t last)
{
    qel_CTableGeometry* geometry = GeometryOf(GetTable());
    if (geometry == nullptr || first > last + 1)
        return;
    double start = 0, end = 0;
    geometry->GetColumnExtent(first, start, end);
    // Each line lies one pixel before a column's start, on the last pixel of the column to its
    // left. The loop runs to last + 1 to close the right side: columns 0 and 1 of widths 50 and 30
    // give lines at -1, 49 and 79. The width added after the final line is not used.
    double x = start - 1;
    for (int32_t column = first; column <= last + 1; ++column) {
        context.DrawLine(qel_CPoint(x, rect.top), qel_CPoint(x, rect.bottom), 1, mGridPaint, mGridPen);
        x += geometry->GetColumnWidth(column);
    }
}

void qel_CStdLayoutHelper::DrawRowLines(qel_CGraphicsContext& context, const qel_CRect& rect, int32_t first,
                                        int32_t last)
{
    qel_CTableGeometry* geometry = GeometryOf(GetTable());
    if (geometry == nullptr || first > last + 1)
        return;
    double start = 0, end = 0;
    geometry->GetRowExtent(first, start, end);
    // As with columns, lines sit one pixel above each row's start, and the extra pass draws the
    // one under the last row. The extent is looked up once and heights are then added, so a line
    // costs one height query.
    double y = start - 1;
    for (int32_t row = first; row <= last + 1; ++row) {
        context.DrawLine(qel_CPoint(rect.left, y), qel_CPoint(rect.right, y), 1, mGridPaint, mGridPen);
        y += geometry->GetRowHeight(row);
    }
}

namespace {
// A boundary grab: within 4 pixels left of an end, or 1 pixel right of a start (the
// previous index then).
int32_t BoundaryAt(const qel_CTable* table, bool columns, double position)
{
    const qel_CTableGeometry* geometry = GeometryOf(table);
    if (geometry == nullptr)
        return kTableNone;
    const int32_t index = columns ? geometry->ColumnAt(position) : geometry->RowAt(position);
    // Positions before the table or at or past its total size have no valid index, so the last
    // boundary can be grabbed only from its inner side.
    if (!(columns ? table->IsValidColumn(index) : table->IsValidRow(index)))
        return kTableNone;
    double start = 0, end = 0;
    if (columns)
        geometry->GetColumnExtent(index, start, end);
    else
        geometry->GetRowExtent(index, start, end);
    // The end is tested first, so a column 4 pixels wide or less is grabbed as itself anywhere in
    // its span. With columns at 0 to 50 and 50 to 100, x = 47 gives column 0 here, x = 51 gives
    // column 0 through the next test, and x = 45 gives none.
    if (end - position <= 4)
        return index;
    if (position - start <= 1 && index > 0)
        return index - 1;
    return kTableNone;
}
} // namespace

int32_t qel_CStdLayoutHelper::ColumnBoundaryAt(const qel_CPoint& point) const
{
    return BoundaryAt(GetTable(), true, point.x);
}

int32_t qel_CStdLayoutHelper::RowBoundaryAt(const qel_CPoint& point) const
{
    return BoundaryAt(GetTable(), false, point.y);
}

void qel_CStdLayoutHelper::DrawCell(qel_CGraphicsContext& context, const qel_STableCell& cell)
{
    qel_CTableGeometry* geometry = GeometryOf(GetTable());
    if (geometry == nullptr)
        return;
    qel_CRect rect = geometry->GetCellRect(cell);
    rect.Inset(kMargin, kMargin, kMargin, kMargin);
    qel_CString text = GetCellText(cell);
    const qel_CTextAlignment alignment = GetCellAlignment(cell);
    qel_CPenColors paint = mTextPaint;
    qel_CColor background;
    qel_CColor textColour = qel_CColor::From8Bit(0, 0, 0);
    // Colours supplied for the cell take precedence over the selection's highlight paint, so such
    // a cell keeps its own text colour even when selected.
    if (GetCellColors(cell, background, textColour)) {
        paint.foreground = textColour;
    } else if (GetTable()->GetSelection() != nullptr && GetTable()->GetSelection()->Contains(cell)) {
        paint = mHighlightedTextPaint;
    }
    const qel_CTextStyle style = GetCellTextStyle(cell);
    const double lineHeight = GetCellLineHeight(cell);
    // Height left inside the margins decides the mode: with a line height of 12, 18 or more draws
    // in the box, less draws one line.
    if (rect.GetHeight() >= 1.5 * lineHeight) {
        context.DrawStringInBox(text, rect, style, alignment, 1, paint, mTextPen);
    } else {
        // Measuring is the costly part of drawing a cell: a text whose every character
        // could be the widest one and still fit needs no cutting.
        MeasureStyle(style);
        // An upper bound on the text's width: 5 characters at a widest of 10 need at most 50, so a
        // cell 60 wide skips the truncation. A widest character of 0 or less gives no usable bound
        // and always takes the slow path.
        const double widest = mMeasuredWidestChar * static_cast<double>(qel_UUtf8::CountChars(text));
        if (mMeasuredWidestChar <= 0 || widest > rect.GetWidth())
            qel_UTextUtilities::TruncateTextToWidth(context, rect.GetWidth(), style, text);
        context.DrawString(text, GetTextOrigin(cell), style, alignment, 1, paint, mTextPen);
    }
}

// Gives the anchor point that matches the alignment, not always the text's left edge: the left,
// right or middle of the cell, and likewise vertically. Only edge anchors are moved in by the
// margin; a centred one is the plain midpoint, so a cell from 10 to 50 gives 30.
qel_CPoint qel_CStdLayoutHelper::GetTextOrigin(const qel_STableCell& cell) const
{
    qel_CTableGeometry* geometry = GeometryOf(GetTable());
    const qel_CRect rect = geometry != nullptr ? geometry->GetCellRect(cell) : qel_CRect();
    const qel_CTextAlignment alignment = GetCellAlignment(cell);
    qel_CPoint origin;
    switch (alignment.GetHorizontal()) {
    case 0:
        origin.x = rect.left + kMargin;
        break;
    case 1:
        origin.x = rect.right - kMargin;
        break;
    default:
        origin.x = (rect.left + rect.right) / 2;
        break;
    }
    switch (alignment.GetVertical()) {
    case 0:
        origin.y = rect.top + kMargin;
        break;
    case 16:
    case 32:
        origin.y = rect.bottom - kMargin;
        break;
    default:
        origin.y = (rect.top + rect.bottom) / 2;
        break;
    }
    return origin;
}

qel_CTextStyle qel_CStdLayoutHelper::GetCellTextStyle(const qel_STableCell&) const
{
    // One style for all cells also suits the measuring cache, which holds a single style; an
    // override that alternates styles makes it measure again at each switch.
    return GetStandardFonts().GetProportionalStyle();
}

double qel_CStdLayoutHelper::GetCellLineHeight(const qel_STableCell& cell) const
{
    MeasureStyle(GetCellTextStyle(cell));
    return mMeasuredLineHeight;
}

void qel_CStdLayoutHelper::MeasureStyle(const qel_CTextStyle& style) const
{
    // A negative line height marks the cache as empty, so the stored style is compared only once
    // something has been measured.
    if (mMeasuredLineHeight >= 0 && style == mMeasuredStyle)
        return;
    // The one-pixel port exists only to be asked for font metrics; nothing is drawn in it, and it
    // is freed on return.
    const std::unique_ptr<qel_CGraphicsPort> port = qel_MPortFactory::Get().MakeOffscreenPort(1, 1, 32);
    port->GetState().text = qel_CDrawingStateSaver::TextStateFor(style, 1);
    const qel_CFontMetrics metrics = port->GetFontMetrics();
    mMeasuredLineHeight = metrics.GetHeight();
    // The metric is a fixed-point number; dividing by kFixedOne as a double keeps its fraction.
    mMeasuredWidestChar = metrics.widMax / static_cast<double>(kFixedOne);
    mMeasuredStyle = style;
}

qel_CPoint qel_CStdLayoutHelper::MeasureCell(const qel_STableCell& cell) const
{
    // The bare text size, without the padding that MeasureColumn adds.
    return qel_CGraphicsContext::MeasureStringOffscreen(GetCellText(cell), GetCellTextStyle(cell));
}

// Width and height are maximised independently, so the result may match no single cell; it stays 0
// by 0 when the iterator yields no cell.
qel_CPoint qel_CStdLayoutHelper::MeasureRange(const qel_STableRange& range) const
{
    qel_CPoint size(0, 0);
    qel_STableRangeIterator it(range);
    for (bool more = it.First(); more; more = it.Next()) {
        const qel_CPoint cellSize = MeasureCell(it.cell);
        size.x = std::max(size.x, cellSize.x);
        size.y = std::max(size.y, cellSize.y);
    }
    return size;
}

void qel_CStdLayoutHelper::FillColumns(qel_CGraphicsContext& context, const qel_CRect& rect, const qel_CColor& colour,
                                       int32_t first, int32_t last)
{
    qel_CTableGeometry* geometry = GeometryOf(GetTable());
    if (geometry == nullptr)
        return;
    double start = 0, end = 0, lastStart = 0, lastEnd = 0;
    geometry->GetColumnExtent(first, start, end);
    if (last > first)
        geometry->GetColumnExtent(last, lastStart, lastEnd);
    else
        lastEnd = end;
    // The fill starts one pixel below the top of rect and stops at the last row's end, leaving the
    // space under a short table alone. A last at or below first fills just the first column.
    qel_CRect fill(start, rect.top + 1, lastEnd, std::min(rect.bottom, geometry->GetTotalHeight()));
    fill.Intersect(rect);
    if (!fill.IsEmpty())
        Fill(context, fill, colour);
}

void qel_CStdLayoutHelper::FillRows(qel_CGraphicsContext& context, const qel_CRect& rect, const qel_CColor& colour,
                                    int32_t first, int32_t last)
{
    qel_CTableGeometry* geometry = GeometryOf(GetTable());
    if (geometry == nullptr)
        return;
    double start = 0, end = 0, lastStart = 0, lastEnd = 0;
    geometry->GetRowExtent(first, start, end);
    if (last > first)
        geometry->GetRowExtent(last, lastStart, lastEnd);
    else
        lastEnd = end;
    // Mirrors FillColumns with the axes swapped, ending at the last column's right edge, but with
    // no one-pixel offset at the start.
    qel_CRect fill(rect.left, start, std::min(rect.right, geometry->GetTotalWidth()), lastEnd);
    fill.Intersect(rect);
    if (!fill.IsEmpty())
        Fill(context, fill, colour);
}
