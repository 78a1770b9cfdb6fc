// qel_CScrollBar: the scroll bar of scroller views, its notification, the mapping of its
// 0..32767 value onto a range of doubles, and the scroller that ties bars to scroll infos.
#pragma once

#include "qel_CControl.h"
#include "qel_CScroller.h"
#include "qel_CTracker.h"

#include <cstdint>

class qel_CMouseEvent;

// 'scrl': a scroll bar scrolled or changed its size (qel_CScrollNotification).
inline constexpr qel_FourCC kNotifyScroll = qel_FourChar("scrl");

// The parts of a scroll bar, as scroll notifications carry them.
enum qel_EScrollPart : int32_t {
    kScrollPartNone = 0,
    kScrollPartLineBack = 20,
    kScrollPartLineForward = 21,
    kScrollPartPageBack = 22,
    kScrollPartPageForward = 23,
    // Both mean the thumb moved; the position field holds the new position.
    kScrollPartThumb = 129,
    kScrollPartThumbTracked = 139,
    // The bar changed its size.
    kScrollPartResized = 159,
};

// The value of a scroll bar always runs from 0 to this.
inline constexpr int32_t kScrollBarValueRange = 32767;

// The mapping between positions in [minimum, maximum] and values in 0..32767; an empty or
// reversed range (maximum - minimum not positive) is a bar with nothing to scroll.
namespace qel_UScrollMapping {

// 0 at or below the minimum; 32767 at or above the maximum and for an empty range;
// otherwise the nearest integer to (p - minimum) * 32767 / (maximum - minimum). NaN gives 0.
int32_t PositionToValue(double position, double minimum, double maximum);
// minimum + value * (maximum - minimum) / 32767.
double ValueToPosition(int32_t value, double minimum, double maximum);
// 32767 for an empty range or a page at least as large as the range; otherwise the
// nearest integer to page * 32767 / (maximum - minimum).
int32_t ThumbSize(double pageSize, double minimum, double maximum);

} // namespace qel_UScrollMapping

// What a scroll bar broadcasts while it is scrolled: the part, the bar's axis (1
// horizontal, 2 vertical), its value and the position that value stands for.
class qel_CScrollNotification : public qel_CNotification {
public:
    qel_CScrollNotification(int32_t part, int32_t axis, int32_t value, double position)
        : qel_CNotification(kNotifyScroll), mPart(part), mAxis(axis), mValue(value), mPosition(position)
    {
    }

    int32_t GetPart() const { return mPart; }
    int32_t GetAxis() const { return mAxis; }
    int32_t GetValue() const { return mValue; }
    double GetPosition() const { return mPosition; }

private:
    int32_t mPart;
    int32_t mAxis;
    int32_t mValue;
    double mPosition;
};

// A scroll bar drawn by the framework: an arrow at each end (as long as the bar is thick),
// the track between them and the thumb in it. It maps its value 0..32767 onto the range
// [minimum, maximum] of what it scrolls; the thumb stands for the page, so the largest
// value is 32767 minus the thumb size and the largest position reachable maximum - page.
//
// Clicks: an arrow scrolls a line, the track beside the thumb a page, each at once and
// again while the button is held in that part (after kRepeatDelayMs, then every
// kRepeatIntervalMs); dragging the thumb moves the value with the mouse. Every step
// broadcasts a qel_CScrollNotification (Scrolled); the bar's own value follows when the
// scroller synchronises it. A bar whose long side is 32 pixels or less, or not longer than
// its short side, shows as an empty bar and takes no clicks, as does a disabled or
// inactive one. Owned by its super view. Main thread only.
class qel_CScrollBar : public qel_CControl {
public:
    static constexpr double kRepeatDelayMs = 300.0;
    static constexpr double kRepeatIntervalMs = 50.0;

    // axis 1 horizontal (binding 43: stretches with the width, follows the bottom edge), 2
    // vertical (binding 30: stretches with the height, follows the right edge). Message
    // code 0, value 0, range [0, 0].
    qel_CScrollBar(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, int32_t axis, bool visible);

    // The thickness that scroller views and the measures table use, and the standard one.
    static qel_CPoint GetSmallBarSize() { return qel_CPoint(11, 11); }
    static qel_CPoint GetBarSize() { return qel_CPoint(15, 15); }

    int32_t GetAxis() const { return mAxis; }
    double GetMinimum() const { return mMinimum; }
    double GetMaximum() const { return mMaximum; }
    double GetPageSize() const { return mPageSize; }
    // The position the value stands for.
    double GetPosition() const;
    int32_t GetThumbSize() const;

    int32_t GetMinValue() const override { return 0; }
    int32_t GetMaxValue() const override { return kScrollBarValueRange - GetThumbSize(); }

    // Stores the range and page; a position below the minimum lowers the minimum to it,
    // and a position + page above the maximum raises the maximum to that; then the position
    // is set.
    virtual void SetRange(double minimum, double maximum, double position, double pageSize);
    // A new range that keeps the current position.
    virtual void SetMinMax(double minimum, double maximum);
    virtual void SetScrollPosition(double position);
    // Broadcasts (part, axis, value, the value's position).
    virtual void Scrolled(int32_t part, int32_t value);
    // With a message code, a scroll notification in place of the plain one.
    void ValueChanged(int32_t part) override;

    // The part under a local point: an arrow, the page area on either side of the thumb, or
    // the thumb; kScrollPartNone outside the bar or when the bar has no parts.
    int32_t FindPart(const qel_CPoint& local) const;
    // Whether the bar is long enough to show arrows and a thumb.
    bool HasParts() const;
    // The parts' rectangles in local coordinates (empty when the bar has no parts; the
    // thumb is empty when there is nothing to scroll).
    qel_CRect GetArrowRect(bool forward) const;
    qel_CRect GetTrackRect() const;
    qel_CRect GetThumbRect() const;
    // The value the thumb stands for when its leading edge is at the local coordinate.
    int32_t ValueForThumbAt(double thumbStart) const;

    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    void Draw(qel_CCanvas& canvas) override;
    // Broadcasts kScrollPartResized (axis, 0, 0.0) after a change of size.
    void SizeChanged(const qel_CPoint& oldSize) override;

    // The tracker HandleMouseDown runs (idle tasks keep running).
    virtual std::unique_ptr<qel_CTracker> CreateTracker(int32_t part);

private:
    double Along(const qel_CPoint& p) const { return mAxis == kScrollHorizontal ? p.x : p.y; }
    double Length() const;
    double Thickness() const;
    qel_CRect Span(double from, double to) const;

    int32_t mAxis;
    double mMinimum = 0.0;
    double mMaximum = 0.0;
    double mPageSize = 0.0;
};

// Follows a click in a scroll bar: the arrows and page areas repeat while the mouse stays
// in the part where it went down; the thumb follows the mouse along the bar.
class qel_CScrollBarTracker : public qel_CViewTracker {
public:
    qel_CScrollBarTracker(qel_CScrollBar& bar, int32_t part);

    qel_CPoint OnBegin(const qel_CPoint& start) override;
    qel_CPoint OnMove(const qel_CPoint& start, const qel_CPoint& last, const qel_CPoint& current) override;
    // True when the bar scrolled at least once.
    bool OnEnd(const qel_CPoint& start, const qel_CPoint& end) override;

    int32_t GetPart() const { return mPart; }
    int32_t GetSteps() const { return mSteps; }

private:
    void Step();

    qel_CScrollBar& mBar;
    int32_t mPart;
    int32_t mSteps = 0;
    double mNextRepeat = 0.0;
    double mThumbGrab = 0.0;
};

// A scroller whose two scroll infos drive two scroll bars and are driven by them: a
// changed range ('ScRC') or a scroll updates the bar, a scrolled bar ('scrl') scrolls its
// info's views by a line, a page or to the thumb's position. The bars are not owned (they
// are subviews of the scroller view, which owns this scroller too); either bar or info may
// be none, and scrolling with a missing one is skipped. Main thread only.
class qel_CScrollBarScroller : public qel_CScroller, public qel_MReceiver {
public:
    qel_CScrollBarScroller(std::unique_ptr<qel_CScrollInfo> horizontal, std::unique_ptr<qel_CScrollInfo> vertical);

    // Each stops listening to the previous bar, stores the new one (none: none), brings it
    // in line with its info and listens to its scroll notifications.
    void SetHorizontalBar(qel_CScrollBar* bar);
    void SetVerticalBar(qel_CScrollBar* bar);
    qel_CScrollBar* GetHorizontalBar() const { return mHorizontalBar; }
    qel_CScrollBar* GetVerticalBar() const { return mVerticalBar; }
    // Sets each bar's range to its info's (content start and end, position, visible extent).
    void SyncBars();

    // Refused (false) when there is no vertical info or the content is shorter than what
    // shows, so that the key goes on to other handlers.
    bool HandleScrollKey(const qel_CKeyEvent& event) override;
    // The base's, then both bars follow.
    void ApplyScroll(const qel_CPoint& delta) override;
    void ReceiveNotification(qel_CNotification& notification) override;

private:
    void SyncBar(qel_CScrollBar* bar, const qel_CScrollInfo* info);
    void BarScrolled(const qel_CScrollNotification& notification);
    void BarResized(qel_CScrollBar* bar, qel_CScrollInfo* info);
    void SetBar(qel_CScrollBar*& slot, qel_CScrollBar* bar, const qel_CScrollInfo* info);

    qel_CScrollBar* mHorizontalBar = nullptr;
    qel_CScrollBar* mVerticalBar = nullptr;
};
