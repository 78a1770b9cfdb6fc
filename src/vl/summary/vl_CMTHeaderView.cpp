/*
 * Lets attributes and collections be dropped on a summary table's headers and corner box, and lets
 * attributes be dragged out of the headers. A header turns the drop point into an attribute
 * position through its layout; the corner box has no positions and picks an axis by the side of
 * its diagonal the point lies on. MakeDropCommand then reads the dropped data into a command and
 * hands it to the caller, or returns null when the drop is refused. It also sets mDropped, which
 * EndReceive needs to decide on the sound and then clears. The component may be null, in which
 * case drops yield no command.
 */
#include "vl_CMTHeaderView.h"

#include "bdl_CComponent.h"

#include "qel_CCanvas.h"
#include "qel_CDrawingStateSaver.h"
#include "qel_CInterchangeClient.h"
#include "qel_CReadStream.h"
#include "qel_CSystemEvent.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CViewContext.h"
#include "qel_SDragSourceRecord.h"
#include "qel_StandardColors.h"
#include "qel_CStdFonts.h"
#include "qel_USound.h"
#include "qel_USystemCursors.h"
#include "vl_CCollectionForTblCmd.h"
#include "vl_CDataSourceFormat.h"
#include "vl_CInternalizeAttForTblCmd.h"
#include "vl_CMTHeaderLayout.h"
#include "vl_CMTLayout.h"
#include "vl_CMTModel.h"
#include "vl_CMTSharedLayout.h"
#include "vl_CMeasuresTableComponent.h"
#include "vl_CMeasuresTableContent.h"
#include "vl_CMeasuresTableFrame.h"

namespace {
// Attribute drags name the document they come from, as every view that takes attributes
// checks (a graph's axes refuse attributes of another document).
uint32_t DocumentOwnerID(const bdl_CComponent* component)
{
    // A missing component and one without an owner both give 0.
    return component != nullptr && component->GetOwner() != nullptr ? component->GetOwner()->GetOwnerID() : 0;
}

constexpr int16_t kDropSound = vl_CMTDragDropHeaderView::kDropSound;

// The frame the view sits in, when it is a summary-table frame.
vl_CMeasuresTableFrame* TableFrameOf(const qel_CView& view)
{
    // Null for a view in any other kind of frame. The attribute command takes the frame as a
    // pointer, and the drop is still attempted without one.
    return dynamic_cast<vl_CMeasuresTableFrame*>(view.GetFrameView());
}

void DrawFramedBox(qel_CGraphicsContext& context, const qel_CRect& rect, const qel_CColor& fill)
{
    qel_CPenColors paint;
    InitPenColors(paint, fill, fill, kTransferCopy);
    // The fill goes first because it covers the whole rectangle, edge included, and would hide a
    // frame drawn before it.
    context.DrawRect(rect, 2, paint);
    context.DrawRect(rect, kDrawFrame);
}
}  // namespace

vl_CMTHeaderView::vl_CMTHeaderView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                   vl_CMTModel& model)
    : qel_CTableView(superView, frame, viewId), mModel(model)
{
}

// Null when the view has no layout or one of another kind, so callers test the result before using
// it.
vl_CMTHeaderLayout* vl_CMTHeaderView::GetHeaderLayout() const { return dynamic_cast<vl_CMTHeaderLayout*>(GetLayout()); }

void vl_CMTHeaderView::Draw(qel_CCanvas& canvas) { qel_CTableView::Draw(canvas); }

vl_CMTDragDropHeaderView::vl_CMTDragDropHeaderView(qel_CSuperView* superView, const qel_CRect& frame,
                                                   qel_FourCC viewId, vl_CMTModel& model,
                                                   vl_CMeasuresTableComponent* component)
    : vl_CMTHeaderView(superView, frame, viewId, model), mComponent(component)
{
}

int32_t vl_CMTDragDropHeaderView::GetDropPosition(const qel_CPoint& point) const
{
    const vl_CMTHeaderLayout* layout = GetHeaderLayout();
    if (layout == nullptr || GetTable() == nullptr || GetTable()->GetGeometry() == nullptr)
        return vl_CMTHeaderLayout::kNoPosition;
    // As the table view finds a clicked cell: the view's local coordinates are the
    // geometry's.
    const qel_CPoint local = CanvasToLocal(point);
    const qel_STableCell cell = GetTable()->GetGeometry()->CellAt(local);
    // A point beyond the last cell has no position. The feedback rectangle is then empty, and a
    // dropped attribute is appended instead of replacing one.
    if (!GetTable()->IsValidCell(cell))
        return vl_CMTHeaderLayout::kNoPosition;
    // The result counts attributes, not cells. On an axis whose attributes have three categories
    // each, columns 3, 4 and 5 all give position 1.
    return layout->GetSharedLayout().GetWorldIndex(layout->GetAxis(), cell);
}

void vl_CMTDragDropHeaderView::GetAcceptableFormats(std::vector<qel_FourCC>& codes)
{
    // Each code offered here has a branch in MakeDropCommand; a code added without one would be
    // accepted and then produce no command.
    codes.push_back(kAttributeFormat);
    codes.push_back(vl_CDataSourceFormat::kFormat);
}

bool vl_CMTDragDropHeaderView::FeedbackFollowsMouse(const qel_CPoint& point)
{
    // Compares positions, not points, so moving between two categories of the same attribute
    // leaves the feedback alone and only crossing into another attribute renews it.
    return GetDropPosition(point) != GetDropPosition(mHighlightPoint);
}

void vl_CMTDragDropHeaderView::ShowFeedback(qel_CDragClient& drag, const qel_CPoint& point)
{
    // Stored before the base class is called, because GetFeedbackRect works from mHighlightPoint
    // and would otherwise give the rectangle of the previous point.
    mHighlightPoint = point;
    qel_MDroppableView::ShowFeedback(drag, point);
}

void vl_CMTDragDropHeaderView::HideFeedback(qel_CDragClient& drag, const qel_CPoint& point)
{
    // The frame drawn at the point is drawn again, which inverts it away.
    mHighlightPoint = point;
    qel_MDroppableView::HideFeedback(drag, point);
}

qel_CRect vl_CMTDragDropHeaderView::GetFeedbackRect() const
{
    const vl_CMTHeaderLayout* layout = GetHeaderLayout();
    if (layout == nullptr)
        return qel_CRect();
    return layout->GetAttributeRect(GetDropPosition(mHighlightPoint));
}

qel_CCommand* vl_CMTDragDropHeaderView::MakeDropCommand(qel_CReadStream& stream, qel_FourCC code)
{
    const vl_CMTHeaderLayout* layout = GetHeaderLayout();
    // A collection needs neither a layout nor a position, so it is handled before the layout is
    // tested.
    if (code == vl_CDataSourceFormat::kFormat && mComponent != nullptr && qel_CView::GetCommandOwner() != nullptr) {
        std::unique_ptr<vl_CCollectionForTblCmd> command =
            vl_CCollectionForTblCmd::Make(qel_CView::GetCommandOwner(), *mComponent, stream);
        // Accumulates over the calls of one drop: a later refusal does not cancel an earlier
        // success. The release below gives null for a refused drop and otherwise passes ownership
        // to the caller.
        mDropped = mDropped || command != nullptr;
        return command.release();
    }
    if (code != kAttributeFormat || mComponent == nullptr || layout == nullptr || qel_CView::GetCommandOwner() == nullptr)
        return nullptr;
    // Without a drop point there is no attribute to replace, and the dropped ones are appended.
    const int32_t position = GetDropPoint() ? GetDropPosition(*GetDropPoint()) : vl_CMTHeaderLayout::kNoPosition;
    std::unique_ptr<vl_CInternalizeAttForTblCmd> command = vl_CInternalizeAttForTblCmd::Make(
        qel_CView::GetCommandOwner(), *mComponent, TableFrameOf(*this), stream, layout->GetAxis(), position);
    mDropped = mDropped || command != nullptr;
    return command.release();
}

void vl_CMTDragDropHeaderView::EndReceive(qel_CDragClient& drag, bool result)
{
    qel_MDroppableView::EndReceive(drag, result);
    // Both conditions are needed: the drop must have succeeded and a command must have come from
    // it. The flag is cleared even after a failure, so that the next drop does not inherit it.
    if (result && mDropped)
        qel_USound::PlaySoundResource(kDropSound);
    mDropped = false;
}

bool vl_CMTDragDropHeaderView::CanDragCell(const qel_STableCell& cell) const
{
    const vl_CMTHeaderLayout* layout = GetHeaderLayout();
    // Only an attribute name on an occupied axis can be dragged; category cells and the header of
    // an empty axis just take the click.
    return layout != nullptr && GetModel().IsAxisOccupied(layout->GetAxis()) && layout->IsAttributeCell(cell);
}

bool vl_CMTDragDropHeaderView::ClickCell(const qel_CMouseEvent& event, const qel_CPoint& point,
                                         const qel_STableCell& cell)
{
    // The click selects the attribute first; moving the mouse then drags it out.
    vl_CMTHeaderView::ClickCell(event, point, cell);
    if (!CanDragCell(cell))
        return false;
    qel_MDraggableView::TrackDrag(*this, event);
    // True says that a drag was tracked, whether or not anything accepted it.
    return true;
}

void vl_CMTDragDropHeaderView::GetOfferedFormats(std::vector<qel_FourCC>& codes)
{
    codes.push_back(kAttributeFormat);
    codes.push_back(kTextFormat);
}

void vl_CMTDragDropHeaderView::WriteFormat(qel_CWriteStream& stream, qel_FourCC code)
{
    // Neither the dragged cell nor its attribute is passed on, so the content must tell from its
    // own state what to write. Without a component or content, nothing is written.
    if (mComponent != nullptr && mComponent->GetMeasuresContent() != nullptr)
        mComponent->GetMeasuresContent()->WriteAttributeData(code, stream);
}

void vl_CMTDragDropHeaderView::DragWillStart(qel_CDragReference& drag)
{
    qel_MDraggableView::DragWillStart(drag);
    vl_CMTLayout::ShowCursor(qel_USystemCursors::GetAppCursor129);
}

void vl_CMTDragDropHeaderView::DragEnded(qel_CDragReference& drag, bool result)
{
    qel_MDraggableView::DragEnded(drag, result);
    // Restores the cursor that the layout shows over attribute names, whatever the outcome of the
    // drag.
    vl_CMTLayout::ShowCursor(qel_USystemCursors::GetAppCursor128);
}

void vl_CMTDragDropHeaderView::GetDragSourceRecord(const qel_CMouseEvent& event, qel_SDragSourceRecord& record)
{
    qel_MDraggableView::GetDragSourceRecord(event, record);
    // Set after the base class has filled the record, so that this value stands. GetTargetRecord
    // uses the same ID, which lets source and target be compared by document.
    record.component = DocumentOwnerID(mComponent);
}

qel_MCommandOwner* vl_CMTDragDropHeaderView::GetCommandOwner() const { return qel_CView::GetCommandOwner(); }

void vl_CMTDragDropHeaderView::GetTargetRecord(qel_SDragSourceRecord& record) const
{
    qel_MDroppableView::GetTargetRecord(record);
    record.component = DocumentOwnerID(mComponent);
}

vl_CMTCornerView::vl_CMTCornerView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                   vl_CMTModel& model, vl_CMeasuresTableComponent* component)
    : qel_CSuperView(superView, frame, viewId), mModel(model), mComponent(component)
{
}

void vl_CMTCornerView::CreateSubviews()
{
    // Makes a second call harmless. The two arrows are created together, so testing mColumnArrow
    // alone answers for both here and in the methods below.
    if (mColumnArrow != nullptr)
        return;
    const qel_CRect none(0, 0, 0, 0);
    mColumnArrow = new vl_CDropArrowView(this, none, *this, vl_CDropArrowView::kColumnArrowIcon, 0);
    mRowArrow = new vl_CDropArrowView(this, none, *this, vl_CDropArrowView::kRowArrowIcon, 1);
    mColumnArrow->SetShown(false);
    mRowArrow->SetShown(false);
    PositionDropArrows();
}

void vl_CMTCornerView::SizeChanged(const qel_CPoint& oldSize)
{
    qel_CSuperView::SizeChanged(oldSize);
    PositionDropArrows();
}

void vl_CMTCornerView::PositionDropArrows()
{
    // A size change can come before the arrows exist; CreateSubviews places them itself once they
    // do.
    if (mColumnArrow == nullptr)
        return;
    const double side = vl_CMTModel::GetDropArrowSize();
    const qel_CRect bounds = GetLocalBounds();
    const double top = (bounds.top + bounds.bottom) / 2 - side / 2;
    constexpr double kInset = 2;
    // Both arrows are centred vertically and inset by 2 from their own edge. In a box 100 wide and
    // 40 high with a side of 16, top is 20 - 8 = 12, the column arrow runs from 82 to 98 and the
    // row arrow from 2 to 18.
    mColumnArrow->SetFrame(qel_CRect(bounds.right - kInset - side, top, bounds.right - kInset, top + side));
    mRowArrow->SetFrame(qel_CRect(bounds.left + kInset, top, bounds.left + kInset + side, top + side));
}

qel_CView* vl_CMTCornerView::FindSubviewAt(const qel_CPoint& point, bool visibleOnly)
{
    // Both searches give the same answer. The class name in the call keeps it on this class's
    // version even if a subclass overrides it.
    return vl_CMTCornerView::FindDeepestSubviewAt(point, visibleOnly);
}

qel_CView* vl_CMTCornerView::FindDeepestSubviewAt(const qel_CPoint& point, bool visibleOnly)
{
    if ((visibleOnly && !IsVisibleInHierarchy()) || !ContainsPoint(point))
        return nullptr;
    // The arrows are small, but during a drag the whole box is their drop area.
    if (mColumnArrow != nullptr && mColumnArrow->IsShown())
        return AxisAt(WindowToLocal(point)) == 0 ? static_cast<qel_CView*>(mColumnArrow) : mRowArrow;
    // With the arrows hidden the box itself is hit, and so it receives the mouse press that clears
    // the selection.
    return this;
}

// Besides making the arrows visible, this redirects hit testing: until HideDropArrows is called, a
// point anywhere in the box finds one of them and not the box.
void vl_CMTCornerView::ShowDropArrows()
{
    if (mColumnArrow == nullptr)
        return;
    mColumnArrow->SetShown(true);
    mRowArrow->SetShown(true);
}

void vl_CMTCornerView::HideDropArrows()
{
    if (mColumnArrow == nullptr)
        return;
    mColumnArrow->SetShown(false);
    mRowArrow->SetShown(false);
}

// Takes canvas coordinates, while FindDeepestSubviewAt starts from window coordinates. Each
// converts to local ones first, since AxisAt compares against the view's own size.
int32_t vl_CMTCornerView::GetDropAxis(const qel_CPoint& point) const { return AxisAt(CanvasToLocal(point)); }

int32_t vl_CMTCornerView::AxisAt(const qel_CPoint& local) const
{
    const qel_CPoint size = GetSize();
    // Avoids dividing by zero in a collapsed box; the column axis is the default.
    if (size.x <= 0 || size.y <= 0)
        return 0;
    // Splits the box along the diagonal from top left to bottom right. In a box of 100 by 50, the
    // point (80, 10) compares 0.2 with 0.8 and gives columns, while (20, 40) compares 0.8 with 0.2
    // and gives rows. A point exactly on the diagonal counts as rows.
    return local.y / size.y < local.x / size.x ? 0 : 1;
}

void vl_CMTCornerView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    qel_CRect box = GetLocalBounds();
    // Puts the top edge of the frame one unit above the view's bounds; the other three edges stay
    // on them.
    box.top -= 1;
    DrawFramedBox(context, box, vl_CMTHeaderLayout::kLightShade);
    // The prompt is shown only while the model has no case source.
    if (mModel.HasCaseSource())
        return;
    context.DrawString(vl_CMTModel::GetDropPromptText(),
                       qel_CPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2), GetDefaultTextFont(),
                       qel_CTextAlignment(2, 48));
}

bool vl_CMTCornerView::HandleMouseDown(const qel_CMouseEvent&)
{
    mModel.ClearSelection();
    return true;
}

void vl_CMTCornerView::GetAcceptableFormats(std::vector<qel_FourCC>& codes)
{
    codes.push_back(vl_CMTDragDropHeaderView::kAttributeFormat);
    codes.push_back(vl_CDataSourceFormat::kFormat);
}

qel_CCommand* vl_CMTCornerView::MakeDropCommand(qel_CReadStream& stream, qel_FourCC code)
{
    qel_MCommandOwner* owner = qel_CView::GetCommandOwner();
    if (owner == nullptr)
        return nullptr;
    qel_CCommand* command = nullptr;
    // A code that matches neither branch leaves the command null, which counts as a refused drop.
    // An attribute without a drop point goes to the column axis.
    if (code == vl_CDataSourceFormat::kFormat)
        command = MakeCollectionDropCommand(owner, stream);
    else if (code == vl_CMTDragDropHeaderView::kAttributeFormat)
        command = MakeAttributeDropCommand(owner, *this, stream, GetDropPoint() ? GetDropAxis(*GetDropPoint()) : 0);
    // Recorded here and not in the two helpers, so a command obtained by calling a helper directly
    // does not set off this view's sound.
    mDropped = mDropped || command != nullptr;
    return command;
}

bool vl_CMTCornerView::DrawsFromCollection() const { return mModel.HasCaseSource(); }

uint32_t vl_CMTCornerView::GetComponentID() const { return DocumentOwnerID(mComponent); }

qel_CCommand* vl_CMTCornerView::MakeAttributeDropCommand(qel_MCommandOwner* owner, qel_CView& dropView,
                                                         qel_CReadStream& stream, int32_t axis)
{
    if (mComponent == nullptr || owner == nullptr)
        return nullptr;
    // The frame is looked up from the view that took the drop, which need not be this one. The
    // corner knows an axis but no attribute under the point, hence kNoPosition: the attributes are
    // appended and none is replaced.
    return vl_CInternalizeAttForTblCmd::Make(owner, *mComponent, TableFrameOf(dropView), stream, axis,
                                             vl_CInternalizeAttForTblCmd::kNoPosition)
        .release();
}

qel_CCommand* vl_CMTCornerView::MakeCollectionDropCommand(qel_MCommandOwner* owner, qel_CReadStream& stream)
{
    if (mComponent == nullptr || owner == nullptr)
        return nullptr;
    return vl_CCollectionForTblCmd::Make(owner, *mComponent, stream).release();
}

void vl_CMTCornerView::EndReceive(qel_CDragClient& drag, bool result)
{
    qel_MDroppableView::EndReceive(drag, result);
    if (result && mDropped)
        qel_USound::PlaySoundResource(kDropSound);
    // Cleared on every path, as in the header view, so one drop's success cannot sound for the
    // next.
    mDropped = false;
}

void vl_CMTCornerView::GetTargetRecord(qel_SDragSourceRecord& record) const
{
    qel_MDroppableView::GetTargetRecord(record);
    record.component = DocumentOwnerID(mComponent);
}
