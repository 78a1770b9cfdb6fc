/*
 * Draws one line of text per role of the current test and turns mouse positions into roles for
 * selecting, dragging and dropping. Nothing about the rows is cached except the text height:
 * GetRowRect and GetRoleAt work them out from the model's test on each call, so a replaced test
 * needs only a redraw. Presses and context clicks set the model's selected role, which a drag out
 * then draws on. A drop keeps its own role in mDropRole, from feedback through to the command.
 */
#include "vl_CAttributePanel.h"

#include "qel_CCanvas.h"
#include "qel_CFrameView.h"
#include "qel_CGraphicsContext.h"
#include "qel_CMenu.h"
#include "qel_CReadStream.h"
#include "qel_CStdFonts.h"
#include "qel_CSystemEvent.h"
#include "qel_CViewContext.h"
#include "qel_SDragSourceRecord.h"
#include "qel_UEventServices.h"
#include "qel_USound.h"
#include "vl_CAttributeForTestCmd.h"
#include "vl_CAttributeFormat.h"
#include "vl_CStatComponent.h"
#include "vl_CStatContent.h"
#include "vl_CStatModel.h"
#include "vl_CStatTest.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kMargin = 4;

// Attribute drags name the document they come from, as every view that takes attributes
// checks.
uint32_t DocumentOwnerID(const bdl_CComponent* component)
{
    // An ID of 0 stands for a missing component or a component without an owner.
    return component != nullptr && component->GetOwner() != nullptr ? component->GetOwner()->GetOwnerID() : 0;
}
}  // namespace

vl_CAttributePanel::vl_CAttributePanel(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                       vl_CStatModel& model, vl_CStatComponent* component)
    : qel_CView(superView, frame, viewId), mModel(model), mComponent(component)
{
    for (const qel_FourCC code : {kNotifyStatSelectionChanged, kNotifyStatStateChanged, kNotifyStatTestReplaced})
        ListenTo(&mModel, code);
    // Until this has run the text height is 0 and every row is only as high as the margin.
    MeasureRowText();
}

vl_CAttributePanel::~vl_CAttributePanel() = default;

void vl_CAttributePanel::MeasureRowText()
{
    mRowTextHeight = qel_CGraphicsContext::MeasureStringOffscreen("Xy", GetDefaultTextFont()).y;
}

double vl_CAttributePanel::GetPreferredHeight() const
{
    // With a text height of 14, three rows need 3 * 18 + 4 = 58.
    return mModel.GetTest().GetPanelRowCount() * (mRowTextHeight + kMargin) + kMargin;
}

qel_CRect vl_CAttributePanel::GetRowRect(int32_t role) const
{
    const vl_CStatTest& test = mModel.GetTest();
    const int32_t row = test.GetPanelRowOfRole(role);
    if (row < 0 || row >= test.GetPanelRowCount())
        return qel_CRect();
    const double width = GetSize().x;
    const double step = mRowTextHeight + kMargin;
    // With a text height of 14 the step is 18, so row 1 spans 22 to 40. The gap below each text
    // belongs to its row, which leaves no dead space between rows.
    return qel_CRect(0, kMargin + row * step, width, kMargin + (row + 1) * step);
}

int32_t vl_CAttributePanel::GetRoleAt(const qel_CPoint& local) const
{
    const vl_CStatTest& test = mModel.GetTest();
    const int32_t rows = test.GetPanelRowCount();
    const qel_CPoint size = GetSize();
    // The right and bottom edges are already outside.
    if (rows <= 0 || local.x < 0 || local.y < 0 || local.x >= size.x || local.y >= size.y)
        return -1;
    // With a step of 18, y = 30 gives 26 / 18 = 1.4, so row 1, and y = 2 gives -0.1, which
    // truncates to row 0. The clamp below catches points under the last row.
    const int32_t row = static_cast<int32_t>(std::trunc((local.y - kMargin) / (mRowTextHeight + kMargin)));
    return test.GetRoleOfPanelRow(std::clamp(row, 0, rows - 1));
}

void vl_CAttributePanel::GetRowText(int32_t role, qel_CString& text) const
{
    qel_CString label, kind, names;
    mModel.GetRoleLabel(role, label);
    mModel.GetRoleHint(role, kind);
    mModel.GetRoleAttributeNames(role, names);
    text = label + " (" + kind + "): " + names;
}

void vl_CAttributePanel::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    const qel_CTextStyle& font = GetDefaultTextFont();
    const vl_CStatTest& test = mModel.GetTest();
    for (int32_t line = 0; line < test.GetPanelRowCount(); ++line) {
        // The row goes to a role here and GetRowRect takes that role back to a row, so the test's
        // two mappings must be inverses or lines would be drawn in the wrong place.
        const int32_t role = test.GetRoleOfPanelRow(line);
        const qel_CRect row = GetRowRect(role);
        qel_CString text;
        GetRowText(role, text);
        context.DrawString(text, qel_CPoint(row.left + 1, (row.top + row.bottom) / 2), font, qel_CTextAlignment(0, 48));
    }
    const int32_t selected = mModel.GetSelectedRole();
    // With no role selected, or a selected role that has no row in this test, no frame is drawn.
    const int32_t selectedRow = selected >= 0 ? test.GetPanelRowOfRole(selected) : -1;
    if (selectedRow >= 0 && selectedRow < test.GetPanelRowCount())
        context.DrawRect(GetRowRect(selected), kDrawFrame);
}

bool vl_CAttributePanel::HandleMouseDown(const qel_CMouseEvent& event)
{
    const int32_t role = GetRoleAt(CanvasToLocal(event.GetLocalWhere()));
    if (role < 0)
        return false;
    // The selection must be set before the drag is considered: both the check below and the data
    // written for the drag depend on the model's selected role.
    mModel.SelectRole(role);
    Invalidate();
    if (mModel.HasSelectableReference())
        qel_MDraggableView::TrackDrag(*this, event);
    // The press counts as handled even when the role holds nothing to drag.
    return true;
}

bool vl_CAttributePanel::AdjustCursor(const qel_CPoint& point)
{
    // The point comes in the coordinates of the frame view holding the panel (the test
    // object's frame), not in the page's as the mouse events' do.
    qel_CPoint where = point;
    if (const qel_CFrameView* frame = GetFrameView()) {
        const qel_CPoint origin = frame->GetLocationInCanvas();
        where = qel_CPoint(point.x + origin.x, point.y + origin.y);
    }
    const int32_t role = GetRoleAt(CanvasToLocal(where));
    if (role < 0)
        return false;
    vl_CAttributeReference first;
    mModel.GetFirstInRole(role, first);
    if (first.IsNull())
        return false;
    qel_MEventServices::Get().SetCursor(kDraggableCursor);
    return true;
}

void vl_CAttributePanel::DragWillStart(qel_CDragReference& drag)
{
    qel_MDraggableView::DragWillStart(drag);
    // Set after the base call, so that this cursor is the last one chosen.
    qel_MEventServices::Get().SetCursor(kDraggingCursor);
}

void vl_CAttributePanel::DragEnded(qel_CDragReference& drag, bool result)
{
    qel_MDraggableView::DragEnded(drag, result);
    qel_MEventServices::Get().SetCursor(kDraggableCursor);
}

std::unique_ptr<qel_CPopupMenu> vl_CAttributePanel::CreateContextMenu(const qel_CMouseEvent& event)
{
    const int32_t role = GetRoleAt(CanvasToLocal(event.GetLocalWhere()));
    // A click outside every row keeps the present selection.
    if (role >= 0) {
        mModel.SelectRole(role);
        Invalidate();
    }
    return nullptr;
}

void vl_CAttributePanel::ReceiveNotification(qel_CNotification&)
{
    Invalidate();
}

void vl_CAttributePanel::GetOfferedFormats(std::vector<qel_FourCC>& codes)
{
    codes.push_back(kAttributeFormat);
    codes.push_back(kTextFormat);
}

void vl_CAttributePanel::WriteFormat(qel_CWriteStream& stream, qel_FourCC code)
{
    // Without a component or its content nothing is written to the stream.
    if (mComponent != nullptr && mComponent->GetStatContent() != nullptr)
        mComponent->GetStatContent()->WriteForStorage(stream, bdl_CStorageSpec(0, code));
}

void vl_CAttributePanel::GetDragSourceRecord(const qel_CMouseEvent& event, qel_SDragSourceRecord& record)
{
    qel_MDraggableView::GetDragSourceRecord(event, record);
    record.component = DocumentOwnerID(mComponent);
}

qel_MCommandOwner* vl_CAttributePanel::GetCommandOwner() const { return qel_CView::GetCommandOwner(); }

void vl_CAttributePanel::GetAcceptableFormats(std::vector<qel_FourCC>& codes)
{
    codes.push_back(kAttributeFormat);
}

bool vl_CAttributePanel::FeedbackFollowsMouse(const qel_CPoint& point)
{
    // Movement within one row gives the same role, so the highlight stays as it is.
    return GetRoleAt(CanvasToLocal(point)) != mDropRole;
}

void vl_CAttributePanel::ShowFeedback(qel_CDragClient& drag, const qel_CPoint& point)
{
    // The role is stored before the base call because GetFeedbackRect reads it, and a rectangle
    // asked for during that call must be the new row's.
    mDropRole = GetRoleAt(CanvasToLocal(point));
    qel_MDroppableView::ShowFeedback(drag, point);
}

qel_CRect vl_CAttributePanel::GetFeedbackRect() const
{
    // When the mouse is over no role, the whole panel is the feedback area.
    return mDropRole >= 0 ? GetRowRect(mDropRole) : GetLocalBounds();
}

qel_CCommand* vl_CAttributePanel::MakeDropCommand(qel_CReadStream& stream, qel_FourCC code)
{
    if (code != kAttributeFormat || mComponent == nullptr || qel_CView::GetCommandOwner() == nullptr)
        return nullptr;
    // The actual drop point decides; the role last highlighted stands in only when there is no
    // such point.
    const int32_t role = GetDropPoint() ? GetRoleAt(CanvasToLocal(*GetDropPoint())) : mDropRole;
    if (role < 0)
        return nullptr;
    vl_CAttributeFormat dropped;
    dropped.Read(stream);
    std::unique_ptr<vl_CAttributeForTestCmd> command =
        vl_CAttributeForTestCmd::MakeForDrop(qel_CView::GetCommandOwner(), *mComponent, dropped, role, -1, -1);
    // The flag stays set once any call has made a command, so a later refusal in the same drop
    // does not clear it.
    mDropCommandMade = mDropCommandMade || command != nullptr;
    // Ownership passes to the caller with the raw pointer.
    return command.release();
}

void vl_CAttributePanel::EndReceive(qel_CDragClient& drag, bool result)
{
    qel_MDroppableView::EndReceive(drag, result);
    if (result && mDropCommandMade)
        qel_USound::PlaySoundResource(kDropSound);
    // Cleared after failed drops as well, so that an earlier command cannot cause a sound at the
    // end of the next drop.
    mDropCommandMade = false;
}

void vl_CAttributePanel::GetTargetRecord(qel_SDragSourceRecord& record) const
{
    qel_MDroppableView::GetTargetRecord(record);
    record.component = DocumentOwnerID(mComponent);
}
