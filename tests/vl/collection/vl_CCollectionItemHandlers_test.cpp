// The collection items: renaming, the value lock toggle, Rerandomize and the origin's
// action, New Cases with its prompt for the count, and the commands behind them.
#include "vl_CCollectionItemHandlers.h"

#include "qel_CSystemEvent.h"
#include "qel_HistoryOwner.h"
#include "qel_UAlerts.h"
#include "vl_CCollection.h"
#include "vl_CCollectionItemCommands.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_ChainTestSupport.h"
#include "vl_MOneLineTextDialog.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UEngineRegistration.h"
#include "vl_UCommands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

namespace {

// Answers the dialog as a user would: each answer is an entry to confirm, or nothing to
// cancel. Records each prompt with its initial entry.
class CFakeDialog : public vl_MOneLineTextDialog {
public:
    // An answer is used up by each call. A null answer and an empty queue both return false and
    // leave text as it was, so a test that queues nothing behaves as if the user cancelled.
    bool Ask(qel_CWindow* /*window*/, const qel_CString& prompt, qel_CString& text, int32_t maxChars) override
    {
        // Logged before text is overwritten, so the brackets hold the initial entry, as in "Add
        // Cases to Census [1] 255", where 255 is maxChars.
        asked.push_back(std::string(prompt.c_str()) + " [" + text.c_str() + "] " + std::to_string(maxChars));
        if (answers.empty() || answers.front() == nullptr) {
            // Only a null entry has something to pop here; pop_front on an empty deque is
            // undefined.
            if (!answers.empty())
                answers.pop_front();
            return false;
        }
        text = answers.front();
        answers.pop_front();
        return true;
    }

    // Holds bare pointers and owns no text, so the strings must outlive the queue; the tests use
    // literals.
    std::deque<const char*> answers;
    std::vector<std::string> asked;

private:
    // The handlers are never passed this dialog. This member makes it the one they reach, so
    // having a CFakeDialog in the fixture is enough.
    qel_StInstalled<vl_MOneLineTextDialog> mInstalled{this};
};

// Records each standard alert and answers questions with yes or no.
class CFakeAlerts : public qel_MAlertPresenter {
public:
    void ShowAlert(qel_EAlertKind /*kind*/, const qel_CString& text) override { alerts.push_back(text.c_str()); }
    bool ShowStandardAlert(const qel_SAlertRequest& request) override
    {
        alerts.push_back(request.text.c_str());
        // Only a caution is a question here, and agree answers it. Any other kind returns true
        // whatever agree says.
        return request.kind != qel_EAlertKind::kCaution || agree;
    }

    // Refuses by default, so a test that wants the offer of 5000 cases accepted must set it first.
    bool agree = false;
    std::vector<std::string> alerts;

private:
    qel_StInstalled<qel_MAlertPresenter> mInstalled{this};
};

// Compared word for word with the recorded alert, so the line break and both numbers have to match
// the text the handler shows.
const char* const kTooMany = "No more than 5000 cases can be added at one time.\nWould you like to add 5000 cases?";
const char* const kNotPositive = "Number of new cases must be greater than zero.";

// The tests tell menu choices apart by the command number alone; the other event arguments stay
// zero or null.
qel_CMenuEvent Choose(int32_t command)
{
    return qel_CMenuEvent(command, 0, 0, nullptr);
}

// Gives each test a collection named "Census" with ten cases, where x holds the case's own index.
// A case that has moved can then be recognised by its value.
class VlCollectionItems : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The members, collection included, are already constructed when SetUp runs. The
        // registration comes before the first call made on them.
        vl_RegisterEngineClasses();
        collection.SetName("Census");
        collection.AddAttribute(x, "x", 0);
        collection.InsertCases(0, 10, 0);
        for (int32_t i = 0; i < 10; ++i)
            collection.SetNumber(i, x, i);
    }
    std::string UndoText() const
    {
        // The history hands out both texts together; the redo text is dropped.
        qel_CString undo, redo;
        owner.history.GetUndoRedoTexts(undo, redo);
        return undo.c_str();
    }
    std::string Name() const
    {
        qel_CString name;
        collection.GetName(name);
        return name.c_str();
    }

    // Declared first, so the texts are in place before the other members are built and stay until
    // those are destroyed.
    vl_CStringListsScope texts{{580, 644, 578, 1344, 1408}, {21521, 21522}};
    CFakeDialog dialog;
    CFakeAlerts alerts;
    CHistoryOwner owner;
    vl_CCollection collection;
    // Filled in by AddAttribute in SetUp and used afterwards to address the values.
    vl_CAttributeReference x;
};

TEST_F(VlCollectionItems, NewCaseCountFollowsTheEntry)
{
    // Rows: the entry (null: cancelled), whether the user agrees to 5000, the answer, the
    // count, the alert shown. Covers cancel, each side of 1 and 5000, signs, blanks and
    // texts that are not whole numbers.
    struct Row {
        const char* entry;
        bool agree;
        bool answer;
        // Compared only in rows whose answer is true; the zeros in the other rows are fillers.
        int32_t count;
        const char* alert;
    };
    // A refusal can be silent or shown. "0" and "-0" return false with no alert, while "-1" and
    // entries that are not whole numbers bring up kNotPositive. The twenty-digit entry is larger
    // than any 64-bit integer and must still end as "5001" does, at 5000 with the user's consent,
    // rather than wrap round.
    const Row rows[] = {
        {nullptr, false, false, 0, nullptr},
        {"1", false, true, 1, nullptr},
        {" 12 ", false, true, 12, nullptr},
        {"+3", false, true, 3, nullptr},
        {"5000", false, true, 5000, nullptr},
        {"5001", true, true, 5000, kTooMany},
        {"5001", false, false, 0, kTooMany},
        {"99999999999999999999", true, true, 5000, kTooMany},
        {"0", false, false, 0, nullptr},
        {"-0", false, false, 0, nullptr},
        {"-1", false, false, 0, kNotPositive},
        {"abc", false, false, 0, kNotPositive},
        {"2.5", false, false, 0, kNotPositive},
        {"", false, false, 0, kNotPositive},
        {"-", false, false, 0, kNotPositive},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entry != nullptr ? row.entry : "(cancelled)");
        // Exactly one answer is queued per row. Both logs are emptied and agree is set anew,
        // because the fakes live through the whole loop and the checks below compare complete
        // logs.
        dialog.answers = {row.entry};
        dialog.asked.clear();
        alerts.alerts.clear();
        alerts.agree = row.agree;
        int32_t count = 0;
        EXPECT_EQ(vl_CNewCasesHandler::AskNewCaseCount("Census", nullptr, count), row.answer);
        if (row.answer) {
            EXPECT_EQ(count, row.count);
        }
        // A single prompt in each row shows that a refused entry does not bring the dialog up
        // again. The initial entry is always 1.
        EXPECT_EQ(dialog.asked, (std::vector<std::string>{"Add Cases to Census [1] 255"}));
        EXPECT_EQ(alerts.alerts, row.alert != nullptr ? std::vector<std::string>{row.alert}
                                                      : std::vector<std::string>{});
    }
}

// With cases 4 and 7 selected, the two new cases take positions 4 and 5, and the old case 4 moves
// to 6 with its value 4.
TEST_F(VlCollectionItems, NewCasesGoBeforeTheFirstSelectedCase)
{
    collection.SelectCases(4, true, 1);
    collection.SelectCases(7, true, 1);
    vl_CNewCasesHandler handler(nullptr, &owner, &collection);
    dialog.answers = {"2"};
    ASSERT_TRUE(handler.ObeyCommand(Choose(kCmdNewCases)));
    ASSERT_EQ(collection.GetCaseCount(), 12);
    // New cases have no value and read as NaN, which compares unequal even to itself, so EXPECT_EQ
    // could not check this.
    EXPECT_TRUE(std::isnan(collection.GetNumber(4, x)));
    EXPECT_TRUE(std::isnan(collection.GetNumber(5, x)));
    EXPECT_EQ(collection.GetNumber(6, x), 4);
    EXPECT_EQ(UndoText(), "&Undo New Cases");
    owner.history.Undo();
    EXPECT_EQ(collection.GetCaseCount(), 10);
    EXPECT_EQ(collection.GetNumber(4, x), 4);
}

// Nothing is selected, so the cases go to the end: 10 + 5000 = 5010, and case 9 keeps its value.
// The entry 5001 is cut to 5000 because agree is set.
TEST_F(VlCollectionItems, NewCasesAppendAndAcceptTheLimit)
{
    vl_CNewCasesHandler handler(nullptr, &owner, &collection);
    dialog.answers = {"5001"};
    alerts.agree = true;
    ASSERT_TRUE(handler.ObeyCommand(Choose(kCmdNewCases)));
    EXPECT_EQ(collection.GetCaseCount(), 5010);
    EXPECT_EQ(collection.GetNumber(9, x), 9);

    dialog.answers = {"0"};
    // Entering 0 still counts as obeying the command, although no case is added.
    ASSERT_TRUE(handler.ObeyCommand(Choose(kCmdNewCases)));
    EXPECT_EQ(collection.GetCaseCount(), 5010);
    // One undo takes back all 5000 cases as a single step. If the entry of 0 had recorded a step,
    // this undo would have met that one first and the count would have stayed at 5010.
    owner.history.Undo();
    EXPECT_EQ(collection.GetCaseCount(), 10);
    EXPECT_FALSE(owner.history.CanUndo()) << "adding no case left no undo step";
}

TEST_F(VlCollectionItems, ItemsThatChangeDataAreDisabledByTheValueLock)
{
    vl_CNewCasesHandler newCases(nullptr, &owner, &collection);
    vl_CRenameDataSourceHandler rename(nullptr, &owner, &collection);
    vl_CLockDataItemHandler lock(&owner, &collection);
    // A handler without a collection has to cope with null and report its item disabled.
    vl_CNewCasesHandler noNode(nullptr, &owner, nullptr);
    EXPECT_TRUE(newCases.IsItemEnabled());
    EXPECT_TRUE(rename.IsItemEnabled());
    EXPECT_FALSE(noNode.IsItemEnabled());
    // The handlers already exist when the flag is set, so they must look at the collection's flags
    // on each call and not keep an earlier answer.
    collection.SetLockFlags(vl_CCollection::kLockValuesFlag);
    EXPECT_FALSE(newCases.IsItemEnabled());
    EXPECT_FALSE(rename.IsItemEnabled());
    // The toggle stays enabled under the lock; otherwise the user could not unlock the values
    // again.
    EXPECT_TRUE(lock.IsItemEnabled());
    dialog.answers = {"Other"};
    // A queued answer is waiting, so the empty log below proves that the lock is checked before
    // the dialog is opened.
    EXPECT_FALSE(rename.ObeyCommand(Choose(kCmdRenameDataSource))) << "left to the rest of the chain";
    EXPECT_TRUE(dialog.asked.empty());
}

TEST_F(VlCollectionItems, RenameAsksAndUndoes)
{
    vl_CRenameDataSourceHandler handler(nullptr, &owner, &collection);
    // Listens from before the first rename. The single "Cnnc" found after the second rename
    // therefore also shows that entering the same name sent no notification.
    vl_CNotificationRecorder recorder(&collection, {"Cnnc"});

    dialog.answers = {"Census"};
    ASSERT_TRUE(handler.ObeyCommand(Choose(kCmdRenameDataSource)));
    // The prompt starts from the current name, unlike New Cases, which starts from 1.
    EXPECT_EQ(dialog.asked, (std::vector<std::string>{"Rename Collection [Census] 255"}));
    EXPECT_FALSE(owner.history.CanUndo()) << "the same name records nothing";

    dialog.answers = {"People"};
    ASSERT_TRUE(handler.ObeyCommand(Choose(kCmdRenameDataSource)));
    EXPECT_EQ(Name(), "People");
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"Cnnc"}));
    EXPECT_EQ(UndoText(), "&Undo Rename Collection");
    owner.history.Undo();
    EXPECT_EQ(Name(), "Census");
    owner.history.Redo();
    EXPECT_EQ(Name(), "People");

    dialog.answers = {nullptr};
    // Calls the static function directly to see the cancel itself: it returns false and the name
    // stays.
    EXPECT_FALSE(vl_CRenameDataSourceHandler::AskNewName(nullptr, &owner, collection));
    EXPECT_EQ(Name(), "People");
}

// The undo text names what the step did: going from 0 to 1 is "Prevent", going back to 0 is
// "Enable". The item's state follows the flags.
TEST_F(VlCollectionItems, LockToggleFlipsItsTextAndUndoes)
{
    vl_CLockDataItemHandler handler(&owner, &collection);
    EXPECT_EQ(std::string(handler.GetOffText().c_str()), "Prevent Changing &Values In Graphs");
    EXPECT_EQ(std::string(handler.GetOnText().c_str()), "Enable Changing &Values In Graphs");
    EXPECT_FALSE(handler.GetState());

    ASSERT_TRUE(handler.ObeyCommand(Choose(kCmdLockData)));
    EXPECT_EQ(collection.GetLockFlags(), 1u);
    EXPECT_TRUE(handler.GetState());
    EXPECT_EQ(UndoText(), "&Undo Prevent Changing Values");

    ASSERT_TRUE(handler.ObeyCommand(Choose(kCmdLockData)));
    EXPECT_EQ(collection.GetLockFlags(), 0u);
    EXPECT_EQ(UndoText(), "&Undo Enable Changing Values");
    // Undoing the second toggle locks the values again, and undoing the first brings the flags
    // back to 0.
    owner.history.Undo();
    EXPECT_EQ(collection.GetLockFlags(), 1u);
    owner.history.Undo();
    EXPECT_EQ(collection.GetLockFlags(), 0u);
}

TEST_F(VlCollectionItems, LockingToTheCurrentFlagsLeavesNoUndoStep)
{
    // The flags of a new collection are already 0, so the command has nothing to change. Do
    // returns false, and neither the history nor the document's changed mark is touched.
    auto* command = new vl_CLockDataCommand(&owner, collection, 0);
    EXPECT_FALSE(command->Do(true));
    EXPECT_FALSE(owner.history.CanUndo());
    EXPECT_FALSE(owner.IsChanged());
}

// Stands in for the frame around the collection. By default it has a source query and no title,
// which is the plain rerandomize case.
class CFakeFrame : public vl_MOriginActionFrame {
public:
    bool HasSourceQuery() const override { return dynamic; }
    // An empty title returns false, yet out is still assigned and becomes empty, so a caller must
    // go by the result.
    bool GetActionTitle(qel_CString& out) const override
    {
        out = title;
        return !title.empty();
    }
    void PerformOriginAction() override { ++actions; }

    bool dynamic = true;
    std::string title;
    int actions = 0;
};

TEST_F(VlCollectionItems, RerandomizeShowsTheOriginsTitleAndPerformsItsAction)
{
    CFakeFrame frame;
    vl_CUpdateDynamItemHandler handler(&collection, frame);
    // The return and the newline each become one space, so the final newline leaves the space at
    // the end of the expected text.
    frame.title = "Sample More\rCases\n";
    qel_CString text;
    EXPECT_TRUE(handler.GetItemText(true, text));
    EXPECT_EQ(std::string(text.c_str()), "Sample More Cases ");
    ASSERT_TRUE(handler.ObeyCommand(Choose(vl_UCommands::kRerandomize)));
    EXPECT_EQ(frame.actions, 1);

    // The title is still set here, so it is the missing source query alone that disables the item.
    frame.dynamic = false;
    EXPECT_FALSE(handler.IsItemEnabled());
}

TEST_F(VlCollectionItems, RerandomizeWithoutTitleRecomputesTheFormulas)
{
    vl_CollectionTest::RegisterFunctions();
    // Registering the functions installs the formula texts; the item's text comes back.
    vl_CStringListsScope itemTexts{{580}};
    // The tests count calls of tally, so each evaluation of t for a case can be seen.
    vl_CollectionTest::SetAttributeFormula(collection, "t", "tally(x)");
    vl_CAttributeReference t = vl_CollectionTest::FindAttribute(collection, "t");
    // Reads every value once so that the formula results are already computed. Without this, the
    // calls counted below could be first computations and would not prove a recomputation.
    for (int32_t i = 0; i < collection.GetCaseCount(); ++i)
        collection.GetNumber(i, t);
    CFakeFrame frame;
    vl_CUpdateDynamItemHandler handler(&collection, frame);
    qel_CString text;
    // False means that the frame supplied no title; the text is still filled in, with the item's
    // own wording.
    EXPECT_FALSE(handler.GetItemText(true, text));
    EXPECT_EQ(std::string(text.c_str()), "Rerandomize");

    vl_CNotificationRecorder recorder(&collection, {"Ccvl"}, vl_DescribeCaseData);
    // Taken before the command, so calls made during it and calls made by the reads afterwards are
    // counted together. The total of 10 means one per case.
    const int64_t before = vl_CollectionTest::TallyCalls();
    ASSERT_TRUE(handler.ObeyCommand(Choose(vl_UCommands::kRerandomize)));
    EXPECT_EQ(frame.actions, 0);
    EXPECT_EQ(recorder.log.back(), "Ccvl(0,10)");
    for (int32_t i = 0; i < collection.GetCaseCount(); ++i)
        collection.GetNumber(i, t);
    EXPECT_EQ(vl_CollectionTest::TallyCalls() - before, 10) << "every case computed again";
}

} // namespace

namespace {

// Rerandomizing changes the values behind every recorded step, so it leaves no undo step
// over them and marks the document changed; an origin's own action is its own business
// and keeps the history. Rows: the origin's title (empty: plain rerandomize), whether a
// step is recorded first, whether undo is offered afterwards.
TEST_F(VlCollectionItems, RerandomizeClearsTheUndoTargetsHistory)
{
    struct Row {
        const char* name;
        std::string title;
        bool stepFirst;
        bool canUndoAfter;
    };
    const std::vector<Row> rows = {
        {"rerandomize over a step", "", true, false},
        {"rerandomize with no step yet", "", false, false},
        {"the origin's action", "Sample More Cases", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The recorded step locks a box of its own, so each row starts from the same state.
        vl_CCollection locked;
        // A new owner for each row, so neither steps nor the changed mark carry over. It is
        // declared after the locked collection and destroyed before it, so the recorded step does
        // not outlive the collection it refers to.
        CHistoryOwner target;
        if (row.stepFirst) {
            // The flags start at 0, so asking for 2 is a real change and records a step; asking
            // for 0 would record nothing.
            ASSERT_TRUE((new vl_CLockDataCommand(&target, locked, 2))->Do(true));
        }
        CFakeFrame frame;
        frame.title = row.title;
        // The third argument is the owner whose history the command clears; the tests above leave
        // it out.
        vl_CUpdateDynamItemHandler handler(&collection, frame, &target);
        ASSERT_TRUE(handler.ObeyCommand(Choose(vl_UCommands::kRerandomize)));
        EXPECT_EQ(target.history.CanUndo(), row.canUndoAfter);
        EXPECT_EQ(frame.actions, row.title.empty() ? 0 : 1);
        // In the second row nothing was recorded beforehand, so there the changed mark can only
        // come from rerandomizing.
        EXPECT_TRUE(target.IsChanged());
    }
}

} // namespace
