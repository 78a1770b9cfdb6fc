// The graph on a real document window: made with the tool shelf's graph tool, drawn on the
// page, saved, opened again and undone.
#include "CChildFrame.h"
#include "CQuarloAppFixture.h"
#include "CMainFrame.h"
#include "CVelmoraApp.h"
#include "CVelmoraDoc.h"
#include "CVelmoraView.h"
#include "bdl_COverlapFrameContainer.h"
#include "bdl_MDocument.h"
#include "qel_CUndoHistory.h"
#include "qel_CStdColors.h"
#include "qel_CFileSpec.h"
#include "qel_UAlerts.h"
#include "qel_qt_DrawingTestSupport.h"
#include "vl_CContainerContent.h"
#include "vl_CDocument.h"
#include "vl_CGraphComponent.h"
#include "vl_CGraphFrame.h"
#include "vl_CTitleBarView.h"
#include "vl_CToolbarWindow.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The program started headless on its own documents, its preferences in a folder of the
// test and its alerts recorded.
class VlGraphOnPage : public CQuarloAppFixture {
protected:
    CChildFrame* Active() const { return mApp->GetMainFrame().GetActiveChild(); }
    static vl_CContainerContent& Content(CVelmoraDoc& document)
    {
        return dynamic_cast<vl_CContainerContent&>(document.GetDocument().GetContent());
    }
    // Arms the graph tool and places a graph with the mouse at the point.
    void PlaceGraph(QWidget& page, QPointF point)
    {
        mApp->GetMainFrame().GetToolShelf().GetToolAction(qel_FourChar("tfgb"))->trigger();
        Mouse(page, QEvent::MouseMove, point, Qt::NoButton);
        Mouse(page, QEvent::MouseButtonPress, point, Qt::LeftButton);
        Mouse(page, QEvent::MouseButtonRelease, point, Qt::LeftButton);
    }
    static QImage Shown(QWidget& page)
    {
        QApplication::processEvents();
        return page.grab().toImage();
    }
    // The bounding box of the pixels of the rectangle that pass the test; empty for none.
    template <class Test>
    static QRect Where(const QImage& image, const QRect& rect, Test test)
    {
        QRect found;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (test(image.pixelColor(x, y)))
                    found |= QRect(x, y, 1, 1);
        return found;
    }

};

}  // namespace

// The graph tool makes a graph and its frame at the default size on the 5-unit grid; the
// empty frame shows its title bar across the top in the panel face with the source's
// placeholder in white at its left, and nothing below it; undo takes the graph away.
TEST_F(VlGraphOnPage, GraphToolMakesAGraphWithItsTitleBar)
{
    CVelmoraDoc* document = mApp->GetDocuments()[0];
    QWidget& page = Active()->GetView().GetPage();
    PlaceGraph(page, QPointF(42, 61));
    vl_CContainerContent& content = Content(*document);
    ASSERT_EQ(content.CountComponents(), 1);
    auto* graph = dynamic_cast<vl_CGraphComponent*>(content.GetComponents().GetFirstComponent());
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetName(), "Graph 1");
    auto* frame = dynamic_cast<vl_CGraphFrame*>(content.GetPage().GetFirstFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->GetFrameInCanvas().Equals(qel_CRect(40, 60, 340, 305)));

    const int title = static_cast<int>(vl_CTitleBarView::GetStdHeight());
    const QColor face = [] {
        const qel_CColor entry = GetColorScheme().GetEntry(9);
        return QColor(entry.GetRed8(), entry.GetGreen8(), entry.GetBlue8());
    }();
    ASSERT_NE(face, QColor(Qt::white));
    const QImage image = Shown(page);
    const QRect strip(40, 60, 300, title);
    // The face fills the bar from the end of the source's name to the pop-up.
    const QRect faced = Where(image, strip, [&](const QColor& c) { return c == face; });
    EXPECT_EQ(faced.top(), 60);
    EXPECT_EQ(faced.bottom(), 60 + title - 1);
    EXPECT_EQ(faced.right(), 339);
    EXPECT_GT(faced.left(), 40);
    EXPECT_LT(faced.left(), 140);
    // The placeholder "no data": dark text on white at the bar's left.
    const QRect source(40, 60, faced.left() - 40, title);
    EXPECT_FALSE(Where(image, source, [](const QColor& c) { return qGray(c.rgb()) < 128; }).isEmpty());
    EXPECT_FALSE(Where(image, source, [](const QColor& c) { return c == QColor(Qt::white); }).isEmpty());
    // Below the bar the graph views draw the empty graph: the line under the bar across the
    // frame, the plot area's right edge and, at the bottom, the empty horizontal axis.
    const QRect ink = Where(image, QRect(40, 60 + title, 300, 245 - title),
                            [](const QColor& c) { return qGray(c.rgb()) < 128; });
    EXPECT_EQ(ink.top(), 60 + title);
    EXPECT_EQ(ink.left(), 40);
    EXPECT_EQ(ink.right(), 339);
    EXPECT_GT(ink.bottom(), 60 + 245 - 40);
    EXPECT_TRUE(mAlerts.texts.empty());

    document->GetDocument().GetUndoHistory().Undo();
    EXPECT_EQ(content.CountComponents(), 0);
    EXPECT_EQ(content.CountFrames(), 0);
}

// Saved and opened again, the page holds the graph in its graph frame at its place.
TEST_F(VlGraphOnPage, SavedGraphOpensAgainInItsFrame)
{
    CVelmoraDoc* document = mApp->GetDocuments()[0];
    PlaceGraph(Active()->GetView().GetPage(), QPointF(102, 21));
    ASSERT_EQ(Content(*document).CountComponents(), 1);
    const std::filesystem::path saved = mFolder / "graph.qro";
    document->GetDocument().SaveAs(qel_CFileSpec(saved.string()));
    ASSERT_TRUE(std::filesystem::exists(saved));
    document->GetDocument().SetChanged(false);
    EXPECT_TRUE(Active()->close());
    QApplication::processEvents();

    CVelmoraDoc* reopened = mApp->OpenDocument(QString::fromStdString(saved.string()));
    ASSERT_NE(reopened, nullptr);
    vl_CContainerContent& again = Content(*reopened);
    ASSERT_EQ(again.CountComponents(), 1);
    auto* graph = dynamic_cast<vl_CGraphComponent*>(again.GetComponents().GetFirstComponent());
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetName(), "Graph 1");
    ASSERT_EQ(again.CountFrames(), 1);
    auto* frame = dynamic_cast<vl_CGraphFrame*>(again.GetPage().GetFirstFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->GetFrameInCanvas().Equals(qel_CRect(100, 20, 400, 265)));
    EXPECT_EQ(frame->GetGraphContent(), graph->GetGraphContent());
    EXPECT_TRUE(mAlerts.texts.empty());
}
