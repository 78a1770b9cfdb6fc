// vl_CAxisCoordinationCommand: the undoable steps of linking axes: the coordination's saved
// links, an axis's saved state, and the link command that uses both.
#pragma once

#include "qel_CStreamedObjectCommand.h"
#include "vl_CAxisReference.h"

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

private:
    void Swap();

    vl_CAxisReference mReference;
    std::vector<uint8_t> mSaved;
};

// Links the axes of two references in the document's coordination, as one undoable step
// ("&Undo Link Axes", "&Redo Link Axes": string list 705 items 79 and 80). Its Do saves the
// state of both axes and of the other axes of their groups, and the coordination's links;
// then it links and plays sound 259. Undo puts the links back and then the axes' states;
// redo repeats both in the opposite order. The inner steps are kept by this command, so
// the whole change undoes and redoes as one. The coordination must outlive the command.
class vl_CSynchronizeAxesCommand : public qel_CCommand {
public:
    static constexpr int16_t kTextList = 705;
    static constexpr int32_t kUndoTextIndex = 79;
    static constexpr int32_t kRedoTextIndex = 80;
    static constexpr int16_t kLinkSound = 259;

    vl_CSynchronizeAxesCommand(qel_MCommandOwner* target, vl_CAxisCoordination& coordination, uint32_t documentId,
                               const vl_CAxisReference& a, const vl_CAxisReference& b);
    ~vl_CSynchronizeAxesCommand() override;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

private:
    vl_CAxisCoordination& mCoordination;
    uint32_t mDocumentID;
    vl_CAxisReference mA;
    vl_CAxisReference mB;
    std::vector<std::unique_ptr<vl_CAxisOrderCommand>> mAxisSteps;
    std::unique_ptr<vl_CAxisCoordinationCommand> mLinkStep;
};
