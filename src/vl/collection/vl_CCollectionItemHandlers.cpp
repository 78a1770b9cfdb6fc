/*
 * Turns menu choices on a case data node into commands: each handler first decides from the node,
 * its lock flags, its frame or its view whether its item is enabled, then acts on the same
 * pointers when the item is chosen. Renaming, locking and adding cases each build a command and
 * run it with Do(true) against the undo target, while rerandomizing changes values directly and
 * clears the undo history instead. Text typed for a number of cases passes through one parser,
 * whose result decides between an alert, a silent refusal, a count and an offer of the maximum.
 */
#include "vl_CCollectionItemHandlers.h"

#include "qel_CCommand.h"
#include "qel_CIndexSet.h"
#include "qel_CTextResource.h"
#include "qel_CUndoHistory.h"
#include "qel_UAlerts.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"
#include "vl_CAttrFormulaRegistry.h"
#include "vl_CCaseCommands.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCollection.h"
#include "vl_CCollectionItemCommands.h"
#include "vl_MOneLineTextDialog.h"
#include "vl_UCollectionForView.h"
#include "qel_USound.h"
#include "vl_UResourceIDs.h"

#include <charconv>
#include <cstddef>

namespace {

// Prompts: "Rename Collection", "Add Cases to <1>", "New Collection".
constexpr int16_t kPromptTexts = vl_UResourceIDs::kDialogButtonsList;
constexpr int32_t kRenamePrompt = 9;
constexpr int32_t kNewCasesPrompt = 10;
constexpr int32_t kNewCollectionName = 11;
// Played when a view is given a new collection for its new cases.
constexpr int16_t kNewCollectionSound = vl_UResourceIDs::kDropSound;
// "No more than 5000 cases can be added at one time.\nWould you like to add 5000 cases?"
constexpr int32_t kTooManyCasesAlert = 21521;
// "Number of new cases must be greater than zero."
constexpr int32_t kNoCasesAlert = 21522;
constexpr int16_t kLockItemTexts = 578;
constexpr int16_t kUpdateItemTexts = vl_UResourceIDs::kOriginTextsList;
constexpr int32_t kRerandomizeItem = 7;
constexpr int32_t kMaxEntryChars = 255;

// Null is accepted and answers false, so the handlers can pass their node on unchecked.
bool IsDataSource(const vl_CCaseDataNode* node)
{
    return node != nullptr && vl_CCollection::CollectionOf(node) != nullptr;
}

// The null test in IsDataSource comes first and short-circuits, which is what allows the lock
// flags to be read through the pointer afterwards.
bool IsEditableDataSource(const vl_CCaseDataNode* node)
{
    return IsDataSource(node) && !node->IsLocked(vl_CCollection::kLockValuesFlag);
}

// Zero is kept apart from kNotANumber because AskNewCaseCount refuses it without an alert. The
// count is written for kCount only; the other results leave the caller's variable as it was.
enum class ECountEntry { kNotANumber, kZero, kCount, kTooMany };

// A whole number, optionally signed, with blanks around it.
ECountEntry ReadCountEntry(const qel_CString& text, int32_t& count)
{
    const std::string& s = text;
    // Only spaces and tabs count as blanks. For "  12 " first is 2 and last is 3, so the range
    // parsed below is exactly "12".
    size_t first = s.find_first_not_of(" \t");
    size_t last = s.find_last_not_of(" \t");
    if (first == std::string::npos)
        return ECountEntry::kNotANumber;
    // from_chars does not accept a plus sign, so it is stepped over here. A lone "+" then leaves
    // an empty range, which the test on begin and end rejects.
    if (s[first] == '+')
        ++first;
    const char* begin = s.data() + first;
    const char* end = s.data() + last + 1;
    if (begin >= end)
        return ECountEntry::kNotANumber;
    bool negative = false;
    // The minus is taken off only when something follows it. A lone "-" stays in the range and
    // fails the digit test below. Parsing the magnitude without its sign lets "-0" come out as
    // zero rather than as a negative number.
    if (*begin == '-' && begin + 1 < end) {
        negative = true;
        ++begin;
    }
    // Only digits may follow; a number too long for 64 bits is still a number above the
    // limit.
    for (const char* p = begin; p != end; ++p)
        if (*p < '0' || *p > '9')
            return ECountEntry::kNotANumber;
    int64_t value = 0;
    const auto [ptr, error] = std::from_chars(begin, end, value);
    // An overflowing from_chars leaves value at 0, so this test must come before the one for zero.
    // Otherwise a 30-digit entry would be taken for 0.
    if (error == std::errc::result_out_of_range)
        return negative ? ECountEntry::kNotANumber : ECountEntry::kTooMany;
    if (ptr != end)
        return ECountEntry::kNotANumber;
    if (value == 0)
        return ECountEntry::kZero;
    // Zero has already been answered, so what gets here with a minus is below zero: "-3" is
    // treated like text that is no number.
    if (negative)
        return ECountEntry::kNotANumber;
    if (value > vl_CNewCasesHandler::kMaxNewCases)
        return ECountEntry::kTooMany;
    // The value now lies between 1 and kMaxNewCases, so narrowing it to 32 bits loses nothing.
    count = static_cast<int32_t>(value);
    return ECountEntry::kCount;
}

} // namespace

// --- Rename

vl_CRenameDataSourceHandler::vl_CRenameDataSourceHandler(qel_CWindow* window, qel_MCommandOwner* undoTarget,
                                                         vl_CCaseDataNode* node)
    : qel_CMenuItemHandler(kCmdRenameDataSource), mWindow(window), mUndoTarget(undoTarget), mNode(node)
{
}

bool vl_CRenameDataSourceHandler::IsItemEnabled()
{
    return IsEditableDataSource(mNode);
}

bool vl_CRenameDataSourceHandler::DoCommand(const qel_CMenuEvent& /*event*/)
{
    // The node is dereferenced without a test; IsItemEnabled answers false for a null node, and
    // the command relies on that having been respected.
    AskNewName(mWindow, mUndoTarget, *mNode);
    return true;
}

bool vl_CRenameDataSourceHandler::AskNewName(qel_CWindow* window, qel_MCommandOwner* undoTarget,
                                             vl_CCaseDataNode& node)
{
    const qel_CString prompt = qel_CStringListItem(kPromptTexts, kRenamePrompt).GetString();
    qel_CString current;
    node.GetName(current);
    // The dialog edits this copy in place, so current still holds the old name for the comparison.
    // Confirming an unchanged name creates no command and so leaves no undo step.
    qel_CString name = current;
    if (!vl_MOneLineTextDialog::Get().Ask(window, prompt, name, kMaxEntryChars) || name == current)
        return false;
    auto* command = new vl_CRenameDataSourceCommand(undoTarget, node, name);
    command->Do(true);
    return true;
}

// --- Lock

vl_CLockDataItemHandler::vl_CLockDataItemHandler(qel_MCommandOwner* undoTarget, vl_CCaseDataNode* node,
                                                 uint32_t flagValue)
    : qel_CToggleItemHandler(kCmdLockData), mUndoTarget(undoTarget), mNode(node), mFlagValue(flagValue)
{
    SetItemTexts(kLockItemTexts, 0, 1);
}

bool vl_CLockDataItemHandler::IsItemEnabled()
{
    return IsDataSource(mNode);
}

bool vl_CLockDataItemHandler::GetState()
{
    // Any shared bit counts as on. With a flag value of 1, lock flags of 3 read as on and lock
    // flags of 2 read as off.
    return mNode != nullptr && (mNode->GetLockFlags() & mFlagValue) != 0;
}

void vl_CLockDataItemHandler::SetState(bool on)
{
    if (mNode == nullptr)
        return;
    // The new flags replace the old ones as a whole instead of being merged with them: with a flag
    // value of 1, switching off a node whose flags are 3 leaves 0, not 2.
    auto* command = new vl_CLockDataCommand(mUndoTarget, *mNode, on ? mFlagValue : 0);
    command->Do(true);
}

// --- Rerandomize

vl_CUpdateDynamItemHandler::vl_CUpdateDynamItemHandler(vl_CCaseDataNode* node, vl_MOriginActionFrame& frame,
                                                       qel_MCommandOwner* undoTarget)
    : qel_CMenuItemHandler(vl_UCommands::kRerandomize), mNode(node), mFrame(frame), mUndoTarget(undoTarget)
{
}

bool vl_CUpdateDynamItemHandler::IsItemEnabled()
{
    return mFrame.HasSourceQuery();
}

bool vl_CUpdateDynamItemHandler::GetItemText(bool /*enabled*/, qel_CString& text)
{
    qel_CString title;
    if (mFrame.GetActionTitle(title) && !title.empty()) {
        // Each line break character becomes one space, so the title keeps its length and a "\r\n"
        // pair shows as two spaces.
        for (char& c : title)
            if (c == '\r' || c == '\n')
                c = ' ';
        text = title;
        return true;
    }
    text = qel_CStringListItem(kUpdateItemTexts, kRerandomizeItem).GetString();
    return false;
}

bool vl_CUpdateDynamItemHandler::DoCommand(const qel_CMenuEvent& /*event*/)
{
    qel_CString title;
    // The title is asked for again when the command is obeyed, and the answer picks the action.
    // The item therefore does what its text says, as long as the origin's title has not changed in
    // between.
    if (GetItemText(true, title)) {
        // This path returns before the undo history is touched; clearing it below belongs to the
        // recomputation only.
        mFrame.PerformOriginAction();
        return true;
    }
    vl_CCollection* collection = mNode != nullptr ? vl_CCollection::CollectionOf(mNode) : nullptr;
    if (collection != nullptr) {
        if (vl_CAttrFormulaRegistry* registry = collection->GetFormulaRegistry())
            registry->RecomputeAll();
        // Announced after RecomputeAll so that receivers which read the cases find the new values.
        // The range starts at 0 and spans the full case count, since any formula may have changed
        // any case.
        collection->BroadcastCaseDataChange(kNotifyCaseValuesChanged, 0, collection->GetCaseCount());
    }
    if (mUndoTarget != nullptr) {
        mUndoTarget->GetUndoHistory().Clear();
        mUndoTarget->MarkChanged();
    }
    return true;
}

// --- New cases

vl_CNewCasesHandler::vl_CNewCasesHandler(qel_CWindow* window, qel_MCommandOwner* undoTarget, vl_CCaseDataNode* node,
                                         qel_CView* view)
    : qel_CMenuItemHandler(kCmdNewCases), mWindow(window), mUndoTarget(undoTarget), mNode(node), mView(view)
{
}

bool vl_CNewCasesHandler::IsItemEnabled()
{
    // A view does not help a locked data source: the lock decides alone as soon as a collection
    // stands upstream. The view matters only when there is none.
    if (IsDataSource(mNode))
        return IsEditableDataSource(mNode);
    return mView != nullptr;
}

bool vl_CNewCasesHandler::DoCommand(const qel_CMenuEvent& /*event*/)
{
    qel_CString name;
    if (IsDataSource(mNode))
        mNode->GetName(name);
    else
        name = qel_CStringListItem(kPromptTexts, kNewCollectionName).GetString();
    // The number is asked for before anything is created, so cancelling leaves neither a new
    // collection nor an undo step behind.
    int32_t count = 0;
    if (!AskNewCaseCount(name, mWindow, count))
        return true;
    vl_CCaseDataNode* target = IsDataSource(mNode) ? mNode : nullptr;
    if (target == nullptr && mView == nullptr)
        return true;
    // Opened before the collection is made so that making it and adding its cases become one undo
    // step. CommitUnnamed at the end is reached only when both were carried out.
    qel_CCompoundCommandScope scope(mUndoTarget->GetUndoHistory(), mUndoTarget);
    if (target == nullptr) {
        vl_CCaseDataNode* made = nullptr;
        if (vl_UCollectionForView::MakeCollectionForView(*mView, &made) == nullptr || made == nullptr)
            return true;
        qel_USound::PlaySoundResource(kNewCollectionSound);
        target = made;
        // A handler that started without a node remembers the new collection, so choosing the item
        // again adds to it instead of making another one.
        if (mNode == nullptr)
            mNode = made;
    }
    // The index is where the new cases go in. With 10 cases and the ones at 3 and 7 selected it is
    // 3; with nothing selected it is 10, the end. The selection is read only after CountSelected
    // has shown that it is not empty.
    int32_t index = target->GetCaseCount();
    if (target->CountSelected() > 0)
        index = target->GetSelection()->GetFirst();
    auto* command = new vl_CNewCaseCommand(mUndoTarget, *target, count, index, vl_UCaseCommandKinds::kNewCases);
    command->Do(true);
    scope.CommitUnnamed();
    return true;
}

bool vl_CNewCasesHandler::AskNewCaseCount(const qel_CString& name, qel_CWindow* window, int32_t& count)
{
    qel_CString prompt = qel_CStringListItem(kPromptTexts, kNewCasesPrompt).GetString();
    ReplaceParamToken(prompt, 1, name);
    qel_CString entry = "1";
    if (!vl_MOneLineTextDialog::Get().Ask(window, prompt, entry, kMaxEntryChars))
        return false;
    // ReadCountEntry fills count for kCount alone, so the kTooMany branch has to set it itself. An
    // entry of "6000" gives 5000 if the user agrees, and false with count untouched if not.
    switch (ReadCountEntry(entry, count)) {
    case ECountEntry::kNotANumber:
        qel_UAlerts::ShowStopAlertFromResource(kNoCasesAlert);
        return false;
    case ECountEntry::kZero:
        return false;
    case ECountEntry::kCount:
        return true;
    case ECountEntry::kTooMany:
        if (!qel_UAlerts::CautionAlert(qel_CTextResource(kTooManyCasesAlert).GetText(), true))
            return false;
        count = kMaxNewCases;
        return true;
    }
    return false;
}
