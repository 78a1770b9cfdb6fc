// qel_CView and qel_CSuperView: the rectangular pieces of the user interface and the tree
// they form, with its coordinate systems, layout, visibility, drawing and hit testing.
#pragma once

#include "qel_CCoordMapping.h"
#include "qel_CPoint.h"
#include "qel_CRect.h"
#include "qel_FourCharCode.h"
#include "qel_CObjectIdentity.h"
#include "qel_MTargetableHandler.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_CCanvas;
class qel_CFrameView;
class qel_CHostWindow;
class qel_CString;
class qel_CSuperView;
class qel_CSystemEvent;
class qel_CToolTipList;
class qel_CWindow;
class qel_MCommandOwner;

// Binding flags: how a view's frame follows a resizing of its super view.
enum qel_EViewBinding : uint16_t {
    kBindLeft = 0x01,
    kBindRight = 0x02,
    kBindTop = 0x04,
    kBindBottom = 0x08,
    kBindFixedWidth = 0x10,
    kBindFixedHeight = 0x20,
};

// A view has a frame (its location, in its super view's local coordinates, and its size),
// an optional content mapping (scale and origin from its local coordinates to its frame;
// scrolling shifts its origin), a four-character id, a shown flag and binding flags. A
// view is also an event handler that can hold the keyboard target: its next handler is
// its super view, and it takes its target owner from the super view it is made in.
//
// Coordinate systems: local (where the view draws), frame (from the frame's top-left),
// window (the frame coordinates of the root frame view) and canvas (window coordinates
// offset by the root's place on the window's canvas; drawing and invalidation use them).
//
// Ownership: a super view owns its subviews; a view owns its content mapping and owns
// neither its super view, its target owner nor its window. Main thread only.
class qel_CView : public qel_MTargetableHandler {
public:
    qel_CView();
    // With a super view, the view is already listed there when the constructor returns.
    qel_CView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId);
    // Leaves its super view (which moves the keyboard target away from it), then resigns
    // the target if it still holds it.
    ~qel_CView() override;

    qel_CSuperView* GetSuperView() const { return mSuperView; }
    qel_FourCC GetViewID() const { return mViewId; }
    // The view's identity in drag records (never its address).
    uint32_t GetIdentity() const { return mIdentity.Get(); }
    void SetViewID(qel_FourCC viewId) { mViewId = viewId; }
    uint16_t GetBinding() const { return mBinding; }
    void SetBinding(uint16_t binding) { mBinding = binding; }
    bool IsShown() const { return mShown; }
    bool IsActive() const { return mActive; }
    bool GetAutoRefresh() const { return mAutoRefresh; }
    void SetAutoRefresh(bool autoRefresh) { mAutoRefresh = autoRefresh; }
    void SetRefreshAllOnResize(bool refreshAll) { mRefreshAllOnResize = refreshAll; }
    // The location in the super view's local coordinates.
    const qel_CPoint& GetLocation() const { return mLocation; }
    bool HasContentMapping() const { return mContentMapping != nullptr; }
    // Made as the identity on the first call and kept for the view's life.
    qel_CCoordMapping& GetContentMapping();
    // Through the content mapping; unchanged without one.
    qel_CRect MapContentRect(const qel_CRect& rect) const;
    qel_CPoint UnmapContentPoint(const qel_CPoint& point) const;
    // Local -> window coordinates: for the view and each super view up to the root, its
    // content mapping and then its location.
    void GetWindowMapping(qel_CCoordMapping& mapping) const;
    // Shown, and the super view visible in its hierarchy.
    bool IsVisibleInHierarchy() const;
    // Redraws the whole bounds (RedrawRectNow) at once.
    void InvalidateFrame(bool invalidateFirst);
    // Redraws the part of the rectangle inside the bounds at once, invalidating it first
    // when asked; nothing when the view is not visible or the part is empty.
    void RedrawRectNow(const qel_CRect& rect, bool invalidateFirst);

    virtual void InstallHandlers();
    // (0, 0, width, height) mapped back through the content mapping.
    virtual qel_CRect GetLocalBounds() const;
    virtual qel_CRect GetFrameInSuper() const;
    virtual qel_CRect GetFrameInWindow() const;
    virtual qel_CRect GetFrameInCanvas() const;
    // The location mapped by the super view's content mapping.
    virtual qel_CPoint GetLocationInSuper() const;
    virtual qel_CPoint GetLocationInWindow() const;
    virtual qel_CPoint GetLocationInCanvas() const;
    // The point in the super view's frame coordinates. Nothing when it is the location
    // already; with auto refresh the view is invalidated at its old and its new place.
    virtual void SetLocation(const qel_CPoint& location);
    virtual void SetFrame(const qel_CRect& frameInSuper);
    virtual void MoveBy(const qel_CPoint& delta);
    virtual qel_CPoint GetSize() const { return mSize; }
    virtual qel_CPoint GetPreferredSize() const { return mPreferredSize; }
    // Nothing when unchanged. With auto refresh the whole view is invalidated before and
    // after, or, without refresh all on resize, only the strips that disappear and appear.
    virtual void SetSize(const qel_CPoint& size);
    // Tells the super view (unless it is building its subviews) when it changes.
    virtual void SetPreferredSize(const qel_CPoint& size);
    virtual void ResizeBy(const qel_CPoint& delta);
    // Hiding resigns the keyboard target and invalidates while still shown; showing
    // invalidates after. The super view hears OnSubviewShownChanged.
    virtual void SetShown(bool shown);
    // The frame in canvas coordinates, clipped by every super view's frame.
    virtual qel_CRect GetVisibleFrame() const;
    virtual void Draw(qel_CCanvas& canvas);
    // Climbs to the root, which clips to its frame and marks the window's update region;
    // nothing for a view that is not visible or not in a window.
    virtual void InvalidateRect(const qel_CRect& rect);
    virtual void Invalidate();
    virtual qel_CRect GetClipFrame() const;
    virtual qel_CFrameView* GetFrameView() const;
    virtual qel_CView* GetRootView() const;
    virtual qel_CWindow* GetWindow() const;
    virtual qel_CHostWindow* GetPlatformWindow() const;
    virtual qel_CView* FindViewByID(qel_FourCC viewId);
    virtual qel_CView* FindSubviewByID(qel_FourCC viewId);
    // Points in window coordinates; answer true when the view set the cursor or status text.
    virtual bool AdjustCursor(const qel_CPoint& point);
    virtual bool UpdateStatusText(const qel_CPoint& point);
    virtual void LocationChanged(const qel_CPoint& oldLocation);
    virtual void SizeChanged(const qel_CPoint& oldSize);
    // The binding rule.
    virtual void SuperViewSizeChanged(const qel_CPoint& oldSuperSize, const qel_CPoint& newSuperSize);
    virtual void OnVisibilityChanged(bool visible);
    // GetFrameInWindow contains the point, all four edges inclusive.
    virtual bool ContainsPoint(const qel_CPoint& point) const;
    virtual qel_CView* FindSubviewAt(const qel_CPoint& point, bool visibleOnly);
    virtual qel_CView* FindDeepestSubviewAt(const qel_CPoint& point, bool visibleOnly);
    virtual qel_CPoint LocalToSuperFrame(const qel_CPoint& point) const;
    virtual qel_CRect LocalToSuperFrame(const qel_CRect& rect) const;
    virtual qel_CPoint LocalToWindow(const qel_CPoint& point) const;
    virtual qel_CRect LocalToWindow(const qel_CRect& rect) const;
    virtual qel_CPoint WindowToLocal(const qel_CPoint& point) const;
    virtual qel_CRect WindowToLocal(const qel_CRect& rect) const;
    virtual qel_CPoint LocalToCanvas(const qel_CPoint& point) const;
    virtual qel_CRect LocalToCanvas(const qel_CRect& rect) const;
    virtual qel_CPoint CanvasToLocal(const qel_CPoint& point) const;
    virtual qel_CRect CanvasToLocal(const qel_CRect& rect) const;
    // Where commands issued from this view are recorded; the super view's here.
    virtual qel_MCommandOwner* GetCommandOwner() const;
    virtual void Activate();
    virtual void OnActivate();
    virtual void Deactivate();
    virtual void OnDeactivate();
    virtual void SubviewsMappingChanged();
    // After the content mapping changed (scrolling): canvas places in the subtree follow.
    virtual void ContentMappingChanged();
    virtual void PreferencesChanged();
    virtual void OnPreferencesChanged();
    // Draws the view when it is visible and its visible frame meets the canvas's clip;
    // answers whether it drew.
    virtual bool DrawTree(qel_CCanvas& canvas);
    virtual void CreateSubviewsDeep();
    virtual void InstallHandlersDeep();
    virtual void MovedInCanvas(const qel_CPoint& oldCanvasLocation);
    virtual void VisibilityChanged(bool visible);
    virtual void OnCanvasLocationChanged(const qel_CPoint& point);
    virtual void UpdateCanvasLocation();
    virtual bool IsAncestorOf(const qel_CView* view) const;
    // Sets the view's own tool tip over its local bounds, replacing the one it had; an empty
    // text removes it. The tip list is made on the first call and lives with the view.
    virtual void SetToolTip(const qel_CString& text);
    // Moves the view's tip to its local bounds when visible and its visible frame is not
    // empty, and makes it inactive (an empty rectangle) otherwise; nothing without a tip.
    // Showing, hiding, resizing and moving the view call it.
    virtual void UpdateToolTip(bool visible);
    // The mouse came over the view (it is the deepest shown view under the mouse), moved
    // over it, or left it (qel_UMouseTracking); points in window coordinates. Nothing here.
    virtual void MouseEnter(const qel_CPoint& point, const qel_CSystemEvent& event);
    virtual void MouseWithin(const qel_CPoint& point, const qel_CSystemEvent& event);
    virtual void MouseLeave();
    // The mouse wheel turned over the view (it or a view inside it is the deepest shown
    // view under the mouse) by the lines of each axis: positive towards the content's end
    // (down, right). Answers whether the view scrolled; false here, and the wheel goes on to
    // the super view, then to whatever holds the window (a page's scroll area).
    virtual bool ScrollWheel(const qel_CPoint& lines);
    // The view's tip list (none before the first SetToolTip) and its own tip's id (-1 for
    // none).
    qel_CToolTipList* GetToolTipList() const { return mToolTipList.get(); }
    int32_t GetToolTipID() const { return mToolTipId; }

    // Brings the window to the front first (a click that may not act then answers false),
    // then takes the keyboard target when it can.
    bool PrepareForClick() override;
    bool HandleContextClick(const qel_CMouseEvent& event) override;

protected:
    // The super view's view of the link; AddSubview and RemoveSubview keep it.
    void SetSuperViewLink(qel_CSuperView* superView) { mSuperView = superView; }
    // Stores a new location without any of SetLocation's work (the frame view's own).
    void StoreLocation(const qel_CPoint& location) { mLocation = location; }
    void StoreSize(const qel_CPoint& size) { mSize = size; }

private:
    friend class qel_CSuperView;

    // The window step of PrepareForClick: false when the click may not act.
    bool BringWindowForward();

    qel_CSuperView* mSuperView = nullptr;
    qel_CPoint mLocation;
    qel_CPoint mSize;
    qel_CPoint mPreferredSize;
    std::unique_ptr<qel_CCoordMapping> mContentMapping;
    qel_FourCC mViewId = 0;
    bool mShown = true;
    uint16_t mBinding = 0x35;
    bool mAutoRefresh = true;
    bool mRefreshAllOnResize = true;
    bool mActive = false;
    qel_CObjectIdentity mIdentity;
    std::unique_ptr<qel_CToolTipList> mToolTipList;
    int32_t mToolTipId = -1;
};

// A view with an ordered list of owned subviews, from back (first) to front (last):
// drawing goes from first to last, hit testing from last to first.
class qel_CSuperView : public qel_CView {
public:
    qel_CSuperView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId);
    // Deletes the subviews from the front backwards.
    ~qel_CSuperView() override;

    // CreateSubviewsDeep, then InstallHandlersDeep.
    void BuildContents();
    qel_CView* FindSubview(qel_FourCC viewId) { return FindSubviewByID(viewId); }
    qel_CView* GetSubview(size_t index) const { return mSubviews[index]; }
    bool IsBuilding() const { return mBuilding; }

    void SetShown(bool shown) override;
    // The view's SetSize, then SuperViewSizeChanged on every subview, changed or not.
    void SetSize(const qel_CPoint& size) override;
    qel_CView* FindViewByID(qel_FourCC viewId) override;
    qel_CView* FindSubviewByID(qel_FourCC viewId) override;
    qel_CView* FindSubviewAt(const qel_CPoint& point, bool visibleOnly) override;
    qel_CView* FindDeepestSubviewAt(const qel_CPoint& point, bool visibleOnly) override;
    void Activate() override;
    void Deactivate() override;
    void SubviewsMappingChanged() override;
    void ContentMappingChanged() override;
    void PreferencesChanged() override;
    // Clips itself and its subviews to GetClipFrame within the clip in force.
    bool DrawTree(qel_CCanvas& canvas) override;
    void CreateSubviewsDeep() override;
    void InstallHandlersDeep() override;
    void MovedInCanvas(const qel_CPoint& oldCanvasLocation) override;
    void VisibilityChanged(bool visible) override;
    bool IsAncestorOf(const qel_CView* view) const override;

    virtual void CreateSubviews();
    // Moves the view here from any other super view and puts it in front.
    virtual void AddSubview(qel_CView* view);
    // Takes the view out (not deleted). When it or a view inside it holds the keyboard
    // target, the nearest ancestor that can be the target takes it, else it is resigned.
    virtual void RemoveSubview(qel_CView* view);
    virtual void DeleteAllSubviews();
    virtual size_t CountSubviews() const { return mSubviews.size(); }
    virtual void BringSubviewToFront(qel_CView* view);
    virtual void OnSubviewRemoved(qel_CView* view);
    virtual void OnSubviewMoved(qel_CView* view);
    virtual void OnSubviewPreferredSizeChanged(qel_CView* view);
    virtual void OnSubviewShownChanged(qel_CView* view);
    virtual void DrawOverSubviews(qel_CCanvas& canvas);

private:
    std::vector<qel_CView*> mSubviews;
    bool mBuilding = false;
};
