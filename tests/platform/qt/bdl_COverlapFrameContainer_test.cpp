// New objects on the real page: wherever the page is scrolled, objects pasted or made from
// the Object menu come into the part of the page the user sees, beside the selected object
// or the one made last, and never over its edge.
#include "CQuarloAppFixture.h"
#include "bdl_COverlapFrameContainer.h"
#include "vl_CCollectionFrame.h"
#include "vl_CTableFrame.h"
#include "vl_CToolbarWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

class BdlNewObjectsInView : public CQuarloAppFixture {
protected:
    CVelmoraView& View() const { return mApp->GetMainFrame().GetActiveChild()->GetView(); }
    bdl_COverlapFrameContainer& PageFrames() const { return Content().GetPage(); }
    std::vector<bdl_CComponentFrame*> Frames() const
    {
        std::vector<bdl_CComponentFrame*> frames;
        for (bdl_CComponentFrame* frame = PageFrames().GetFirstFrame(); frame != nullptr;
             frame = PageFrames().GetFrameAfter(frame))
            frames.push_back(frame);
        return frames;
    }
    // The frames the action adds, in the page's order.
    std::vector<bdl_CComponentFrame*> Added(const std::function<void()>& action) const
    {
        const std::vector<bdl_CComponentFrame*> before = Frames();
        action();
        QApplication::processEvents();
        std::vector<bdl_CComponentFrame*> added;
        for (bdl_CComponentFrame* frame : Frames())
            if (std::find(before.begin(), before.end(), frame) == before.end())
                added.push_back(frame);
        return added;
    }
    // The part of the page the scroll area shows, as the scroll bars say.
    qel_CRect Visible() const
    {
        const double left = View().horizontalScrollBar()->value();
        const double top = View().verticalScrollBar()->value();
        return qel_CRect(left, top, left + View().viewport()->width(), top + View().viewport()->height());
    }
    void Place(qel_FourCC tool, QPointF point)
    {
        mApp->GetMainFrame().GetToolShelf().GetToolAction(tool)->trigger();
        Click(Page(), point);
        QApplication::processEvents();
    }
    // The item of Object > New whose text is given, after the menus' update pass.
    QAction* NewItem(const QString& text) const
    {
        for (QAction* top : mApp->GetMainFrame().menuBar()->actions()) {
            QMenu* menu = top->menu();
            if (menu == nullptr || menu->title().remove(QLatin1Char('&')) != QStringLiteral("Object"))
                continue;
            emit menu->aboutToShow();
            for (QAction* item : menu->actions())
                if (item->menu() != nullptr && item->text().remove(QLatin1Char('&')) == QStringLiteral("New")) {
                    emit item->menu()->aboutToShow();
                    for (QAction* inner : item->menu()->actions())
                        if (inner->text().remove(QLatin1Char('&')) == text)
                            return inner;
                }
        }
        return nullptr;
    }
    // Every frame lies in view and overlaps no other: the new ones are checked against all.
    void ExpectInViewAndApart(const std::vector<bdl_CComponentFrame*>& added) const
    {
        const qel_CRect visible = Visible();
        for (const bdl_CComponentFrame* frame : added) {
            const qel_CRect shown = frame->GetFrameInCanvas();
            EXPECT_TRUE(visible.ContainsRect(shown))
                << shown.left << "," << shown.top << " - " << shown.right << "," << shown.bottom << " outside "
                << visible.left << "," << visible.top << " - " << visible.right << "," << visible.bottom;
            for (const bdl_CComponentFrame* other : Frames()) {
                if (other != frame) {
                    EXPECT_FALSE(other->GetFrameInCanvas().Intersects(shown));
                }
            }
        }
    }
    static bool Beside(const bdl_CComponentFrame& frame, const bdl_CComponentFrame& anchor)
    {
        const qel_CRect a = anchor.GetFrameInCanvas();
        const qel_CRect f = frame.GetFrameInCanvas();
        const bool right = f.left >= a.right && f.top == a.top;
        const bool below = f.top >= a.bottom && f.left == a.left;
        return right || below;
    }
};

// Spreadsheet text pasted onto a scrolled page: its collection and table come into view,
// the table beside its collection.
TEST_F(BdlNewObjectsInView, PastedTextAndItsTableComeIntoView)
{
    Place(qel_FourChar("tfcl"), QPointF(700, 300));
    ScrollPageTo(500, 250);
    Click(Page(), QPointF(520, 500));
    ASSERT_EQ(PageFrames().GetTarget(), nullptr);
    QGuiApplication::clipboard()->setText(QStringLiteral("height\tname\n1.5\tAnn\n1.25\tBob\n"));
    const std::vector<bdl_CComponentFrame*> added =
        Added([this] { Key(Page(), Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16")); });
    ASSERT_EQ(added.size(), 2u);
    auto* box = dynamic_cast<vl_CCollectionFrame*>(added[0]);
    auto* table = dynamic_cast<vl_CTableFrame*>(added[1]);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(table, nullptr);
    ExpectInViewAndApart(added);
    EXPECT_TRUE(Beside(*table, *box));
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Object > New, one kind after another on a scrolled page: each new object comes into
// view beside the one before it (which the user selected), and once the view is full the
// next still lies inside it.
TEST_F(BdlNewObjectsInView, ObjectNewPutsEachObjectInViewBesideTheSelection)
{
    Place(qel_FourChar("tftx"), QPointF(650, 400));
    ScrollPageTo(420, 300);
    bdl_CComponentFrame* previous = Frames().back();
    PageFrames().SetTarget(previous);
    const char* const kinds[] = {"New Collection", "New Graph", "New Summary Table", "New Slider", "New Text"};
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        QAction* item = NewItem(QString::fromLatin1(kind));
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        const std::vector<bdl_CComponentFrame*> added = Added([item] { item->trigger(); });
        ASSERT_EQ(added.size(), 1u);
        ExpectInViewAndApart(added);
        if (previous->GetFrameInCanvas().right < Visible().right - 100) {
            EXPECT_TRUE(Beside(*added[0], *previous));
        }
        previous = added[0];
        PageFrames().SetTarget(previous);
    }
    // A view with no room left: the next object still comes inside it.
    for (int i = 0; i < 4; ++i) {
        QAction* item = NewItem(QStringLiteral("New Graph"));
        ASSERT_NE(item, nullptr);
        const std::vector<bdl_CComponentFrame*> added = Added([item] { item->trigger(); });
        ASSERT_EQ(added.size(), 1u);
        EXPECT_TRUE(Visible().ContainsRect(added[0]->GetFrameInCanvas()));
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

} // namespace
