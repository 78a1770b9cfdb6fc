// vl_CAxisCoordinationCommand: the undoable steps of linking axes: the coordination's saved
// links, an axis's saved state, and the link command that uses both.
#pragma once

#include "qel_CStreamedObjectCommand.h"
#include "vl_CAxisReference.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>
#include <vector>

class vl_CAxisCoordination;

// Saves the coordination's streamed state; undo and redo exchange it with the current one
// and then rebind the coordination to the document and mark every linked axis linked
// again. The coordination is not owned and outlives the command.
class vl_CAxisCoordinationCommand : public qel_CStreamedObjectCommand {
public:
    vl_CAxisCoordinationCommand(qel_MCommandOwner* target, vl_CAxisCoordination& coordination, uint32_t documentId);
    void AfterSwap() override;

private:
    vl_CAxisCoordination& mCoordination;
    uint32_t mDocumentID;
};

// Saves the streamed state of the numeric axis that a reference names; undo and redo
// exchange it with the axis's current state. The axis is found through the reference at
// each swap, so a graph that has rebuilt its axes in between is served too; nothing
// happens when the reference does not resolve (then, or when the command was made). A
// state the axis cannot read back leaves the axis as it was and passes the error on.
class vl_CAxisOrderCommand : public qel_CCommand {
public:
    vl_CAxisOrderCommand(qel_MCommandOwner* target, const vl_CAxisReference& reference);

    void DoIt() override {}
    void UndoIt() override { Swap(); }
    void RedoIt() override { Swap(); }

    // A swap in two halves, for swapping several linked axes at once: every axis's state
    // is taken before any takes back its saved one, so that what one axis passes to the
    // others of its group while it is restored is not saved in their place.
    void TakeCurrentState();
    void RestoreSavedState();
    const vl_CAxisReference& GetReference() const { return mReference; }

private:
    void Swap();

    vl_CAxisReference mReference;
    std::vector<uint8_t> mSaved;
    std::vector<uint8_t> mCurrent;
    bool mHasCurrent = false;
};

// The base of the commands that change the links of axes as one undoable step: its Do
// saves the state of the axes concerned and the coordination's links (Record), and then
// makes the change (Change). Undo and redo put back the links and then the axes' states,
// so that an axis taking back its state reaches only the axes linked to it then. The inner steps are kept by this command, so the
// whole change undoes and redoes as one. The coordination must outlive the command.
class vl_CAxisLinksCommand : public qel_CCommand {
public:
    vl_CAxisLinksCommand(qel_MCommandOwner* target, vl_CAxisCoordination& coordination, uint32_t documentId);
    ~vl_CAxisLinksCommand() override;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

protected:
    // The axes whose state the step saves.
    virtual std::vector<vl_CAxisReference> ListAxes() const = 0;
    virtual void Change() = 0;
    vl_CAxisCoordination& GetCoordination() const { return mCoordination; }

private:
    void Swap();

    vl_CAxisCoordination& mCoordination;
    uint32_t mDocumentID;
    std::vector<std::unique_ptr<vl_CAxisOrderCommand>> mAxisSteps;
    std::unique_ptr<vl_CAxisCoordinationCommand> mLinkStep;
};

// Links the axes of two references ("&Undo Link Axes", "&Redo Link Axes": string list 705
// items 79 and 80): both axes and the other axes of their groups are saved; the link takes
// a's bounds to every axis of the group, and sound 259 plays.
class vl_CSynchronizeAxesCommand : public vl_CAxisLinksCommand {
public:
    static constexpr int16_t kTextList = vl_UResourceIDs::kGraphUndoList;
    static constexpr int32_t kUndoTextIndex = 79;
    static constexpr int32_t kRedoTextIndex = 80;
    static constexpr int16_t kLinkSound = vl_UResourceIDs::kSnapSound;

    vl_CSynchronizeAxesCommand(qel_MCommandOwner* target, vl_CAxisCoordination& coordination, uint32_t documentId,
                               const vl_CAxisReference& a, const vl_CAxisReference& b);

protected:
    std::vector<vl_CAxisReference> ListAxes() const override;
    void Change() override;

private:
    vl_CAxisReference mA;
    vl_CAxisReference mB;
};

// Takes the axis of a reference out of its group (the views' "Unlink X Axis" and "Unlink Y
// Axis"): the axis and the other axes of its group are saved.
class vl_CUnlinkAxisCommand : public vl_CAxisLinksCommand {
public:
    vl_CUnlinkAxisCommand(qel_MCommandOwner* target, vl_CAxisCoordination& coordination, uint32_t documentId,
                          const vl_CAxisReference& reference);

protected:
    std::vector<vl_CAxisReference> ListAxes() const override;
    void Change() override;

private:
    vl_CAxisReference mReference;
};
