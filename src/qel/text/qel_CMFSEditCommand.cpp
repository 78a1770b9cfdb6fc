#include "qel_CMFSEditCommand.h"

#include "qel_CMFSView.h"
#include "qel_SEditViewRef.h"
#include "qel_UMFSClipboard.h"

struct qel_CMFSEditCommand::SSnapshot {
    std::weak_ptr<void> life;
    qel_CMFSEditView* view = nullptr;
    qel_SEditViewRef reference;
    qel_CMFSExpression* expression = nullptr;
    std::unique_ptr<qel_CMFSExpression> snapshot;
    qel_SMFSUndoState state;
};

qel_CMFSEditCommand::qel_CMFSEditCommand(qel_MCommandOwner* owner, qel_CMFSEditView& view, int32_t undoIndex,
                                         int32_t redoIndex)
    : qel_CCommand(owner, kUndoSingleAction, true, true), mSnapshot(std::make_unique<SSnapshot>())
{
    mSnapshot->life = view.GetLifeToken();
    mSnapshot->view = &view;
    mSnapshot->reference.Set(view);
    mSnapshot->expression = &view.GetDisplayedExpression();
    qel_SMFSNode* tree = view.IsEditing() ? view.GetSession().GetEditRoot() : view.GetDisplayedExpression().GetRoot();
    mSnapshot->snapshot = std::make_unique<qel_CMFSExpression>(tree, qel_CMFSExpression::kCopy);
    if (view.IsEditing())
        mSnapshot->state = view.GetSession().GetUndoState();
    SetUndoRedoNames(kMFSUndoTextList, undoIndex, redoIndex);
}

qel_CMFSEditCommand::~qel_CMFSEditCommand() = default;

qel_CMFSEditView* qel_CMFSEditCommand::GetView() const
{
    if (!mSnapshot->life.expired())
        return mSnapshot->view;
    // The view went with its frame; a frame made anew for the same text holds a view of
    // the same id, which the command works on from now on.
    auto* view = dynamic_cast<qel_CMFSEditView*>(mSnapshot->reference.GetEditView());
    if (view == nullptr || &view->GetDisplayedExpression() != mSnapshot->expression)
        return nullptr;
    mSnapshot->view = view;
    mSnapshot->life = view->GetLifeToken();
    return view;
}

qel_CMFSExpression& qel_CMFSEditCommand::GetSnapshot() { return *mSnapshot->snapshot; }
const qel_SMFSUndoState& qel_CMFSEditCommand::GetUndoState() const { return mSnapshot->state; }

void qel_CMFSEditCommand::SwapSnapshot()
{
    qel_CMFSEditView* view = GetView();
    if (view != nullptr && view->IsEditing() && view->IsTarget() && mSnapshot->state.start >= 0) {
        view->SwapWithSnapshot(*mSnapshot->snapshot, mSnapshot->state);
    } else {
        mSnapshot->expression->Swap(*mSnapshot->snapshot);
    }
}

void qel_CMFSEditCommand::UndoIt() { SwapSnapshot(); }
void qel_CMFSEditCommand::RedoIt() { SwapSnapshot(); }

qel_CMFSTypingCommand::qel_CMFSTypingCommand(qel_MCommandOwner* owner, qel_CMFSEditView& view)
    : qel_CMFSEditCommand(owner, view, 28, 29)
{
}

qel_CMFSCutCommand::qel_CMFSCutCommand(qel_MCommandOwner* owner, qel_CMFSEditView& view)
    : qel_CMFSEditCommand(owner, view, 6, 7)
{
}

void qel_CMFSCutCommand::DoIt()
{
    if (qel_CMFSEditView* view = GetView()) {
        std::string encoded;
        std::string plain;
        view->EditCut(encoded, plain);
    }
}

qel_CMFSPasteCommand::qel_CMFSPasteCommand(qel_MCommandOwner* owner, qel_CMFSEditView& view)
    : qel_CMFSEditCommand(owner, view, 8, 9)
{
}

void qel_CMFSPasteCommand::DoIt()
{
    std::string encoded;
    std::string plain;
    qel_UMFSClipboard::ReadMFSClipboard(encoded, plain);
    if (qel_CMFSEditView* view = GetView())
        view->EditPaste(encoded, plain);
}

qel_CMFSClearCommand::qel_CMFSClearCommand(qel_MCommandOwner* owner, qel_CMFSEditView& view)
    : qel_CMFSEditCommand(owner, view, 12, 13)
{
}

void qel_CMFSClearCommand::DoIt()
{
    if (qel_CMFSEditView* view = GetView())
        view->EditClear();
}

qel_CMFSStyleCommand::qel_CMFSStyleCommand(qel_MCommandOwner* owner, qel_CMFSEditView& view, const qel_SMFSStyle& style)
    : qel_CMFSEditCommand(owner, view, 14, 15), mStyle(style)
{
    if (view.IsEditing() && view.GetSession().IsSelectionEmpty()) {
        SetUndoable(false);
        SetChangesTarget(false);
    } else if (!view.IsEditing() && view.GetStyleRecord() != nullptr) {
        mBefore = *view.GetStyleRecord();
    }
}

void qel_CMFSStyleCommand::DoIt()
{
    qel_CMFSEditView* view = GetView();
    if (view == nullptr)
        return;
    view->ApplyStyleToSelection(mStyle);
    if (!IsMFSStyleEmpty(mBefore) && view->GetStyleRecord() != nullptr)
        mAfter = *view->GetStyleRecord();
}

void qel_CMFSStyleCommand::UndoIt()
{
    qel_CMFSEditCommand::UndoIt();
    if (qel_CMFSEditView* view = GetView(); view != nullptr && !IsMFSStyleEmpty(mBefore))
        view->SetStyle(mBefore);
}

void qel_CMFSStyleCommand::RedoIt()
{
    qel_CMFSEditCommand::RedoIt();
    if (qel_CMFSEditView* view = GetView(); view != nullptr && !IsMFSStyleEmpty(mBefore))
        view->SetStyle(mAfter);
}

qel_CMFSAlignmentCommand::qel_CMFSAlignmentCommand(qel_MCommandOwner* owner, qel_CMFSEditView& view,
                                                   int32_t alignment)
    : qel_CMFSEditCommand(owner, view, 16, 17), mAlignment(alignment)
{
}

void qel_CMFSAlignmentCommand::DoIt()
{
    if (qel_CMFSEditView* view = GetView())
        view->SetAlignment(mAlignment);
}

void StartMFSTyping(qel_MCommandOwner* owner, qel_CMFSEditView& view)
{
    if (view.GetTypingOpen())
        return;
    auto* command = new qel_CMFSTypingCommand(owner, view);
    command->Do(true);
    view.SetTypingOpen(true);
}
