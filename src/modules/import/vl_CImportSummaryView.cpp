/*
 * Lays out and draws the bottom pane of a module's panel and runs its request button. Both views
 * listen to the origin and to its collection: a changed choice fetches the request's text again,
 * and a changed request state or lock runs the strip's Update. Texts are asked of the origin by
 * four-character code through ControlText. The origin is borrowed and its pointer cleared when it
 * announces its end, so later code tests for null. The subviews are made in CreateSubviews, and
 * until then Update and Layout return at once.
 */
#include "vl_CImportSummaryView.h"

#include "qel_CAsyncProgressView.h"
#include "qel_CGraphicsContext.h"
#include "qel_CPushButtonView.h"
#include "qel_CStaticTextView.h"
#include "qel_CStdFonts.h"
#include "qel_CTextAlignment.h"
#include "qel_CURLButtonView.h"
#include "qel_CViewContext.h"
#include "qel_Exceptions.h"
#include "qel_UAlerts.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CImportChoice.h"
#include "vl_COriginPanelView.h"
#include "vl_CStdImportOrigin.h"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr double kStripHeight = 32.0;
constexpr double kProgressSize = 16.0;
constexpr double kButtonRightGap = 20.0;
constexpr double kButtonBottomGap = 5.0;
constexpr int32_t kLayoutStyle = 3;
// What ends a request's text that the pane cannot hold whole.
constexpr const char* kEllipsis = "\u2026";

void FillPanelBackground(qel_CCanvas& canvas, const qel_CView& view)
{
    qel_CViewContext context(canvas, view);
    const qel_CColor background = vl_COriginPanelView::GetPanelBackgroundColor();
    qel_CPenColors fill;
    InitPenColors(fill, background, background, kTransferCopy);
    context.DrawRect(view.GetLocalBounds(), kDrawFill, fill);
}

// The standard fonts' size over 11, by which the credit line grows.
double LayoutScale()
{
    try {
        return GetStandardFonts().GetStyle(kLayoutStyle).GetSize() / 11.0;
    } catch (const std::exception&) {
        return 1.0;
    }
}

// Gives an empty text for a null origin, so that the views can go on asking after their origin has
// gone.
qel_CString ControlText(vl_CStdImportOrigin* origin, qel_FourCC code)
{
    qel_CString text;
    if (origin != nullptr)
        origin->GetControlText(code, text);
    return text;
}

// Copies character by character and does not look at the replacement again, so to may itself
// contain from. With a line feed replaced by " - ", two lines "a" and "b" become "a - b".
std::string Replaced(std::string text, char from, const std::string& to)
{
    std::string out;
    for (char c : text) {
        if (c == from)
            out += to;
        else
            out += c;
    }
    return out;
}

// Makes the receiver listen to the origin for the code and to its collection for the
// codes, and to both for their end; answers the collection's notifier (null for none).
qel_MNotifier* Follow(qel_MReceiver& receiver, vl_CStdImportOrigin& origin, qel_FourCC originCode,
                      std::initializer_list<qel_FourCC> collectionCodes)
{
    receiver.ListenTo(&origin, originCode);
    receiver.ListenTo(&origin, kNotifyNotifierDying);
    // The collection is asked for once, here. The origin must already be attached to it when the
    // view is made, or lock and case changes do not reach the view.
    vl_CCaseDataNode* collection = origin.GetCollection();
    if (collection == nullptr)
        return nullptr;
    qel_MNotifier* notifier = collection->AsNotifier();
    for (qel_FourCC code : collectionCodes)
        receiver.ListenTo(notifier, code);
    receiver.ListenTo(notifier, kNotifyNotifierDying);
    return notifier;
}

} // namespace

// ---- vl_CMakeRequestView

vl_CMakeRequestView::vl_CMakeRequestView(qel_CSuperView* superView, const qel_CRect& bounds,
                                         vl_CStdImportOrigin& origin)
    : qel_CSuperView(superView, bounds, 0), mOrigin(&origin)
{
    // The notifier is kept to be compared with a sender in ReceiveNotification; nothing is called
    // through it.
    mCollection = Follow(*this, origin, vl_CConfigurationOrigin::kRequestStateChanged, {kNotifyLockChanged});
}

void vl_CMakeRequestView::CreateSubviews()
{
    mButton = new qel_CPushButtonView(this, qel_CRect(), kSubmitButtonID, ControlText(mOrigin, kSubmitButtonID));
    mButton->SetBinding(0x35);
    mProgress = new qel_CAsyncProgressView(this, qel_CRect(0, 0, kProgressSize, kProgressSize),
                                           vl_COriginPanelView::GetPanelBackgroundColor(), kProgressID);
    // A click comes back as kNotifyViewChanged from the button, which ReceiveNotification passes
    // to Press.
    ListenTo(mButton, kNotifyViewChanged);
    Update();
}

void vl_CMakeRequestView::SizeChanged(const qel_CPoint& oldSize)
{
    qel_CSuperView::SizeChanged(oldSize);
    Update();
}

qel_CString vl_CMakeRequestView::GetStatusText() const
{
    return ControlText(mOrigin, vl_CConfigurationOrigin::kStatusText);
}

void vl_CMakeRequestView::Update()
{
    if (mButton == nullptr || mProgress == nullptr)
        return;
    const vl_CCaseDataNode* collection = mOrigin != nullptr ? mOrigin->GetCollection() : nullptr;
    // Without a collection the strip counts as locked, so the button is disabled.
    const bool locked = collection == nullptr || collection->IsLocked(vl_CCaseDataNode::kLockValues);
    mButton->SetEnabled(mOrigin != nullptr && mOrigin->IsControlEnabled(kSubmitButtonID) && !locked);
    // The title is set before the preferred size is asked for, so that the size belongs to the new
    // title.
    mButton->SetTitle(ControlText(mOrigin, kSubmitButtonID));
    const qel_CPoint wanted = mButton->GetPreferredSize();
    // The button grows for a longer title but does not shrink for a shorter one, so it keeps its
    // place when the title changes: at 80 wide with 95 wanted it becomes 95, and stays 95 when 70
    // is wanted next.
    const double width = std::max(mButton->GetSize().x, wanted.x);
    const qel_CRect b = GetLocalBounds();
    const double right = b.right - kButtonRightGap;
    const double bottom = b.bottom - kButtonBottomGap;
    // In a strip 300 by 32, a button of 80 by 20 runs from 200 to 280 across and from 7 to 27
    // down. Its centre is then 17, and the indicator stands from 9 to 25.
    const qel_CRect button(right - width, bottom - wanted.y, right, bottom);
    mButton->SetFrame(button);
    const double centre = (button.top + button.bottom) / 2;
    mProgress->SetFrame(qel_CRect(5, centre - kProgressSize / 2, 5 + kProgressSize, centre + kProgressSize / 2));
    mProgress->SetShown(mOrigin != nullptr && mOrigin->IsBusy());
    // During a transfer the strip is drawn at once, so that the status keeps up with it; otherwise
    // it is marked and drawn with the next update.
    if (mOrigin != nullptr && mOrigin->IsTransferring())
        RedrawRectNow(GetLocalBounds(), true);
    else
        Invalidate();
}

void vl_CMakeRequestView::Draw(qel_CCanvas& canvas)
{
    FillPanelBackground(canvas, *this);
    const qel_CRect b = GetLocalBounds();
    // The status text takes the room between the indicator and the button. While the indicator is
    // hidden the text starts from the left edge.
    const double left = mProgress != nullptr && mProgress->IsShown() ? mProgress->GetFrameInSuper().right : b.left;
    const double right = mButton != nullptr ? mButton->GetFrameInSuper().left : b.right;
    // The right side is held at or beyond the left, so a strip too narrow for any text gives an
    // empty box and not a reversed one.
    const qel_CRect box(left + 5, b.top + 1, std::max(left + 5, right - 5), b.bottom - 1);
    qel_CViewContext context(canvas, *this);
    context.DrawString(GetStatusText(), qel_CPoint(box.left, (box.top + box.bottom) / 2), GetDefaultTextFont(),
                       qel_CTextAlignment(kAlignLeft, kAlignMiddle), 1, vl_COriginPanelView::GetPanelTextColours());
}

void vl_CMakeRequestView::Press()
{
    if (mOrigin == nullptr || mButton == nullptr || !mButton->IsButtonEnabled())
        return;
    if (mOrigin->IsBusy()) {
        mOrigin->SetRequestState(vl_CConfigurationOrigin::kCancelled);
        return;
    }
    try {
        mOrigin->SubmitRequest(GetCommandOwner());
    } catch (const qel_XErrorReport& report) {
        // The state is set before the alert is shown, so the request does not stand as running
        // while the alert waits for an answer.
        mOrigin->SetRequestState(vl_CConfigurationOrigin::kCancelled);
        qel_UAlerts::ShowStopAlert(qel_CString(report.what()));
    } catch (...) {
        // Other exceptions are passed on to the caller, but the request is cancelled first so that
        // it is not left busy.
        mOrigin->SetRequestState(vl_CConfigurationOrigin::kCancelled);
        throw;
    }
}

void vl_CMakeRequestView::ReceiveNotification(qel_CNotification& notification)
{
    qel_MNotifier* sender = notification.GetSender();
    const uint32_t code = notification.GetCode();
    if (code == kNotifyNotifierDying) {
        // The cast gives the address of the origin's notifier part, which is what the sender is.
        // With the pointer cleared, the Update below disables the button, hides the indicator and
        // leaves title and status empty.
        if (mOrigin != nullptr && sender == static_cast<qel_MNotifier*>(mOrigin))
            mOrigin = nullptr;
        if (sender == mCollection)
            mCollection = nullptr;
        Update();
        return;
    }
    if (mButton != nullptr && sender == static_cast<qel_MNotifier*>(mButton) && code == kNotifyViewChanged) {
        Press();
        return;
    }
    if (code == vl_CConfigurationOrigin::kRequestStateChanged || code == kNotifyLockChanged)
        Update();
}

// ---- vl_CImportSummaryView

vl_CImportSummaryView::vl_CImportSummaryView(qel_CSuperView* superView, const qel_CRect& bounds,
                                             vl_CStdImportOrigin& origin)
    : qel_CSuperView(superView, bounds, 0), mOrigin(&origin)
{
    mCollection = Follow(*this, origin, vl_CImportChoice::kChoiceChanged, {kNotifyCasesInserted, kNotifyCasesRemoved});
}

void vl_CImportSummaryView::CreateSubviews()
{
    mRequestText = new qel_CStaticTextView(this, qel_CRect(), qel_CString(), GetDefaultTextFont(), kRequestTextID,
                                           qel_CTextAlignment(), vl_COriginPanelView::GetPanelTextColours());
    mRequestText->SetMargin(0);
    // The credit's texts and address are fetched once, here; a later change of choice does not ask
    // for them again.
    mCredit = new qel_CURLButtonView(this, qel_CRect(), kCreditID, ControlText(mOrigin, vl_CConfigurationOrigin::kCreditText),
                                     ControlText(mOrigin, vl_CConfigurationOrigin::kCreditURLText), qel_CString(),
                                     ControlText(mOrigin, vl_CConfigurationOrigin::kCreditURL));
    // The strip takes a reference, so the origin must still be alive when the subviews are made.
    mStrip = new vl_CMakeRequestView(this, qel_CRect(), *mOrigin);
    // The casts give the list one element type; three different pointer types in braces would not
    // compile here.
    for (qel_CView* part : {static_cast<qel_CView*>(mRequestText), static_cast<qel_CView*>(mCredit),
                            static_cast<qel_CView*>(mStrip)})
        part->SetBinding(0x35);
}

void vl_CImportSummaryView::InstallHandlers()
{
    qel_CSuperView::InstallHandlers();
    // The parts are made with empty frames and CreateSubviews does not place them, so they are
    // laid out here even if no size change follows.
    Layout();
}

void vl_CImportSummaryView::SizeChanged(const qel_CPoint& oldSize)
{
    qel_CSuperView::SizeChanged(oldSize);
    Layout();
}

void vl_CImportSummaryView::Layout()
{
    if (mRequestText == nullptr || mCredit == nullptr || mStrip == nullptr)
        return;
    const qel_CRect b = GetLocalBounds();
    // The 33 below is the strip's height and a gap of 1. In a pane 120 high at scale 1 the strip
    // runs from 88 to 120, the credit from 73 to 87 and the text from 2 to 72. Without an address
    // the credit has no height and the text reaches 86.
    mStrip->SetFrame(qel_CRect(b.left, b.bottom - kStripHeight, b.right, b.bottom));
    // A module without a credit link leaves its line to the request's text.
    const double creditTop = b.bottom - 33 - (mCredit->GetAddress().empty() ? 0 : 14 * LayoutScale());
    mCredit->SetFrame(qel_CRect(b.left, creditTop, b.right, b.bottom - 33));
    mRequestText->SetFrame(qel_CRect(b.left + 5, b.top + 2, std::max(b.left + 5, b.right - 5),
                                     std::max(b.top + 2, creditTop - 1)));
    // Comes after the frames are set, because the text is fitted to the size its view has now.
    RefreshRequestText();
}

void vl_CImportSummaryView::RefreshRequestText()
{
    if (mRequestText == nullptr)
        return;
    const std::string text = ControlText(mOrigin, vl_CConfigurationOrigin::kRequestSummary);
    const double room = mRequestText->GetSize().y;
    const double width = std::max(1.0, mRequestText->GetSize().x);
    mRequestText->SetText(qel_CString(text));
    // Testing a text also puts it into the view. When the answer is false the text tested is
    // already the one shown, which is why the two early returns below set nothing.
    const auto tooTall = [this, width, room](const std::string& shown) {
        mRequestText->SetText(qel_CString(shown));
        // A height up to 6 over the room still passes: with room for 40, a text measuring 46 fits
        // and one measuring 47 does not.
        return mRequestText->MeasureAsStyledText(width).y > room + 6;
    };
    try {
        if (!tooTall(text))
            return;
        const std::string joined = Replaced(text, '\n', " - ");
        if (!tooTall(joined))
            return;
        // Still more than the pane holds: the words that fit, then an ellipsis, so that the
        // text is never cut off unseen in the middle of a word or a line. The longest fitting
        // run of words is found by halving.
        std::vector<size_t> ends;
        // Each entry is the offset of a blank, so the text before ends[n - 1] holds the first n
        // words. The last word has no entry, since the whole text has just proved too tall.
        for (size_t at = joined.find(' '); at != std::string::npos; at = joined.find(' ', at + 1))
            ends.push_back(at);
        // low is a number of words that fits and high the most that still may. For "one two three"
        // both blanks are candidates: if "one…" fits, low becomes 1; if "one two…" does not, high
        // becomes 1 and "one…" is shown.
        size_t low = 0;
        size_t high = ends.size();
        while (low < high) {
            // Rounded up so that the search ends: with low 1 and high 2 it tests 2, whereas
            // rounding down would test 1 again and change nothing.
            const size_t middle = (low + high + 1) / 2;
            if (tooTall(joined.substr(0, ends[middle - 1]) + kEllipsis))
                high = middle - 1;
            else
                low = middle;
        }
        // Set once more because the last text tested may have been one that was too tall. When not
        // even the first word fits, the ellipsis stands alone.
        mRequestText->SetText(qel_CString((low == 0 ? std::string() : joined.substr(0, ends[low - 1])) + kEllipsis));
    } catch (const std::exception&) {
        // Without a measurer the text stays as it is; it is clipped to its view.
    }
}

void vl_CImportSummaryView::Draw(qel_CCanvas& canvas)
{
    FillPanelBackground(canvas, *this);
}

void vl_CImportSummaryView::ReceiveNotification(qel_CNotification& notification)
{
    qel_MNotifier* sender = notification.GetSender();
    const uint32_t code = notification.GetCode();
    // The text shown is left as it is when the origin goes; the next Layout would fetch an empty
    // one.
    if (code == kNotifyNotifierDying) {
        if (mOrigin != nullptr && sender == static_cast<qel_MNotifier*>(mOrigin))
            mOrigin = nullptr;
        if (sender == mCollection)
            mCollection = nullptr;
        return;
    }
    // Cases coming or going do not change what is asked for, so they cause a redraw without the
    // text being fetched and fitted again.
    if (code == vl_CImportChoice::kChoiceChanged)
        RefreshRequestText();
    if (code == vl_CImportChoice::kChoiceChanged || code == kNotifyCasesInserted || code == kNotifyCasesRemoved) {
        if (mStrip != nullptr)
            mStrip->Invalidate();
        Invalidate();
    }
}
