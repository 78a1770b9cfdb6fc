// A component shown in a window of its own (Object > View In Window) in the
// running program: the window goes before the component it shows, whichever way
// the component goes (its document closed, reverted, or the component cleared
// from the page), for every kind of component, while another document with
// unsaved work stays open.
#include "CPageCommandDriver.h"
#include "CQuarloAppFixture.h"
#include "qel_qt_MenuBarTestSupport.h"

#include "bdl_CComponent.h"
#include "bdl_CComponentFrame.h"
#include "bdl_CComponentWindow.h"
#include "bdl_COverlapFrameContainer.h"
#include "bdl_MDocument.h"
#include "qel_CUndoHistory.h"
#include "vl_CCaseCommands.h"
#include "vl_CCollection.h"
#include "vl_CCollectionFrame.h"
#include "vl_CToolbarWindow.h"
#include "vl_UInspectorWindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace menus = qel_qt_MenuBarTestSupport;

// Not a tool of the shelf: the picture is pasted.
constexpr qel_FourCC kPictureTool = qel_FourChar("pict");

const std::filesystem::path kSample =
    std::filesystem::path(QUARLO_RESOURCE_DIR) / "Sample Documents" / "Plant Heights.qro";

class BdlComponentWindowInProgram : public CQuarloAppFixture {
protected:
    // The program's window is the active one, as on a desktop.
    void SetUp() override
    {
        CQuarloAppFixture::SetUp();
        if (HasFatalFailure())
            return;
        mApp->GetMainFrame().activateWindow();
        QApplication::setActiveWindow(&mApp->GetMainFrame());
        QApplication::processEvents();
    }
    void TearDown() override
    {
        vl_UInspectorWindows::CloseAllInspectorWindows();
        CQuarloAppFixture::TearDown();
    }
    QMenuBar& Bar() const { return *mApp->GetMainFrame().menuBar(); }
    bool Choose(const QString& title, const QString& item) const
    {
        bool chosen = false;
        menus::Choose(Bar(), title, item, &chosen);
        return chosen;
    }
    // The enabled item of the menu whose text begins with the text (its name
    // follows), chosen by a click.
    bool ChooseStartingWith(const QString& title, const QString& start) const
    {
        QMenu* menu = menus::OpenMenu(Bar(), title);
        if (menu == nullptr)
            return false;
        for (QAction* action : menu->actions())
            if (action->isEnabled() && QString(action->text()).remove(QLatin1Char('&')).startsWith(start))
                return menus::ClickItem(Bar(), *menu, action->text().section(QLatin1Char('\t'), 0, 0));
        menus::Escape(Bar(), *menu);
        return false;
    }
    static vl_CContainerContent& ContentOf(CVelmoraDoc& document)
    {
        return dynamic_cast<vl_CContainerContent&>(document.GetDocument().GetContent());
    }
    static QWidget& PageOf(CVelmoraDoc& document) { return document.GetFrame()->GetView().GetPage(); }
    // A key typed into the document's page, as the window system sends it.
    static void Type(CVelmoraDoc& document, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&PageOf(document), key, modifiers);
        QApplication::processEvents();
    }
    // A copy of the sample of the user's own, opened.
    CVelmoraDoc* OpenCopy(const std::string& name) const
    {
        const std::filesystem::path copy = mFolder / (name + ".qro");
        std::filesystem::copy_file(kSample, copy, std::filesystem::copy_options::overwrite_existing);
        CVelmoraDoc* document = mApp->OpenDocument(QString::fromStdString(copy.string()));
        QApplication::processEvents();
        return document;
    }
    // The component the tool places at (300, 330) of the front page, as the user
    // places it: the tool pressed on the shelf, the page clicked, Escape. The
    // meter's source is chosen from the menu its tool shows; the picture is
    // pasted from the clipboard. The new frame is the page's target; null when
    // nothing was placed.
    bdl_CComponentFrame* Place(CVelmoraDoc& document, qel_FourCC tool)
    {
        bdl_COverlapFrameContainer& page = ContentOf(document).GetPage();
        const int before = ContentOf(document).CountComponents();
        if (tool == kPictureTool) {
            QImage image(60, 40, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            auto* data = new QMimeData;
            data->setData(QStringLiteral("image/png"), png);
            QApplication::clipboard()->setMimeData(data);
            page.ClearTarget();
            EXPECT_TRUE(Choose(QStringLiteral("Edit"), QStringLiteral("Paste Picture")));
        } else {
            // The meter's source menu is answered with its first source (one the
            // program lists whether or not a device is there).
            QTimer chooser;
            chooser.setInterval(5);
            QObject::connect(&chooser, &QTimer::timeout, [&chooser] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (menu == nullptr)
                    return;
                chooser.stop();
                for (QAction* action : menu->actions())
                    if (!action->isSeparator() && action->isEnabled() && action->menu() == nullptr) {
                        action->trigger();
                        break;
                    }
                menu->close();
            });
            chooser.start();
            mApp->GetMainFrame().GetToolShelf().GetToolAction(tool)->trigger();
            Mouse(PageOf(document), QEvent::MouseMove, QPointF(300, 330), Qt::NoButton);
            Click(PageOf(document), QPointF(300, 330));
            QApplication::processEvents();
            chooser.stop();
            Type(document, Qt::Key_Escape);
        }
        if (ContentOf(document).CountComponents() != before + 1)
            return nullptr;
        return page.GetTarget();
    }
    // Object > View In Window for the page's target; the component's window (null
    // when none opened).
    bdl_CComponentWindow* ViewInWindow(CVelmoraDoc& document, bdl_CComponentFrame& frame)
    {
        ContentOf(document).GetPage().SetTarget(&frame);
        mApp->GetMainFrame().GetDocumentArea().setActiveSubWindow(document.GetFrame());
        EXPECT_TRUE(Choose(QStringLiteral("Object"), QStringLiteral("View In Window")));
        QApplication::processEvents();
        return bdl_CComponentWindow::Find(frame.GetComponent());
    }
    // Answers the next question with the button of the role.
    static void Answer(QMessageBox::StandardButton button)
    {
        WhenModal([button](QWidget& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            if (box != nullptr && box->button(button) != nullptr)
                box->button(button)->click();
            else
                static_cast<QDialog&>(dialog).reject();
        });
    }
    static void DeleteClosed()
    {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
};

// Every kind of component, shown in a window of its own, then its document
// closed with Ctrl+W (changes discarded), reverted from its file, or the
// component cleared with Edit > Delete: the window closes first, the program
// goes on, and the other document keeps its unsaved text box. A cleared
// component comes back with Undo, without its window.
TEST_F(BdlComponentWindowInProgram, ClosesBeforeItsComponentGoes)
{
    // Each kind of component, by the tool that places it (the picture is pasted);
    // a text box is never shown in a window of its own.
    struct SKind {
        const char* name;
        qel_FourCC tool;
        qel_FourCC component;
    };
    const SKind kinds[] = {
        {"collection", qel_FourChar("tfcl"), qel_FourChar("DCol")},
        {"case table", qel_FourChar("tftb"), qel_FourChar("TblC")},
        {"graph", qel_FourChar("tfgb"), qel_FourChar("graf")},
        {"summary table", qel_FourChar("tfmt"), qel_FourChar("StTb")},
        {"estimate", qel_FourChar("tfes"), qel_FourChar("stes")},
        {"test", qel_FourChar("tfht"), qel_FourChar("stts")},
        {"model", qel_FourChar("tflm"), qel_FourChar("stes")},
        {"slider", qel_FourChar("tfsl"), qel_FourChar("slid")},
        {"meter", qel_FourChar("tfme"), qel_FourChar("MtrC")},
        {"picture", kPictureTool, qel_FourChar("pict")},
    };
    enum class EEnd { kClose, kRevert, kClear };
    const std::pair<EEnd, const char*> ends[] = {{EEnd::kClose, "close"},
                                                 {EEnd::kRevert, "revert"},
                                                 {EEnd::kClear, "clear"}};

    // The other document: untitled, with a text box not yet saved.
    CVelmoraDoc& other = *mApp->GetDocuments()[0];
    ASSERT_NE(Place(other, qel_FourChar("tftx")), nullptr);
    ASSERT_TRUE(other.GetDocument().IsChanged());

    for (const SKind& kind : kinds) {
        for (const auto& [end, endName] : ends) {
            SCOPED_TRACE(std::string(kind.name) + ", " + endName);
            const std::string name = qel_FourCharText(kind.tool) + "-" + endName;
            CVelmoraDoc* document = OpenCopy(name);
            ASSERT_NE(document, nullptr);
            bdl_CComponentFrame* frame = Place(*document, kind.tool);
            ASSERT_NE(frame, nullptr);
            bdl_CComponent* component = frame->GetComponent();
            ASSERT_NE(component, nullptr);
            EXPECT_EQ(component->GetArchiveID(), kind.component);
            const int placed = ContentOf(*document).CountComponents();
            if (end == EEnd::kRevert) {
                Type(*document, Qt::Key_S, Qt::ControlModifier);
                ASSERT_FALSE(document->GetDocument().IsChanged());
            }
            bdl_CComponentWindow* window = ViewInWindow(*document, *frame);
            ASSERT_NE(window, nullptr);
            QPointer<QWidget> shown = dynamic_cast<QWidget*>(&window->GetWindow());
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(shown->isVisible());
            QApplication::processEvents();

            switch (end) {
            case EEnd::kClose:
                mApp->GetMainFrame().GetDocumentArea().setActiveSubWindow(document->GetFrame());
                Answer(QMessageBox::Discard);
                Type(*document, Qt::Key_W, Qt::ControlModifier);
                DeleteClosed();
                EXPECT_EQ(mApp->GetDocuments().size(), 1u);
                break;
            case EEnd::kRevert:
                // A nudge of the target by an arrow key is a change to revert.
                mApp->GetMainFrame().GetDocumentArea().setActiveSubWindow(document->GetFrame());
                ContentOf(*document).GetPage().SetTarget(frame);
                Type(*document, Qt::Key_Right);
                ASSERT_TRUE(document->GetDocument().IsChanged());
                Answer(QMessageBox::Ok);
                EXPECT_TRUE(Choose(QStringLiteral("File"), QStringLiteral("Revert")));
                DeleteClosed();
                EXPECT_FALSE(document->GetDocument().IsChanged());
                EXPECT_EQ(ContentOf(*document).CountComponents(), placed) << "the saved one comes back";
                break;
            case EEnd::kClear: {
                mApp->GetMainFrame().GetDocumentArea().setActiveSubWindow(document->GetFrame());
                ContentOf(*document).GetPage().SetTarget(frame);
                ASSERT_TRUE(ChooseStartingWith(QStringLiteral("Object"), QStringLiteral("Delete")));
                DeleteClosed();
                EXPECT_EQ(ContentOf(*document).CountComponents(), placed - 1);
                EXPECT_EQ(shown, nullptr) << "the window goes with the component";
                Type(*document, Qt::Key_Z, Qt::ControlModifier);
                EXPECT_EQ(ContentOf(*document).CountComponents(), placed);
                EXPECT_EQ(bdl_CComponentWindow::Find(
                              ContentOf(*document).GetComponents().FindComponent(component->GetID())),
                          nullptr);
                break;
            }
            }
            EXPECT_EQ(shown, nullptr) << "the window is gone";
            if (end != EEnd::kClose) {
                document->GetDocument().SetChanged(false);
                document->GetFrame()->close();
                DeleteClosed();
            }
            ASSERT_EQ(mApp->GetDocuments().size(), 1u);
            EXPECT_TRUE(other.GetDocument().IsChanged()) << "the other document keeps its work";
            EXPECT_EQ(ContentOf(other).CountComponents(), 1);
        }
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Agrees to every question and records the alerts.
class CAgreeingAlerts : public qel_MAlertPresenter {
public:
    void ShowAlert(qel_EAlertKind /*kind*/, const qel_CString& text) override { texts.push_back(text); }
    bool ShowStandardAlert(const qel_SAlertRequest& request) override
    {
        texts.push_back(request.text);
        return true;
    }
    std::vector<std::string> texts;
};

// The sample's collection shown in a window of its own, cases added, then File > Revert
// Collection: the collection goes back to the saved cases, and its window, still open,
// shows them.
TEST_F(BdlComponentWindowInProgram, ShowsTheRevertedCollection)
{
    CVelmoraDoc* document = OpenCopy("revert-collection");
    ASSERT_NE(document, nullptr);
    bdl_COverlapFrameContainer& page = ContentOf(*document).GetPage();
    vl_CCollectionFrame* box = nullptr;
    for (bdl_CComponentFrame* f = page.GetFirstFrame(); f != nullptr; f = page.GetFrameAfter(f))
        if (auto* found = dynamic_cast<vl_CCollectionFrame*>(f); found != nullptr && box == nullptr)
            box = found;
    ASSERT_NE(box, nullptr);
    vl_CCollection& collection = *box->GetCollection();
    const int32_t saved = collection.GetCaseCount();
    bdl_CComponentWindow* window = ViewInWindow(*document, *box);
    ASSERT_NE(window, nullptr);
    QPointer<QWidget> shown = dynamic_cast<QWidget*>(&window->GetWindow());
    ASSERT_TRUE((new vl_CNewCaseCommand(&document->GetDocument(), collection, 3, -1))->Do(true));
    ASSERT_EQ(collection.GetCaseCount(), saved + 3);
    auto* own = dynamic_cast<vl_CCollectionFrame*>(window->GetFrame());
    ASSERT_NE(own, nullptr);

    CAgreeingAlerts agree;
    qel_MAlertPresenter* previous = qel_MAlertPresenter::Install(&agree);
    page.SetTarget(box);
    const bool chosen = Choose(QStringLiteral("File"), QStringLiteral("Revert Collection..."));
    QApplication::processEvents();
    qel_MAlertPresenter::Install(previous);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(box->GetCollection()->GetCaseCount(), saved);
    ASSERT_NE(shown, nullptr) << "the window stays";
    own = dynamic_cast<vl_CCollectionFrame*>(bdl_CComponentWindow::Find(box->GetComponent())->GetFrame());
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own->GetCollection(), nullptr);
    EXPECT_EQ(own->GetCollection()->GetCaseCount(), saved);
    shown->repaint();
    QApplication::processEvents();
    document->GetDocument().SetChanged(false);
    document->GetFrame()->close();
    DeleteClosed();
    EXPECT_EQ(shown, nullptr);
}

} // namespace
