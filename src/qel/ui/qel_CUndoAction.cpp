/*
 * Keeps the record of one undoable step: its owner, command, texts, state bits and a list of side
 * effects that are records themselves. Everything sits in SImpl, so copying a record copies its
 * whole tree of side effects, while the owner and command pointers are shared between the copies.
 * TakeSideEffects moves pending records over from a history.
 */
#include "qel_CUndoAction.h"

#include "qel_CUndoHistory.h"

namespace {

// Bit 1 is the present state, while 2 and 4 remember the past. From 0, an undo gives 3, a redo 6,
// another undo 7.
constexpr uint16_t kFlagUndone = 1;
constexpr uint16_t kFlagHasBeenUndone = 2;
constexpr uint16_t kFlagHasBeenRedone = 4;
constexpr uint16_t kFlagSideEffect = 8;

} // namespace

struct qel_CUndoAction::SImpl {
    qel_MUndoActionOwner* owner = nullptr;
    int32_t kind = kUndoSingleAction;
    // Not deleted with the record, and copies of the record point to the same command.
    qel_CCommand* action = nullptr;
    qel_CString undoText;
    qel_CString redoText;
    uint16_t flags = 0;
    std::list<qel_CUndoAction> sideEffects;
};

qel_CUndoAction::qel_CUndoAction(qel_MUndoActionOwner* owner, int32_t kind)
    : mImpl(std::make_unique<SImpl>())
{
    mImpl->owner = owner;
    mImpl->kind = kind;
}

qel_CUndoAction::qel_CUndoAction(qel_MUndoActionOwner* owner, int32_t kind, qel_CCommand* action,
                                 const qel_CString& undoText, const qel_CString& redoText,
                                 bool sideEffect)
    : qel_CUndoAction(owner, kind)
{
    mImpl->action = action;
    mImpl->undoText = undoText;
    mImpl->redoText = redoText;
    if (sideEffect)
        mImpl->flags = kFlagSideEffect;
}

qel_CUndoAction::qel_CUndoAction(const qel_CUndoAction& other)
    : mImpl(std::make_unique<SImpl>(*other.mImpl))
{
}

qel_CUndoAction& qel_CUndoAction::operator=(const qel_CUndoAction& other)
{
    // The copy is complete before the old contents are freed, so a failed allocation leaves this
    // record unchanged, and a record from its own side effects can be assigned to it.
    if (this != &other)
        mImpl = std::make_unique<SImpl>(*other.mImpl);
    return *this;
}

// Defaulted here because unique_ptr needs the complete SImpl to delete it.
qel_CUndoAction::~qel_CUndoAction() = default;

qel_MUndoActionOwner* qel_CUndoAction::GetOwner() const { return mImpl->owner; }
int32_t qel_CUndoAction::GetKind() const { return mImpl->kind; }
qel_CCommand* qel_CUndoAction::GetAction() const { return mImpl->action; }
const qel_CString& qel_CUndoAction::GetUndoText() const { return mImpl->undoText; }
const qel_CString& qel_CUndoAction::GetRedoText() const { return mImpl->redoText; }

void qel_CUndoAction::SetTexts(const qel_CString& undoText, const qel_CString& redoText)
{
    // Copying first means a failure changes neither text, and the arguments may refer to this
    // record's own texts; the swaps then only exchange contents.
    qel_CString undo(undoText);
    qel_CString redo(redoText);
    mImpl->undoText.swap(undo);
    mImpl->redoText.swap(redo);
}

uint16_t qel_CUndoAction::GetFlags() const { return mImpl->flags; }
bool qel_CUndoAction::IsSideEffect() const { return (mImpl->flags & kFlagSideEffect) != 0; }
bool qel_CUndoAction::IsDone() const { return (mImpl->flags & kFlagUndone) == 0; }
bool qel_CUndoAction::WasUndone() const { return (mImpl->flags & kFlagHasBeenUndone) != 0; }
bool qel_CUndoAction::WasRedone() const { return (mImpl->flags & kFlagHasBeenRedone) != 0; }

// The mask keeps just the two memory bits, so the side-effect bit is not carried over: 8 becomes
// 3.
void qel_CUndoAction::MarkUndone()
{
    mImpl->flags = static_cast<uint16_t>(
        (mImpl->flags & (kFlagHasBeenUndone | kFlagHasBeenRedone)) | kFlagUndone | kFlagHasBeenUndone);
}

void qel_CUndoAction::MarkRedone()
{
    mImpl->flags = static_cast<uint16_t>(
        (mImpl->flags & (kFlagHasBeenUndone | kFlagHasBeenRedone)) | kFlagHasBeenRedone);
}

int32_t qel_CUndoAction::CountSideEffects() const
{
    // Counts direct side effects only, not those nested inside them.
    return static_cast<int32_t>(mImpl->sideEffects.size());
}

void qel_CUndoAction::TakeSideEffects(qel_CUndoHistory& history) noexcept
{
    // Pending records are newer than any the record already holds (which a redo may have
    // left there), so they go in front. Splicing keeps every record owned by exactly one
    // list; replacing the list would drop records without offering them to their owners.
    std::list<qel_CUndoAction>& pending = history.PendingSideEffects();
    // Pending A, B before a held C gives A, B, C and leaves the history's list empty. No record is
    // copied or allocated, which suits noexcept.
    mImpl->sideEffects.splice(mImpl->sideEffects.begin(), pending);
}

// Gives out the live list; assigning to this record replaces SImpl and invalidates the reference.
std::list<qel_CUndoAction>& qel_CUndoAction::SideEffects() { return mImpl->sideEffects; }
