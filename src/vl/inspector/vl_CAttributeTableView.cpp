/*
 * Connects the mouse, keyboard and drag input of an attribute table to its layout, which holds the
 * selection and lists the attributes. An outgoing drag writes the selected rows through
 * WriteFormat, and a drop reads such entries back in MakeDropCommand to build a move command.
 * InsertionRowAt turns a height into a row boundary for the feedback test, the feedback line and
 * the drop alike, so the line shows where the rows will go. The layout is looked up at each use
 * and may be null or of another kind, so the methods test it first.
 */
#include "vl_CAttributeTableView.h"

#include "qel_CEditView.h"
#include "qel_CMenu.h"
#include "qel_CGraphicsContext.h"
#include "qel_CReadStream.h"
#include "qel_CSystemEvent.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CWriteStream.h"
#include "qel_SDragSourceRecord.h"
#include "qel_UInterchangeFormats.h"
#include "vl_CAttributeFormat.h"
#include "vl_CAttributeTableLayout.h"
#include "vl_CCaseDataSource.h"
#include "vl_CCollection.h"
#include "vl_CMoveAttributeCommand.h"

namespace {

constexpr qel_FourCC kEditCancelled = qel_FourChar("EDcn");
constexpr qel_FourCC kEditChanged = qel_FourChar("EDch");

} // namespace

vl_CAbsAttributeTableView::vl_CAbsAttributeTableView(qel_CSuperView* superView, const qel_CRect& frame,
                                                     qel_FourCC viewId, const bdl_CComponentReference& component)
    : vl_CInspectorTableView(superView, frame, viewId), mComponent(component)
{
}

vl_CAbsAttributeTableLayout* vl_CAbsAttributeTableView::GetAttributeLayout() const
{
    return dynamic_cast<vl_CAbsAttributeTableLayout*>(GetLayout());
}

bool vl_CAbsAttributeTableView::HandleMouseDown(const qel_CMouseEvent& event)
{
    // The base class has the first chance at the click. After clearing the selection the click is
    // still reported as unhandled.
    if (vl_CInspectorTableView::HandleMouseDown(event))
        return true;
    // The cast is to the general inspector layout rather than the attribute layout, so the
    // selection is cleared for other kinds of inspector table as well.
    if (auto* layout = dynamic_cast<vl_CInspectorTableLayout*>(GetLayout()))
        layout->ClearSelection();
    return false;
}

bool vl_CAbsAttributeTableView::ClickCell(const qel_CMouseEvent& event, const qel_CPoint& point,
                                          const qel_STableCell& cell)
{
    vl_CInspectorTableView::ClickCell(event, point, cell);
    // Fetched after the base class has handled the click, so the selection test below sees the
    // selection as this click left it. A click with Shift or Command, a second click of a double
    // click, or a click outside column 0 starts no drag.
    vl_CAbsAttributeTableLayout* layout = GetAttributeLayout();
    const bool modified = event.IsShiftKeyDown() || event.IsCommandKeyDown();
    if (layout != nullptr && event.GetClickCount() == 1 && !modified && cell.column == 0 &&
        layout->IsRowSelected(cell.row) && layout->CanDragCell(cell))
        qel_MDraggableView::TrackDrag(*this, event);
    return true;
}

void vl_CAbsAttributeTableView::OnDeactivate()
{
    // The edit is finished while the view is still active, before the base class deactivates it.
    FinishEditing(0);
    vl_CInspectorTableView::OnDeactivate();
}

void vl_CAbsAttributeTableView::BeginEditing(const qel_STableCell& cell)
{
    vl_CInspectorTableView::BeginEditing(cell);
    // The editor exists only after the base class has begun the edit, and it is null when no edit
    // began, so the listening is set up here and not earlier.
    if (qel_CEditView* editor = GetEditor())
        ListenTo(editor, kEditChanged);
}

void vl_CAbsAttributeTableView::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    // Worked out before the base class handles the notification, so the answer does not depend on
    // whether that handling ends the edit and drops the editor.
    const bool fromEditor = GetEditor() != nullptr && notification.GetSender() == GetEditor();
    vl_CInspectorTableView::ReceiveNotification(notification);
    // A change is passed on whoever sent it, but a cancellation only when it came from this view's
    // current editor.
    if (code == kEditChanged || (code == kEditCancelled && fromEditor))
        Notify(code);
}

// ---- dragging

bool vl_CAbsAttributeTableView::CanDrag(const qel_CMouseEvent&)
{
    const vl_CAbsAttributeTableLayout* layout = GetAttributeLayout();
    return layout != nullptr && layout->CountSelectedRows() > 0;
}

void vl_CAbsAttributeTableView::GetDragSourceRecord(const qel_CMouseEvent& event, qel_SDragSourceRecord& record)
{
    qel_MDraggableView::GetDragSourceRecord(event, record);
    // Set after the inherited call, so that call cannot overwrite it.
    record.component = mComponent.GetOwnerID();
}

void vl_CAbsAttributeTableView::WriteFormat(qel_CWriteStream& stream, qel_FourCC code)
{
    const vl_CAbsAttributeTableLayout* layout = GetAttributeLayout();
    if (layout == nullptr)
        return;
    vl_CAttributeFormat format;
    // The loop stops at the attribute count, which leaves the "<new>" row out even if it is
    // selected. With rows 1 and 3 selected the format gets two entries, row 1's first. A code that
    // is neither an attribute format nor text writes nothing.
    for (int32_t row = 0; row < layout->GetAttributeCount(); ++row)
        if (layout->IsRowSelected(row))
            format.AddEntry(mComponent, layout->GetAttributeAt(row));
    if (code == kAttributeRowsFormat || code == kAttributeListFormat)
        format.Write(stream);
    else if (code == qel_UInterchangeFormats::kTextFormat)
        format.WriteText(stream);
}

void vl_CAttributeTableView::GetOfferedFormats(std::vector<qel_FourCC>& codes)
{
    const vl_CAbsAttributeTableLayout* layout = GetAttributeLayout();
    // Without an attribute layout the list format is offered, which GetAcceptableFormats does not
    // accept. The attribute format is put before text in the list.
    const bool rows = layout != nullptr && (layout->GetKind() & vl_CAbsAttributeTableLayout::kCasesKind) != 0;
    codes.push_back(rows ? kAttributeRowsFormat : kAttributeListFormat);
    codes.push_back(qel_UInterchangeFormats::kTextFormat);
}

// ---- dropping

void vl_CAbsAttributeTableView::GetAcceptableFormats(std::vector<qel_FourCC>& codes)
{
    const vl_CAbsAttributeTableLayout* layout = GetAttributeLayout();
    if (layout != nullptr && layout->IsDraggable())
        codes.push_back(kAttributeRowsFormat);
}

bool vl_CAbsAttributeTableView::CanAcceptDrag(qel_CDragClient& drag)
{
    // A table whose rows do not move as attributes takes no drop at all.
    std::vector<qel_FourCC> acceptable;
    GetAcceptableFormats(acceptable);
    if (acceptable.empty() || !qel_MDroppableView::CanAcceptDrag(drag))
        return false;
    // Attribute rows move only within the table they come from.
    qel_FourCC code = 0;
    if (FindAcceptableFormat(drag, 0, code) && code == kAttributeRowsFormat && !IsDragFromSameView(drag))
        return false;
    return true;
}

// The result runs from 0 to the attribute count, and n means the boundary above row n. With three
// attribute rows 20 high, y = 27 lies in row 1, 7 below its top and 13 above its bottom, and gives
// 1; y = 35 gives 2. At y = 30 the distances are equal and the upper boundary, 1, wins. y = 65 is
// past the total of 60 and gives 3.
int32_t vl_CAbsAttributeTableView::InsertionRowAt(double y) const
{
    const vl_CAbsAttributeTableLayout* layout = GetAttributeLayout();
    const qel_CTableGeometry* geometry = GetTable() != nullptr ? GetTable()->GetGeometry() : nullptr;
    if (layout == nullptr || geometry == nullptr)
        return 0;
    const int32_t rows = layout->GetAttributeCount();
    double total = 0, start = 0, end = 0;
    if (rows > 0)
        geometry->GetRowExtent(rows - 1, start, total);
    if (y < 0 || rows == 0)
        return 0;
    if (y > total)
        return rows;
    const int32_t row = geometry->RowAt(y);
    geometry->GetRowExtent(row, start, end);
    return y - start <= end - y ? row : row + 1;
}

// Turns a boundary from InsertionRowAt back into a height. It takes the bottom of the row before
// the boundary, so the one after the last attribute needs no row below it: with rows 20 high,
// boundary 3 is the bottom of row 2, at 60.
double vl_CAbsAttributeTableView::BoundaryY(int32_t row) const
{
    const qel_CTableGeometry* geometry = GetTable() != nullptr ? GetTable()->GetGeometry() : nullptr;
    if (geometry == nullptr)
        return 0;
    double start = 0, end = 0;
    if (row > 0) {
        geometry->GetRowExtent(row - 1, start, end);
        return end;
    }
    return 0;
}

bool vl_CAbsAttributeTableView::FeedbackFollowsMouse(const qel_CPoint& point)
{
    // The boundary is remembered between calls. With rows 20 high, a move from y = 22 to y = 28
    // stays at boundary 1 and returns false.
    const int32_t row = InsertionRowAt(CanvasToLocal(point).y);
    const bool moved = row != mFeedbackRow;
    mFeedbackRow = row;
    return moved;
}

void vl_CAbsAttributeTableView::DrawFeedback(qel_CGraphicsContext& context)
{
    const std::optional<qel_CPoint>& point = GetFeedbackPoint();
    if (!point)
        return;
    const double y = BoundaryY(InsertionRowAt(CanvasToLocal(*point).y));
    const qel_CRect bounds = GetLocalBounds();
    // With an exclusive-or pen, drawing the same line a second time restores what was beneath it.
    context.DrawRect(qel_CRect(bounds.left + 1, y - 1, bounds.right, y + 1), 2, XorPenColors);
}

qel_CCommand* vl_CAbsAttributeTableView::MakeDropCommand(qel_CReadStream& stream, qel_FourCC code)
{
    vl_CAbsAttributeTableLayout* layout = GetAttributeLayout();
    vl_CCaseDataSource* source = layout != nullptr ? layout->GetDataSource() : nullptr;
    // Tested before the stream is read, so a drop that cannot become a command consumes nothing.
    if (code != kAttributeRowsFormat || source == nullptr || GetCommandOwner() == nullptr)
        return nullptr;
    vl_CAttributeFormat format;
    format.Read(stream);
    const std::optional<qel_CPoint>& point = GetDropPoint();
    const int32_t row = InsertionRowAt(point ? CanvasToLocal(*point).y : 0);
    // The attribute that will follow the moved ones. A drop after the last attribute has none, and
    // the reference stays as it was default-made.
    const vl_CAttributeReference before =
        row < layout->GetAttributeCount() ? layout->GetAttributeAt(row) : vl_CAttributeReference();
    vl_CCaseDataNode* root = source->NextRootSource(nullptr);
    vl_CCaseDataNode& owner = root != nullptr ? *root : *source;
    auto command = std::make_unique<vl_CMoveAttributeCommand>(GetCommandOwner(), owner);
    for (int32_t i = 0; i < format.GetCount(); ++i) {
        bdl_CComponentReference component;
        vl_CAttributeReference attribute;
        format.GetEntry(i, component, attribute);
        // Each entry is bound by name to this table's source, and one that does not bind gets no
        // move. The moves all share the same following attribute.
        if (source->BindByName(attribute, false) && !attribute.IsEligibleAttribute())
            command->AddMove(attribute, before);
    }
    // The caller takes over the command; until here the smart pointer would delete it if a step
    // failed.
    return command.release();
}

// ---- vl_CAttributeListKeyHandler

vl_CAttributeListKeyHandler::vl_CAttributeListKeyHandler(qel_CTableView* view, uint32_t keys)
    : qel_CTableKeyHandler(view, keys), mTableView(view)
{
}

void vl_CAttributeListKeyHandler::BeforeMove()
{
    // A refusal left from an earlier key would otherwise keep GetNavigationRange on the same cell
    // even after a good name.
    if (auto* layout = dynamic_cast<vl_CInspectorTableLayout*>(mTableView->GetLayout()))
        layout->SetNameRefused(false);
}

qel_STableRange vl_CAttributeListKeyHandler::GetNavigationRange(const qel_CVirtualKeyEvent& event,
                                                                const qel_STableCell& cell) const
{
    auto* layout = dynamic_cast<vl_CInspectorTableLayout*>(mTableView->GetLayout());
    if (layout == nullptr)
        return qel_CTableKeyHandler::GetNavigationRange(event, cell);
    // A refused name keeps the edit on its cell.
    if (layout->IsNameRefused() && cell.IsValid())
        return qel_STableRange(cell, cell);
    // A range of one cell, as returned above, leaves the move nowhere else to go; otherwise the
    // layout sets the range for the cell.
    return layout->GetClickRange(cell);
}

std::unique_ptr<qel_CPopupMenu> vl_CAbsAttributeTableView::CreateContextMenu(const qel_CMouseEvent& event)
{
    // A view that cannot take the keyboard still gets its menu.
    if (CanBeTarget())
        BecomeTarget(true);
    return vl_CInspectorTableView::CreateContextMenu(event);
}
