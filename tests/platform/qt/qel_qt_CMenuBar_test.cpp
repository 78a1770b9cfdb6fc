/*
 * Checks that framework menus are mirrored in a QMenuBar and that chosen items and shortcuts
 * become commands. The fixture builds a chain of a target view with an edit handler inside a frame
 * with an undo handler, and gives the window's dispatcher the menu bar. Tests emit aboutToShow by
 * hand to stand for opening a menu, then trigger actions or send key events. What ran shows in a
 * shared log and in the document's position. The last tests cover pop-up menus, driven by a timer,
 * and the conversion of shortcuts to key sequences.
 */
#include "qel_qt_CMenuBar.h"

#include "qel_qt_CPopupMenuService.h"
#include "qel_qt_CWindow.h"
#include "qel_qt_DrawingTestSupport.h"
#include "qel_qt_UMenus.h"

#include "qel_CCommand.h"
#include "qel_CEditMenuHandler.h"
#include "qel_CFrameView.h"
#include "qel_CMenu.h"
#include "qel_CResourceFile.h"
#include "qel_CSystemEvent.h"
#include "qel_CUndoHistory.h"
#include "qel_CUndoMenuHandler.h"
#include "qel_CView.h"
#include "qel_UServices.h"
#include "qel_EditMenuTestResources.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// The program's Edit menu up to Delete, then an item with a submenu (Ctrl+Home).
constexpr std::array<qel_SMenuItemTable, 8> kEditItems = [] {
    std::array<qel_SMenuItemTable, 8> items{};
    // Seven items fill slots 0 to 6 and leave slot 7 for the item with the submenu, so the source
    // table must hold at least seven.
    std::copy_n(std::begin(kEditMenuItems), 7, items.begin());
    // The last field, 131, is the id under which kMenus lists the submenu. The ampersand is plain
    // text here, not a mnemonic marker.
    items[7] = {0, "Fish & Chips", false, 0x0100, 0x73, 0, 131};
    return items;
}();
constexpr qel_SMenuItemTable kMoreItems[] = {{40, "Forty", false, 0, 0, 0, 0}};
constexpr qel_SMenuTable kMenus[] = {{130, "&Edit", kEditItems}, {131, "More", kMoreItems}};

// The document: its undo history and a position that move commands change.
class CDocument : public qel_MCommandOwner {
public:
    qel_CUndoHistory& GetUndoHistory() override { return history; }

    qel_CUndoHistory history;
    int position = 0;
};

// Doing and redoing add one and undoing takes one away, so the position tells which of them ran: 1
// after a move, 0 after its undo, 1 after the redo. Tests create it with new, call Do(true) and
// never delete it; the history undoes it later.
class CMoveCommand : public qel_CCommand {
public:
    explicit CMoveCommand(CDocument& document) : qel_CCommand(&document, kUndoSingleAction, true, true), mDoc(document)
    {
        // The markers do not reach the menu, where the item reads "Undo Move".
        SetUndoRedoTexts(qel_CString("&Undo Move"), qel_CString("&Redo Move"));
    }
    void DoIt() override { ++mDoc.position; }
    void UndoIt() override { --mDoc.position; }
    void RedoIt() override { ++mDoc.position; }

private:
    CDocument& mDoc;
};

// Gives each item that asks for a name the same one, which makes "Cut Graph" and "Copy Graph".
// Copy only writes to the log, so a "copy" entry proves that the command arrived here.
class CGraphEdit : public qel_CEditMenuHandler {
public:
    CGraphEdit(CDocument& document, std::vector<std::string>& log) : qel_CEditMenuHandler(&document), mLog(log) {}
    bool CanCopy() override { return true; }
    void GetItemName(int32_t, qel_CString& name) override { name = qel_CString("Graph"); }
    void Copy() override { mLog.push_back("copy"); }

private:
    std::vector<std::string>& mLog;
};

// The keyboard target: takes the keys listed in `keys` itself.
class CGraphView : public qel_CView {
public:
    CGraphView(qel_CSuperView* super, std::vector<std::string>& log)
        : qel_CView(super, qel_CRect(0, 0, 100, 100), qel_FourChar("grph")), mLog(log)
    {
    }
    bool CanBeTarget() const override { return true; }
    bool HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event) override
    {
        // The test sends Ctrl+C with character 3 as its text, yet the character seen here is a
        // plain 'c', as the logged "key c" shows.
        const char32_t c = event.GetCharacter();
        // False passes the key on, which lets a menu shortcut have it. With `keys` empty, as at
        // the start, the view passes on every key.
        if (keys.find(static_cast<char>(c)) == std::string::npos)
            return false;
        mLog.push_back(std::string("key ") + static_cast<char>(c));
        return true;
    }

    std::string keys;

private:
    std::vector<std::string>& mLog;
};

// One string per action, for comparing a whole menu at once: "-" for a separator, and " ~" after
// the text of a disabled item, as in "Paste\tCtrl+V ~".
std::vector<std::string> Texts(const QMenu& menu)
{
    std::vector<std::string> texts;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            texts.push_back("-");
            continue;
        }
        texts.push_back(action->text().toStdString() + (action->isEnabled() ? "" : " ~"));
    }
    return texts;
}

// Matches by prefix because the text also holds the item's name and shortcut: "Copy" finds "Copy
// Graph\tCtrl+C". The first match wins, and null means none. An item reading "Can't Undo" is not
// found by "Undo", so the menu must be up to date before the search.
QAction* FindAction(const QMenu& menu, const std::string& prefix)
{
    for (QAction* action : menu.actions()) {
        if (action->text().toStdString().starts_with(prefix))
            return action;
    }
    return nullptr;
}

class QelQtMenuBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureDrawingPlatform();
        window = std::make_unique<qel_qt_CWindow>(200, 150);
        window->AdoptFrameView(std::make_unique<qel_CFrameView>(window.get(), qel_CRect(0, 0, 200, 150)));
        qel_CFrameView* frame = window->GetFrameView();
        frame->AdoptHandler(new qel_CUndoMenuHandler(document.history));
        view = new CGraphView(frame, log);
        view->AdoptHandler(new CGraphEdit(document, log));
        // Keys and commands start from the target, so without this the view and its edit handler
        // would be passed by.
        ASSERT_TRUE(view->BecomeTarget(false));
        bar = std::make_unique<QMenuBar>();
        menuBar = std::make_unique<qel_qt_CMenuBar>(bar.get());
        menuBar->SetServingWindow(window.get());
        window->GetDispatcher().SetMenuBar(menuBar.get());
        // Menu 130 is read from the installed resource file, which is therefore in place before
        // SetUp runs.
        menuBar->AppendMenu(std::make_unique<qel_CMenu>(qel_CResourceFile::Get(), 130));
        edit = menuBar->GetQMenu(menuBar->FindMenu(130));
        ASSERT_NE(edit, nullptr);
    }
    void TearDown() override
    {
        // The menu bar was given pointers to both the QMenuBar and the window, so it goes before
        // them.
        menuBar.reset();
        bar.reset();
        window.reset();
        // mFile dies with the fixture and must not stay installed after that.
        qel_CResourceFile::Install(mPrevious);
    }
    // sendEvent delivers the event before it returns, so a test can check the effect on the next
    // line.
    void Press(int key, Qt::KeyboardModifiers modifiers, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(window.get(), &press);
    }

    // Installed before the document's history reads its texts.
    qel_CResourceFile mFile{kEditMenuTextLists, {}, kMenus};
    // Members are initialised in declaration order: this line needs mFile built and must itself
    // come before document.
    const qel_CResourceFile* mPrevious = qel_CResourceFile::Install(&mFile);
    CDocument document;
    std::vector<std::string> log;
    std::unique_ptr<QMenuBar> bar;
    std::unique_ptr<qel_qt_CWindow> window;
    // Not owned here: valid only until the window is reset.
    CGraphView* view = nullptr;
    std::unique_ptr<qel_qt_CMenuBar> menuBar;
    QMenu* edit = nullptr;
};

} // namespace

TEST_F(QelQtMenuBar, MirrorsMenusAndUpdatesThemBeforeTheyShow)
{
    ASSERT_EQ(bar->actions().size(), 1);
    // The title keeps its marker: Alt+E opens the menu from the bar.
    EXPECT_EQ(bar->actions()[0]->text().toStdString(), "&Edit");
    EXPECT_EQ(bar->actions()[0]->menu(), edit);
    // As loaded: every item enabled, the shortcut after a tab, '&' doubled for Qt.
    EXPECT_EQ(Texts(*edit), (std::vector<std::string>{"Undo\tCtrl+Z", "Redo\tCtrl+Shift+Z", "-", "Cut\tCtrl+X",
                                                       "Copy\tCtrl+C", "Paste\tCtrl+V", "Delete\tDel",
                                                       "Fish && Chips\tCtrl+Home"}));

    // The slots run during the emit, so the new texts can be read right after it.
    emit edit->aboutToShow();
    // With an empty history both undo items are disabled and change their wording. Cut, Copy and
    // Delete take the name from the edit handler, while the disabled Paste stays without one.
    EXPECT_EQ(Texts(*edit), (std::vector<std::string>{"Can't Undo\tCtrl+Z ~", "Can't Redo\tCtrl+Shift+Z ~", "-",
                                                       "Cut Graph\tCtrl+X", "Copy Graph\tCtrl+C",
                                                       "Paste\tCtrl+V ~", "Delete Graph\tDel",
                                                       "Fish && Chips\tCtrl+Home ~"}));

    (new CMoveCommand(document))->Do(true);
    emit edit->aboutToShow();
    EXPECT_EQ(Texts(*edit)[0], "Undo Move\tCtrl+Z");

    // A submenu's items are updated before it shows too.
    QMenu* more = FindAction(*edit, "Fish")->menu();
    ASSERT_NE(more, nullptr);
    // Read before the submenu's own signal: opening Edit must already have disabled Forty.
    EXPECT_EQ(Texts(*more), (std::vector<std::string>{"Forty ~"}));
    // Filled as it opens, the submenu keeps the text of the item that opens it, not its
    // own title ("More").
    emit more->aboutToShow();
    EXPECT_EQ(Texts(*more), (std::vector<std::string>{"Forty ~"}));
    // In Qt a submenu's title and the text of the item that opens it are the same text, that of
    // menuAction(), so setting the title would rename the Fish item.
    EXPECT_EQ(more->menuAction()->text().toStdString(), "Fish && Chips\tCtrl+Home");
    EXPECT_EQ(Texts(*edit).back(), "Fish && Chips\tCtrl+Home ~");
}

// Copy ends at the view's handler and is logged; Undo and Redo end at the frame's handler and move
// the position from 1 to 0 and back to 1.
TEST_F(QelQtMenuBar, ChoosingAnItemSendsItsCommandAlongTheChain)
{
    (new CMoveCommand(document))->Do(true);
    emit edit->aboutToShow();
    FindAction(*edit, "Copy")->trigger();
    EXPECT_EQ(log, (std::vector<std::string>{"copy"}));
    FindAction(*edit, "Undo")->trigger();
    EXPECT_EQ(document.position, 0);
    // The last refresh came before the undo, when there was nothing to redo. The item needs
    // another one to read "Redo Move" and be found by its prefix.
    emit edit->aboutToShow();
    EXPECT_EQ(Texts(*edit)[1], "Redo Move\tCtrl+Shift+Z");
    FindAction(*edit, "Redo")->trigger();
    EXPECT_EQ(document.position, 1);
}

TEST_F(QelQtMenuBar, ShortcutsReachTheTargetChainFirst)
{
    // The target takes Ctrl+C itself: no menu command.
    view->keys = "c";
    Press(Qt::Key_C, Qt::ControlModifier, QString(QChar(3)));
    // One entry and no "copy" beside it: a key taken by the target never becomes a menu command.
    EXPECT_EQ(log, (std::vector<std::string>{"key c"}));

    // Left by the chain, the key chooses the enabled item.
    view->keys.clear();
    log.clear();
    Press(Qt::Key_C, Qt::ControlModifier, QString(QChar(3)));
    EXPECT_EQ(log, (std::vector<std::string>{"copy"}));

    // Ctrl+Z: Undo is disabled until something can be undone.
    Press(Qt::Key_Z, Qt::ControlModifier, QString());
    (new CMoveCommand(document))->Do(true);
    Press(Qt::Key_Z, Qt::ControlModifier, QString());
    // The move made the position 1 and only the second Ctrl+Z could take it back to 0.
    EXPECT_EQ(document.position, 0);
    Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, QString());
    EXPECT_EQ(document.position, 1);
    // A disabled item's key goes unhandled.
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(window.get(), &paste);
    // A QKeyEvent starts out accepted, so false means it was explicitly ignored. The event is
    // built here, not by Press, so that its state can be read afterwards.
    EXPECT_FALSE(paste.isAccepted());
    EXPECT_EQ(log, (std::vector<std::string>{"copy"}));
}

TEST_F(QelQtMenuBar, RemovingAMenuTakesItOutOfTheQMenuBar)
{
    menuBar->AppendMenu(std::make_unique<qel_CMenu>(300, qel_CString("&View")));
    // The first argument is the id of the menu to insert before: Edit, View becomes Edit, Data,
    // View.
    menuBar->InsertMenu(300, std::make_unique<qel_CMenu>(299, qel_CString("Data")));
    ASSERT_EQ(bar->actions().size(), 3);
    EXPECT_EQ(bar->actions()[1]->text().toStdString(), "Data");
    EXPECT_EQ(bar->actions()[2]->text().toStdString(), "&View");
    // The caller owns the removed menu, which keeps it alive for the look-up by address below.
    std::unique_ptr<qel_CMenu> data = menuBar->RemoveMenu(menuBar->FindMenu(299));
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions()[1]->text().toStdString(), "&View");
    EXPECT_EQ(menuBar->GetQMenu(data.get()), nullptr);
}

// Two windows, each with a menu of the same id: the QMenuBar shows the serving window's
// and hides the other's, and the bar's look-ups find the one shown.
TEST_F(QelQtMenuBar, ShowsTheMenusOfTheServingWindowOnly)
{
    qel_qt_CWindow other(200, 150);
    other.AdoptFrameView(std::make_unique<qel_CFrameView>(&other, qel_CRect(0, 0, 200, 150)));
    other.GetDispatcher().SetMenuBar(menuBar.get());
    auto ours = std::make_unique<qel_CMenu>(300, qel_CString("Graph"));
    ours->AppendItem(qel_CString("Ours"), 40);
    // Taken now, because moving the unique_ptr into the bar leaves it null.
    qel_CMenu* ourMenu = ours.get();
    auto theirs = std::make_unique<qel_CMenu>(300, qel_CString("Graph"));
    theirs->AppendItem(qel_CString("Theirs"), 40);
    qel_CMenu* theirMenu = theirs.get();
    menuBar->InsertWindowMenu(&other, 0, std::move(theirs));
    menuBar->InsertWindowMenu(window.get(), 0, std::move(ours));
    // The items of the Graph menus that show, each menu filled as it opens.
    const auto shownGraphItems = [this] {
        std::vector<std::string> items;
        for (const QAction* action : bar->actions()) {
            // The other window's menu stays among the bar's actions and is merely hidden, so
            // visibility has to be tested.
            if (!action->isVisible() || action->text() != QStringLiteral("Graph"))
                continue;
            emit action->menu()->aboutToShow();
            for (const std::string& item : Texts(*action->menu()))
                items.push_back(item);
        }
        return items;
    };
    // Edit and both Graph menus, though only one Graph shows.
    ASSERT_EQ(bar->actions().size(), 3);
    EXPECT_EQ(shownGraphItems(), (std::vector<std::string>{"Ours ~"}));
    EXPECT_EQ(menuBar->FindMenu(300), ourMenu);

    menuBar->SetServingWindow(&other);
    EXPECT_EQ(shownGraphItems(), (std::vector<std::string>{"Theirs ~"}));
    EXPECT_EQ(menuBar->FindMenu(300), theirMenu);
    // Besides testing the way back, this leaves the bar serving the fixture's window, since
    // `other` ends with this test.
    menuBar->SetServingWindow(window.get());
    EXPECT_EQ(shownGraphItems(), (std::vector<std::string>{"Ours ~"}));
}

namespace {

// Chooses the item whose text starts with `text` in the pop-up showing now, or closes it
// when the text is empty.
void ChooseWhenShown(std::string text, std::string* initial)
{
    // Must be called before the pop-up is tracked: tracking does not return until the menu closes,
    // and the timer fires from the event loop running meanwhile. The text is captured by value
    // because this function has returned by then; `initial` must stay valid until tracking ends.
    QTimer::singleShot(0, [text, initial] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        // Read before anything is chosen, so it is the item that was active when the menu opened.
        if (initial != nullptr && popup->activeAction() != nullptr)
            *initial = popup->activeAction()->text().toStdString();
        if (text.empty()) {
            popup->close();
            return;
        }
        QAction* action = FindAction(*popup, text);
        // Forty lies in the submenu, where a search of the top level does not reach.
        if (action == nullptr && text == "Forty")
            action = FindAction(*FindAction(*popup, "More")->menu(), text);
        ASSERT_NE(action, nullptr);
        action->trigger();
    });
}

} // namespace

TEST(QelQtPopupMenu, ChoosesAnItemOfTheMenuOrItsSubmenus)
{
    EnsureDrawingPlatform();
    qel_qt_CPopupMenuService service;
    const qel_StInstalled<qel_MPopupMenuService> installed(&service);
    qel_CPopupMenu menu(235, qel_CString("Pop"));
    menu.AppendItem(qel_CString("Small"), 21);
    menu.AppendItem(qel_CString("Large"), 22);
    menu.AppendItem(qel_CString("More"), 0);
    auto more = std::make_unique<qel_CMenu>(236, qel_CString("More"));
    more->AppendItem(qel_CString("Forty"), 40);
    // Index 2, counted from zero, is the More item; its command is 0 because it only opens the
    // submenu.
    menu.AddSubmenu(2, std::move(more));
    menu.SetSingleMark(true);
    menu.SetMarkChosen(true);
    // Large starts out marked, so choosing Small has a mark to move from item 1 to item 0.
    menu.SetItemMark(1, true);

    ChooseWhenShown("Small", nullptr);
    EXPECT_EQ(TrackPopupMenu(menu, nullptr, qel_CPoint(20, 30)), 21);
    EXPECT_TRUE(menu.IsItemMarked(0));
    EXPECT_FALSE(menu.IsItemMarked(1));

    ChooseWhenShown("Forty", nullptr);
    EXPECT_EQ(TrackPopupMenu(menu, nullptr, qel_CPoint(20, 30)), 40);

    std::string initial;
    ChooseWhenShown("", &initial);
    // Closing the menu without a choice gives 0.
    EXPECT_EQ(TrackPopupMenu(menu, nullptr, qel_CPoint(20, 30)), 0);
    // Small still has the mark from the first choice; choosing Forty in the submenu did not move
    // it.
    EXPECT_EQ(initial, "Small") << "the checked item lies under the mouse";
}

TEST(QelQtMenus, KeySequencesOfShortcuts)
{
    EnsureDrawingPlatform();
    struct Row {
        qel_SMenuShortcut shortcut;
        const char* text;
    };
    // Each shortcut holds modifiers, a key code and a character, with either the key or the
    // character left 0. The rows show the modifier bits: 0x0100 gives Ctrl, a further 0x0200
    // Shift, 0x0800 Alt and 0x1000 Meta. Lower-case letters come out as capitals, and an empty
    // shortcut gives an empty sequence.
    const Row rows[] = {
        {{0x0100, 0, U'x'}, "Ctrl+X"},
        {{0x0300, 0, U'z'}, "Ctrl+Shift+Z"},
        {{0x0900, kKeyHome, 0}, "Ctrl+Alt+Home"},
        {{0x1100, 0, U'+'}, "Meta+Ctrl++"},
        {{0x0100, 0, U'.'}, "Ctrl+."},
        {{}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // PortableText gives the same key names on each platform and in each language, unlike the
        // native format.
        EXPECT_EQ(qel_qt_UMenus::ToKeySequence(row.shortcut).toString(QKeySequence::PortableText).toStdString(),
                  row.text);
    }
}
