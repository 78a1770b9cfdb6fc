// bdl_CComponentFrame: the view that shows one component on a page or in a component
// window.
#pragma once

#include "bdl_CComponent.h"

#include "qel_CFrameView.h"
#include "qel_LArchiver.h"
#include "qel_MFrameContainer.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

class qel_CCollapsedView;
class qel_CDropHandler;
class qel_CEventDispatcher;
class qel_CMenuBar;

// A root frame view of its own, placed on its window's canvas by its frame container,
// with its own event dispatcher and drop handler (owned), the reference of the component
// it shows (the component is not held) and a collapsed state in which a small collapsed
// view (a subview) takes the place of its contents. Concrete frames derive from it.
//
// Layer 'CmpF' (60 bytes plus the reference object without a coordinate transform, 92
// with one): the frame as left, top, width, height (doubles, canvas coordinates); the view
// id (uint32); a bool for the transform and then its four doubles (scales, offsets); the
// shown flag; the binding (int16); the auto-refresh and redraw-all-on-resize flags; the
// top-left in page coordinates (two doubles); the collapsed flag; the in-component-window
// flag (one byte); the component reference as a nested object. Reading places the frame
// at the page position less the scroll position of its window's container (the frames
// reader then adds the container's top-left) and re-binds the reference to the document
// of the frame's window, finding the component by its id there.
//
// The frame's id on its page (qel_MPlacedFrame) is its component's id. Main thread only.
class bdl_CComponentFrame : public qel_CFrameView,
                            public qel_LArchivable<bdl_CComponentFrame>,
                            public qel_MPlacedFrame {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("CmpF");

    explicit bdl_CComponentFrame(qel_CHostWindow* window);
    bdl_CComponentFrame(qel_CHostWindow* window, const qel_CRect& rect);
    bdl_CComponentFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& rect,
                        int32_t inComponentWindow);
    ~bdl_CComponentFrame() override;

    static const qel_MStreamable::CClassNode& ClassNode();
    const qel_MStreamable::CClassNode& GetClassNode() const override { return GetFrameClassNode(); }
    virtual const qel_MStreamable::CClassNode& GetFrameClassNode() const { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);
    int32_t GetLayerSize() const;

    using qel_CFrameView::Activate;
    using qel_CFrameView::Deactivate;

    qel_CDropHandler* GetDropHandler() const override { return mDropHandler.get(); }
    qel_CEventDispatcher* GetEventDispatcher() const override { return mDispatcher.get(); }
    // The component, so that commands made in the frame land in its document's history.
    qel_MCommandOwner* GetCommandOwner() const override;
    // Through the frame's container, which applies the size limits; directly without one.
    void SetSize(const qel_CPoint& size) override;
    void InstallHandlers() override;

    // Makes the frame itself the keyboard target inside it: the handler that held it
    // resigns first (an edit in progress ends); one that refuses keeps it.
    virtual void TakeTarget();
    // The super view's activation, then the active flag.
    void Activate() override;
    // The super view's deactivation; the keyboard target inside the frame resigns.
    void Deactivate() override;
    virtual void Select();
    virtual void Deselect();
    virtual void SelectHook() {}
    virtual void DeselectHook() {}
    // Smallest: the collapsed view's size when there is one, else (0, 0); largest: none.
    void GetSizeLimits(qel_CPoint& minimum, qel_CPoint& maximum) const override;
    virtual bool CanCollapse(int32_t /*part*/) const { return true; }
    virtual void CollapseSubviews();
    virtual void ExpandSubviews(const qel_CPoint& size);
    virtual qel_CCollapsedView* MakeCollapsedView();
    // A selection-handle part of the frame's own at a window point; 0 here.
    virtual int32_t GetHandlePartAt(const qel_CPoint& /*point*/) const { return 0; }
    // After a frames stream was read; empty here.
    virtual void DidReadFrames() {}
    // After Read: the stored frame cannot show the component it names (a placeholder took
    // that component's place), so the frame archiver reads the frame again as a placeholder
    // (bdl_CFrameArchiver::RegisterMayDecline). False unless a class says otherwise.
    virtual bool DeclinesStoredRecord() const { return false; }
    virtual void SetComponent(bdl_CComponent* component);

    // Builds the contents, the dispatcher and the drop handler, and collapses the frame
    // again when it was stored collapsed (never in a component window).
    void FinishCreate();
    // Null when the component is gone.
    bdl_CComponent* GetComponent() const;
    const bdl_CComponentReference& GetComponentReference() const { return mReference; }
    bool IsSelected() const { return mSelected; }
    bool IsFrameActive() const { return mActive; }
    int32_t GetInComponentWindow() const { return mInComponentWindow; }
    void SetInComponentWindow(int32_t flag) { mInComponentWindow = flag; }
    qel_CCollapsedView* GetCollapsedView() const { return mCollapsedView; }
    bool GetRefreshAllOnResize() const { return mRefreshAll; }
    void SetRefreshAll(bool refreshAll);

    // qel_MPlacedFrame: collapsed, and not the frame of a component window.
    bool IsCollapsed() const override { return mCollapsed && mInComponentWindow == 0; }
    void Collapse() override { CollapseSubviews(); }
    void Expand(const qel_CPoint& size) override { ExpandSubviews(size); }
    int32_t GetFrameID() const override { return static_cast<int32_t>(mReference.GetComponentID()); }
    // The component's display name in form 2; empty when it is gone.
    qel_CString GetDisplayName() const override;

protected:
    // For a context menu's update pass: the items of the commands that the menu holds take
    // the enabled state the handlers of the frame's window (the document's page) give them
    // for the frame, as the document's object commands (Duplicate, Delete, View In Window)
    // are served there and not in the frame.
    void UpdateWindowCommands(qel_CMenuBar& menuBar, std::initializer_list<int32_t> commands);
    virtual std::unique_ptr<qel_CEventDispatcher> MakeEventDispatcher();
    virtual std::unique_ptr<qel_CDropHandler> MakeDropHandler();
    bool IsCollapsedFlagSet() const { return mCollapsed; }

private:
    bdl_CComponentReference mReference;
    std::unique_ptr<qel_CEventDispatcher> mDispatcher;
    std::unique_ptr<qel_CDropHandler> mDropHandler;
    bool mActive = false;
    bool mSelected = false;
    bool mCollapsed = false;
    bool mRefreshAll = true;
    qel_CCollapsedView* mCollapsedView = nullptr;
    int32_t mInComponentWindow = 0;
};
