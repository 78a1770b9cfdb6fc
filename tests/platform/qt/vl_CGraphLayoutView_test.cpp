// The graphs of the sample documents as the program shows them on a real window, headless:
// the Plant Heights dot plot split by feed, each category's stacked dots over its label and
// clear of the axis line; the Town Weather scatter plot with a least-squares line and its
// residual plot below, both plots starting at the same x so that their shared horizontal
// axis puts a value at one x in both.
#include "CQuarloAppFixture.h"
#include "bdl_COverlapFrameContainer.h"
#include "qel_CSystemEvent.h"
#include "vl_CAxisView.h"
#include "vl_CAxisWrapperView.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CCollection.h"
#include "vl_CCollectionFrame.h"
#include "vl_CContainerContent.h"
#include "vl_CDotPlot.h"
#include "vl_CDotPlotView.h"
#include "vl_CGraph.h"
#include "vl_CGraphFrame.h"
#include "vl_CGraphLayoutView.h"
#include "vl_CGraphView.h"
#include "vl_CPlotView.h"
#include "vl_CPlotWrapperView.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class VlSampleGraphsOnPage : public CQuarloAppFixture {
protected:
    // Opens the sample document; its first graph frame.
    vl_CGraphFrame* OpenSampleGraph(const char* name)
    {
        CVelmoraDoc* document =
            mApp->OpenDocument(QStringLiteral(QUARLO_RESOURCE_DIR "/Sample Documents/") + QString::fromUtf8(name));
        if (document == nullptr)
            return nullptr;
        auto& content = dynamic_cast<vl_CContainerContent&>(document->GetDocument().GetContent());
        bdl_COverlapFrameContainer& page = content.GetPage();
        for (bdl_CComponentFrame* frame = page.GetFirstFrame(); frame != nullptr; frame = page.GetFrameAfter(frame))
            if (auto* graph = dynamic_cast<vl_CGraphFrame*>(frame))
                return graph;
        return nullptr;
    }
    QImage Shown() const
    {
        QApplication::processEvents();
        return Page().grab().toImage();
    }
    static QRect ToQRect(const qel_CRect& r)
    {
        return QRect(static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.GetWidth()),
                     static_cast<int>(r.GetHeight()));
    }
    // The mean x of the pixels in the rectangle that the test accepts; NaN for none.
    template <class F>
    static double MeanX(const QImage& image, const QRect& rect, F accepts)
    {
        double sum = 0;
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (accepts(QColor(image.pixel(x, y)))) {
                    sum += x;
                    ++count;
                }
        return count > 0 ? sum / count : NAN;
    }
    // The columns of the rectangle holding a dark pixel, left to right.
    static std::vector<int> DarkColumns(const QImage& image, const QRect& rect)
    {
        std::vector<int> columns;
        for (int x = rect.left(); x <= rect.right(); ++x)
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                if (qGray(image.pixel(x, y)) < 100) {
                    columns.push_back(x);
                    break;
                }
        return columns;
    }
};

}  // namespace

// Plant Heights: height up, split across by feed, stacked as a new dot plot is. In each
// cell the dots (their grey fill) sit over the cell's label (its ink), both on the cell's
// centre; the "none" dots, in the first cell, keep clear of the vertical axis line. Rows:
// the document as saved (no two dots share a place), and with three "none" plants at 9.9,
// whose stack of three is centred on its cell while the other cells keep their dots
// centred too.
TEST_F(VlSampleGraphsOnPage, ADotPlotSplitByCategoriesCentresEachCellsDotsOverItsLabel)
{
    vl_CGraphFrame* frame = OpenSampleGraph("Plant Heights.qro");
    ASSERT_NE(frame, nullptr);
    auto& layout = dynamic_cast<vl_CGraphLayoutView&>(*frame->GetLayoutView());
    vl_CGraphView& graph = *layout.GetMainGraphView();
    auto* dots = dynamic_cast<vl_CSimpleDotPlotView*>(graph.GetPlotWrapper()->GetPlotView(0));
    ASSERT_NE(dots, nullptr);
    ASSERT_TRUE(dynamic_cast<vl_CSimpleDotPlot&>(*dots->GetPlot()).IsStacked());
    vl_CAxisView* cells = graph.GetAxisView(0);
    ASSERT_NE(cells, nullptr);
    ASSERT_EQ(cells->GetCellCount(), 3);
    auto* heights = dynamic_cast<vl_CCellLinearAxisView*>(graph.GetAxisView(1));
    ASSERT_NE(heights, nullptr);
    vl_CCollection* plants = nullptr;
    bdl_COverlapFrameContainer& page = dynamic_cast<vl_CContainerContent&>(
        mApp->GetDocuments().back()->GetDocument().GetContent()).GetPage();
    for (bdl_CComponentFrame* f = page.GetFirstFrame(); f != nullptr && plants == nullptr; f = page.GetFrameAfter(f))
        if (auto* collection = dynamic_cast<vl_CCollectionFrame*>(f))
            plants = collection->GetCollection();
    ASSERT_NE(plants, nullptr);
    vl_CAttributeReference height;
    ASSERT_TRUE(plants->FindAttribute("height", height, false));

    const auto dotFill = [](const QColor& c) { return c.red() == c.green() && c.red() > 120 && c.red() < 200; };
    const auto ink = [](const QColor& c) { return qGray(c.rgb()) < 128; };
    const char* names[] = {"none", "strong", "weak"};
    for (const bool stack : {false, true}) {
        SCOPED_TRACE(stack ? "a stack of three" : "as saved");
        if (stack)
            for (int32_t plant : {1, 2})
                plants->SetNumber(plant, height, 9.9);
        const QImage shown = Shown();
        const QRect plot = ToQRect(dots->GetFrameInCanvas());
        const QRect axis = ToQRect(cells->GetFrameInCanvas());
        for (int cell = 0; cell < 3; ++cell) {
            SCOPED_TRACE(names[cell]);
            const int left = plot.left() + cell * plot.width() / 3;
            const int right = plot.left() + (cell + 1) * plot.width() / 3 - 1;
            const double centre = (left + right) / 2.0;
            // The plot's frame and the axis line and ticks are left out.
            const QRect column(QPoint(left, plot.top() + 2), QPoint(right, plot.bottom() - 2));
            const double dotsAt = MeanX(shown, column, dotFill);
            const double labelAt = MeanX(shown, QRect(QPoint(left, axis.top() + 5), QPoint(right, axis.top() + 18)), ink);
            ASSERT_FALSE(std::isnan(dotsAt));
            ASSERT_FALSE(std::isnan(labelAt));
            // A stack's dots and a lone dot beside it (11.8 with three at 9.9) pull the
            // mean of the first cell a little off its centre.
            EXPECT_NEAR(dotsAt, centre, 2.5);
            EXPECT_NEAR(labelAt, centre, 3.0);
            EXPECT_NEAR(dotsAt, labelAt, 3.0);
        }
        // Nothing of a dot within the first pixels beside the axis line.
        const QRect besideAxis(QPoint(plot.left(), plot.top() + 2), QPoint(plot.left() + 4, plot.bottom() - 2));
        EXPECT_TRUE(std::isnan(MeanX(shown, besideAxis, dotFill)));
        if (!stack)
            continue;
        // The row of the three dots at 9.9 spreads evenly about the first cell's centre.
        const double y = heights->LocalToCanvas(qel_CPoint(0, heights->ValueToPixel(9.9))).y;
        const int third = plot.width() / 3;
        const QRect row(QPoint(plot.left(), static_cast<int>(y) - 1), QPoint(plot.left() + third - 1, static_cast<int>(y) + 1));
        EXPECT_NEAR(MeanX(shown, row, dotFill), plot.left() + (third - 1) / 2.0, 1.5);
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Town Weather: rainfall against temperature. A least-squares line and its residual plot
// (the graph commands), then the residual plot's vertical axis labels (down to -15) ask
// for more room than the main plot's: both strips take the wider room, the two plots
// start at the same x, and the shared horizontal axis draws its ticks at the same x under
// both.
TEST_F(VlSampleGraphsOnPage, AResidualPlotSharesItsGraphsHorizontalAxisToThePixel)
{
    vl_CGraphFrame* frame = OpenSampleGraph("Town Weather.qro");
    ASSERT_NE(frame, nullptr);
    auto& layout = dynamic_cast<vl_CGraphLayoutView&>(*frame->GetLayoutView());
    ASSERT_TRUE(DeliverCommand(frame, qel_CMenuEvent(9448, 1, 1, nullptr)));
    ASSERT_TRUE(DeliverCommand(frame, qel_CMenuEvent(9462, 1, 1, nullptr)));
    vl_CGraphView& main = *layout.GetMainGraphView();
    ASSERT_NE(layout.GetSecondGraphView(), nullptr);
    vl_CGraphView& residual = *layout.GetSecondGraphView();
    EXPECT_EQ(residual.GetGraph()->GetAxis(0), main.GetGraph()->GetAxis(0)) << "the borrowed axis";
    EXPECT_NE(main.GetAxisWrapper(1)->GetThickness(), residual.GetAxisWrapper(1)->GetThickness())
        << "their labels ask for different room";

    const QImage shown = Shown();
    const QRect mainPlot = ToQRect(main.GetPlotWrapper()->GetFrameInCanvas());
    const QRect residualPlot = ToQRect(residual.GetPlotWrapper()->GetFrameInCanvas());
    EXPECT_EQ(residualPlot.left(), mainPlot.left());
    EXPECT_EQ(residualPlot.right(), mainPlot.right());
    // The tick marks: the top rows of each horizontal axis strip, below the axis line.
    const auto ticks = [&](vl_CGraphView& view) {
        const QRect strip = ToQRect(view.GetAxisView(0)->GetFrameInCanvas());
        return DarkColumns(shown, QRect(QPoint(mainPlot.left() + 2, strip.top() + 2),
                                        QPoint(mainPlot.right() - 2, strip.top() + 3)));
    };
    const std::vector<int> mainTicks = ticks(main);
    EXPECT_GE(mainTicks.size(), 5u);
    EXPECT_EQ(ticks(residual), mainTicks);
    // A value maps to one x in both.
    const auto xOf = [](vl_CGraphView& view, double value) {
        auto* axis = dynamic_cast<vl_CCellLinearAxisView*>(view.GetAxisView(0));
        return axis != nullptr ? axis->LocalToCanvas(qel_CPoint(axis->ValueToPixel(value), 0)).x : NAN;
    };
    EXPECT_EQ(xOf(residual, 10.0), xOf(main, 10.0));
    EXPECT_TRUE(mAlerts.texts.empty());
}
