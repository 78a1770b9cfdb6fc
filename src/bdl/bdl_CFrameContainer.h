// bdl_CFrameContainer: the frames that one window shows, owned and kept back to front, with
// the keyboard target among them; bdl_CSingleFrameContainer, which holds one frame that
// fills it; and bdl_CFrameReference, which names a frame by its window and component.
#pragma once

#include "bdl_CComponent.h"
#include "bdl_CComponentFrame.h"

#include "qel_CPoint.h"
#include "qel_CRect.h"
#include "qel_MFrameContainer.h"
#include "qel_MFrameOwner.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_CCanvas;
class qel_CHostWindow;
class qel_CRegion;
class qel_MEventHandler;
struct qel_SEventRecord;

// Every object that owns frames.
class bdl_MFrameOwner {
public:
    virtual ~bdl_MFrameOwner() = default;
};

// Something the document attaches to its page that follows the window's activation.
class bdl_CContainerAttachment {
public:
    virtual ~bdl_CContainerAttachment() = default;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
};

// The frames of one window's page. Frames are root frame views placed on the window's
// canvas; the container owns them (RemoveAllFrames and the destructor delete them) and
// keeps them first = backmost to last = frontmost. The bounds are in the window's canvas
// coordinates; FindFrameAt, InvalidateRect and InvalidateRegion take container-relative
// points. The scroll offset is minus the page's scroll position. Notifies 'frms' when
// the arrangement of its frames changes. The window is not owned.
//
// It is also the page the framework's frame trackers and move-frame command work on
// (qel_MFrameContainer) and the page of the hide-object handler (qel_MFrameOwner), with
// frames named by their components' ids. Main thread only.
class bdl_CFrameContainer : public bdl_MFrameOwner,
                            public qel_MNotifier,
                            public qel_MReceiver,
                            public qel_MFrameContainer,
                            public qel_MFrameOwner {
public:
    static constexpr uint32_t kNotifyFramesChanged = qel_FourChar("frms");
    // The largest page, in page units along either axis: frames read from a file are kept
    // inside it (shrunk to it, then moved back onto it), so that a stored place or size
    // never makes the page larger than a window's 16-bit drawing plane can show.
    static constexpr double kMaxPageExtent = 20000;
    // The canvas top-left nearest the one given that keeps a frame of the size on the
    // largest page: its right and bottom edges at most kMaxPageExtent from the page's
    // origin, its left and top at most that far out on the other side.
    qel_CPoint KeepOnPage(const qel_CPoint& canvasTopLeft, const qel_CPoint& size) const;

    bdl_CFrameContainer(qel_CHostWindow* window, const qel_CRect& bounds, int32_t mode);
    ~bdl_CFrameContainer() override;
    bdl_CFrameContainer(const bdl_CFrameContainer&) = delete;
    bdl_CFrameContainer& operator=(const bdl_CFrameContainer&) = delete;

    // A canvas point: the bounds' top-left is taken off first.
    virtual bdl_CComponentFrame* FindFrameAtWindowPoint(const qel_CPoint& point);
    virtual qel_CHostWindow* GetWindow() const { return mWindow; }
    virtual bool IsFreeForm() const = 0;
    // The window became active or inactive: the target, then the attachments.
    virtual void Activate();
    virtual void Deactivate();
    virtual int32_t CountFrames() const { return static_cast<int32_t>(mFrames.size()); }
    // Takes ownership.
    virtual void AddFrame(std::unique_ptr<bdl_CComponentFrame> frame) = 0;
    // Takes the frame out and hands it back (null when the container does not hold it).
    virtual std::unique_ptr<bdl_CComponentFrame> RemoveFrame(bdl_CComponentFrame* frame) = 0;
    virtual void ShowFrame(bdl_CComponentFrame* frame, bool show);
    virtual void BringFrameToFront(bdl_CComponentFrame*) {}
    virtual void SendFrameToBack(bdl_CComponentFrame*) {}
    virtual void GrowFrame(bdl_CComponentFrame*, const qel_CPoint&) {}
    virtual bdl_CComponentFrame* GetTarget() const { return mTarget; }
    virtual void SetTarget(bdl_CComponentFrame* frame) = 0;
    void ClearTarget() { SetTarget(nullptr); }
    virtual void ActivateTarget();
    virtual void DeactivateTarget();
    // Front to back over the visible frames; edges inclusive.
    virtual bdl_CComponentFrame* FindFrameAt(const qel_CPoint& point);
    virtual void ScrollBy(const qel_CPoint& delta, bool redraw);
    virtual void MoveFrame(bdl_CComponentFrame* frame, const qel_CPoint& location, bool redraw) = 0;
    // Clamps and applies the size, and writes back what was applied.
    virtual void ResizeFrame(bdl_CComponentFrame* frame, qel_CPoint& size) = 0;
    // The frames' union (container-relative) with the unit rectangle: (1, 1) when empty.
    virtual qel_CPoint GetExtent() const;
    virtual qel_CRect GetFramesBounds(bool visibleOnly) const = 0;
    virtual bool HandleArrowKey(const qel_SEventRecord&) { return false; }
    virtual bool DispatchToTarget(uint16_t kind, const qel_SEventRecord& record);
    // point: canvas coordinates. Each frame counts its own click series, so a mouse-down
    // ends the series of every frame it does not go to (EndClickSeriesBesides): a press
    // on another frame, on a frame's outline or on the empty page between two presses at
    // one spot of a frame keeps them from making a double click there.
    virtual bool DispatchMouse(uint16_t kind, const qel_SEventRecord& record, const qel_CPoint& point);
    // Ends the click series of every frame but except (all frames when it is null).
    void EndClickSeriesBesides(const bdl_CComponentFrame* except);
    virtual bool DispatchToFrame(uint16_t kind, const qel_SEventRecord& record, bdl_CComponentFrame* frame);
    virtual void DispatchToAllFrames(uint16_t kind, const qel_SEventRecord& record);
    virtual bool AdjustCursor(const qel_CPoint&) { return false; }
    // The frame whose outline (the border and drag bar drawn around it, outside its own
    // bounds) is under the point, canvas coordinates; none here.
    virtual bdl_CComponentFrame* FindFrameOutlineAt(const qel_CPoint&) { return nullptr; }
    virtual void InvalidateAll();
    virtual void InvalidateRect(const qel_CRect& rect);
    virtual void InvalidateRegion(const qel_CRegion& region);
    // Background, frames, overlay.
    virtual void Draw(qel_CCanvas& canvas);
    virtual void DrawBackground(qel_CCanvas& canvas);
    virtual void DrawPageBackground(qel_CCanvas& canvas);
    virtual void DrawFrames(qel_CCanvas& canvas);
    virtual void DrawOverlay(qel_CCanvas&) {}
    virtual void GetFramesRegion(qel_CRegion& region) const;
    // 'apcf' from the preferences: every frame hears that the preferences changed.
    void ReceiveNotification(qel_CNotification& notification) override;
    virtual void GetFrameClipRegion(const bdl_CComponentFrame* frame, qel_CRegion& region) const;
    virtual void BoundsChanged(const qel_CRect&) {}

    bdl_CComponentFrame* GetFirstFrame() const;
    // Null after the last frame and for a frame not in the list.
    bdl_CComponentFrame* GetFrameAfter(const bdl_CComponentFrame* frame) const;
    bool ContainsFrame(const bdl_CComponentFrame* frame) const;
    bdl_CComponentFrame* FindFrameOfComponent(const bdl_CComponent* component) const;
    int32_t CountHiddenFrames() const;
    // A frame from the frame-creator registry at the canvas rectangle, added; null when the
    // component's frame class has no creator. The list is unchanged when creating throws.
    bdl_CComponentFrame* CreateFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& rect);
    void AdoptAttachment(std::unique_ptr<bdl_CContainerAttachment> attachment);
    void SetBounds(const qel_CRect& rect);
    const qel_CRect& GetBounds() const { return mBounds; }
    const qel_CPoint& GetScrollOffset() const { return mScrollOffset; }
    void SetScrollOffset(const qel_CPoint& offset) { mScrollOffset = offset; }
    const qel_CPoint& GetPageSize() const { return mPageSize; }
    void SetPageSize(const qel_CPoint& size);
    void ShowPageBreaks(bool show);
    bool ArePageBreaksShown() const { return mPageBreaks; }
    int32_t GetMode() const { return mMode; }
    void SetMode(int32_t mode) { mMode = mode; }
    bool IsTarget(const bdl_CComponentFrame* frame) const { return frame != nullptr && frame == mTarget; }
    bool IsScaledHorizontally() const { return mScaledH; }
    bool IsScaledVertically() const { return mScaledV; }
    // Deletes the frames from the front back (an active one deactivated first) and clears
    // the target.
    void RemoveAllFrames();
    // The receiver of contextual clicks on the empty page; not owned.
    void SetBackgroundHandler(qel_MEventHandler* handler) { mBackgroundHandler = handler; }
    // Where commands on the page are recorded when no frame names a component: none here.
    void SetCommandOwner(qel_MCommandOwner* owner) { mCommandOwner = owner; }

    // qel_MFrameContainer and qel_MFrameOwner.
    qel_CRect GetBoundsInCanvas() const override { return mBounds; }
    qel_CPoint GetScrollPosition() const override { return qel_CPoint(-mScrollOffset.x, -mScrollOffset.y); }
    // The move and resize of the frame trackers and their undo: the frame stays on the
    // largest page (KeepOnPage; a size stops at the page's edge).
    void MoveFrame(qel_CFrameView& frame, const qel_CPoint& canvasTopLeft) override;
    qel_CPoint ResizeFrame(qel_CFrameView& frame, const qel_CPoint& size) override;
    qel_CFrameView* FindFrame(int32_t frameId) override;
    qel_MCommandOwner* GetCommandOwner() override;
    void FrameChanged(qel_CFrameView& frame) override;
    qel_CFrameView* GetFirstSelectedFrame() override;
    bool ContainsFrame(const qel_CFrameView& frame) const override;
    void ClearActiveFrame() override { ClearTarget(); }
    void SetFrameShown(qel_CFrameView& frame, bool shown) override;
    qel_CString GetComponentName(const qel_CFrameView& frame, int32_t form) const override;

protected:
    std::vector<bdl_CComponentFrame*>& Frames() { return mFrames; }
    const std::vector<bdl_CComponentFrame*>& Frames() const { return mFrames; }
    void StoreTarget(bdl_CComponentFrame* frame) { mTarget = frame; }
    void SetScaled(bool horizontally, bool vertically)
    {
        mScaledH = horizontally;
        mScaledV = vertically;
    }
    qel_MEventHandler* GetBackgroundHandler() const { return mBackgroundHandler; }
    bdl_CComponentFrame* AsComponentFrame(qel_CFrameView& frame) const;
    // The frame is about to be deleted by RemoveAllFrames: whatever refers to it lets go.
    virtual void ForgetFrame(bdl_CComponentFrame*) {}
    // Takes the frame out of the list (not deleted); false when it is not there.
    std::unique_ptr<bdl_CComponentFrame> TakeFrame(bdl_CComponentFrame* frame);
    void AppendFrame(std::unique_ptr<bdl_CComponentFrame> frame);

private:
    qel_CHostWindow* mWindow;
    qel_CRect mBounds;
    qel_CPoint mScrollOffset;
    qel_CPoint mPageSize{540.0, 720.0};
    int32_t mMode;
    bool mScaledH = false;
    bool mScaledV = false;
    bool mPageBreaks = false;
    std::vector<bdl_CComponentFrame*> mFrames;
    bdl_CComponentFrame* mTarget = nullptr;
    qel_MEventHandler* mBackgroundHandler = nullptr;
    qel_MCommandOwner* mCommandOwner = nullptr;
    std::vector<std::unique_ptr<bdl_CContainerAttachment>> mAttachments;
};

// Exactly one frame, which always fills the container (a component window's page).
class bdl_CSingleFrameContainer : public bdl_CFrameContainer {
public:
    bdl_CSingleFrameContainer(qel_CHostWindow* window, const qel_CRect& bounds)
        : bdl_CFrameContainer(window, bounds, 0)
    {
    }

    bool IsFreeForm() const override { return false; }
    // The sole frame comes only through SetSoleFrame; these do nothing.
    void AddFrame(std::unique_ptr<bdl_CComponentFrame>) override {}
    std::unique_ptr<bdl_CComponentFrame> RemoveFrame(bdl_CComponentFrame*) override { return nullptr; }
    void SetTarget(bdl_CComponentFrame* frame) override;
    // The frame never leaves the top-left corner; location is written back as (0, 0).
    void MoveFrame(bdl_CComponentFrame* frame, const qel_CPoint& location, bool redraw) override;
    void ResizeFrame(bdl_CComponentFrame* frame, qel_CPoint& size) override;
    qel_CRect GetFramesBounds(bool visibleOnly) const override;
    void BoundsChanged(const qel_CRect& old) override;
    // Appends the frame, puts it at the top-left and sizes it to the bounds.
    void SetSoleFrame(std::unique_ptr<bdl_CComponentFrame> frame);

    using bdl_CFrameContainer::MoveFrame;
    using bdl_CFrameContainer::ResizeFrame;
};

// Names a frame by its window and its component's reference, so that commands find it
// again after it was rebuilt. The window is not owned.
class bdl_CFrameReference {
public:
    bdl_CFrameReference() = default;
    explicit bdl_CFrameReference(const bdl_CComponentFrame* frame) { Set(frame); }
    void Set(const bdl_CComponentFrame* frame);
    // Through the installed container interface; null when the frame or component is gone.
    bdl_CComponentFrame* GetFrame() const;
    bool IsEmpty() const { return mWindow == nullptr && mReference.IsEmpty(); }

private:
    qel_CHostWindow* mWindow = nullptr;
    bdl_CComponentReference mReference;
};
