// A collection box in the running program: its context menu, its menus, its import and the
// export of its cases as text, the editor's filter, its scrolling and its names. The sample
// and the measures collected from it are tested on a page without the program
// (tests/vl/simulation).
#include "CQuarloAppFixture.h"
#include "ViewTestSupport.h"
#include "qel_qt_MenuBarTestSupport.h"

#include "bdl_CComponentFrame.h"
#include "bdl_CComponentWindow.h"
#include "bdl_COverlapFrameContainer.h"
#include "qel_CScrollBar.h"
#include "qel_CScrollerView.h"
#include "qel_CPushButtonView.h"
#include "qel_CSystemEvent.h"
#include "CPageCommandDriver.h"
#include "qel_CUndoHistory.h"
#include "qel_MEventHandler.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseCommands.h"
#include "vl_CCollection.h"
#include "vl_CCollectionAppearances.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionFrame.h"
#include "vl_CCollectionItemCommands.h"
#include "vl_CComplexThing.h"
#include "vl_CDataElement.h"
#include "vl_CCorralView.h"
#include "vl_CDataSourceView.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CFormula.h"
#include "vl_CFormulaBarView.h"
#include "vl_CTableComponent.h"
#include "vl_CTableContent.h"
#include "vl_CTableFrame.h"
#include "vl_CTitleBarView.h"
#include "vl_CToolbarWindow.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_qt_CFormulaEditViewWidget.h"
#include "vl_qt_CFormulaEditWindow.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class VlCollectionBoxOnPage : public CQuarloAppFixture {
protected:
    static void Mouse(QWidget& widget, QEvent::Type type, const QPointF& point, Qt::MouseButton button)
    {
        QMouseEvent event(type, point, widget.mapToGlobal(point), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                          Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
    // A collection box made from the tool shelf at (40, 40), opened to 300 x 160.
    vl_CCollectionFrame& NewBox()
    {
        mApp->GetMainFrame().GetToolShelf().GetToolAction(qel_FourChar("tfcl"))->trigger();
        Mouse(Page(), QEvent::MouseMove, QPointF(40, 40), Qt::NoButton);
        Mouse(Page(), QEvent::MouseButtonPress, QPointF(40, 40), Qt::LeftButton);
        Mouse(Page(), QEvent::MouseButtonRelease, QPointF(40, 40), Qt::LeftButton);
        auto* frame = dynamic_cast<vl_CCollectionFrame*>(Content().GetPage().GetFirstFrame());
        EXPECT_NE(frame, nullptr);
        frame->Expand(qel_CPoint(300, 160));
        return *frame;
    }
    // Whether the Object menu, as it shows now, enables its item whose text starts so.
    bool ObjectMenuEnables(const QString& start) const
    {
        for (QAction* top : mApp->GetMainFrame().menuBar()->actions()) {
            QMenu* menu = top->menu();
            if (menu == nullptr || menu->title().remove('&') != QStringLiteral("Object"))
                continue;
            emit menu->aboutToShow();
            for (QAction* action : menu->actions())
                if (action->text().startsWith(start))
                    return action->isEnabled();
        }
        ADD_FAILURE() << "no Object menu item " << start.toStdString();
        return false;
    }
    int CountBoxes() const
    {
        int count = 0;
        const bdl_COverlapFrameContainer& page = Content().GetPage();
        for (bdl_CComponentFrame* f = page.GetFirstFrame(); f != nullptr; f = page.GetFrameAfter(f))
            count += dynamic_cast<vl_CCollectionFrame*>(f) != nullptr ? 1 : 0;
        return count;
    }
    // The box on the page whose collection has the name; null when none has.
    vl_CCollectionFrame* BoxNamed(const std::string& name) const
    {
        const bdl_COverlapFrameContainer& page = Content().GetPage();
        for (bdl_CComponentFrame* f = page.GetFirstFrame(); f != nullptr; f = page.GetFrameAfter(f)) {
            auto* box = dynamic_cast<vl_CCollectionFrame*>(f);
            qel_CString shown;
            if (box != nullptr && box->GetCollection() != nullptr) {
                box->GetCollection()->GetName(shown);
                if (shown == name)
                    return box;
            }
        }
        return nullptr;
    }
};

// Export Collection from the File menu while the box is the page's target: the save dialog
// suggests the collection's name as a text file, and the file chosen gets the attribute
// names and one line per case, tab-separated with this system's LF line ends, so that other
// programs read its lines apart. Without a box targeted the item is not offered.
TEST_F(VlCollectionBoxOnPage, ExportsTheTargetedBoxsCasesAsText)
{
    vl_CCollectionFrame& box = NewBox();
    vl_CCollection& collection = *box.GetCollection();
    collection.SetName("Heights");
    ASSERT_TRUE((new vl_CNewCaseCommand(&mApp->GetDocuments()[0]->GetDocument(), collection, 2, -1))->Do(true));
    vl_CAttributeReference height;
    collection.AddAttribute(height, "height", 0);
    collection.SetNumber(0, height, 1.5);
    collection.SetNumber(1, height, 2);
    const std::filesystem::path file = mFolder / "exported.txt";

    const auto exportItem = [this]() -> QAction* {
        QMenu* menu = mApp->GetMainFrame().menuBar()->actions()[0]->menu();
        emit menu->aboutToShow();
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("Export Collection..."))
                return action;
        return nullptr;
    };
    Content().GetPage().SetTarget(nullptr);
    ASSERT_NE(exportItem(), nullptr);
    EXPECT_FALSE(exportItem()->isEnabled());

    Content().GetPage().SetTarget(&box);
    std::string suggested;
    QTimer watcher;
    watcher.setInterval(5);
    QObject::connect(&watcher, &QTimer::timeout, [&watcher, &file, &suggested] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        watcher.stop();
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            suggested = name->text().toStdString();
        dialog->selectFile(QString::fromStdString(file.string()));
        static_cast<QDialog*>(dialog)->accept();
    });
    watcher.start();
    QAction* item = exportItem();
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(suggested, "Heights.txt");
    std::ifstream in(file, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, "height\n1.5\n2\n");
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Import From File while the box is the page's target imports the chosen file into that
// box's collection, as one undo step, and makes no new collection.
TEST_F(VlCollectionBoxOnPage, ImportsAChosenFileIntoTheTargetedBox)
{
    vl_CCollectionFrame& box = NewBox();
    vl_CCollection& collection = *box.GetCollection();
    const std::filesystem::path file = mFolder / "heights.txt";
    std::ofstream(file, std::ios::binary) << "height\n1.5\n2\n";
    Content().GetPage().SetTarget(&box);
    QTimer watcher;
    watcher.setInterval(5);
    QObject::connect(&watcher, &QTimer::timeout, [&watcher, &file] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        watcher.stop();
        dialog->selectFile(QString::fromStdString(file.string()));
        static_cast<QDialog*>(dialog)->accept();
    });
    watcher.start();
    QMenu* menu = mApp->GetMainFrame().menuBar()->actions()[0]->menu();
    emit menu->aboutToShow();
    QAction* import = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("Import From File..."))
            import = action;
    ASSERT_NE(import, nullptr);
    ASSERT_TRUE(import->isEnabled());
    import->trigger();
    EXPECT_EQ(Content().CountComponents(), 1);
    ASSERT_EQ(collection.GetCaseCount(), 2);
    vl_CAttributeReference height;
    ASSERT_TRUE(collection.FindAttribute("height", height, false));
    EXPECT_EQ(collection.GetNumber(1, height), 2);
    EXPECT_TRUE(mAlerts.texts.empty());
    mApp->GetDocuments()[0]->GetDocument().GetUndoHistory().Undo();
    EXPECT_EQ(collection.GetCaseCount(), 0);
}

// A right-click on a targeted box with cases offers View In Window, Duplicate Collection
// and Delete Collection exactly when the Object menu does (they were always off in the
// box's menu), Inspect as the Object menu's Inspect Object; each does its work, and
// Duplicate and Delete are undone as one step each.
TEST_F(VlCollectionBoxOnPage, ItsContextMenuOffersTheObjectMenusCommandsAndTheyUndo)
{
    vl_CCollectionFrame* box = &NewBox();
    vl_CDocument& document = mApp->GetDocuments()[0]->GetDocument();
    ASSERT_TRUE((new vl_CNewCaseCommand(&document, *box->GetCollection(), 3, -1))->Do(true));
    document.GetUndoHistory().Clear();
    // An empty spot of the corral, below the three icons.
    const auto spot = [](const vl_CCollectionFrame& frame) {
        const qel_CRect r = frame.GetCorralView()->GetFrameInCanvas();
        return QPoint(static_cast<int>(r.left) + 20, static_cast<int>(r.bottom) - 10);
    };
    Content().GetPage().SetTarget(box);
    struct SRow {
        const char* item;
        const char* objectItem;
    };
    // The page's three commands, and the box's Inspect, which names the collection.
    const SRow rows[] = {{"View In Window", "View In Window"},
                         {"Duplicate Collection", "Duplicate"},
                         {"Delete Collection", "Delete"},
                         {"Inspect Collection", "Inspect Collection"}};
    const std::vector<std::string> offered = ChooseInContextMenu(spot(*box), QString());
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(Content().GetPage().GetTarget(), box) << "the right-click keeps the box targeted";
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.item);
        const bool objectMenu = ObjectMenuEnables(QString::fromUtf8(row.objectItem));
        const std::string shown = std::string(row.item) + (objectMenu ? "" : " (off)");
        std::string listed;
        for (const std::string& item : offered)
            listed += "[" + item + "] ";
        EXPECT_TRUE(std::find(offered.begin(), offered.end(), shown) != offered.end())
            << shown << " not among " << listed;
    }
    EXPECT_TRUE(ObjectMenuEnables(QStringLiteral("Duplicate")));
    EXPECT_TRUE(ObjectMenuEnables(QStringLiteral("Inspect Collection")));

    ChooseInContextMenu(spot(*box), QStringLiteral("Duplicate Collection"));
    EXPECT_EQ(CountBoxes(), 2);
    document.GetUndoHistory().Undo();
    EXPECT_EQ(CountBoxes(), 1);

    box = dynamic_cast<vl_CCollectionFrame*>(Content().GetPage().GetFirstFrame());
    ASSERT_NE(box, nullptr);
    Content().GetPage().SetTarget(box);
    ChooseInContextMenu(spot(*box), QStringLiteral("Delete Collection"));
    EXPECT_EQ(CountBoxes(), 0);
    document.GetUndoHistory().Undo();
    ASSERT_EQ(CountBoxes(), 1);
    box = dynamic_cast<vl_CCollectionFrame*>(Content().GetPage().GetFirstFrame());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetCollection()->GetCaseCount(), 3) << "the box comes back with its cases";

    Content().GetPage().SetTarget(box);
    ChooseInContextMenu(spot(*box), QStringLiteral("View In Window"));
    bdl_CComponentWindow* window = bdl_CComponentWindow::Find(box->GetComponent());
    ASSERT_NE(window, nullptr);
    EXPECT_NE(dynamic_cast<vl_CCollectionFrame*>(window->GetFrame()), nullptr);
    bdl_CComponentWindow::Close(box->GetComponent());
    EXPECT_TRUE(mAlerts.texts.empty());
}

// The box's context menu holds the Import submenu: Import From File there imports the
// chosen file into this box as one undo step, and with the collection's values locked the
// submenu is off.
TEST_F(VlCollectionBoxOnPage, ItsContextMenusImportSubmenuImportsIntoTheBox)
{
    vl_CCollectionFrame& box = NewBox();
    vl_CCollection& collection = *box.GetCollection();
    vl_CDocument& document = mApp->GetDocuments()[0]->GetDocument();
    const std::filesystem::path file = mFolder / "heights.txt";
    std::ofstream(file, std::ios::binary) << "height\n1.5\n2\n";
    Content().GetPage().SetTarget(&box);
    const qel_CRect corral = box.GetCorralView()->GetFrameInCanvas();
    const QPoint spot(static_cast<int>(corral.left) + 20, static_cast<int>(corral.top) + 20);

    QTimer watcher;
    watcher.setInterval(5);
    QObject::connect(&watcher, &QTimer::timeout, [&watcher, &file] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        watcher.stop();
        dialog->selectFile(QString::fromStdString(file.string()));
        static_cast<QDialog*>(dialog)->accept();
    });
    watcher.start();
    const std::vector<std::string> offered =
        ChooseInContextMenu(spot, QStringLiteral("Import/Import From File..."));
    const auto at = std::find(offered.begin(), offered.end(), "Import >");
    ASSERT_TRUE(at != offered.end());
    ASSERT_GE(offered.end() - at, 4);
    EXPECT_EQ(at[1], "Import > Import From File...");
    EXPECT_EQ(at[2], "Import > Import From URL...");
    EXPECT_EQ(at[3], "Export Collection...") << "the submenu sits before Export Collection";
    EXPECT_EQ(Content().CountComponents(), 1) << "no new collection";
    ASSERT_EQ(collection.GetCaseCount(), 2);
    vl_CAttributeReference height;
    ASSERT_TRUE(collection.FindAttribute("height", height, false));
    EXPECT_EQ(collection.GetNumber(1, height), 2);
    document.GetUndoHistory().Undo();
    EXPECT_EQ(collection.GetCaseCount(), 0);

    collection.SetLockFlags(vl_CCollection::kLockValuesFlag);
    const std::vector<std::string> locked = ChooseInContextMenu(spot, QString());
    EXPECT_TRUE(std::find(locked.begin(), locked.end(), "Import > (off)") != locked.end());
    EXPECT_TRUE(std::find(locked.begin(), locked.end(), "Import > Import From File... (off)") != locked.end());
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Stack Attributes in the box's context menu: off with one attribute; with A and B over
// three cases it makes a new collection of six cases, Group and Value, A's first, and one
// undo step takes it away.
TEST_F(VlCollectionBoxOnPage, ItsContextMenuStacksAttributesIntoANewCollection)
{
    vl_CCollectionFrame& box = NewBox();
    vl_CCollection& collection = *box.GetCollection();
    collection.SetName("Wide");
    vl_CDocument& document = mApp->GetDocuments()[0]->GetDocument();
    ASSERT_TRUE((new vl_CNewCaseCommand(&document, collection, 3, -1))->Do(true));
    vl_CAttributeReference a, b;
    collection.AddAttribute(a, "A", 0);
    for (int32_t i = 0; i < 3; ++i)
        collection.SetNumber(i, a, i + 1);
    document.GetUndoHistory().Clear();
    Content().GetPage().SetTarget(&box);
    const qel_CRect corral = box.GetCorralView()->GetFrameInCanvas();
    const QPoint spot(static_cast<int>(corral.left) + 20, static_cast<int>(corral.bottom) - 10);

    const std::vector<std::string> one = ChooseInContextMenu(spot, QString());
    EXPECT_TRUE(std::find(one.begin(), one.end(), "Stack Attributes (off)") != one.end());

    collection.AddAttribute(b, "B", 0);
    for (int32_t i = 0; i < 3; ++i)
        collection.SetNumber(i, b, 10 * (i + 1));
    ChooseInContextMenu(spot, QStringLiteral("Stack Attributes"));
    ASSERT_EQ(CountBoxes(), 2);
    vl_CCollectionFrame* stacked = nullptr;
    const bdl_COverlapFrameContainer& page = Content().GetPage();
    for (bdl_CComponentFrame* f = page.GetFirstFrame(); f != nullptr; f = page.GetFrameAfter(f))
        if (auto* other = dynamic_cast<vl_CCollectionFrame*>(f); other != nullptr && other != &box)
            stacked = other;
    ASSERT_NE(stacked, nullptr);
    vl_CCollection& longForm = *stacked->GetCollection();
    ASSERT_EQ(longForm.GetCaseCount(), 6);
    vl_CAttributeReference group, value;
    ASSERT_TRUE(longForm.FindAttribute("Group", group, false));
    ASSERT_TRUE(longForm.FindAttribute("Value", value, false));
    const double values[] = {1, 2, 3, 10, 20, 30};
    for (int32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        vl_CDataElement cell;
        longForm.GetValue(i, group, cell, kUnitModeAsStored);
        qel_CString name;
        cell.GetText(name);
        EXPECT_EQ(name, qel_CString(i < 3 ? "A" : "B"));
        EXPECT_EQ(longForm.GetNumber(i, value), values[i]);
    }
    document.GetUndoHistory().Undo();
    EXPECT_EQ(CountBoxes(), 1);
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Add Filter from the box's context menu shows the filter bar and opens the editor window
// "Edit Filter" on an empty formula; "x > 2" typed there and OK filter six cases down to
// four: the bar shows the formula and the status line counts the filtered cases. One Undo
// takes the formula back, so that every case passes again and the bar offers
// "<new filter>"; the next removes the filter and its bar.
TEST_F(VlCollectionBoxOnPage, AddsAFilterTypedInTheEditorWindow)
{
    vl_CCollectionFrame& box = NewBox();
    vl_CDocument& document = mApp->GetDocuments()[0]->GetDocument();
    vl_CCollection& collection = *box.GetCollection();
    ASSERT_TRUE((new vl_CNewCaseCommand(&document, collection, 6, -1))->Do(true));
    vl_CAttributeReference x;
    collection.AddAttribute(x, "x", 0);
    for (int32_t i = 0; i < 6; ++i)
        collection.SetNumber(i, x, i + 1);
    document.GetUndoHistory().Clear();
    Content().GetPage().SetTarget(&box);
    auto* bar = dynamic_cast<vl_CFormulaBarView*>(box.GetFilterBar());
    ASSERT_NE(bar, nullptr);
    ASSERT_FALSE(bar->IsShown());

    // The user's typing in the editor window, once it is open.
    std::string title;
    std::string opened;
    QTimer typist;
    typist.setInterval(5);
    QObject::connect(&typist, &QTimer::timeout, [&] {
        auto* window = dynamic_cast<vl_qt_CFormulaEditWindow*>(QApplication::activeModalWidget());
        if (window == nullptr)
            return;
        typist.stop();
        title = window->windowTitle().toStdString();
        auto* line = window->findChild<vl_qt_CFormulaEditViewWidget*>(QStringLiteral("formula"));
        auto* ok = window->findChild<QPushButton*>(QStringLiteral("ok"));
        if (line == nullptr || ok == nullptr) {
            window->reject();
            return;
        }
        opened = line->GetShownText().toStdString();
        for (const QChar c : QStringLiteral("x > 2"))
            Key(*line, c == QLatin1Char(' ') ? Qt::Key_Space : c == QLatin1Char('>') ? Qt::Key_Greater
                                                               : c.isDigit() ? Qt::Key_0 + c.digitValue()
                                                                             : Qt::Key_X,
                Qt::NoModifier, QString(c));
        ok->click();
    });
    typist.start();
    const QPoint spot(static_cast<int>(box.GetCorralView()->GetFrameInCanvas().left) + 20,
                      static_cast<int>(box.GetCorralView()->GetFrameInCanvas().bottom) - 10);
    const std::vector<std::string> offered = ChooseInContextMenu(spot, QStringLiteral("Add Filter"));
    QApplication::processEvents();
    std::string listed;
    for (const std::string& item : offered)
        listed += "[" + item + "] ";
    ASSERT_TRUE(std::find(offered.begin(), offered.end(), "Add Filter") != offered.end()) << listed;
    EXPECT_EQ(title, "Edit Filter");
    EXPECT_EQ(opened, "");

    vl_CCaseDataFilter& filter = box.GetCollectionContent()->GetFilter();
    EXPECT_TRUE(filter.IsFilterOn());
    EXPECT_TRUE(bar->IsShown());
    EXPECT_EQ(std::string(bar->GetFormula().GetText()),
              std::string(vl_CollectionTest::TypedFormula("x > 2")->GetText()));
    EXPECT_EQ(filter.GetCaseCount(), 4);
    // The mouse over the box shows its counts, which follow the undo while it stays there.
    Mouse(Page(), QEvent::MouseMove, QPointF(spot), Qt::NoButton);
    EXPECT_EQ(mApp->GetMainFrame().statusBar()->currentMessage().toStdString(),
              "  Cases: 6    Selected: 0    Filtered: 4    Attributes: 1");

    document.GetUndoHistory().Undo();
    EXPECT_EQ(filter.GetCaseCount(), 6);
    EXPECT_TRUE(bar->GetFormula().IsEmpty());
    EXPECT_EQ(mApp->GetMainFrame().statusBar()->currentMessage().toStdString(),
              "  Cases: 6    Selected: 0    Filtered: 6    Attributes: 1");
    document.GetUndoHistory().Undo();
    EXPECT_FALSE(filter.IsFilterOn());
    EXPECT_FALSE(bar->IsShown());
    EXPECT_TRUE(mAlerts.texts.empty());
}

// A collapsed box has the same context menu as an open one: its commands reach the box's
// collection, in its document alone (another document open).
TEST_F(VlCollectionBoxOnPage, ACollapsedBoxOffersItsContextMenu)
{
    CVelmoraDoc& first = *mApp->GetDocuments()[0];
    mApp->GetMainFrame().GetToolShelf().GetToolAction(qel_FourChar("tfcl"))->trigger();
    Click(Page(), QPointF(60, 60));
    auto* box = dynamic_cast<vl_CCollectionFrame*>(Content().GetPage().GetFirstFrame());
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->IsCollapsed());
    CVelmoraDoc& second = *mApp->NewDocument();
    ActivateDocument(first);
    const qel_CRect face = box->GetFrameInCanvas();
    const QPoint spot(static_cast<int>(face.GetCenter().x), static_cast<int>(face.GetCenter().y));
    const std::vector<std::string> offered = ChooseInContextMenu(spot, QStringLiteral("Create Experiment"));
    for (const char* item : {"New Cases...", "Sample Cases (off)", "Import >", "Import > Import From File...",
                             "Export Collection...", "Create Experiment", "Inspect Collection",
                             "View In Window", "Delete Collection"})
        EXPECT_NE(std::find(offered.begin(), offered.end(), item), offered.end()) << item << " in\n" << [&] {
            std::string all;
            for (const std::string& text : offered)
                all += text + "\n";
            return all;
        }();
    RunDeferredCallbacks();
    ASSERT_NE(box->GetCollectionContent(), nullptr);
    EXPECT_EQ(box->GetCollectionContent()->GetOrigin().GetClassID(), qel_FourChar("ExpM"));
    EXPECT_TRUE(box->IsCollapsed());
    EXPECT_FALSE(second.GetDocument().GetUndoHistory().CanUndo());
    EXPECT_EQ(dynamic_cast<vl_CContainerContent&>(second.GetDocument().GetContent()).CountComponents(), 0);
}

// With a case table of the sample selected, File > Export Collection writes the cases of
// the collection the table shows, and File > Import From File imports into it, one undo
// step; the other open document is untouched.
TEST_F(VlCollectionBoxOnPage, FileImportAndExportServeTheSelectedTable)
{
    CVelmoraDoc& other = *mApp->GetDocuments()[0];
    CVelmoraDoc* sample = mApp->OpenDocument(QStringLiteral(QUARLO_RESOURCE_DIR "/Sample Documents/Plant Heights.qro"));
    ASSERT_NE(sample, nullptr);
    auto& content = dynamic_cast<vl_CContainerContent&>(sample->GetDocument().GetContent());
    vl_CTableFrame* table = nullptr;
    for (bdl_CComponentFrame* f = content.GetPage().GetFirstFrame(); f != nullptr; f = content.GetPage().GetFrameAfter(f))
        if (auto* found = dynamic_cast<vl_CTableFrame*>(f); found != nullptr && table == nullptr)
            table = found;
    ASSERT_NE(table, nullptr);
    auto* shown = dynamic_cast<vl_CCollectionContent*>(
        vl_CContent::GetReferencedContent(table->GetTableComponent()->GetTableContent().GetSourceComponent()));
    ASSERT_NE(shown, nullptr);
    vl_CCollection& collection = shown->GetCollection();
    const int32_t cases = collection.GetCaseCount();
    ASSERT_GT(cases, 0);
    content.GetPage().SetTarget(table);

    const auto fileItem = [this](const QString& text) -> QAction* {
        QMenu* menu = mApp->GetMainFrame().menuBar()->actions()[0]->menu();
        emit menu->aboutToShow();
        for (QAction* action : menu->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    };
    // Answers the next file dialog with the file.
    const auto answer = [](const std::filesystem::path& file) {
        WhenModal([file](QWidget& modal) {
            auto* dialog = qobject_cast<QFileDialog*>(&modal);
            ASSERT_NE(dialog, nullptr);
            dialog->selectFile(QString::fromStdString(file.string()));
            static_cast<QDialog*>(dialog)->accept();
        });
    };
    const std::filesystem::path exported = mFolder / "exported.txt";
    QAction* item = fileItem(QStringLiteral("Export Collection..."));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    answer(exported);
    item->trigger();
    std::ifstream in(exported, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), cases + 1) << "a header and a line per case";

    const std::filesystem::path heights = mFolder / "more.txt";
    std::ofstream(heights, std::ios::binary) << written.substr(0, written.find('\n') + 1)
                                             << written.substr(written.find('\n') + 1);
    // Each showing of the menu makes its items anew.
    item = fileItem(QStringLiteral("Import From URL..."));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    item = fileItem(QStringLiteral("Import From File..."));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    answer(heights);
    item->trigger();
    EXPECT_EQ(collection.GetCaseCount(), 2 * cases);
    EXPECT_EQ(dynamic_cast<vl_CContainerContent&>(other.GetDocument().GetContent()).CountComponents(), 0);
    EXPECT_FALSE(other.GetDocument().GetUndoHistory().CanUndo());
    Key(sample->GetFrame()->GetView().GetPage(), Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    EXPECT_EQ(collection.GetCaseCount(), cases);
    EXPECT_TRUE(mAlerts.texts.empty());
    sample->GetDocument().SetChanged(false);
}

// The Object menu carries what the selected box offers beyond the Edit and File menus:
// off while no box is selected, on for the selected box with cases, and Sample Cases
// chosen there samples that box, in its document alone (another document open).
TEST_F(VlCollectionBoxOnPage, TheObjectMenuCarriesTheSelectedBoxsCommands)
{
    namespace menus = qel_qt_MenuBarTestSupport;
    CVelmoraDoc& first = *mApp->GetDocuments()[0];
    vl_CCollectionFrame& box = NewBox();
    vl_CCollection& collection = *box.GetCollection();
    ASSERT_TRUE((new vl_CNewCaseCommand(&first.GetDocument(), collection, 10, -1))->Do(true));
    vl_CAttributeReference x;
    collection.AddAttribute(x, "x", 0);
    for (int32_t i = 0; i < 10; ++i)
        collection.SetNumber(i, x, i + 1);
    CVelmoraDoc& second = *mApp->NewDocument();
    ActivateDocument(first);
    QMenuBar& bar = *mApp->GetMainFrame().menuBar();
    // The box's items of the Object menu as it opens, "~" after those that are off.
    const auto boxItems = [&bar] {
        std::vector<std::string> items;
        QMenu* menu = menus::OpenMenu(bar, QStringLiteral("Object"));
        if (menu == nullptr)
            return items;
        for (const std::string& item : menus::Items(*menu))
            for (const char* own : {"New Cases...", "Add Filter", "Sample Cases", "Scramble Attribute Values",
                                    "Collect Measures", "Stack Attributes", "Create Experiment"})
                if (item.starts_with(own))
                    items.push_back(item);
        menus::Escape(bar, *menu);
        return items;
    };
    Content().GetPage().ClearTarget();
    EXPECT_EQ(boxItems(), (std::vector<std::string>{"New Cases... ~", "Add Filter ~", "Sample Cases ~",
                                                    "Scramble Attribute Values ~", "Collect Measures ~",
                                                    "Stack Attributes ~", "Create Experiment ~"}));
    const qel_CRect bounds = box.GetFrameInCanvas();
    Click(Page(), QPointF(bounds.left + 40, bounds.top + 6));
    ASSERT_EQ(Content().GetPage().GetTarget(), &box);
    EXPECT_EQ(boxItems(), (std::vector<std::string>{"New Cases...", "Add Filter", "Sample Cases",
                                                    "Scramble Attribute Values", "Collect Measures ~",
                                                    "Stack Attributes ~", "Create Experiment"}));
    bool chosen = false;
    menus::Choose(bar, QStringLiteral("Object"), QStringLiteral("Sample Cases"), &chosen);
    ASSERT_TRUE(chosen);
    RunDeferredCallbacks();
    EXPECT_EQ(CountBoxes(), 2);
    EXPECT_NE(BoxNamed("Sample of Collection 1"), nullptr);
    EXPECT_EQ(dynamic_cast<vl_CContainerContent&>(second.GetDocument().GetContent()).CountComponents(), 0);
    EXPECT_TRUE(mAlerts.texts.empty());
}

// An open box too narrow for the five columns of case icons gets a horizontal scroll bar,
// and scrolled to its end the fifth column shows whole; a box wide enough has none, and
// cases added below its bottom bring a vertical bar.
TEST_F(VlCollectionBoxOnPage, ScrollsToTheCasesItCannotShow)
{
    mApp->GetMainFrame().GetToolShelf().GetToolAction(qel_FourChar("tfcl"))->trigger();
    Click(Page(), QPointF(40, 40));
    auto* box = dynamic_cast<vl_CCollectionFrame*>(Content().GetPage().GetFirstFrame());
    ASSERT_NE(box, nullptr);
    vl_CCollection& collection = *box->GetCollection();
    ASSERT_TRUE((new vl_CNewCaseCommand(&mApp->GetDocuments()[0]->GetDocument(), collection, 10, -1))->Do(true));
    // The rectangle on the page of the case's icon, as the corral draws it now.
    const auto caseOnPage = [&](int32_t index) {
        qel_CRect bounds;
        box->GetCollectionContent()->GetAppearances().ForEachBounds(
            index, 1, [&bounds](int32_t, const qel_CRect& r) { bounds = r; });
        return box->GetCorralView()->LocalToCanvas(bounds);
    };
    struct SRow {
        const char* name;
        qel_CPoint size;
        bool horizontal;
    };
    // Wide first: a bar scrolled away from its start stays while the box grows.
    const SRow rows[] = {{"five columns wide", qel_CPoint(320, 170), false},
                         {"four columns wide", qel_CPoint(235, 170), true}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The box's size corner dragged to the size, as the user opens a box.
        const qel_CRect before = box->GetFrameInCanvas();
        const QPointF corner(before.right + 2, before.bottom + 2);
        const QPointF to(before.left + row.size.x + 2, before.top + row.size.y + 2);
        {
            CScriptedMouse mouse({qel_CPoint((corner.x() + to.x()) / 2, (corner.y() + to.y()) / 2),
                                  qel_CPoint(to.x(), to.y())});
            Mouse(Page(), QEvent::MouseMove, corner, Qt::NoButton);
            Mouse(Page(), QEvent::MouseButtonPress, corner, Qt::LeftButton);
            Mouse(Page(), QEvent::MouseButtonRelease, to, Qt::LeftButton);
        }
        QApplication::processEvents();
        ASSERT_FALSE(box->IsCollapsed());
        ASSERT_NEAR(box->GetFrameInCanvas().GetWidth(), row.size.x, 3);
        qel_CCorneredScrollerView& scroller = *box->GetScroller();
        EXPECT_EQ(scroller.HasHorizontalScrollBar(), row.horizontal);
        EXPECT_FALSE(scroller.HasVerticalScrollBar());
        const qel_CRect shown = box->GetCorralView()->GetFrameInCanvas();
        if (row.horizontal) {
            EXPECT_GT(caseOnPage(4).right, shown.right) << "the fifth column starts cut";
            // The bar's right arrow, clicked until the bar goes no further.
            const qel_CRect bar = scroller.GetHorizontalBar()->GetFrameInCanvas();
            for (int i = 0; i < 12; ++i)
                Click(Page(), QPointF(bar.right - 5, (bar.top + bar.bottom) / 2));
        }
        const qel_CRect fifth = caseOnPage(4);
        EXPECT_LE(fifth.right, shown.right) << "the fifth column shows whole";
        EXPECT_GE(fifth.left, shown.left);
        const QImage image = Page().grab().toImage();
        EXPECT_GT(DarkPixels(image, QRect(static_cast<int>(fifth.left), static_cast<int>(fifth.top),
                                          static_cast<int>(fifth.GetWidth()), static_cast<int>(fifth.GetHeight()))),
                  3)
            << "the fifth case is drawn";
    }
    // More cases than the box is tall for.
    ASSERT_TRUE((new vl_CNewCaseCommand(&mApp->GetDocuments()[0]->GetDocument(), collection, 20, -1))->Do(true));
    QApplication::processEvents();
    EXPECT_TRUE(box->GetScroller()->HasVerticalScrollBar());
}

} // namespace

// Two boxes, A of 3 cases and B of 5: the status bar shows the counts of the box the mouse
// is over, and a change to a box's cases shows there only while the mouse is over that box,
// not over the other box or the empty page.
TEST_F(VlCollectionBoxOnPage, TheStatusBarShowsTheBoxUnderTheMouse)
{
    vl_CDocument& document = mApp->GetDocuments()[0]->GetDocument();
    vl_CCollectionFrame& a = NewBox();
    mApp->GetMainFrame().GetToolShelf().GetToolAction(qel_FourChar("tfcl"))->trigger();
    Mouse(Page(), QEvent::MouseMove, QPointF(40, 260), Qt::NoButton);
    Mouse(Page(), QEvent::MouseButtonPress, QPointF(40, 260), Qt::LeftButton);
    Mouse(Page(), QEvent::MouseButtonRelease, QPointF(40, 260), Qt::LeftButton);
    vl_CCollectionFrame* b = nullptr;
    for (bdl_CComponentFrame* f = Content().GetPage().GetFirstFrame(); f != nullptr; f = Content().GetPage().GetFrameAfter(f))
        if (f != &a && dynamic_cast<vl_CCollectionFrame*>(f) != nullptr)
            b = dynamic_cast<vl_CCollectionFrame*>(f);
    ASSERT_NE(b, nullptr);
    b->Expand(qel_CPoint(300, 160));
    ASSERT_TRUE((new vl_CNewCaseCommand(&document, *a.GetCollection(), 3, -1))->Do(true));
    ASSERT_TRUE((new vl_CNewCaseCommand(&document, *b->GetCollection(), 5, -1))->Do(true));
    const auto inside = [](const vl_CCollectionFrame& box) {
        const qel_CRect r = box.GetCorralView()->GetFrameInCanvas();
        return QPointF(r.right - 20, r.bottom - 10);
    };
    const auto status = [this] { return mApp->GetMainFrame().statusBar()->currentMessage().toStdString(); };
    const std::string countsA = "  Cases: 3    Selected: 0    Filtered: 3    Attributes: 0";
    const std::string countsB = "  Cases: 5    Selected: 0    Filtered: 5    Attributes: 0";
    Mouse(Page(), QEvent::MouseMove, inside(a), Qt::NoButton);
    ASSERT_EQ(status(), countsA);
    Mouse(Page(), QEvent::MouseMove, inside(*b), Qt::NoButton);
    ASSERT_EQ(status(), countsB);

    // Classes: a change to the box the mouse left, to the box under the mouse, and to a
    // box with the mouse over the empty page.
    const QPointF empty(500, 400);
    const struct {
        const char* name;
        QPointF mouse;
        vl_CCollectionFrame* changed;
        std::string shown;
    } rows[] = {
        {"A changes, the mouse over B", inside(*b), &a, countsB},
        {"B changes, the mouse over B", inside(*b), b, "  Cases: 6    Selected: 0    Filtered: 6    Attributes: 0"},
        {"A changes, the mouse over the page", empty, &a, ""},
        {"A changes, the mouse over A", inside(a), &a, "  Cases: 6    Selected: 0    Filtered: 6    Attributes: 0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Mouse(Page(), QEvent::MouseMove, row.mouse, Qt::NoButton);
        const std::string before = status();
        ASSERT_TRUE((new vl_CNewCaseCommand(&document, *row.changed->GetCollection(), 1, -1))->Do(true));
        QApplication::processEvents();
        EXPECT_EQ(status(), row.shown.empty() ? before : row.shown);
        EXPECT_EQ(status().find("Cases: " + std::to_string(row.changed->GetCollection()->GetCaseCount())) !=
                      std::string::npos,
                  row.changed == (row.mouse == inside(a) ? &a : row.mouse == inside(*b) ? b : nullptr));
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

#include "qel_CStdFonts.h"

#include <QComboBox>

// Font Size in the preferences, chosen from Normal to Largest, Larger and back to Normal: the
// box's title and its cases' names are drawn anew in each size at once, and back at Normal
// the box looks as it did at first.
TEST_F(VlCollectionBoxOnPage, ItsNamesFollowTheFontSizeBothWays)
{
    vl_CCollectionFrame& box = NewBox();
    ASSERT_TRUE((new vl_CNewCaseCommand(&mApp->GetDocuments()[0]->GetDocument(), *box.GetCollection(), 3, -1))->Do(true));
    // Chooses the item of Font Size in the preferences dialog from the Edit menu, and OK.
    const auto choose = [this](int item) {
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, item] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            timer->stop();
            timer->deleteLater();
            dialog->findChild<QComboBox*>(QStringLiteral("fontSize"))->setCurrentIndex(item);
            dialog->findChild<QPushButton*>(QStringLiteral("ok"))->click();
        });
        timer->start();
        QAction* preferences = nullptr;
        for (QAction* top : mApp->GetMainFrame().menuBar()->actions())
            if (top->menu() != nullptr && top->menu()->title().remove('&') == QStringLiteral("Edit")) {
                emit top->menu()->aboutToShow();
                for (QAction* action : top->menu()->actions())
                    if (action->text().remove('&').startsWith(QStringLiteral("Preferences")))
                        preferences = action;
            }
        ASSERT_NE(preferences, nullptr);
        preferences->trigger();
        QApplication::processEvents();
    };
    const qel_CRect frame = box.GetFrameInCanvas();
    const QRect area(static_cast<int>(frame.left), static_cast<int>(frame.top), static_cast<int>(frame.GetWidth()),
                     static_cast<int>(frame.GetHeight()));
    const auto shown = [this, &area] {
        QApplication::processEvents();
        return Page().grab().toImage().copy(area);
    };
    const QImage normal = shown();
    const struct {
        const char* name;
        int item;
        double size;
    } rows[] = {{"Largest", 2, 18}, {"Larger", 1, 14}, {"Normal", 0, 11}};
    QImage previous = normal;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        choose(row.item);
        ASSERT_EQ(GetStandardFonts().GetProportionalStyle().GetSize(), row.size);
        const QImage now = shown();
        EXPECT_NE(now, previous) << "drawn anew in the new size";
        previous = now;
    }
    EXPECT_EQ(previous, normal) << "back at Normal, as at first";
    EXPECT_TRUE(mAlerts.texts.empty());
}

// A box whose collection has a formula offers "Rerandomize" in its title bar. Dragged
// narrower and wider by its size box and with its collection renamed, the button and the
// collection's name both stay whole: side by side where the bar holds both, else the
// button in a row of its own under the name, above the case icons; undone, all comes
// back. The pixels of the name, as the page shows it, are the same as with no button.
TEST_F(VlCollectionBoxOnPage, ItsRerandomizeButtonAndItsNameBothReadWhole)
{
    vl_CCollectionFrame& box = NewBox();
    vl_CCollection& collection = *box.GetCollection();
    auto& document = mApp->GetDocuments()[0]->GetDocument();
    ASSERT_TRUE((new vl_CNewCaseCommand(&document, collection, 4, -1))->Do(true));
    ASSERT_TRUE((new vl_CRenameDataSourceCommand(&document, collection, qel_CString("Plants")))->Do(true));
    QApplication::processEvents();
    vl_CTitleBarButtonView& bar = *box.GetTitleBar();
    const vl_CDataSourceView& name = *bar.GetDataSourceView();
    const auto nameInk = [this, &name] {
        QApplication::processEvents();
        const qel_CRect r = name.GetFrameInCanvas();
        return Page().grab().toImage().copy(QRect(static_cast<int>(r.left), static_cast<int>(r.top),
                                                  static_cast<int>(name.GetPreferredSize().x), 20));
    };
    // The name's ink at each width, before the button is offered.
    const QImage plants = nameInk();
    vl_CollectionTest::SetAttributeFormula(collection, "r", "random()");
    QApplication::processEvents();
    const qel_CPushButtonView& button = *bar.GetButton();
    ASSERT_TRUE(button.IsShown());
    ASSERT_EQ(button.GetTitle(), "Rerandomize");

    const auto resize = [this, &box](double width) {
        const qel_CRect r = box.GetFrameInCanvas();
        const qel_CPoint from(r.right + 3, r.bottom + 3);
        std::vector<qel_CPoint> path;
        for (int step = 1; step <= 4; ++step)
            path.emplace_back(from.x + (width - box.GetSize().x) * step / 4, from.y);
        Click(Page(), QPointF(r.left + 30, r.top + 60));
        {
            CScriptedMouse mouse(path);
            Mouse(Page(), QEvent::MouseMove, QPointF(from.x, from.y), Qt::NoButton);
            Mouse(Page(), QEvent::MouseButtonPress, QPointF(from.x, from.y), Qt::LeftButton);
        }
        Mouse(Page(), QEvent::MouseButtonRelease, QPointF(path.back().x, path.back().y), Qt::LeftButton);
        QApplication::processEvents();
    };
    struct SRow {
        const char* name;
        double width;         // 0: as it is
        const char* renamed;  // null: as it is
        bool oneRow;
    };
    // Wide, narrow (the button under the name), wide again, a long name at a middle width
    // (under it), a short name there (beside it), undo of the rename (under it again).
    const SRow rows[] = {
        {"wide", 300, nullptr, true},
        {"narrow", 90, nullptr, false},
        {"wide again", 300, nullptr, true},
        {"long name", 200, "Heights of the tallest plants", false},
        {"short name", 0, "Plants", true},
        {"rename undone", 0, nullptr, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.width > 0)
            resize(row.width);
        if (row.renamed != nullptr) {
            ASSERT_TRUE((new vl_CRenameDataSourceCommand(&document, collection, qel_CString(row.renamed)))->Do(true));
        }
        if (std::string(row.name) == "rename undone")
            Key(Page(), Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
        QApplication::processEvents();
        if (row.width > 0) {
            EXPECT_NEAR(box.GetSize().x, row.width, 6) << "dragged to the width";
        }
        const qel_CRect frame = box.GetFrameInCanvas();
        const qel_CRect shownName = name.GetFrameInCanvas();
        const qel_CRect shownButton = button.GetFrameInCanvas();
        const qel_CRect corral = box.GetScroller()->GetFrameInCanvas();
        ASSERT_TRUE(button.IsShown());
        EXPECT_GE(name.GetSize().x, name.GetPreferredSize().x) << "the name at its whole width";
        EXPECT_GE(shownButton.left, frame.left) << "the button's left end inside the box";
        EXPECT_LE(shownButton.right, frame.right);
        EXPECT_EQ(shownButton.GetWidth(), button.GetPreferredSize().x);
        EXPECT_FALSE(shownName.Intersects(shownButton)) << "neither covers the other";
        EXPECT_LE(shownButton.bottom, corral.top) << "above the case icons";
        EXPECT_EQ(shownButton.top < shownName.bottom, row.oneRow) << "beside the name, or under it";
        EXPECT_EQ(box.GetTitleBarHeight(), row.oneRow ? 22 : 44);
        qel_CString now;
        collection.GetName(now);
        if (now == "Plants") {
            EXPECT_EQ(nameInk(), plants) << "the name reads as it did without the button";
        }
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Plant Heights' box sampled from its context menu, collapsed as the sample keeps it
// beside the table or opened: the new sample's box, collapsed to its name, lies where no
// other frame is, in the part of the page the user sees (it once took a place as wide as
// an unnamed box, and its name widened it over the table). Undone, the page's bytes are
// as they were; redone, the box stands where it stood.
TEST_F(VlCollectionBoxOnPage, ASampleOfABoxBesideATableGoesWhereThereIsRoom)
{
    // Rows: the box as stored (collapsed) and opened.
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "open" : "collapsed");
        CVelmoraDoc* sample = mApp->OpenDocument(QStringLiteral(QUARLO_RESOURCE_DIR "/Sample Documents/Plant Heights.qro"));
        ASSERT_NE(sample, nullptr);
        QApplication::processEvents();
        auto& content = dynamic_cast<vl_CContainerContent&>(sample->GetDocument().GetContent());
        bdl_COverlapFrameContainer& page = content.GetPage();
        const auto frames = [&] {
            std::vector<bdl_CComponentFrame*> all;
            for (bdl_CComponentFrame* f = page.GetFirstFrame(); f != nullptr; f = page.GetFrameAfter(f))
                all.push_back(f);
            return all;
        };
        const std::vector<bdl_CComponentFrame*> before = frames();
        vl_CCollectionFrame* box = nullptr;
        for (bdl_CComponentFrame* f : before)
            if (auto* found = dynamic_cast<vl_CCollectionFrame*>(f); found != nullptr && box == nullptr)
                box = found;
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->IsCollapsed());
        if (open) {
            box->Expand(qel_CPoint(75, 250));
            QApplication::processEvents();
        }
        const qel_CRect face = box->GetFrameInCanvas();
        const QPoint spot(static_cast<int>(face.left + 10), static_cast<int>(face.bottom - 10));
        // Clicked first, the box stands in front of the table, as the menu's click puts it.
        Click(sample->GetFrame()->GetView().GetPage(), QPointF(spot));
        CPageCommandDriver driver(*mApp, *sample, 1);
        const std::vector<uint8_t> unsampled = driver.Bytes();
        ChooseInContextMenu(sample->GetFrame()->GetView().GetPage(), spot, QStringLiteral("Sample Cases"));
        RunDeferredCallbacks();
        QApplication::processEvents();
        const std::vector<bdl_CComponentFrame*> after = frames();
        ASSERT_EQ(after.size(), before.size() + 1);
        bdl_CComponentFrame* made = nullptr;
        for (bdl_CComponentFrame* f : after)
            if (std::find(before.begin(), before.end(), f) == before.end())
                made = f;
        ASSERT_NE(made, nullptr);
        ASSERT_TRUE(made->IsCollapsed());
        const qel_CRect placed = made->GetFrameInCanvas();
        for (bdl_CComponentFrame* f : before) {
            qel_CRect overlap = placed;
            overlap.Intersect(f->GetFrameInCanvas());
            EXPECT_TRUE(overlap.IsNull()) << f->GetDisplayName() << " at " << f->GetFrameInCanvas().left << ","
                                          << f->GetFrameInCanvas().top << " " << f->GetFrameInCanvas().right << ","
                                          << f->GetFrameInCanvas().bottom << " meets the sample at " << placed.left
                                          << "," << placed.top << " " << placed.right << "," << placed.bottom;
        }
        const qel_CRect seen = page.GetVisiblePart();
        EXPECT_GE(placed.left, seen.left);
        EXPECT_GE(placed.top, seen.top);
        EXPECT_LE(placed.right, seen.right);
        EXPECT_LE(placed.bottom, seen.bottom);

        qel_CUndoHistory& history = sample->GetDocument().GetUndoHistory();
        history.Undo();
        QApplication::processEvents();
        EXPECT_EQ(frames().size(), before.size());
        EXPECT_EQ(driver.Bytes(), unsampled);
        history.Redo();
        RunDeferredCallbacks();
        QApplication::processEvents();
        // Redone, the sample runs again (other cases), in the box where it stood.
        const std::vector<bdl_CComponentFrame*> redone = frames();
        ASSERT_EQ(redone.size(), after.size());
        bdl_CComponentFrame* again = nullptr;
        for (bdl_CComponentFrame* f : redone)
            if (std::find(before.begin(), before.end(), f) == before.end())
                again = f;
        ASSERT_NE(again, nullptr);
        const qel_CRect redonePlace = again->GetFrameInCanvas();
        EXPECT_EQ(redonePlace.left, placed.left);
        EXPECT_EQ(redonePlace.top, placed.top);
        EXPECT_EQ(redonePlace.right, placed.right);
        EXPECT_EQ(redonePlace.bottom, placed.bottom);
        sample->GetDocument().SetChanged(false);
        sample->GetFrame()->close();
        QApplication::processEvents();
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}
