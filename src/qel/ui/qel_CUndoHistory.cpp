#include "qel_CUndoHistory.h"

#include "qel_CFlagScope.h"
#include "qel_UResourceIDs.h"
#include "qel_UStringLists.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <exception>
#include <limits>
#include <utility>

namespace {

constexpr int16_t kUndoTextsList = qel_UResourceIDs::kUndoRedoList;
int32_t gDefaultLimit = qel_CUndoHistory::kStandardLimit;
constexpr size_t kNone = std::numeric_limits<size_t>::max();


// Runs steps that must all be tried, keeping the first exception to pass on after them.
class CFirstError {
public:
    template <class Step>
    void Run(Step&& step)
    {
        try {
            step();
        } catch (...) {
            if (!mError)
                mError = std::current_exception();
        }
    }
    void Rethrow() const
    {
        if (mError)
            std::rethrow_exception(mError);
    }

private:
    std::exception_ptr mError;
};

} // namespace

struct qel_CUndoHistory::SImpl {
    // A record of the list, with the side effects its undo has spent. An undone side
    // effect is not undone again, but it is discarded only with its record, after it: what
    // it keeps undone (a component it made, say) may be the record's owner, which must
    // outlive the record.
    struct SRecord : qel_CUndoAction {
        explicit SRecord(const qel_CUndoAction& record) : qel_CUndoAction(record) {}
        std::list<qel_CUndoAction> spent; // newest first
    };
    using RecordPtr = std::unique_ptr<SRecord>;

    std::deque<RecordPtr> records; // oldest first
    size_t redoPosition = 0;       // records.size() is the end
    std::list<qel_CUndoAction> pending; // newest first
    qel_CString genericUndo;
    qel_CString genericRedo;
    qel_CString cannotUndo;
    qel_CString cannotRedo;
    uint32_t changeCount = 0;
    int32_t groupDepth = 0;
    int32_t markCount = 0;
    bool clearWhenClosed = false;
    bool busy = false;
    bool undoing = false;
    int32_t limit = gDefaultLimit;

    size_t End() const { return records.size(); }

    // Takes record index out of the list; the redo position stays on the same records.
    RecordPtr Remove(size_t index)
    {
        RecordPtr record = std::move(records[index]);
        records.erase(records.begin() + static_cast<std::ptrdiff_t>(index));
        if (index < redoPosition)
            --redoPosition;
        return record;
    }

    // Discards the record's side effects, newest first, then offers the record to its
    // owner's DiscardAction: the reverse of the order they were made in, as the owner of a
    // later one may be held by an earlier one or by the record (a component that a
    // deletion keeps, which its discard deletes). Every one is tried; the first exception
    // is passed on at the end.
    static void Discard(qel_CUndoAction& record)
    {
        CFirstError errors;
        std::list<qel_CUndoAction>& effects = record.SideEffects();
        while (!effects.empty()) {
            std::list<qel_CUndoAction> one;
            one.splice(one.begin(), effects, effects.begin());
            errors.Run([&] { Discard(one.front()); });
        }
        if (qel_MUndoActionOwner* owner = record.GetOwner())
            errors.Run([&] { owner->DiscardAction(record); });
        errors.Rethrow();
    }

    // A record of the list as above, then the side effects its undo spent, newest first:
    // undone, they come after the record as undone records do.
    static void Discard(SRecord& record)
    {
        CFirstError errors;
        errors.Run([&] { Discard(static_cast<qel_CUndoAction&>(record)); });
        DiscardAll(record.spent, errors);
        errors.Rethrow();
    }

    static void DiscardAll(std::list<qel_CUndoAction>& list, CFirstError& errors)
    {
        while (!list.empty()) {
            std::list<qel_CUndoAction> one;
            one.splice(one.begin(), list, list.begin());
            errors.Run([&] { Discard(one.front()); });
        }
    }

    // Discards the records from index from to the end, newest first.
    void DiscardTail(size_t from, CFirstError& errors)
    {
        while (records.size() > from) {
            RecordPtr record = Remove(records.size() - 1);
            errors.Run([&] { Discard(*record); });
        }
    }

    // Discards the records from index from to the end (or to index to), oldest first. Only
    // for done records: undone ones go by DiscardFrom.
    void DiscardRun(size_t from, CFirstError& errors, size_t to = kNone)
    {
        size_t count = (to == kNone ? records.size() : to) - from;
        while (count-- > 0 && records.size() > from) {
            RecordPtr record = Remove(from);
            errors.Run([&] { Discard(*record); });
        }
    }

    // Discards the records from index from to the end in the order that keeps every owner
    // alive while its records go: the undone ones newest first (a record's owner may be
    // something an earlier one made, which that one keeps while undone and deletes when
    // discarded), then the done ones oldest first (a record's owner may be something a
    // later one deleted, which that one keeps while done and deletes when discarded).
    void DiscardFrom(size_t from, CFirstError& errors)
    {
        DiscardTail(std::max(from, redoPosition), errors);
        DiscardRun(from, errors);
    }

    void ClearRecords(CFirstError& errors) { DiscardFrom(0, errors); }

    // The owner's UndoAction and MarkUndone; the record is unchanged when the owner throws.
    static void OfferUndo(qel_CUndoAction& record)
    {
        if (qel_MUndoActionOwner* owner = record.GetOwner())
            owner->UndoAction(record);
        record.MarkUndone();
    }

    static void OfferRedo(qel_CUndoAction& record)
    {
        if (qel_MUndoActionOwner* owner = record.GetOwner())
            owner->RedoAction(record);
        record.MarkRedone();
    }

    // Undoes the record's side effects, newest first, so that each is undone only once,
    // and moves them to the front of spent in that order. A side effect whose undo throws
    // stays; those undone before it are spent all the same.
    static void FlushSideEffects(qel_CUndoAction& record, std::list<qel_CUndoAction>& spent)
    {
        std::list<qel_CUndoAction>& effects = record.SideEffects();
        std::list<qel_CUndoAction> undone;
        while (!effects.empty()) {
            std::list<qel_CUndoAction> one;
            one.splice(one.begin(), effects, effects.begin());
            try {
                UndoRecord(one.front(), undone);
            } catch (...) {
                effects.splice(effects.begin(), one);
                spent.splice(spent.begin(), undone);
                throw;
            }
            undone.splice(undone.end(), one);
        }
        spent.splice(spent.begin(), undone);
    }

    static void UndoRecord(qel_CUndoAction& record, std::list<qel_CUndoAction>& spent)
    {
        OfferUndo(record);
        FlushSideEffects(record, spent);
    }

    // Undoes the record before the redo position and steps back over it. The position
    // moves only once the owner has undone the record.
    void UndoBefore()
    {
        SRecord& record = *records[redoPosition - 1];
        qel_CFlagScope busyScope(busy);
        OfferUndo(record);
        --redoPosition;
        FlushSideEffects(record, record.spent);
    }

    void RedoAt()
    {
        SRecord& record = *records[redoPosition];
        qel_CFlagScope busyScope(busy);
        OfferRedo(record);
        ++redoPosition;
        FlushSideEffects(record, record.spent);
        record.SideEffects().splice(record.SideEffects().begin(), pending);
    }

    // After a failed Undo or Redo: walks the position back to where the call found it,
    // redoing or undoing again what the call had already done.
    void RestorePosition(size_t position) noexcept
    {
        try {
            while (redoPosition < position)
                RedoAt();
            while (redoPosition > position)
                UndoBefore();
        } catch (...) {
            // Putting back failed as well. The position stays on the boundary between the
            // records whose owners did their part and those that did not, and the first
            // failure is the one the caller reports.
        }
    }

    // The index after the step that starts at index from: past the matching group end
    // for a group begin, else the next record; kNone when the group is not closed.
    size_t StepEnd(size_t from) const
    {
        if (records[from]->GetKind() != kUndoGroupBegin)
            return from + 1;
        int32_t open = 0;
        for (size_t i = from; i < records.size(); ++i) {
            const int32_t kind = records[i]->GetKind();
            if (kind == kUndoGroupBegin)
                ++open;
            else if (kind == kUndoGroupEnd && --open == 0)
                return i + 1;
        }
        return kNone;
    }

    size_t CountSteps() const
    {
        size_t steps = 0;
        for (size_t i = 0; i < records.size();) {
            if (records[i]->GetKind() == kUndoMark) {
                ++i;
                continue;
            }
            const size_t end = StepEnd(i);
            if (end == kNone)
                break;
            ++steps;
            i = end;
        }
        return steps;
    }

    // Index of the last mark record, or kNone.
    size_t FindLastMark() const
    {
        for (size_t i = records.size(); i-- > 0;) {
            if (records[i]->GetKind() == kUndoMark)
                return i;
        }
        return kNone;
    }

    // Index of the begin record of the innermost group left open among the records
    // before limit, or kNone.
    size_t FindOpenGroupBegin(size_t limit) const
    {
        int32_t closed = 0;
        for (size_t i = limit; i-- > 0;) {
            const int32_t kind = records[i]->GetKind();
            if (kind == kUndoGroupEnd) {
                ++closed;
            } else if (kind == kUndoGroupBegin) {
                if (closed == 0)
                    return i;
                --closed;
            }
        }
        return kNone;
    }

    // Takes the open group's begin record out without undoing anything. Its side effects,
    // done before the group began and still waiting for an ordinary record, go back to the
    // pending list behind the newer ones.
    void DropGroupBegin(size_t index)
    {
        RecordPtr begin = Remove(index);
        pending.splice(pending.end(), begin->SideEffects());
        Discard(*begin);
    }
};

qel_CUndoHistory::qel_CUndoHistory() : mImpl(std::make_unique<SImpl>())
{
    mImpl->genericUndo = qel_CStringListItem(kUndoTextsList, 0).GetString();
    mImpl->cannotUndo = qel_CStringListItem(kUndoTextsList, 1).GetString();
    mImpl->genericRedo = qel_CStringListItem(kUndoTextsList, 2).GetString();
    mImpl->cannotRedo = qel_CStringListItem(kUndoTextsList, 3).GetString();
}

qel_CUndoHistory::~qel_CUndoHistory()
{
    SImpl& d = *mImpl;
    CFirstError errors;
    d.ClearRecords(errors);
    while (!d.pending.empty()) {
        std::list<qel_CUndoAction> one;
        one.splice(one.begin(), d.pending, std::prev(d.pending.end()));
        errors.Run([&] { SImpl::Discard(one.front()); });
    }
    // Nothing can report an owner's failure from here; every record has been offered.
}

std::list<qel_CUndoAction>& qel_CUndoHistory::PendingSideEffects() { return mImpl->pending; }

void qel_CUndoHistory::AddCommand(qel_MUndoActionOwner* owner, int32_t kind, qel_CCommand* action,
                                  const qel_CString& undoText, const qel_CString& redoText,
                                  bool sideEffect)
{
    AddRecord(qel_CUndoAction(owner, kind, action, undoText, redoText, sideEffect));
}

void qel_CUndoHistory::AddRecord(const qel_CUndoAction& record)
{
    SImpl& d = *mImpl;
    if (record.IsSideEffect()) {
        d.pending.push_front(record);
        return;
    }
    // Copied first, so that a failed copy changes nothing.
    SImpl::RecordPtr copy = std::make_unique<SImpl::SRecord>(record);
    CFirstError errors;
    d.DiscardTail(d.redoPosition, errors);
    errors.Rethrow();
    d.records.push_back(std::move(copy));
    qel_CUndoAction& added = *d.records.back();
    added.TakeSideEffects(*this);
    ++d.changeCount;
    d.redoPosition = d.End();
    if (added.GetKind() == kUndoGroupBegin)
        ++d.groupDepth;
    else if (added.GetKind() == kUndoGroupEnd)
        --d.groupDepth;
    TrimToLimit();
}

void qel_CUndoHistory::BeginGroup(qel_MUndoActionOwner* owner)
{
    AddRecord(qel_CUndoAction(owner, kUndoGroupBegin));
}

void qel_CUndoHistory::EndGroup(qel_MUndoActionOwner* owner, const qel_CString& undoText,
                                const qel_CString& redoText)
{
    SImpl& d = *mImpl;
    if (d.groupDepth <= 0)
        return;
    const size_t begin = d.FindOpenGroupBegin(d.End());
    if (begin == kNone || begin + 1 == d.End()) {
        // Nothing was recorded in the group, or its begin record was cleared away (the
        // records after it then stay as steps of their own): no end record.
        if (begin != kNone)
            d.DropGroupBegin(begin);
        --d.groupDepth;
        d.redoPosition = d.End();
    } else {
        qel_CString undo(undoText);
        qel_CString redo(redoText);
        if (undo.empty() && redo.empty() && d.redoPosition > 0) {
            const qel_CUndoAction& last = *d.records[d.redoPosition - 1];
            undo = last.GetUndoText();
            redo = last.GetRedoText();
        }
        AddRecord(qel_CUndoAction(owner, kUndoGroupEnd, nullptr, undo, redo, false));
        const size_t match = d.FindOpenGroupBegin(d.End() - 1);
        if (match != kNone)
            d.records[match]->SetTexts(undo, redo);
    }
    // Also after an empty group: a change that could not be undone was made inside it.
    if (d.groupDepth == 0 && d.clearWhenClosed) {
        d.clearWhenClosed = false;
        Clear();
    }
}

void qel_CUndoHistory::RollBackGroup()
{
    SImpl& d = *mImpl;
    if (d.groupDepth <= 0)
        return;
    CFirstError discardErrors;
    // The group is closed as much as by EndGroup: a change made in it that could not be
    // undone still cannot be undone across, whether the rollback succeeds or not.
    const auto close = [&] {
        d.redoPosition = d.End();
        --d.groupDepth;
        if (d.groupDepth == 0 && d.clearWhenClosed) {
            d.clearWhenClosed = false;
            d.ClearRecords(discardErrors);
        }
    };
    // Groups whose end record has been taken and whose begin record has not: this one and
    // the nested groups being rolled back.
    int32_t open = 1;
    qel_CFlagScope undoingScope(d.undoing);
    try {
        while (!d.records.empty() && open > 0) {
            SImpl::SRecord& last = *d.records.back();
            if (d.End() <= d.redoPosition) {
                SImpl::FlushSideEffects(last, last.spent);
                SImpl::UndoRecord(last, last.spent);
            }
            const int32_t kind = last.GetKind();
            SImpl::RecordPtr record = d.Remove(d.End() - 1);
            discardErrors.Run([&] { SImpl::Discard(*record); });
            if (kind == kUndoGroupEnd)
                ++open;
            else if (kind == kUndoGroupBegin)
                --open;
        }
    } catch (...) {
        // An undo failed. What is left of the group is still done and stays as steps of
        // their own: the begin records of the groups the walk was inside are dropped, so
        // that no group is left half open.
        for (; open > 0; --open) {
            const size_t begin = d.FindOpenGroupBegin(d.End());
            if (begin != kNone)
                discardErrors.Run([&] { d.DropGroupBegin(begin); });
        }
        close();
        throw;
    }
    close();
    discardErrors.Rethrow();
}

void qel_CUndoHistory::AddMark()
{
    AddRecord(qel_CUndoAction(nullptr, kUndoMark));
    ++mImpl->markCount;
}

void qel_CUndoHistory::RemoveLastMark()
{
    SImpl& d = *mImpl;
    if (d.markCount <= 0)
        return;
    --d.markCount;
    const size_t mark = d.FindLastMark();
    if (mark == kNone)
        return;
    CFirstError errors;
    d.DiscardFrom(mark, errors);
    d.redoPosition = d.End();
    errors.Rethrow();
}

int32_t qel_CUndoHistory::CountDoneAfterLastMark() const
{
    const SImpl& d = *mImpl;
    if (d.markCount <= 0)
        return -1;
    const size_t mark = d.FindLastMark();
    if (mark == kNone || d.redoPosition <= mark)
        return -1;
    return static_cast<int32_t>(d.redoPosition - mark - 1);
}

int32_t qel_CUndoHistory::CountSinceGroupBegin() const
{
    const SImpl& d = *mImpl;
    if (d.groupDepth <= 0)
        return 0;
    const size_t begin = d.FindOpenGroupBegin(d.End());
    return static_cast<int32_t>(begin == kNone ? d.End() : d.End() - begin);
}

void qel_CUndoHistory::NoteNonUndoableChange()
{
    SImpl& d = *mImpl;
    if (d.groupDepth > 0 && !d.records.empty()) {
        d.clearWhenClosed = true;
        return;
    }
    if (d.markCount <= 0) {
        Clear();
        return;
    }
    const size_t mark = d.FindLastMark();
    if (mark == kNone)
        return;
    CFirstError errors;
    d.DiscardFrom(mark + 1, errors);
    d.redoPosition = d.End();
    errors.Rethrow();
}

bool qel_CUndoHistory::CanUndo() const
{
    const SImpl& d = *mImpl;
    if (d.redoPosition == 0 || d.groupDepth > 0)
        return false;
    if (d.records[d.redoPosition - 1]->GetKind() == kUndoMark)
        return d.redoPosition >= 2;
    return true;
}

bool qel_CUndoHistory::CanRedo() const
{
    return mImpl->redoPosition != mImpl->End();
}

void qel_CUndoHistory::GetUndoRedoTexts(qel_CString& undoText, qel_CString& redoText) const
{
    const SImpl& d = *mImpl;
    if (CanUndo()) {
        size_t index = d.redoPosition - 1;
        if (d.records[index]->GetKind() == kUndoMark)
            --index;
        undoText = d.records[index]->GetUndoText();
        if (undoText.empty())
            undoText = d.genericUndo;
    } else {
        undoText = d.cannotUndo;
    }
    if (d.redoPosition == d.End()) {
        redoText = d.cannotRedo;
    } else {
        redoText = d.records[d.redoPosition]->GetRedoText();
        if (redoText.empty())
            redoText = d.genericRedo;
    }
}

void qel_CUndoHistory::Undo()
{
    SImpl& d = *mImpl;
    // Inside a group the records belong to the group, which only closes or rolls back.
    if (d.groupDepth > 0)
        return;
    ++d.changeCount;
    if (d.redoPosition == 0)
        return;
    if (d.records[d.redoPosition - 1]->GetKind() == kUndoMark && d.markCount != 0) {
        const size_t mark = d.FindLastMark();
        --d.markCount;
        CFirstError errors;
        d.DiscardFrom(mark, errors);
        d.redoPosition = d.End();
        errors.Rethrow();
        if (d.records.empty())
            return;
    }
    // One step: a single record, or a group from its end record back to its begin record.
    const size_t start = d.redoPosition;
    qel_CFlagScope undoingScope(d.undoing);
    int32_t open = 0;
    try {
        do {
            const int32_t kind = d.records[d.redoPosition - 1]->GetKind();
            d.UndoBefore();
            if (kind == kUndoGroupEnd)
                ++open;
            else if (kind == kUndoGroupBegin)
                --open;
        } while (open > 0 && d.redoPosition > 0);
    } catch (...) {
        d.RestorePosition(start);
        throw;
    }
}

void qel_CUndoHistory::Redo()
{
    SImpl& d = *mImpl;
    if (d.groupDepth > 0)
        return;
    ++d.changeCount;
    const size_t start = d.redoPosition;
    int32_t open = 0;
    try {
        while (d.redoPosition < d.End()) {
            const int32_t kind = d.records[d.redoPosition]->GetKind();
            d.RedoAt();
            if (kind == kUndoGroupBegin)
                ++open;
            else if (kind == kUndoGroupEnd)
                --open;
            if (open <= 0)
                break;
        }
    } catch (...) {
        d.RestorePosition(start);
        throw;
    }
}

void qel_CUndoHistory::Clear()
{
    CFirstError errors;
    mImpl->ClearRecords(errors);
    // The marks went with the records: a count left behind would let RemoveLastMark and
    // NoteNonUndoableChange look for marks that are gone, and keep records across a change
    // that cannot be undone.
    mImpl->markCount = 0;
    errors.Rethrow();
}

void qel_CUndoHistory::SetLimit(int32_t steps)
{
    mImpl->limit = steps;
    TrimToLimit();
}

int32_t qel_CUndoHistory::GetLimit() const { return mImpl->limit; }
void qel_CUndoHistory::SetDefaultLimit(int32_t steps) { gDefaultLimit = steps; }
int32_t qel_CUndoHistory::GetDefaultLimit() { return gDefaultLimit; }

void qel_CUndoHistory::TrimToLimit() noexcept
{
    SImpl& d = *mImpl;
    if (d.limit <= 0 || d.groupDepth > 0)
        return;
    size_t steps = d.CountSteps();
    CFirstError ignored;
    while (steps > static_cast<size_t>(d.limit) && !d.records.empty()) {
        if (d.records.front()->GetKind() == kUndoMark)
            break;
        const size_t end = d.StepEnd(0);
        if (end == kNone || end > d.redoPosition)
            break;
        d.DiscardRun(0, ignored, end);
        --steps;
    }
}

bool qel_CUndoHistory::IsBusy() const { return mImpl->busy || mImpl->groupDepth > 0; }
bool qel_CUndoHistory::IsUndoing() const { return mImpl->undoing; }
void qel_CUndoHistory::SetBusy(bool busy) { mImpl->busy = busy; }
int32_t qel_CUndoHistory::GetChangeCount() const { return static_cast<int32_t>(mImpl->changeCount); }
bool qel_CUndoHistory::HasPendingSideEffects() const { return !mImpl->pending.empty(); }

int32_t qel_CUndoHistory::CountPendingSideEffects() const
{
    return static_cast<int32_t>(mImpl->pending.size());
}

int32_t qel_CUndoHistory::CountRecords() const { return static_cast<int32_t>(mImpl->End()); }

const qel_CUndoAction& qel_CUndoHistory::GetRecord(int32_t index) const
{
    return *mImpl->records.at(static_cast<size_t>(index));
}

int32_t qel_CUndoHistory::GetRedoPosition() const { return static_cast<int32_t>(mImpl->redoPosition); }
int32_t qel_CUndoHistory::GetGroupDepth() const { return mImpl->groupDepth; }
int32_t qel_CUndoHistory::GetMarkCount() const { return mImpl->markCount; }

qel_CUndoHistory::CBusyMark::CBusyMark(qel_CUndoHistory& history)
    : mHistory(history), mWasBusy(history.mImpl->busy)
{
    mHistory.mImpl->busy = true;
}

qel_CUndoHistory::CBusyMark::~CBusyMark() { mHistory.mImpl->busy = mWasBusy; }

qel_CCompoundCommandScope::qel_CCompoundCommandScope(qel_CUndoHistory& history, qel_MUndoActionOwner* owner)
    : mHistory(history), mOwner(owner), mDepth(0), mUncaughtAtEnter(std::uncaught_exceptions())
{
    mHistory.BeginGroup(mOwner);
    mDepth = mHistory.GetGroupDepth();
}

qel_CCompoundCommandScope::~qel_CCompoundCommandScope() noexcept(false)
{
    if (!IsOpen())
        return;
    mClosed = true;
    if (std::uncaught_exceptions() > mUncaughtAtEnter) {
        try {
            mHistory.RollBackGroup();
        } catch (...) {
            // Already leaving by an exception: a second one would end the program, and the
            // group is closed all the same.
        }
    } else {
        mHistory.RollBackGroup();
    }
}

bool qel_CCompoundCommandScope::IsOpen() const
{
    return !mClosed && mHistory.GetGroupDepth() >= mDepth;
}

void qel_CCompoundCommandScope::Commit(const qel_CString& undoText, const qel_CString& redoText)
{
    if (!IsOpen())
        return;
    try {
        mHistory.EndGroup(mOwner, undoText, redoText);
    } catch (...) {
        // Clearing after the group closed can fail; a group still open is rolled back
        // by the destructor.
        if (mHistory.GetGroupDepth() < mDepth)
            mClosed = true;
        throw;
    }
    mClosed = true;
}

void qel_CCompoundCommandScope::Commit(int16_t listId, int32_t undoIndex, int32_t redoIndex)
{
    Commit(qel_CStringListItem(listId, undoIndex).GetString(), qel_CStringListItem(listId, redoIndex).GetString());
}

void qel_CCompoundCommandScope::CommitUnnamed() { Commit(qel_CString(), qel_CString()); }

bool qel_CCompoundCommandScope::HasPendingSideEffects() const { return mHistory.HasPendingSideEffects(); }
