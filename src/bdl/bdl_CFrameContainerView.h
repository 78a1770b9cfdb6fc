// bdl_CFrameContainerView: the root view of a window whose page is a frame container; it
// owns the container and hands it the window's drawing, clicks, keys, scrolling and drags.
#pragma once

#include "bdl_CFrameContainer.h"

#include "qel_CFrameView.h"

#include <functional>
#include <memory>

class bdl_CContainerDropHandler;
class qel_CHostWindow;

// The window's root frame view (its whole canvas). The container's bounds follow the
// view's canvas frame. The frames are root views of their own on the same canvas; the
// container draws them over the page, and the view passes clicks to the container
// (mouse-down, mouse-up and context clicks, in canvas coordinates), keys to the target
// frame first (arrow keys then nudge the target), and drags to the frame under the mouse
// (bdl_CContainerDropHandler). Owns the container and the drop handler. Main thread only.
class bdl_CFrameContainerView : public qel_CFrameView {
public:
    enum EKind { kOverlap, kSingleFrame };

    // The frame of the rectangle on the window's canvas; a container of the kind over it
    // (an overlap container in mode 0, or a single-frame container).
    bdl_CFrameContainerView(qel_CHostWindow* window, const qel_CRect& rect, EKind kind);
    // The container (and its frames) go first, while the window still stands.
    ~bdl_CFrameContainerView() override;

    // The frame container view that is the window's root, or null.
    static bdl_CFrameContainerView* Of(const qel_CHostWindow* window);

    bdl_CFrameContainer& GetContainer() const { return *mContainer; }
    qel_CDropHandler* GetDropHandler() const override;
    // Scrolls the page so that its point pos is at the container's top-left (negative
    // coordinates become 0).
    void ScrollTo(const qel_CPoint& pagePosition);
    // The size of the scrollable page: the container's extent, plus half the view's width
    // (and height) on an axis the last bounds change did not scale the frames in, unless
    // the no-slack flag is set. Whole units (halves rounded toward zero).
    qel_CPoint GetImageSize() const;
    void SetNoSlack(bool noSlack) { mNoSlack = noSlack; }

    void Draw(qel_CCanvas& canvas) override;
    void SetSize(const qel_CPoint& size) override;
    // The window's resize: the container's bounds follow, as for SetSize.
    void RequestSize(const qel_CPoint& size) override;
    void SetCanvasLocation(const qel_CPoint& location) override;
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    bool HandleMouseUp(const qel_CMouseEvent& event) override;
    bool HandleContextClick(const qel_CMouseEvent& event) override;
    bool HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event) override;
    // The frames' borders and handles first, then the frame under the mouse.
    bool AdjustCursorAt(const qel_CPoint& point) override;
    // Over a frame's outline (its border or drag bar) the frame's own status text, as
    // over the frame; elsewhere the base's walk.
    bool UpdateStatusTextAt(const qel_CPoint& point) override;
    // The frames are root frame views of their own, not subviews of this one: the one under
    // the mouse answers for the cursor, the status line and the mouse's tracking.
    qel_CFrameView* FindInnerFrameAt(const qel_CPoint& point) override;
    // Called after every click in the view (the component window keeps the document
    // page's target in step); none by default.
    void SetClickHook(std::function<void()> hook) { mClickHook = std::move(hook); }

private:
    void UpdateBounds();

    std::unique_ptr<bdl_CFrameContainer> mContainer;
    std::unique_ptr<bdl_CContainerDropHandler> mDropHandler;
    std::function<void()> mClickHook;
    bool mNoSlack = false;
};
