// Scrolling: scroll infos that describe one axis of scrolled views, the scroller that
// moves views on both axes, and the mix-in of views that hear about scrolling.
#pragma once

#include "qel_CPoint.h"
#include "qel_MNotifier.h"

#include <array>
#include <cstdint>
#include <memory>

class qel_CKeyEvent;
class qel_CRect;
class qel_CScroller;
class qel_CView;

// 'ScRC': a scroll info's range changed.
inline constexpr qel_FourCC kNotifyScrollRangeChanged = qel_FourChar("ScRC");

enum qel_EScrollOrientation : int32_t {
    kScrollHorizontal = 1,
    kScrollVertical = 2,
};

enum qel_EScrollDirection : int32_t {
    kScrollForward = 1,
    kScrollBackward = 2,
};

// One axis (1 horizontal, anything else vertical) of up to eight views (not owned; a view
// leaves its infos before it is destroyed). Scrolling moves what a view shows: its content
// mapping's origin. The quantities come from the first view: the position (its negated
// mapping origin), the visible extent (its size), the content extent (its preferred size);
// all are 0 without views. Scroll amounts are computed clamped and move nothing; the
// ScrollView operations move. Main thread only.
class qel_CScrollInfo : public qel_MNotifier {
public:
    static constexpr size_t kMaxViews = 8;

    explicit qel_CScrollInfo(int32_t orientation) : mOrientation(orientation) {}

    // Clamps a position between min(position, content start) and max(position, content end
    // - visible extent), the lower bound winning: a view scrolled past content that shrank
    // is never pulled back, only stopped from going further.
    virtual double Pin(double value) const;
    virtual double GetContentStart() const { return mContentStart; }
    virtual double GetContentEnd() const { return GetContentStart() + GetContentExtent(); }
    virtual double GetPosition() const;
    virtual double GetVisibleExtent() const;
    virtual double GetContentExtent() const;
    virtual void SetContentStart(double start) { mContentStart = start; }
    virtual double GetLineStep(int32_t direction) const = 0;
    // The visible extent minus a line.
    virtual double GetPageStep(int32_t direction) const;
    // The clamped deltas that would reach a position.
    virtual double ScrollBy(double delta) const;
    virtual double ScrollTo(double position) const;
    // The delta that makes the range (first view's local coordinates) visible; 0 when it is.
    virtual double ScrollToShow(double from, double to) const;
    // Moves every view by the delta clamped once; no invalidation.
    virtual void ScrollViewsBy(double delta);
    // Moves one view's content by delta along the axis (nothing for 0).
    virtual void ScrollView(qel_CView& view, double delta);
    // Appends (the scroller checks for duplicates; more than eight are not taken).
    virtual void AddView(qel_CView* view);
    // Removes every entry of the view.
    virtual void RemoveView(qel_CView* view);

    int32_t GetOrientation() const { return mOrientation; }
    bool IsHorizontal() const { return mOrientation == kScrollHorizontal; }
    qel_CView* GetFirstView() const { return mCount > 0 ? mViews[0] : nullptr; }
    qel_CView* GetNextView(const qel_CView* view) const;
    bool ContainsView(const qel_CView* view) const;
    void NotifyScrollChanged() { Notify(kNotifyScrollRangeChanged); }

private:
    double PositionOf(qel_CView& view) const;

    std::array<qel_CView*, kMaxViews> mViews{};
    size_t mCount = 0;
    int32_t mOrientation;
    double mContentStart = 0.0;
};

// A scroll info whose line step is the same both ways.
class qel_CFixedScrollInfo : public qel_CScrollInfo {
public:
    qel_CFixedScrollInfo(int32_t orientation, double lineStep) : qel_CScrollInfo(orientation), mLineStep(lineStep) {}

    double GetLineStep(int32_t) const override { return mLineStep; }
    virtual void SetLineStep(double step) { mLineStep = step; }

private:
    double mLineStep;
};

// Views that hear about scrolling (the scroller they were attached to is not owned).
class qel_MScrollable {
public:
    virtual ~qel_MScrollable() = default;
    virtual void WillScroll() {}
    virtual void DidScroll(qel_CView& view, const qel_CPoint& delta) { (void)view, (void)delta; }
    // A view whose drawing depends only on its content (nothing pinned to its visible
    // bounds) answers true: the scroller may then move the pixels already in the window and
    // redraw only the strips that come into view, as long as nothing in the window is
    // drawn over the view. False here: the whole view is redrawn.
    virtual bool CopiesScrolledPixels() const { return false; }
    qel_CScroller* GetScroller() const { return mScroller; }
    void SetScroller(qel_CScroller* scroller) { mScroller = scroller; }

private:
    qel_CScroller* mScroller = nullptr;
};

// Owns a horizontal and a vertical scroll info (either may be none) and applies scroll
// requests to the views of both, invalidating and redrawing each scrolled view at once.
// Main thread only.
class qel_CScroller {
public:
    qel_CScroller(std::unique_ptr<qel_CScrollInfo> horizontal, std::unique_ptr<qel_CScrollInfo> vertical);
    virtual ~qel_CScroller() = default;
    qel_CScroller(const qel_CScroller&) = delete;
    qel_CScroller& operator=(const qel_CScroller&) = delete;

    // Page Down, Page Up, End and Home scroll vertically and answer true (also when
    // nothing moved); other keys, or no vertical info, answer false.
    virtual bool HandleScrollKey(const qel_CKeyEvent& event);
    virtual void ScrollBy(const qel_CPoint& delta);
    virtual void ScrollTo(const qel_CPoint& position);
    // Scrolls so that the rectangle (local coordinates of the infos' first views) shows; a
    // given view limits it to the infos that list that view.
    virtual void ScrollToShow(const qel_CRect& rect, const qel_CView* view);
    // Redraws what is pending first, then scrolls each visible view of the infos once.
    virtual void ApplyScroll(const qel_CPoint& delta);

    // Axes bit 1 horizontal, bit 2 vertical; a scrollable view learns its scroller.
    void AttachView(qel_CView* view, int32_t axes);
    qel_CScrollInfo* GetHorizontal() const { return mHorizontal.get(); }
    qel_CScrollInfo* GetVertical() const { return mVertical.get(); }
    double GetPosition(int32_t orientation) const;
    qel_CPoint GetPositions() const;
    double GetLineStep(int32_t orientation, int32_t direction) const;
    double GetPageStep(int32_t orientation, int32_t direction) const;

private:
    qel_CScrollInfo* Info(int32_t orientation) const;
    void ScrollOneView(qel_CView& view, const qel_CPoint& delta);
    // Moves the view's pixels in its window by what its content moved since before (a
    // canvas point of its content) and invalidates the strips that came into view.
    // False, having done nothing, when the move is not whole pixels or something else in
    // the window may be drawn over the view.
    static bool CopyScrolledPixels(qel_CView& view, const qel_CPoint& before);

    std::unique_ptr<qel_CScrollInfo> mHorizontal;
    std::unique_ptr<qel_CScrollInfo> mVertical;
};
