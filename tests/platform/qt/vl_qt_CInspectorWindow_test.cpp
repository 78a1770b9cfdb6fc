#include "vl_qt_CInspectorWindow.h"

#include "CQuarloAppFixture.h"
#include "qel_CIdleTaskList.h"
#include "qel_CTask.h"

#include <QKeyEvent>
#include <QMdiArea>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A task that runs until cancelled.
class CAnimation : public qel_CTask {
public:
    CAnimation() : qel_CTask(1000, false) {}
    bool CanCancel() const override { return true; }
    void Step() override {}
};

using VlQtInspectorWindowTest = CQuarloAppFixture;

TEST_F(VlQtInspectorWindowTest, IsNeverSmallerThan100By100)
{
    vl_qt_CInspectorWindow inspector(&mApp->GetMainFrame(), mApp->GetMainFrame().GetActiveChild(),
                                     QStringLiteral("Inspector"));
    inspector.resize(40, 300);
    EXPECT_EQ(inspector.size(), QSize(100, 300));
    inspector.resize(300, 20);
    EXPECT_EQ(inspector.size(), QSize(300, 100));
}

// Escape cancels the animations before the inspector hears the key.
TEST_F(VlQtInspectorWindowTest, EscapeCancelsTheIdleTasksFirst)
{
    vl_qt_CInspectorWindow inspector(&mApp->GetMainFrame(), nullptr, QStringLiteral("Inspector"));
    CAnimation animation;
    qel_CIdleTaskList::Instance().AddTask(&animation);
    std::vector<std::string> heard;
    inspector.SetKeyListener([&](QKeyEvent& event) {
        heard.push_back(std::to_string(event.key() == Qt::Key_Escape) + " " + std::to_string(animation.GetStatus()));
    });
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&inspector, &letter);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&inspector, &escape);
    qel_CIdleTaskList::Instance().RemoveTask(&animation);
    EXPECT_EQ(heard, (std::vector<std::string>{"0 " + std::to_string(qel_CTask::kRunning),
                                               "1 " + std::to_string(qel_CTask::kCancelled)}));
}

// Activating an inspector brings its document's window forward as the active one; moves
// and resizes are reported.
TEST_F(VlQtInspectorWindowTest, ActivatesItsDocumentAndReportsItsBounds)
{
    QMdiSubWindow* first = mApp->GetMainFrame().GetActiveChild();
    mApp->NewDocument();
    ASSERT_NE(mApp->GetMainFrame().GetActiveChild(), first);
    vl_qt_CInspectorWindow inspector(&mApp->GetMainFrame(), first, QStringLiteral("Inspector"));
    std::vector<QRect> bounds;
    inspector.SetBoundsListener([&bounds](const QRect& rect) { bounds.push_back(rect); });
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&inspector, &activate);
    EXPECT_EQ(mApp->GetMainFrame().GetActiveChild(), first);
    inspector.show();
    QApplication::processEvents();
    bounds.clear();
    inspector.setGeometry(QRect(50, 60, 200, 150));
    QApplication::processEvents();
    ASSERT_FALSE(bounds.empty());
    EXPECT_EQ(bounds.back(), inspector.frameGeometry());
    EXPECT_EQ(inspector.geometry(), QRect(50, 60, 200, 150));
}

} // namespace
