/*
 * Presents an ordered list of nuggets as one continuous text with a single selection, stored as a
 * nugget and offsets inside it. Callers pass offsets into the whole text; these are resolved to a
 * nugget and made relative to its start. Moving the selection to another nugget commits the edit
 * of the one left, which validates and applies it and, when there is an owner, records an undo
 * command. The text a nugget had when it became current is remembered for reverting. Notifications
 * from the nuggets are passed on as notifications of the control text.
 */
#include "qel_CControlText.h"

#include "qel_CChangeTextNuggetCmd.h"
#include "qel_CUndoHistory.h"
#include "qel_UAlerts.h"
#include "qel_UUtf8.h"

#include <algorithm>

// ---- CSelection

qel_CTextNugget* qel_CControlText::CSelection::Set(qel_CTextNugget* inNugget, int32_t inStart, int32_t inEnd)
{
    qel_CTextNugget* previous = nugget;
    bool change = false;
    if (inNugget != nugget) {
        nugget = inNugget;
        change = true;
    }
    // Without a nugget, start and end keep their old values, so readers must test the nugget
    // before using them.
    if (nugget == nullptr) {
        changed = false;
        return previous;
    }
    const int32_t length = nugget->GetDisplayLength();
    const auto prefixLength = static_cast<int32_t>(qel_UUtf8::CountChars(nugget->GetPrefix()));
    const auto suffixLength = static_cast<int32_t>(qel_UUtf8::CountChars(nugget->GetSuffix()));
    // An end below the start, usually passed as (0, -1), asks for the whole value without prefix
    // and suffix: length 10, prefix 1 and suffix 2 give 1 to 8. This counts as a change even if
    // the range was the same before.
    if (inEnd < inStart) {
        inStart = prefixLength;
        inEnd = length - suffixLength;
        change = true;
    } else if (inEnd == inStart) {
        // A caret may stand anywhere, inside the prefix or suffix too; a range is trimmed to the
        // value between them.
        inStart = inEnd = std::clamp(inStart, 0, length);
    } else {
        // Trimming can leave the end below the start when the range lies wholly in the prefix or
        // suffix: 0 to 1 with a prefix of 2 becomes 2 to 1. GetSelectionRange and ReplaceSelection
        // then take it as the whole value.
        inStart = std::max(inStart, prefixLength);
        inEnd = std::min(inEnd, length - suffixLength);
    }
    if (inStart != start || inEnd != end)
        change = true;
    start = inStart;
    end = inEnd;
    changed = change;
    return previous;
}

// ---- qel_CControlText

qel_CControlText::qel_CControlText() : mSelection(std::make_unique<CSelection>()) {}

qel_CControlText::~qel_CControlText()
{
    // The selection is cleared first, so that a notification from a dying nugget no longer matches
    // it. The nuggets go one by one while the other members still exist, since such a notification
    // may call back into this object.
    mSelection->nugget = nullptr;
    while (!mNuggets.empty())
        mNuggets.pop_back();
}

qel_CString qel_CControlText::GetText()
{
    qel_CString text;
    for (const auto& nugget : mNuggets)
        text += nugget->GetDisplayText();
    return text;
}

qel_CTextNugget* qel_CControlText::GetFirstNugget()
{
    return mNuggets.empty() ? nullptr : mNuggets.front().get();
}

// The nugget must not be null. Its text is applied before being remembered, so a later revert
// returns to the applied form.
void qel_CControlText::MakeCurrent(qel_CTextNugget* nugget)
{
    mSelection->Set(nugget, 0, 0);
    nugget->ApplyText();
    mTextBeforeEditing = nugget->GetText();
}

// Expects the nugget to be in the list already, so that listeners told of the change see it in the
// text. It also becomes current: after several appends, the last one is selected.
void qel_CControlText::Adopt(qel_CTextNugget* nugget)
{
    MakeCurrent(nugget);
    ListenTo(nugget, kNuggetTextTyped);
    ListenTo(nugget, kNuggetValueChanged);
    ListenTo(nugget, kNotifyNotifierDying);
    TextChanged();
    Notify(kControlTextContentsChanged);
}

void qel_CControlText::AppendNugget(std::unique_ptr<qel_CTextNugget> nugget)
{
    qel_CTextNugget* added = nugget.get();
    mNuggets.push_back(std::move(nugget));
    Adopt(added);
}

// Unlike InsertNuggetBefore, this leaves the selection and the remembered text alone and announces
// nothing. When the given neighbour is not in the list, the search ends at the list's end and the
// nugget is appended.
qel_CTextNugget* qel_CControlText::InsertQuietly(qel_CTextNugget* before, std::unique_ptr<qel_CTextNugget> nugget)
{
    qel_CTextNugget* added = nugget.get();
    const auto it = std::find_if(mNuggets.begin(), mNuggets.end(), [&](const auto& n) { return n.get() == before; });
    mNuggets.insert(it, std::move(nugget));
    ListenTo(added, kNuggetTextTyped);
    ListenTo(added, kNuggetValueChanged);
    ListenTo(added, kNotifyNotifierDying);
    return added;
}

void qel_CControlText::InsertNuggetBefore(qel_CTextNugget* existing, std::unique_ptr<qel_CTextNugget> nugget)
{
    qel_CTextNugget* added = nugget.get();
    const auto it = std::find_if(mNuggets.begin(), mNuggets.end(), [&](const auto& n) { return n.get() == existing; });
    mNuggets.insert(it, std::move(nugget));
    Adopt(added);
}

void qel_CControlText::AppendStaticText(const qel_CString& text)
{
    AppendNugget(std::make_unique<qel_CStaticTextNugget>(text));
}

std::unique_ptr<qel_CTextNugget> qel_CControlText::TakeNugget(qel_CTextNugget* nugget)
{
    const auto it = std::find_if(mNuggets.begin(), mNuggets.end(), [&](const auto& n) { return n.get() == nugget; });
    if (it == mNuggets.end())
        return nullptr;
    // The selection has to let go here: once listening stops below, no dying notification would
    // arrive to clear it, and the caller may destroy the nugget at any time.
    if (mSelection->nugget == nugget)
        mSelection->Set(nullptr, 0, 0);
    // Ownership is moved out before the erase, which would otherwise destroy the nugget.
    std::unique_ptr<qel_CTextNugget> taken = std::move(*it);
    mNuggets.erase(it);
    StopListening(taken.get());
    return taken;
}

void qel_CControlText::RemoveAllNuggets()
{
    mSelection->Set(nullptr, 0, 0);
    while (!mNuggets.empty()) {
        // Listening stops before the nugget is destroyed, so its end does not call back while the
        // list is being emptied.
        StopListening(mNuggets.back().get());
        mNuggets.pop_back();
    }
    TextChanged();
}

int32_t qel_CControlText::GetNuggetIndex(const qel_CTextNugget* nugget) const
{
    int32_t index = 0;
    for (const auto& n : mNuggets) {
        if (n.get() == nugget)
            return index;
        ++index;
    }
    return -1;
}

qel_CTextNugget* qel_CControlText::GetNuggetAt(int32_t index) const
{
    if (index < 0 || index >= GetNuggetCount())
        return nullptr;
    auto it = mNuggets.begin();
    std::advance(it, index);
    return it->get();
}

qel_CTextNugget* qel_CControlText::GetNextNugget(const qel_CTextNugget* nugget) const
{
    for (auto it = mNuggets.begin(); it != mNuggets.end(); ++it) {
        if (it->get() == nugget) {
            ++it;
            return it == mNuggets.end() ? nullptr : it->get();
        }
    }
    return nullptr;
}

// Adds up the display lengths of the nuggets before this one: with lengths 4, 3 and 5, the third
// starts at 7. A nugget that is not in the list gives -1.
int32_t qel_CControlText::GetNuggetOffset(const qel_CTextNugget* nugget) const
{
    int32_t offset = 0;
    for (const auto& n : mNuggets) {
        if (n.get() == nugget)
            return offset;
        offset += n->GetDisplayLength();
    }
    return -1;
}

void qel_CControlText::GetSelectionRange(int32_t& start, int32_t& end) const
{
    start = end = 0;
    const int32_t offset = GetNuggetOffset(mSelection->nugget);
    if (mSelection->nugget == nullptr || offset < 0)
        return;
    int32_t s = mSelection->start;
    int32_t e = mSelection->end;
    if (e < s) {
        // A scratch selection works out the whole range, so this const method leaves the stored
        // one as it is.
        CSelection whole;
        whole.Set(mSelection->nugget, 0, -1);
        s = whole.start;
        e = whole.end;
    }
    start = offset + s;
    end = offset + e;
}

// With lengths 4 and 3, offsets 0 to 3 fall in the first nugget, 5 and 6 in the second, and 7, the
// very end, still counts as the second. Offset 4 is the boundary, where the rules below choose. An
// offset past the end finds nothing, and the callers here then leave the selection alone.
qel_CTextNugget* qel_CControlText::FindNuggetAt(int32_t a, int32_t b, const qel_CTextNugget* preferred) const
{
    int32_t sum = 0;
    for (auto it = mNuggets.begin(); it != mNuggets.end(); ++it) {
        qel_CTextNugget* q = it->get();
        sum += q->GetDisplayLength();
        if (a < sum)
            return q;
        if (a == sum) {
            const auto next = std::next(it);
            if (next == mNuggets.end())
                return q;
            qel_CTextNugget* n = next->get();
            // A range starting at the boundary covers text of the next nugget, so that one is
            // chosen. A caret right after an editable value also goes to the next nugget.
            if (a != b || q->IsEditableValue())
                return n;
            // When just one of the two neighbours accepts typing, the caret goes to that one,
            // whichever side it is on.
            if (q->AcceptsTyping() != n->AcceptsTyping())
                return q->AcceptsTyping() ? q : n;
            // A caret between a label and the editable value after it (a click at the
            // value's left edge) belongs to the value: the label can never be edited.
            if (n->IsEditableValue() && !q->IsEditable())
                return n;
            // With nothing else to decide between them, the caret stays with the preferred nugget,
            // which callers give as the selected one, so that a click at its edge does not commit
            // its edit.
            return preferred == n ? n : q;
        }
    }
    return nullptr;
}

bool qel_CControlText::HasChoicesAt(int32_t offset) const
{
    const qel_CTextNugget* nugget = FindNuggetAt(offset, offset, mSelection->nugget);
    return nugget != nullptr && nugget->HasChoices();
}

void qel_CControlText::GetChoicesAt(int32_t offset, std::vector<qel_CString>& choices, int32_t& index) const
{
    // Stays -1 when there is no nugget at the offset or its present text is not among the choices,
    // as with a value typed freely.
    index = -1;
    const qel_CTextNugget* nugget = FindNuggetAt(offset, offset, mSelection->nugget);
    if (nugget == nullptr)
        return;
    nugget->GetChoices(choices);
    const auto it = std::find(choices.begin(), choices.end(), nugget->GetText());
    if (it != choices.end())
        index = static_cast<int32_t>(it - choices.begin());
}

void qel_CControlText::SelectRange(int32_t start, int32_t end)
{
    qel_CTextNugget* p = FindNuggetAt(start, end, mSelection->nugget);
    if (p == nullptr)
        return;
    const int32_t offset = GetNuggetOffset(p);
    qel_CTextNugget* previous = mSelection->Set(p, start - offset, end - offset);
    // Copied at once, because every later call of Set overwrites the flag and the commit below can
    // set off further work.
    const bool changed = mSelection->changed;
    if (previous != p) {
        // The index search merely compares pointers, so it can tell that the previous nugget is
        // null or no longer in the list before anything dereferences it.
        if (GetNuggetIndex(previous) >= 0)
            CommitNuggetEdit(previous);
        mTextBeforeEditing = p->GetText();
    }
    if (changed)
        Notify(kControlTextSelectionChanged);
}

void qel_CControlText::SelectNuggetAt(int32_t offset)
{
    qel_CTextNugget* p = FindNuggetAt(offset, offset, mSelection->nugget);
    if (p == nullptr)
        return;
    qel_CTextNugget* previous = mSelection->nugget;
    // Here the edit is committed while the old nugget is still selected, whereas SelectRange moves
    // the selection first.
    if (previous != p && GetNuggetIndex(previous) >= 0)
        CommitNuggetEdit(previous);
    if (previous != p)
        mTextBeforeEditing = p->GetText();
    mSelection->Set(p, 0, -1);
    Notify(kControlTextSelectionChanged);
}

bool qel_CControlText::ReplaceSelection(const qel_CString& text, bool force)
{
    qel_CTextNugget* nugget = mSelection->nugget;
    // Force lets a caller replace text in a nugget that does not accept typing; without a selected
    // nugget even that fails.
    if (nugget == nullptr || (!nugget->AcceptsTyping() && !force))
        return false;
    int32_t start = mSelection->start;
    int32_t end = mSelection->end;
    if (end < start) {
        CSelection whole;
        whole.Set(nugget, 0, -1);
        start = whole.start;
        end = whole.end;
    }
    nugget->InsertText(start, end, text);
    // Whatever start and end hold after the insertion becomes the new selection.
    mSelection->Set(nugget, start, end);
    // Sent in the nugget's name, so that this control text hears it like any other listener and
    // passes the change on through ReceiveNotification.
    nugget->Notify(kNuggetTextTyped);
    return true;
}

void qel_CControlText::CommitNuggetEdit(qel_CTextNugget* nugget)
{
    if (nugget == nullptr || !nugget->IsModified())
        return;
    const qel_CString typed = nugget->GetText();
    qel_CString message;
    // Validation may correct the text as well as reject it. If it fails and the text is still what
    // was typed, the edit stays pending and the nugget stays modified; if the text was altered,
    // the message is shown and the altered text is committed.
    if (!nugget->Validate(message)) {
        qel_UAlerts::ShowNoteAlert(message);
        if (nugget->GetText() == typed)
            return;
    }
    auto* history = mOwner != nullptr ? &mOwner->GetUndoHistory() : nullptr;
    // Without an owner there is no history to record in, so the text is just applied.
    if (history == nullptr) {
        nugget->ApplyText();
        nugget->SetModified(false);
        return;
    }
    qel_CCompoundCommandScope scope(*history, mOwner);
    // The snapshot has to come before the text is applied, since it is the state undo returns to.
    // The command is made afterwards without an after state, so it takes that one from the nugget
    // itself.
    std::unique_ptr<qel_CNuggetState> before = nugget->CreateState();
    nugget->ApplyText();
    if (before) {
        auto* command = new qel_CChangeTextNuggetCmd(mOwner, nugget, std::move(before));
        command->Do(true);
        nugget->SetModified(false);
    }
    scope.Commit(qel_CString(), qel_CString());
}

void qel_CControlText::RevertNuggetEdit()
{
    qel_CTextNugget* nugget = mSelection->nugget;
    if (nugget == nullptr || !nugget->IsModified())
        return;
    if (nugget->IsEditableValue()) {
        nugget->CancelEdit();
        nugget->SetText(mTextBeforeEditing);
        mSelection->Set(nugget, 0, -1);
    } else if (nugget->AcceptsTyping()) {
        // Selecting the whole text first makes the replacement swap all of it, and going through
        // ReplaceSelection tells listeners as typing does.
        mSelection->Set(nugget, 0, -1);
        ReplaceSelection(mTextBeforeEditing, false);
    }
    // Cleared last, so that nothing done while putting the old text back leaves the nugget marked
    // as modified.
    nugget->SetModified(false);
}

void qel_CControlText::FinishNugget(qel_CTextNugget* nugget)
{
    if (nugget == nullptr)
        return;
    // An editable value is committed, while a nugget of free text receives a carriage return. The
    // latter must hold the selection, because ReplaceSelection writes into the selected nugget and
    // takes no other.
    if (nugget->IsEditableValue())
        CommitNuggetEdit(nugget);
    else if (nugget->AcceptsTyping() && nugget == mSelection->nugget)
        ReplaceSelection("\r", false);
}

void qel_CControlText::PressReturn()
{
    qel_CTextNugget* nugget = mSelection->nugget;
    if (nugget == nullptr)
        return;
    FinishNugget(nugget);
    mSelection->Set(nugget, 0, -1);
    Notify(kControlTextSelectionChanged);
}

void qel_CControlText::MoveToNextNugget(bool backwards)
{
    if (mNuggets.empty())
        return;
    const int32_t count = GetNuggetCount();
    qel_CTextNugget* current = mSelection->nugget;
    const int32_t index = GetNuggetIndex(current);
    int32_t first;
    if (index < 0)
        first = backwards ? count - 1 : 0;
    else
        first = backwards ? (index + count - 1) % count : (index + 1) % count;
    int32_t candidate = first;
    // Goes round the list at most once. Back at the first candidate, no nugget is a tab stop, and
    // the selection stays as it was.
    while (!GetNuggetAt(candidate)->IsTabStop()) {
        candidate = backwards ? (candidate + count - 1) % count : (candidate + 1) % count;
        if (candidate == first)
            return;
    }
    qel_CTextNugget* reached = GetNuggetAt(candidate);
    mSelection->Set(reached, 0, -1);
    if (current != reached) {
        // The index was found before the selection moved, and testing it first ensures that
        // current is in the list before it is dereferenced.
        if (index >= 0 && current->IsEditableValue())
            CommitNuggetEdit(current);
        mTextBeforeEditing = reached->GetText();
    }
    Notify(kControlTextSelectionChanged);
}

void qel_CControlText::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    if (code == kNuggetValueChanged || code == kNuggetTextTyped) {
        TextChanged();
        Notify(kControlTextContentsChanged);
        // Typing also moves the caret, so it is reported as a selection change, while an applied
        // value is reported as a value change. Both follow the general contents notification.
        Notify(code == kNuggetValueChanged ? kControlTextValueChanged : kControlTextSelectionChanged);
    } else if (code == kNotifyNotifierDying && notification.GetSender() == mSelection->nugget) {
        // Keeps the selection from pointing at a nugget that is being destroyed.
        mSelection->Set(nullptr, 0, 0);
    }
}
