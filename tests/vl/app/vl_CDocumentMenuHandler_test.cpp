/*
 * Drives vl_CDocumentMenuHandler over a page with the program's real menus and checks item states,
 * commands and undo steps. Add makes components through the undoable command, Select makes one the
 * selection and the target, Update runs a menu update whose result State reads, and Obey sends a
 * command to the handler. A recording creator takes the New commands, so those tests see the
 * request without a component being made. The undo history is shared by Add and the commands under
 * test, so tests clear it before the step they look at.
 */
#include "vl_CDocumentMenuHandler.h"

#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CResourceFile.h"
#include "qel_CUndoHistory.h"
#include "qel_MEventHandler.h"
#include "qel_MNotifier.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCollection.h"
#include "vl_CNewComponentCommand.h"
#include "vl_CNewComponentCreator.h"
#include "vl_PageTestSupport.h"
#include "vl_UCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands in for a collection: a component of class 'DCol' on the page whose content shows
// a collection of its own.
class CCollectionTestContent : public vl_CContent {
public:
    vl_CCaseDataNode* GetCaseDataNode() const override { return &mCollection; }
    // Mutable because the const GetCaseDataNode hands out a pointer through which the collection
    // can be changed.
    mutable vl_CCollection mCollection;
};

class vl_CPageTestCollection : public vl_CComponent {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("DCol");
    using vl_CComponent::vl_CComponent;
    // The factory registered with the archiver. Initialize runs after construction has finished,
    // when virtual calls reach the overrides of this class.
    static std::unique_ptr<bdl_CComponent> Create(const bdl_CStorageSpec& storageSpec)
    {
        auto component = std::make_unique<vl_CPageTestCollection>(storageSpec.GetContainer());
        component->Initialize();
        return component;
    }
    qel_FourCC GetArchiveID() const override { return kClassID; }
    // The collection is shown in the same frame class as the other page test components.
    qel_FourCC GetFrameClassID() const override { return vl_CPageTestFrame::kClassID; }
    vl_CCollection& GetCollection() const
    {
        // Needs the content that MakeContent below creates. The cast is to a reference, so content
        // of another class would throw std::bad_cast rather than give null.
        return dynamic_cast<CCollectionTestContent&>(*GetContent()).mCollection;
    }

protected:
    std::unique_ptr<bdl_CContent> MakeContent() override { return std::make_unique<CCollectionTestContent>(); }
};

// Counts the case-value changes a collection announces.
class CValueChanges : public qel_MReceiver {
public:
    void ReceiveNotification(qel_CNotification& notification) override
    {
        // Other notifications a collection may send are not counted.
        changes += notification.GetCode() == kNotifyCaseValuesChanged ? 1 : 0;
    }
    int changes = 0;
};

// A creator that records what it was asked to make and where.
class CRecordingCreator : public vl_CNewComponentCreator {
public:
    using vl_CNewComponentCreator::vl_CNewComponentCreator;
    // Notes the kind and the place, as in "text 120,80", and returns null because nothing is made.
    // The handler still counts the command as taken.
    bdl_CComponent* CreateComponent(qel_FourCC kind, const qel_CPoint& location) override
    {
        made.push_back(qel_FourCharText(kind) + " " + std::to_string(int(location.x)) + "," +
                       std::to_string(int(location.y)));
        return nullptr;
    }
    // Noted in the same list as CreateComponent, so the order of mixed commands is kept. The flag
    // shows as a suffix, as in "DCol 0,0 flag".
    bdl_CComponent* CreateCollection(const qel_CPoint& location, bool flag) override
    {
        made.push_back(std::string("DCol ") + std::to_string(int(location.x)) + "," + std::to_string(int(location.y)) +
                       (flag ? " flag" : ""));
        return nullptr;
    }
    std::vector<std::string> made;
};

// The Edit and Object menus of the program over the document menu handler of a page.
class VlDocumentMenuHandler : public vl_CPageTest {
protected:
    VlDocumentMenuHandler()
    {
        // Lets Add make a collection from its class ID alone.
        bdl_CComponentArchiver::Get().Register(vl_CPageTestCollection::kClassID, &vl_CPageTestCollection::Create);
        mBar.AppendMenu(std::make_unique<qel_CMenu>(qel_CResourceFile::Get(), 130));
        mBar.AppendMenu(std::make_unique<qel_CMenu>(qel_CResourceFile::Get(), 133));
        // The command point is static state that outlives a test, so it is reset here and in the
        // destructor. A point left unused would otherwise place the next test's component.
        vl_UMenuCommandPoint::Reset();
    }
    ~VlDocumentMenuHandler() override { vl_UMenuCommandPoint::Reset(); }

    vl_CComponent* Add(qel_FourCC kind, const char* name, const qel_CRect& rect)
    {
        // Doing the command leaves an undo step, so a test that examines the history has to clear
        // it after its last Add. The component can be fetched once Do has run.
        auto* command = new vl_CNewComponentCommand(&mDocument, &mDocument, &Page(), kind, "", rect, 0);
        EXPECT_TRUE(command->Do(true));
        auto* component = dynamic_cast<vl_CComponent*>(command->GetComponent());
        component->SetName(name);
        return component;
    }
    // Sets the selection and the target together. A test that wants several frames selected calls
    // AddToSelection afterwards, and the target stays on the frame given here.
    void Select(bdl_CComponent* component)
    {
        bdl_CComponentFrame* frame = Page().FindFrameOfComponent(component);
        Page().DeselectAll();
        Page().AddToSelection(frame);
        Page().SetTarget(frame);
    }
    // The update pass as a menu shows: every item disabled, then the handler tree.
    void Update()
    {
        // The handler has to enable what it supports. An item it does not touch stays disabled and
        // shows " ~" in State, as Cut and Copy do.
        mBar.DisableAllItems();
        DeliverUpdateMenus(&mHandler, &mBar, true);
    }
    // The item's text as the menu shows it (without mnemonics), with " ~" when disabled.
    std::string State(int32_t command) const
    {
        // Filled in by FindCommand with the item's place in the menu it returns. An absent item
        // reads "missing", which differs from a disabled one.
        int32_t index = 0;
        qel_CMenu* menu = mBar.FindCommand(command, index);
        if (menu == nullptr)
            return "missing";
        qel_CString text;
        menu->GetItemText(index, text);
        return std::string(text) + (menu->IsItemEnabled(index) ? "" : " ~");
    }
    // Gives the event straight to the handler, without the menu bar, so a refusal comes from the
    // handler and not from a disabled item. False means that the command was not taken.
    bool Obey(int32_t command) { return DeliverCommand(&mHandler, qel_CMenuEvent(command, 0, 0, &mWindow)); }

    qel_CMenuBar mBar;
    CRecordingCreator mCreator{&mDocument, &mDocument, &Page(), nullptr};
    int mPreferencesRuns = 0;
    // Declared after the creator and the counter, because it is built with a reference to the one
    // and a callback that raises the other.
    vl_CDocumentMenuHandler mHandler{mDocument, mDocument, Page(), &mWindow, mCreator,
                                     [this] { ++mPreferencesRuns; }};
};

// Every item of the handler for an empty page, a selected frame and a selected collection
// (with another frame hidden). The test components all call themselves "Object".
TEST_F(VlDocumentMenuHandler, EnablesAndNamesItsItemsByWhatIsSelected)
{
    struct SRow {
        int32_t command;
        std::string emptyPage;
        std::string selectedFrame;
        std::string selectedCollection;
    };
    // The hidden frame in the last column is what enables Show Hidden, and the text is singular
    // for one frame. Rerandomize depends on a collection being on the page, while Delete, Hide and
    // Duplicate depend on a selected frame.
    const std::vector<SRow> rows{
        {12, "Cut ~", "Cut ~", "Cut ~"},
        {13, "Copy ~", "Copy ~", "Copy ~"},
        {14, "Paste ~", "Paste ~", "Paste ~"},
        {15, "Delete ~", "Delete ~", "Delete ~"},
        {16, "Select All ~", "Select All ~", "Select All ~"},
        {27, "Preferences...", "Preferences...", "Preferences..."},
        {kCmdNewSubmenu, "New", "New", "New"},
        {kCmdNewCollection, "New Collection", "New Collection", "New Collection"},
        {kCmdNewText, "New Text", "New Text", "New Text"},
        {kCmdNewEstimate, "Interval Estimate ~", "Interval Estimate ~", "Interval Estimate ~"},
        {kCmdNewMeter, "New Meter ~", "New Meter ~", "New Meter ~"},
        {2537, "Duplicate Object ~", "Duplicate Object", "Duplicate Object"},
        {kCmdDeleteComponent, "Delete Object ~", "Delete Object", "Delete Object"},
        {kCmdHideObject, "Hide Object ~", "Hide Object", "Hide Object"},
        {kCmdShowHidden, "Show Hidden Objects ~", "Show Hidden Objects ~", "Show Hidden Object"},
        {kCmdViewInWindow, "View In Window ~", "View In Window", "View In Window"},
        {kCmdInspect, "Inspect Object ~", "Inspect Object ~", "Inspect Object ~"},
        {kCmdShowPageBreaks, "Show Page Breaks", "Show Page Breaks", "Show Page Breaks"},
        {vl_UCommands::kRerandomize, "Rerandomize ~", "Rerandomize ~", "Rerandomize"},
    };
    // Each state is copied right after its update, because the next update changes the same menu
    // items.
    std::vector<std::string> empty;
    Update();
    for (const SRow& row : rows)
        empty.push_back(State(row.command));

    vl_CComponent* box = Add(vl_CPageTestComponent::kClassID, "Box", qel_CRect(10, 10, 110, 60));
    Select(box);
    std::vector<std::string> frame;
    Update();
    for (const SRow& row : rows)
        frame.push_back(State(row.command));

    vl_CComponent* data = Add(vl_CPageTestCollection::kClassID, "Data", qel_CRect(200, 10, 300, 60));
    // Leaves exactly one hidden frame, hence "Show Hidden Object" in the last column. The box is
    // hidden before the collection becomes the target.
    Page().ShowFrame(Page().FindFrameOfComponent(box), false);
    Select(data);
    std::vector<std::string> collection;
    Update();
    for (const SRow& row : rows)
        collection.push_back(State(row.command));

    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].command);
        EXPECT_EQ(empty[i], rows[i].emptyPage);
        EXPECT_EQ(frame[i], rows[i].selectedFrame);
        EXPECT_EQ(collection[i], rows[i].selectedCollection);
    }
}

// New commands from the menu bar leave the place to the page; from the context menu they
// make the component at the click, and the point is used once.
TEST_F(VlDocumentMenuHandler, CreatesNewComponentsAtTheMenuCommandPoint)
{
    // No command point is set yet, so the creator is asked for 0,0.
    EXPECT_TRUE(Obey(kCmdNewGraph));
    vl_UMenuCommandPoint::Set(qel_CPoint(120, 80));
    EXPECT_TRUE(Obey(kCmdNewText));
    // The text command has used up the point at 120,80, so the collection is asked for at 0,0
    // again.
    EXPECT_TRUE(Obey(kCmdNewCollection));
    EXPECT_FALSE(Obey(kCmdNewEstimate)) << "no maker for estimates in this program";
    // Three entries for four commands: the refused estimate must not reach the creator.
    EXPECT_EQ(mCreator.made, (std::vector<std::string>{"graf 0,0", "text 120,80", "DCol 0,0 flag"}));
}

TEST_F(VlDocumentMenuHandler, ListsTheNewItemsInItsContextMenu)
{
    qel_SEventRecord record{};
    const qel_CMouseEvent click(kEventContextClick, record, &mWindow, 1);
    std::unique_ptr<qel_CPopupMenu> menu = mHandler.CreateContextMenu(click);
    ASSERT_NE(menu, nullptr);
    std::vector<int32_t> commands;
    for (int32_t i = 0; i < menu->CountItems(); ++i)
        commands.push_back(menu->GetItemCommand(i));
    // Given in plain numbers, the list pins the command values and their order, including the two
    // items whose command is 0.
    EXPECT_EQ(commands, (std::vector<int32_t>{7207, 7208, 7209, 7210, 0, 7267, 7268, 7269, 0, 7211, 7212}));
}

// Delete takes only the first selected frame, as one undo step that brings it back.
TEST_F(VlDocumentMenuHandler, DeletesTheFirstSelectedComponentUndoably)
{
    vl_CComponent* first = Add(vl_CPageTestComponent::kClassID, "First", qel_CRect(10, 10, 110, 60));
    vl_CComponent* second = Add(vl_CPageTestComponent::kClassID, "Second", qel_CRect(200, 10, 300, 60));
    // Drops the steps of the two Adds, so that the Undo below can only take back the deletion.
    mDocument.GetUndoHistory().Clear();
    Select(first);
    // Both frames are selected now, with the target still on the first.
    Page().AddToSelection(Page().FindFrameOfComponent(second));
    ASSERT_TRUE(Obey(kCmdDeleteComponent));
    EXPECT_EQ(mDocument.CountComponents(), 1);
    EXPECT_EQ(Page().FindFrameOfComponent(first), nullptr);
    EXPECT_NE(Page().FindFrameOfComponent(second), nullptr);
    // The target is cleared and does not move on to the second frame, although that one was
    // selected too.
    EXPECT_EQ(Page().GetTarget(), nullptr);
    mDocument.GetUndoHistory().Undo();
    EXPECT_EQ(mDocument.CountComponents(), 2);
    // Undo restores the frame on the page as well as the component in the document.
    EXPECT_EQ(Page().CountFrames(), 2);
    // With nothing active the item is disabled and the command left to others.
    Page().ClearTarget();
    EXPECT_FALSE(Obey(kCmdDeleteComponent));
}

// Show Hidden: one step for all hidden frames, named for one or many.
TEST_F(VlDocumentMenuHandler, ShowsHiddenFramesInOneNamedStep)
{
    struct SRow {
        const char* name;
        int hidden;
        std::string undo;
    };
    // The texts keep the "&" mnemonic, unlike those State returns.
    for (const SRow& row : std::vector<SRow>{{"one", 1, "&Undo Show Hidden Object"},
                                             {"two", 2, "&Undo Show Hidden Objects"}}) {
        SCOPED_TRACE(row.name);
        // The rows share one page, so frames of the row before would upset the counts of hidden
        // frames.
        Page().RemoveAllFrames();
        std::vector<bdl_CComponentFrame*> frames;
        for (int i = 0; i < 3; ++i) {
            // Boxes 100 wide with gaps of 20: they start at 10, 130 and 250.
            vl_CComponent* box = Add(vl_CPageTestComponent::kClassID, "Box", qel_CRect(10 + 120 * i, 10, 110 + 120 * i, 60));
            frames.push_back(Page().FindFrameOfComponent(box));
        }
        for (int i = 0; i < row.hidden; ++i)
            Page().ShowFrame(frames[static_cast<size_t>(i)], false);
        // Removes the steps recorded while the row was set up, so the text read below is that of
        // Show Hidden.
        mDocument.GetUndoHistory().Clear();
        ASSERT_TRUE(Obey(kCmdShowHidden));
        EXPECT_EQ(Page().CountHiddenFrames(), 0);
        qel_CString undo;
        qel_CString redo;
        mDocument.GetUndoHistory().GetUndoRedoTexts(undo, redo);
        EXPECT_EQ(std::string(undo), row.undo);
        // A single Undo must hide them all again. With a step for each frame, the row of two would
        // come back to 1 hidden frame instead of 2.
        mDocument.GetUndoHistory().Undo();
        EXPECT_EQ(Page().CountHiddenFrames(), row.hidden);
    }
}

// Rerandomize announces new values for every collection and clears the undo history,
// whose steps were recorded over the old values.
TEST_F(VlDocumentMenuHandler, RerandomizesEveryCollectionAndClearsTheUndoHistory)
{
    Add(vl_CPageTestComponent::kClassID, "Box", qel_CRect(10, 10, 110, 60));
    // The page has a component but no collection, and the command is then left to others.
    EXPECT_FALSE(Obey(vl_UCommands::kRerandomize)) << "no collection";
    std::vector<vl_CPageTestCollection*> collections;
    // Held by pointer so that a listener keeps its address while the vector grows, since it is
    // registered with its collection.
    std::vector<std::unique_ptr<CValueChanges>> changes;
    for (int i = 0; i < 2; ++i) {
        collections.push_back(dynamic_cast<vl_CPageTestCollection*>(
            Add(vl_CPageTestCollection::kClassID, "Data", qel_CRect(200, 10 + 80 * i, 300, 60 + 80 * i))));
        ASSERT_NE(collections.back(), nullptr);
        changes.push_back(std::make_unique<CValueChanges>());
        // Listening starts after the collection has been made, so changes announced during its
        // creation are not counted.
        changes.back()->ListenTo(&collections.back()->GetCollection(), kNotifyCaseValuesChanged);
    }
    // Makes sure there is a history to clear, without which the check after the command would
    // prove nothing.
    ASSERT_TRUE(mDocument.GetUndoHistory().CanUndo());
    // Cleared so that the changed mark found at the end can only come from the command.
    mDocument.ClearChanged();
    ASSERT_TRUE(Obey(vl_UCommands::kRerandomize));
    // More than zero is asked, not exactly one: how often a collection announces its new values is
    // left open.
    for (const auto& counter : changes)
        EXPECT_GT(counter->changes, 0) << "a collection was left out";
    EXPECT_FALSE(mDocument.GetUndoHistory().CanUndo());
    EXPECT_TRUE(mDocument.IsChanged());
}

// Three commands switch the page breaks on, off and on again. The item names what the next command
// would do, so it reads "Hide Page Breaks" while they are shown.
TEST_F(VlDocumentMenuHandler, TogglesPageBreaksWithoutAnUndoStep)
{
    mDocument.GetUndoHistory().Clear();
    for (const bool shown : {true, false, true}) {
        SCOPED_TRACE(shown);
        ASSERT_TRUE(Obey(kCmdShowPageBreaks));
        EXPECT_EQ(Page().ArePageBreaksShown(), shown);
        Update();
        EXPECT_EQ(State(kCmdShowPageBreaks), shown ? "Hide Page Breaks" : "Show Page Breaks");
    }
    EXPECT_FALSE(mDocument.GetUndoHistory().CanUndo());
}

TEST_F(VlDocumentMenuHandler, RunsThePreferencesFromTheEditMenu)
{
    EXPECT_TRUE(Obey(kCmdPreferences));
    EXPECT_EQ(mPreferencesRuns, 1);
    // Without a way to show them, the item is disabled and the command not taken.
    CRecordingCreator creator{&mDocument, &mDocument, &Page(), nullptr};
    // The null callback is what makes this handler differ from mHandler.
    vl_CDocumentMenuHandler bare(mDocument, mDocument, Page(), &mWindow, creator, nullptr);
    // Update would ask mHandler, so the pass is repeated here for the bare handler. Disabling
    // everything first matters, because this handler does not enable the item.
    mBar.DisableAllItems();
    DeliverUpdateMenus(&bare, &mBar, true);
    EXPECT_EQ(State(kCmdPreferences), "Preferences... ~");
    EXPECT_FALSE(DeliverCommand(&bare, qel_CMenuEvent(kCmdPreferences, 0, 0, &mWindow)));
}

} // namespace
