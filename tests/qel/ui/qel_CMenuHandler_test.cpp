#include "qel_CMenuHandler.h"

#include "CommandTestSupport.h"
#include "EventTestSupport.h"
#include "MenuTestSupport.h"
#include "ViewTestSupport.h"
#include "qel_CEditMenuHandler.h"
#include "qel_CEventDispatcher.h"
#include "qel_CFrameView.h"
#include "qel_CMenuBar.h"
#include "qel_CResourceFile.h"
#include "qel_CUndoMenuHandler.h"
#include "qel_CView.h"
#include "qel_EditMenuTestResources.h"
#include "qel_Exceptions.h"
#include "qel_UDeferredCalls.h"
#include "qel_ExpectThrow.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// An edit handler whose abilities are set by the test; its remove and paste commands are
// test commands named R and P on the target; Copy and SelectAll log.
class CTestEditHandler : public qel_CEditMenuHandler {
public:
    explicit CTestEditHandler(CTestTarget& target) : qel_CEditMenuHandler(&target), mTarget(target) {}

    bool IsReadOnly() override { return readOnly; }
    bool CanCopy() override { return canCopy; }
    bool CanSelectAll() override { return canSelectAll; }
    bool HasPasteData() override { return hasPaste; }
    void GetItemName(int32_t, qel_CString& text) override { text = name; }
    void Copy() override { mTarget.log.push_back("copy"); }
    void SelectAll() override { mTarget.log.push_back("select all"); }
    std::unique_ptr<qel_CCommand> CreateRemoveCommand(qel_MCommandOwner*, int32_t command) override
    {
        if (!makesRemove)
            return nullptr;
        return std::make_unique<CTestCommand>(mTarget, "R" + std::to_string(command));
    }
    std::unique_ptr<qel_CCommand> CreatePasteCommand(qel_MCommandOwner*, int32_t) override
    {
        return std::make_unique<CTestCommand>(mTarget, "P", true, true, pasteFails);
    }

    bool readOnly = false;
    bool canCopy = false;
    bool canSelectAll = false;
    bool hasPaste = false;
    bool makesRemove = true;
    int pasteFails = CTestCommand::kNone;
    qel_CString name;

private:
    CTestTarget& mTarget;
};

qel_CMenuEvent Command(int32_t command)
{
    return qel_CMenuEvent(command, 130, 1, nullptr);
}

class QelMenuHandlers : public CCommandFixture {
protected:
    qel_CMenu& Edit() { return *bar.FindMenu(130); }

    CEditMenuResources resources;
    qel_CMenuBar bar;

    void SetUp() override { bar.AppendMenu(std::make_unique<qel_CMenu>(qel_CResourceFile::Get(), 130)); }
};

} // namespace

// The base rules: Cut needs Copy and Delete, Delete needs Copy, Cut, Paste and Delete need
// a writable target; an item whose ability is false is left as the bar has it.
TEST_F(QelMenuHandlers, EditHandlerEnablesAndNamesWhatItCanDo)
{
    struct Row {
        const char* name;
        bool readOnly;
        bool canCopy;
        bool hasPaste;
        bool canSelectAll;
        const char* items;
    };
    const Row rows[] = {
        {"nothing", false, false, false, false,
         "Undo~, Redo~, -, Cut~, Copy~, Paste~, Delete~, -, Select All~"},
        {"copy", false, true, false, false,
         "Undo~, Redo~, -, Cut Graph, Copy Graph, Paste~, Delete Graph, -, Select All~"},
        {"read-only copy", true, true, true, false,
         "Undo~, Redo~, -, Cut~, Copy Graph, Paste~, Delete~, -, Select All~"},
        {"paste and select all", false, false, true, true,
         "Undo~, Redo~, -, Cut~, Copy~, Paste Graph, Delete~, -, Select All Graph"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RestartTarget();
        CTestEditHandler handler(*target);
        handler.readOnly = row.readOnly;
        handler.canCopy = row.canCopy;
        handler.hasPaste = row.hasPaste;
        handler.canSelectAll = row.canSelectAll;
        handler.name = qel_CString("Graph");
        bar.FindMenu(130)->SetItemText(3, qel_CString("Cut"));
        bar.FindMenu(130)->SetItemText(4, qel_CString("Copy"));
        bar.FindMenu(130)->SetItemText(5, qel_CString("Paste"));
        bar.FindMenu(130)->SetItemText(6, qel_CString("Delete"));
        bar.FindMenu(130)->SetItemText(8, qel_CString("Select All"));
        bar.DisableAllItems();
        EXPECT_FALSE(handler.UpdateMenus(&bar, true));
        EXPECT_EQ(DescribeItems(Edit()), row.items);
    }

    // Another handler's enabled Paste stays enabled; with no name the placeholder goes.
    CTestEditHandler handler(*target);
    handler.canCopy = true;
    bar.DisableAllItems();
    bar.EnableCommand(kCommandPaste, true);
    handler.UpdateMenus(&bar, true);
    EXPECT_EQ(DescribeItems(Edit()), "Undo~, Redo~, -, Cut , Copy , Paste Graph, Delete , -, Select All Graph~");
    bar.DisableAllItems();
    handler.UpdateMenus(&bar, false);
    EXPECT_FALSE(Edit().IsItemEnabled(4)) << "no update without the update flag";
}

TEST_F(QelMenuHandlers, EditHandlerObeysOnlyWhatItCanDo)
{
    CTestEditHandler handler(*target);
    struct Row {
        const char* name;
        bool readOnly;
        bool canCopy;
        int32_t command;
        bool obeyed;
        const char* log;
    };
    const Row rows[] = {
        {"copy", false, true, kCommandCopy, true, "copy"},
        {"cut", false, true, kCommandCut, true, "copy, new R12, do R12"},
        {"delete", false, true, kCommandClear, true, "new R15, do R15"},
        {"cut when read-only", true, true, kCommandCut, false, ""},
        {"copy when read-only", true, true, kCommandCopy, true, "copy"},
        {"copy without selection", false, false, kCommandCopy, false, ""},
        {"select all it cannot", false, true, kCommandSelectAll, false, ""},
        {"undo is not its own", false, true, kCommandUndo, false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        target->ClearLog();
        handler.readOnly = row.readOnly;
        handler.canCopy = row.canCopy;
        EXPECT_EQ(handler.ObeyCommand(Command(row.command)), row.obeyed);
        EXPECT_EQ(target->Log(), row.log);
    }
    EXPECT_EQ(target->Model(), "R12 R15");
    EXPECT_EQ(History().CountRecords(), 2);

    // Cut with no remove command only copies.
    target->ClearLog();
    handler.readOnly = false;
    handler.makesRemove = false;
    EXPECT_TRUE(handler.ObeyCommand(Command(kCommandCut)));
    EXPECT_EQ(target->Log(), "copy");
}

TEST_F(QelMenuHandlers, ReplaceWithPasteIsOneStepOrNothing)
{
    CTestEditHandler handler(*target);
    handler.ReplaceWithPaste();
    EXPECT_EQ(target->Model(), "R14 P");
    qel_CString undo;
    qel_CString redo;
    History().GetUndoRedoTexts(undo, redo);
    EXPECT_EQ(undo, "&Undo P");
    History().Undo();
    EXPECT_EQ(target->Model(), "");

    // A paste that fails takes the remove back with it.
    RestartTarget();
    CTestEditHandler failing(*target);
    failing.pasteFails = CTestCommand::kDo;
    QEL_EXPECT_THROW_MSG(failing.ReplaceWithPaste(), XTestFailure, "do P failed");
    EXPECT_EQ(target->Model(), "");
    EXPECT_EQ(History().CountRecords(), 0);
    EXPECT_EQ(History().GetGroupDepth(), 0);
}

namespace {

class CTestItemHandler : public qel_CMenuItemHandler {
public:
    using qel_CMenuItemHandler::qel_CMenuItemHandler;
    bool IsItemEnabled() override { return enabled; }
    bool GetItemText(bool isEnabled, qel_CString& text) override
    {
        text = qel_CString(isEnabled ? "&Show Ruler" : "Ruler Unavailable");
        return retitles;
    }
    bool DoCommand(const qel_CMenuEvent&) override
    {
        ++done;
        return true;
    }

    bool enabled = true;
    bool retitles = true;
    int done = 0;
};

class CTestToggle : public qel_CToggleItemHandler {
public:
    using qel_CToggleItemHandler::qel_CToggleItemHandler;
    bool GetState() override { return state; }
    void SetState(bool value) override { state = value; }

    bool state = false;
};

} // namespace

TEST_F(QelMenuHandlers, ItemHandlerEnablesRetitlesAndObeysWhileEnabled)
{
    CTestItemHandler handler(12);
    bar.DisableAllItems();
    EXPECT_FALSE(handler.UpdateMenus(&bar, true));
    EXPECT_EQ(DescribeItems(Edit()), "Undo~, Redo~, -, Show Ruler, Copy~, Paste~, Delete~, -, Select All~");
    EXPECT_TRUE(handler.ObeyCommand(Command(12)));
    EXPECT_FALSE(handler.ObeyCommand(Command(13)));

    handler.enabled = false;
    handler.retitles = false;
    handler.UpdateMenus(&bar, true);
    EXPECT_EQ(DescribeItems(Edit()), "Undo~, Redo~, -, Show Ruler~, Copy~, Paste~, Delete~, -, Select All~");
    EXPECT_FALSE(handler.ObeyCommand(Command(12))) << "a disabled item's command goes on along the chain";
    EXPECT_EQ(handler.done, 1);

    // Through the delivery walk, a disabled handler neither updates nor obeys.
    handler.enabled = true;
    handler.Disable();
    bar.DisableAllItems();
    DeliverUpdateMenus(&handler, &bar, true);
    EXPECT_FALSE(Edit().IsItemEnabled(3));
    EXPECT_FALSE(DeliverCommand(&handler, Command(12)));
}

TEST_F(QelMenuHandlers, ToggleHandlerShowsWhatChoosingWillDo)
{
    CTestToggle toggle(13);
    toggle.SetItemTexts(136, 22, 23);
    toggle.UpdateMenus(&bar, true);
    EXPECT_EQ(DescribeItems(Edit()), "Undo, Redo, -, Cut, Show Text Palette, Paste, Delete, -, Select All");
    EXPECT_TRUE(toggle.ObeyCommand(Command(13)));
    EXPECT_TRUE(toggle.state);
    bar.DisableAllItems();
    toggle.UpdateMenus(&bar, true);
    qel_CString text;
    Edit().GetItemText(4, text);
    EXPECT_EQ(text, "Hide Text Palette");
    EXPECT_TRUE(Edit().IsItemEnabled(4));

    try {
        toggle.SetItemTexts(136, 22, 2);
        ADD_FAILURE() << "no exception";
    } catch (const qel_XPlatformError& error) {
        EXPECT_EQ(error.GetCode(), -192);
        EXPECT_STREQ(error.what(), "");
    }
    EXPECT_EQ(toggle.GetOffText(), "Show Text &Palette");
    EXPECT_EQ(toggle.GetOnText(), "Hide Text &Palette");
}

// The pass over a target chain: every item disabled first, the far end of the chain
// first and the target last, so the handlers nearest the target win.
TEST_F(QelMenuHandlers, UpdatePassFillsTheEditMenuFromTheChain)
{
    std::vector<std::string> log;
    CTestEventFrame frame;
    CLogHandler document(log, "document", nullptr, 0, &frame);
    CLogHandler graph(log, "graph", &document, 0, &frame);
    frame.SetTarget(&graph, false);
    log.clear();
    auto* undo = new qel_CUndoMenuHandler(History());
    document.AdoptHandler(undo);
    auto* documentCut = new CTestItemHandler(kCommandCut);
    document.AdoptHandler(documentCut);
    auto* edit = new CTestEditHandler(*target);
    edit->canCopy = true;
    edit->name = qel_CString("Graph");
    graph.AdoptHandler(edit);

    qel_CEventDispatcher dispatcher(&bar);
    Edit().EnableAllItems();
    EXPECT_TRUE(dispatcher.UpdateMenuBar(nullptr, &frame));
    EXPECT_EQ(DescribeItems(Edit()),
              "Can't Undo~, Can't Redo~, -, Cut Graph, Copy Graph, Paste~, Delete Graph, -, Select All~");
    EXPECT_EQ(log, (std::vector<std::string>{"document menus", "graph menus"}));

    // A command done through the chain names the Undo item; undoing it names Redo.
    RunScript(*target, "Move");
    dispatcher.UpdateMenuBar(nullptr, &frame);
    EXPECT_EQ(DescribeItems(Edit()),
              "Undo Move, Can't Redo~, -, Cut Graph, Copy Graph, Paste~, Delete Graph, -, Select All~");
    EXPECT_TRUE(DeliverCommand(&document, Command(kCommandUndo)));
    dispatcher.UpdateMenuBar(nullptr, &frame);
    EXPECT_EQ(DescribeItems(Edit()),
              "Can't Undo~, Redo Move, -, Cut Graph, Copy Graph, Paste~, Delete Graph, -, Select All~");

    // Without a target nothing is enabled; without a bar nothing happens.
    frame.SetTarget(nullptr, false);
    EXPECT_TRUE(dispatcher.UpdateMenuBar(nullptr, &frame));
    EXPECT_EQ(DescribeItems(Edit()),
              "Can't Undo~, Redo Move~, -, Cut Graph~, Copy Graph~, Paste~, Delete Graph~, -, Select All~");
    qel_CEventDispatcher without;
    EXPECT_FALSE(without.UpdateMenuBar(nullptr, &frame));
}

TEST_F(QelMenuHandlers, UpdatePassIsGuarded)
{
    CAlertRecorder alerts;
    std::vector<std::string> log;
    CTestEventFrame frame;
    CLogHandler graph(log, "graph", nullptr, 0, &frame);
    graph.onEvent = [](const std::string& what) {
        if (what == "menus")
            throw qel_XFormatError("broken");
    };
    frame.SetTarget(&graph, false);
    qel_CEventDispatcher dispatcher(&bar);
    EXPECT_FALSE(dispatcher.UpdateMenuBar(nullptr, &frame));
    EXPECT_EQ(alerts.alerts.size(), 1u);
}

// A menu key is offered to the target chain first by the platform layer; here, what the
// dispatcher does with a key the chain left: the update pass, then the command of an
// enabled item with that shortcut.
TEST_F(QelMenuHandlers, MenuKeyChoosesAnEnabledItem)
{
    std::vector<std::string> log;
    CTestEventFrame frame;
    CLogHandler graph(log, "graph", nullptr, 0, &frame);
    graph.takes = {"cmd"};
    frame.SetTarget(&graph, false);
    auto* edit = new CTestEditHandler(*target);
    edit->canCopy = true;
    graph.AdoptHandler(edit);
    qel_CEventDispatcher dispatcher(&bar);

    struct Row {
        const char* name;
        char32_t character;
        uint16_t modifiers;
        bool chosen;
        const char* log;
        uint8_t keyCode = 0;
    };
    // Delete stands alone as the Delete item's shortcut (0x75), and Backspace for it.
    const Row rows[] = {
        {"enabled item", U'c', kCommandKey, true, "copy"},
        {"upper case", U'C', kCommandKey, true, "copy"},
        {"disabled item", U'v', kCommandKey, false, ""},
        {"not a shortcut", U'q', kCommandKey, false, ""},
        {"without the command key", U'c', 0, false, ""},
        {"with shift: another shortcut", U'z', kCommandKey | kShiftKey, false, ""},
        {"the Delete key alone", 0x7F, 0, true, "new R15, do R15", kKeyForwardDelete},
        {"Backspace alone, as Delete", 0x08, 0, true, "new R15, do R15", kKeyBackspace},
        {"Shift and Delete", 0x7F, kShiftKey, false, "", kKeyForwardDelete},
        {"another key alone", 0x0D, 0, false, "", kKeyReturn},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        target->ClearLog();
        log.clear();
        qel_SEventRecord record = KeyRecord(row.keyCode, static_cast<uint8_t>(row.character), row.modifiers);
        record.character = row.character;
        EXPECT_EQ(dispatcher.DispatchMenuKey(record, nullptr, &frame), row.chosen);
        EXPECT_EQ(target->Log(), row.log);
    }

    // The whole road of a key: the chain first; a key it handles never becomes a command.
    graph.takes = {"key"};
    target->ClearLog();
    log.clear();
    qel_SEventRecord record = KeyRecord(0, 'c', kCommandKey);
    record.character = U'c';
    EXPECT_TRUE(dispatcher.Dispatch(kEventVirtualKeyDown, record, nullptr, &frame));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].substr(0, 9), "graph key");
    EXPECT_EQ(target->Log(), "");
}

namespace {

// A view offering a context menu of Copy, an item without command and Delete; it records
// what it hears.
class CContextView : public qel_CView {
public:
    CContextView(qel_CSuperView* super, std::vector<std::string>& log)
        : qel_CView(super, qel_CRect(10, 10, 60, 60), qel_FourChar("ctxv")), mLog(log)
    {
    }
    bool CanBeTarget() const override { return true; }
    std::unique_ptr<qel_CPopupMenu> CreateContextMenu(const qel_CMouseEvent&) override
    {
        if (!offers)
            return nullptr;
        auto menu = std::make_unique<qel_CPopupMenu>(qel_CPopupMenu::GetTemporaryMenuID(), qel_CString());
        menu->AppendItem(qel_CString("&Copy"), kCommandCopy);
        menu->AppendItem(qel_CString("Fish && Chips"), 0);
        menu->AppendItem(qel_CString("D&elete"), kCommandClear);
        if (withSubmenus) {
            // "More" holds Paste and Select All, "Fewer" only Cut; neither item has a
            // command of its own.
            auto more = std::make_unique<qel_CMenu>(236, qel_CString("More"));
            more->AppendItem(qel_CString("&Paste"), kCommandPaste);
            more->AppendItem(qel_CString("Select &All"), kCommandSelectAll);
            menu->AddSubmenu(menu->AppendItem(qel_CString("&More"), 0), std::move(more));
            auto fewer = std::make_unique<qel_CMenu>(237, qel_CString("Fewer"));
            fewer->AppendItem(qel_CString("Cu&t"), kCommandCut);
            menu->AddSubmenu(menu->AppendItem(qel_CString("&Fewer"), 0), std::move(fewer));
        }
        return menu;
    }
    void OnContextMenuChoice(qel_CPopupMenu&, int32_t command) override
    {
        mLog.push_back("chose " + std::to_string(command));
    }
    bool ObeyCommand(const qel_CMenuEvent& event) override
    {
        mLog.push_back("obey " + std::to_string(event.GetCommand()));
        return true;
    }

    bool offers = true;
    bool withSubmenus = false;

private:
    std::vector<std::string>& mLog;
};

} // namespace

TEST_F(QelMenuHandlers, ContextMenuIsUpdatedByTheChainAndPostsTheChoice)
{
    ASSERT_EQ(CountDeferredCallbacks(), 0u);
    std::vector<std::string> log;
    CTestWindow window(100, 100);
    window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 100, 100)));
    qel_CFrameView* frame = window.GetFrameView();
    auto* view = new CContextView(frame, log);
    auto* edit = new CTestEditHandler(*target);
    edit->canCopy = true;
    edit->readOnly = true;
    edit->name = qel_CString("Graph");
    frame->AdoptHandler(edit);

    CTestPopupMenus popups;
    popups.chosenMenuId = 235;
    popups.chosenItem = 0;
    std::string shown;
    popups.onTrack = [&](const qel_CMenu& menu) { shown = DescribeItems(menu); };
    EXPECT_TRUE(window.DispatchEvent(kEventContextClick, MouseRecord(130, 80)));
    // Copy is enabled by the edit handler further up; Delete is not (read-only); every '&'
    // is gone.
    EXPECT_EQ(shown, "Copy Graph, Fish  Chips~, Delete~");
    EXPECT_EQ(popups.tracked, (std::vector<std::string>{"235 at (130, 80) on -1"}));
    EXPECT_EQ(popups.lastWindow, &window);
    EXPECT_EQ(frame->GetTarget(), view) << "the clicked view took the target";
    EXPECT_EQ(log, (std::vector<std::string>{"chose 13"}));
    EXPECT_EQ(RunDeferredCallbacks(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"chose 13", "obey 13"}));

    // Nothing chosen: the handler hears 0 and nothing is posted; no menu: not handled.
    popups.chosenMenuId = 0;
    EXPECT_TRUE(window.DispatchEvent(kEventContextClick, MouseRecord(130, 80)));
    EXPECT_EQ(log.back(), "chose 0");
    EXPECT_EQ(CountDeferredCallbacks(), 0u);
    view->offers = false;
    EXPECT_FALSE(window.DispatchEvent(kEventContextClick, MouseRecord(130, 80)));
    EXPECT_EQ(popups.tracked.size(), 2u);
}

// Submenus in a context menu: their items are set by the same chain, an item carrying a
// submenu is enabled exactly when something below it is (it was always off, so the
// submenu never opened), their texts lose every '&' too, and an item chosen in a submenu
// reaches the target like any other.
TEST_F(QelMenuHandlers, ContextMenuSubmenusAreUpdatedAndTheirChoicesPosted)
{
    ASSERT_EQ(CountDeferredCallbacks(), 0u);
    std::vector<std::string> log;
    CTestWindow window(100, 100);
    window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 100, 100)));
    qel_CFrameView* frame = window.GetFrameView();
    auto* view = new CContextView(frame, log);
    view->withSubmenus = true;
    auto* edit = new CTestEditHandler(*target);
    edit->canCopy = true;
    edit->canSelectAll = true;
    edit->readOnly = true;
    edit->name = qel_CString("Graph");
    frame->AdoptHandler(edit);

    CTestPopupMenus popups;
    popups.chosenMenuId = 236;
    popups.chosenItem = 1;
    std::string shown;
    popups.onTrack = [&](const qel_CMenu& menu) {
        shown = DescribeItems(menu) + " | " + DescribeItems(*menu.GetSubmenuOfItem(3)) + " | " +
                DescribeItems(*menu.GetSubmenuOfItem(4));
    };
    EXPECT_TRUE(window.DispatchEvent(kEventContextClick, MouseRecord(130, 80)));
    // Read-only: Paste and Cut are off, so Fewer is; Select All keeps More on.
    EXPECT_EQ(shown, "Copy Graph, Fish  Chips~, Delete~, More, Fewer~ | Paste~, Select All Graph | Cut~");
    EXPECT_EQ(log, (std::vector<std::string>{"chose 16"}));
    EXPECT_EQ(RunDeferredCallbacks(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"chose 16", "obey 16"}));

    // With nothing in it enabled, More is off as well.
    edit->canSelectAll = false;
    popups.chosenMenuId = 0;
    EXPECT_TRUE(window.DispatchEvent(kEventContextClick, MouseRecord(130, 80)));
    EXPECT_EQ(shown, "Copy Graph, Fish  Chips~, Delete~, More~, Fewer~ | Paste~, Select All~ | Cut~");
    EXPECT_EQ(RunDeferredCallbacks(), 0u);
}
