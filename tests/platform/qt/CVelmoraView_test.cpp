#include "CVelmoraView.h"

#include "CQuarloAppFixture.h"
#include "qel_UClock.h"
#include "qel_UServices.h"
#include "bdl_CComponent.h"
#include "bdl_CComponentFrame.h"
#include "bdl_COverlapFrameContainer.h"
#include "bdl_CTextComponent.h"
#include "qel_CMFSView.h"
#include "qel_SMFSStyle.h"

#include <QAction>
#include <QClipboard>
#include <QMimeData>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CFakeClock : public qel_MClock {
public:
    double GetMilliseconds() const override { return mNow; }
    double mNow = 5000;
};

// The page of a 400 by 300 document window with a text box at (800, 800), scrolled by the tracker's points near the
// visible part's edges with the clock driven by the test.
class CVelmoraViewAutoScrollTest : public CQuarloAppFixture {
protected:
    void SetUp() override
    {
        CQuarloAppFixture::SetUp();
        CChildFrame* frame = mApp->GetMainFrame().GetActiveChild();
        frame->showNormal();
        frame->resize(400, 300);
        // A text box far down and right gives the page room to scroll.
        ASSERT_TRUE(Content().CreateComponent(qel_FourChar("text"), 800, 800));
        QApplication::processEvents();
        View().UpdateScrollSizes();
    }
    CVelmoraView& View() const { return mApp->GetMainFrame().GetActiveChild()->GetView(); }
    // Offers a point at the visible part's (x, y) after ms.
    bool At(double ms, double x, double y)
    {
        mClock.mNow += ms;
        const double left = View().horizontalScrollBar()->value();
        const double top = View().verticalScrollBar()->value();
        return Page().AutoScroll(qel_CPoint(left + x, top + y));
    }

    CFakeClock mClock;
    qel_StInstalled<qel_MClock> mInstalled{&mClock};
};

TEST_F(CVelmoraViewAutoScrollTest, ScrollsALineAfterTheWaitThenRepeats)
{
    QScrollBar& vertical = *View().verticalScrollBar();
    QScrollBar& horizontal = *View().horizontalScrollBar();
    ASSERT_GT(vertical.maximum(), 45);
    const double bottom = View().viewport()->height() - 3;
    EXPECT_TRUE(At(0, 100, bottom));
    EXPECT_TRUE(At(650, 100, bottom));
    EXPECT_EQ(vertical.value(), 0);
    EXPECT_TRUE(At(1, 100, bottom));
    EXPECT_EQ(vertical.value(), CVelmoraView::kLineStep);
    EXPECT_TRUE(At(76, 100, bottom));
    EXPECT_EQ(vertical.value(), 2 * CVelmoraView::kLineStep);
    EXPECT_EQ(horizontal.value(), 0);
    // Into the bottom-right corner: a new wait, then both ways at once.
    const double right = View().viewport()->width() - 3;
    EXPECT_TRUE(At(100, right, bottom));
    EXPECT_TRUE(At(651, right, bottom));
    EXPECT_EQ(vertical.value(), 3 * CVelmoraView::kLineStep);
    EXPECT_EQ(horizontal.value(), CVelmoraView::kLineStep);
}

TEST_F(CVelmoraViewAutoScrollTest, DoesNotScrollPastTheTopOrFromTheMiddle)
{
    EXPECT_FALSE(At(0, 100, 3)) << "nothing above the top to scroll to";
    EXPECT_FALSE(At(1000, 100, 3));
    EXPECT_FALSE(At(1000, 100, 100));
    EXPECT_EQ(View().verticalScrollBar()->value(), 0);
    EXPECT_EQ(View().horizontalScrollBar()->value(), 0);
}

} // namespace

namespace {

// The menu bar's menu with the title, and the action of its first item whose text starts
// with item (in submenus too); null when there is none.
QAction* FindAction(QMenuBar& bar, const QString& menu, const QString& item)
{
    for (QAction* title : bar.actions()) {
        if (title->text().remove(QLatin1Char('&')) != menu || title->menu() == nullptr)
            continue;
        std::vector<QMenu*> menus{title->menu()};
        while (!menus.empty()) {
            QMenu* shown = menus.back();
            menus.pop_back();
            emit shown->aboutToShow();
            for (QAction* action : shown->actions()) {
                if (action->menu() != nullptr)
                    menus.push_back(action->menu());
                else if (action->text().startsWith(item))
                    return action;
            }
        }
    }
    return nullptr;
}

using CVelmoraViewMenuTest = CQuarloAppFixture;

// The Object menu on an empty page: New makes what it names, Delete is disabled until a
// frame is active, and then removes it as one undo step.
TEST_F(CVelmoraViewMenuTest, MakesAndDeletesComponentsFromTheObjectMenu)
{
    QMenuBar& bar = *mApp->GetMainFrame().menuBar();
    // Each look-up runs the menus' update pass, which makes their actions anew.
    QAction* estimate = FindAction(bar, QStringLiteral("Object"), QStringLiteral("Interval Estimate"));
    ASSERT_NE(estimate, nullptr);
    EXPECT_TRUE(estimate->isEnabled());
    QAction* meter = FindAction(bar, QStringLiteral("Object"), QStringLiteral("New Meter"));
    ASSERT_NE(meter, nullptr);
    EXPECT_TRUE(meter->isEnabled()) << "the meter layer makes meters";
    QAction* remove = FindAction(bar, QStringLiteral("Object"), QStringLiteral("Delete Object"));
    ASSERT_NE(remove, nullptr);
    EXPECT_FALSE(remove->isEnabled());
    QAction* newText = FindAction(bar, QStringLiteral("Object"), QStringLiteral("New Text"));
    ASSERT_NE(newText, nullptr);
    EXPECT_TRUE(newText->isEnabled());
    newText->trigger();
    QApplication::processEvents();
    ASSERT_EQ(Content().CountComponents(), 1);
    bdl_COverlapFrameContainer& page = Content().GetPage();
    page.SetTarget(page.GetFirstFrame());
    page.AddToSelection(page.GetFirstFrame());
    qel_CString name;
    page.GetFirstFrame()->GetComponent()->GetDisplayName(name, 1);
    remove = FindAction(bar, QStringLiteral("Object"), QStringLiteral("Delete "));
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->text().toStdString(), "Delete " + std::string(name));
    ASSERT_TRUE(remove->isEnabled());
    remove->trigger();
    EXPECT_EQ(Content().CountComponents(), 0);
    Key(Page(), Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    EXPECT_EQ(Content().CountComponents(), 1);
    EXPECT_TRUE(mAlerts.texts.empty());
}

// The Object menu's text submenus serve the text box being edited: chosen from the menu
// bar, a size makes the selected text redraw at that size and is marked, and Undo puts
// the text back as it was drawn. Without a text box being edited they are disabled.
TEST_F(CVelmoraViewMenuTest, TextSizeFromTheMenuBarRedrawsTheTextAndUndoes)
{
    QMenuBar& bar = *mApp->GetMainFrame().menuBar();
    QAction* size = FindAction(bar, QStringLiteral("Object"), QStringLiteral("24"));
    ASSERT_NE(size, nullptr);
    EXPECT_FALSE(size->isEnabled()) << "no text box is being edited";
    QAction* bold = FindAction(bar, QStringLiteral("Object"), QStringLiteral("Bold"));
    ASSERT_NE(bold, nullptr);
    EXPECT_FALSE(bold->isEnabled());

    FindAction(bar, QStringLiteral("Object"), QStringLiteral("New Text"))->trigger();
    QApplication::processEvents();
    auto* frame = dynamic_cast<bdl_CTextFrame*>(Content().GetPage().GetFirstFrame());
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->IsEditing());
    for (const char c : std::string("hello"))
        Key(Page(), Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
    FindAction(bar, QStringLiteral("Edit"), QStringLiteral("Select All"))->trigger();
    const qel_CRect r = frame->GetFrameInCanvas();
    const QRect box(int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top));
    const auto dark = [&] {
        QApplication::processEvents();
        return DarkPixels(Page().grab().toImage(), box);
    };
    const int plain = dark();
    ASSERT_GT(plain, 20);

    size = FindAction(bar, QStringLiteral("Object"), QStringLiteral("24"));
    ASSERT_NE(size, nullptr);
    ASSERT_TRUE(size->isEnabled());
    EXPECT_FALSE(size->isChecked());
    size->trigger();
    EXPECT_EQ(frame->GetEditView()->GetSelectionStyle()[qel_SMFSStyle::kSize], 24);
    const int larger = dark();
    EXPECT_GT(larger, plain * 3 / 2);
    EXPECT_TRUE(FindAction(bar, QStringLiteral("Object"), QStringLiteral("24"))->isChecked());
    EXPECT_TRUE(FindAction(bar, QStringLiteral("Object"), QStringLiteral("Bold"))->isEnabled());

    Key(Page(), Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    EXPECT_EQ(frame->GetEditView()->GetSelectionStyle()[qel_SMFSStyle::kSize], 11);
    EXPECT_EQ(dark(), plain);
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Preferences in the Edit menu opens the preferences dialog over the program's
// preferences; Cancel leaves them.
TEST_F(CVelmoraViewMenuTest, OpensThePreferencesFromTheEditMenu)
{
    QAction* preferences = FindAction(*mApp->GetMainFrame().menuBar(), QStringLiteral("Edit"),
                                      QStringLiteral("Preferences..."));
    ASSERT_NE(preferences, nullptr);
    ASSERT_TRUE(preferences->isEnabled());
    QString caption;
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, &caption] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        caption = dialog->windowTitle();
        timer->stop();
        timer->deleteLater();
        dialog->reject();
    });
    timer->start();
    preferences->trigger();
    EXPECT_EQ(caption.toStdString(), "Quarlo Preferences");
}

} // namespace

namespace {

// Copy As Picture of the active frame, then Paste Picture onto the page with nothing
// active: a picture component of the frame's size, taken back by one undo.
TEST_F(CVelmoraViewMenuTest, CopiesAFrameAsPictureAndPastesItAsOne)
{
    QMenuBar& bar = *mApp->GetMainFrame().menuBar();
    ASSERT_TRUE(Content().CreateComponent(qel_FourChar("DCol"), 40, 40));
    QApplication::processEvents();
    bdl_COverlapFrameContainer& page = Content().GetPage();
    bdl_CComponentFrame* collection = page.GetFirstFrame();
    const qel_CRect box = collection->GetFrameInCanvas();
    page.ClearTarget();
    QAction* copy = FindAction(bar, QStringLiteral("Edit"), QStringLiteral("Copy As Picture"));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isEnabled()) << "nothing active";
    page.SetTarget(collection);
    copy = FindAction(bar, QStringLiteral("Edit"), QStringLiteral("Copy As Picture"));
    ASSERT_TRUE(copy->isEnabled());
    copy->trigger();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->hasFormat(QStringLiteral("image/png")));

    // With the collection active, Paste is the collection's; with nothing active it pastes
    // the picture.
    page.ClearTarget();
    QAction* paste = FindAction(bar, QStringLiteral("Edit"), QStringLiteral("Paste Picture"));
    ASSERT_NE(paste, nullptr);
    ASSERT_TRUE(paste->isEnabled());
    paste->trigger();
    ASSERT_EQ(Content().CountComponents(), 2);
    bdl_CComponentFrame* picture = page.GetTarget();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetComponent()->GetArchiveID(), qel_FourChar("pict"));
    const qel_CRect placed = picture->GetFrameInCanvas();
    EXPECT_EQ(placed.right - placed.left, box.right - box.left);
    EXPECT_EQ(placed.bottom - placed.top, box.bottom - box.top);
    Key(Page(), Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    EXPECT_EQ(Content().CountComponents(), 1);
    EXPECT_TRUE(mAlerts.texts.empty());
}

} // namespace
