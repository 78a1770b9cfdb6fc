/*
 * Frames one content view with up to two scroll bars and turns wheel, key, size and text changes
 * into scrolling or a new layout. CreateSubviews moves the scroll infos into the scroller and then
 * makes the bars; SetScrolledView and InstallHandlers attach the content to that scroller. Changes
 * of size, preferred size, visibility or text then meet in UpdateScrollBars, which sizes the
 * content, shows or hides the bars and sets this view's own preferred size. The chunk infos supply
 * line and page steps that follow chunk edges, and the text info feeds them the lines of an edit
 * view.
 */
#include "qel_CScrollerView.h"

#include "qel_CCanvas.h"
#include "qel_CEditView.h"
#include "qel_CEditViewHelper.h"
#include "qel_CPen.h"
#include "qel_CStdColors.h"
#include "qel_CSystemEvent.h"
#include "qel_CViewContext.h"
#include "qel_StandardColors.h"

#include <algorithm>
#include <cmath>

// Only the two lowest bits of barsWanted count. The infos stay null until CreateSubviews, since a
// virtual Make call from a constructor would not reach a derived class's override.
qel_CScrollerView::qel_CScrollerView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                     int32_t barsWanted)
    : qel_CSuperView(superView, frame, viewId), mBarsWanted(barsWanted & 3)
{
    SetRefreshAllOnResize(false);
}

// The wanted bars follow from the infos given. The last initializer tests the members because the
// parameters are already moved from, so both info members must be declared before mBarsWanted.
qel_CScrollerView::qel_CScrollerView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                     std::unique_ptr<qel_CScrollInfo> horizontal,
                                     std::unique_ptr<qel_CScrollInfo> vertical)
    : qel_CSuperView(superView, frame, viewId),
      mHorizontalInfo(std::move(horizontal)),
      mVerticalInfo(std::move(vertical)),
      mBarsWanted((mHorizontalInfo ? kWantHorizontalBar : 0) | (mVerticalInfo ? kWantVerticalBar : 0))
{
    SetRefreshAllOnResize(false);
}

qel_CScrollerView::~qel_CScrollerView()
{
    // The bars and the content go with the subviews, after the scroller that listens to
    // them and moves the content: it must go first.
    mScroller.reset();
    mHorizontalBar = nullptr;
    mVerticalBar = nullptr;
    mScrolledView = nullptr;
}

// May run before the scroller exists: the link then does nothing, and InstallHandlers repeats it
// later.
void qel_CScrollerView::SetScrolledView(qel_CView* view)
{
    mScrolledView = view;
    if (view != nullptr)
        view->SetBinding(0x35);
    LinkScrolledView();
    UpdateScrollBars();
}

// A null result leaves the scroller without this axis.
std::unique_ptr<qel_CScrollInfo> qel_CScrollerView::MakeHorizontalScrollInfo()
{
    if ((mBarsWanted & kWantHorizontalBar) == 0)
        return nullptr;
    return std::make_unique<qel_CFixedScrollInfo>(kScrollHorizontal, kDefaultLineStep);
}

std::unique_ptr<qel_CScrollInfo> qel_CScrollerView::MakeVerticalScrollInfo()
{
    if ((mBarsWanted & kWantVerticalBar) == 0)
        return nullptr;
    return std::make_unique<qel_CFixedScrollInfo>(kScrollVertical, kDefaultLineStep);
}

std::unique_ptr<qel_CScrollBarScroller> qel_CScrollerView::MakeScroller(std::unique_ptr<qel_CScrollInfo> horizontal,
                                                                       std::unique_ptr<qel_CScrollInfo> vertical)
{
    return std::make_unique<qel_CScrollBarScroller>(std::move(horizontal), std::move(vertical));
}

// An existing scroller means the infos have already been moved into it, so a second call stops
// early. Infos given to the constructor win over the Make functions. Afterwards both info members
// are null and the infos are reached through the scroller.
void qel_CScrollerView::CreateSubviews()
{
    qel_CSuperView::CreateSubviews();
    if (mScroller)
        return;
    if (!mHorizontalInfo)
        mHorizontalInfo = MakeHorizontalScrollInfo();
    if (!mVerticalInfo)
        mVerticalInfo = MakeVerticalScrollInfo();
    mScroller = MakeScroller(std::move(mHorizontalInfo), std::move(mVerticalInfo));
    MakeScrollBars();
}

void qel_CScrollerView::MakeScrollBars()
{
    if (!mScroller)
        return;
    const qel_CPoint barSize = GetScrollBarSize();
    const qel_CRect bounds = GetLocalBounds();
    // When both bars are wanted, each is shortened by the other's thickness so that they do not
    // overlap in the corner. With bounds of 200 by 100 and bars 15 thick, the horizontal bar
    // covers 0, 85, 185, 100 and the vertical one 185, 0, 200, 85.
    const bool both = (mBarsWanted & 3) == 3;
    if ((mBarsWanted & kWantHorizontalBar) != 0 && mHorizontalBar == nullptr) {
        const qel_CRect rect(bounds.left, bounds.bottom - barSize.y, bounds.right - (both ? barSize.x : 0.0),
                             bounds.bottom);
        // The bar belongs to this view as a subview; the pointer kept here does not own it and is
        // cleared in OnSubviewRemoved.
        mHorizontalBar = new qel_CScrollBar(this, rect, kHorizontalScrollBarID, kScrollHorizontal, true);
        mScroller->SetHorizontalBar(mHorizontalBar);
    }
    if ((mBarsWanted & kWantVerticalBar) != 0 && mVerticalBar == nullptr) {
        const qel_CRect rect(bounds.right - barSize.x, bounds.top, bounds.right,
                             bounds.bottom - (both ? barSize.y : 0.0));
        mVerticalBar = new qel_CScrollBar(this, rect, kVerticalScrollBarID, kScrollVertical, true);
        mScroller->SetVerticalBar(mVerticalBar);
    }
}

void qel_CScrollerView::LinkScrolledView()
{
    if (mScrolledView == nullptr || !mScroller)
        return;
    // The wanted-bar bits double as the axes argument, so their values must agree with the axis
    // bits of AttachView. Linking the same view again is harmless because the scroller checks for
    // duplicates.
    mScroller->AttachView(mScrolledView, mBarsWanted & 3);
}

// Resizing the content or showing a bar can lead back here through the size and subview callbacks.
// The depth counter lets at most four calls nest, and its guard object counts down on every way
// out.
void qel_CScrollerView::UpdateScrollBars()
{
    if (mScrolledView == nullptr || mUpdateDepth > 3)
        return;
    struct SDepth {
        int32_t& depth;
        explicit SDepth(int32_t& d) : depth(d) { ++depth; }
        ~SDepth() { --depth; }
    } depth(mUpdateDepth);

    const qel_CPoint contentSize = mScrolledView->GetSize();
    qel_CPoint room = GetSize();
    const qel_CPoint extent = mScrolledView->GetPreferredSize();
    const qel_CPoint barSize = GetScrollBarSize();

    bool horizontal = extent.x > room.x;
    // The IfVertical and IfHorizontal flags mark content that fits only while the other bar is
    // absent. With room 200 by 100, bars 15 thick and content 190 by 300, the vertical bar is
    // needed at once; it leaves 185 of width, less than 190, so the horizontal bar is needed too
    // and the content gets 185 by 85.
    const bool horizontalIfVertical = !horizontal && extent.x > room.x - barSize.x;
    bool vertical = extent.y > room.y;
    const bool verticalIfHorizontal = !vertical && extent.y > room.y - barSize.y;

    const qel_CPoint position = mScroller ? mScroller->GetPositions() : qel_CPoint(0, 0);
    // A bar stays while its axis is scrolled away from the origin.
    if (position.x > 0 && mHorizontalBar != nullptr)
        horizontal = true;
    if (position.y > 0 && mVerticalBar != nullptr)
        vertical = true;
    // One pass settles this: each test turns a bar on only when the other is already on, so the
    // second result cannot change the first. With just one bar made, the other axis takes no room
    // and the flags do not matter.
    if (mHorizontalBar != nullptr && mVerticalBar != nullptr) {
        if (horizontalIfVertical && vertical)
            horizontal = true;
        if (verticalIfHorizontal && horizontal)
            vertical = true;
    }
    // The horizontal bar costs height and the vertical bar costs width.
    if (horizontal && mHorizontalBar != nullptr)
        room.y -= barSize.y;
    if (vertical && mVerticalBar != nullptr)
        room.x -= barSize.x;
    // An unchanged size is not set again, so a settled layout starts no further round of size
    // changes.
    if (room.x != contentSize.x || room.y != contentSize.y)
        mScrolledView->SetSize(room);

    mHorizontalShown = horizontal && mHorizontalBar != nullptr;
    mVerticalShown = vertical && mVerticalBar != nullptr;
    if (mHorizontalBar != nullptr)
        mHorizontalBar->SetShown(mHorizontalShown);
    if (mVerticalBar != nullptr)
        mVerticalBar->SetShown(mVerticalShown);
    // The bars are synced after the content has its new size, because the infos take their visible
    // extent from it.
    if (mScroller)
        mScroller->SyncBars();
    // Must follow the SetShown calls, since UpdateExtent asks the bars themselves whether they are
    // shown.
    UpdateExtent();
}

// Hook for derived classes, called after the content's preferred size changed. Altering the
// position makes the scroller go there; left as it is, nothing is scrolled.
void qel_CScrollerView::AdjustScrollPosition(qel_CPoint& position)
{
    (void)position;
}

// Publishes the size at which the content would fit beside the bars now shown. Content of 300 by
// 400 with only a vertical bar 15 wide gives 315 by 400.
void qel_CScrollerView::UpdateExtent()
{
    if (mScrolledView == nullptr)
        return;
    qel_CPoint extent = mScrolledView->GetPreferredSize();
    if (HasHorizontalScrollBar())
        extent.y += GetScrollBarSize().y;
    if (HasVerticalScrollBar())
        extent.x += GetScrollBarSize().x;
    SetPreferredSize(extent);
}

bool qel_CScrollerView::HasHorizontalScrollBar() const
{
    return mHorizontalBar != nullptr && mHorizontalBar->IsShown();
}

bool qel_CScrollerView::HasVerticalScrollBar() const
{
    return mVerticalBar != nullptr && mVerticalBar->IsShown();
}

void qel_CScrollerView::InstallHandlers()
{
    qel_CSuperView::InstallHandlers();
    LinkScrolledView();
    UpdateScrollBars();
}

void qel_CScrollerView::SizeChanged(const qel_CPoint& oldSize)
{
    qel_CSuperView::SizeChanged(oldSize);
    UpdateScrollBars();
}

bool qel_CScrollerView::ScrollWheel(const qel_CPoint& lines)
{
    if (mScrolledView == nullptr || !mScroller) {
        return false;
    }
    const qel_CPoint before = mScroller->GetPositions();
    // One line at a time: the line steps of rows and text lines depend on where the
    // content stands.
    const auto scrollAxis = [this](double count, int32_t orientation) {
        const int32_t direction = count > 0 ? kScrollForward : kScrollBackward;
        for (int32_t i = 0; i < static_cast<int32_t>(std::abs(count)); ++i) {
            const double step = mScroller->GetLineStep(orientation, direction);
            if (step <= 0) {
                return;
            }
            const double delta = direction == kScrollForward ? step : -step;
            const double was = mScroller->GetPosition(orientation);
            mScroller->ScrollBy(orientation == kScrollHorizontal ? qel_CPoint(delta, 0) : qel_CPoint(0, delta));
            // A step that moved nothing means the limit is reached, so the remaining lines of a
            // large count are skipped.
            if (mScroller->GetPosition(orientation) == was) {
                return;
            }
        }
    };
    scrollAxis(lines.x, kScrollHorizontal);
    scrollAxis(lines.y, kScrollVertical);
    const qel_CPoint after = mScroller->GetPositions();
    return after.x != before.x || after.y != before.y;
}

void qel_CScrollerView::OnSubviewShownChanged(qel_CView* view)
{
    qel_CSuperView::OnSubviewShownChanged(view);
    // The bars' own showing and hiding is the layout's doing.
    if (view != mScrolledView)
        return;
    UpdateScrollBars();
}

void qel_CScrollerView::OnSubviewPreferredSizeChanged(qel_CView* view)
{
    qel_CSuperView::OnSubviewPreferredSizeChanged(view);
    if (view != mScrolledView)
        return;
    // The layout comes first because it can change the visible extent, which limits how far the
    // ScrollTo below may go.
    UpdateScrollBars();
    if (!mScroller)
        return;
    const qel_CPoint position = mScroller->GetPositions();
    qel_CPoint target = position;
    AdjustScrollPosition(target);
    if (target.x != position.x || target.y != position.y)
        mScroller->ScrollTo(target);
    // Synced once more, as the sync inside UpdateScrollBars came before the scroll and is skipped
    // when the depth limit stops that call.
    mScroller->SyncBars();
}

// Drops each pointer to the leaving view, here and in the scroller or its infos, none of which own
// it. Either info may be null when its axis is not scrolled.
void qel_CScrollerView::OnSubviewRemoved(qel_CView* view)
{
    qel_CSuperView::OnSubviewRemoved(view);
    if (view == mHorizontalBar) {
        mHorizontalBar = nullptr;
        if (mScroller)
            mScroller->SetHorizontalBar(nullptr);
    } else if (view == mVerticalBar) {
        mVerticalBar = nullptr;
        if (mScroller)
            mScroller->SetVerticalBar(nullptr);
    } else if (view == mScrolledView) {
        if (mScroller) {
            if (mScroller->GetHorizontal() != nullptr)
                mScroller->GetHorizontal()->RemoveView(view);
            if (mScroller->GetVertical() != nullptr)
                mScroller->GetVertical()->RemoveView(view);
        }
        mScrolledView = nullptr;
    }
}

// One shown bar is enough to give a corner; the rectangle is one bar thickness wide and high at
// the bottom right.
qel_CRect qel_CCorneredScrollerView::GetCornerRect() const
{
    if (!HasHorizontalScrollBar() && !HasVerticalScrollBar())
        return qel_CRect();
    const qel_CPoint barSize = GetScrollBarSize();
    const qel_CRect bounds = GetLocalBounds();
    return qel_CRect(bounds.right - barSize.x, bounds.bottom - barSize.y, bounds.right, bounds.bottom);
}

void qel_CCorneredScrollerView::Draw(qel_CCanvas& canvas)
{
    qel_CScrollerView::Draw(canvas);
    if (canvas.IsPrinting() || canvas.IsOffscreen())
        return;
    const qel_CRect corner = GetCornerRect();
    if (corner.IsEmpty())
        return;
    qel_CViewContext context(canvas, *this);
    qel_CPenColors pen;
    InitPenColors(pen, IsActive() ? GetColorScheme().GetEntry(0) : WhiteColor, WhiteColor, kTransferCopy);
    context.DrawRect(corner, 2, pen);
}

// The corner's fill depends on IsActive, so it has to be redrawn on each switch or it would keep
// the old colour.
void qel_CCorneredScrollerView::OnActivate()
{
    qel_CScrollerView::OnActivate();
    InvalidateRect(GetCornerRect());
}

void qel_CCorneredScrollerView::OnDeactivate()
{
    qel_CScrollerView::OnDeactivate();
    InvalidateRect(GetCornerRect());
}

// Adds up the sizes from the first chunk, truncating after each one so that edges are whole
// numbers. Sizes of 10.6 and 10.6 give edges 0, 10 and 20. FindChunk must round the same way or
// the two would disagree about edges. A negative index gives an empty chunk at 0; the upper limit
// is left to the caller.
qel_CChunkScrollInfo::SChunk qel_CChunkScrollInfo::GetChunkBounds(int32_t index) const
{
    if (index < 0)
        return SChunk{index, 0.0, 0.0};
    double start = 0.0;
    for (int32_t i = 0; i < index; ++i)
        start = std::trunc(start + GetChunkSize(i));
    return SChunk{index, start, std::trunc(start + GetChunkSize(index))};
}

std::optional<qel_CChunkScrollInfo::SChunk> qel_CChunkScrollInfo::FindChunk(double position) const
{
    const int32_t count = GetChunkCount();
    double start = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        const double end = std::trunc(start + GetChunkSize(i));
        // Chunks include their start but not their end: with chunks of 10, position 10 lies in
        // chunk 1. A chunk of no height is never found, nor is a position below 0 or at the end of
        // the last chunk.
        if (start <= position && position < end)
            return SChunk{i, start, end};
        start = end;
    }
    return std::nullopt;
}

// Backward, the step brings the start of the topmost chunk to the top edge; forward, it brings the
// end of the bottommost chunk to the bottom edge. Outside the chunks, the step is the distance to
// the content's start or end.
double qel_CChunkScrollInfo::GetLineStep(int32_t direction) const
{
    const double pos = GetPosition();
    if (direction == kScrollBackward) {
        const std::optional<SChunk> chunk = FindChunk(pos);
        if (!chunk)
            return pos - GetContentStart();
        double step = pos - chunk->start;
        // With less than 3 units left to the edge, the step takes in the neighbouring chunk as
        // well. With chunks of 10, position 25 steps back 5, but 22 steps back 12, to 10. At
        // exactly 20 the step would otherwise be 0 and ScrollWheel would stop there.
        if (step < 3.0 && chunk->index > 0)
            step = pos - GetChunkBounds(chunk->index - 1).start;
        return step;
    }
    const double bottom = pos + GetVisibleExtent();
    const std::optional<SChunk> chunk = FindChunk(bottom);
    if (!chunk)
        return GetContentEnd() - bottom;
    double step = chunk->end - bottom;
    if (step < 3.0 && chunk->index + 1 < GetChunkCount())
        step = GetChunkBounds(chunk->index + 1).end - bottom;
    return step;
}

double qel_CChunkScrollInfo::GetPageStep(int32_t direction) const
{
    const double pos = GetPosition();
    const double visible = GetVisibleExtent();
    double step = 0.0;
    if (direction == kScrollBackward) {
        std::optional<SChunk> chunk = FindChunk(pos);
        if (!chunk) {
            step = pos;
        } else {
            // Paging back puts the top chunk at the bottom edge, or the next chunk if the top one
            // is at least half scrolled out. With chunks of 10 and 30 visible, position 52 takes
            // the end 60 and steps 22, to 30; position 57 takes 70 and steps 17, to 40. When that
            // would pass the start, the step is the whole position.
            if (pos >= (chunk->start + chunk->end) / 2 && chunk->index + 1 < GetChunkCount())
                chunk = GetChunkBounds(chunk->index + 1);
            step = chunk->end - visible <= 0.0 ? pos : pos - (chunk->end - visible);
        }
    } else {
        const double bottom = pos + visible;
        const std::optional<SChunk> chunk = FindChunk(bottom);
        if (!chunk)
            return GetLineStep(direction);
        // With chunks of 10 and 30 visible, position 22 has its bottom edge at 52, which cuts the
        // chunk at 50; the one above starts at 40, past 22, so the step is 18. From position 20
        // the edge is exactly 50 and the step is a full 30.
        double target = chunk->start;
        if (chunk->start < bottom && chunk->index > 0) {
            // The chunk is cut at the edge: the one above it may become the top one. A
            // chunk that starts right at the edge is not cut and comes to the top itself.
            const double previous = chunk->start - GetChunkSize(chunk->index - 1);
            if (previous > pos)
                target = previous;
        }
        step = target - pos;
    }
    // A chunk taller than the view can give a target on the wrong side. With one chunk of 100, 30
    // visible and position 40, paging forward aims at 0, a step of -40, so the line step of 30 is
    // used instead.
    return step > 0.0 ? step : GetLineStep(direction);
}

bool qel_CScrollKeyHandler::HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case kKeyHome:
    case kKeyEnd:
    case kKeyPageUp:
    case kKeyPageDown:
        // The scroller's answer is passed on: true even if nothing moved, false when there is no
        // vertical info.
        return mScroller.HandleScrollKey(event);
    default:
        return false;
    }
}

qel_CTextScrollInfo::qel_CTextScrollInfo(qel_CEditView* view) : qel_CChunkScrollInfo(kScrollVertical), mEditView(view)
{
}

int32_t qel_CTextScrollInfo::GetChunkCount() const
{
    // Without an edit view there are no chunks, so FindChunk finds nothing and the steps run to
    // the content's ends.
    return mEditView != nullptr ? mEditView->GetHelper().GetLineCount() : 0;
}

double qel_CTextScrollInfo::GetChunkSize(int32_t index) const
{
    return mEditView != nullptr ? mEditView->GetHelper().GetLineHeight(index) : 0.0;
}

double qel_CTextScrollInfo::GetVisibleExtent() const
{
    const double visible = qel_CChunkScrollInfo::GetVisibleExtent();
    if (mEditView == nullptr)
        return visible;
    const qel_CRect& insets = mEditView->GetTextInsets();
    // Leaves out the insets so that position plus visible extent marks the bottom edge of the text
    // area. A height of 200 with insets of 4 and 6 gives 190; a view smaller than its insets gives
    // 0.
    return std::max(0.0, visible - insets.top - insets.bottom);
}

qel_CEditTextScrollerView::qel_CEditTextScrollerView(qel_CSuperView* superView, const qel_CRect& frame,
                                                     qel_FourCC viewId)
    : qel_CScrollerView(superView, frame, viewId, kWantVerticalBar)
{
}

std::unique_ptr<qel_CScrollInfo> qel_CEditTextScrollerView::MakeVerticalScrollInfo()
{
    auto info = std::make_unique<qel_CTextScrollInfo>(mEditView);
    // Kept without ownership, which passes to the scroller, so that SetScrolledView can hand over
    // the edit view later; mEditView may still be null here.
    mTextInfo = info.get();
    return info;
}

qel_CEditTextScrollerView::~qel_CEditTextScrollerView()
{
    if (mEditView != nullptr)
        StopListening(mEditView);
}

// Listening to the old view ends before its pointer is replaced. A view that is not an edit view
// leaves mEditView null but is still scrolled. The base call comes last, so the text info already
// knows the edit view when the bars are laid out and synced.
void qel_CEditTextScrollerView::SetScrolledView(qel_CView* view)
{
    if (mEditView != nullptr)
        StopListening(mEditView);
    mEditView = dynamic_cast<qel_CEditView*>(view);
    if (mTextInfo != nullptr)
        mTextInfo->SetEditView(mEditView);
    if (mEditView != nullptr)
        ListenTo(mEditView, kNotifyEditTextChanged);
    qel_CScrollerView::SetScrolledView(view);
}

// Changed text can change the preferred size, which the layout reads afresh from the view.
void qel_CEditTextScrollerView::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetSender() == mEditView)
        UpdateScrollBars();
}
