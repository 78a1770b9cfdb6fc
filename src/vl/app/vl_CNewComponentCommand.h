// vl_CNewComponentCommand: the engine's undoable creation of a component with a numbered
// name ("Slider 1"), the slider's, and vl_CDeleteComponentCommand, the undoable deletion
// of a component with its frame.
#pragma once

#include "bdl_CNewComponentCommand.h"

#include "qel_CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class bdl_CComponent;
class bdl_CComponentContainer;
class bdl_CFrameContainer;

// bdl_CNewComponentCommand with a base name: the new component, when it is an engine
// component (vl_CComponent), is named "<base> <n>" with the smallest n from 1 that no
// engine component of the document bears (compared ignoring case, so "slider 1" takes
// the 1). An empty base name names nothing. Redo brings back the same component with its
// name. The container and the frame owner are not owned.
class vl_CNewComponentCommand : public bdl_CNewComponentCommand {
public:
    vl_CNewComponentCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                            bdl_CFrameContainer* frameOwner, qel_FourCC classId, const qel_CString& baseName,
                            const qel_CRect& frameRect, uint32_t flags);

    // Makes this command the new-component creator's default maker (kinds without a maker
    // of their own: collections, summary tables, graphs, text boxes) and the slider
    // command the maker of 'slid'. Called by vl_RegisterAppClasses; a layer that registers
    // later replaces either.
    static void RegisterMakers();

    const qel_CString& GetBaseName() const { return mBaseName; }
    bdl_CComponentContainer* GetContainer() const { return mContainer; }
    bdl_CFrameContainer* GetFrameOwner() const { return mFrameOwner; }

protected:
    // The name hook: NameNewComponent with the base name.
    void ComponentCreated(bdl_CComponent* component) override;
    virtual void NameNewComponent(bdl_CComponent* component, const qel_CString& baseName);

private:
    bdl_CComponentContainer* mContainer;
    bdl_CFrameContainer* mFrameOwner;
    qel_CString mBaseName;
};

// A new slider ('slid'), named from item 4 of string list 515 ("Slider").
class vl_CNewSliderCommand : public vl_CNewComponentCommand {
public:
    static constexpr qel_FourCC kSliderClassID = qel_FourChar("slid");

    vl_CNewSliderCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                         bdl_CFrameContainer* frameOwner, const qel_CRect& frameRect, uint32_t flags);
};

// Deletes a component and its frame; undo brings both back: the component under its id,
// a frame of the same class read from the frame's state as it was when the command was
// made, at its place in the stacking order, selected. Every other engine component that
// takes the component as a source lets go of it (a content of several sources loses that
// one, a single-source content its source) within the same step, and undo gives each its
// sources back as they were, in order. Redo deletes them again. While the
// deletion stands the command owns the component (and destroys it when the history
// drops the command). The frame is kept by reference only. Texts "&Undo Delete <1>" /
// "&Redo Delete <1>" with the component's display name (form 2). The container and the
// frame's page are not owned and outlive the command. Main thread only.
class vl_CDeleteComponentCommand : public qel_CCommand {
public:
    vl_CDeleteComponentCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                               bdl_CComponentFrame* frame);
    ~vl_CDeleteComponentCommand() override;

    void DoIt() override { Remove(); }
    void UndoIt() override { Restore(); }
    void RedoIt() override { Remove(); }

    // The frame's state as the frame archiver wrote it when the command was made.
    const std::vector<uint8_t>& GetSavedFrame() const { return mSavedFrame; }

private:
    void Remove();
    void Restore();
    void DetachFromOthers(const bdl_CComponent& component);

    // A component that let go of the deleted one, and its sources before.
    struct SDetached {
        uint32_t componentID;
        std::vector<bdl_CComponentReference> sources;
    };

    bdl_CComponentContainer* mContainer;
    bdl_CFrameContainer* mFrameOwner;
    bdl_CFrameReference mFrame;
    uint32_t mComponentID;
    std::unique_ptr<bdl_CComponent> mOwned;
    std::vector<uint8_t> mSavedFrame;
    // The components whose frames stood in front of the deleted one, back to front.
    std::vector<uint32_t> mFramesInFront;
    std::vector<SDetached> mDetached;
};
