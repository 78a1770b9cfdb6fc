/*
 * Maps positions held as doubles onto a bar value, draws the bar, follows the mouse in it and ties
 * bars to scroll infos. A press runs from HandleMouseDown through FindPart to a tracker, whose
 * steps broadcast through Scrolled; the scroller turns the part into a distance, and ScrollBy
 * moves the views. ApplyScroll then writes the infos' positions back into the bars with SetRange.
 * The views therefore hold the true position, and a bar has only a rounded copy. Arrow, track and
 * thumb rectangles are worked out afresh from size, value, page and range, so drawing and hit
 * testing agree.
 */
#include "qel_CScrollBar.h"

#include "qel_CCanvas.h"
#include "qel_CPen.h"
#include "qel_CStdColors.h"
#include "qel_CSystemEvent.h"
#include "qel_CViewContext.h"
#include "qel_StandardColors.h"
#include "qel_UClock.h"

#include <algorithm>
#include <cmath>

namespace {

// A double, because std::clamp in RoundToValue needs its arguments to be of one type.
constexpr double kValueRange = kScrollBarValueRange;
// The shortest thumb that can still be grabbed.
constexpr double kMinThumbLength = 8.0;
// A bar this long or shorter shows no parts.
constexpr double kMinPartsLength = 32.0;

// Clamps before rounding, so the conversion to int32_t cannot go out of range. Halves round up
// here: 16383.5 becomes 16384.
int32_t RoundToValue(double v)
{
    return static_cast<int32_t>(std::lround(std::clamp(v, 0.0, kValueRange)));
}

qel_CPenColors PenOf(const qel_CColor& colour)
{
    qel_CPenColors pen;
    InitPenColors(pen, colour, WhiteColor, kTransferCopy);
    return pen;
}

bool IsThumbPart(int32_t part)
{
    return part == kScrollPartThumb || part == kScrollPartThumbTracked;
}

} // namespace

// With the range 0 to 200, position 50 gives 50 * 32767 / 200 = 8191.75, so 8192. Mapping 8192
// back gives about 50.0015: a round trip is close but not exact.
int32_t qel_UScrollMapping::PositionToValue(double position, double minimum, double maximum)
{
    const double range = maximum - minimum;
    // Negated so that NaN, which fails every comparison, also ends here and never reaches the
    // rounding. The inner range test makes an empty range give the full value even for a position
    // at its minimum: 5 in [5, 5] gives 32767.
    if (!(position > minimum))
        return std::isnan(position) ? 0 : (range > 0.0 ? 0 : kScrollBarValueRange);
    if (position >= maximum || !(range > 0.0))
        return kScrollBarValueRange;
    return RoundToValue((position - minimum) * kValueRange / range);
}

double qel_UScrollMapping::ValueToPosition(int32_t value, double minimum, double maximum)
{
    return minimum + value * (maximum - minimum) / kValueRange;
}

// A page of 50 in a range of 200 gives 8192, which leaves 32767 - 8192 = 24575 as the largest
// value. That value maps to about 150, which is the maximum minus the page.
int32_t qel_UScrollMapping::ThumbSize(double pageSize, double minimum, double maximum)
{
    const double range = maximum - minimum;
    if (!(range > 0.0) || pageSize >= range)
        return kScrollBarValueRange;
    return RoundToValue(pageSize * kValueRange / range);
}

// An axis other than kScrollHorizontal makes a vertical bar, so mAxis has one of two values and
// the rest of the class needs to test for horizontal only.
qel_CScrollBar::qel_CScrollBar(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, int32_t axis,
                               bool visible)
    : qel_CControl(superView, frame, viewId, 0, 0), mAxis(axis == kScrollHorizontal ? kScrollHorizontal : kScrollVertical)
{
    SetBinding(mAxis == kScrollHorizontal ? 43 : 30);
    if (!visible)
        SetShown(false);
}

// Worked out from the rounded value, so it can differ slightly from the position last set.
double qel_CScrollBar::GetPosition() const
{
    return qel_UScrollMapping::ValueToPosition(GetValue(), mMinimum, mMaximum);
}

int32_t qel_CScrollBar::GetThumbSize() const
{
    return qel_UScrollMapping::ThumbSize(mPageSize, mMinimum, mMaximum);
}

void qel_CScrollBar::SetRange(double minimum, double maximum, double position, double pageSize)
{
    // The range is widened to hold the whole page before the position is mapped. With 0 to 100,
    // position 80 and page 40, the maximum becomes 120; the thumb size is then 10922, and both the
    // position's value and the largest value are 21845, so the thumb rests at the end of the
    // track.
    mMinimum = std::min(minimum, position);
    mMaximum = std::max(maximum, position + pageSize);
    mPageSize = pageSize;
    SetScrollPosition(position);
    // The thumb's size may have changed with the same value.
    Invalidate();
}

void qel_CScrollBar::SetMinMax(double minimum, double maximum)
{
    // Read before the range changes, because the same value stands for another position
    // afterwards: 8192 means about 50 in 0 to 200 but about 100 in 0 to 400.
    const double position = GetPosition();
    mMinimum = minimum;
    mMaximum = maximum;
    SetScrollPosition(position);
}

void qel_CScrollBar::SetScrollPosition(double position)
{
    SetValue(qel_UScrollMapping::PositionToValue(position, mMinimum, mMaximum));
}

// Reports the given value without storing it, so a receiver can compare the wanted position with
// the one its views still have.
void qel_CScrollBar::Scrolled(int32_t part, int32_t value)
{
    qel_CScrollNotification notification(part, mAxis, value,
                                         qel_UScrollMapping::ValueToPosition(value, mMinimum, mMaximum));
    Broadcast(notification);
}

void qel_CScrollBar::ValueChanged(int32_t part)
{
    // The constructor leaves the message code at 0, so a bar that nobody gave a code sends nothing
    // from here; user scrolling is reported through Scrolled instead.
    if (GetMessageCode() == 0)
        return;
    qel_CScrollNotification notification(part, mAxis, GetValue(), GetPosition());
    Broadcast(notification);
}

double qel_CScrollBar::Length() const
{
    return Along(GetSize());
}

double qel_CScrollBar::Thickness() const
{
    return mAxis == kScrollHorizontal ? GetSize().y : GetSize().x;
}

// Both tests are strict: a bar 32 pixels long has no parts, nor has one of 40 by 40.
bool qel_CScrollBar::HasParts() const
{
    return Length() > kMinPartsLength && Length() > Thickness();
}

// Turns two distances along the bar into a rectangle across its full thickness, so that the
// callers can work without regard to the axis.
qel_CRect qel_CScrollBar::Span(double from, double to) const
{
    const qel_CRect bounds = GetLocalBounds();
    if (mAxis == kScrollHorizontal)
        return qel_CRect(bounds.left + from, bounds.top, bounds.left + to, bounds.bottom);
    return qel_CRect(bounds.left, bounds.top + from, bounds.right, bounds.top + to);
}

// Arrows are squares. A bar 200 long and 15 thick has them at 0 to 15 and 185 to 200, with the
// track from 15 to 185.
qel_CRect qel_CScrollBar::GetArrowRect(bool forward) const
{
    if (!HasParts())
        return qel_CRect();
    const double arrow = Thickness();
    return forward ? Span(Length() - arrow, Length()) : Span(0.0, arrow);
}

qel_CRect qel_CScrollBar::GetTrackRect() const
{
    if (!HasParts())
        return qel_CRect();
    return Span(Thickness(), Length() - Thickness());
}

// For that 200 by 15 bar with thumb size 8192 and value 8192, the track is 170 and the thumb
// round(42.5013) = 43 long. The travel is 127, the offset round(127 * 8192 / 24575) = 42, and the
// thumb runs from 57 to 100.
qel_CRect qel_CScrollBar::GetThumbRect() const
{
    const int32_t thumb = GetThumbSize();
    // A full-range thumb means there is nothing to scroll. FindPart, ValueForThumbAt and Draw all
    // take the empty rectangle as that sign.
    if (!HasParts() || thumb >= kScrollBarValueRange)
        return qel_CRect();
    const double track = Length() - 2 * Thickness();
    const double length = std::min(track, std::max(kMinThumbLength, std::round(track * thumb / kValueRange)));
    const int32_t maxValue = GetMaxValue();
    const double travel = track - length;
    // Scaled by the largest value, not by 32767, so that the largest value moves the thumb by the
    // whole travel and its end meets the far arrow.
    const double offset = maxValue > 0 ? std::round(travel * GetValue() / maxValue) : 0.0;
    const double start = Thickness() + offset;
    return Span(start, start + length);
}

// The inverse of GetThumbRect, but only to the pixel: the thumb drawn at 57 for value 8192 gives
// back 42 / 127 * 24575, so 8127. Reading a thumb that has not moved could therefore change the
// value.
int32_t qel_CScrollBar::ValueForThumbAt(double thumbStart) const
{
    const qel_CRect thumb = GetThumbRect();
    // Without a thumb the current value comes back, which the tracker takes as no change.
    if (thumb.IsEmpty())
        return GetValue();
    const double track = Length() - 2 * Thickness();
    const double length = Along(qel_CPoint(thumb.right - thumb.left, thumb.bottom - thumb.top));
    const double travel = track - length;
    if (travel <= 0.0)
        return 0;
    // The clamp holds the thumb at either end while the mouse is dragged past it.
    const double fraction = std::clamp((thumbStart - Thickness()) / travel, 0.0, 1.0);
    return static_cast<int32_t>(std::lround(fraction * GetMaxValue()));
}

// Each part includes its first coordinate and not its last, so neighbours never overlap. With the
// thumb at 57 to 100 on a 200 by 15 bar, 56 is the page area before it, 57 and 99 are the thumb,
// and 100 is the page area after it.
int32_t qel_CScrollBar::FindPart(const qel_CPoint& local) const
{
    if (!HasParts())
        return kScrollPartNone;
    const qel_CRect bounds = GetLocalBounds();
    if (!(local.x >= bounds.left && local.x < bounds.right && local.y >= bounds.top && local.y < bounds.bottom))
        return kScrollPartNone;
    const double along = mAxis == kScrollHorizontal ? local.x - bounds.left : local.y - bounds.top;
    if (along < Thickness())
        return kScrollPartLineBack;
    if (along >= Length() - Thickness())
        return kScrollPartLineForward;
    const qel_CRect thumb = GetThumbRect();
    // The arrows were tested first, so they still answer when there is no thumb; the bare track
    // counts as no part.
    if (thumb.IsEmpty())
        return kScrollPartNone;
    const double thumbStart = mAxis == kScrollHorizontal ? thumb.left - bounds.left : thumb.top - bounds.top;
    const double thumbEnd = mAxis == kScrollHorizontal ? thumb.right - bounds.left : thumb.bottom - bounds.top;
    if (along < thumbStart)
        return kScrollPartPageBack;
    if (along >= thumbEnd)
        return kScrollPartPageForward;
    return kScrollPartThumb;
}

std::unique_ptr<qel_CTracker> qel_CScrollBar::CreateTracker(int32_t part)
{
    return std::make_unique<qel_CScrollBarTracker>(*this, part);
}

// A disabled bar declines the click. An enabled one reports it as handled even where it hit no
// part, so it goes no further as an unhandled click.
bool qel_CScrollBar::HandleMouseDown(const qel_CMouseEvent& event)
{
    if (!IsEnabled())
        return false;
    const int32_t part = FindPart(CanvasToLocal(event.GetLocalWhere()));
    if (part == kScrollPartNone)
        return true;
    // The temporary pointer owns the tracker, which is destroyed as soon as Track returns.
    CreateTracker(part)->Track(event);
    return true;
}

void qel_CScrollBar::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    const qel_CStdColors& scheme = GetColorScheme();
    const qel_CPenColors face = PenOf(scheme.GetEntry(9));
    const qel_CPenColors shadow = PenOf(scheme.GetEntry(11));
    const qel_CPenColors black = PenOf(BlackColor);
    const qel_CPenColors white = PenOf(WhiteColor);

    const qel_CRect bounds = GetLocalBounds();
    // The flat bar: what a disabled, inactive or too short bar shows, and the track.
    context.DrawRect(bounds, 2, HasParts() && IsEnabled() ? face : white);
    context.DrawRect(bounds, 1, shadow);
    if (!HasParts() || !IsEnabled())
        return;
    for (const bool forward : {false, true}) {
        qel_CRect arrow = GetArrowRect(forward);
        context.DrawRect(arrow, 1, shadow);
        // A small triangle pointing along the axis.
        const qel_CPoint centre((arrow.left + arrow.right) / 2, (arrow.top + arrow.bottom) / 2);
        // A quarter of the thickness, rounded down: 3 for a 15 pixel bar, and never below 1. The
        // tip lies that far from the centre along the axis, the base as far on the other side; s
        // swaps the two for the back arrow.
        const double r = std::max(1.0, std::floor(Thickness() / 4));
        const double s = forward ? 1.0 : -1.0;
        const qel_CPoint tip = mAxis == kScrollHorizontal ? qel_CPoint(centre.x + s * r, centre.y)
                                                          : qel_CPoint(centre.x, centre.y + s * r);
        const qel_CPoint base1 = mAxis == kScrollHorizontal ? qel_CPoint(centre.x - s * r, centre.y - r)
                                                            : qel_CPoint(centre.x - r, centre.y - s * r);
        const qel_CPoint base2 = mAxis == kScrollHorizontal ? qel_CPoint(centre.x - s * r, centre.y + r)
                                                            : qel_CPoint(centre.x + r, centre.y - s * r);
        const qel_CPoint triangle[] = {tip, base1, base2};
        context.DrawPolygon(triangle, 2, black);
    }
    const qel_CRect thumb = GetThumbRect();
    if (!thumb.IsEmpty()) {
        context.DrawRect(thumb, 2, white);
        context.DrawRect(thumb, 1, black);
    }
}

void qel_CScrollBar::SizeChanged(const qel_CPoint& oldSize)
{
    qel_CControl::SizeChanged(oldSize);
    // Sent after the base has handled the change. The zero value and position carry no meaning:
    // BarScrolled goes to BarResized for this part without reading them.
    qel_CScrollNotification notification(kScrollPartResized, mAxis, 0, 0.0);
    Broadcast(notification);
}

qel_CScrollBarTracker::qel_CScrollBarTracker(qel_CScrollBar& bar, int32_t part)
    : qel_CViewTracker(bar, false, true), mBar(bar), mPart(part)
{
}

// Sends the bar's present value unchanged. For arrows and page areas the part alone tells the
// scroller which way and how far to go.
void qel_CScrollBarTracker::Step()
{
    int32_t value = mBar.GetValue();
    ++mSteps;
    mBar.Scrolled(mPart, value);
}

qel_CPoint qel_CScrollBarTracker::OnBegin(const qel_CPoint& start)
{
    if (IsThumbPart(mPart)) {
        const qel_CRect thumb = mBar.GetThumbRect();
        // Keeps the distance from the thumb's leading edge to the mouse, so the thumb does not
        // jump to the pointer: pressing at 70 on a thumb that starts at 57 stores 13, and each
        // move subtracts it again.
        mThumbGrab = mBar.GetAxis() == kScrollHorizontal ? start.x - thumb.left : start.y - thumb.top;
        return start;
    }
    // Arrows and page areas scroll once at the press itself; only the repeats wait for the delay.
    Step();
    mNextRepeat = qel_UClock::GetMilliseconds() + qel_CScrollBar::kRepeatDelayMs;
    return start;
}

qel_CPoint qel_CScrollBarTracker::OnMove(const qel_CPoint& start, const qel_CPoint& last, const qel_CPoint& current)
{
    (void)start;
    if (IsThumbPart(mPart)) {
        // An unmoved mouse must not be mapped, since ValueForThumbAt loses precision and could
        // shift the value without a drag.
        if (current.x == last.x && current.y == last.y)
            return current;
        const double along = mBar.GetAxis() == kScrollHorizontal ? current.x : current.y;
        const int32_t value = mBar.ValueForThumbAt(along - mThumbGrab);
        if (value != mBar.GetValue()) {
            ++mSteps;
            mBar.Scrolled(mPart, value);
            // Without a scroller the bar still follows the thumb.
            mBar.SetValue(value);
        }
        return current;
    }
    const double now = qel_UClock::GetMilliseconds();
    // Repeats only while the mouse stays in the part it went down in; a page area ends
    // where the thumb has come to.
    if (now >= mNextRepeat && mBar.FindPart(current) == mPart) {
        Step();
        // Counted from the time read before the step, not from when the repeat was due, so a late
        // call causes one step and no burst to catch up.
        mNextRepeat = now + qel_CScrollBar::kRepeatIntervalMs;
    }
    return current;
}

// Pressing and releasing the thumb without a change of value counts no step and gives false.
bool qel_CScrollBarTracker::OnEnd(const qel_CPoint& start, const qel_CPoint& end)
{
    (void)start;
    (void)end;
    return mSteps > 0;
}

qel_CScrollBarScroller::qel_CScrollBarScroller(std::unique_ptr<qel_CScrollInfo> horizontal,
                                               std::unique_ptr<qel_CScrollInfo> vertical)
    : qel_CScroller(std::move(horizontal), std::move(vertical))
{
    // The parameters are empty after the moves into the base, so the infos have to be fetched from
    // it.
    if (GetHorizontal() != nullptr)
        ListenTo(GetHorizontal(), kNotifyScrollRangeChanged);
    if (GetVertical() != nullptr)
        ListenTo(GetVertical(), kNotifyScrollRangeChanged);
}

// Works on either bar's slot; a null bar just detaches the old one. The new bar is synchronised
// before listening starts, so bringing it in line cannot come back as a scroll.
void qel_CScrollBarScroller::SetBar(qel_CScrollBar*& slot, qel_CScrollBar* bar, const qel_CScrollInfo* info)
{
    if (slot != nullptr)
        StopListening(slot);
    slot = bar;
    if (bar != nullptr) {
        SyncBar(bar, info);
        ListenTo(bar, kNotifyScroll);
    }
}

void qel_CScrollBarScroller::SetHorizontalBar(qel_CScrollBar* bar)
{
    SetBar(mHorizontalBar, bar, GetHorizontal());
}

void qel_CScrollBarScroller::SetVerticalBar(qel_CScrollBar* bar)
{
    SetBar(mVerticalBar, bar, GetVertical());
}

void qel_CScrollBarScroller::SyncBar(qel_CScrollBar* bar, const qel_CScrollInfo* info)
{
    if (bar == nullptr || info == nullptr)
        return;
    bar->SetRange(info->GetContentStart(), info->GetContentEnd(), info->GetPosition(), info->GetVisibleExtent());
}

void qel_CScrollBarScroller::SyncBars()
{
    SyncBar(mHorizontalBar, GetHorizontal());
    SyncBar(mVerticalBar, GetVertical());
}

bool qel_CScrollBarScroller::HandleScrollKey(const qel_CKeyEvent& event)
{
    const qel_CScrollInfo* vertical = GetVertical();
    // Content exactly as high as the visible area still passes the key on to the base.
    if (vertical == nullptr || vertical->GetContentExtent() < vertical->GetVisibleExtent())
        return false;
    return qel_CScroller::HandleScrollKey(event);
}

void qel_CScrollBarScroller::ApplyScroll(const qel_CPoint& delta)
{
    // The base moves the views first, because SyncBars reads the new positions from them.
    // ScrollBy, ScrollTo and ScrollToShow all end here, so the bars follow each of them.
    qel_CScroller::ApplyScroll(delta);
    if (delta.x != 0.0 || delta.y != 0.0)
        SyncBars();
}

void qel_CScrollBarScroller::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifyScrollRangeChanged) {
        if (notification.GetSender() == GetHorizontal())
            SyncBar(mHorizontalBar, GetHorizontal());
        else if (notification.GetSender() == GetVertical())
            SyncBar(mVerticalBar, GetVertical());
        return;
    }
    if (notification.GetCode() == kNotifyScroll) {
        // The code alone does not prove the class, so a notification of another type with this
        // code is ignored.
        if (const auto* scroll = dynamic_cast<const qel_CScrollNotification*>(&notification))
            BarScrolled(*scroll);
    }
}

void qel_CScrollBarScroller::BarScrolled(const qel_CScrollNotification& notification)
{
    const bool horizontal = notification.GetAxis() == kScrollHorizontal;
    qel_CScrollInfo* info = horizontal ? GetHorizontal() : GetVertical();
    qel_CScrollBar* bar = horizontal ? mHorizontalBar : mVerticalBar;
    if (info == nullptr)
        return;
    const int32_t orientation = horizontal ? kScrollHorizontal : kScrollVertical;
    double amount = 0.0;
    switch (notification.GetPart()) {
    case kScrollPartLineBack:
        // Steps are distances without a direction, so the backward ones are negated here.
        amount = -GetLineStep(orientation, kScrollBackward);
        break;
    case kScrollPartLineForward:
        amount = GetLineStep(orientation, kScrollForward);
        break;
    case kScrollPartPageBack:
        amount = -GetPageStep(orientation, kScrollBackward);
        break;
    case kScrollPartPageForward:
        amount = GetPageStep(orientation, kScrollForward);
        break;
    case kScrollPartThumb:
    case kScrollPartThumbTracked:
        // The distance from where the views are to where the thumb points: position 120 with the
        // views at 50 scrolls by 70. ScrollBy then limits it to the content.
        amount = notification.GetPosition() - info->GetPosition();
        break;
    case kScrollPartResized:
        BarResized(bar, info);
        return;
    default:
        return;
    }
    if (amount != 0.0)
        ScrollBy(horizontal ? qel_CPoint(amount, 0.0) : qel_CPoint(0.0, amount));
}

void qel_CScrollBarScroller::BarResized(qel_CScrollBar* bar, qel_CScrollInfo* info)
{
    const double p = info->GetPosition();
    const double maximum = info->GetContentEnd();
    const double extent = info->GetContentExtent();
    const double visible = info->GetVisibleExtent();
    // With content from 0 to 300 at position 200, growing from 100 to 150 visible leaves only 100
    // of content to show. The target becomes 300 - 150 = 150, a scroll of -50.
    if (visible > maximum - p) {
        // The visible area now reaches past the end: bring the end back to the edge, or
        // to the start when everything fits.
        const double target = extent > visible ? maximum - visible : 0.0;
        if (target != p) {
            const double delta = target - p;
            // Calls the base version directly, which leaves out SyncBars; this method sets the
            // affected bar itself.
            qel_CScroller::ApplyScroll(info->IsHorizontal() ? qel_CPoint(delta, 0.0) : qel_CPoint(0.0, delta));
        }
        if (bar != nullptr)
            bar->SetRange(info->GetContentStart(), maximum, target, visible);
    }
    // Reads the position the views really reached, which can differ from the target: the scroll
    // drops fractions and passes over hidden views.
    SyncBar(bar, info);
}
