/*
 * Shows styled math text in a plain view, a view turned on its side and an edit view. The base
 * view reaches its text through GetDisplayedExpression, which picks the view's own copy or the
 * watched expression, and notifications from that text bring a new size and a redraw. The edit
 * view sends the same requests to its session while one is open, from becoming the target until
 * resigning it. Most of its edits end in AfterEdit, which brings the caret into view, updates the
 * size and redraws.
 */
#include "qel_CMFSView.h"

#include "qel_CCanvas.h"
#include "qel_CGraphicsPort.h"
#include "qel_CMFSGraphicsPort.h"
#include "qel_COffscreenBitmap.h"
#include "qel_CIdleTaskList.h"
#include "qel_CTask.h"
#include "qel_UClock.h"
#include "qel_UMouseSource.h"
#include "qel_CRegion.h"
#include "qel_CStdColors.h"
#include "qel_CSystemEvent.h"
#include "qel_UUtf8.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds down, also below zero: 3.7 gives 3 and -0.5 gives -1. The clamp comes before the cast,
// because a value outside 16 bits has no defined result there.
int16_t ToPixel(double v) { return static_cast<int16_t>(std::clamp(std::floor(v), -32768.0, 32767.0)); }

// Puts a graphics port's origin and clip for drawing a view's local coordinates, and
// puts them back. The clip in force (the window's update region, narrowed by the super
// views' frames: a scroller shows only part of its content) stays in force: the scope
// moves it with the origin and narrows it further, so that a view scrolled inside its
// container never paints over its neighbours or outside the part being redrawn.
class CPortScope {
public:
    // The origin and clip are saved before anything moves, so the destructor can restore exactly
    // what it found.
    CPortScope(qel_CGraphicsPort& port, const qel_CView& view, const qel_CRect& clipLocal)
        : mPort(port), mOrigin(port.GetOrigin()), mClip(port.GetClip())
    {
        const qel_CPoint at = view.LocalToCanvas(qel_CPoint(0, 0));
        // With an origin of 0 and the view 20 pixels from the left of the canvas, the new origin
        // is -20, and local 0 lands on pixel 20.
        const int16_t h = static_cast<int16_t>(mOrigin.h - ToPixel(at.x));
        const int16_t v = static_cast<int16_t>(mOrigin.v - ToPixel(at.y));
        mPort.SetOrigin(h, v);
        // The clip is kept in local coordinates, which the new origin moves.
        mInForce = mClip;
        // In the same example the clip moves by -20, so an edge at 30 becomes local 10 and still
        // covers the same pixels.
        mInForce.OffsetPixels(h - mOrigin.h, v - mOrigin.v);
        ClipTo(clipLocal);
    }
    ~CPortScope()
    {
        // The saved clip is in the coordinates of the saved origin, so the two go back together.
        // Being a destructor, this also runs on an early return or an exception.
        mPort.SetOrigin(mOrigin.h, mOrigin.v);
        mPort.SetClip(mClip);
    }
    // The clip becomes the rectangle (local coordinates) within the clip in force.
    void ClipTo(const qel_CRect& rect)
    {
        // Starts from the clip in force at construction, not from the last call's result, so a
        // later rectangle may be larger than an earlier one.
        qel_CRegion clip = qel_CRegion::FromRect(rect);
        clip.Intersect(mInForce);
        mPort.SetClip(clip);
    }

private:
    qel_CGraphicsPort& mPort;
    qel_SPixelPoint mOrigin;
    qel_CRegion mClip;
    qel_CRegion mInForce;
};

} // namespace

struct qel_CMFSView::SImpl {
    // Not owned and may be null; the environments then keep their default style.
    qel_SMFSStyle* style = nullptr;
    // Not owned; null when the view has no expression to follow.
    qel_CMFSExpression* watched = nullptr;
    qel_CMFSExpression own;
    // When true the view shows its own copy, which is refreshed whenever the watched expression
    // reports a change.
    bool copy = false;
    // In the order left, top, right, bottom.
    double margins[4] = {0, 0, 0, 0};
    std::unique_ptr<qel_CMFSGraphicsPort> measuring;
};

qel_CMFSView::qel_CMFSView(qel_CSuperView* superView, const qel_CRect& frame, qel_SMFSStyle* style,
                           qel_CMFSExpression* expression, bool copy, qel_FourCC viewId)
    : qel_CView(superView, frame, viewId), mImpl(std::make_unique<SImpl>())
{
    mImpl->style = style;
    mImpl->copy = copy;
    // The copy is listened to before SetExpression fills it, so the view hears about changes to it
    // from the start.
    if (copy) {
        ListenTo(&mImpl->own, qel_CMFSExpression::kExchanged);
        ListenTo(&mImpl->own, qel_CMFSExpression::kLayoutChanged);
    }
    SetExpression(expression);
}

qel_CMFSView::~qel_CMFSView() = default;

void qel_CMFSView::SetExpression(qel_CMFSExpression* expression)
{
    // The old expression is dropped first, otherwise its changes would go on reaching this view.
    if (mImpl->watched != nullptr)
        StopListening(mImpl->watched);
    mImpl->watched = expression;
    if (expression == nullptr)
        return;
    if (mImpl->copy) {
        mImpl->own = *expression;
    } else {
        // Width and size are settled before listening starts, so notifications raised by this step
        // do not come back here. A copying view leaves the width of the source alone.
        expression->SetWrapWidth(GetWrapWidth(), 0);
        UpdateImageSize();
    }
    ListenTo(expression, qel_CMFSExpression::kExchanged);
    ListenTo(expression, qel_CMFSExpression::kLayoutChanged);
}

// Without a watched expression the view's own one answers, so callers get a valid reference in
// every case.
qel_CMFSExpression& qel_CMFSView::GetDisplayedExpression()
{
    return mImpl->copy || mImpl->watched == nullptr ? mImpl->own : *mImpl->watched;
}

qel_SMFSStyle* qel_CMFSView::GetStyleRecord() const { return mImpl->style; }

void qel_CMFSView::SetMargins(double left, double top, double right, double bottom)
{
    mImpl->margins[0] = left;
    mImpl->margins[1] = top;
    mImpl->margins[2] = right;
    mImpl->margins[3] = bottom;
    // Side margins narrow the lines: a view 200 wide with 10 on the left and 15 on the right wraps
    // at 175. The text's origin needs no update here, as drawing places it anew each time.
    GetDisplayedExpression().SetWrapWidth(GetWrapWidth(), 0);
    Invalidate();
}

qel_SMFSNode* qel_CMFSView::GetRoot() { return GetDisplayedExpression().GetRoot(); }
bool qel_CMFSView::IsEmpty() { return GetDisplayedExpression().IsEmpty(); }
int32_t qel_CMFSView::GetPositionCount() { return GetDisplayedExpression().GetPositionCount(); }

// The port on the shared canvas is made at first use and kept. The style goes in by value, so an
// environment made earlier does not see later changes to the record.
qel_SMFSEnvironment qel_CMFSView::MeasuringEnvironment()
{
    if (mImpl->measuring == nullptr)
        mImpl->measuring = std::make_unique<qel_CMFSGraphicsPort>(*qel_CTemporaryCanvas::GetShared().GetPort());
    qel_SMFSEnvironment environment;
    environment.port = mImpl->measuring.get();
    if (mImpl->style != nullptr)
        environment.style = *mImpl->style;
    return environment;
}

void qel_CMFSView::SetStyle(const qel_SMFSStyle& style)
{
    // Only the base record changes here; styles applied to ranges of the text stay as they are.
    // Without a record the new style is not kept.
    if (mImpl->style != nullptr)
        *mImpl->style = style;
    UpdateImageSize();
    Invalidate();
}

// This view has no selection, so the whole text stands in for it, and an empty text answers with
// the base record.
qel_SMFSStyle qel_CMFSView::GetSelectionStyle()
{
    if (GetPositionCount() == 0)
        return mImpl->style ? *mImpl->style : qel_SMFSStyle();
    return GetStyleOfRange(0, GetPositionCount());
}

void qel_CMFSView::ApplyStyleToSelection(const qel_SMFSStyle& style)
{
    // The record is changed first, because the range call below copies it into the environment it
    // measures with.
    if (mImpl->style != nullptr)
        OverlayMFSStyle(*mImpl->style, style);
    ApplyStyleToTextRange(0, GetPositionCount(), style);
}

int32_t qel_CMFSView::GetAlignment() { return GetDisplayedExpression().GetAlignment(); }

void qel_CMFSView::SetAlignment(int32_t alignment)
{
    GetDisplayedExpression().SetWrapWidth(GetWrapWidth(), 0);
    GetDisplayedExpression().SetAlignment(MeasuringEnvironment(), alignment);
    Invalidate();
}

qel_SMFSStyle qel_CMFSView::GetStyleOfRange(int32_t start, int32_t end)
{
    return GetDisplayedExpression().GetStyleOfRange(MeasuringEnvironment(), start, end);
}

void qel_CMFSView::ApplyStyleToTextRange(int32_t start, int32_t end, const qel_SMFSStyle& style)
{
    GetDisplayedExpression().ApplyStyle(MeasuringEnvironment(), start, end, style);
    UpdateImageSize();
    Invalidate();
}

qel_CRect qel_CMFSView::GetTextRect() const
{
    // The view's own rectangle, not the part that shows: a scroller moves what shows
    // (the local bounds) over the text, and the text stays where it is.
    const qel_CPoint size = GetSize();
    // A view of 200 by 100 with margins 5, 6, 7 and 8 gives left 5, top 6, right 193 and bottom
    // 92.
    return qel_CRect(mImpl->margins[0], mImpl->margins[1], size.x - mImpl->margins[2], size.y - mImpl->margins[3]);
}

// Applies the margins to the part that shows, for clipping and for keeping the caret in sight. If
// a scroller shows the view from 300 down, a top margin of 6 gives 306, while GetTextRect still
// starts at 6.
qel_CRect qel_CMFSView::GetShownTextRect() const
{
    const qel_CRect bounds = GetLocalBounds();
    return qel_CRect(bounds.left + mImpl->margins[0], bounds.top + mImpl->margins[1],
                     bounds.right - mImpl->margins[2], bounds.bottom - mImpl->margins[3]);
}

double qel_CMFSView::GetWrapWidth() const
{
    const qel_CRect text = GetTextRect();
    return text.right - text.left;
}

std::pair<double, double> qel_CMFSView::GetTextSize() { return GetDisplayedExpression().GetSize(MeasuringEnvironment()); }

void qel_CMFSView::UpdateImageSize()
{
    const auto [w, h] = GetTextSize();
    SetPreferredSize(qel_CPoint(w, h));
}

void qel_CMFSView::DrawContent(qel_CCanvas& canvas)
{
    qel_CGraphicsPort* port = canvas.GetPort();
    if (port == nullptr)
        return;
    qel_CMFSGraphicsPort mfsPort(*port);
    qel_SMFSEnvironment environment;
    // Drawing uses a port on the target canvas; the measuring port belongs to the shared canvas
    // and would draw there.
    environment.port = &mfsPort;
    if (mImpl->style != nullptr)
        environment.style = *mImpl->style;
    const qel_CRect text = GetTextRect();
    const int16_t code = 0x11;
    // The origin is set on each draw from the full text rectangle, so scrolling does not shift the
    // text within the view.
    GetDisplayedExpression().SetAnchoredOrigin(environment, text.left, text.top, code);
    GetDisplayedExpression().DrawInEnvironment(environment);
}

void qel_CMFSView::Draw(qel_CCanvas& canvas)
{
    qel_CGraphicsPort* port = canvas.GetPort();
    if (port == nullptr)
        return;
    CPortScope scope(*port, *this, GetLocalBounds());
    // The background is painted on screen only; a printed page gets just the text.
    if (!canvas.IsPrinting()) {
        const qel_CRect b = GetLocalBounds();
        qel_SPortState& state = port->GetState();
        const qel_CColor fore = state.foreColor;
        // PaintRect fills with the port's fore colour, so the background colour is lent to it and
        // the old one put back.
        state.foreColor = GetSchemeColor2(GetColorScheme());
        port->PaintRect(b.ToMacRect());
        state.foreColor = fore;
    }
    // The background covers the whole bounds, but the text must stay inside the margins, so the
    // clip narrows only now.
    scope.ClipTo(GetShownTextRect());
    DrawContent(canvas);
}

void qel_CMFSView::SizeChanged(const qel_CPoint& oldSize)
{
    qel_CView::SizeChanged(oldSize);
    // A new size changes the width between the margins, so the lines are wrapped again.
    GetDisplayedExpression().SetWrapWidth(GetWrapWidth(), 0);
}

void qel_CMFSView::ReceiveNotification(qel_CNotification& notification)
{
    if (mImpl->copy && mImpl->watched != nullptr && notification.GetSender() == mImpl->watched) {
        // Copying is all that is done for the watched expression. Notifications from the copy
        // itself take the path below, which updates the size and redraws.
        mImpl->own = *mImpl->watched;
        return;
    }
    // A tree replaced as a whole (read, pasted in, undone) wraps to this view's width.
    if (notification.GetCode() == qel_CMFSExpression::kExchanged && !mImpl->copy && mImpl->watched != nullptr &&
        notification.GetSender() == mImpl->watched)
        mImpl->watched->SetWrapWidth(GetWrapWidth(), 0);
    UpdateImageSize();
    Invalidate();
}

// ---- the rotated view ----

qel_CRotatedMFSView::qel_CRotatedMFSView(qel_CSuperView* superView, const qel_CRect& frame, qel_SMFSStyle* style,
                                         qel_CMFSExpression* expression, qel_FourCC viewId)
    : qel_CMFSView(superView, frame, style, expression, true, viewId)
{
    // SetExpression sets no width for a copying view, so the copy first gets this view's width
    // here.
    GetDisplayedExpression().SetWrapWidth(GetWrapWidth(), 0);
}

void qel_CRotatedMFSView::SetRotation(bool clockwise)
{
    if (clockwise == mClockwise)
        return;
    mClockwise = clockwise;
    // Both directions take up the same space, so a redraw is enough.
    Invalidate();
}

std::pair<double, double> qel_CRotatedMFSView::GetTextSize()
{
    // Text 120 wide and 20 high asks for a view 20 wide and 120 high.
    const auto [w, h] = qel_CMFSView::GetTextSize();
    return {h, w};
}

// Lines run along the height of the view, so the top and bottom margins limit their length.
double qel_CRotatedMFSView::GetWrapWidth() const
{
    const qel_CRect text = GetTextRect();
    return text.bottom - text.top;
}

void qel_CRotatedMFSView::Draw(qel_CCanvas& canvas)
{
    qel_CGraphicsPort* port = canvas.GetPort();
    if (port == nullptr)
        return;
    const qel_CRect bounds = GetLocalBounds();
    // A view without area still gets buffers of at least one pixel each way.
    const int32_t w = std::max(1, static_cast<int32_t>(bounds.right - bounds.left));
    const int32_t h = std::max(1, static_cast<int32_t>(bounds.bottom - bounds.top));
    // Set up outside the try block, so the fallback below also paints in local coordinates under
    // the right clip.
    CPortScope scope(*port, *this, bounds);
    try {
        // The text drawn upright into a buffer as tall as the view is wide, then turned.
        qel_COffscreenBitmap upright(qel_CRect(0, 0, h, w), 32);
        qel_COffscreenBitmap turned(qel_CRect(0, 0, w, h), 32);
        // The background goes into the upright buffer and is turned with the text, so the final
        // copy covers the whole view.
        upright.GetPort().EraseAll(GetSchemeColor2(GetColorScheme()));
        qel_CMFSGraphicsPort mfsPort(upright.GetPort());
        qel_SMFSEnvironment environment;
        environment.port = &mfsPort;
        if (GetStyleRecord() != nullptr)
            environment.style = *GetStyleRecord();
        const qel_CRect text = GetTextRect();
        // Across and down change places: with the bounds at 0, a text rectangle at left 5 and top
        // 6 starts 6 across and 5 down in the buffer. Subtracting the bounds changes view
        // coordinates into buffer coordinates.
        GetDisplayedExpression().SetAnchoredOrigin(environment, text.top - bounds.top, text.left - bounds.left, 0x11);
        GetDisplayedExpression().DrawInEnvironment(environment);
        turned.GetPort().CopyTurned(upright.GetPort(), mClockwise);
        port->CopyBits(turned.GetPort(), turned.GetPort().GetBounds(), bounds.ToMacRect(), 0);
    } catch (const std::exception&) {
        // A buffer that cannot be made leaves the plain background.
        qel_SPortState& state = port->GetState();
        const qel_CColor fore = state.foreColor;
        state.foreColor = GetSchemeColor2(GetColorScheme());
        port->PaintRect(bounds.ToMacRect());
        state.foreColor = fore;
    }
}

// ---- the edit view ----

struct qel_CMFSEditView::SEditImpl {
    // The session draws nothing itself: the view redraws through Draw.
    class CSession : public qel_CMFSEditSession {
    public:
        void RefreshDisplay() override {}
    };
    // Blinks the caret from the idle list while the view edits.
    class CCaretTask : public qel_CTask {
    public:
        explicit CCaretTask(qel_CMFSEditView& view) : qel_CTask(0, false), mView(view) {}
        void Step() override { mView.BlinkStep(); }

    private:
        qel_CMFSEditView& mView;
    };
    explicit SEditImpl(qel_CMFSEditView& view) : caretTask(view) {}

    CSession session;
    CCaretTask caretTask;
    // True while the caret task is in the idle list; it keeps the task from being added twice or
    // removed when absent.
    bool taskListed = false;
    // Kept here for callers to set and read; a click and resigning the target clear it.
    bool typingOpen = false;
    bool caretVisible = true;
    // The tick count at which the caret next changes between shown and hidden.
    int32_t nextToggle = 0;
    // Handed out as a weak pointer, which expires with the view, so a holder can tell that the
    // view is gone.
    std::shared_ptr<int> life = std::make_shared<int>(0);
};

qel_CMFSEditView::qel_CMFSEditView(qel_CSuperView* superView, const qel_CRect& frame, qel_SMFSStyle* style,
                                   qel_CMFSExpression* expression, qel_FourCC viewId)
    : qel_CMFSView(superView, frame, style, expression, false, viewId), mEdit(std::make_unique<SEditImpl>(*this))
{
}

qel_CMFSEditView::~qel_CMFSEditView()
{
    // The task holds a reference to this view, so it must leave the idle list before the view
    // ends.
    if (mEdit->taskListed)
        qel_CIdleTaskList::Instance().RemoveTask(&mEdit->caretTask);
    if (mEdit->session.IsOpen())
        mEdit->session.Close(false);
}

bool qel_CMFSEditView::IsEditing() const { return mEdit->session.IsOpen(); }
qel_CMFSEditSession& qel_CMFSEditView::GetSession() { return mEdit->session; }
bool qel_CMFSEditView::GetTypingOpen() const { return mEdit->typingOpen; }
void qel_CMFSEditView::SetTypingOpen(bool open) { mEdit->typingOpen = open; }
std::weak_ptr<void> qel_CMFSEditView::GetLifeToken() const { return mEdit->life; }

void qel_CMFSEditView::BeginEditing(bool selectAll)
{
    // The session keeps working with the measuring port; Draw lends it a drawing port for the
    // length of one draw.
    qel_SMFSEnvironment environment = MeasuringEnvironment();
    const qel_CRect text = GetTextRect();
    const qel_SMFSRect view{ToPixel(text.left), ToPixel(text.top), ToPixel(text.right), ToPixel(text.bottom)};
    mEdit->session.Open(GetDisplayedExpression(), environment, view, selectAll ? 2 : 0);
    mEdit->session.SetViewRect(view);
    UpdateImageSize();
    Invalidate();
}

void qel_CMFSEditView::EndEditing()
{
    // May be called with no session open; the view is then just redrawn.
    if (mEdit->session.IsOpen())
        mEdit->session.Close(true);
    Invalidate();
}

// Inside a scroller the view itself is moved; without one the session shifts the text within the
// view. With fit set, that second way returns a text that fits entirely to offset 0.
void qel_CMFSEditView::ScrollCaretIntoView(bool fit)
{
    qel_CMFSEditSession& s = mEdit->session;
    if (!s.IsOpen())
        return;
    if (qel_CScroller* scroller = GetScroller()) {
        // The scroller moves the view over the text, so the text itself stays at the top
        // of the view: its first line keeps its baseline one ascent down, also after a
        // style change made the line taller. The caret must then lie in the part that
        // shows, with 4 pixels to spare above and below where there is room for them.
        if (!(s.GetScrollOffset() == qel_SMFSPoint{0, 0}))
            s.SetScrollOffset(qel_SMFSPoint{0, 0});
        const qel_CRect shown = GetShownTextRect();
        // A shown part from 100 to 150 gives 104 to 146. At a height of 8 or less the spare is 0,
        // since 4 pixels at each end would leave nothing.
        const int16_t spare = shown.bottom - shown.top > 8 ? 4 : 0;
        const qel_SMFSRect inside{ToPixel(shown.left), static_cast<int16_t>(ToPixel(shown.top) + spare), ToPixel(shown.right),
                                  static_cast<int16_t>(ToPixel(shown.bottom) - spare)};
        const qel_SMFSPoint need = s.GetScrollNeeded(inside);
        if (need.v != 0) {
            const qel_CPoint at = scroller->GetPositions();
            // The needed movement is that of the text, so the scroller goes the other way: a need
            // of -10 raises its position by 10. The horizontal position stays.
            scroller->ScrollTo(qel_CPoint(at.x, at.y - need.v));
        }
        return;
    }
    const qel_SMFSPoint current = s.GetScrollOffset();
    qel_SMFSPoint target = current;
    const qel_SMFSRect view = s.GetViewRect();
    const auto [w, h] = s.GetEditSize();
    if (fit && w <= view.right - view.left && h <= view.bottom - view.top) {
        target = qel_SMFSPoint{0, 0};
    } else {
        const qel_SMFSRect inset{view.left + 4, view.top + 4, view.right - 4, view.bottom - 4};
        const qel_SMFSPoint need = s.GetScrollNeeded(inset);
        if (need.h != 0 || need.v != 0) {
            // Text does not shift sideways, and the offset stops at 0: a current 30 with a need of
            // 50 gives 0, not -20.
            target = qel_SMFSPoint{0, std::max(0, current.v - need.v)};
        }
    }
    if (!(target == current))
        s.SetScrollOffset(target);
}

void qel_CMFSEditView::AfterEdit(bool fit)
{
    // After a change the caret shows at once and the blinking starts again.
    mEdit->caretVisible = true;
    mEdit->nextToggle = qel_UClock::GetTicks() + 30;
    ScrollCaretIntoView(fit);
    UpdateImageSize();
    Invalidate();
}

void qel_CMFSEditView::EditKey(int32_t code, bool extend)
{
    mEdit->session.DoKey(code, extend);
    // Codes from 10 up ask for fit, so after them a text that fits goes back to offset 0.
    AfterEdit(code >= 10);
}

void qel_CMFSEditView::EditInsertText(std::string_view bytes)
{
    mEdit->session.TypeText(bytes);
    // Fit is asked for only when the text has a single position after the insertion.
    AfterEdit(mEdit->session.GetEditPositionCount() == 1);
}

void qel_CMFSEditView::EditInsertChar(char32_t character)
{
    std::string bytes;
    // The character goes in as one UTF-8 sequence: U+221A becomes the three bytes E2 88 9A in a
    // single call.
    qel_UUtf8::Append(bytes, character);
    EditInsertText(bytes);
}

void qel_CMFSEditView::EditCut(std::string& encoded, std::string& plain)
{
    mEdit->session.CutText(encoded, plain);
    AfterEdit(false);
}

// Copying changes nothing in the text, so it needs no AfterEdit.
void qel_CMFSEditView::EditCopy(std::string& encoded, std::string& plain) { mEdit->session.CopyText(encoded, plain); }

void qel_CMFSEditView::EditPaste(std::string_view encoded, std::string_view plain)
{
    mEdit->session.PasteText(encoded, plain);
    AfterEdit(mEdit->session.GetEditPositionCount() == 1);
}

void qel_CMFSEditView::EditClear()
{
    mEdit->session.ClearSelection();
    AfterEdit(false);
}

void qel_CMFSEditView::EditSelectAll()
{
    // Does not go through AfterEdit, so selecting everything leaves the scroll position alone.
    mEdit->session.DoKey(kMFSKeySelectAll, false);
    Invalidate();
}

void qel_CMFSEditView::EditApplyStyle(const qel_SMFSStyle& style)
{
    mEdit->session.ApplyStyleToSelection(style);
    AfterEdit(false);
}

void qel_CMFSEditView::SwapWithSnapshot(qel_CMFSExpression& snapshot, qel_SMFSUndoState& state)
{
    mEdit->session.SwapUndoState(snapshot, state);
    // The swap can replace the whole text, so fit is asked for and a text that now fits returns to
    // offset 0.
    AfterEdit(true);
}

void qel_CMFSEditView::BlinkStep()
{
    // A selected range has no caret to blink.
    if (!mEdit->session.IsOpen() || !mEdit->session.GetRecord()->IsCaret())
        return;
    // Half a second on, half a second off.
    const int32_t now = qel_UClock::GetTicks();
    if (now < mEdit->nextToggle)
        return;
    mEdit->caretVisible = !mEdit->caretVisible;
    // Counts from now, not from the missed time, so a late idle step does not set off a burst of
    // quick blinks.
    mEdit->nextToggle = now + 30;
    Invalidate();
}

int32_t qel_CMFSEditView::GetEditAlignment() { return mEdit->session.GetEditAlignment(); }

void qel_CMFSEditView::SetEditAlignment(int32_t alignment)
{
    mEdit->session.SetEditAlignment(alignment);
    AfterEdit(false);
}

bool qel_CMFSEditView::CanBeTarget() const
{
    // One hidden container on the way up is enough to refuse, even if the view itself is shown.
    for (const qel_CView* view = this; view != nullptr; view = view->GetSuperView())
        if (!view->IsShown())
            return false;
    return true;
}

void qel_CMFSEditView::ClickAt(const qel_CPoint& local, bool extend)
{
    mEdit->session.TrackMouse(qel_SMFSPoint{ToPixel(local.x), ToPixel(local.y)}, extend);
    mEdit->typingOpen = false;
    Invalidate();
}

bool qel_CMFSEditView::HandleMouseDown(const qel_CMouseEvent& event)
{
    // Becoming the target normally opens the session, and the same press then goes on to place the
    // caret. If no session opened, the press is used up without further effect.
    if (!IsEditing())
        BecomeTarget(false);
    if (!IsEditing())
        return true;
    // Follow the mouse while the button is held: each point the drag reaches extends
    // the selection from where the press was.
    // The event's place and the mouse's are on the page; the text is laid out in the view.
    const qel_CPoint first = CanvasToLocal(event.GetLocalWhere());
    std::vector<qel_SMFSPoint> drag;
    qel_MMouseSource& mouse = qel_MMouseSource::Get();
    qel_CHostWindow* window = event.GetWindow();
    // The points are collected until the button is up and reach the session in one call. Without a
    // window only the press itself counts.
    while (window != nullptr && mouse.StillDown()) {
        const qel_CPoint local = CanvasToLocal(mouse.GetMouseInWindow(*window));
        const qel_SMFSPoint p{ToPixel(local.x), ToPixel(local.y)};
        // A resting mouse reports the same pixel again and again, so repeats are dropped.
        if (drag.empty() || !(drag.back() == p))
            drag.push_back(p);
        // Limits the memory a very long drag can take; following the mouse ends there, and the
        // points so far are used.
        if (drag.size() > 100000)
            break;
    }
    mEdit->session.TrackMouse(qel_SMFSPoint{ToPixel(first.x), ToPixel(first.y)}, event.IsShiftKeyDown(), drag);
    mEdit->typingOpen = false;
    AfterEdit(false);
    return true;
}

void qel_CMFSEditView::OnBecameTarget(bool notify)
{
    qel_CMFSView::OnBecameTarget(notify);
    // The notify flag also decides whether all the text is selected at the start.
    BeginEditing(notify);
    if (!mEdit->taskListed) {
        qel_CIdleTaskList::Instance().AddTask(&mEdit->caretTask);
        mEdit->taskListed = true;
    }
}

// Takes down what OnBecameTarget set up in the reverse order: the blinking, then the session, then
// the base class.
void qel_CMFSEditView::OnResignedTarget()
{
    if (mEdit->taskListed) {
        qel_CIdleTaskList::Instance().RemoveTask(&mEdit->caretTask);
        mEdit->taskListed = false;
    }
    mEdit->typingOpen = false;
    EndEditing();
    qel_CMFSView::OnResignedTarget();
}

void qel_CMFSEditView::Draw(qel_CCanvas& canvas)
{
    if (!IsEditing()) {
        qel_CMFSView::Draw(canvas);
        return;
    }
    qel_CGraphicsPort* port = canvas.GetPort();
    if (port == nullptr)
        return;
    CPortScope scope(*port, *this, GetLocalBounds());
    qel_CMFSGraphicsPort drawing(*port);
    qel_SMFSEditRecord& record = *mEdit->session.GetRecord();
    qel_MMFSPort* measuring = record.environment.port;
    // The drawing port lives only for this call, so the measuring port must be back in the record
    // before the function ends.
    record.environment.port = &drawing;
    {
        qel_SPortState& state = port->GetState();
        const qel_CColor fore = state.foreColor;
        state.foreColor = GetSchemeColor2(GetColorScheme());
        port->PaintRect(GetLocalBounds().ToMacRect());
        state.foreColor = fore;
    }
    scope.ClipTo(GetShownTextRect());
    if (!record.IsCaret())
        HighlightRange(record.root, record.environment, record.start, record.end);
    ::DrawTree(record.root, record.environment);
    // The caret inverts the pixels under it, so it comes after the text. Each draw starts on a
    // fresh background, and in the hidden phase the line is simply left out.
    if (record.IsCaret() && mEdit->caretVisible) {
        // The end points are worked out on each draw, since an edit or a scroll may have moved
        // them.
        record.caret = CaretPoints(record.root, record.environment, record.start);
        drawing.XorLine(record.caret.top, record.caret.bottom);
    }
    // Repainting removes the caret here, not a second inversion, so the record notes none as
    // standing.
    record.caretShown = false;
    record.environment.port = measuring;
}

void qel_CMFSEditView::SizeChanged(const qel_CPoint& oldSize)
{
    // The session's rectangle is updated first; the base class then wraps the expression to the
    // new width.
    if (IsEditing()) {
        const qel_CRect text = GetTextRect();
        mEdit->session.SetViewRect(qel_SMFSRect{ToPixel(text.left), ToPixel(text.top), ToPixel(text.right), ToPixel(text.bottom)});
    }
    qel_CMFSView::SizeChanged(oldSize);
}

// While editing, callers get the session's tree, so node pointers should not be kept across the
// start or end of editing.
qel_SMFSNode* qel_CMFSEditView::GetRoot() { return IsEditing() ? mEdit->session.GetEditRoot() : qel_CMFSView::GetRoot(); }

int32_t qel_CMFSEditView::GetPositionCount()
{
    return IsEditing() ? mEdit->session.GetEditPositionCount() : qel_CMFSView::GetPositionCount();
}

void qel_CMFSEditView::SetStyle(const qel_SMFSStyle& style)
{
    qel_CMFSView::SetStyle(style);
    // The session has its own environment with a copied style, so a change of the base record must
    // be passed on to it.
    if (IsEditing())
        mEdit->session.SetEnvironmentStyle(style);
}

qel_SMFSStyle qel_CMFSEditView::GetSelectionStyle()
{
    return IsEditing() ? mEdit->session.GetSelectionStyle() : qel_CMFSView::GetSelectionStyle();
}

void qel_CMFSEditView::ApplyStyleToSelection(const qel_SMFSStyle& style)
{
    if (IsEditing())
        EditApplyStyle(style);
    else
        qel_CMFSView::ApplyStyleToSelection(style);
}

int32_t qel_CMFSEditView::GetAlignment() { return IsEditing() ? GetEditAlignment() : qel_CMFSView::GetAlignment(); }

void qel_CMFSEditView::SetAlignment(int32_t alignment)
{
    if (IsEditing())
        SetEditAlignment(alignment);
    // Runs in both cases, so during editing the displayed expression gets the alignment as well as
    // the session.
    qel_CMFSView::SetAlignment(alignment);
}

qel_SMFSStyle qel_CMFSEditView::GetStyleOfRange(int32_t start, int32_t end)
{
    return IsEditing() ? mEdit->session.GetEditRangeStyle(start, end) : qel_CMFSView::GetStyleOfRange(start, end);
}

void qel_CMFSEditView::ApplyStyleToTextRange(int32_t start, int32_t end, const qel_SMFSStyle& style)
{
    if (IsEditing()) {
        // Works on the given range, whatever is selected, and does not scroll to the caret.
        mEdit->session.ApplyStyleToEditRange(start, end, style);
        Invalidate();
    } else {
        qel_CMFSView::ApplyStyleToTextRange(start, end, style);
    }
}

std::pair<double, double> qel_CMFSEditView::GetTextSize()
{
    if (!IsEditing())
        return qel_CMFSView::GetTextSize();
    // The size comes from the session's text, so the preferred size grows as the user types.
    const auto [w, h] = mEdit->session.GetEditSize();
    return {static_cast<double>(w), static_cast<double>(h)};
}
