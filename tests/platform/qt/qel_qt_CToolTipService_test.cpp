#include "qel_qt_CToolTipService.h"

#include "qel_qt_ControlTestSupport.h"

#include "qel_CString.h"
#include "qel_UServices.h"

#include <QHelpEvent>
#include <QToolTip>

#include <gtest/gtest.h>

#include <string>

namespace {

// A panel (10, 10)-(110, 90) with the tip "Panel", a child at (20, 20)-(60, 50) in it
// with "Child", and a hidden view at (70, 20)-(90, 40) in it with "Hidden".
class QelqtToolTipService : public CControlWindowTest {
protected:
    QelqtToolTipService()
    {
        panel = new qel_CSuperView(Root(), qel_CRect(10, 10, 110, 90), 0);
        panel->SetToolTip("Panel");
        child = new qel_CView(panel, qel_CRect(20, 20, 60, 50), 0);
        child->SetToolTip("Child");
        hidden = new qel_CView(panel, qel_CRect(70, 20, 90, 40), 0);
        hidden->SetToolTip("Hidden");
        hidden->SetShown(false);
    }
    ~QelqtToolTipService() override { QToolTip::hideText(); }

    std::string TipAt(double x, double y) const
    {
        return qel_qt_CToolTipService::FindTipText(window, QPointF(x, y)).toStdString();
    }

    // Qt's tool-tip request at the window point; the text shown then ("" when the window
    // declined the request, Qt's sign for no tip there).
    std::string Ask(int x, int y)
    {
        QHelpEvent help(QEvent::ToolTip, QPoint(x, y), window.mapToGlobal(QPoint(x, y)));
        QApplication::sendEvent(&window, &help);
        if (!help.isAccepted()) {
            return std::string();
        }
        EXPECT_TRUE(QToolTip::isVisible());
        return QToolTip::text().toStdString();
    }

    qel_qt_CToolTipService service;
    qel_CSuperView* panel = nullptr;
    qel_CView* child = nullptr;
    qel_CView* hidden = nullptr;
};

} // namespace

// The tip under a point is the innermost active one: a child's over its panel's, the panel's
// where the child's hidden sibling lies, none outside (rectangles are half-open).
TEST_F(QelqtToolTipService, AnswersTheInnermostTipAtAPoint)
{
    struct SRow {
        const char* name;
        double x;
        double y;
        const char* tip;
    };
    const SRow rows[] = {
        {"in the child", 40, 40, "Child"},
        {"the child's top-left pixel", 30, 30, "Child"},
        {"just past the child's right edge", 70, 40, "Panel"},
        {"over the hidden view", 85, 35, "Panel"},
        {"the panel's last pixel", 109.5, 89.5, "Panel"},
        {"outside", 110, 50, ""},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TipAt(row.x, row.y), row.tip);
    }

    hidden->SetShown(true);
    EXPECT_EQ(TipAt(85, 35), "Hidden");
    child->SetLocation(qel_CPoint(0, 0));
    EXPECT_EQ(TipAt(30, 30), "Child");
    EXPECT_EQ(TipAt(55, 55), "Panel") << "the tip moved with the child";
    delete child;
    EXPECT_EQ(TipAt(20, 20), "Panel") << "gone with its view";
    panel->SetToolTip("");
    EXPECT_EQ(TipAt(20, 20), "");
}

// Qt's request shows the tip through QToolTip, and hides it where there is none.
TEST_F(QelqtToolTipService, ShowsTheTipWhenQtAsks)
{
    EXPECT_EQ(Ask(40, 40), "Child");
    EXPECT_EQ(Ask(20, 80), "Panel");
    EXPECT_EQ(Ask(150, 95), "");
}

// Tips of views made while no service was installed show once their view shows again.
TEST_F(QelqtToolTipService, TipsMadeBeforeTheServiceShowOnceTheirViewMoves)
{
    auto* late = new qel_CView(Root(), qel_CRect(120, 10, 150, 30), 0);
    {
        const qel_StInstalled<qel_MToolTipService> none(nullptr);
        late->SetToolTip("Late");
    }
    EXPECT_EQ(TipAt(130, 20), "");
    late->SetLocation(qel_CPoint(121, 10));
    EXPECT_EQ(TipAt(130, 20), "Late");
}
