/*
 * Supplies the titles of a header table and turns presses on its column boundaries into width
 * drags. The layout looks a title up by column in a string list, while the view asks that layout
 * where the boundaries are. Cursor feedback and mouse presses both rely on BoundaryAt, so the
 * resize cursor and the draggable spots agree.
 */
#include "vl_CInspectorColumnLayout.h"

#include "qel_CEditView.h"
#include "qel_CGraphicsContext.h"
#include "qel_CStdColors.h"
#include "qel_CStdFonts.h"
#include "qel_CSystemEvent.h"
#include "qel_CTable.h"
#include "qel_UDeferredCommands.h"
#include "qel_UStringLists.h"
#include "qel_USystemCursors.h"
#include "vl_CCaseTableTrackers.h"

vl_CInspectorColumnLayout::vl_CInspectorColumnLayout(qel_CTable* table, int16_t listId, int32_t item0, int32_t item1,
                                                     int32_t item2)
    : qel_CStdLayoutHelper(table)
{
    SetHeaderTexts(listId, item0, item1, item2);
    const qel_CColor& face = GetColorScheme().GetFaceColor();
    // Cell colours and the text background below use the same face colour, so the titles sit on an
    // even ground.
    SetColors(face, face);
    qel_CPenColors paint;
    InitPenColors(paint, qel_CColor::From8Bit(0, 0, 0), face, kTransferCopy);
    SetTextStyle(paint, StandardPen);
}

void vl_CInspectorColumnLayout::SetHeaderTexts(int16_t listId, int32_t item0, int32_t item1, int32_t item2)
{
    mListId = listId;
    mItems = {item0, item1, item2};
}

qel_CString vl_CInspectorColumnLayout::GetCellText(const qel_STableCell& cell) const
{
    // The range test comes before the cast to size_t, which would turn a negative column into a
    // huge index.
    if (cell.column < 0 || static_cast<size_t>(cell.column) >= mItems.size())
        return {};
    const int32_t item = mItems[static_cast<size_t>(cell.column)];
    return item >= 0 ? qel_CStringListItem(mListId, item).GetString() : qel_CString();
}

qel_CTextStyle vl_CInspectorColumnLayout::GetCellTextStyle(const qel_STableCell&) const
{
    return GetDefaultTextFont();
}

// ---- vl_CInspectorColHeaderView

vl_CInspectorColHeaderView::vl_CInspectorColHeaderView(qel_CSuperView* superView, const qel_CRect& frame,
                                                       qel_FourCC viewId)
    : qel_CTableView(superView, frame, viewId)
{
}

int32_t vl_CInspectorColHeaderView::BoundaryAt(const qel_CPoint& point) const
{
    if (GetTable() == nullptr || GetLayout() == nullptr)
        return kTableNone;
    const int32_t column = GetLayout()->ColumnBoundaryAt(point);
    // The layout's answer is passed on only if the table has such a column; both callers test for
    // kTableNone alone.
    return GetTable()->IsValidColumn(column) ? column : kTableNone;
}

bool vl_CInspectorColHeaderView::AdjustCursor(const qel_CPoint& point)
{
    const qel_CCursor& cursor = BoundaryAt(point) != kTableNone ? qel_USystemCursors::GetAppCursor137()
                                                                 : qel_USystemCursors::GetArrowCursor();
    cursor.Set();
    return true;
}

bool vl_CInspectorColHeaderView::HandleMouseDown(const qel_CMouseEvent& event)
{
    // BoundaryAt expects view coordinates, so the event's position is converted first.
    const int32_t column = BoundaryAt(CanvasToLocal(event.GetLocalWhere()));
    // The width change is a command of the view's owner: without one nothing is dragged.
    if (column == kTableNone || GetCommandOwner() == nullptr)
        return false;
    if (const qel_CHostWindow* window = GetPlatformWindow())
        qel_UDeferredCommands::PostCommandForWindow(*window, kCommandFinishTextEditing);
    qel_USystemCursors::GetAppCursor137().Set();
    // The tracker is a local object and is gone when this method returns, so it must not be kept
    // by anything that outlives the drag.
    vl_CColumnWidthTracker tracker(*this, *GetTable(), column);
    tracker.Track(event);
    return true;
}
