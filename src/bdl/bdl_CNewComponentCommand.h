// bdl_CNewComponentCommand: the undoable creation of a component and its frame on a page,
// and the tool shelf's outline of the frame to come.
#pragma once

#include "bdl_CFrameContainer.h"

#include "qel_CCommand.h"
#include "qel_CFeedbackTracker.h"
#include "qel_CRect.h"

#include <cstdint>
#include <memory>

class bdl_CComponentContainer;
class bdl_CComponent;
class bdl_CComponentFrame;
class bdl_CStorageSpec;
class qel_CView;

// Creates a component by class id (an unknown id gives the placeholder), adds it to the
// document's container under a new id, and creates its frame on the page at the
// rectangle, made the page's target (and so selected) unless flag bit 1 is set; bit 0
// collapses the new frame. Undo removes and deletes the frame and takes the component out
// of the container (the command owns it while undone); redo puts the same component back
// under its id with a new frame at the same place on the page (the rectangle moved by
// however far the page scrolled in between). The frame is kept by reference, so
// the command never holds a frame that was deleted. After the first frame creation the
// frame hears command 2539 as a deferred call (so a new text box starts editing once the
// current event is over); a redone component comes back as it was, with no edit begun (an
// edit's mark would cut off the redo of what followed). Texts: list 129 items 32 and 33
// ("&Undo New <1>") with the component's display name (form 2). The container and the
// page are not owned and outlive the command.
class bdl_CNewComponentCommand : public qel_CCommand {
public:
    static constexpr uint32_t kStartCollapsed = 1;
    static constexpr uint32_t kNotSelected = 2;

    bdl_CNewComponentCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                             bdl_CFrameContainer* frameOwner, qel_FourCC classId, const qel_CRect& frameRect,
                             uint32_t flags);
    // Deletes the component when the command is undone.
    ~bdl_CNewComponentCommand() override;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

    bdl_CComponent* GetComponent() const { return mComponent; }
    // The frame of the component on the page, or null.
    bdl_CComponentFrame* GetFrame() const { return mFrame.GetFrame(); }
    void SetReveal(bool reveal) { mReveal = reveal; }

protected:
    virtual bdl_CStorageSpec MakeStorageSpec() const;
    virtual std::unique_ptr<bdl_CComponent> CreateComponent(qel_FourCC classId, const bdl_CStorageSpec& storageSpec);
    virtual void ComponentCreated(bdl_CComponent*) {}
    virtual void NameCommand(bdl_CComponent* component);
    virtual void AddComponent(std::unique_ptr<bdl_CComponent> component);
    virtual bdl_CComponentFrame* CreateFrame(bdl_CComponent* component, const qel_CRect& rect);
    virtual void FrameWillBeCreated() {}
    virtual void UndoWillStart() {}
    // Reveals the frame made; firstTime (Do, not Redo) also asks it to begin editing.
    virtual void FrameCreated(bool firstTime);
    // For a frame that moved to another place after the first Do made it: redo makes it
    // at the rectangle's top left (the rectangle as the constructor takes it).
    void MoveFrameRectTo(const qel_CPoint& topLeft) { mFrameRect.MoveTo(topLeft.x, topLeft.y); }

private:
    // The rectangle for the frame in the window as the page stands now: the one given,
    // moved by the page's scrolling since the first frame was made.
    qel_CRect FrameRectNow() const;

    bdl_CComponentContainer* mContainer;
    bdl_CFrameContainer* mFrameOwner;
    bdl_CComponent* mComponent = nullptr;
    std::unique_ptr<bdl_CComponent> mOwned;
    bdl_CFrameReference mFrame;
    qel_FourCC mClassID;
    qel_CRect mFrameRect;
    // The page's scroll position when the first frame was made at mFrameRect.
    qel_CPoint mFrameScroll;
    uint32_t mFlags;
    bool mReveal = true;
    bool mUndone = false;
};

// For callers that build new-component commands from a view of a document window (or of
// one of its component windows): the document's component container, the frame owner of
// the document window's page, and the rectangle that page chooses for a new frame of the
// size (shrunk to fit the window, at the first free place). Null, or the empty rectangle,
// when the view belongs to no document or the document window has no overlap page.
bdl_CComponentContainer* ContainerOfEnclosingDoc(const qel_CView& view);
bdl_CFrameContainer* FrameOwnerOfEnclosingDoc(const qel_CView& view);
qel_CRect GetNewFrameBounds(const qel_CView& view, const qel_CPoint& size);

// Deletes components with their frames from a page, back to front: undo puts every
// component back under its id (in the reverse of the order they left in), then gives each
// a frame read from the frame's stored state as it was when the command was made (its
// class, place, size, collapsed flag and own layers), each at its old place in the
// stacking order; redo deletes them again. The command owns the components while they
// are deleted. A frame that cannot be read back leaves its component deleted (and the
// error passes on once the others are back). No texts of its own (the history's "&Undo").
// The container and the frame owner are not owned and outlive the command. Main thread.
class bdl_CDeleteComponentsCommand : public qel_CCommand {
public:
    bdl_CDeleteComponentsCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                                 bdl_CFrameContainer* frameOwner, const std::vector<bdl_CComponentFrame*>& frames);
    ~bdl_CDeleteComponentsCommand() override;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override { DoIt(); }

private:
    struct SItem {
        uint32_t id = 0;
        // The frame as the frame archiver writes it.
        std::vector<uint8_t> frame;
        // Its place in the page's frames, back to front, before the deletion.
        size_t position = 0;
        std::unique_ptr<bdl_CComponent> owned;
    };

    bdl_CComponentContainer* mContainer;
    bdl_CFrameContainer* mFrameOwner;
    std::vector<SItem> mItems;
};

// The outline of a new component's frame that follows the mouse over the page while a tool
// other than the pointer is chosen: from the mouse point, snapped to the grid of 5 (ties to
// the even multiple) and kept at least 5 below the top, to that point plus the offset (the
// tool's default frame size, fitted to the window). Drawn inverted, clipped to the page.
class bdl_CToolbarButtonTracker : public qel_CMarqueeTracker {
public:
    bdl_CToolbarButtonTracker(qel_CView& view, const qel_CPoint& offset);

    void SetOffset(const qel_CPoint& offset);
    const qel_CPoint& GetOffset() const { return mOffset; }
    void ComputeMarquee(const qel_CPoint& start, const qel_CPoint& current) override;
    // The outline for a mouse point (view coordinates).
    qel_CRect OutlineAt(const qel_CPoint& point) const;

private:
    qel_CPoint mOffset;
};
