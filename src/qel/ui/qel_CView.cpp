/*
 * Lays out, draws and hit-tests a tree of nested views, where a plain view answers for itself and
 * a super view also passes requests on to its subviews. A view's location is kept in its super
 * view's content coordinates; walking up the tree through the optional content mappings gives
 * window coordinates, and the root's offset then gives canvas coordinates. Changes of place, size
 * or visibility mark areas upwards until a host window takes them, while news of the change goes
 * down the tree. BuildContents creates the subviews before it installs handlers. A super view owns
 * its subviews and deletes them with itself.
 */
#include "qel_CView.h"

#include "qel_CCanvas.h"
#include "qel_CClipSaver.h"
#include "qel_CFrameView.h"
#include "qel_CHostWindow.h"
#include "qel_CRegion.h"
#include "qel_CString.h"
#include "qel_CToolTipList.h"
#include "qel_CWindow.h"
#include "qel_UMouseTracking.h"

#include <algorithm>
#include <cmath>

namespace {

qel_CRect RectAt(const qel_CPoint& topLeft, const qel_CPoint& size)
{
    return qel_CRect(topLeft.x, topLeft.y, topLeft.x + size.x, topLeft.y + size.y);
}

qel_CPoint Plus(const qel_CPoint& a, const qel_CPoint& b)
{
    return qel_CPoint(a.x + b.x, a.y + b.y);
}

qel_CPoint Minus(const qel_CPoint& a, const qel_CPoint& b)
{
    return qel_CPoint(a.x - b.x, a.y - b.y);
}

qel_CRect OffsetRect(qel_CRect rect, const qel_CPoint& delta)
{
    rect.Offset(delta.x, delta.y);
    return rect;
}

// The place of the view tree on the canvas: the root frame view's canvas location.
qel_CPoint RootCanvasOffset(const qel_CView& view)
{
    const qel_CView* root = view.GetRootView();
    return root != nullptr ? root->GetLocationInCanvas() : qel_CPoint(0.0, 0.0);
}

// One axis of the binding rule. lo and hi are the frame's leading and trailing edges in
// the super view's frame coordinates; oldSize and newSize the super view's extent. The
// rule divides by the old extent (and by the old distance from a bound edge); a zero
// divisor would give no meaningful proportion, so that edge then keeps its distance.
void ApplyBindingAxis(double& lo, double& hi, double oldSize, double newSize, bool loBound, bool hiBound,
                      bool fixed)
{
    const double delta = newSize - oldSize;
    const double extent = hi - lo;
    if (loBound && hiBound) {
        // Both edges bound: the leading edge stays and the trailing one takes the whole change, so
        // fixed has no effect here.
        hi += delta;
    } else if (loBound) {
        if (!fixed) {
            const double span = oldSize - lo;
            // With lo 10, hi 60 and the super view growing from 110 to 210, the span goes from 100
            // to 200 and hi becomes 10 + 50 * 200 / 100 = 110. A fixed extent skips this and
            // leaves both edges alone.
            hi = span != 0.0 ? lo + std::round(extent * (newSize - lo) / span) : hi + delta;
        }
    } else if (hiBound) {
        if (fixed) {
            lo += delta;
            hi += delta;
        } else {
            const double oldHi = hi;
            hi += delta;
            // Keeps lo in proportion to hi: lo 20, hi 80 and a growth from 100 to 200 give hi 180
            // and lo round(180 * 20 / 80) = 45. hi must already be moved, while oldHi holds the
            // divisor.
            lo = oldHi != 0.0 ? std::round(hi * lo / oldHi) : lo + delta;
        }
    } else if (oldSize != 0.0) {
        // Neither edge bound: growing from 100 to 150 takes 20..60 to 30..90, or to 30..70 when
        // fixed. With an old size of zero both edges stay as they are.
        const double oldHi = hi;
        lo = std::round(newSize * lo / oldSize);
        hi = fixed ? lo + extent : std::round(oldHi * newSize / oldSize);
    }
}

} // namespace

qel_CView::qel_CView() = default;

qel_CView::qel_CView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId)
    : mLocation(frame.left, frame.top), mSize(frame.GetWidth(), frame.GetHeight()), mViewId(viewId)
{
    // The frame is taken as content coordinates of the super view, unlike SetFrame, which unmaps
    // it. AddSubview does not hand over the target owner, so that is done here.
    if (superView != nullptr) {
        superView->AddSubview(this);
        SetTargetOwner(superView->GetTargetOwner());
    }
    // These are the bits SuperViewSizeChanged tests for, so a plain view stays in place until
    // another binding is set.
    mBinding = 0x35;
}

// The view detaches itself, so deleting an attached view leaves no stale pointer in the super
// view's list. Virtual calls that RemoveSubview makes on it now reach the qel_CView versions,
// since the derived parts are already gone.
qel_CView::~qel_CView()
{
    qel_UMouseTracking::ForgetView(this);
    mContentMapping.reset();
    if (mSuperView != nullptr) {
        mSuperView->RemoveSubview(this);
    }
}

// Creates the mapping on first request, so even a look at it gives the view one. Code that only
// reads tests mContentMapping and takes its absence as no mapping.
qel_CCoordMapping& qel_CView::GetContentMapping()
{
    if (!mContentMapping) {
        mContentMapping = std::make_unique<qel_CCoordMapping>();
    }
    return *mContentMapping;
}

qel_CRect qel_CView::MapContentRect(const qel_CRect& rect) const
{
    return mContentMapping ? mContentMapping->MapRect(rect) : rect;
}

qel_CPoint qel_CView::UnmapContentPoint(const qel_CPoint& point) const
{
    return mContentMapping ? mContentMapping->UnmapPoint(point) : point;
}

// Works from the view outwards: each step applies a view's content mapping and then adds its
// location, which is in the next view's content coordinates. For a view at (5, 5) in a top view at
// (10, 20) whose content is doubled, local (1, 1) goes to (6, 6), (12, 12) and then (22, 32).
// Swapping the two steps would scale a location by the view's own mapping.
void qel_CView::GetWindowMapping(qel_CCoordMapping& mapping) const
{
    mapping.SetIdentity();
    for (const qel_CView* view = this; view != nullptr; view = view->mSuperView) {
        if (view->mContentMapping) {
            mapping.Concatenate(*view->mContentMapping);
        }
        const qel_CPoint location = view->GetLocation();
        mapping.xOrigin += location.x;
        mapping.yOrigin += location.y;
    }
}

bool qel_CView::IsVisibleInHierarchy() const
{
    for (const qel_CView* view = this; view != nullptr; view = view->mSuperView) {
        if (!view->mShown) {
            return false;
        }
    }
    return true;
}

void qel_CView::InvalidateFrame(bool invalidateFirst)
{
    RedrawRectNow(GetLocalBounds(), invalidateFirst);
}

// Without invalidateFirst no area is added before UpdateNow runs. A rect wholly outside the local
// bounds returns early, so UpdateNow is not reached.
void qel_CView::RedrawRectNow(const qel_CRect& rect, bool invalidateFirst)
{
    if (!IsVisibleInHierarchy()) {
        return;
    }
    qel_CRect part = rect;
    part.Intersect(GetLocalBounds());
    if (part.IsEmpty()) {
        return;
    }
    qel_CHostWindow* window = GetPlatformWindow();
    if (window == nullptr) {
        return;
    }
    if (invalidateFirst) {
        window->InvalidateCanvasRect(LocalToCanvas(part));
    }
    window->UpdateNow();
}

void qel_CView::InstallHandlers()
{
}

// The frame's extent seen in content coordinates: with a mapping that only doubles, a view of 200
// by 100 has local bounds of 100 by 50.
qel_CRect qel_CView::GetLocalBounds() const
{
    const qel_CRect frame(0.0, 0.0, mSize.x, mSize.y);
    return mContentMapping ? mContentMapping->UnmapRect(frame) : frame;
}

qel_CRect qel_CView::GetFrameInSuper() const
{
    return RectAt(GetLocationInSuper(), mSize);
}

qel_CRect qel_CView::GetFrameInWindow() const
{
    return RectAt(GetLocationInWindow(), mSize);
}

qel_CRect qel_CView::GetFrameInCanvas() const
{
    return RectAt(GetLocationInCanvas(), mSize);
}

// mLocation is in the super view's content coordinates; the result is in its frame coordinates,
// the ones SetLocation, SetFrame and the binding rule work in.
qel_CPoint qel_CView::GetLocationInSuper() const
{
    if (mSuperView != nullptr && mSuperView->mContentMapping) {
        return mSuperView->mContentMapping->MapPoint(mLocation);
    }
    return mLocation;
}

// The view's own mapping plays no part: it affects what lies inside the view, not the view's
// place.
qel_CPoint qel_CView::GetLocationInWindow() const
{
    return mSuperView != nullptr ? mSuperView->LocalToWindow(mLocation) : mLocation;
}

qel_CPoint qel_CView::GetLocationInCanvas() const
{
    return Plus(GetLocationInWindow(), RootCanvasOffset(*this));
}

void qel_CView::SetLocation(const qel_CPoint& location)
{
    // Stored unmapped, so the comparison and the old value handed to LocationChanged are both in
    // content coordinates.
    const qel_CPoint local = mSuperView != nullptr ? mSuperView->UnmapContentPoint(location) : location;
    if (local.x == mLocation.x && local.y == mLocation.y) {
        return;
    }
    // Marked once before and once after the move, so that both the area left behind and the new
    // place are redrawn.
    if (mAutoRefresh) {
        Invalidate();
    }
    const qel_CPoint old = mLocation;
    mLocation = local;
    LocationChanged(old);
    if (mAutoRefresh) {
        Invalidate();
    }
}

void qel_CView::SetFrame(const qel_CRect& frameInSuper)
{
    SetLocation(frameInSuper.TopLeft());
    SetSize(qel_CPoint(frameInSuper.GetWidth(), frameInSuper.GetHeight()));
}

void qel_CView::MoveBy(const qel_CPoint& delta)
{
    SetLocation(Plus(GetLocationInSuper(), delta));
}

void qel_CView::SetSize(const qel_CPoint& size)
{
    if (size.x == mSize.x && size.y == mSize.y) {
        return;
    }
    const double ow = mSize.x;
    const double oh = mSize.y;
    const double nw = size.x;
    const double nh = size.y;
    // Each strip reaches one unit into the part that stays, so that an edge drawn there
    // (a frame's right or bottom line) is redrawn too.
    if (mAutoRefresh) {
        if (mRefreshAllOnResize) {
            Invalidate();
        } else {
            // Shrinking from 100 to 80 marks x from 79 to 100. This comes before mSize changes
            // because a view at the top of the tree clips to its current frame in InvalidateRect;
            // the strips for growth follow the change for the same reason.
            if (nw < ow) {
                InvalidateRect(qel_CRect(nw - 1, 0, ow, oh));
            }
            if (nh < oh) {
                InvalidateRect(qel_CRect(0, nh - 1, ow, oh));
            }
        }
    }
    const qel_CPoint old = mSize;
    mSize = size;
    SizeChanged(old);
    // Here rather than in SizeChanged, which views override without calling the base.
    UpdateToolTip(IsVisibleInHierarchy());
    if (mAutoRefresh) {
        if (mRefreshAllOnResize) {
            Invalidate();
        } else {
            if (nw > ow) {
                InvalidateRect(qel_CRect(ow - 1, 0, nw, nh));
            }
            if (nh > oh) {
                InvalidateRect(qel_CRect(0, oh - 1, nw, nh));
            }
        }
    }
}

void qel_CView::SetPreferredSize(const qel_CPoint& size)
{
    if (size.x == mPreferredSize.x && size.y == mPreferredSize.y) {
        return;
    }
    mPreferredSize = size;
    // While the super view is still creating its subviews the value is only stored, so
    // OnSubviewPreferredSizeChanged is not run over a half-made set.
    if (mSuperView != nullptr && !mSuperView->IsBuilding()) {
        mSuperView->OnSubviewPreferredSizeChanged(this);
    }
}

void qel_CView::ResizeBy(const qel_CPoint& delta)
{
    SetSize(Plus(GetSize(), delta));
}

void qel_CView::SetShown(bool shown)
{
    if (shown == mShown) {
        return;
    }
    if (!shown) {
        if (IsTarget()) {
            ResignTarget();
        }
        // InvalidateRect ignores hidden views, so the area must be marked while the view still
        // counts as shown; the other branch sets the flag first for the same reason.
        Invalidate();
        mShown = false;
    } else {
        mShown = true;
        Invalidate();
    }
    // Visible in the hierarchy rather than the new flag alone: shown inside a hidden super
    // view, the tip must stay inactive.
    UpdateToolTip(IsVisibleInHierarchy());
    if (mSuperView != nullptr) {
        mSuperView->OnSubviewShownChanged(this);
    }
}

// The canvas area left of the view after clipping by the frames of its super views. Without a root
// the view's own frame is the start and the loop runs to the top of the tree.
qel_CRect qel_CView::GetVisibleFrame() const
{
    const qel_CView* root = GetRootView();
    qel_CRect visible = root != nullptr ? root->GetFrameInCanvas() : GetFrameInCanvas();
    for (const qel_CView* view = this; view != nullptr && view != root; view = view->mSuperView) {
        visible.Intersect(view->GetFrameInCanvas());
        if (visible.IsEmpty()) {
            break;
        }
    }
    return visible;
}

void qel_CView::Draw(qel_CCanvas&)
{
}

void qel_CView::InvalidateRect(const qel_CRect& rect)
{
    if (!IsVisibleInHierarchy()) {
        return;
    }
    if (mSuperView != nullptr) {
        // The area goes up one level at a time: into the super view's frame coordinates, then back
        // through its mapping, because InvalidateRect expects content coordinates. This version
        // clips only at the top of the tree, to that view's frame.
        qel_CRect inSuper = LocalToSuperFrame(rect);
        if (mSuperView->mContentMapping) {
            inSuper = mSuperView->mContentMapping->UnmapRect(inSuper);
        }
        mSuperView->InvalidateRect(inSuper);
        return;
    }
    qel_CHostWindow* window = GetPlatformWindow();
    if (window == nullptr) {
        return;
    }
    qel_CRect inCanvas = LocalToCanvas(rect);
    inCanvas.Intersect(GetFrameInCanvas());
    if (!inCanvas.IsEmpty()) {
        window->InvalidateCanvasRect(inCanvas);
    }
}

void qel_CView::Invalidate()
{
    InvalidateRect(GetLocalBounds());
}

qel_CRect qel_CView::GetClipFrame() const
{
    return GetFrameInCanvas();
}

// This and the next three getters pass the question up the tree. A detached view answers null, so
// callers have to check.
qel_CFrameView* qel_CView::GetFrameView() const
{
    return mSuperView != nullptr ? mSuperView->GetFrameView() : nullptr;
}

qel_CView* qel_CView::GetRootView() const
{
    return mSuperView != nullptr ? mSuperView->GetRootView() : nullptr;
}

qel_CWindow* qel_CView::GetWindow() const
{
    return mSuperView != nullptr ? mSuperView->GetWindow() : nullptr;
}

qel_CHostWindow* qel_CView::GetPlatformWindow() const
{
    return mSuperView != nullptr ? mSuperView->GetPlatformWindow() : nullptr;
}

qel_CView* qel_CView::FindViewByID(qel_FourCC viewId)
{
    return viewId == mViewId ? this : nullptr;
}

qel_CView* qel_CView::FindSubviewByID(qel_FourCC viewId)
{
    return viewId == mViewId ? this : nullptr;
}

bool qel_CView::AdjustCursor(const qel_CPoint&)
{
    return false;
}

bool qel_CView::UpdateStatusText(const qel_CPoint&)
{
    return false;
}

void qel_CView::LocationChanged(const qel_CPoint& oldLocation)
{
    // The old place is in the super view's content coordinates, as SetLocation kept it, and is
    // turned into a canvas place for the whole subtree.
    MovedInCanvas(mSuperView != nullptr ? mSuperView->LocalToCanvas(oldLocation) : oldLocation);
}

void qel_CView::SizeChanged(const qel_CPoint&)
{
}

void qel_CView::SuperViewSizeChanged(const qel_CPoint& oldSuperSize, const qel_CPoint& newSuperSize)
{
    if ((mBinding & 0x35) == 0x35) {
        // Kept in place, but the super view's new edge may cover or uncover it.
        UpdateToolTip(IsVisibleInHierarchy());
        return;
    }
    const qel_CRect frame = GetFrameInSuper();
    double left = frame.left;
    double top = frame.top;
    double right = frame.right;
    double bottom = frame.bottom;
    ApplyBindingAxis(left, right, oldSuperSize.x, newSuperSize.x, (mBinding & kBindLeft) != 0,
                     (mBinding & kBindRight) != 0, (mBinding & kBindFixedWidth) != 0);
    ApplyBindingAxis(top, bottom, oldSuperSize.y, newSuperSize.y, (mBinding & kBindTop) != 0,
                     (mBinding & kBindBottom) != 0, (mBinding & kBindFixedHeight) != 0);
    // Place and size are set separately and only when they differ, so a resize that leaves the
    // view alone causes no repaint of it.
    if (left != frame.left || top != frame.top) {
        SetLocation(qel_CPoint(left, top));
    }
    const qel_CPoint size = GetSize();
    if (right - left != size.x || bottom - top != size.y) {
        SetSize(qel_CPoint(right - left, bottom - top));
    }
    UpdateToolTip(IsVisibleInHierarchy());
}

void qel_CView::OnVisibilityChanged(bool)
{
}

bool qel_CView::ContainsPoint(const qel_CPoint& point) const
{
    return GetFrameInWindow().Contains(point);
}

qel_CView* qel_CView::FindSubviewAt(const qel_CPoint& point, bool visibleOnly)
{
    return qel_CView::FindDeepestSubviewAt(point, visibleOnly);
}

qel_CView* qel_CView::FindDeepestSubviewAt(const qel_CPoint& point, bool visibleOnly)
{
    if (visibleOnly && !IsVisibleInHierarchy()) {
        return nullptr;
    }
    return ContainsPoint(point) ? this : nullptr;
}

qel_CPoint qel_CView::LocalToSuperFrame(const qel_CPoint& point) const
{
    const qel_CPoint mapped = mContentMapping ? mContentMapping->MapPoint(point) : point;
    return Plus(mapped, GetLocationInSuper());
}

qel_CRect qel_CView::LocalToSuperFrame(const qel_CRect& rect) const
{
    return OffsetRect(MapContentRect(rect), GetLocationInSuper());
}

qel_CPoint qel_CView::LocalToWindow(const qel_CPoint& point) const
{
    qel_CCoordMapping mapping;
    GetWindowMapping(mapping);
    return mapping.MapPoint(point);
}

qel_CRect qel_CView::LocalToWindow(const qel_CRect& rect) const
{
    qel_CCoordMapping mapping;
    GetWindowMapping(mapping);
    return mapping.MapRect(rect);
}

qel_CPoint qel_CView::WindowToLocal(const qel_CPoint& point) const
{
    qel_CCoordMapping mapping;
    GetWindowMapping(mapping);
    return mapping.UnmapPoint(point);
}

qel_CRect qel_CView::WindowToLocal(const qel_CRect& rect) const
{
    qel_CCoordMapping mapping;
    GetWindowMapping(mapping);
    return mapping.UnmapRect(rect);
}

qel_CPoint qel_CView::LocalToCanvas(const qel_CPoint& point) const
{
    return Plus(LocalToWindow(point), RootCanvasOffset(*this));
}

qel_CRect qel_CView::LocalToCanvas(const qel_CRect& rect) const
{
    return OffsetRect(LocalToWindow(rect), RootCanvasOffset(*this));
}

qel_CPoint qel_CView::CanvasToLocal(const qel_CPoint& point) const
{
    return WindowToLocal(Minus(point, RootCanvasOffset(*this)));
}

qel_CRect qel_CView::CanvasToLocal(const qel_CRect& rect) const
{
    const qel_CPoint offset = RootCanvasOffset(*this);
    return WindowToLocal(OffsetRect(rect, qel_CPoint(-offset.x, -offset.y)));
}

qel_MCommandOwner* qel_CView::GetCommandOwner() const
{
    return mSuperView != nullptr ? mSuperView->GetCommandOwner() : nullptr;
}

void qel_CView::Activate()
{
    // The flag is set before OnActivate and cleared after OnDeactivate, so both hooks run with the
    // view marked active.
    mActive = true;
    OnActivate();
}

void qel_CView::OnActivate()
{
}

void qel_CView::Deactivate()
{
    OnDeactivate();
    mActive = false;
}

void qel_CView::OnDeactivate()
{
}

void qel_CView::SubviewsMappingChanged()
{
}

void qel_CView::ContentMappingChanged()
{
    // A mapping change further up moves the view without changing mLocation, so SetLocation does
    // not see it; the hook and the super view are told here instead.
    UpdateCanvasLocation();
    if (mSuperView != nullptr) {
        mSuperView->OnSubviewMoved(this);
    }
}

void qel_CView::PreferencesChanged()
{
    OnPreferencesChanged();
}

void qel_CView::OnPreferencesChanged()
{
}

// The result tells a super view whether to draw its subviews: false means hidden, wholly clipped
// by the super views or outside the canvas clip. The area serves only for this test, and Draw gets
// the canvas with its clip unchanged.
bool qel_CView::DrawTree(qel_CCanvas& canvas)
{
    if (!IsVisibleInHierarchy()) {
        return false;
    }
    qel_CRect area = GetVisibleFrame();
    if (area.IsEmpty()) {
        return false;
    }
    area.Intersect(canvas.GetClipBounds());
    if (area.IsEmpty()) {
        return false;
    }
    Draw(canvas);
    return true;
}

void qel_CView::CreateSubviewsDeep()
{
}

void qel_CView::InstallHandlersDeep()
{
    InstallHandlers();
}

void qel_CView::MovedInCanvas(const qel_CPoint& oldCanvasLocation)
{
    OnCanvasLocationChanged(oldCanvasLocation);
    UpdateToolTip(IsVisibleInHierarchy());
}

// Reached when a super view's visibility changes. qel_CView::SetShown does not come here, so a
// plain view gets no OnVisibilityChanged for its own flag.
void qel_CView::VisibilityChanged(bool visible)
{
    if (!visible && IsTarget()) {
        ResignTarget();
    }
    OnVisibilityChanged(visible);
    UpdateToolTip(IsVisibleInHierarchy());
}

// The tip list is made on first use, and an id of -1 stands for no tip. The old tip goes before a
// new one is added, so the view has at most one; empty text just removes it.
void qel_CView::SetToolTip(const qel_CString& text)
{
    if (!mToolTipList) {
        mToolTipList = qel_CToolTipList::Create(*this);
    }
    if (mToolTipId != -1) {
        mToolTipList->RemoveTip(mToolTipId);
        mToolTipId = -1;
    }
    if (!text.empty()) {
        mToolTipId = mToolTipList->AddTip(GetLocalBounds(), text);
    }
    UpdateToolTip(IsVisibleInHierarchy());
}

void qel_CView::UpdateToolTip(bool visible)
{
    if (!mToolTipList || mToolTipId == -1) {
        return;
    }
    // An inactive tip stays registered with an empty rect, so its id remains valid and the tip can
    // return later. The visible frame is only tested; the rect that is set covers the full local
    // bounds.
    if (visible && !GetVisibleFrame().IsEmpty()) {
        mToolTipList->SetTipRect(mToolTipId, GetLocalBounds());
    } else {
        mToolTipList->SetTipRect(mToolTipId, qel_CRect());
    }
}

void qel_CView::MouseEnter(const qel_CPoint&, const qel_CSystemEvent&)
{
}

void qel_CView::MouseWithin(const qel_CPoint&, const qel_CSystemEvent&)
{
}

void qel_CView::MouseLeave()
{
}

bool qel_CView::ScrollWheel(const qel_CPoint&)
{
    return false;
}

void qel_CView::OnCanvasLocationChanged(const qel_CPoint&)
{
}

void qel_CView::UpdateCanvasLocation()
{
    // The old place is not known after a mapping change, so the hook gets the present one;
    // MovedInCanvas passes the old one.
    OnCanvasLocationChanged(GetLocationInCanvas());
}

bool qel_CView::IsAncestorOf(const qel_CView*) const
{
    return false;
}

// Answers whether the click may go on to the view. A click on a window that is not in front
// selects it first, and only a click-through window then lets the same click pass.
bool qel_CView::BringWindowForward()
{
    qel_CWindow* window = GetWindow();
    if (window != nullptr && !window->IsFront()) {
        window->Select();
        if (!window->IsClickThrough()) {
            return false;
        }
    }
    return true;
}

bool qel_CView::PrepareForClick()
{
    if (!BringWindowForward()) {
        return false;
    }
    // The answer of BecomeTarget is not used: the click proceeds even if the view did not become
    // the target.
    if (GetTargetOwner() != nullptr && !IsTarget() && CanBeTarget()) {
        BecomeTarget(false);
    }
    return true;
}

bool qel_CView::HandleContextClick(const qel_CMouseEvent& event)
{
    if (!BringWindowForward()) {
        // True counts the click as handled: it was spent on bringing the window forward and no
        // context handling follows.
        return true;
    }
    return qel_MTargetableHandler::HandleContextClick(event);
}

// qel_CSuperView

qel_CSuperView::qel_CSuperView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId)
    : qel_CView(superView, frame, viewId)
{
    // 0x0F & 0x35 is 0x05, not 0x35, so unlike a plain view a super view goes through the binding
    // rule when its own super view is resized.
    SetBinding(0x0F);
    SetRefreshAllOnResize(false);
}

qel_CSuperView::~qel_CSuperView()
{
    // Done while the list still exists, as each deletion calls back into RemoveSubview. Overrides
    // of OnSubviewRemoved in derived classes are no longer reached at this point.
    DeleteAllSubviews();
}

void qel_CSuperView::BuildContents()
{
    // The whole subtree exists before InstallHandlers first runs, so a handler can refer to a view
    // elsewhere in it.
    CreateSubviewsDeep();
    InstallHandlersDeep();
}

void qel_CSuperView::SetShown(bool shown)
{
    // Read before the base call changes the flag; a repeated SetShown then sends the subtree no
    // false notice.
    const bool changed = shown != IsShown();
    qel_CView::SetShown(shown);
    if (changed) {
        VisibilityChanged(shown);
    }
}

void qel_CSuperView::SetSize(const qel_CPoint& size)
{
    const qel_CPoint old = GetSize();
    qel_CView::SetSize(size);
    const qel_CPoint now = GetSize();
    // The index is checked against the list's current size at each step, so a subview added during
    // a call does no harm where an iterator could dangle. The notice also goes out when the size
    // did not change, with old and now equal.
    for (size_t i = 0; i < mSubviews.size(); ++i) {
        mSubviews[i]->SuperViewSizeChanged(old, now);
    }
}

qel_CView* qel_CSuperView::FindViewByID(qel_FourCC viewId)
{
    return FindSubviewByID(viewId);
}

// Searches depth first with this view's own id ahead of its subviews, so of several views with one
// id the first in list order is found.
qel_CView* qel_CSuperView::FindSubviewByID(qel_FourCC viewId)
{
    if (viewId == GetViewID()) {
        return this;
    }
    for (qel_CView* view : mSubviews) {
        if (qel_CView* found = view->FindSubviewByID(viewId)) {
            return found;
        }
    }
    return nullptr;
}

qel_CView* qel_CSuperView::FindSubviewAt(const qel_CPoint& point, bool visibleOnly)
{
    if ((visibleOnly && !IsVisibleInHierarchy()) || !ContainsPoint(point)) {
        return nullptr;
    }
    // Goes from last to first because later subviews are drawn over earlier ones. Only direct
    // subviews are considered here.
    for (auto view = mSubviews.rbegin(); view != mSubviews.rend(); ++view) {
        if ((*view)->ContainsPoint(point)) {
            return *view;
        }
    }
    return this;
}

qel_CView* qel_CSuperView::FindDeepestSubviewAt(const qel_CPoint& point, bool visibleOnly)
{
    if ((visibleOnly && !IsVisibleInHierarchy()) || !ContainsPoint(point)) {
        return nullptr;
    }
    for (auto view = mSubviews.rbegin(); view != mSubviews.rend(); ++view) {
        // Passes true whatever the caller asked, so a hidden subview is not hit even when
        // visibleOnly is false.
        if (qel_CView* found = (*view)->FindDeepestSubviewAt(point, true)) {
            return found;
        }
    }
    return this;
}

void qel_CSuperView::Activate()
{
    qel_CView::Activate();
    for (size_t i = 0; i < mSubviews.size(); ++i) {
        mSubviews[i]->Activate();
    }
}

void qel_CSuperView::Deactivate()
{
    // The reverse order of Activate: this view still counts as active while its subviews are told.
    for (size_t i = 0; i < mSubviews.size(); ++i) {
        mSubviews[i]->Deactivate();
    }
    qel_CView::Deactivate();
}

void qel_CSuperView::SubviewsMappingChanged()
{
    // Serves a change of this view's own mapping: the subviews move with the content, while this
    // view's place stays the same.
    for (size_t i = 0; i < mSubviews.size(); ++i) {
        mSubviews[i]->ContentMappingChanged();
    }
}

void qel_CSuperView::ContentMappingChanged()
{
    qel_CView::ContentMappingChanged();
    SubviewsMappingChanged();
}

void qel_CSuperView::PreferencesChanged()
{
    // Subviews go first, so this view's OnPreferencesChanged runs after theirs.
    for (size_t i = 0; i < mSubviews.size(); ++i) {
        mSubviews[i]->PreferencesChanged();
    }
    OnPreferencesChanged();
}

bool qel_CSuperView::DrawTree(qel_CCanvas& canvas)
{
    // The clip frame narrows the clip in force instead of replacing it: the clip in force
    // holds the window's update region (and the super views' frames), and drawing outside
    // it would overwrite pixels that are not being redrawn, such as the inverted outline of
    // a drag in progress.
    qel_CClipSaver saver(canvas);
    canvas.IntersectClipRect(GetClipFrame());
    // When the base version skips Draw, the subtree is skipped as well. Draw, the subviews and
    // DrawOverSubviews all work inside the narrowed clip.
    if (qel_CView::DrawTree(canvas)) {
        for (size_t i = 0; i < mSubviews.size(); ++i) {
            mSubviews[i]->DrawTree(canvas);
        }
        DrawOverSubviews(canvas);
    }
    return true;
}

void qel_CSuperView::CreateSubviewsDeep()
{
    // The former value is put back rather than false, also after an exception, so a nested call
    // does not end the building state of an outer one.
    const bool wasBuilding = mBuilding;
    mBuilding = true;
    try {
        CreateSubviews();
        for (size_t i = 0; i < mSubviews.size(); ++i) {
            mSubviews[i]->CreateSubviewsDeep();
        }
    } catch (...) {
        mBuilding = wasBuilding;
        throw;
    }
    mBuilding = wasBuilding;
}

void qel_CSuperView::InstallHandlersDeep()
{
    InstallHandlers();
    for (size_t i = 0; i < mSubviews.size(); ++i) {
        mSubviews[i]->InstallHandlersDeep();
    }
}

void qel_CSuperView::MovedInCanvas(const qel_CPoint& oldCanvasLocation)
{
    qel_CView::MovedInCanvas(oldCanvasLocation);
    for (size_t i = 0; i < mSubviews.size(); ++i) {
        // For a super view that was at (100, 50), a subview at (10, 5) inside it is told (110, 55)
        // as its old place.
        const qel_CPoint offset = mSubviews[i]->GetLocationInSuper();
        mSubviews[i]->MovedInCanvas(qel_CPoint(oldCanvasLocation.x + offset.x, oldCanvasLocation.y + offset.y));
    }
}

void qel_CSuperView::VisibilityChanged(bool visible)
{
    // A super view can hold the target too (frames, tables); hidden, it must give it up
    // like any view, or keys would go on reaching it.
    if (!visible && IsTarget()) {
        ResignTarget();
    }
    OnVisibilityChanged(visible);
    UpdateToolTip(IsVisibleInHierarchy());
    for (size_t i = 0; i < mSubviews.size(); ++i) {
        // A subview hidden by its own flag stays hidden either way, so its branch gets no notice.
        if (mSubviews[i]->IsShown()) {
            mSubviews[i]->VisibilityChanged(visible);
        }
    }
}

bool qel_CSuperView::IsAncestorOf(const qel_CView* view) const
{
    for (const qel_CView* subview : mSubviews) {
        if (subview == view || subview->IsAncestorOf(view)) {
            return true;
        }
    }
    return false;
}

void qel_CSuperView::CreateSubviews()
{
}

void qel_CSuperView::AddSubview(qel_CView* view)
{
    // Leaving the former super view first keeps the view in one list only. Adding it again to the
    // same super view changes nothing, not even its position.
    if (view->mSuperView != nullptr && view->mSuperView != this) {
        view->mSuperView->RemoveSubview(view);
    }
    if (view->mSuperView == this) {
        return;
    }
    // The end of the list is the top of the drawing order. From here on DeleteAllSubviews will
    // delete the view, so it must have been created with new.
    mSubviews.push_back(view);
    view->mSuperView = this;
    view->SetNextHandler(this);
}

void qel_CSuperView::RemoveSubview(qel_CView* view)
{
    const auto at = std::find(mSubviews.begin(), mSubviews.end(), view);
    if (at == mSubviews.end()) {
        return;
    }
    mSubviews.erase(at);
    // A next handler that was set to something else is left in place.
    if (view->GetNextHandler() == this) {
        view->SetNextHandler(nullptr);
    }
    // The target moves away when the view holds it and also when a view inside the removed
    // subtree does: keys must not go on reaching views that left the window.
    qel_MTargetOwner* owner = view->GetTargetOwner();
    const auto* target = owner != nullptr ? dynamic_cast<const qel_CView*>(owner->GetTarget()) : nullptr;
    if (target != nullptr && (target == view || view->IsAncestorOf(target))) {
        bool moved = false;
        // Offers the target to the nearest super view under the same owner; a refusal moves the
        // search further up, and if no one accepts, the target resigns. view->mSuperView is
        // cleared only afterwards, so the view can still reach its window during the handover.
        for (qel_CView* up = this; up != nullptr && !moved; up = up->mSuperView) {
            if (up->CanBeTarget() && up->GetTargetOwner() == owner) {
                moved = up->BecomeTarget(false);
            }
        }
        if (!moved) {
            owner->GetTarget()->ResignTarget();
        }
    }
    view->mSuperView = nullptr;
    OnSubviewRemoved(view);
}

void qel_CSuperView::DeleteAllSubviews()
{
    // Each delete shortens the list, because ~qel_CView calls RemoveSubview; the loop depends on
    // that to end. Subviews go in reverse order of the list.
    while (!mSubviews.empty()) {
        delete mSubviews.back();
    }
}

void qel_CSuperView::BringSubviewToFront(qel_CView* view)
{
    const auto at = std::find(mSubviews.begin(), mSubviews.end(), view);
    if (at != mSubviews.end()) {
        // Moving the entry to the end makes the view drawn last and hit first.
        mSubviews.erase(at);
        mSubviews.push_back(view);
    }
    if (GetAutoRefresh()) {
        view->Invalidate();
    }
}

// Runs once the view has left the list and has no super view. The view may be in its destructor
// with only the qel_CView part left, so an override must not rely on its derived type.
void qel_CSuperView::OnSubviewRemoved(qel_CView*)
{
}

void qel_CSuperView::OnSubviewMoved(qel_CView*)
{
}

void qel_CSuperView::OnSubviewPreferredSizeChanged(qel_CView*)
{
}

// The subview's flag has already changed here. If it is a super view, its own subviews get
// VisibilityChanged only after this returns.
void qel_CSuperView::OnSubviewShownChanged(qel_CView*)
{
}

void qel_CSuperView::DrawOverSubviews(qel_CCanvas&)
{
}
