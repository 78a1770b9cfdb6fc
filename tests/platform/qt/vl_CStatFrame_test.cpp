// A test object on a real document window: made with the tool shelf beside a collection
// and its case table, an attribute dragged from the table's header onto a role of the
// test, the test recomputing as the data change, its kind switched from the title bar's
// pop-up; each change undone.
#include "CChildFrame.h"
#include "CQuarloAppFixture.h"
#include "qel_qt_MenuBarTestSupport.h"
#include "vl_UInspectorWindows.h"
#include "vl_qt_CInspectorWindow.h"
#include "CMainFrame.h"
#include "CVelmoraApp.h"
#include "CVelmoraDoc.h"
#include "CVelmoraView.h"
#include "DropTestSupport.h"
#include "ViewTestSupport.h"
#include "bdl_CComponentWindow.h"
#include "bdl_COverlapFrameContainer.h"
#include "qel_CDequeSink.h"
#include "qel_CControlText.h"
#include "qel_CControlTextView.h"
#include "qel_CDragReference.h"
#include "qel_CDropHandler.h"
#include "qel_CMenuBar.h"
#include "qel_CScrollerView.h"
#include "qel_CStdFonts.h"
#include "qel_CSpecialViews.h"
#include "qel_CSystemEvent.h"
#include "qel_CTable.h"
#include "qel_CTableControlText.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableLayoutHelper.h"
#include "qel_CTableView.h"
#include "qel_CUndoHistory.h"
#include "qel_CWriteStream.h"
#include "qel_SDragSourceRecord.h"
#include "qel_UAlerts.h"
#include "qel_UDeferredCommands.h"
#include "qel_UInterchangeFormats.h"
#include "qel_UMFSClipboard.h"
#include "qel_qt_CEventServices.h"
#include "qel_qt_DrawingTestSupport.h"
#include "vl_CAnovaTableView.h"
#include "vl_CAttributePanel.h"
#include "vl_CCaseTableColHeaderView.h"
#include "vl_CCaseTableView.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CCollection.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionFrame.h"
#include "vl_CContainerContent.h"
#include "vl_CDataElement.h"
#include "vl_CDocument.h"
#include "vl_CFormulaValue.h"
#include "vl_CStatComponent.h"
#include "vl_CStatContent.h"
#include "vl_CStatFrame.h"
#include "vl_CStatMenuHandler.h"
#include "vl_CStatModel.h"
#include "vl_CStatView.h"
#include "vl_CTableFrame.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CFormula.h"
#include "vl_CFilterCommands.h"
#include "vl_CFormulaBarView.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_CNamespace.h"
#include "vl_CFunctionPlotView.h"
#include "vl_CGraph.h"
#include "vl_CGraphComponent.h"
#include "vl_CGraphContent.h"
#include "vl_CGraphLayoutView.h"
#include "vl_CGraphFrame.h"
#include "vl_CPlot.h"
#include "vl_CStatGraph.h"
#include "vl_CStatGraphHolder.h"
#include "vl_CStatTestHypothesis.h"
#include "vl_CMultipleRegression.h"
#include "vl_CMultipleRegressionView.h"
#include "vl_CPlotSpec.h"
#include "vl_CAxisView.h"
#include "vl_CAxisWrapperView.h"
#include "vl_CGraphView.h"
#include "vl_CPlotWrapperView.h"
#include "vl_CPlotView.h"
#include "vl_CRibbonChartView.h"
#include "vl_CChiSquare.h"
#include "vl_CMTModel.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_CSpecPanelView.h"
#include "vl_COperandNugget.h"
#include "vl_CTestMean.h"
#include "vl_CTitleBarView.h"
#include "vl_CToolbarWindow.h"
#include "vl_PageFrameTestSupport.h"
#include "vl_StatFrameTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QScrollBar>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The program started headless with a collection of x = 4.1, 5.3, 3.8, 6.2, 5.0, 4.7 and
// y = 1 ... 6 on its page, its case table below it and a hypothesis test at the right.
class VlStatTestOnPage : public CQuarloAppFixture {
protected:
    void SetUp() override
    {
        CQuarloAppFixture::SetUp();
        if (HasFatalFailure())
            return;
        mDocument = mApp->GetDocuments()[0];
        Place(qel_FourChar("tfcl"), QPointF(20, 20));
        auto* collectionFrame = dynamic_cast<vl_CCollectionFrame*>(Content().GetPage().GetFirstFrame());
        ASSERT_NE(collectionFrame, nullptr);
        mCollection = collectionFrame->GetCollection();
        vl_TestSupport::AddSixCasesOfXAndY(*mCollection, mX, mY);
        Place(qel_FourChar("tftb"), QPointF(20, 160));
        Place(qel_FourChar("tfht"), QPointF(420, 20));
        mTable = FindFrame<vl_CTableFrame>();
        mFrame = FindFrame<vl_CStatFrame>();
        ASSERT_NE(mTable, nullptr);
        ASSERT_NE(mFrame, nullptr);
        ASSERT_NE(mFrame->GetStatView(), nullptr);
    }
    vl_CContainerContent& Content() const
    {
        return dynamic_cast<vl_CContainerContent&>(mDocument->GetDocument().GetContent());
    }
    qel_CUndoHistory& History() const { return mDocument->GetDocument().GetUndoHistory(); }
    vl_CStatModel& Model() const { return mFrame->GetStatContent()->GetModel(); }
    template <class F>
    F* FindFrame() const
    {
        return vl_TestSupport::FirstFrameOf<F>(Content().GetPage());
    }
    void Place(qel_FourCC tool, QPointF point)
    {
        mApp->GetMainFrame().GetToolShelf().GetToolAction(tool)->trigger();
        Click(Page(), point);
    }
    // What the case table's header offers when the column's name is dragged: its 'DCar'
    // bytes and its drag-source record.
    CItemsDrag HeaderDrag(int32_t column)
    {
        auto& header = dynamic_cast<vl_CCaseTableColHeaderView&>(*mTable->GetTableView()->GetColumnHeaderView());
        const qel_CRect cell = header.LocalToCanvas(header.GetCellRect(qel_STableCell(column, 0)));
        Click(Page(), QPointF((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        header.WriteFormat(stream, qel_FourChar("DCar"));
        qel_SDragSourceRecord record;
        header.GetTargetRecord(record);
        const auto recordBytes = record.ToBytes();
        return CItemsDrag({{{qel_FourChar("DCar"), std::string(sink.GetBytes().begin(), sink.GetBytes().end())},
                            {qel_UInterchangeFormats::kDragSourceFormat,
                             std::string(reinterpret_cast<const char*>(recordBytes.data()), recordBytes.size())}}});
    }
    // Drops on the role's row of the fixture's test.
    bool DropOnRole(int32_t role, CItemsDrag drag) { return vl_TestSupport::DropOnRole(*mFrame, role, drag); }
    // Chooses the kind from the pop-up of the frame (the fixture's test when none is given).
    bool ChooseKind(const qel_CString& name, vl_CStatFrame* frame = nullptr)
    {
        return vl_TestSupport::ChooseKind(frame != nullptr ? *frame : *mFrame, name);
    }
    // Places a model object from the tool shelf at the point; its frame, the page's last
    // estimate frame.
    vl_CStatEstimateFrame* PlaceModel(QPointF at)
    {
        Place(qel_FourChar("tflm"), at);
        vl_CStatEstimateFrame* model = nullptr;
        for (bdl_CComponentFrame* frame = Content().GetPage().GetFirstFrame(); frame != nullptr;
             frame = Content().GetPage().GetFrameAfter(frame))
            if (auto* found = dynamic_cast<vl_CStatEstimateFrame*>(frame))
                model = found;
        return model;
    }
    // Test Mean of x against a null mean of 4.2 (a t of 1.84, inside the t tests' range)
    // with its statistic graph shown; the graph's frame, or null.
    vl_CGraphFrame* ShowTestMeanGraph()
    {
        if (!ChooseKind("Test Mean") || !DropOnRole(0, HeaderDrag(0)))
            return nullptr;
        dynamic_cast<vl_CTestMean&>(Model().GetTest()).GetNullMean().SetNumericValue(4.2);
        if (!DeliverCommand(mFrame, qel_CMenuEvent(10984, 1, 1, nullptr)))
            return nullptr;
        return FindFrame<vl_CGraphFrame>();
    }
    // Saves the document as the file in the test folder, closes its window and opens the
    // file again; the frame becomes the reopened document's test.
    ::testing::AssertionResult SaveAndReopen(const std::string& file)
    {
        const std::filesystem::path saved = mFolder / file;
        WhenModal([&](QWidget& modal) {
            auto* dialog = qobject_cast<QFileDialog*>(&modal);
            ASSERT_NE(dialog, nullptr);
            dialog->selectFile(QString::fromStdString(saved.string()));
            static_cast<QDialog*>(dialog)->accept();
        });
        if (!mDocument->DoFileSaveAs() || !std::filesystem::exists(saved))
            return ::testing::AssertionFailure() << "not saved as " << saved;
        if (!mApp->GetMainFrame().GetActiveChild()->close())
            return ::testing::AssertionFailure() << "not closed";
        QApplication::processEvents();
        mDocument = mApp->OpenDocument(QString::fromStdString(saved.string()));
        if (mDocument == nullptr)
            return ::testing::AssertionFailure() << "not opened again";
        mFrame = FindFrame<vl_CStatFrame>();
        if (mFrame == nullptr)
            return ::testing::AssertionFailure() << "no test after opening";
        return ::testing::AssertionSuccess();
    }
    std::string RoleNames(int32_t role) const { return vl_TestSupport::RoleNames(Model(), role); }
    CVelmoraDoc* mDocument = nullptr;
    vl_CCollection* mCollection = nullptr;
    vl_CAttributeReference mX, mY;
    vl_CTableFrame* mTable = nullptr;
    vl_CStatFrame* mFrame = nullptr;
};

// The first view of the class in the tree under the view.
template <class V>
V* FindView(qel_CView* view)
{
    if (auto* found = dynamic_cast<V*>(view))
        return found;
    if (auto* super = dynamic_cast<qel_CSuperView*>(view))
        for (size_t i = 0; i < super->CountSubviews(); ++i)
            if (V* found = FindView<V>(super->GetSubview(i)))
                return found;
    return nullptr;
}

// Dark pixels inside the view's frame on the page (text darker than grey).
int DarkPixelsIn(const QImage& image, const qel_CView& view)
{
    const qel_CRect r = view.GetFrameInCanvas();
    int count = 0;
    for (int y = static_cast<int>(r.top) + 1; y < static_cast<int>(r.bottom) - 1; ++y)
        for (int x = static_cast<int>(r.left) + 1; x < static_cast<int>(r.right) - 1; ++x)
            count += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    return count;
}

}  // namespace

TEST_F(VlStatTestOnPage, AHeaderDraggedOntoARoleAssignsItAndTheTestFollowsTheData)
{
    vl_CStatView& view = *mFrame->GetStatView();
    EXPECT_FALSE(view.GetAttributePanel()->IsShown()) << "the empty test has no roles";
    ASSERT_TRUE(ChooseKind("Test Mean"));
    ASSERT_TRUE(view.GetAttributePanel()->IsShown());
    EXPECT_EQ(view.GetKindPopup()->GetCurrentText(), "Test Mean");
    EXPECT_EQ(RoleNames(0), "unassigned");
    QApplication::processEvents();
    const int emptyRow = DarkPixelsIn(Page().grab().toImage(), *view.GetAttributePanel());
    EXPECT_GT(emptyRow, 50) << "the row's text is drawn";

    // x from the table's header onto the attribute's row: one undo step.
    ASSERT_TRUE(DropOnRole(0, HeaderDrag(0)));
    EXPECT_EQ(RoleNames(0), "x");
    auto* test = dynamic_cast<vl_CTestMean*>(&Model().GetTest());
    ASSERT_NE(test, nullptr);
    // R: x <- c(4.1, 5.3, 3.8, 6.2, 5.0, 4.7); mean(x); length(x)
    EXPECT_EQ(test->GetSampleCount().GetNumericValue(), 6.0);
    EXPECT_NEAR(test->GetSampleMean().GetNumericValue(), 4.85, 1e-13);
    QApplication::processEvents();
    const int named = DarkPixelsIn(Page().grab().toImage(), *view.GetAttributePanel());
    EXPECT_GT(named, 50);
    EXPECT_LT(named, emptyRow) << "the row shows \"x\" where it showed \"unassigned\"";

    // A value changed in the collection: the test computes again.
    vl_CDataElement value;
    value.SetReal(10.1);
    mCollection->SetValue(0, mX, value);
    EXPECT_NEAR(test->GetSampleMean().GetNumericValue(), 5.85, 1e-13);  // R: mean(replace(x, 1, 10.1))
    value.SetReal(4.1);
    mCollection->SetValue(0, mX, value);

    // y dropped on the same role replaces x; one undo brings x back, another empties it.
    ASSERT_TRUE(DropOnRole(0, HeaderDrag(1)));
    EXPECT_EQ(RoleNames(0), "y");
    test = dynamic_cast<vl_CTestMean*>(&Model().GetTest());
    ASSERT_NE(test, nullptr);
    EXPECT_NEAR(test->GetSampleMean().GetNumericValue(), 3.5, 1e-13);
    History().Undo();
    EXPECT_EQ(RoleNames(0), "x");
    test = dynamic_cast<vl_CTestMean*>(&Model().GetTest());
    ASSERT_NE(test, nullptr);
    EXPECT_NEAR(test->GetSampleMean().GetNumericValue(), 4.85, 1e-13);
    History().Undo();
    EXPECT_EQ(RoleNames(0), "unassigned");
    History().Redo();
    EXPECT_EQ(RoleNames(0), "x");
    EXPECT_TRUE(mAlerts.texts.empty());
}

TEST_F(VlStatTestOnPage, AnAttributeDraggedOutOfARoleOffersItsName)
{
    ASSERT_TRUE(ChooseKind("Test Mean"));
    ASSERT_TRUE(DropOnRole(0, HeaderDrag(0)));
    vl_CAttributePanel& panel = *mFrame->GetStatView()->GetAttributePanel();
    const qel_CRect row = panel.LocalToCanvas(panel.GetRowRect(0));
    // A press that does not move selects the role without dragging.
    Click(Page(), QPointF(row.left + 20, (row.top + row.bottom) / 2));
    EXPECT_EQ(Model().GetSelectedRole(), 0);
    std::vector<qel_FourCC> formats;
    panel.GetOfferedFormats(formats);
    EXPECT_EQ(formats, (std::vector<qel_FourCC>{qel_FourChar("DCar"), qel_FourChar("Qtxt")}));
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    panel.WriteFormat(stream, qel_FourChar("Qtxt"));
    EXPECT_NE(std::string(sink.GetBytes().begin(), sink.GetBytes().end()).find('x'), std::string::npos);

    // Dropped on the second role of a comparison, the same attribute goes there too.
    ASSERT_TRUE(ChooseKind("Compare Means"));
    qel_CDequeSink drag;
    qel_CWriteStream dragStream(drag, true);
    panel.WriteFormat(dragStream, qel_FourChar("DCar"));
    ASSERT_GT(drag.GetBytes().size(), 0u);
    ASSERT_TRUE(DropOnRole(1, CItemsDrag({{{qel_FourChar("DCar"),
                                            std::string(drag.GetBytes().begin(), drag.GetBytes().end())}}})));
    EXPECT_EQ(RoleNames(1), "x");
}

// The distribution of Student's t with 5 degrees of freedom, the observed t of x against
// mu0 = 4.2 shaded in both tails. R: t.test(x, mu = 4.2)$statistic is 1.842165654;
// dt(c(0, 2.5, 3.5, 1.6), 5) is 0.3796067, 0.0333262, 0.0092444, 0.1098193 (the heights
// the rows below stay under or rise above).
TEST_F(VlStatTestOnPage, TheStatisticGraphShadesTheTailsBeyondTheObservedStatistic)
{
    ASSERT_TRUE(ChooseKind("Test Mean"));
    ASSERT_TRUE(DropOnRole(0, HeaderDrag(0)));
    auto* test = dynamic_cast<vl_CTestMean*>(&Model().GetTest());
    ASSERT_NE(test, nullptr);
    test->GetNullMean().SetNumericValue(4.2);
    ASSERT_NEAR(test->FindOperand("upper")->GetValue().GetReal(), 1.842165654, 1e-9);

    ASSERT_TRUE(DeliverCommand(mFrame, qel_CMenuEvent(10984, 1, 1, nullptr)));
    auto* graphFrame = FindFrame<vl_CGraphFrame>();
    ASSERT_NE(graphFrame, nullptr);
    vl_CStatGraphHolder& holder = mFrame->GetStatContent()->GetGraphHolder();
    ASSERT_NE(dynamic_cast<vl_CStatTestGraph*>(holder.GetGraph()), nullptr);
    vl_CGraph& graph = graphFrame->GetGraphContent()->GetGraph();
    vl_CPlot* plot = graph.GetFirstPlot();
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->GetClassID(), kPlotKindFunction);
    ASSERT_NE(plot->GetStoredFormulaOfKind(qel_FourChar("pfun"), 0, false), nullptr);
    vl_CFormula typed;
    typed.TypeText("tDensity(x,df)");
    EXPECT_EQ(plot->GetStoredFormulaOfKind(qel_FourChar("pfun"), 0, false)->GetText(), typed.GetText());
    // The curve's formula names the test's quantities in the plot's namespace.
    vl_CFormula* curve = plot->GetCompiledFormulaOfKind(qel_FourChar("pfun"), 0, false);
    ASSERT_NE(curve, nullptr);
    vl_CFormula* upper = plot->GetCompiledFormulaOfKind(qel_FourChar("vupr"), 0, false);
    ASSERT_NE(upper, nullptr);
    EXPECT_NEAR(upper->EvaluateReal(-1), 1.842165654, 1e-9);
    // The axes show the t test's ranges exactly, without a data plot's margins.
    auto* horizontal = dynamic_cast<vl_CCellLinearAxis*>(graph.GetAxis(0));
    auto* vertical = dynamic_cast<vl_CCellLinearAxis*>(graph.GetAxis(1));
    ASSERT_NE(horizontal, nullptr);
    ASSERT_NE(vertical, nullptr);
    EXPECT_EQ(horizontal->GetLowerBound(), -4);
    EXPECT_EQ(horizontal->GetUpperBound(), 4);
    EXPECT_EQ(vertical->GetLowerBound(), 0);
    EXPECT_EQ(vertical->GetUpperBound(), 0.4);

    QApplication::processEvents();
    auto* view = FindView<vl_CFunctionPlotView>(graphFrame->GetLayoutView());
    ASSERT_NE(view, nullptr);
    const QImage shown = Page().grab().toImage();
    const auto pixel = [&](double x, double y) {
        double px = 0, py = 0;
        view->GetSpace().ValuesToPoint(x, y, px, py);
        const qel_CPoint at = view->LocalToCanvas(qel_CPoint(px, py));
        return shown.pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    };
    const QRgb shade = qRgb(160, 160, 160);
    // Halfway up under the curve: shaded in both tails, clear in the middle and above.
    struct SRow {
        const char* name;
        double x, y;
        bool shaded;
    };
    const SRow rows[] = {
        {"upper tail", 2.5, 0.015, true},
        {"lower tail", -2.5, 0.015, true},
        {"far upper tail", 3.5, 0.0046, true},
        {"middle", 0.0, 0.19, false},
        {"just inside the upper bound", 1.6, 0.05, false},
        {"above the curve in the tail", 2.5, 0.2, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pixel(row.x, row.y) == shade, row.shaded);
    }

    // "greater than": only the upper tail stays shaded once the test computes again.
    test->GetChoice().SetNumericValue(2);
    QApplication::processEvents();
    const QImage greater = Page().grab().toImage();
    const auto pixelIn = [&](const QImage& image, double x, double y) {
        double px = 0, py = 0;
        view->GetSpace().ValuesToPoint(x, y, px, py);
        const qel_CPoint at = view->LocalToCanvas(qel_CPoint(px, py));
        return image.pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    };
    EXPECT_EQ(pixelIn(greater, 2.5, 0.015), shade);
    EXPECT_NE(pixelIn(greater, -2.5, 0.015), shade);

    // The empty test has no statistic: a null graph object takes over and empties the curve;
    // undo brings the test and its curve back.
    ASSERT_TRUE(ChooseKind("Empty Test"));
    EXPECT_NE(dynamic_cast<vl_CNullStatGraph*>(holder.GetGraph()), nullptr);
    ASSERT_EQ(graph.GetFirstPlot(), plot);
    EXPECT_TRUE(plot->GetStoredFormulaOfKind(qel_FourChar("pfun"), 0, false)->IsEmpty());
    History().Undo();
    EXPECT_NE(dynamic_cast<vl_CStatTestGraph*>(holder.GetGraph()), nullptr);
    EXPECT_EQ(plot->GetStoredFormulaOfKind(qel_FourChar("pfun"), 0, false)->GetText(), typed.GetText());
}

// A t far out in the tail (-4.29 for two groups of three, 4 degrees of freedom) is beyond
// the t tests' -4 to 4: the graph's axis is widened to hold it, so that both tails beyond
// it are shaded on the page and nothing between them; when the data move the statistic
// further out the axis follows, and it does not narrow when the statistic comes back in.
TEST_F(VlStatTestOnPage, TheStatisticGraphsAxisHoldsAStatisticFarInTheTail)
{
    vl_CAttributeReference group;
    mCollection->AddAttribute(group, "g", 0);
    const auto setGroups = [&](const double (&xs)[6]) {
        for (int32_t i = 0; i < 6; ++i) {
            vl_CDataElement value;
            value.SetReal(xs[i]);
            mCollection->SetValue(i, mX, value);
            value.SetString(i < 3 ? "a" : "b");
            mCollection->SetValue(i, group, value);
        }
    };
    setGroups({1, 2, 3, 4.5, 5.5, 6.5});
    ASSERT_TRUE(ChooseKind("Compare Means"));
    ASSERT_TRUE(DropOnRole(0, HeaderDrag(0)));
    ASSERT_TRUE(DropOnRole(1, HeaderDrag(2)));
    const double t = Model().GetTest().FindOperand("tValue")->GetNumericValue();
    ASSERT_NEAR(t, -3.5 / std::sqrt(2.0 / 3.0), 1e-9);

    ASSERT_TRUE(DeliverCommand(mFrame, qel_CMenuEvent(10984, 1, 1, nullptr)));
    auto* graphFrame = FindFrame<vl_CGraphFrame>();
    ASSERT_NE(graphFrame, nullptr);
    // Tall, so that the thin tails take whole pixels.
    graphFrame->SetSize(qel_CPoint(400, 420));
    vl_CGraph& graph = graphFrame->GetGraphContent()->GetGraph();
    auto* horizontal = dynamic_cast<vl_CCellLinearAxis*>(graph.GetAxis(0));
    ASSERT_NE(horizontal, nullptr);
    EXPECT_EQ(horizontal->GetLowerBound(), -6);
    EXPECT_EQ(horizontal->GetUpperBound(), 6);

    QApplication::processEvents();
    auto* view = FindView<vl_CFunctionPlotView>(graphFrame->GetLayoutView());
    ASSERT_NE(view, nullptr);
    // The window draws only what it shows: the whole plot is scrolled into view.
    const qel_CRect plotInCanvas = view->GetFrameInCanvas();
    mApp->GetMainFrame().GetActiveChild()->GetView().ensureVisible(static_cast<int>(plotInCanvas.left),
                                                                    static_cast<int>(plotInCanvas.bottom));
    QApplication::processEvents();
    const QImage shown = Page().grab().toImage();
    // Shaded pixels of the plot in its columns between the two values.
    const auto shadedBetween = [&](double from, double to) {
        const qel_CRect plot = view->GetFrameInCanvas();
        double x0 = 0, x1 = 0, y = 0;
        view->GetSpace().ValuesToPoint(from, 0, x0, y);
        view->GetSpace().ValuesToPoint(to, 0, x1, y);
        const int left = std::max(static_cast<int>(view->LocalToCanvas(qel_CPoint(std::min(x0, x1), 0)).x),
                                  static_cast<int>(plot.left));
        const int right = std::min(static_cast<int>(view->LocalToCanvas(qel_CPoint(std::max(x0, x1), 0)).x),
                                   static_cast<int>(plot.right) - 1);
        int count = 0;
        for (int x = left; x <= right; ++x)
            for (int row = static_cast<int>(plot.top); row < static_cast<int>(plot.bottom); ++row)
                count += shown.pixel(x, row) == qRgb(160, 160, 160) ? 1 : 0;
        return count;
    };
    EXPECT_GT(shadedBetween(-5.9, t - 0.05), 20);
    EXPECT_GT(shadedBetween(-t + 0.05, 5.9), 20);
    EXPECT_EQ(shadedBetween(t + 0.1, -t - 0.1), 0);

    // Rows: the second group's values, and the horizontal axis then.
    struct SRow {
        const char* name;
        double xs[6];
        double low, high;
    };
    const SRow rows[] = {
        {"t of -10.4: out to it", {1, 2, 3, 9.5, 10.5, 11.5}, -12, 12},
        {"t of -0.6: kept", {1, 2, 3, 2.5, 3.5, 4.5}, -12, 12},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        setGroups(row.xs);
        EXPECT_EQ(horizontal->GetLowerBound(), row.low);
        EXPECT_EQ(horizontal->GetUpperBound(), row.high);
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

namespace {

// Writes down the commands posted to the application instead of running them.
class CPostedCommands : public qel_MPostedCommandTarget {
public:
    CPostedCommands() : mPrevious(qel_MPostedCommandTarget::Install(this)) {}
    ~CPostedCommands() override { qel_MPostedCommandTarget::Install(mPrevious); }
    bool ObeyPostedCommand(int32_t command) override
    {
        commands.push_back(command);
        return true;
    }
    std::vector<int32_t> commands;

private:
    qel_MPostedCommandTarget* mPrevious;
};

int32_t CurrentCursor()
{
    return dynamic_cast<qel_qt_CEventServices&>(qel_MEventServices::Get()).GetCursor();
}

}  // namespace

// A verbose text longer than the room scrolls: the scroller shows its bar, the text view
// keeps the whole text's height, and the bar goes once the frame is tall enough again.
TEST_F(VlStatTestOnPage, ALongResultTextScrollsInsideTheFrame)
{
    ASSERT_TRUE(ChooseKind("Test Mean"));
    ASSERT_TRUE(DropOnRole(0, HeaderDrag(0)));
    if (!Model().IsVerbose()) {
        ASSERT_TRUE(DeliverCommand(mFrame, qel_CMenuEvent(10985, 1, 1, nullptr)));
    }
    vl_CStatView& view = *mFrame->GetStatView();
    qel_CEditTextScrollerView* scroller = view.GetScroller();
    ASSERT_NE(scroller, nullptr);
    EXPECT_EQ(scroller->GetScrolledView(), static_cast<qel_CView*>(view.GetTextView()));
    EXPECT_EQ(view.GetTextView()->GetSuperView(), static_cast<qel_CSuperView*>(scroller));

    mFrame->SetSize(qel_CPoint(280, 150));
    QApplication::processEvents();
    const qel_CRect room = scroller->GetFrameInSuper();
    const double textHeight = view.GetTextView()->GetPreferredSize().y;
    ASSERT_GT(textHeight, room.bottom - room.top) << "the verbose text is longer than the room";
    EXPECT_TRUE(scroller->HasVerticalScrollBar());
    EXPECT_FALSE(scroller->HasHorizontalScrollBar());
    // The scroller fills the view below the panel.
    const qel_CRect panel = view.GetAttributePanel()->GetFrameInSuper();
    EXPECT_EQ(room.top, panel.bottom + 1);
    EXPECT_EQ(room.bottom, view.GetLocalBounds().bottom - 1);
    // Scrolled to its end, the text's last line comes into the room.
    // Dark pixels in the top 16 rows of the text: a line of text stands there.
    const auto topLine = [&] {
        QApplication::processEvents();
        const QImage image = Page().grab().toImage();
        const qel_CRect r = view.GetTextView()->GetFrameInCanvas();
        int count = 0;
        for (int y = static_cast<int>(r.top) + 1; y < static_cast<int>(r.top) + 17; ++y)
            for (int x = static_cast<int>(r.left) + 1; x < static_cast<int>(r.right) - 1; ++x)
                count += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
        return count;
    };
    EXPECT_GT(topLine(), 20);
    scroller->GetScroller()->ScrollTo(qel_CPoint(0, textHeight));
    const double position = scroller->GetScroller()->GetPosition(kScrollVertical);
    EXPECT_GT(position, 0);
    auto* edit = dynamic_cast<qel_CEditView*>(view.GetTextView());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetScrollOrigin().y, -position) << "the text itself moves up, not only the bar";
    EXPECT_GT(topLine(), 20) << "a later line comes to the top, no gap opens above the text";

    mFrame->SetSize(qel_CPoint(280, 900));
    QApplication::processEvents();
    EXPECT_FALSE(scroller->HasVerticalScrollBar());
    EXPECT_TRUE(mAlerts.texts.empty());
}

// The test's size box dragged on the page, unscrolled and scrolled down and right: the
// result text fills the grown test at once (its lines wrap to the new width, the room
// below the panel is the text's), the page's picture is the test at its new size (a full
// redraw changes nothing), and the resize undone gives back the text's old width.
TEST_F(VlStatTestOnPage, TheResultTextFollowsTheSizeBox)
{
    ASSERT_TRUE(ChooseKind("Test Mean"));
    ASSERT_TRUE(DropOnRole(0, HeaderDrag(0)));
    const QPoint scrolls[] = {{0, 0}, {120, 90}};
    for (const QPoint& scroll : scrolls) {
        SCOPED_TRACE(scroll.y());
        mFrame->SetSize(qel_CPoint(260, 200));
        ScrollPageTo(scroll.x(), scroll.y());
        vl_CStatView& view = *mFrame->GetStatView();
        qel_CEditTextScrollerView& scroller = *view.GetScroller();
        qel_CView& text = *view.GetTextView();
        const double narrowWidth = text.GetSize().x;
        const double narrowHeight = text.GetPreferredSize().y;
        const auto roomOfText = [&] {
            // The text fills its scroller but for the bar.
            const double bar = scroller.HasVerticalScrollBar() ? scroller.GetScrollBarSize().x : 0;
            EXPECT_EQ(text.GetSize().x, scroller.GetSize().x - bar);
            EXPECT_EQ(scroller.GetFrameInSuper().right, view.GetLocalBounds().right - 1);
            EXPECT_EQ(scroller.GetFrameInSuper().bottom, view.GetLocalBounds().bottom - 1);
        };
        roomOfText();

        const qel_CRect r = mFrame->GetFrameInCanvas();
        const qel_CPoint box(r.right + 3, r.bottom + 3);
        {
            CScriptedMouse mouse({qel_CPoint(box.x + 60, box.y + 20), qel_CPoint(box.x + 120, box.y + 40)});
            Mouse(Page(), QEvent::MouseMove, QPointF(box.x, box.y), Qt::NoButton);
            Mouse(Page(), QEvent::MouseButtonPress, QPointF(box.x, box.y), Qt::LeftButton);
        }
        Mouse(Page(), QEvent::MouseButtonRelease, QPointF(box.x + 120, box.y + 40), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_GT(mFrame->GetSize().x, 360);
        roomOfText();
        EXPECT_GT(text.GetSize().x, narrowWidth + 100);
        EXPECT_LT(text.GetPreferredSize().y, narrowHeight) << "the lines wrap to the new width";
        EXPECT_EQ(PixelsApartFromAFullRedraw(), 0) << "the page shows the test at its new size";

        Key(Page(), Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
        EXPECT_EQ(mFrame->GetSize().x, 260);
        roomOfText();
        EXPECT_EQ(text.GetSize().x, narrowWidth);
        EXPECT_EQ(PixelsApartFromAFullRedraw(), 0) << "the undone resize shows the test at its old size";
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// The mouse wheel over a long result text scrolls the text, a line step at a time, and
// not the page; past the text's end, and over the empty page, the page scrolls.
TEST_F(VlStatTestOnPage, TheWheelOverTheResultTextScrollsTheText)
{
    ASSERT_TRUE(ChooseKind("Test Mean"));
    ASSERT_TRUE(DropOnRole(0, HeaderDrag(0)));
    if (!Model().IsVerbose()) {
        ASSERT_TRUE(DeliverCommand(mFrame, qel_CMenuEvent(10985, 1, 1, nullptr)));
    }
    mFrame->SetSize(qel_CPoint(280, 150));
    CVelmoraView& pageView = PageView();
    pageView.UpdateScrollSizes();
    QApplication::processEvents();
    vl_CStatView& view = *mFrame->GetStatView();
    qel_CEditTextScrollerView& scroller = *view.GetScroller();
    ASSERT_TRUE(scroller.HasVerticalScrollBar());
    const auto wheel = [&](const qel_CPoint& at, int notches) {
        const QPointF local(at.x, at.y);
        QWheelEvent event(local, Page().mapToGlobal(local), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&Page(), &event);
        QApplication::processEvents();
    };
    const qel_CPoint overText = view.GetTextView()->GetFrameInCanvas().GetCenter();
    const double lineStep = scroller.GetScroller()->GetLineStep(kScrollVertical, kScrollForward);
    ASSERT_GT(lineStep, 0);
    wheel(overText, 1);
    const double lines = QApplication::wheelScrollLines();
    EXPECT_NEAR(scroller.GetScroller()->GetPosition(kScrollVertical), lines * lineStep, 1);
    EXPECT_EQ(pageView.verticalScrollBar()->value(), 0) << "the page stays";
    // The text's picture moved with it: what shows is what a full redraw shows.
    EXPECT_EQ(PixelsApartFromAFullRedraw(), 0);
    wheel(overText, -1);
    EXPECT_EQ(scroller.GetScroller()->GetPosition(kScrollVertical), 0);
    EXPECT_EQ(pageView.verticalScrollBar()->value(), 0);

    // Turned on past the text's end, the page scrolls instead.
    wheel(overText, 200);
    EXPECT_GT(scroller.GetScroller()->GetPosition(kScrollVertical), 0);
    wheel(overText, 1);
    EXPECT_GT(pageView.verticalScrollBar()->value(), 0);
    pageView.verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    const qel_CRect frame = mFrame->GetFrameInCanvas();
    wheel(qel_CPoint(frame.right + 40, frame.bottom + 40), 1);
    EXPECT_GT(pageView.verticalScrollBar()->value(), 0);
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Over a role holding an attribute the pointer shows the draggable cursor (128); over an
// empty role the arrow; a drag out shows 129 while it runs and 128
// after it.
TEST_F(VlStatTestOnPage, TheAttributePanelShowsTheDragCursors)
{
    ASSERT_TRUE(ChooseKind("Compare Means"));
    ASSERT_TRUE(DropOnRole(0, HeaderDrag(0)));
    vl_CAttributePanel& panel = *mFrame->GetStatView()->GetAttributePanel();
    // The middle of a role's row on the page.
    const auto middleOf = [&](int32_t role) {
        const qel_CRect row = panel.LocalToCanvas(panel.GetRowRect(role));
        return QPointF(row.left + 20, (row.top + row.bottom) / 2);
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Mouse(Page(), QEvent::MouseMove, middleOf(0), Qt::NoButton);
        EXPECT_EQ(CurrentCursor(), vl_CAttributePanel::kDraggableCursor);
        Mouse(Page(), QEvent::MouseMove, middleOf(1), Qt::NoButton);
        EXPECT_EQ(CurrentCursor(), kArrowCursor) << "the second role is empty";
    }

    qel_CDragReference drag;
    panel.DragWillStart(drag);
    EXPECT_EQ(CurrentCursor(), vl_CAttributePanel::kDraggingCursor);
    panel.DragEnded(drag, false);
    EXPECT_EQ(CurrentCursor(), vl_CAttributePanel::kDraggableCursor);
}

// The inspect item belongs to a model object: enabled there with the model's name, posted
// by a double click on its frame; a hypothesis test leaves it disabled and a double click
// on it posts nothing.
TEST_F(VlStatTestOnPage, OnlyAModelOffersItselfForInspection)
{
    vl_CStatEstimateFrame* model = PlaceModel(QPointF(420, 420));
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->GetStatContent()->GetModel().GetKind(), kStatLinearModel);
    Place(qel_FourChar("tfes"), QPointF(20, 420));
    vl_CStatEstimateFrame* estimate = nullptr;
    for (bdl_CComponentFrame* frame = Content().GetPage().GetFirstFrame(); frame != nullptr;
         frame = Content().GetPage().GetFrameAfter(frame))
        if (auto* found = dynamic_cast<vl_CStatEstimateFrame*>(frame); found != nullptr && found != model)
            estimate = found;
    ASSERT_NE(estimate, nullptr);

    // Only a model is inspected: its item reads "Inspect" and the object's name, and a
    // double click inspects it; a test's or an estimate's item stays off as it was.
    struct SRow {
        const char* name;
        vl_CStatFrame* frame;
        std::vector<int32_t> posted;
    };
    const SRow rows[] = {
        {"model", model, {vl_CInspectModelHandler::kInspectCommand}},
        {"hypothesis test", mFrame, {}},
        {"estimate", estimate, {}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CMenuBar bar;
        auto menu = std::make_unique<qel_CMenu>(int16_t{130}, qel_CString("Object"));
        menu->AppendItem(qel_CString("before"), vl_CInspectModelHandler::kInspectCommand);
        qel_CMenu* items = menu.get();
        bar.AppendMenu(std::move(menu));
        DeliverUpdateMenus(row.frame, &bar, true);
        qel_CString text;
        items->GetItemText(0, text);
        qel_CString name;
        row.frame->GetComponent()->GetDisplayName(name, 1);
        const bool model = !row.posted.empty();
        EXPECT_EQ(items->IsItemEnabled(0), model);
        EXPECT_EQ(text, model ? "Inspect " + name : qel_CString("before"));

        CPostedCommands posted;
        qel_SEventRecord record{};
        for (uint16_t clicks : {1, 2})
            row.frame->HandleMouseDown(qel_CMouseEvent(kEventMouseDown, record, row.frame->GetPlatformWindow(), clicks));
        QApplication::processEvents();
        EXPECT_EQ(posted.commands, row.posted);
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Only a model object is inspected (a test's or an estimate's inspector would show only
// the collection's cases): selected with a click, a model is inspected from the menu
// bar's Object menu and from its own context menu, and its inspector opens on its cases;
// a hypothesis test or an estimate offers no Inspect in its context menu and the Object
// menu's Inspect Object stays off.
TEST_F(VlStatTestOnPage, OnlyAModelObjectIsInspected)
{
    namespace menus = qel_qt_MenuBarTestSupport;
    const auto inspector = [] {
        RunDeferredCallbacks();
        QApplication::processEvents();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = dynamic_cast<vl_qt_CInspectorWindow*>(widget); window != nullptr && window->isVisible())
                return window;
        return static_cast<vl_qt_CInspectorWindow*>(nullptr);
    };
    struct SRow {
        const char* name;
        qel_FourCC tool;
        bool inspected;
    };
    const SRow rows[] = {{"hypothesis test", qel_FourChar("tfht"), false},
                         {"estimate", qel_FourChar("tfes"), false},
                         {"linear model", qel_FourChar("tflm"), true}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_UInspectorWindows::CloseAllInspectorWindows();
        Place(row.tool, QPointF(420, 300));
        vl_CStatFrame* frame = dynamic_cast<vl_CStatFrame*>(Content().GetPage().GetTarget());
        ASSERT_NE(frame, nullptr);
        qel_CString name;
        frame->GetComponent()->GetDisplayName(name, 1);
        const QString item = QStringLiteral("Inspect ") + QString::fromStdString(name);
        const qel_CRect title = frame->GetTitleBar()->GetFrameInCanvas();
        const QPoint spot(static_cast<int>(title.left + 10), static_cast<int>((title.top + title.bottom) / 2));
        Click(Page(), spot);
        ASSERT_TRUE(frame->IsSelected());

        bool chosen = false;
        const std::vector<std::string> offered =
            menus::Choose(*mApp->GetMainFrame().menuBar(), QStringLiteral("Object"), item, &chosen);
        EXPECT_EQ(chosen, row.inspected) << testing::PrintToString(offered);
        if (!row.inspected) {
            EXPECT_NE(std::find(offered.begin(), offered.end(), "Inspect Object ~"), offered.end())
                << testing::PrintToString(offered);
        }
        EXPECT_EQ(inspector() != nullptr, row.inspected);
        vl_UInspectorWindows::CloseAllInspectorWindows();
        QApplication::processEvents();

        const std::vector<std::string> context = ChooseInContextMenu(spot, item);
        const bool listed = std::any_of(context.begin(), context.end(),
                                        [](const std::string& text) { return text.starts_with("Inspect"); });
        EXPECT_EQ(listed, row.inspected) << testing::PrintToString(context);
        EXPECT_EQ(inspector() != nullptr, row.inspected);
        vl_UInspectorWindows::CloseAllInspectorWindows();
        QApplication::processEvents();

    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// A larger application text style: once the preferences change reaches the frame, the
// panel's rows are measured again and the panel grows, and the scroller below it moves
// down with it.
TEST_F(VlStatTestOnPage, AStyleChangeMeasuresThePanelAgain)
{
    ASSERT_TRUE(ChooseKind("Compare Means"));
    vl_CStatView& view = *mFrame->GetStatView();
    vl_CAttributePanel& panel = *view.GetAttributePanel();
    qel_CStdFonts& fonts = GetStandardFonts();
    const double before = fonts.GetProportionalStyle().GetSize();
    const double rowHeight = panel.GetRowTextHeight();
    fonts.SetSize(qel_CStdFonts::GetLargeSize());
    EXPECT_EQ(panel.GetRowTextHeight(), rowHeight) << "nothing changes until told";
    mFrame->PreferencesChanged();
    EXPECT_GT(panel.GetRowTextHeight(), rowHeight);
    EXPECT_EQ(panel.GetFrameInSuper().bottom - panel.GetFrameInSuper().top, panel.GetPreferredHeight());
    EXPECT_EQ(view.GetScroller()->GetFrameInSuper().top, panel.GetFrameInSuper().bottom + 1);
    fonts.SetSize(before);
    mFrame->PreferencesChanged();
    EXPECT_EQ(panel.GetRowTextHeight(), rowHeight);
}

// The statistic graph's axes end exactly at the test's range, where a tick label sits at
// each end: the top label of the density axis and the last label of the statistic's axis
// read whole inside their axes, about as tall (wide) as the label next to them, for each
// kind of statistic.
TEST_F(VlStatTestOnPage, TheStatisticGraphShowsItsEndLabelsWhole)
{
    vl_CGraphFrame* graphFrame = ShowTestMeanGraph();
    ASSERT_NE(graphFrame, nullptr);
    vl_CGraphView& main = *dynamic_cast<vl_CGraphLayoutView&>(*graphFrame->GetLayoutView()).GetMainGraphView();
    // The lengths of the runs of lines holding ink, line by line from the first: rows
    // downwards from a top row, or columns leftwards from a right column, across the band.
    const auto runs = [](const QImage& image, bool rows, int from, int count, int bandFrom, int bandTo) {
        std::vector<int> lengths;
        int run = 0;
        for (int i = 0; i < count; ++i) {
            const int line = rows ? from + i : from - i;
            bool ink = false;
            for (int b = bandFrom; b < bandTo && !ink; ++b)
                ink = qGray(rows ? image.pixel(b, line) : image.pixel(line, b)) < 110;
            if (ink) {
                ++run;
            } else if (run > 0) {
                lengths.push_back(run);
                run = 0;
            }
        }
        return lengths;
    };
    for (const char* kind : {"Test Mean", "Analysis of Variance", "Goodness of Fit"}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(ChooseKind(kind));
        QApplication::processEvents();
        const QImage shown = Page().grab().toImage();
        const qel_CRect vertical = main.GetAxisWrapper(1)->GetAxisView()->GetFrameInCanvas();
        const qel_CRect horizontal = main.GetAxisWrapper(0)->GetAxisView()->GetFrameInCanvas();
        // Below the plot's top line, in the labels' column left of the ticks.
        const std::vector<int> down = runs(shown, true, static_cast<int>(vertical.top) + 1, 60,
                                           static_cast<int>(vertical.left), static_cast<int>(vertical.right) - 6);
        ASSERT_GE(down.size(), 2u);
        // Digits differ in width by a pixel or two; a label cut at the axis's end keeps
        // half of itself.
        EXPECT_GE(3 * down[0], 2 * down[1]) << "the top label is cut";
        // Inside the graph's right edge, in the labels' band below the ticks.
        const std::vector<int> left = runs(shown, false, static_cast<int>(horizontal.right) - 2, 80,
                                           static_cast<int>(horizontal.top) + 6, static_cast<int>(horizontal.top) + 18);
        ASSERT_GE(left.size(), 2u);
        EXPECT_GE(3 * left[0], 2 * left[1]) << "the last label is cut";
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// The ANOVA table's P cell reads as the result text does: a P below 0.0001 shows as
// "< 0.0001" (fixed to four decimals it would read 0.0001 or 0.0000), drawn right as the
// numbers are; a larger P keeps its four decimals.
TEST_F(VlStatTestOnPage, TheAnovaTableShowsASmallPAsBelowTheFloor)
{
    // Three groups of two; rows: groups far apart for their spread (P about 3e-7), a P of
    // about 6.6e-5 that rounds to 0.0001, groups that overlap (P about 0.96).
    struct SRow {
        const char* name;
        double xs[6];
        const char* pText;
        const char* resultP;
    };
    const SRow rows[] = {
        {"far apart", {1.0, 1.01, 5.0, 5.02, 9.0, 9.01}, "< 0.0001", "< 0.0001"},
        {"rounds to the floor", {1.0, 1.066, 2.0, 2.066, 3.0, 3.066}, "< 0.0001", "< 0.0001"},
        {"overlapping", {4.1, 5.3, 3.8, 6.2, 5.0, 4.7}, "0.9641", "0.96"},
    };
    vl_CAttributeReference group;
    mCollection->AddAttribute(group, "g", 0);
    const char* groups[] = {"a", "a", "b", "b", "c", "c"};
    for (int32_t i = 0; i < 6; ++i) {
        vl_CDataElement value;
        value.SetString(groups[i]);
        mCollection->SetValue(i, group, value);
    }
    // Wide enough for the whole table.
    mFrame->SetSize(qel_CPoint(420, 400));
    ASSERT_TRUE(ChooseKind("Analysis of Variance"));
    ASSERT_TRUE(DropOnRole(0, HeaderDrag(0)));
    ASSERT_TRUE(DropOnRole(1, HeaderDrag(2)));
    ASSERT_EQ(RoleNames(1), "g");
    const auto* anova = dynamic_cast<vl_CAnovaTableView*>(mFrame->GetStatView()->GetSpecificView());
    ASSERT_NE(anova, nullptr);
    qel_CTableView& table = *anova->GetTableView();
    const qel_STableCell pCell(5, 2);

    // The dark columns of the P cell on the page: the width its text takes.
    std::vector<int> inkWidths;
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        for (int32_t i = 0; i < 6; ++i) {
            vl_CDataElement value;
            value.SetReal(row.xs[i]);
            mCollection->SetValue(i, mX, value);
        }
        EXPECT_EQ(std::string(table.GetLayout()->GetCellText(pCell)), row.pText);
        const std::string result(mFrame->GetStatView()->GetTextView()->GetControlText()->GetText());
        EXPECT_NE(result.find(std::string("would be ") + row.resultP + "."), std::string::npos) << result;
        QApplication::processEvents();
        const QImage shown = Page().grab().toImage();
        const qel_CRect cell = table.LocalToCanvas(table.GetTable()->GetGeometry()->GetCellRect(pCell));
        int left = -1, right = -1;
        for (int x = static_cast<int>(cell.left) + 1; x < static_cast<int>(cell.right) - 1; ++x)
            for (int y = static_cast<int>(cell.top) + 1; y < static_cast<int>(cell.bottom) - 1; ++y)
                if (qGray(shown.pixel(x, y)) < 128) {
                    left = left < 0 ? x : left;
                    right = x;
                }
        ASSERT_GE(left, 0);
        // Right-aligned like the other numbers: the text ends a few pixels in from the edge.
        EXPECT_GE(right, static_cast<int>(cell.right) - 8);
        inkWidths.push_back(right - left);
    }
    // "< 0.0001" is wider than a four-decimal number by the "< ".
    EXPECT_GE(inkWidths[0], inkWidths[2] + 5);
    EXPECT_EQ(inkWidths[0], inkWidths[1]);
}

// The context menu ends with the object's own commands, enabled as the page gives them:
// View In Window shows the test by itself in a window of its own, Duplicate makes a second
// test holding the same attribute and Delete takes the test away; each of the two edits is
// one undo step, and the deleted test comes back with its attribute.
TEST_F(VlStatTestOnPage, ItsContextMenuShowsDuplicatesAndDeletesTheTest)
{
    ASSERT_TRUE(ChooseKind("Test Mean"));
    ASSERT_TRUE(DropOnRole(0, HeaderDrag(0)));
    const auto testFrames = [this] {
        std::vector<vl_CStatFrame*> frames;
        for (bdl_CComponentFrame* f = Content().GetPage().GetFirstFrame(); f != nullptr;
             f = Content().GetPage().GetFrameAfter(f))
            if (auto* found = dynamic_cast<vl_CStatFrame*>(f))
                frames.push_back(found);
        return frames;
    };
    // Opens the frame's context menu over its title bar, notes its items ("text" or "text
    // (off)") and chooses the item of the text.
    const auto choose = [this](vl_CStatFrame& frame, const QString& text) {
        Content().GetPage().SetTarget(&frame);
        const qel_CRect title = frame.GetTitleBar()->GetFrameInCanvas();
        const QPoint at(static_cast<int>(title.left + 10), static_cast<int>((title.top + title.bottom) / 2));
        return ChooseInContextMenu(at, text);
    };
    const std::vector<std::string> ownCommands = {"View In Window", "Duplicate Test", "Delete Test"};

    std::vector<std::string> offered = choose(*mFrame, QStringLiteral("View In Window"));
    ASSERT_GE(offered.size(), ownCommands.size());
    EXPECT_EQ(std::vector<std::string>(offered.end() - 3, offered.end()), ownCommands);
    bdl_CComponentWindow* window = bdl_CComponentWindow::Find(mFrame->GetComponent());
    ASSERT_NE(window, nullptr);
    auto* shown = dynamic_cast<vl_CStatFrame*>(window->GetFrame());
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->GetTextView(), nullptr);
    EXPECT_EQ(shown->GetStatContent(), mFrame->GetStatContent()) << "the window shows the same test";
    EXPECT_EQ(testFrames().size(), 1u) << "the page keeps its one frame";
    bdl_CComponentWindow::Close(mFrame->GetComponent());
    EXPECT_EQ(bdl_CComponentWindow::Find(mFrame->GetComponent()), nullptr);

    offered = choose(*mFrame, QStringLiteral("Duplicate Test"));
    EXPECT_EQ(std::vector<std::string>(offered.end() - 3, offered.end()), ownCommands);
    std::vector<vl_CStatFrame*> frames = testFrames();
    ASSERT_EQ(frames.size(), 2u);
    for (vl_CStatFrame* frame : frames) {
        qel_CString names;
        frame->GetStatContent()->GetModel().GetRoleAttributeNames(0, names);
        EXPECT_EQ(names, "x") << "the copy holds the same attribute";
    }
    History().Undo();
    QApplication::processEvents();
    ASSERT_EQ(testFrames().size(), 1u);

    mFrame = testFrames().front();
    choose(*mFrame, QStringLiteral("Delete Test"));
    EXPECT_TRUE(testFrames().empty());
    History().Undo();
    QApplication::processEvents();
    ASSERT_EQ(testFrames().size(), 1u);
    mFrame = testFrames().front();
    EXPECT_EQ(RoleNames(0), "x") << "the test comes back with its attribute";
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Copy Formula on a multiple regression puts the fitted equation on the clipboard as a
// formula: off before a response is dropped, then the constant alone (the mean of y,
// 3.5). The other formula items stay off; once the model is another kind, nothing of the
// regression answers Copy Formula any more.
TEST_F(VlStatTestOnPage, CopyFormulaCopiesTheRegressionEquation)
{
    vl_CStatEstimateFrame* frame = PlaceModel(QPointF(420, 420));
    ASSERT_NE(frame, nullptr);
    const auto choose = [&](const char* name) { return ChooseKind(name, frame); };
    ASSERT_TRUE(choose("Multiple Regression"));
    const auto enabled = [&] {
        qel_CMenuBar bar;
        auto made = std::make_unique<qel_CMenu>(int16_t{3584}, qel_CString("Model"));
        for (const int32_t command : vl_CStatView::kFormulaItemCommands)
            made->AppendItem(qel_CString("item"), command);
        qel_CMenu* menu = made.get();
        bar.AppendMenu(std::move(made));
        bar.DisableAllItems();
        DeliverUpdateMenus(frame, &bar, true);
        std::string shown;
        for (int32_t i = 0; i < menu->CountItems(); ++i)
            shown += menu->IsItemEnabled(i) ? "1" : "0";
        return shown;
    };
    // Edit, Cut, Copy, Paste, Clear.
    EXPECT_EQ(enabled(), "00000");

    mFrame = frame;
    ASSERT_TRUE(DropOnRole(1, HeaderDrag(1)));
    ASSERT_EQ(RoleNames(1), "y");
    EXPECT_EQ(enabled(), "00100");
    ASSERT_TRUE(DeliverCommand(frame, qel_CMenuEvent(7168, 1, 1, nullptr)));
    std::string copied;
    ASSERT_TRUE(qel_UMFSClipboard::ReadFormulaClipboard(copied));
    EXPECT_EQ(copied, R"(num[3.5,"3.5"])") << "the formula text of the number 3.5";

    ASSERT_TRUE(choose("Simple Regression"));
    EXPECT_EQ(enabled(), "00000");
    EXPECT_TRUE(mAlerts.texts.empty());
}

// A multiple regression shows its regression table, the equation's label and its ANOVA
// table below the response. Attributes dropped on the regression table become predictors
// where they land: on the constant's row before the others, below a predictor after it;
// each drop is one undo step. Hiding the ANOVA table takes it out of the stack at once.
TEST_F(VlStatTestOnPage, AMultipleRegressionTakesPredictorsOnItsTables)
{
    // Two more predictors beside x: z and w.
    vl_CAttributeReference z, w;
    mCollection->AddAttribute(z, "z", 0);
    mCollection->AddAttribute(w, "w", 0);
    const double zs[] = {2, 9, 4, 4, 8, 1};
    const double ws[] = {7, 1, 3, 8, 2, 5};
    for (int32_t i = 0; i < 6; ++i) {
        vl_CDataElement value;
        value.SetReal(zs[i]);
        mCollection->SetValue(i, z, value);
        value.SetReal(ws[i]);
        mCollection->SetValue(i, w, value);
    }
    // Every column of the case table in sight, for the header drags.
    mTable->SetSize(qel_CPoint(390, 180));
    vl_CStatEstimateFrame* frame = PlaceModel(QPointF(420, 360));
    ASSERT_NE(frame, nullptr);
    frame->SetSize(qel_CPoint(420, 400));
    mFrame = frame;
    ASSERT_TRUE(ChooseKind("Multiple Regression"));
    const auto regression = [&] { return dynamic_cast<vl_CMultipleRegression*>(&Model().GetTest()); };
    ASSERT_NE(regression(), nullptr);
    // The panel has one row, the response's; predictors go on the tables.
    vl_CAttributePanel& panel = *frame->GetStatView()->GetAttributePanel();
    EXPECT_EQ(panel.GetPreferredHeight(), panel.GetRowTextHeight() + 8);
    EXPECT_EQ(panel.GetRoleAt(qel_CPoint(10, 6)), 1);
    ASSERT_TRUE(DropOnRole(1, HeaderDrag(1)));
    ASSERT_EQ(RoleNames(1), "y");
    QApplication::processEvents();
    // The view is made again whenever the test object's handlers are installed again.
    const auto view = [&] {
        return dynamic_cast<vl_CMultipleRegressionView*>(frame->GetStatView()->GetSpecificView());
    };
    ASSERT_NE(view(), nullptr);
    ASSERT_TRUE(view()->IsShown());
    const auto table = [&]() -> CRegressionSolutionTableView& { return *view()->GetRegressionTableView(); };
    // The labels of the regression table's coefficient rows.
    const auto labels = [&] {
        std::string shown;
        for (int32_t row = 2; row < table().GetTable()->GetRowCount(); ++row)
            shown += std::string(table().GetLayout()->GetCellText(qel_STableCell(0, row))) + "|";
        return shown;
    };
    EXPECT_EQ(labels(), "Constant||") << "no predictor yet: the constant and an empty row";
    // Drops the case table's column on the regression table at the height of the row.
    const auto dropOnRow = [&](int32_t column, int32_t row) {
        CItemsDrag drag = HeaderDrag(column);
        double top = 0, bottom = 0;
        table().GetTable()->GetGeometry()->GetRowExtent(row, top, bottom);
        const qel_CPoint point = table().LocalToCanvas(qel_CPoint(20, top + 1));
        qel_CDropHandler& handler = *frame->GetDropHandler();
        return handler.DragEnter(drag, point) && handler.Drop(drag, point);
    };
    // The hint stands in grey under the rows while there is no predictor.
    const auto greyPixels = [&] {
        QApplication::processEvents();
        const QImage image = Page().grab().toImage();
        const qel_CRect r = table().GetFrameInCanvas();
        int count = 0;
        for (int y = static_cast<int>(r.top); y < static_cast<int>(r.bottom); ++y)
            for (int x = static_cast<int>(r.left); x < static_cast<int>(r.right); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += std::abs(c.red() - 128) < 40 && c.red() == c.green() && c.green() == c.blue() ? 1 : 0;
            }
        return count;
    };
    const int withHint = greyPixels();
    {
        qel_CString before, name, after;
        view()->GetLabelView()->GetTexts(before, name, after);
        EXPECT_EQ(std::string(before + name + after), "Regression Equation: y = ");
    }

    ASSERT_TRUE(dropOnRow(0, 2));
    QApplication::processEvents();
    EXPECT_EQ(labels(), "Constant|x|");
    EXPECT_LT(greyPixels() + 100, withHint) << "the hint goes with the first predictor";
    ASSERT_TRUE(dropOnRow(2, 3));
    QApplication::processEvents();
    EXPECT_EQ(labels(), "Constant|x|z|") << "on a predictor's row: after it";
    {
        // The new predictor comes selected: its row stands on the highlight, its numbers
        // in the contrast colour (they must not vanish white on white).
        ASSERT_TRUE(regression()->GetResultsNode().IsSelected(1));
        QApplication::processEvents();
        const QImage image = Page().grab().toImage();
        const qel_CRect cell = table().LocalToCanvas(table().GetCellRect(qel_STableCell(1, 4)));
        int highlighted = 0, all = 0;
        for (int y = static_cast<int>(cell.top) + 1; y < static_cast<int>(cell.bottom) - 1; ++y)
            for (int x = static_cast<int>(cell.left) + 1; x < static_cast<int>(cell.right) - 1; ++x, ++all)
                highlighted += image.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
        EXPECT_GT(highlighted * 2, all) << "the cell of z's coefficient is highlighted";
    }
    ASSERT_TRUE(dropOnRow(3, 2));
    QApplication::processEvents();
    EXPECT_EQ(labels(), "Constant|w|x|z|") << "on the constant's row: before the others";
    History().Undo();
    QApplication::processEvents();
    EXPECT_EQ(labels(), "Constant|x|z|");
    EXPECT_EQ(regression()->GetPredictorCount(), 2);

    // A click on a predictor's row selects it among the results.
    {
        double top = 0, bottom = 0;
        table().GetTable()->GetGeometry()->GetRowExtent(4, top, bottom);
        const qel_CPoint at = table().LocalToCanvas(qel_CPoint(20, (top + bottom) / 2));
        Click(Page(), QPointF(at.x, at.y));
        EXPECT_FALSE(regression()->GetResultsNode().IsSelected(0));
        EXPECT_TRUE(regression()->GetResultsNode().IsSelected(1)) << "z's row";
        // Dragged out, the selected predictor goes as its attribute and as its name.
        const auto written = [&](qel_FourCC code) {
            qel_CDequeSink sink;
            qel_CWriteStream stream(sink, true);
            table().WriteFormat(stream, code);
            return std::string(sink.GetBytes().begin(), sink.GetBytes().end());
        };
        std::vector<qel_FourCC> offered;
        table().GetOfferedFormats(offered);
        EXPECT_EQ(offered, (std::vector<qel_FourCC>{qel_FourChar("DCar"), qel_FourChar("Qtxt")}));
        EXPECT_EQ(written(qel_FourChar("Qtxt")), "z");
        EXPECT_FALSE(written(qel_FourChar("DCar")).empty());
    }

    // Shown in the ANOVA table, the predictors have a row each there and take drops on
    // them; hidden again, one "Regression" row.
    const auto anovaLabels = [&] {
        const qel_CTableView& anova = *view()->GetAnovaTableView();
        std::string shown;
        for (int32_t row = 2; row < anova.GetTable()->GetRowCount(); ++row)
            shown += std::string(anova.GetLayout()->GetCellText(qel_STableCell(0, row))) + "|";
        return shown;
    };
    EXPECT_EQ(anovaLabels(), "Regression|Residual|Total|");
    EXPECT_FALSE(view()->GetAnovaTableView()->CanDragPredictors());
    ASSERT_TRUE(DeliverCommand(frame, qel_CMenuEvent(10990, 1, 1, nullptr)));
    EXPECT_EQ(anovaLabels(), "x|z|Residual|Total|");
    EXPECT_TRUE(view()->GetAnovaTableView()->CanDragPredictors());
    History().Undo();
    EXPECT_EQ(anovaLabels(), "Regression|Residual|Total|");

    // The ANOVA table under the chart, which is under the equation; out of the stack while
    // hidden.
    const auto anova = [&]() -> CRegressionAnovaTableView& { return *view()->GetAnovaTableView(); };
    ASSERT_TRUE(anova().IsShown());
    ASSERT_NE(view()->GetChartView(), nullptr);
    EXPECT_EQ(view()->GetChartView()->GetFrameInSuper().top, view()->GetEquationView()->GetFrameInSuper().bottom);
    EXPECT_EQ(anova().GetFrameInSuper().top, view()->GetChartView()->GetFrameInSuper().bottom);
    const double tall = view()->GetPreferredSize().y;
    ASSERT_TRUE(DeliverCommand(frame, qel_CMenuEvent(10989, 1, 1, nullptr)));
    EXPECT_FALSE(anova().IsShown());
    EXPECT_LT(view()->GetPreferredSize().y, tall);
    History().Undo();
    EXPECT_TRUE(anova().IsShown());
    EXPECT_EQ(view()->GetPreferredSize().y, tall);
    EXPECT_TRUE(mAlerts.texts.empty());
}

// The regression equation of a model of y on x and z: its formula is drawn on the label's
// line, right of "y = ", and follows the fit when a predictor goes.
TEST_F(VlStatTestOnPage, TheRegressionEquationIsDrawnRightOfItsLabel)
{
    vl_CAttributeReference z;
    mCollection->AddAttribute(z, "z", 0);
    const double zs[] = {2, 9, 4, 4, 8, 1};
    for (int32_t i = 0; i < 6; ++i) {
        vl_CDataElement value;
        value.SetReal(zs[i]);
        mCollection->SetValue(i, z, value);
    }
    mTable->SetSize(qel_CPoint(390, 180));
    vl_CStatEstimateFrame* frame = PlaceModel(QPointF(420, 360));
    ASSERT_NE(frame, nullptr);
    frame->SetSize(qel_CPoint(560, 420));
    mFrame = frame;
    ASSERT_TRUE(ChooseKind("Multiple Regression"));
    auto* regression = dynamic_cast<vl_CMultipleRegression*>(&Model().GetTest());
    ASSERT_NE(regression, nullptr);
    ASSERT_TRUE(DropOnRole(1, HeaderDrag(1)));
    regression->SetAttribute(0, mX, 0, 0);
    regression->SetAttribute(0, z, 0, 1);
    regression->Recompute();
    ASSERT_EQ(regression->GetPredictorCount(), 2);
    // Room for the whole equation: along the page under the case table.
    frame->SetLocation(qel_CPoint(4, 380));
    frame->SetSize(qel_CPoint(Page().width() - 12, 300));
    QApplication::processEvents();
    const auto view = [&] {
        return dynamic_cast<vl_CMultipleRegressionView*>(frame->GetStatView()->GetSpecificView());
    };
    ASSERT_NE(view(), nullptr);
    const auto bar = [&]() -> vl_CFormulaBarView& { return *view()->GetEquationView()->GetFormulaBar(); };
    const std::string both(regression->GetDisplayEquation().GetText());
    EXPECT_EQ(std::string(bar().GetFormula().GetText()), both);
    EXPECT_NE(both.find("\"z\""), std::string::npos) << both;
    EXPECT_TRUE(bar().IsVisibleInHierarchy());

    // The dark pixels of the label's line from the left edge of the view to the right one
    // (or the page's edge): the first and last columns and how many there are right of
    // the label.
    struct SInk {
        int first = 1 << 20, last = -1, rightOfLabel = 0;
    };
    const auto ink = [&] {
        QApplication::processEvents();
        const QImage image = Page().grab().toImage();
        const qel_CRect label = view()->GetLabelView()->GetFrameInCanvas();
        const qel_CRect line = view()->GetEquationView()->GetFrameInCanvas();
        const qel_CRect page = frame->GetFrameInCanvas();
        SInk found;
        const int right = static_cast<int>(std::min({line.right, page.right, double(image.width())}));
        for (int y = static_cast<int>(line.top); y < static_cast<int>(line.bottom); ++y)
            for (int x = static_cast<int>(label.right); x < right; ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() < 100 && c.green() < 100 && c.blue() < 100) {
                    found.first = std::min(found.first, x);
                    found.last = std::max(found.last, x);
                    ++found.rightOfLabel;
                }
            }
        return found;
    };
    const qel_CRect label = view()->GetLabelView()->GetFrameInCanvas();
    const qel_CRect barFrame = bar().GetFrameInCanvas();
    EXPECT_EQ(barFrame.left, label.right) << "the bar starts where the label ends";
    EXPECT_GT(barFrame.GetWidth(), 100.0) << "as wide as the equation's text";
    ASSERT_LT(barFrame.right, frame->GetFrameInCanvas().right) << "the whole equation in sight";
    const SInk shown = ink();
    ASSERT_GT(shown.rightOfLabel, 100) << "the equation's text is drawn after \"y = \"";
    EXPECT_GE(shown.first, static_cast<int>(barFrame.left) + 2) << "3 pixels in from the bar's left";
    EXPECT_LE(shown.first, static_cast<int>(barFrame.left) + 8);
    EXPECT_GT(shown.last - shown.first, 80) << "a line of text, not a mark";
    EXPECT_LT(shown.last, static_cast<int>(barFrame.right));
    // The chart keeps to the frame's width however long the equation is.
    ASSERT_NE(view()->GetChartView(), nullptr);
    EXPECT_LE(view()->GetChartView()->GetFrameInCanvas().right, frame->GetFrameInCanvas().right);

    // Without z the equation is shorter and the bar with it.
    regression->RemoveAttribute(0, 1);
    regression->Recompute();
    ASSERT_EQ(regression->GetPredictorCount(), 1);
    const std::string one(regression->GetDisplayEquation().GetText());
    EXPECT_EQ(std::string(bar().GetFormula().GetText()), one);
    EXPECT_EQ(one.find("\"z\""), std::string::npos) << one;
    EXPECT_LT(bar().GetFrameInCanvas().GetWidth(), barFrame.GetWidth());
    const SInk fewer = ink();
    EXPECT_GT(fewer.rightOfLabel, 50);
    EXPECT_LT(fewer.last, shown.last) << "the drawing follows the shorter equation";
    EXPECT_TRUE(mAlerts.texts.empty());
}

// A test for independence without data, counts 10, 20 / 30, 40 typed into its 2 x 2
// table; its table pane.
vl_CSpecPanelView* TypeTwoByTwo(vl_CStatView& view, vl_CChiSquareInd& test)
{
    test.GetColumnCount().SetIntegerValue(2);
    test.GetRowCount().SetIntegerValue(2);
    vl_CMeasuresAnalysis& analysis = *test.GetTableModel()->GetAnalysis();
    const double counts[2][2] = {{10, 20}, {30, 40}};
    for (int32_t row = 0; row < 2; ++row)
        for (int32_t column = 0; column < 2; ++column)
            analysis.SetCellNumber(qel_STableCell(column, row), counts[row][column]);
    return dynamic_cast<vl_CSpecPanelView*>(view.GetSpecificView());
}

// The typed table shows its row and column totals and the grand total beside and below
// the counts, as a counted table does.
TEST_F(VlStatTestOnPage, ATypedIndependenceTableShowsItsTotals)
{
    ASSERT_TRUE(ChooseKind("Test for Independence"));
    auto& test = dynamic_cast<vl_CChiSquareInd&>(Model().GetTest());
    vl_CSpecPanelView* panel = TypeTwoByTwo(*mFrame->GetStatView(), test);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsShown());
    // Wide enough for the row totals.
    mFrame->SetSize(qel_CPoint(500, mFrame->GetSize().y));
    QApplication::processEvents();
    const QImage image = Page().grab().toImage();
    for (const qel_FourCC id : {vl_CSpecPanelView::kBodyID, vl_CSpecPanelView::kRowSummaryID,
                                vl_CSpecPanelView::kColumnSummaryID, vl_CSpecPanelView::kGrandTotalID}) {
        SCOPED_TRACE(std::to_string(id));
        const qel_CView* pane = panel->FindSubviewByID(id);
        ASSERT_NE(pane, nullptr);
        EXPECT_TRUE(pane->IsShown());
        EXPECT_GT(DarkPixelsIn(image, *pane), 0) << "the pane shows its numbers";
    }
}

// A typed number of categories changes the table's rows: the pane lays itself out at its
// new size, and the result text moves below it, without the frame being touched.
TEST_F(VlStatTestOnPage, ATypedIndependenceTableGrowsWithItsCategories)
{
    ASSERT_TRUE(ChooseKind("Test for Independence"));
    auto& test = dynamic_cast<vl_CChiSquareInd&>(Model().GetTest());
    vl_CSpecPanelView* panel = TypeTwoByTwo(*mFrame->GetStatView(), test);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsShown());
    const qel_CTable& cells = test.GetTableModel()->GetCellTable();
    const qel_CView* body = panel->FindSubviewByID(vl_CSpecPanelView::kBodyID);
    const qel_CView* scroller = mFrame->GetTextView()->GetSuperView();
    const qel_CPoint frameSize = mFrame->GetSize();
    const double twoRows = panel->GetFrameInSuper().GetHeight();
    EXPECT_EQ(twoRows, panel->GetPreferredSize().y);

    struct SRow {
        const char* name;
        int32_t rows;
    };
    // Growing and shrinking again.
    const SRow rows[] = {{"three rows", 3}, {"five rows", 5}, {"back to two", 2}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        test.GetRowCount().SetIntegerValue(row.rows);
        ASSERT_EQ(cells.GetRowCount(), row.rows);
        EXPECT_EQ(panel->GetFrameInSuper().GetHeight(), panel->GetPreferredSize().y);
        EXPECT_EQ(body->GetFrameInSuper().GetHeight(), cells.GetGeometry()->GetTotalHeight()) << "every row shows";
        EXPECT_EQ(scroller->GetFrameInSuper().top, panel->GetFrameInSuper().bottom + 1) << "the text follows";
        EXPECT_EQ(mFrame->GetSize().x, frameSize.x);
        EXPECT_EQ(mFrame->GetSize().y, frameSize.y);
    }
    EXPECT_EQ(panel->GetFrameInSuper().GetHeight(), twoRows);
}

// Home and End typed into a count being edited move the caret within the count; the
// page and the result text stay where they are.
TEST_F(VlStatTestOnPage, HomeAndEndMoveTheCaretOfATypedCount)
{
    ASSERT_TRUE(ChooseKind("Test for Independence"));
    auto& test = dynamic_cast<vl_CChiSquareInd&>(Model().GetTest());
    vl_CSpecPanelView* panel = TypeTwoByTwo(*mFrame->GetStatView(), test);
    ASSERT_NE(panel, nullptr);
    QApplication::processEvents();
    qel_CTableView& body = *panel->GetBody();
    const qel_CRect cell = body.LocalToCanvas(body.GetCellRect(qel_STableCell(0, 0)));
    Click(Page(), QPointF((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    qel_CEditView* editor = body.GetEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->IsTarget());
    ASSERT_EQ(std::string(editor->GetText()), "10");
    const auto key = [&](int code) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(&Page(), &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
        QApplication::sendEvent(&Page(), &release);
    };
    struct SRow {
        const char* name;
        int key;
        int32_t caret;
    };
    const SRow rows[] = {{"Home", Qt::Key_Home, 0}, {"End", Qt::Key_End, 2}, {"Home again", Qt::Key_Home, 0}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        key(row.key);
        ASSERT_EQ(body.GetEditor(), editor) << "still editing";
        int32_t start = -1, end = -1;
        editor->GetSelection(start, end);
        EXPECT_EQ(start, row.caret);
        EXPECT_EQ(end, row.caret);
    }
}

// Tab moves the edit of a typed count across its row, Return and the down arrow down its
// column, Shift-Tab and the up arrow back; each move keeps the count just typed.
TEST_F(VlStatTestOnPage, TabAndReturnMoveTheEditThroughTheTypedCounts)
{
    ASSERT_TRUE(ChooseKind("Test for Independence"));
    auto& test = dynamic_cast<vl_CChiSquareInd&>(Model().GetTest());
    vl_CSpecPanelView* panel = TypeTwoByTwo(*mFrame->GetStatView(), test);
    ASSERT_NE(panel, nullptr);
    QApplication::processEvents();
    qel_CTableView& body = *panel->GetBody();
    const qel_CRect first = body.LocalToCanvas(body.GetCellRect(qel_STableCell(0, 0)));
    Click(Page(), QPointF((first.left + first.right) / 2, (first.top + first.bottom) / 2));
    ASSERT_NE(body.GetEditor(), nullptr);
    const auto key = [&](int code, Qt::KeyboardModifiers modifiers) {
        QKeyEvent press(QEvent::KeyPress, code, modifiers);
        QApplication::sendEvent(&Page(), &press);
        QKeyEvent release(QEvent::KeyRelease, code, modifiers);
        QApplication::sendEvent(&Page(), &release);
    };
    struct SRow {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        qel_STableCell edited;
    };
    const SRow rows[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, qel_STableCell(1, 0)},
        {"Return", Qt::Key_Return, Qt::NoModifier, qel_STableCell(1, 1)},
        {"Shift-Tab", Qt::Key_Backtab, Qt::ShiftModifier, qel_STableCell(0, 1)},
        {"up arrow", Qt::Key_Up, Qt::NoModifier, qel_STableCell(0, 0)},
        {"down arrow", Qt::Key_Down, Qt::NoModifier, qel_STableCell(0, 1)},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        key(row.key, row.modifiers);
        qel_STableCell edited;
        body.GetEditedCell(edited);
        EXPECT_EQ(edited.column, row.edited.column);
        EXPECT_EQ(edited.row, row.edited.row);
        ASSERT_NE(body.GetEditor(), nullptr);
        EXPECT_TRUE(body.GetEditor()->IsTarget());
    }
    // A count typed before a move is kept.
    body.GetEditor()->SetText("35");
    key(Qt::Key_Tab, Qt::NoModifier);
    EXPECT_EQ(test.GetTableModel()->GetAnalysis()->GetCellNumber(qel_STableCell(0, 1)), 35);
}

// A number of categories in the result text, clicked with the mouse and typed into from
// the keyboard with the caret before or after the value; Return takes the typed number and
// the typed table follows it.
TEST_F(VlStatTestOnPage, ANumberOfCategoriesTakesTypingAfterAClick)
{
    ASSERT_TRUE(ChooseKind("Test for Independence"));
    auto& test = dynamic_cast<vl_CChiSquareInd&>(Model().GetTest());
    QApplication::processEvents();
    qel_CControlTextView& view = *mFrame->GetTextView();
    const std::string label = "Number of categories: ";
    // Where the value of the row count starts, in characters of the view's text.
    const auto valueOffset = [&] {
        const std::string text = view.GetText();
        const size_t at = text.find(label, text.find("Row attribute"));
        return at == std::string::npos ? -1 : static_cast<int32_t>(at + label.size());
    };
    ASSERT_GE(valueOffset(), 0) << view.GetText();
    // The helper answers places in the page's coordinates.
    const auto click = [&](int32_t offset, double dx) {
        const double line = view.GetHelper().GetLineHeight(0);
        const qel_CPoint foot = view.GetHelper().PointAtOffset(offset);
        const qel_CPoint at(foot.x + dx, foot.y - line / 2);
        Click(Page(), QPointF(at.x, at.y));
    };
    const auto key = [&](int code, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(&Page(), &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
        QApplication::sendEvent(&Page(), &release);
    };
    struct SRow {
        const char* name;
        double dx;  // from the caret's place before or after the value's digits
        bool after;
        std::vector<std::pair<int, QString>> keys;
        int32_t count;
    };
    const SRow rows[] = {
        {"caret before the value", 1, false, {{Qt::Key_Delete, QString()}, {Qt::Key_3, "3"}}, 3},
        {"caret after the value", -1, true, {{Qt::Key_Backspace, QString()}, {Qt::Key_5, "5"}}, 5},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const int32_t start = valueOffset();
        ASSERT_GE(start, 0) << view.GetText();
        const int32_t digits = static_cast<int32_t>(std::to_string(test.GetRowCount().GetIntegerValue()).size());
        click(row.after ? start + digits : start, row.dx);
        ASSERT_TRUE(view.IsTarget());
        for (const auto& [code, text] : row.keys)
            key(code, text);
        key(Qt::Key_Return, "\r");
        EXPECT_EQ(test.GetRowCount().GetIntegerValue(), row.count) << view.GetText();
        EXPECT_EQ(test.GetTableModel()->GetCellTable().GetRowCount(), row.count) << "the typed table follows";
    }
}

// The typed summaries of a test of a mean, clicked with real mouse events: a click at the
// left edge of a value puts the caret in the value (not in the label before it), a double
// click on the value selects all of it, and the keys typed then replace it. R for the
// values typed, n 20, sd 1: t <- (0.8 - 0.2) / (1 / sqrt(20)); 2 * pt(-t, 19).
TEST_F(VlStatTestOnPage, AClickAtAValuesEdgeAndADoubleClickLandInTheValue)
{
    ASSERT_TRUE(ChooseKind("Test Mean"));
    auto& test = dynamic_cast<vl_CTestMean&>(Model().GetTest());
    QApplication::processEvents();
    qel_CControlTextView& view = *mFrame->GetTextView();
    qel_CControlText& text = *view.GetControlText();
    const auto nuggetOf = [&](const vl_COperand& operand) -> qel_CTextNugget* {
        for (int32_t i = 0; i < text.GetNuggetCount(); ++i)
            if (auto* nugget = dynamic_cast<vl_COperandNugget*>(text.GetNuggetAt(i)))
                if (nugget->GetOperand() == &operand)
                    return nugget;
        return nullptr;
    };
    // The helper answers places in the page's coordinates: the caret's foot at an offset.
    const auto pointAt = [&](int32_t offset, double dx) {
        const double line = view.GetHelper().GetLineHeight(0);
        const qel_CPoint foot = view.GetHelper().PointAtOffset(offset);
        return QPointF(foot.x + dx, foot.y - line / 2);
    };
    const auto press = [&](QEvent::Type type, QPointF at) {
        QMouseEvent event(type, at, Page().mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Page(), &event);
    };
    // Qt's own order of a double click: press, release, double-click press, release.
    const auto doubleClick = [&](QPointF at) {
        CScriptedMouse still({});
        Mouse(Page(), QEvent::MouseMove, at, Qt::NoButton);
        press(QEvent::MouseButtonPress, at);
        Mouse(Page(), QEvent::MouseButtonRelease, at, Qt::LeftButton);
        press(QEvent::MouseButtonDblClick, at);
        Mouse(Page(), QEvent::MouseButtonRelease, at, Qt::LeftButton);
    };
    const auto type = [&](const QString& keys) {
        for (const QChar c : keys) {
            const int code = c == QLatin1Char('.') ? Qt::Key_Period : Qt::Key_0 + (c.unicode() - '0');
            Key(Page(), code, Qt::NoModifier, QString(c));
        }
        Key(Page(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    };
    struct SRow {
        const char* name;
        vl_COperand* operand;
        const char* shown; // the typed default
        QString typed;
        double value;
    };
    const SRow rows[] = {
        {"sample mean", &test.GetSampleMean(), "0.5", QStringLiteral("0.8"), 0.8},
        {"hypothesized mean", &test.GetNullMean(), "0", QStringLiteral("0.2"), 0.2},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CTextNugget* nugget = nuggetOf(*row.operand);
        ASSERT_NE(nugget, nullptr) << view.GetText();
        ASSERT_EQ(std::string(nugget->GetText()), row.shown);
        const int32_t offset = text.GetNuggetOffset(nugget);
        const auto digits = static_cast<int32_t>(std::string(row.shown).size());

        // One pixel into the value's first character: the caret stands before the value.
        Click(Page(), pointAt(offset, 1));
        ASSERT_TRUE(view.IsTarget());
        EXPECT_EQ(text.GetCurrentNugget(), nugget);
        int32_t start = -1, end = -1;
        view.GetHelper().GetSelection(start, end);
        EXPECT_EQ(start, offset);
        EXPECT_EQ(end, offset);

        // A double click amid the digits selects the value, and typing replaces it.
        const double middle = (pointAt(offset, 0).x() + pointAt(offset + digits, 0).x()) / 2;
        doubleClick(QPointF(middle, pointAt(offset, 0).y()));
        EXPECT_EQ(text.GetCurrentNugget(), nugget);
        view.GetHelper().GetSelection(start, end);
        EXPECT_EQ(start, offset);
        EXPECT_GE(end, offset + digits);
        type(row.typed);
        EXPECT_EQ(row.operand->GetNumericValue(), row.value) << view.GetText();
    }
    EXPECT_NEAR(test.GetPValue().GetNumericValue(), 0.014709907414831398, 1e-12);
}

// The sequential contributions chart of a model of y on x and z, drawn in the model
// object: one ribbon of the predictors' colours and the white residual, each as long as
// its share of the variance. R: a <- anova(lm(y ~ x + z)); a[["Sum Sq"]] / sum(a[["Sum Sq"]])
// with z = 2, 9, 4, 4, 8, 1; lengths within 2 pixels. Hide Chart takes it out of the stack
// and off the page; undo puts it back.
TEST_F(VlStatTestOnPage, TheSequentialContributionsChartShowsEachPredictorsShare)
{
    vl_CAttributeReference z;
    mCollection->AddAttribute(z, "z", 0);
    const double zs[] = {2, 9, 4, 4, 8, 1};
    for (int32_t i = 0; i < 6; ++i) {
        vl_CDataElement value;
        value.SetReal(zs[i]);
        mCollection->SetValue(i, z, value);
    }
    mTable->SetSize(qel_CPoint(390, 180));
    vl_CStatEstimateFrame* frame = PlaceModel(QPointF(420, 360));
    ASSERT_NE(frame, nullptr);
    frame->SetSize(qel_CPoint(420, 520));
    mFrame = frame;
    ASSERT_TRUE(ChooseKind("Multiple Regression"));
    auto* regression = dynamic_cast<vl_CMultipleRegression*>(&Model().GetTest());
    ASSERT_NE(regression, nullptr);
    ASSERT_TRUE(DropOnRole(1, HeaderDrag(1)));
    regression->SetAttribute(0, mX, 0, 0);
    regression->SetAttribute(0, z, 0, 1);
    regression->Recompute();
    ASSERT_EQ(regression->GetPredictorCount(), 2);
    QApplication::processEvents();
    auto* view = dynamic_cast<vl_CMultipleRegressionView*>(frame->GetStatView()->GetSpecificView());
    ASSERT_NE(view, nullptr);
    vl_CGraphLayoutView* chart = view->GetChartView();
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(chart->IsVisibleInHierarchy());

    // Along the ribbon: the columns where each fill is, inside the chart's frame.
    struct SSpan {
        int first = 1 << 20, last = -1;
        int Length() const { return last - first + 1; }
    };
    const auto spans = [&](const QImage& image, const std::vector<QColor>& fills) {
        std::vector<SSpan> found(fills.size());
        const qel_CRect r = chart->GetFrameInCanvas();
        for (int y = static_cast<int>(r.top); y < static_cast<int>(r.bottom); ++y)
            for (int x = static_cast<int>(r.left); x < static_cast<int>(r.right); ++x)
                for (size_t i = 0; i < fills.size(); ++i)
                    if (image.pixelColor(x, y) == fills[i]) {
                        found[i].first = std::min(found[i].first, x);
                        found[i].last = std::max(found[i].last, x);
                    }
        return found;
    };
    const auto fill = [](int32_t bar) {
        const qel_CColor c = vl_CPlotSpec::GetShared().GetBarPaint(bar).foreground;
        return QColor(c.red >> 8, c.green >> 8, c.blue >> 8);
    };
    const std::vector<QColor> fills = {fill(0), fill(1)};
    QApplication::processEvents();
    const QImage shown = Page().grab().toImage();
    const std::vector<SSpan> bands = spans(shown, fills);
    ASSERT_GT(bands[0].Length(), 0) << "x's band";
    ASSERT_GT(bands[1].Length(), 0) << "z's band";
    // The ribbon's places of 0 % to 100 %, on the page.
    auto* ribbons =
        dynamic_cast<vl_CRibbonChartView*>(chart->GetMainGraphView()->GetPlotWrapper()->GetPlotView(0));
    ASSERT_NE(ribbons, nullptr);
    const auto at = [&](double percent) {
        double h = 0, v = 0;
        ribbons->GetSpace().ValuesToPoint(0, percent, h, v);
        return ribbons->LocalToCanvas(qel_CPoint(h, v));
    };
    // x's band from 0 %, z's after it (its fill is a pattern over white, so its first and
    // last coloured columns may lie a few pixels inside), then the residual's white band
    // to 100 %.
    const double xShare = 100 * 0.077452667814113488;
    const double zShare = 100 * 0.060089569425794041;
    EXPECT_NEAR(bands[0].first, at(0).x, 2.0);
    EXPECT_NEAR(bands[0].last + 1, at(xShare).x, 2.0);
    EXPECT_NEAR(bands[1].first, at(xShare).x, 4.0);
    EXPECT_NEAR(bands[1].last + 1, at(xShare + zShare).x, 4.0);
    for (const double percent : {20.0, 50.0, 90.0}) {
        SCOPED_TRACE(percent);
        const qel_CPoint p = at(percent);
        EXPECT_EQ(shown.pixelColor(static_cast<int>(p.x), static_cast<int>(p.y)), QColor(Qt::white));
    }
    EXPECT_GT(at(100).x - at(0).x, 300) << "the ribbon spans the chart";

    // A click on a band selects its predictor, as its table row does; the residual's band
    // never stays selected.
    const vl_CCollection& results = regression->GetResultsNode();
    const qel_CPoint onX = at(xShare / 2);
    Click(Page(), QPointF(onX.x, onX.y));
    EXPECT_TRUE(results.IsSelected(0)) << "x";
    EXPECT_FALSE(results.IsSelected(1));
    const qel_CPoint onZ = at(xShare + zShare / 2);
    Click(Page(), QPointF(onZ.x, onZ.y));
    EXPECT_FALSE(results.IsSelected(0));
    EXPECT_TRUE(results.IsSelected(1)) << "z";
    const qel_CPoint onResidual = at(60);
    Click(Page(), QPointF(onResidual.x, onResidual.y));
    EXPECT_FALSE(results.IsSelected(2)) << "the residual";

    // Hidden, the chart leaves the stack and the page; undo shows it again.
    const double tall = view->GetPreferredSize().y;
    ASSERT_TRUE(DeliverCommand(frame, qel_CMenuEvent(10988, 1, 1, nullptr)));
    EXPECT_TRUE(regression->IsChartHidden());
    EXPECT_FALSE(chart->IsShown());
    EXPECT_LT(view->GetPreferredSize().y, tall - vl_CMultipleRegressionView::kChartHeight + 1);
    QApplication::processEvents();
    const std::vector<SSpan> hidden = spans(Page().grab().toImage(), fills);
    EXPECT_EQ(hidden[0].last, -1) << "no band of x left";
    EXPECT_EQ(hidden[1].last, -1) << "no band of z left";
    History().Undo();
    EXPECT_FALSE(regression->IsChartHidden());
    EXPECT_TRUE(chart->IsShown());
    EXPECT_EQ(view->GetPreferredSize().y, tall);
    EXPECT_TRUE(mAlerts.texts.empty());
}

// The distribution of the test statistic, asked for from the Test menu of the menu bar
// while the page is scrolled, comes into the visible part of the page beside the test, over
// no other object.
TEST_F(VlStatTestOnPage, TheStatisticGraphComesIntoViewBesideItsTest)
{
    ASSERT_TRUE(ChooseKind("Test Mean"));
    ASSERT_TRUE(DropOnRole(0, HeaderDrag(0)));
    CVelmoraView& view = mApp->GetMainFrame().GetActiveChild()->GetView();
    view.UpdateScrollSizes();
    view.horizontalScrollBar()->setValue(300);
    view.verticalScrollBar()->setValue(150);
    QApplication::processEvents();
    const qel_CRect visible = Page().GetVisibleCanvasRect();
    ASSERT_EQ(visible.left, 300);
    ASSERT_EQ(visible.top, 150);
    Content().GetPage().SetTarget(mFrame);
    QAction* show = nullptr;
    for (QAction* top : mApp->GetMainFrame().menuBar()->actions()) {
        if (top->menu() == nullptr || !top->isVisible() || top->menu()->title().remove('&') != QStringLiteral("Test"))
            continue;
        emit top->menu()->aboutToShow();
        for (QAction* item : top->menu()->actions())
            if (item->text().remove('&') == QStringLiteral("Show Test Statistic Distribution"))
                show = item;
    }
    ASSERT_NE(show, nullptr);
    ASSERT_TRUE(show->isEnabled());
    show->trigger();
    QApplication::processEvents();
    auto* graph = FindFrame<vl_CGraphFrame>();
    ASSERT_NE(graph, nullptr);
    const qel_CRect shown = graph->GetFrameInCanvas();
    EXPECT_TRUE(visible.ContainsRect(shown)) << shown.left << "," << shown.top << " - " << shown.right << ","
                                             << shown.bottom;
    const qel_CRect test = mFrame->GetFrameInCanvas();
    EXPECT_TRUE(shown.left >= test.right || shown.top >= test.bottom) << "beside the test";
    for (bdl_CComponentFrame* other = Content().GetPage().GetFirstFrame(); other != nullptr;
         other = Content().GetPage().GetFrameAfter(other)) {
        if (other != graph) {
            EXPECT_FALSE(other->GetFrameInCanvas().Intersects(shown));
        }
    }
}

// A test for independence counted from two categorical attributes, saved and opened
// again, names the categories of its table at once (the column header F, M and the row
// header short, tall), as it did before the save, without a change to the data.
TEST_F(VlStatTestOnPage, AReopenedIndependenceTestNamesItsCategories)
{
    vl_CAttributeReference sex, size;
    mCollection->AddAttribute(sex, "sex", 0);
    mCollection->AddAttribute(size, "size", 0);
    const char* sexes[] = {"F", "M", "F", "M", "F", "M"};
    const char* sizes[] = {"short", "tall", "tall", "short", "short", "tall"};
    for (int32_t i = 0; i < 6; ++i) {
        vl_CDataElement value;
        value.SetString(sexes[i]);
        mCollection->SetValue(i, sex, value);
        value.SetString(sizes[i]);
        mCollection->SetValue(i, size, value);
    }
    ASSERT_TRUE(ChooseKind("Test for Independence"));
    ASSERT_TRUE(DropOnRole(0, HeaderDrag(2)));
    ASSERT_TRUE(DropOnRole(1, HeaderDrag(3)));
    // The ink of the header panes of the frame's table, as the page shows it.
    const auto headerInk = [this] {
        QApplication::processEvents();
        const QImage shown = Page().grab().toImage();
        auto* panel = dynamic_cast<vl_CSpecPanelView*>(mFrame->GetStatView()->GetSpecificView());
        std::vector<int> ink;
        for (const qel_FourCC id : {vl_CSpecPanelView::kColumnHeaderID, vl_CSpecPanelView::kRowHeaderID}) {
            const qel_CView* pane = panel != nullptr ? panel->FindSubviewByID(id) : nullptr;
            ink.push_back(pane != nullptr && pane->IsShown() ? DarkPixelsIn(shown, *pane) : -1);
        }
        return ink;
    };
    const std::vector<int> before = headerInk();
    ASSERT_EQ(before.size(), 2u);
    ASSERT_GT(before[0], 0);
    ASSERT_GT(before[1], 0);

    ASSERT_TRUE(SaveAndReopen("independence.qro"));
    auto& test = dynamic_cast<vl_CChiSquareInd&>(Model().GetTest());
    const qel_CTable& columns = test.GetTableModel()->GetColumnHeaderTable();
    const qel_CTable& rows = test.GetTableModel()->GetRowHeaderTable();
    EXPECT_EQ(columns.GetColumnCount(), 2);
    EXPECT_EQ(rows.GetRowCount(), 2);
    EXPECT_EQ(headerInk(), before) << "the headers read as they did";
    EXPECT_TRUE(mAlerts.texts.empty());
}

// The statistic graph of a t test marks the observed statistic where its shading starts:
// a line across the plot at t (and at -t for "not equal"), over the curve and above it,
// and nowhere else; switched to "greater than" or "less than", at t only. The density axis's title stands
// clear of its tick labels: a blank column of pixels between the title's ink and the
// labels', for each kind of statistic.
TEST_F(VlStatTestOnPage, TheStatisticGraphMarksTheStatisticAndKeepsItsTitleClear)
{
    vl_CGraphFrame* graphFrame = ShowTestMeanGraph();
    ASSERT_NE(graphFrame, nullptr);
    auto* test = dynamic_cast<vl_CTestMean*>(&Model().GetTest());
    ASSERT_NE(test, nullptr);
    const double t = test->FindOperand("upper")->GetValue().GetReal();
    ASSERT_NEAR(t, 1.842165654, 1e-9);
    auto* view = FindView<vl_CFunctionPlotView>(graphFrame->GetLayoutView());
    ASSERT_NE(view, nullptr);
    const auto pixelIn = [view](const QImage& image, double x, double y) {
        double px = 0, py = 0;
        view->GetSpace().ValuesToPoint(x, y, px, py);
        const qel_CPoint at = view->LocalToCanvas(qel_CPoint(px, py));
        return image.pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    };
    constexpr qel_CColor kMark = vl_CFunctionPlotView::kStatisticMarkColor;
    const QRgb mark = qRgb(kMark.GetRed8(), kMark.GetGreen8(), kMark.GetBlue8());
    struct SRow {
        const char* name;
        int choice;
        double x, y;
        bool marked;
    };
    using H = vl_CStatTestHypothesis;
    const SRow rows[] = {
        {"at t, above the curve", H::kNotEqual, t, 0.3, true},
        {"at t, under the curve", H::kNotEqual, t, 0.01, true},
        {"at -t", H::kNotEqual, -t, 0.3, true},
        {"beside t", H::kNotEqual, t + 0.4, 0.3, false},
        {"at 0", H::kNotEqual, 0.0, 0.3, false},
        {"greater than: at t", H::kGreaterThan, t, 0.3, true},
        {"greater than: not at -t", H::kGreaterThan, -t, 0.3, false},
        {"less than: at t", H::kLessThan, t, 0.3, true},
        {"less than: not at -t", H::kLessThan, -t, 0.3, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        test->GetChoice().SetNumericValue(row.choice);
        QApplication::processEvents();
        const QImage shown = Page().grab().toImage();
        EXPECT_EQ(pixelIn(shown, row.x, row.y) == mark, row.marked);
    }

    vl_CGraphView& main = *dynamic_cast<vl_CGraphLayoutView&>(*graphFrame->GetLayoutView()).GetMainGraphView();
    for (const char* kind : {"Test Mean", "Analysis of Variance", "Goodness of Fit"}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(ChooseKind(kind));
        QApplication::processEvents();
        const QImage shown = Page().grab().toImage();
        vl_CAxisWrapperView& wrapper = *main.GetAxisWrapper(1);
        const qel_CRect strip = wrapper.GetFrameInCanvas();
        const qel_CRect axis = wrapper.GetAxisView()->GetFrameInCanvas();
        // Columns of the strip holding ink in the middle half of its height, from its left
        // edge to the tick marks at the axis view's right.
        std::vector<bool> inked;
        const int top = static_cast<int>(strip.top + strip.GetHeight() / 4);
        const int bottom = static_cast<int>(strip.bottom - strip.GetHeight() / 4);
        for (int x = static_cast<int>(strip.left); x < static_cast<int>(axis.right) - 6; ++x) {
            bool ink = false;
            for (int y = top; y < bottom && !ink; ++y)
                ink = qGray(shown.pixel(x, y)) < 110;
            inked.push_back(ink);
        }
        // The title's run of inked columns, then at least one blank, then the labels'.
        int runs = 0;
        for (size_t i = 0; i < inked.size(); ++i)
            runs += inked[i] && (i == 0 || !inked[i - 1]) ? 1 : 0;
        EXPECT_GE(runs, 2) << "the title touches the tick labels";
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}
