// qel_CMFSEditCommand: undoable changes of styled math text in an edit view, by snapshot:
// the text before the change is kept, and undo and redo exchange it with the live text.
#pragma once

#include "qel_CCommand.h"
#include "qel_CMFSEditSession.h"
#include "qel_CMFSExpression.h"
#include "qel_UResourceIDs.h"

#include <memory>

class qel_CMFSEditView;

// String list of the undo and redo texts.
inline constexpr int16_t kMFSUndoTextList = qel_UResourceIDs::kUndoRedoList;

// The snapshot is a deep copy of the view's tree at construction (the session's copy
// while editing, else the displayed expression's). The command holds no pointer that
// outlives the view: when the view is gone it finds the view of the same id in the frame
// made anew for the same text (qel_SEditViewRef), or works on the expression alone. Undo and redo swap it with the view's
// session while the view is alive and the keyboard target and the command saw an edit;
// otherwise with the expression itself. A command made while memory runs out throws
// qel_XMemoryError before it does anything. Main thread only.
class qel_CMFSEditCommand : public qel_CCommand {
public:
    qel_CMFSEditCommand(qel_MCommandOwner* owner, qel_CMFSEditView& view, int32_t undoIndex, int32_t redoIndex);
    ~qel_CMFSEditCommand() override;

    void UndoIt() override;
    void RedoIt() override;

    qel_CMFSExpression& GetSnapshot();
    const qel_SMFSUndoState& GetUndoState() const;

protected:
    // The view, or the one that took its place in a frame made anew; null when neither.
    qel_CMFSEditView* GetView() const;
    void SwapSnapshot();

private:
    struct SSnapshot;
    std::unique_ptr<SSnapshot> mSnapshot;
};

// A run of typing: the snapshot is all it needs.
class qel_CMFSTypingCommand : public qel_CMFSEditCommand {
public:
    qel_CMFSTypingCommand(qel_MCommandOwner* owner, qel_CMFSEditView& view);
    void DoIt() override {}
};

// Cuts the selection (the menu handler has copied it first).
class qel_CMFSCutCommand : public qel_CMFSEditCommand {
public:
    qel_CMFSCutCommand(qel_MCommandOwner* owner, qel_CMFSEditView& view);
    void DoIt() override;
};

// Pastes what the clipboard holds: the styled form when there is one, else plain text.
class qel_CMFSPasteCommand : public qel_CMFSEditCommand {
public:
    qel_CMFSPasteCommand(qel_MCommandOwner* owner, qel_CMFSEditView& view);
    void DoIt() override;
};

class qel_CMFSClearCommand : public qel_CMFSEditCommand {
public:
    qel_CMFSClearCommand(qel_MCommandOwner* owner, qel_CMFSEditView& view);
    void DoIt() override;
};

// A style chosen from the menus or the palette. With a caret while editing it only sets
// the typing style and is neither undoable nor kept; without editing it styles the whole
// text and the view's style record, and undo puts the record back too.
class qel_CMFSStyleCommand : public qel_CMFSEditCommand {
public:
    qel_CMFSStyleCommand(qel_MCommandOwner* owner, qel_CMFSEditView& view, const qel_SMFSStyle& style);
    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

private:
    qel_SMFSStyle mStyle;
    qel_SMFSStyle mBefore;
    qel_SMFSStyle mAfter;
};

class qel_CMFSAlignmentCommand : public qel_CMFSEditCommand {
public:
    qel_CMFSAlignmentCommand(qel_MCommandOwner* owner, qel_CMFSEditView& view, int32_t alignment);
    void DoIt() override;

private:
    int32_t mAlignment;
};

// Starts a typing command unless one is open for the current run of typing.
void StartMFSTyping(qel_MCommandOwner* owner, qel_CMFSEditView& view);
