/*
 * Keeps a private copy of a formula, draws it in a strip and relays what the formula editor
 * reports about it. SetFormula, EditInWindow and ReceiveNotification replace the copy and then
 * work out the preferred size again, while the frame itself moves only in FitHeight. Measuring and
 * drawing share one fallback, the formula's text where it cannot be laid out, and must stay in
 * step. A double click only posts a command. EditInWindow names the bar as the editor's receiver,
 * so the window's notices reach ReceiveNotification.
 */
#include "vl_CFormulaBarView.h"

#include "qel_CCursor.h"
#include "qel_CGraphicsContext.h"
#include "qel_CHostWindow.h"
#include "qel_CMenu.h"
#include "qel_CPen.h"
#include "qel_CResourceFile.h"
#include "qel_CStdFonts.h"
#include "qel_CSystemEvent.h"
#include "qel_CViewContext.h"
#include "qel_UDeferredCommands.h"
#include "qel_UStringLists.h"
#include "qel_USystemCursors.h"
#include "vl_CFormula.h"
#include "vl_CFormulaEditWindow.h"
#include "vl_MFormulaEditorService.h"
#include "vl_UFormulaDrawing.h"
#include "vl_UResourceIDs.h"

#include <algorithm>

namespace {

constexpr int16_t kErrorTexts = vl_UResourceIDs::kEvaluationErrorsList;
constexpr int32_t kNameNotRecognized = 1;
// qel_CRect alignment codes: left edge, and top or vertical centre.
constexpr uint16_t kAlignTopLeft = 0x11;
constexpr uint16_t kAlignCentredLeft = 0x41;

// Only the first colour varies between callers. The second stays white, the same as the bar's
// fill, and the transfer mode stays copy.
qel_CPenColors Pen(const qel_CColor& colour)
{
    qel_CPenColors pen;
    InitPenColors(pen, colour, qel_CColor::From8Bit(255, 255, 255), kTransferCopy);
    return pen;
}

// Measures without a canvas, so the constructor can size the bar before anything is drawn.
qel_CPoint MeasureText(const qel_CString& text)
{
    return qel_CGraphicsContext::MeasureStringOffscreen(text.c_str(), GetDefaultTextFont());
}

// The cast drops any fraction of the font's size. MeasureFormula and Draw both take the size from
// here, so the measured and the drawn formula agree.
int32_t TextSize() { return static_cast<int32_t>(GetDefaultTextFont().GetSize()); }

// The formula's size as the bar shows it: laid out, or as its text where it cannot be.
qel_CPoint MeasureFormula(const vl_CFormula& formula)
{
    if (const std::optional<qel_CPoint> size = vl_UFormulaDrawing::MeasureFormula(formula, TextSize()))
        return *size;
    return MeasureText(formula.GetShownText());
}

} // namespace

vl_CFormulaBarView::vl_CFormulaBarView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                       const vl_CFormula& formula, int32_t commandNumber, EMode mode)
    : qel_CSuperView(superView, frame, viewId), mFormula(std::make_unique<vl_CFormula>(formula)),
      mCommandNumber(commandNumber), mMode(mode)
{
    UpdatePreferredSize();
}

vl_CFormulaBarView::~vl_CFormulaBarView() = default;

void vl_CFormulaBarView::SetFormula(const vl_CFormula& formula)
{
    *mFormula = formula;
    // Only the preferred size follows the new formula. An owner that wants the bar itself to grow
    // or shrink calls FitHeight afterwards.
    UpdatePreferredSize();
    Invalidate();
}

void vl_CFormulaBarView::SetPlaceholder(const qel_CString& text)
{
    // The preferred size does not depend on the placeholder, so a redraw is enough.
    mPlaceholder = text;
    Invalidate();
}

void vl_CFormulaBarView::UpdatePreferredSize()
{
    // The 4 by 4 is a margin around the formula: one measuring 80 by 15 gives 84 by 19, and an
    // empty formula leaves just 4 by 4.
    qel_CPoint size(4, 4);
    if (!mFormula->IsEmpty()) {
        const qel_CPoint text = MeasureFormula(*mFormula);
        size.x += text.x;
        size.y += text.y;
    }
    SetPreferredSize(size);
}

void vl_CFormulaBarView::FitHeight()
{
    UpdatePreferredSize();
    // The super view's limit comes after the clamp and wins over the minimum. A preferred height
    // of 75 becomes 60, then 40 in a super view 40 high; in one only 12 high the bar is 12, below
    // kMinHeight.
    double height = std::clamp(GetPreferredSize().y, kMinHeight, kMaxHeight);
    if (const qel_CSuperView* super = GetSuperView())
        height = std::min(height, super->GetSize().y);
    qel_CRect frame = GetFrameInSuper();
    // Only the top moves: with the bottom at 300 and a height of 45 the top goes to 255.
    frame.top = frame.bottom - height;
    SetFrame(frame);
}

bool vl_CFormulaBarView::EditInWindow(const qel_CString& title)
{
    // The editor works on a copy of its own, so mFormula is not touched by edits in progress and
    // ReceiveNotification can replace it while the editor runs.
    vl_CFormula edited(*mFormula);
    const bool accepted = RunFormulaEditor(GetPlatformWindow(), edited, title, qel_CString(), this, nullptr, true);
    if (accepted) {
        *mFormula = edited;
        UpdatePreferredSize();
    }
    Invalidate();
    // Sent last, so a receiver that calls GetFormula finds the accepted formula already in place.
    Notify(accepted ? kNotifyAccepted : kNotifyCancelled);
    return accepted;
}

bool vl_CFormulaBarView::HasUnknownNames() const
{
    return !mFormula->IsEmpty() && mFormula->HasUnboundNames();
}

bool vl_CFormulaBarView::HandleMouseDown(const qel_CMouseEvent& event)
{
    // True means the click is used up here. In kInWindow that holds for single clicks too, and for
    // a double click on a bar whose command is 0, which posts nothing.
    switch (mMode) {
    case EMode::kPassive:
        return false;
    case EMode::kDisplay:
        return true;
    case EMode::kInWindow:
        // The command runs after the click, as a menu command along the window's chain
        // from the bar, where the owner's edit-formula handler takes it.
        if (event.GetClickCount() > 1 && mCommandNumber != 0) {
            BecomeTarget(true);
            // Naming the window ties the command to it. A bar without a platform window falls back
            // to a post that names none.
            if (const qel_CHostWindow* window = GetPlatformWindow())
                qel_UDeferredCommands::PostCommandForWindow(*window, mCommandNumber);
            else
                qel_UDeferredCommands::PostCommand(mCommandNumber);
        }
        return true;
    }
    return false;
}

std::unique_ptr<qel_CPopupMenu> vl_CFormulaBarView::CreateContextMenu(const qel_CMouseEvent&)
{
    // The bar becomes the target even when its command has no menu and the answer is null.
    BecomeTarget(true);
    if (mCommandNumber == kFormulaCommand)
        return std::make_unique<qel_CPopupMenu>(qel_CResourceFile::Get(), kFormulaMenuID);
    if (mCommandNumber == kFilterCommand)
        return std::make_unique<qel_CPopupMenu>(qel_CResourceFile::Get(), kFilterMenuID);
    return nullptr;
}

bool vl_CFormulaBarView::AdjustCursor(const qel_CPoint&)
{
    qel_USystemCursors::GetArrowCursor().Set();
    return true;
}

void vl_CFormulaBarView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    const qel_CRect bounds = GetLocalBounds();
    // The whole bar is painted white first, so nothing of an earlier formula, placeholder or
    // warning stays behind the new drawing.
    context.DrawRect(bounds, kDrawFill, Pen(qel_CColor::From8Bit(255, 255, 255)));
    qel_CRect inside = bounds;
    // Three pixels go on the left and one on each other side: a bar of 200 by 20 leaves 196 by 18
    // for the formula.
    inside.Inset(3, 1, 1, 1);
    const qel_CTextAlignment topLeft(kAlignLeft, kAlignTop);

    if (mFormula->IsEmpty()) {
        if (!mPlaceholder.empty())
            context.DrawString(mPlaceholder.c_str(), qel_CPoint(inside.left, inside.top), GetDefaultTextFont(), topLeft,
                               1, Pen(qel_CColor::From8Bit(0, 0, 0)));
        return;
    }
    const qel_CPoint size = MeasureFormula(*mFormula);
    // Left and centred on the height; taller than the bar, the top of the formula shows
    // and the rest is cut.
    qel_CRect place(0, 0, size.x, size.y);
    // Only the text fallback below uses this position; the laid-out formula is given the whole
    // inner rectangle and is placed by the drawing call.
    qel_CRect::AlignBestFit(inside, kAlignTopLeft, kAlignCentredLeft, place);
    vl_UFormulaDrawing::SPlacement placement;
    placement.textSize = TextSize();
    if (!vl_UFormulaDrawing::DrawFormulaInRect(context, *mFormula, inside, placement))
        context.DrawString(mFormula->GetShownText().c_str(), place.TopLeft(), GetDefaultTextFont(), topLeft, 1,
                           Pen(qel_CColor::From8Bit(0, 0, 0)));

    if (mCommandNumber == kFilterCommand && HasUnknownNames()) {
        const qel_CString warning = qel_CStringListItem(kErrorTexts, kNameNotRecognized).GetString();
        const double width = MeasureText(warning).x;
        // The warning ends 2 pixels before the right edge unless the formula is in the way. With
        // the edge at 300 and a warning 120 wide it starts at 178 beside a formula 100 wide, but
        // at 206 beside one 200 wide, since that formula ends at 203.
        const double left = std::max(bounds.right - 2 - width, size.x + 6);
        context.DrawString(warning.c_str(), qel_CPoint(left, bounds.GetHeight() / 2.0), GetDefaultTextFont(),
                           qel_CTextAlignment(kAlignLeft, kAlignMiddle), 1, Pen(qel_CColor::From8Bit(255, 0, 0)));
    }
}

void vl_CFormulaBarView::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    // The copy is taken before the notice is passed on, so receivers already see the new formula.
    // An accept from a sender that is not a formula editor window changes nothing here and is just
    // passed on.
    if (code == kNotifyAccepted)
        if (const auto* window = dynamic_cast<const vl_CFormulaEditWindow*>(notification.GetSender())) {
            *mFormula = window->GetFormula();
            UpdatePreferredSize();
            Invalidate();
        }
    // These four codes travel on to the bar's own receivers; other codes stop here.
    switch (code) {
    case kNotifyAccepted:
    case kNotifyChanged:
    case kNotifyCancelled:
    case kNotifyDeactivated: {
        // A notification of our own: broadcasting the one received would make the bar its
        // sender for the window's receivers still to come.
        qel_CNotification passedOn(notification.GetCode());
        Broadcast(passedOn);
        break;
    }
    default:
        break;
    }
}
