// A graph's views in its frame on a window in memory: the layout of the axis strips and the
// plot area, attributes dropped on the axes (one undo step), the dot plot drawn, selected
// by a click or a marquee, and a dot dragged to a new value and back.
#include "vl_CGraphView.h"

#include "DropTestSupport.h"
#include "ViewTestSupport.h"
#include "bdl_CFrameArchiver.h"
#include "qel_CDequeSink.h"
#include "qel_CGraphicsContext.h"
#include "qel_CStdColors.h"
#include "qel_CStdFonts.h"
#include "qel_CStaticTextView.h"
#include "qel_CStatusBar.h"
#include "qel_CWriteStream.h"
#include "qel_CIndexSet.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "qel_CUndoHistory.h"
#include "qel_PinnedLocale.h"
#include "qel_SDragSourceRecord.h"
#include "qel_UEventServices.h"
#include "vl_CAttributeFormat.h"
#include "vl_CAxis.h"
#include "vl_CAxisWrapperView.h"
#include "vl_CBarChartView.h"
#include "vl_CBoxPlot.h"
#include "vl_CBoxPlotView.h"
#include "vl_CBreakdownPlotView.h"
#include "vl_CCellAxisView.h"
#include "vl_CDescPlot.h"
#include "vl_CDescPlotView.h"
#include "vl_CDescPlotMenuH.h"
#include "vl_CFormula.h"
#include "vl_CFormulaSet.h"
#include "vl_CDescAnalysisEngine.h"
#include "vl_CGraphLayout.h"
#include "vl_CDistPlotView.h"
#include "vl_CDistributionAE.h"
#include "vl_CDistributionPlot.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CDotPlotView.h"
#include "vl_CGraph.h"
#include "vl_CGraphFrame.h"
#include "vl_CGraphLayoutView.h"
#include "vl_CColorLegendView.h"
#include "vl_CLegendView.h"
#include "vl_CPointLegendView.h"
#include "vl_COrderedDotPlotView.h"
#include "vl_CPercentilePlotView.h"
#include "vl_CPlot.h"
#include "vl_CPlotSpec.h"
#include "vl_CPlotWrapperView.h"
#include "vl_CRibbonChartView.h"
#include "vl_CScatterView.h"
#include "vl_GraphComponentTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

class CMemoryPortFactory : public qel_MPortFactory {
public:
    std::unique_ptr<qel_CGraphicsPort> MakeOffscreenPort(int32_t width, int32_t height, int32_t) override
    {
        return std::make_unique<CMemoryPort>(width, height);
    }
};

const qel_CColor kDotGrey = qel_CColor::From8Bit(160, 160, 164);
const qel_CColor kSelectedRed = qel_CColor::From8Bit(255, 0, 0);

class VlGraphViews : public vl_CGraphDocumentTest {
protected:
    void SetUp() override
    {
        vl_CGraphDocumentTest::SetUp();
        mPrevious = qel_MPortFactory::Install(&mPorts);
        mWindow = std::make_unique<CTestWindow>(320, 260);
        mWindow->position = qel_CPoint(0, 0);
        // x = 1, 2, 3 and y = 10, 30, 20 in the source.
        for (int32_t i = 0; i < 3; ++i)
            Cases().source.SetNumber(i, Cases().y, std::vector<double>{10, 30, 20}[static_cast<size_t>(i)]);
        std::unique_ptr<bdl_CComponentFrame> made = CreateFrameFor(mGraph, mWindow.get(), qel_CRect(0, 0, 300, 245));
        mFrame = dynamic_cast<vl_CGraphFrame*>(made.get());
        ASSERT_NE(mFrame, nullptr);
        mWindow->AdoptFrameView(std::move(made));
    }
    void TearDown() override
    {
        mWindow.reset();
        qel_MPortFactory::Install(mPrevious);
    }

    vl_CGraphLayoutView& Layout() const
    {
        auto* view = dynamic_cast<vl_CGraphLayoutView*>(mFrame->GetLayoutView());
        EXPECT_NE(view, nullptr);
        return *view;
    }
    vl_CGraphView& Main() const { return *Layout().GetMainGraphView(); }
    vl_CAxisWrapperView& Wrapper(int32_t axis) const { return *Main().GetAxisWrapper(axis); }
    vl_CPlotView* FirstPlotView() const { return Main().GetPlotWrapper()->GetPlotView(0); }

    // The 'DCar' bytes of attributes of the cases component, by name.
    std::string AttributeBytes(const std::vector<vl_CAttributeReference>& attributes) const
    {
        vl_CAttributeFormat format;
        for (const vl_CAttributeReference& attribute : attributes)
            format.AddEntry(Ref(*mCases), attribute);
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        format.Write(stream);
        return std::string(sink.GetBytes().begin(), sink.GetBytes().end());
    }
    // The drag record of a drag started in another frame of a document.
    static std::string Record(uint32_t ownerId)
    {
        qel_SDragSourceRecord record;
        InitDragSourceRecord(record, 1);
        record.component = ownerId;
        const auto bytes = record.ToBytes();
        return std::string(bytes.begin(), bytes.end());
    }
    // Drops the attributes on the view (its centre) through the frame's drop handler.
    bool Drop(const qel_CView& target, const std::string& attributes, uint32_t ownerId)
    {
        CItemsDrag drag({{{kAttributeDragFormat, attributes}, {qel_FourChar("Qdrg"), Record(ownerId)}}});
        const qel_CPoint point = target.GetFrameInCanvas().GetCenter();
        qel_CDropHandler& handler = *mFrame->GetDropHandler();
        handler.DragEnter(drag, point);
        return handler.Drop(drag, point);
    }
    bool DropOn(int32_t axis, const std::vector<vl_CAttributeReference>& attributes)
    {
        return Drop(Wrapper(axis), AttributeBytes(attributes), mDocument.GetOwnerID());
    }
    qel_CUndoHistory& History() { return mGraph->GetUndoHistory(); }
    std::string UndoText()
    {
        qel_CString undo;
        qel_CString redo;
        History().GetUndoRedoTexts(undo, redo);
        return undo;
    }
    void Draw()
    {
        mFrame->Invalidate();
        mWindow->UpdateNow();
    }
    qel_SPixelRect PlotArea() const { return Main().GetPlotWrapper()->GetFrameInCanvas().ToMacRect(); }
    // The canvas point of a plot view's local point.
    qel_CPoint ToCanvas(const qel_CPoint& local) const { return FirstPlotView()->LocalToCanvas(local); }
    bool IsColourNear(const qel_CPoint& canvas, const qel_CColor& colour, int radius = 1)
    {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (mWindow->Port().GetPixel(static_cast<int32_t>(canvas.x) + dx, static_cast<int32_t>(canvas.y) + dy) ==
                    colour)
                    return true;
        return false;
    }
    qel_CMouseEvent Click(const qel_CPoint& canvas, uint16_t modifiers = 0, uint16_t clicks = 1)
    {
        return qel_CMouseEvent(kEventMouseDown,
                               MouseRecord(static_cast<int16_t>(canvas.x), static_cast<int16_t>(canvas.y), 0, modifiers),
                               mWindow.get(), clicks);
    }
    // The local point of a case's dot of the simple dot plot, stacked one above the other.
    qel_CPoint DotOf(double value) const
    {
        double x = NAN;
        double y = NAN;
        FirstPlotView()->GetSpace().ValuesToPoint(value, 0, x, y);
        return qel_CPoint(x, y);
    }

    CMemoryPortFactory mPorts;
    qel_MPortFactory* mPrevious = nullptr;
    std::unique_ptr<CTestWindow> mWindow;
    vl_CGraphFrame* mFrame = nullptr;
    qel_CPinnedLocale mLocale;
};

} // namespace

// The layout: the vertical strip as wide and the horizontal strip as tall as they ask, the
// plot area in the corner they leave, and each axis spanning the plot area's side.
TEST_F(VlGraphViews, AxisStripsFrameThePlotArea)
{
    vl_CGraphView& view = Main();
    const qel_CPoint size = view.GetSize();
    EXPECT_DOUBLE_EQ(size.x, 300);
    EXPECT_GT(size.y, 200);
    vl_CAxisWrapperView& vertical = Wrapper(1);
    vl_CAxisWrapperView& horizontal = Wrapper(0);
    const double l = vertical.GetSize().x;
    const double b = horizontal.GetSize().y;
    EXPECT_DOUBLE_EQ(l, vertical.GetThickness());
    EXPECT_DOUBLE_EQ(b, horizontal.GetThickness());
    EXPECT_GE(l, 20);
    EXPECT_GE(b, 20);
    const qel_CRect plot = view.GetPlotWrapper()->GetFrameInSuper();
    EXPECT_TRUE(plot.Equals(qel_CRect(l, 0, size.x, size.y - b))) << plot.left << " " << plot.bottom;
    EXPECT_TRUE(horizontal.GetFrameInSuper().Equals(qel_CRect(0, size.y - b, size.x, size.y)));
    EXPECT_EQ(horizontal.GetAxisView()->GetPixelRange(), std::make_pair(l, size.x));
    EXPECT_EQ(vertical.GetAxisView()->GetPixelRange(), std::make_pair(size.y - b, 0.0));
    // A plot view fills the plot area.
    ASSERT_NE(FirstPlotView(), nullptr);
    EXPECT_EQ(FirstPlotView()->GetSize().x, plot.GetWidth());
    EXPECT_EQ(FirstPlotView()->GetPlotKindName(), "Empty Plot");

    // In a graph less than 52 pixels across the room left for the plot decides.
    view.SetSize(qel_CPoint(40, 44));
    EXPECT_DOUBLE_EQ(Wrapper(1).GetSize().x, 8);
    EXPECT_DOUBLE_EQ(Wrapper(0).GetSize().y, 12);
    const qel_CRect small = view.GetPlotWrapper()->GetFrameInSuper();
    EXPECT_TRUE(small.Equals(qel_CRect(8, 0, 40, 32))) << small.left << "," << small.top << "," << small.right << ","
                                                      << small.bottom;
}

// An attribute dropped on the horizontal axis makes a dot plot: one undo step with the
// assignment's texts; undo takes the graph back to empty, redo brings the plot again.
TEST_F(VlGraphViews, DroppedAttributeMakesADotPlotInOneUndoStep)
{
    ASSERT_TRUE(DropOn(0, {X()}));
    vl_CGraph& graph = Content().GetGraph();
    EXPECT_EQ(graph.GetAttributeCount(0), 1);
    ASSERT_NE(graph.GetFirstPlot(), nullptr);
    EXPECT_EQ(graph.GetFirstPlot()->GetClassID(), kPlotKindDot);
    ASSERT_NE(dynamic_cast<vl_CSimpleDotPlotView*>(FirstPlotView()), nullptr);
    EXPECT_EQ(FirstPlotView()->GetPlotKindName(), "Dot Plot");
    EXPECT_NE(dynamic_cast<vl_CCellLinearAxisView*>(Wrapper(0).GetAxisView()), nullptr) << "a numeric axis";
    EXPECT_EQ(std::string(Wrapper(0).GetLabelView()->GetText()), "x");
    EXPECT_EQ(UndoText(), "&Undo Attribute Assignment");

    History().Undo();
    EXPECT_EQ(Content().GetGraph().GetAttributeCount(0), 0);
    EXPECT_EQ(Content().GetGraph().GetFirstPlot()->GetClassID(), kPlotKindNull);
    EXPECT_EQ(FirstPlotView()->GetPlotKindName(), "Empty Plot");
    History().Redo();
    EXPECT_EQ(Content().GetGraph().GetAttributeCount(0), 1);
    EXPECT_EQ(FirstPlotView()->GetPlotKindName(), "Dot Plot");
}

// Shift forces a categorical axis, Alt (the option key) a numeric one: y split by its values
// on the vertical axis keeps the dot plot, y as numbers makes it a scatter plot.
TEST_F(VlGraphViews, ModifierKeysForceTheKindOfAxis)
{
    CTestEventServices keys;
    ASSERT_TRUE(DropOn(0, {X()}));
    keys.modifiers = kShiftKey;
    ASSERT_TRUE(DropOn(1, {Cases().y}));
    EXPECT_EQ(Content().GetGraph().GetAxis(1)->GetClassID(), qel_FourChar("axcd"));
    EXPECT_EQ(dynamic_cast<vl_CCellLinearAxisView*>(Wrapper(1).GetAxisView()), nullptr);
    ASSERT_NE(dynamic_cast<vl_CCellAxisView*>(Wrapper(1).GetAxisView()), nullptr);
    EXPECT_EQ(Wrapper(1).GetAxisView()->GetCellCount(), 3);
    EXPECT_EQ(FirstPlotView()->GetPlotKindName(), "Dot Plot");

    keys.modifiers = kOptionKey;
    ASSERT_TRUE(DropOn(1, {Cases().y}));
    EXPECT_EQ(Content().GetGraph().GetAxis(1)->GetClassID(), qel_FourChar("axcl"));
    EXPECT_EQ(Content().GetGraph().GetFirstPlot()->GetClassID(), kPlotKindScatter);
    EXPECT_NE(dynamic_cast<vl_CScatterView*>(FirstPlotView()), nullptr);
    EXPECT_EQ(FirstPlotView()->GetPlotKindName(), "Scatter Plot");
}

// x forced categorical alone makes a bar chart of its categories: one undo step, no alert,
// and undoing it leaves the graph as it was.
TEST_F(VlGraphViews, CategoricalDropAloneMakesABarChart)
{
    CTestEventServices keys;
    CAlertRecorder alerts;
    keys.modifiers = kShiftKey;
    ASSERT_TRUE(DropOn(0, {X()}));
    EXPECT_EQ(Content().GetGraph().GetAttributeCount(0), 1);
    EXPECT_EQ(Content().GetGraph().GetAxis(0)->GetClassID(), qel_FourChar("axcd"));
    ASSERT_NE(Content().GetGraph().GetFirstPlot(), nullptr);
    EXPECT_EQ(Content().GetGraph().GetFirstPlot()->GetClassID(), kPlotKindBarChart);
    EXPECT_TRUE(alerts.alerts.empty());
    ASSERT_TRUE(History().CanUndo());
    History().Undo();
    EXPECT_EQ(Content().GetGraph().GetAttributeCount(0), 0);
}

// The attribute of the horizontal axis dropped on the vertical one moves there.
TEST_F(VlGraphViews, OtherAxisAttributeMoves)
{
    ASSERT_TRUE(DropOn(0, {X()}));
    ASSERT_TRUE(DropOn(1, {X()}));
    EXPECT_EQ(Content().GetGraph().GetAttributeCount(0), 0);
    EXPECT_EQ(Content().GetGraph().GetAttributeCount(1), 1);
    History().Undo();
    EXPECT_EQ(Content().GetGraph().GetAttributeCount(0), 1);
    EXPECT_EQ(Content().GetGraph().GetAttributeCount(1), 0);
}

// Drags the graph refuses: attributes of another document, and a drop without attributes
// (which leaves no undo step either).
TEST_F(VlGraphViews, RefusesForeignAndEmptyDrops)
{
    const int32_t before = History().GetChangeCount();
    EXPECT_FALSE(Drop(Wrapper(0), AttributeBytes({X()}), mDocument.GetOwnerID() + 1));
    EXPECT_EQ(Content().GetGraph().GetAttributeCount(0), 0);
    Drop(Wrapper(0), AttributeBytes({}), mDocument.GetOwnerID());
    EXPECT_EQ(Content().GetGraph().GetAttributeCount(0), 0);
    EXPECT_EQ(History().GetChangeCount(), before);
}

// The dot plot of x = 1, 2, 3 draws a grey dot at each value's place along the axis and
// nothing grey elsewhere; selected cases are drawn in red.
TEST_F(VlGraphViews, DotPlotDrawsEachCaseAtItsValue)
{
    ASSERT_TRUE(DropOn(0, {X()}));
    Draw();
    const qel_SPixelRect area = PlotArea();
    const qel_SPixelRect grey = BoundsWhere(mWindow->Port(), area, [](const qel_CColor& c) { return c == kDotGrey; });
    ASSERT_LT(grey.left, grey.right) << "dots are drawn";
    for (double value : {1.0, 2.0, 3.0}) {
        SCOPED_TRACE(value);
        auto* view = dynamic_cast<vl_CSimpleDotPlotView*>(FirstPlotView());
        ASSERT_NE(view, nullptr);
        double found = NAN;
        double second = NAN;
        int32_t caseIndex = -1;
        // The dot of the case lies on its value's pixel column, stacked from the cell's foot.
        const double column = DotOf(value).x;
        bool hit = false;
        for (double y = 0; y < view->GetSize().y && !hit; y += 1.0)
            hit = view->FindCaseAt(qel_CPoint(column, y), found, second, caseIndex);
        ASSERT_TRUE(hit);
        EXPECT_EQ(found, value);
        EXPECT_EQ(caseIndex, static_cast<int32_t>(value) - 1);
    }
    // Left of the first value and right of the last the plot is free of dots.
    const double r = vl_CSimpleDotPlotView::GetGeometry(FirstPlotView()->GetPlot()->GetPointDiameter()).radius;
    EXPECT_GE(grey.left, static_cast<int>(ToCanvas(DotOf(1.0)).x - r - 2));
    EXPECT_LE(grey.right, static_cast<int>(ToCanvas(DotOf(3.0)).x + r + 2));

    Cases().source.SelectCases(1, true, 1);
    Draw();
    const qel_SPixelRect red =
        BoundsWhere(mWindow->Port(), area, [](const qel_CColor& c) { return c == kSelectedRed; });
    ASSERT_LT(red.left, red.right);
    EXPECT_LE(red.left, static_cast<int>(ToCanvas(DotOf(2.0)).x));
    EXPECT_GE(red.right, static_cast<int>(ToCanvas(DotOf(2.0)).x));
}

// A click on a dot selects its case alone; a click beside the dots clears the selection;
// a marquee from the empty corner over the first two dots selects those cases; with Shift
// it adds to what was selected.
TEST_F(VlGraphViews, ClickAndMarqueeSelectCases)
{
    ASSERT_TRUE(DropOn(0, {X()}));
    Draw();
    vl_CPlotView& view = *FirstPlotView();
    auto* dots = dynamic_cast<vl_CSimpleDotPlotView*>(&view);
    ASSERT_NE(dots, nullptr);
    qel_CPoint dot3;
    for (double y = 0; y < view.GetSize().y; ++y) {
        double value = NAN;
        double second = NAN;
        int32_t caseIndex = -1;
        if (dots->FindCaseAt(qel_CPoint(DotOf(3.0).x, y), value, second, caseIndex)) {
            dot3 = qel_CPoint(DotOf(3.0).x, y);
            break;
        }
    }
    {
        CScriptedMouse mouse({ToCanvas(dot3)});
        mouse.moves = false;
        EXPECT_TRUE(view.HandleMouseDown(Click(ToCanvas(dot3))));
    }
    EXPECT_EQ(Cases().source.CountSelected(), 1);
    EXPECT_TRUE(Cases().source.IsSelected(2));

    const qel_CPoint corner = ToCanvas(qel_CPoint(2, 2));
    {
        CScriptedMouse mouse({corner});
        mouse.moves = false;
        EXPECT_TRUE(view.HandleMouseDown(Click(corner)));
    }
    EXPECT_EQ(Cases().source.CountSelected(), 0);

    const qel_CPoint across = ToCanvas(qel_CPoint((DotOf(2.0).x + DotOf(3.0).x) / 2, view.GetSize().y - 1));
    {
        CScriptedMouse mouse({corner, across, across});
        EXPECT_TRUE(view.HandleMouseDown(Click(corner)));
    }
    EXPECT_EQ(Cases().source.CountSelected(), 2);
    EXPECT_TRUE(Cases().source.IsSelected(0));
    EXPECT_TRUE(Cases().source.IsSelected(1));
    EXPECT_FALSE(Cases().source.IsSelected(2));
}

// A selected dot dragged to the right changes its case's value by the distance in axis
// units; the step reads "&Undo Drag Point"; undo puts the value back, redo moves it again.
TEST_F(VlGraphViews, DraggedDotChangesItsValueAndUndoes)
{
    ASSERT_TRUE(DropOn(0, {X()}));
    Draw();
    auto* dots = dynamic_cast<vl_CSimpleDotPlotView*>(FirstPlotView());
    ASSERT_NE(dots, nullptr);
    qel_CPoint dot1;
    for (double y = 0; y < dots->GetSize().y; ++y) {
        double value = NAN;
        double second = NAN;
        int32_t caseIndex = -1;
        if (dots->FindCaseAt(qel_CPoint(DotOf(1.0).x, y), value, second, caseIndex) && caseIndex == 0) {
            dot1 = qel_CPoint(DotOf(1.0).x, y);
            break;
        }
    }
    auto* axis = dynamic_cast<vl_CCellLinearAxisView*>(Wrapper(0).GetAxisView());
    ASSERT_NE(axis, nullptr);
    const double perPixel = axis->PixelToValue(dot1.x + 10) - axis->PixelToValue(dot1.x);
    // Events carry whole pixels.
    const qel_CPoint start(std::trunc(ToCanvas(dot1).x), std::trunc(ToCanvas(dot1).y));
    const qel_CPoint end(start.x + 10, start.y);
    {
        CScriptedMouse mouse({start, qel_CPoint(start.x + 4, start.y), end, end});
        EXPECT_TRUE(dots->HandleMouseDown(Click(start)));
    }
    const double moved = Cases().source.GetNumber(0, X());
    EXPECT_NEAR(moved, 1.0 + perPixel, 1e-9);
    EXPECT_EQ(UndoText(), "&Undo Drag Point");
    History().Undo();
    EXPECT_DOUBLE_EQ(Cases().source.GetNumber(0, X()), 1.0);
    History().Redo();
    EXPECT_NEAR(Cases().source.GetNumber(0, X()), moved, 1e-9);
}

// The scatter plot draws each case at its (x, y) pixel.
TEST_F(VlGraphViews, ScatterPlotDrawsEachCaseAtItsPoint)
{
    ASSERT_TRUE(DropOn(0, {X()}));
    ASSERT_TRUE(DropOn(1, {Cases().y}));
    Draw();
    auto* view = dynamic_cast<vl_CScatterView*>(FirstPlotView());
    ASSERT_NE(view, nullptr);
    const std::vector<std::pair<double, double>> points = {{1, 10}, {2, 30}, {3, 20}};
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        double h = NAN;
        double v = NAN;
        view->GetSpace().ValuesToPoint(points[i].first, points[i].second, h, v);
        EXPECT_TRUE(IsColourNear(ToCanvas(qel_CPoint(h, v)), kDotGrey));
        double x = NAN;
        double y = NAN;
        EXPECT_EQ(view->FindCaseAt(qel_CPoint(h, v), x, y), static_cast<int32_t>(i));
    }
    // Higher y is higher up.
    double h1 = NAN;
    double v1 = NAN;
    double h2 = NAN;
    double v2 = NAN;
    view->GetSpace().ValuesToPoint(2, 30, h1, v1);
    view->GetSpace().ValuesToPoint(3, 20, h2, v2);
    EXPECT_LT(v1, v2);
    EXPECT_LT(h1, h2);
}

// A bar chart of x forced categorical, with x = 1, 1, 3: bar "1" holds cases 0 and 1, bar
// "3" case 2. The bars stand upright on the horizontal category axis.
class VlBarChartViews : public VlGraphViews {
protected:
    void SetUp() override
    {
        VlGraphViews::SetUp();
        for (int32_t i = 0; i < 3; ++i)
            Cases().source.SetNumber(i, X(), std::vector<double>{1, 1, 3}[static_cast<size_t>(i)]);
        CTestEventServices keys;
        keys.modifiers = kShiftKey;
        ASSERT_TRUE(DropOn(0, {X()}));
        mView = dynamic_cast<vl_CBarChartView*>(FirstPlotView());
        ASSERT_NE(mView, nullptr);
        mCategories = dynamic_cast<vl_CCellAxisView*>(Wrapper(0).GetAxisView());
        mValues = dynamic_cast<vl_CCellLinearAxisView*>(Wrapper(1).GetAxisView());
        ASSERT_NE(mCategories, nullptr);
        ASSERT_NE(mValues, nullptr);
        Draw();
    }
    // The local rectangle bar `cell` fills from count `from` to count `to`: centred on its
    // category, as wide as the cell's content.
    qel_CRect BarRect(int32_t cell, double from, double to) const
    {
        const double centre = mCategories->ValueToPixel(cell);
        const double half = mCategories->GetCellContentWidth() / 2;
        return qel_CRect(centre - half, mValues->ValueToPixel(to), centre + half, mValues->ValueToPixel(from));
    }
    // Pixels of the colour inside the local rectangle and in the whole plot area.
    int CountIn(const qel_CRect& local, const qel_CColor& colour) const
    {
        const qel_CPoint a = ToCanvas(local.TopLeft());
        const qel_CPoint b = ToCanvas(local.BottomRight());
        int count = 0;
        for (int y = static_cast<int>(std::ceil(a.y)); y < static_cast<int>(b.y); ++y)
            for (int x = static_cast<int>(std::ceil(a.x)); x < static_cast<int>(b.x); ++x)
                count += mWindow->Port().GetPixel(x, y) == colour ? 1 : 0;
        return count;
    }
    static int Area(const qel_CRect& rect)
    {
        return (static_cast<int>(rect.right) - static_cast<int>(std::ceil(rect.left))) *
               (static_cast<int>(rect.bottom) - static_cast<int>(std::ceil(rect.top)));
    }
    int CountInPlot(const qel_CColor& colour) const
    {
        const qel_CRect all = FirstPlotView()->GetLocalBounds();
        return CountIn(all, colour);
    }
    // A plain click (or with modifiers) at a local point; the mouse stays where it went down.
    bool ClickAt(const qel_CPoint& local, uint16_t modifiers = 0)
    {
        CScriptedMouse mouse({ToCanvas(local)});
        mouse.moves = false;
        return mView->HandleMouseDown(Click(ToCanvas(local), modifiers));
    }
    std::vector<int32_t> Selected() const
    {
        std::vector<int32_t> cases;
        for (int32_t i = 0; i < 3; ++i)
            if (Cases().source.IsSelected(i))
                cases.push_back(i);
        return cases;
    }
    qel_CPoint Centre(int32_t cell, double from, double to) const { return BarRect(cell, from, to).GetCenter(); }

    vl_CBarChartView* mView = nullptr;
    vl_CCellAxisView* mCategories = nullptr;
    vl_CCellLinearAxisView* mValues = nullptr;
};

// Each bar is grey from zero up to its count, framed in black, and nothing grey lies
// outside the bars; the value axis starts at zero.
TEST_F(VlBarChartViews, EachBarFillsItsCountInGrey)
{
    auto* axis = dynamic_cast<vl_CCellLinearAxis*>(mValues->GetAxis());
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->GetLowerBound(), 0.0);
    EXPECT_GE(axis->GetUpperBound(), 2.0);
    int inside = 0;
    for (const auto& [cell, count] : std::vector<std::pair<int32_t, double>>{{0, 2.0}, {1, 1.0}}) {
        SCOPED_TRACE(cell);
        qel_CRect fill = BarRect(cell, 0, count);
        fill.Inset(2, 2, 2, 2);
        ASSERT_GT(Area(fill), 0);
        EXPECT_EQ(CountIn(fill, kDotGrey), Area(fill));
        // The black frame runs along the bar's left side and its top.
        const qel_CRect bar = BarRect(cell, 0, count);
        EXPECT_TRUE(IsColourNear(ToCanvas(qel_CPoint(bar.left, bar.GetCenter().y)), qel_CColor::From8Bit(0, 0, 0)));
        EXPECT_TRUE(IsColourNear(ToCanvas(qel_CPoint(bar.GetCenter().x, bar.top)), qel_CColor::From8Bit(0, 0, 0)));
        qel_CRect grown = bar;
        grown.Inset(-1, -1, -1, -2);
        inside += CountIn(grown, kDotGrey);
    }
    EXPECT_EQ(CountInPlot(kDotGrey), inside) << "grey only inside the bars";
    // The taller bar reaches twice as far above zero as the shorter one.
    EXPECT_NEAR(mValues->ValueToPixel(0) - BarRect(0, 0, 2).top, 2 * (mValues->ValueToPixel(0) - BarRect(1, 0, 1).top),
                1e-9);
}

// One selected case of bar "1" fills its lower half red; the upper half stays grey; a
// selected bar of one case is red through.
TEST_F(VlBarChartViews, SelectedShareOfABarIsRedFromItsFoot)
{
    Cases().source.SelectCases(0, true, 1);
    Cases().source.SelectCases(2, true, 1);
    Draw();
    struct SRow {
        const char* name;
        int32_t cell;
        double from;
        double to;
        qel_CColor colour;
    };
    // Covers a part-selected bar (both halves) and a wholly selected one.
    const SRow rows[] = {
        {"lower half of bar 1", 0, 0.0, 1.0, kSelectedRed},
        {"upper half of bar 1", 0, 1.0, 2.0, kDotGrey},
        {"bar 3", 1, 0.0, 1.0, kSelectedRed},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CRect part = BarRect(row.cell, row.from, row.to);
        part.Inset(3, 3, 3, 3);
        ASSERT_GT(Area(part), 0);
        EXPECT_EQ(CountIn(part, row.colour), Area(part));
    }
    Cases().source.SelectCases(0, false, 1);
    Cases().source.SelectCases(2, false, 1);
    Draw();
    EXPECT_EQ(CountInPlot(kSelectedRed), 0);
}

// Clicks on bars: a plain click selects the bar's cases alone; Shift adds another bar's
// cases and, on a red part, removes them; a plain click on a red part changes nothing; a
// click beside the bars clears the selection and a marquee across both bars selects all.
TEST_F(VlBarChartViews, ClicksSelectTheCasesOfABar)
{
    struct SRow {
        const char* name;
        qel_CPoint at;
        uint16_t modifiers;
        std::vector<int32_t> selected;
    };
    const qel_CPoint bar1 = Centre(0, 0, 2);
    const qel_CPoint bar3 = Centre(1, 0, 1);
    // Rows run in order, each starting from the selection the one before left.
    const std::vector<SRow> rows = {
        {"plain click on bar 3", bar3, 0, {2}},
        {"plain click on bar 1", bar1, 0, {0, 1}},
        {"plain click on bar 1's red part", bar1, 0, {0, 1}},
        {"shift-click adds bar 3", bar3, kShiftKey, {0, 1, 2}},
        {"shift-click on red bar 1 removes it", bar1, kShiftKey, {2}},
        {"command-click adds bar 1 again", bar1, kCommandKey, {0, 1, 2}},
        {"plain click beside the bars clears", qel_CPoint(2, 2), 0, {}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(ClickAt(row.at, row.modifiers));
        EXPECT_EQ(Selected(), row.selected);
    }
    const qel_CPoint corner = ToCanvas(qel_CPoint(2, 2));
    const qel_CPoint across = ToCanvas(qel_CPoint(mView->GetSize().x - 2, mView->GetSize().y - 2));
    {
        CScriptedMouse mouse({corner, across, across});
        EXPECT_TRUE(mView->HandleMouseDown(Click(corner)));
    }
    EXPECT_EQ(Selected(), (std::vector<int32_t>{0, 1, 2}));
}

// The hit test answers the bar's cell inside a bar and nothing just beside it.
TEST_F(VlBarChartViews, FindsTheBarUnderAPoint)
{
    int32_t row = -1;
    int32_t column = -1;
    int32_t layer = -1;
    ASSERT_TRUE(mView->FindBarAt(Centre(1, 0, 1), row, column, layer));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(layer, 0);
    const qel_CRect bar = BarRect(1, 0, 1);
    EXPECT_FALSE(mView->FindBarAt(qel_CPoint(bar.GetCenter().x, bar.top - 3), row, column, layer));
    EXPECT_EQ(row, -1);
    EXPECT_FALSE(mView->FindBarAt(qel_CPoint(bar.right + 3, bar.GetCenter().y), row, column, layer));
    EXPECT_TRUE(mView->IsCaseAt(Centre(0, 0, 2)));
}

// A box plot of x = 1 ... 8 and 30: one horizontal box with both whiskers and case 8 (30)
// its one outlier.
class VlBoxPlotViews : public VlGraphViews {
protected:
    void SetUp() override
    {
        VlGraphViews::SetUp();
        Cases().source.InsertCases(3, 6, 0);
        const std::vector<double> values = {1, 2, 3, 4, 5, 6, 7, 8, 30};
        for (size_t i = 0; i < values.size(); ++i)
            Cases().source.SetNumber(static_cast<int32_t>(i), X(), values[i]);
        ASSERT_TRUE(DropOn(0, {X()}));
        Content().GetGraph().ChangePlotByName("Box Plot");
        mView = dynamic_cast<vl_CBoxPlotView*>(FirstPlotView());
        ASSERT_NE(mView, nullptr);
        mPlot = dynamic_cast<vl_CBoxPlot*>(mView->GetPlot());
        ASSERT_NE(mPlot, nullptr);
        mValues = dynamic_cast<vl_CCellLinearAxisView*>(Wrapper(0).GetAxisView());
        ASSERT_NE(mValues, nullptr);
        q1 = mPlot->GetQuantile(0, 0.25);
        median = mPlot->GetQuantile(0, 0.5);
        q3 = mPlot->GetQuantile(0, 0.75);
        lower = mPlot->GetLowerWhiskerEnd(0);
        upper = mPlot->GetUpperWhiskerEnd(0);
        Draw();
    }
    double Px(double value) const { return mValues->ValueToPixel(value); }
    double Middle() const { return mView->GetSize().y / 2; }
    qel_CColor PixelAt(double localX, double localY) const
    {
        const qel_CPoint at = ToCanvas(qel_CPoint(localX, localY));
        return mWindow->Port().GetPixel(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
    }
    bool ClickAt(const qel_CPoint& local, uint16_t modifiers = 0)
    {
        CScriptedMouse mouse({ToCanvas(local)});
        mouse.moves = false;
        return mView->HandleMouseDown(Click(ToCanvas(local), modifiers));
    }
    std::vector<int32_t> Selected() const
    {
        std::vector<int32_t> cases;
        for (int32_t i = 0; i < Cases().source.GetCaseCount(); ++i)
            if (Cases().source.IsSelected(i))
                cases.push_back(i);
        return cases;
    }

    vl_CBoxPlotView* mView = nullptr;
    vl_CBoxPlot* mPlot = nullptr;
    vl_CCellLinearAxisView* mValues = nullptr;
    double q1 = NAN;
    double median = NAN;
    double q3 = NAN;
    double lower = NAN;
    double upper = NAN;
};

// The box is grey from Q1 to Q3 across the middle of the plot, the median a black column
// through it, each whisker a black line from its quartile to its end, and the outlier a
// mark at 30; nothing is drawn between the upper whisker's end and the outlier.
TEST_F(VlBoxPlotViews, DrawsBoxMedianWhiskersAndOutlier)
{
    ASSERT_LT(lower, q1);
    ASSERT_GT(upper, q3);
    EXPECT_EQ(upper, 8.0) << "30 lies beyond the fence";
    const double y = Middle();
    const double half = dynamic_cast<vl_CCellAxisView*>(Wrapper(1).GetAxisView())->GetCellContentWidth() / 2;
    const qel_CColor black = qel_CColor::From8Bit(0, 0, 0);
    struct SRow {
        const char* name;
        double x;
        double y;
        qel_CColor colour;
    };
    // Inside each half of the box near its long edges, on the median, along each whisker.
    const std::vector<SRow> rows = {
        {"box left of the median", (Px(q1) + Px(median)) / 2, y - half + 3, kDotGrey},
        {"box right of the median", (Px(median) + Px(q3)) / 2, y + half - 3, kDotGrey},
        {"median line", std::trunc(Px(median)), y - half / 2, black},
        {"lower whisker", (Px(lower) + Px(q1)) / 2, std::trunc(y), black},
        {"upper whisker", (Px(q3) + Px(upper)) / 2, std::trunc(y), black},
        {"beyond the upper whisker", (Px(upper) + Px(30)) / 2, std::trunc(y), qel_CColor::From8Bit(255, 255, 255)},
        {"above the box", (Px(q1) + Px(q3)) / 2, y - half - 3, qel_CColor::From8Bit(255, 255, 255)},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PixelAt(row.x, row.y), row.colour);
    }
    EXPECT_TRUE(IsColourNear(ToCanvas(qel_CPoint(Px(30), y)), black, 2)) << "the outlier's mark";
}

// Each part of the box answers its number, the outlier its case and value, and the empty
// plot nothing.
TEST_F(VlBoxPlotViews, FindsThePartUnderAPoint)
{
    const double y = Middle();
    struct SRow {
        const char* name;
        qel_CPoint at;
        int32_t part;
        int32_t caseIndex;
    };
    const std::vector<SRow> rows = {
        {"second quartile", qel_CPoint((Px(q1) + Px(median)) / 2, y), vl_CBoxPlot::kSecondQuartile, -1},
        {"third quartile", qel_CPoint((Px(median) + Px(q3)) / 2, y), vl_CBoxPlot::kThirdQuartile, -1},
        {"lower whisker", qel_CPoint((Px(lower) + Px(q1)) / 2, y), vl_CBoxPlot::kLowerWhisker, -1},
        {"upper whisker", qel_CPoint((Px(q3) + Px(upper)) / 2, y), vl_CBoxPlot::kUpperWhisker, -1},
        {"outlier", qel_CPoint(Px(30), y), vl_CBoxPlot::kPoint, 8},
        {"beside the whisker", qel_CPoint((Px(q3) + Px(upper)) / 2, y - 4), 0, -1},
        {"between whisker and outlier", qel_CPoint((Px(upper) + Px(30)) / 2, y), 0, -1},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        int32_t part = -7;
        int32_t cell = -7;
        double value = -7;
        int32_t caseIndex = -7;
        EXPECT_EQ(mView->FindBoxPartAt(row.at, part, cell, value, caseIndex), row.part != 0);
        EXPECT_EQ(part, row.part);
        EXPECT_EQ(cell, row.part != 0 ? 0 : -1);
        EXPECT_EQ(caseIndex, row.caseIndex);
        if (row.part == vl_CBoxPlot::kPoint)
            EXPECT_EQ(value, 30.0);
        else
            EXPECT_TRUE(std::isnan(value));
    }
}

// A click on the outlier selects its case alone and draws it red; a click on a half of
// the box selects the cases in it, a second plain click keeps them, Shift toggles the
// outlier in; a click beside everything clears the selection.
TEST_F(VlBoxPlotViews, ClicksSelectThePartsCases)
{
    const double y = Middle();
    EXPECT_TRUE(ClickAt(qel_CPoint(Px(30), y)));
    EXPECT_EQ(Selected(), (std::vector<int32_t>{8}));
    Draw();
    EXPECT_TRUE(IsColourNear(ToCanvas(qel_CPoint(Px(30), y)), kSelectedRed, 2));

    const qel_CPoint upperHalf((Px(median) + Px(q3)) / 2, y);
    std::vector<int32_t> inHalf;
    for (int32_t i = 0; i < 9; ++i) {
        const double v = Cases().source.GetNumber(i, X());
        if (v >= median && v <= q3)
            inHalf.push_back(i);
    }
    ASSERT_FALSE(inHalf.empty());
    EXPECT_TRUE(ClickAt(upperHalf));
    EXPECT_EQ(Selected(), inHalf);
    EXPECT_TRUE(ClickAt(upperHalf));
    EXPECT_EQ(Selected(), inHalf) << "a selected part keeps the selection";
    // The selected cases inside the box are drawn red over its grey.
    Draw();
    const double inside = Cases().source.GetNumber(inHalf.front(), X());
    EXPECT_TRUE(IsColourNear(ToCanvas(qel_CPoint(Px(inside), y)), kSelectedRed, 2));

    EXPECT_TRUE(ClickAt(qel_CPoint(Px(30), y), kShiftKey));
    std::vector<int32_t> both = inHalf;
    both.push_back(8);
    EXPECT_EQ(Selected(), both);
    EXPECT_TRUE(ClickAt(qel_CPoint(Px(30), y), kShiftKey));
    EXPECT_EQ(Selected(), inHalf) << "shift-click toggles the outlier out again";

    EXPECT_TRUE(ClickAt(qel_CPoint(2, 2)));
    EXPECT_TRUE(Selected().empty());
}

// A marquee over the left part of the plot collects every case whose value lies under it,
// the ones inside the box included.
TEST_F(VlBoxPlotViews, MarqueeCollectsCasesInsideTheBoxToo)
{
    qel_CIndexSet cases;
    const double y = Middle();
    mView->CollectCasesInRect(qel_CRect(0, y - 2, (Px(4) + Px(5)) / 2, y + 2), cases);
    std::vector<int32_t> found;
    for (int32_t i = cases.GetFirst(); i != cases.GetEndValue(); i = cases.GetNextAfter(i))
        found.push_back(i);
    EXPECT_EQ(found, (std::vector<int32_t>{0, 1, 2, 3}));
}

// A histogram of x = 1, 2, 2, 3, 3, 3, 4, 4, 9 on the horizontal axis; the bins are the
// plot's own, read back from it.
class VlHistogramViews : public VlGraphViews {
protected:
    struct SBin {
        int32_t bin;
        double lower;
        double upper;
        double count;
    };
    class CCollectBins : public vl_CDoToEachDistBinFunc {
    public:
        void operator()(int32_t, int32_t bin, double lower, double upper, double height, double) override
        {
            bins.push_back({bin, lower, upper, height});
        }
        std::vector<SBin> bins;
    };

    void SetUp() override
    {
        VlGraphViews::SetUp();
        Cases().source.InsertCases(3, 6, 0);
        const std::vector<double> values = {1, 2, 2, 3, 3, 3, 4, 4, 9};
        for (size_t i = 0; i < values.size(); ++i)
            Cases().source.SetNumber(static_cast<int32_t>(i), X(), values[i]);
        ASSERT_TRUE(DropOn(0, {X()}));
        Content().GetGraph().ChangePlotByName("Histogram");
        mView = dynamic_cast<vl_CHistogramView*>(FirstPlotView());
        ASSERT_NE(mView, nullptr);
        mPlot = dynamic_cast<vl_CHistogram*>(mView->GetPlot());
        ASSERT_NE(mPlot, nullptr);
        mBins = dynamic_cast<vl_CCellAxisView*>(Wrapper(0).GetAxisView());
        mCounts = dynamic_cast<vl_CCellLinearAxisView*>(Wrapper(1).GetAxisView());
        ASSERT_NE(mBins, nullptr);
        ASSERT_NE(mCounts, nullptr);
        Draw();
    }
    std::vector<SBin> Bins() const
    {
        CCollectBins collect;
        mPlot->DoToEachBin(collect);
        return collect.bins;
    }
    // The bin holding the value.
    SBin BinOf(double value) const
    {
        for (const SBin& bin : Bins())
            if (bin.lower <= value && value < bin.upper)
                return bin;
        ADD_FAILURE() << "no bin holds " << value;
        return {};
    }
    // The local rectangle of a bin's bar from count `from` to count `to`.
    qel_CRect BarRect(const SBin& bin, double from, double to) const
    {
        return qel_CRect(mBins->ValueToPixel(bin.lower), mCounts->ValueToPixelInCell(0, to),
                         mBins->ValueToPixel(bin.upper), mCounts->ValueToPixelInCell(0, from));
    }
    qel_CColor PixelAt(const qel_CPoint& local) const
    {
        const qel_CPoint at = ToCanvas(local);
        return mWindow->Port().GetPixel(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
    }
    // Whether every whole pixel inside the local rectangle has the colour.
    bool AllOf(const qel_CRect& local, const qel_CColor& colour) const
    {
        const qel_CPoint a = ToCanvas(local.TopLeft());
        const qel_CPoint b = ToCanvas(local.BottomRight());
        bool any = false;
        for (int y = static_cast<int>(std::ceil(a.y)); y < static_cast<int>(b.y); ++y)
            for (int x = static_cast<int>(std::ceil(a.x)); x < static_cast<int>(b.x); ++x) {
                if (!(mWindow->Port().GetPixel(x, y) == colour))
                    return false;
                any = true;
            }
        return any;
    }
    bool ClickAt(const qel_CPoint& local, uint16_t modifiers = 0)
    {
        CScriptedMouse mouse({ToCanvas(local)});
        mouse.moves = false;
        return mView->HandleMouseDown(Click(ToCanvas(local), modifiers));
    }
    std::vector<int32_t> Selected() const
    {
        std::vector<int32_t> cases;
        for (int32_t i = 0; i < Cases().source.GetCaseCount(); ++i)
            if (Cases().source.IsSelected(i))
                cases.push_back(i);
        return cases;
    }
    std::vector<int32_t> CasesIn(const SBin& bin) const
    {
        std::vector<int32_t> cases;
        for (int32_t i = 0; i < Cases().source.GetCaseCount(); ++i) {
            const double v = Cases().source.GetNumber(i, X());
            if (bin.lower <= v && v < bin.upper)
                cases.push_back(i);
        }
        return cases;
    }

    vl_CHistogramView* mView = nullptr;
    vl_CHistogram* mPlot = nullptr;
    vl_CCellAxisView* mBins = nullptr;
    vl_CCellLinearAxisView* mCounts = nullptr;
};

// Every non-empty bin is a grey bar from the base up to its count and no higher; empty
// bins leave the plot white above the base, which is a black line.
TEST_F(VlHistogramViews, EachBinIsAGreyBarOfItsCount)
{
    const std::vector<SBin> bins = Bins();
    ASSERT_GE(bins.size(), 3u);
    int drawn = 0;
    for (const SBin& bin : bins) {
        SCOPED_TRACE(bin.bin);
        EXPECT_EQ(bin.count, static_cast<double>(CasesIn(bin).size()));
        qel_CRect inside = BarRect(bin, 0, bin.count);
        inside.Inset(2, 2, 2, 2);
        qel_CRect above = BarRect(bin, bin.count, bin.count);
        above.Inset(2, -8, 2, 0);
        above.bottom -= 3;
        if (bin.count > 0) {
            EXPECT_TRUE(AllOf(inside, kDotGrey));
            ++drawn;
        }
        EXPECT_TRUE(AllOf(above, qel_CColor::From8Bit(255, 255, 255))) << "nothing above the bar";
    }
    EXPECT_GE(drawn, 3);
    const double base = mCounts->ValueToPixelInCell(0, 0);
    EXPECT_EQ(PixelAt(qel_CPoint(mView->GetSize().x / 2, std::trunc(base))), qel_CColor::From8Bit(0, 0, 0));
}

// A selected case of the bar of three is drawn red from the base, a third of the bar up;
// the rest stays grey; selecting all three fills the bar's inside red to its top.
TEST_F(VlHistogramViews, SelectedShareIsRedFromTheBase)
{
    const SBin three = BinOf(3);
    ASSERT_EQ(three.count, 3.0);
    Cases().source.SelectCases(3, true, 1);
    Draw();
    qel_CRect red = BarRect(three, 0, 1);
    red.Inset(3, 3, 3, 3);
    qel_CRect grey = BarRect(three, 1, 3);
    grey.Inset(3, 3, 3, 3);
    EXPECT_TRUE(AllOf(red, kSelectedRed));
    EXPECT_TRUE(AllOf(grey, kDotGrey));
    Cases().source.SelectCases(4, true, 2);
    Draw();
    qel_CRect whole = BarRect(three, 0, 3);
    whole.Inset(2, 2, 2, 2);
    EXPECT_TRUE(AllOf(whole, kSelectedRed));
}

// Clicks on bars select their bins' cases: plain replaces, Shift adds and, on the red
// part, removes; a plain click on a red part keeps the selection, one beside the bars
// clears it. The marquee across the plot collects every case.
TEST_F(VlHistogramViews, ClicksSelectTheCasesOfABin)
{
    const SBin two = BinOf(2);
    const SBin three = BinOf(3);
    const qel_CPoint onTwo = BarRect(two, 0, two.count).GetCenter();
    const qel_CPoint onThree = BarRect(three, 0, three.count).GetCenter();
    std::vector<int32_t> both = CasesIn(two);
    for (int32_t i : CasesIn(three))
        both.push_back(i);
    std::sort(both.begin(), both.end());
    struct SRow {
        const char* name;
        qel_CPoint at;
        uint16_t modifiers;
        std::vector<int32_t> selected;
    };
    // Rows run in order, each from the selection the one before left.
    const std::vector<SRow> rows = {
        {"plain click on the bar of 2", onTwo, 0, CasesIn(two)},
        {"plain click on its red part", onTwo, 0, CasesIn(two)},
        {"shift-click adds the bar of 3", onThree, kShiftKey, both},
        {"shift-click on red removes the bar of 2", onTwo, kShiftKey, CasesIn(three)},
        {"plain click beside the bars clears", qel_CPoint(2, 2), 0, {}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(ClickAt(row.at, row.modifiers));
        EXPECT_EQ(Selected(), row.selected);
    }
    qel_CIndexSet cases;
    mView->CollectCasesInRect(mView->GetLocalBounds(), cases);
    int32_t collected = 0;
    for (int32_t i = cases.GetFirst(); i != cases.GetEndValue(); i = cases.GetNextAfter(i))
        ++collected;
    EXPECT_EQ(collected, 9);
}

// The count axis counts in whole numbers; switching to relative percentages rescales it to
// the new heights, so the bar of three (a third of the cases) still ends inside the plot.
TEST_F(VlHistogramViews, ScaleChangeRescalesTheCountAxis)
{
    auto* axis = dynamic_cast<vl_CCellLinearAxis*>(mCounts->GetAxis());
    ASSERT_NE(axis, nullptr);
    EXPECT_TRUE(axis->IsWholeNumbers());
    EXPECT_LT(axis->GetUpperBound(), 10.0);
    mPlot->SetScale(vl_CHistogram::kRelativePercentage);
    EXPECT_FALSE(axis->IsWholeNumbers());
    const SBin three = BinOf(3);
    EXPECT_NEAR(three.count, 100.0 / 3, 1e-9);
    EXPECT_GE(axis->GetUpperBound(), three.count);
    EXPECT_LT(axis->GetUpperBound(), 100.0);
    mPlot->SetScale(vl_CHistogram::kCount);
    EXPECT_TRUE(axis->IsWholeNumbers());
    EXPECT_LT(axis->GetUpperBound(), 10.0);
}

// The hit tests: inside a bar its bin, on the shared edge of two bars the upper edge of
// the first in bin order, the first bar's lower edge, above a bar nothing.
TEST_F(VlHistogramViews, FindsBarsAndTheirEdges)
{
    const SBin two = BinOf(2);
    const SBin three = BinOf(3);
    ASSERT_EQ(two.upper, three.lower);
    int32_t cell = -1;
    int32_t bin = -1;
    int32_t edge = -1;
    ASSERT_TRUE(mView->FindBarAt(BarRect(three, 0, three.count).GetCenter(), cell, bin));
    EXPECT_EQ(cell, 0);
    EXPECT_EQ(bin, three.bin);
    EXPECT_TRUE(mView->IsCaseAt(BarRect(three, 0, three.count).GetCenter()));
    const qel_CPoint shared(mBins->ValueToPixel(two.upper) + 1, BarRect(two, 0, 1).GetCenter().y);
    ASSERT_TRUE(mView->FindBarEdgeAt(shared, cell, edge, bin));
    EXPECT_EQ(bin, two.bin);
    EXPECT_EQ(edge, 2);
    EXPECT_FALSE(mView->IsCaseAt(shared));
    // Where the upper zone of one bar overlaps the lower zone of the next, the earlier bar
    // wins; the first bar's lower edge has no neighbour.
    const qel_CPoint nextLower(mBins->ValueToPixel(three.lower), BarRect(three, 0, 1).GetCenter().y);
    ASSERT_TRUE(mView->FindBarEdgeAt(nextLower, cell, edge, bin));
    EXPECT_EQ(bin, two.bin);
    EXPECT_EQ(edge, 2);
    const SBin first = Bins().front();
    const qel_CPoint firstLower(mBins->ValueToPixel(first.lower), mCounts->ValueToPixelInCell(0, 0) - 1);
    ASSERT_TRUE(mView->FindBarEdgeAt(firstLower, cell, edge, bin));
    EXPECT_EQ(bin, first.bin);
    EXPECT_EQ(edge, 1);
    EXPECT_FALSE(mView->FindBarAt(qel_CPoint(BarRect(three, 0, 3).GetCenter().x, BarRect(three, 0, 3).top - 4),
                                  cell, bin));
    EXPECT_EQ(bin, -1);
}

// With y (10, 30, 20) as a categorical legend, bar "1" stacks case 0's column (10) under
// case 1's (30): grey from zero to one, the legend colour of the third category from one
// to two; each half is hit as its own column.
TEST_F(VlBarChartViews, LegendColumnsStackInColumnOrder)
{
    Content().GetGraph().PlaceAttribute(Cases().y, 2, vl_CGraph::kModeCategorical, false, true);
    mView = dynamic_cast<vl_CBarChartView*>(FirstPlotView());
    ASSERT_NE(mView, nullptr);
    mValues = dynamic_cast<vl_CCellLinearAxisView*>(Wrapper(1).GetAxisView());
    ASSERT_NE(mValues, nullptr);
    Draw();
    struct SRow {
        const char* name;
        int32_t cell;
        double from;
        double to;
        int32_t column;
        bool grey;
    };
    // Covers the first column at the foot, a later column stacked on it, and a bar whose
    // only column is not the first.
    const SRow rows[] = {
        {"bar 1, y = 10", 0, 0.0, 1.0, 0, true},
        {"bar 1, y = 30 on top", 0, 1.0, 2.0, 2, false},
        {"bar 3, y = 20", 1, 0.0, 1.0, 1, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_CRect part = BarRect(row.cell, row.from, row.to);
        qel_CRect inside = part;
        inside.Inset(3, 3, 3, 3);
        const int greyCount = CountIn(inside, kDotGrey);
        const int whiteCount = CountIn(inside, qel_CColor::From8Bit(255, 255, 255));
        if (row.grey) {
            EXPECT_EQ(greyCount, Area(inside));
        } else {
            EXPECT_EQ(greyCount, 0);
            EXPECT_LT(whiteCount, Area(inside)) << "the column's colour fills it";
        }
        int32_t found = -1;
        int32_t column = -1;
        int32_t layer = -1;
        ASSERT_TRUE(mView->FindBarAt(part.GetCenter(), found, column, layer));
        EXPECT_EQ(found, row.cell);
        EXPECT_EQ(column, row.column);
    }
}

// The same data as a ribbon chart: row "1" holds two thirds of the cases, row "3" one
// third; the rows fill the percent axis in row order, the first from its far end (100
// upright, 0 when the percent axis runs across).
TEST_F(VlBarChartViews, RibbonRowsFillThePercentAxisInRowOrder)
{
    Content().GetGraph().ChangePlotByName("Ribbon Chart");
    auto* ribbons = dynamic_cast<vl_CRibbonChartView*>(FirstPlotView());
    ASSERT_NE(ribbons, nullptr);
    Cases().source.SelectCases(2, true, 1);
    Draw();
    const bool across = ribbons->IsTransposed();
    // The middle of each row's band, in percent.
    const double first = across ? 100.0 / 3 : 200.0 / 3;
    const double second = across ? 250.0 / 3 : 100.0 / 6;
    struct SRow {
        const char* name;
        double percent;
        int32_t row;
        qel_CColor colour;
    };
    const SRow rows[] = {
        {"row 1", first, 0, kDotGrey},
        {"row 3, all selected", second, 1, kSelectedRed},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        double h = NAN;
        double v = NAN;
        ribbons->GetSpace().ValuesToPoint(0, row.percent, h, v);
        EXPECT_TRUE(IsColourNear(ToCanvas(qel_CPoint(h, v)), row.colour, 0));
        int32_t found = -1;
        int32_t column = -1;
        int32_t layer = -1;
        ASSERT_TRUE(ribbons->FindBarAt(qel_CPoint(h, v), found, column, layer));
        EXPECT_EQ(found, row.row);
        EXPECT_EQ(column, 0);
        EXPECT_EQ(layer, 0);
    }
    double h = NAN;
    double v = NAN;
    ribbons->GetSpace().ValuesToPoint(0, first, h, v);
    {
        CScriptedMouse mouse({ToCanvas(qel_CPoint(h, v))});
        mouse.moves = false;
        EXPECT_TRUE(ribbons->HandleMouseDown(Click(ToCanvas(qel_CPoint(h, v)))));
    }
    EXPECT_EQ(Selected(), (std::vector<int32_t>{0, 1}));
}

// While an attribute drag crosses the graph, the hint tells the keys in this platform's
// terms; it goes when the drag leaves.
TEST_F(VlGraphViews, DragOverTheGraphShowsTheHint)
{
    CItemsDrag drag({{{kAttributeDragFormat, AttributeBytes({X()})}, {qel_FourChar("Qdrg"), Record(mDocument.GetOwnerID())}}});
    qel_CDropHandler& handler = *mFrame->GetDropHandler();
    handler.DragEnter(drag, Wrapper(0).GetFrameInCanvas().GetCenter());
    ASSERT_NE(Main().GetHint(), nullptr);
    EXPECT_TRUE(Main().GetHint()->IsShown());
    EXPECT_EQ(std::string(Main().GetHint()->GetText()),
              "Hold Shift key to force categorical; Alt key to force numeric.");
    handler.DragLeave(drag);
    EXPECT_FALSE(Main().GetHint()->IsShown());
}

namespace {

// Keeps the last text shown in the status bar while it lives.
class CStatusText : public qel_CStatusBar {
public:
    CStatusText() { mPrevious = Install(this); }
    ~CStatusText() override { Install(mPrevious); }
    void SetText(qel_CHostWindow*, const char* text) override { shown = text; }
    std::string shown;

private:
    qel_CStatusBar* mPrevious = nullptr;
};

} // namespace

// The line plot of x = 1, 2, 3 in case order, and views of the percentile and normal
// quantile plots of the same cases: each case at (value, second coordinate) of its cell.
class VlOrderPlotViews : public VlGraphViews {
protected:
    void Show(const char* kind)
    {
        ASSERT_TRUE(DropOn(0, {X()}));
        Content().GetGraph().ChangePlotByName(kind);
        ASSERT_EQ(FirstPlotView()->GetPlotKindName(), kind);
        Draw();
    }
    // The local point of (value, second) in cell 0, as the views place it.
    qel_CPoint At(double value, double second) const
    {
        double x = FirstPlotView()->GetSpace().ValueToPixel(0, value);
        double y = FirstPlotView()->GetSpace().CellValueToPixel(1, 0, second);
        if (FirstPlotView()->IsTransposed())
            std::swap(x, y);
        return qel_CPoint(x, y);
    }
    qel_CColor PixelAt(const qel_CPoint& local) const
    {
        const qel_CPoint at = ToCanvas(local);
        return mWindow->Port().GetPixel(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
    }
    // Events and the mouse carry whole pixels, so a click does not drag.
    bool ClickAt(const qel_CPoint& local, uint16_t modifiers = 0)
    {
        const qel_CPoint canvas(std::trunc(ToCanvas(local).x), std::trunc(ToCanvas(local).y));
        CScriptedMouse mouse({canvas});
        mouse.moves = false;
        return FirstPlotView()->HandleMouseDown(Click(canvas, modifiers));
    }
    std::vector<int32_t> Selected() const
    {
        std::vector<int32_t> cases;
        for (int32_t i = 0; i < Cases().source.GetCaseCount(); ++i)
            if (Cases().source.IsSelected(i))
                cases.push_back(i);
        return cases;
    }
    int32_t CaseAt(const qel_CPoint& local) const
    {
        if (auto* dots = dynamic_cast<vl_COrderedDotPlotView*>(FirstPlotView())) {
            double value = NAN;
            double second = NAN;
            int32_t caseIndex = -1;
            dots->FindCaseAt(local, value, second, caseIndex);
            return caseIndex;
        }
        auto* points = dynamic_cast<vl_CPercentilePlotView*>(FirstPlotView());
        double value = NAN;
        double second = NAN;
        return points != nullptr ? points->FindCaseAt(local, value, second) : -2;
    }
};

// The n-th case of the cell sits at order n, grey, and consecutive dots are joined by a
// black segment; a case without a value takes no number, so the next one moves down to
// its order and the segment skips it.
TEST_F(VlOrderPlotViews, OrderedDotsSitAtTheirRunningNumberJoinedInOrder)
{
    Show("Line Plot");
    ASSERT_NE(dynamic_cast<vl_COrderedDotPlotView*>(FirstPlotView()), nullptr);
    const qel_CColor black = qel_CColor::From8Bit(0, 0, 0);
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const qel_CPoint dot = At(i + 1.0, i + 1.0);
        EXPECT_TRUE(IsColourNear(ToCanvas(dot), kDotGrey));
        EXPECT_EQ(CaseAt(dot), i);
    }
    const qel_CPoint a = At(1, 1);
    const qel_CPoint b = At(2, 2);
    EXPECT_TRUE(IsColourNear(ToCanvas(qel_CPoint((a.x + b.x) / 2, (a.y + b.y) / 2)), black)) << "the segment";
    EXPECT_EQ(CaseAt(At(3, 1)), -1) << "nothing where no case has its number";

    Cases().source.SetNumber(1, X(), NAN);
    Draw();
    EXPECT_EQ(CaseAt(At(1, 1)), 0);
    EXPECT_EQ(CaseAt(At(3, 2)), 1 + 1) << "the third case takes order 2";
    EXPECT_EQ(CaseAt(At(3, 3)), -1);
    const qel_CPoint c = At(3, 2);
    EXPECT_TRUE(IsColourNear(ToCanvas(qel_CPoint((a.x + c.x) / 2, (a.y + c.y) / 2)), black));
}

// A click on a dot selects its case; a marquee over the first two dots selects those.
TEST_F(VlOrderPlotViews, OrderedDotsSelectByClickAndMarquee)
{
    Show("Line Plot");
    EXPECT_TRUE(ClickAt(At(3, 3)));
    EXPECT_EQ(Selected(), std::vector<int32_t>{2});
    Draw();
    EXPECT_TRUE(IsColourNear(ToCanvas(At(3, 3)), kSelectedRed));

    qel_CIndexSet cases;
    const qel_CPoint first = At(1, 1);
    const qel_CPoint second = At(2, 2);
    qel_CRect around(std::min(first.x, second.x) - 2, std::min(first.y, second.y) - 2,
                     std::max(first.x, second.x) + 2, std::max(first.y, second.y) + 2);
    FirstPlotView()->CollectCasesInRect(around, cases);
    EXPECT_EQ(cases.GetCount(), 2);
    EXPECT_TRUE(cases.Contains(0));
    EXPECT_TRUE(cases.Contains(1));
}

// Each case of x = 1, 2, 3 sits at its percentile 100 (r - 0.5) / 3, or at its normal
// quantile; the point under a local point answers its case.
TEST_F(VlOrderPlotViews, PercentileAndQuantilePointsSitAtTheirPositions)
{
    // R: qnorm((1:3 - 0.5) / 3)
    const double z = 0.9674215661017;
    struct SRow {
        const char* kind;
        std::vector<double> second;
    };
    const std::vector<SRow> rows = {
        {"Percentile Plot", {100.0 / 6, 50, 500.0 / 6}},
        {"Normal Quantile Plot", {-z, 0, z}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.kind);
        Show(row.kind);
        ASSERT_NE(dynamic_cast<vl_CPercentilePlotView*>(FirstPlotView()), nullptr);
        for (int32_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const qel_CPoint point = At(i + 1.0, row.second[static_cast<size_t>(i)]);
            EXPECT_TRUE(IsColourNear(ToCanvas(point), kDotGrey, 2));
            EXPECT_EQ(CaseAt(point), i);
        }
        EXPECT_EQ(CaseAt(At(1, row.second[2])), -1);
    }
}

// A click selects the case alone; Shift toggles, so Shift on a selected point takes it
// out; a click where no point is clears; a marquee collects the centres inside it.
TEST_F(VlOrderPlotViews, PercentilePointsSelectByClickShiftAndMarquee)
{
    Show("Percentile Plot");
    const qel_CPoint p0 = At(1, 100.0 / 6);
    const qel_CPoint p2 = At(3, 500.0 / 6);
    EXPECT_TRUE(ClickAt(p0));
    EXPECT_EQ(Selected(), std::vector<int32_t>{0});
    EXPECT_TRUE(ClickAt(p2, kShiftKey));
    EXPECT_EQ(Selected(), (std::vector<int32_t>{0, 2}));
    Draw();
    EXPECT_TRUE(IsColourNear(ToCanvas(p2), kSelectedRed, 2));
    EXPECT_TRUE(ClickAt(p0, kShiftKey));
    EXPECT_EQ(Selected(), std::vector<int32_t>{2});
    EXPECT_TRUE(ClickAt(At(3, 100.0 / 6)));
    EXPECT_TRUE(Selected().empty());

    qel_CIndexSet cases;
    const qel_CPoint p1 = At(2, 50);
    // A pixel round the two centres: the percentiles are computed, not typed.
    FirstPlotView()->CollectCasesInRect(qel_CRect(std::min(p0.x, p1.x) - 1, std::min(p0.y, p1.y) - 1,
                                                  std::max(p0.x, p1.x) + 1, std::max(p0.y, p1.y) + 1),
                                        cases);
    EXPECT_EQ(cases.GetCount(), 2);
    EXPECT_TRUE(cases.Contains(0));
    EXPECT_TRUE(cases.Contains(1));
}

// With y (10, 30, 20) as a numeric legend each point is a square in the spectrum colour of
// its legend value, violet for the lowest and red for the highest; a case without a legend
// value is not drawn, though its selection frame still is.
TEST_F(VlOrderPlotViews, PercentilePointsTakeTheirLegendColour)
{
    Show("Percentile Plot");
    Content().GetGraph().PlaceAttribute(Cases().y, 2, vl_CGraph::kModeNumeric, false, true);
    Draw();
    ASSERT_NE(dynamic_cast<vl_CPercentilePlotView*>(FirstPlotView()), nullptr);
    ASSERT_TRUE(FirstPlotView()->GetPlot()->HasNumericLegend());
    const qel_CPoint lowest = At(1, 100.0 / 6);
    const qel_CPoint highest = At(2, 50);
    const qel_CPoint missing = At(3, 500.0 / 6);
    EXPECT_EQ(PixelAt(lowest), qel_CColor::From8Bit(110, 0, 165));
    EXPECT_EQ(PixelAt(highest), qel_CColor::From8Bit(255, 0, 0));

    Cases().source.SetNumber(2, Cases().y, NAN);
    Cases().source.SelectCases(2, true, 1);
    Draw();
    const qel_CColor white = qel_CColor::From8Bit(255, 255, 255);
    EXPECT_EQ(PixelAt(missing), white) << "no square without a legend value";
    const double d = FirstPlotView()->GetPlot()->GetPointDiameter();
    EXPECT_TRUE(IsColourNear(ToCanvas(qel_CPoint(missing.x, missing.y - d / 2 - 1)), qel_CColor::From8Bit(0, 0, 0), 1))
        << "the selection frame";
}

// Over a point the status bar shows its value with the unit and its percentile without;
// over an empty place both coordinates under the mouse.
TEST_F(VlOrderPlotViews, HoverReadsOutThePointOrTheCoordinates)
{
    CStatusText status;
    Show("Percentile Plot");
    const qel_CMouseEvent idle = Click(ToCanvas(At(2, 50)));
    FirstPlotView()->MouseWithin(FirstPlotView()->LocalToWindow(At(2, 50)), idle);
    EXPECT_NE(status.shown.find("2, 50"), std::string::npos) << status.shown;
    status.shown.clear();
    FirstPlotView()->MouseWithin(FirstPlotView()->LocalToWindow(At(1, 50)), idle);
    EXPECT_NE(status.shown.find("1, 50"), std::string::npos) << status.shown;
}

// The quantile line of x = 1, 2, 3 (mean 2, s = 1) is grey through (2.5, 0.5), away from
// every point; with one case in the cell s is not finite and no line is drawn. (The zero
// lines of both axes are grey too; they are left out of the count.)
TEST_F(VlOrderPlotViews, NormalQuantileLineRunsThroughMeanWithSlopeOneOverS)
{
    Show("Normal Quantile Plot");
    const qel_CColor grey = qel_CColor::From8Bit(128, 128, 128);
    EXPECT_TRUE(IsColourNear(ToCanvas(At(2.5, 0.5)), grey));
    EXPECT_TRUE(IsColourNear(ToCanvas(At(1.5, -0.5)), grey));
    EXPECT_FALSE(IsColourNear(ToCanvas(At(2.5, -0.5)), grey, 2)) << "off the line";
    auto greyOffTheZeroLines = [&]() {
        const qel_CPoint zero = ToCanvas(At(0, 0));
        const qel_SPixelRect area = PlotArea();
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (std::abs(y - static_cast<int>(zero.y)) > 1 && std::abs(x - static_cast<int>(zero.x)) > 1 &&
                    mWindow->Port().GetPixel(x, y) == grey)
                    ++count;
        return count;
    };
    EXPECT_GT(greyOffTheZeroLines(), 50);

    Cases().source.RemoveCases(1, 2);
    Draw();
    EXPECT_EQ(greyOffTheZeroLines(), 0) << "no line for a single case";
}

// A dot plot of x with y as its legend attribute: five cases, y = 10, 20, 30, 40, 50 unless
// a test changes them.
class VlLegendViews : public VlGraphViews {
protected:
    void SetUp() override
    {
        VlGraphViews::SetUp();
        Cases().source.InsertCases(3, 2, 0);
        for (int32_t i = 0; i < 5; ++i) {
            Cases().source.SetNumber(i, X(), i + 1.0);
            Cases().source.SetNumber(i, Cases().y, 10.0 * (i + 1));
        }
        ASSERT_TRUE(DropOn(0, {X()}));
    }
    void PlaceLegend(int32_t mode)
    {
        Content().GetGraph().PlaceAttribute(Cases().y, 2, mode, false, true);
        Draw();
    }
    vl_CLegendWrapperView& LegendWrapper() const { return *Layout().GetLegendWrapper(); }
    vl_CLegendView* Legend() const { return LegendWrapper().GetLegend(); }
    qel_CMouseEvent ClickIn(const qel_CView& view, const qel_CPoint& local, uint16_t modifiers = 0,
                            uint16_t clicks = 1)
    {
        const qel_CPoint canvas = view.LocalToCanvas(local);
        return Click(qel_CPoint(std::trunc(canvas.x), std::trunc(canvas.y)), modifiers, clicks);
    }
    std::vector<int32_t> Selected() const
    {
        std::vector<int32_t> cases;
        for (int32_t i = 0; i < Cases().source.GetCaseCount(); ++i)
            if (Cases().source.IsSelected(i))
                cases.push_back(i);
        return cases;
    }
    // The middle of the pixel at the local point.
    static qel_CPoint Inside(const qel_CPoint& local) { return qel_CPoint(local.x + 0.5, local.y + 0.5); }
};

// The grid of the nominal legends: ceil(n / 2) rows under a title band, the left column
// filled first. Rows cover no cells, one cell, an even and an odd count.
TEST(VlLegendGrid, FillsTheLeftColumnFirstUnderTheTitle)
{
    struct SRow {
        const char* name;
        int32_t cells;
        int32_t rows;
        std::vector<qel_CPoint> corners;
    };
    const qel_CRect frame(0, 0, 100, 80);
    const std::vector<SRow> rows = {
        {"no cells", 0, 0, {}},
        {"one cell", 1, 1, {qel_CPoint(0, 40)}},
        {"four cells", 4, 2, {qel_CPoint(0, 80.0 / 3), qel_CPoint(0, 160.0 / 3), qel_CPoint(50, 80.0 / 3)}},
        {"five cells", 5, 3, {qel_CPoint(0, 20), qel_CPoint(0, 40), qel_CPoint(0, 60), qel_CPoint(50, 20),
                              qel_CPoint(50, 40)}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const vl_SLegendGrid grid = vl_SLegendGrid::Make(frame, row.cells);
        EXPECT_EQ(grid.rows, row.rows);
        for (size_t p = 0; p < row.corners.size(); ++p) {
            SCOPED_TRACE(p);
            const qel_CPoint corner = grid.CellCorner(static_cast<int32_t>(p));
            EXPECT_DOUBLE_EQ(corner.x, row.corners[p].x);
            EXPECT_DOUBLE_EQ(corner.y, row.corners[p].y);
        }
    }
}

// Five categories make a point legend 100 wide and four rows high (title and three rows),
// shown in the wrapper at that height; one category hides it and the wrapper takes no room.
TEST_F(VlLegendViews, FiveCategoriesTakeThreeRowsOfWidthHundred)
{
    PlaceLegend(vl_CGraph::kModeCategorical);
    auto* legend = dynamic_cast<vl_CPointLegendView*>(Legend());
    ASSERT_NE(legend, nullptr);
    EXPECT_TRUE(legend->IsShown());
    EXPECT_EQ(legend->CountCells(), 5);
    const double textHeight = qel_CGraphicsContext::MeasureStringOffscreen("Xy", GetDefaultTextFont()).y;
    const double h = std::max(FirstPlotView()->GetPlot()->GetPointDiameter(), textHeight);
    const qel_CPoint size = legend->GetContentSize();
    EXPECT_DOUBLE_EQ(size.x, 100);
    EXPECT_DOUBLE_EQ(size.y, 4 * h);
    EXPECT_DOUBLE_EQ(LegendWrapper().GetPreferredSize().y, 4 * h);
    EXPECT_GT(LegendWrapper().GetSize().y, 0);

    for (int32_t i = 0; i < 5; ++i)
        Cases().source.SetNumber(i, Cases().y, 7);
    Draw();
    legend = dynamic_cast<vl_CPointLegendView*>(Legend());
    ASSERT_NE(legend, nullptr);
    EXPECT_FALSE(legend->IsShown()) << "one category";
    EXPECT_DOUBLE_EQ(LegendWrapper().GetPreferredSize().y, 0);
}

// Each cell of the point legend shows its category's symbol at the cell's left, the
// first in grey; a click on a cell's symbol selects that category's cases, Shift adds
// another category's, a double click and a click beside the names do nothing.
TEST_F(VlLegendViews, PointLegendCellsShowSymbolsAndSelectTheirCategory)
{
    PlaceLegend(vl_CGraph::kModeCategorical);
    auto* legend = dynamic_cast<vl_CPointLegendView*>(Legend());
    ASSERT_NE(legend, nullptr);
    const vl_SLegendGrid grid = vl_SLegendGrid::Make(legend->GetLocalBounds(), 5);
    ASSERT_EQ(grid.rows, 3);
    const double d = FirstPlotView()->GetPlot()->GetPointDiameter();
    auto symbolOf = [&](int32_t cell) {
        const qel_CPoint corner = grid.CellCorner(cell);
        return qel_CPoint(corner.x + d / 2, corner.y + grid.rowHeight / 2);
    };
    EXPECT_TRUE(IsColourNear(legend->LocalToCanvas(symbolOf(0)), kDotGrey));
    for (int32_t cell = 0; cell < 5; ++cell) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(legend->FindCellAt(Inside(symbolOf(cell))), cell);
    }
    EXPECT_EQ(legend->FindCellAt(Inside(qel_CPoint(grid.columnWidth - 1, grid.rowHeight * 1.5))), -1)
        << "beside a short name";
    EXPECT_EQ(legend->FindCellAt(qel_CPoint(2, 2)), -1) << "the title";

    EXPECT_TRUE(legend->HandleMouseDown(ClickIn(*legend, Inside(symbolOf(3)))));
    EXPECT_EQ(Selected(), std::vector<int32_t>{3});
    EXPECT_TRUE(legend->HandleMouseDown(ClickIn(*legend, Inside(symbolOf(1)), kShiftKey)));
    EXPECT_EQ(Selected(), (std::vector<int32_t>{1, 3}));
    EXPECT_TRUE(legend->HandleMouseDown(ClickIn(*legend, Inside(symbolOf(1)), kShiftKey)));
    EXPECT_EQ(Selected(), std::vector<int32_t>{3}) << "Shift toggles";
    EXPECT_FALSE(legend->HandleMouseDown(ClickIn(*legend, Inside(symbolOf(0)), 0, 2)));
    EXPECT_EQ(Selected(), std::vector<int32_t>{3});
    EXPECT_TRUE(legend->HandleMouseDown(ClickIn(*legend, Inside(symbolOf(0)))));
    EXPECT_EQ(Selected(), std::vector<int32_t>{0});
}

// A scatter plot of x against y and z with a legend of three categories of w: six cells,
// one per vertical attribute and category, named "y : a" ... "z : c", each with its own
// symbol; a click on a cell of z selects the cases of its category.
TEST_F(VlLegendViews, ScatterLegendHasACellPerAttributeAndCategory)
{
    vl_CAttributeReference z;
    vl_CAttributeReference w;
    Cases().source.AddAttribute(z, "z", 0);
    Cases().source.AddAttribute(w, "w", 0);
    const char* names[] = {"a", "b", "b", "c", "a"};
    for (int32_t i = 0; i < 5; ++i) {
        Cases().source.SetNumber(i, z, 2.0 * i);
        vl_CDataElement name;
        name.SetString(names[i]);
        Cases().source.SetValue(i, w, name);
    }
    vl_CGraph& graph = Content().GetGraph();
    graph.PlaceAttribute(Cases().y, 1, vl_CGraph::kModeNumeric, false, true);
    graph.PlaceAttribute(z, 1, vl_CGraph::kModeNumeric, true, true);
    ASSERT_NE(dynamic_cast<vl_CScatterView*>(FirstPlotView()), nullptr);
    graph.PlaceAttribute(w, 2, vl_CGraph::kModeCategorical, false, true);
    Draw();
    auto* legend = dynamic_cast<vl_CPointLegendView*>(Legend());
    ASSERT_NE(legend, nullptr);
    int32_t horizontal = 0;
    int32_t vertical = 0;
    int32_t categories = 0;
    legend->GetCellCounts(horizontal, vertical, categories);
    EXPECT_EQ(horizontal, 1);
    EXPECT_EQ(vertical, 2);
    EXPECT_EQ(categories, 3);
    EXPECT_EQ(legend->CountCells(), 6);
    const vl_SLegendGrid grid = vl_SLegendGrid::Make(legend->GetLocalBounds(), 6);
    ASSERT_EQ(grid.rows, 3);
    const double d = FirstPlotView()->GetPlot()->GetPointDiameter();
    // Cell 4 is z's second category, b (cases 1 and 2).
    const qel_CPoint corner = grid.CellCorner(4);
    EXPECT_EQ(legend->FindCellAt(Inside(qel_CPoint(corner.x + d / 2, corner.y + grid.rowHeight / 2))), 1);
    EXPECT_TRUE(legend->HandleMouseDown(ClickIn(*legend, Inside(qel_CPoint(corner.x + d / 2, corner.y + grid.rowHeight / 2)))));
    EXPECT_EQ(Selected(), (std::vector<int32_t>{1, 2}));
}

// Over the colour bar the status bar reads the attribute's name, " = " and the value under
// the mouse with at most 5 significant digits; beside the bar nothing is read out.
TEST_F(VlLegendViews, HoverOverTheColourBarReadsOutItsValue)
{
    CStatusText status;
    PlaceLegend(vl_CGraph::kModeNumeric);
    auto* legend = dynamic_cast<vl_CColorLegendView*>(Legend());
    ASSERT_NE(legend, nullptr);
    vl_CCellLinearAxisView* axis = legend->GetAxisView();
    ASSERT_NE(axis, nullptr);
    const qel_CRect bar = legend->GetBarRect();
    const double x = std::round(axis->ValueToPixel(33.3));
    ASSERT_TRUE(legend->MouseMovedOver(legend->LocalToWindow(qel_CPoint(x, (bar.top + bar.bottom) / 2))));
    ASSERT_EQ(status.shown.rfind("y = ", 0), 0u) << status.shown;
    const std::string number = status.shown.substr(4);
    const double expected = axis->PixelToValue(x);
    EXPECT_NEAR(std::stod(number), expected, 5e-4 * std::fabs(expected));
    EXPECT_LE(std::count_if(number.begin(), number.end(), [](char c) { return std::isdigit(c) != 0; }), 5);
    status.shown.clear();
    EXPECT_FALSE(legend->MouseMovedOver(legend->LocalToWindow(qel_CPoint(x, bar.bottom + 5))));
    EXPECT_TRUE(status.shown.empty());
}

// The spectrum runs from violet at 0 through green at 0.5 to red at 1.
TEST(VlSpectrum, ColoursAtTheEndsAndMiddle)
{
    struct SRow {
        double f;
        qel_CColor colour;
    };
    const SRow rows[] = {
        {0.0, qel_CColor::From8Bit(110, 0, 165)},
        {0.5, qel_CColor::From8Bit(85, 246, 0)},
        {1.0, qel_CColor::From8Bit(255, 0, 0)},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.f);
        qel_CColor colour;
        SpectrumColor(row.f, 1.0, colour);
        EXPECT_EQ(colour, row.colour);
    }
}

// A numeric legend attribute makes a colour legend whose range is the values', widened
// when all values are equal: all 5 to (0, 10), all 0 to (-1, 1), all -3 to (-6, 0); the
// legend axis takes that range.
TEST_F(VlLegendViews, ColourLegendRangeWidensEqualValues)
{
    PlaceLegend(vl_CGraph::kModeNumeric);
    auto* legend = dynamic_cast<vl_CColorLegendView*>(Legend());
    ASSERT_NE(legend, nullptr);
    EXPECT_TRUE(legend->IsShown());
    double low = NAN;
    double high = NAN;
    legend->GetValueRange(low, high);
    EXPECT_EQ(low, 10);
    EXPECT_EQ(high, 50);
    struct SRow {
        double value;
        double low;
        double high;
    };
    const SRow rows[] = {{5, 0, 10}, {0, -1, 1}, {-3, -6, 0}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.value);
        for (int32_t i = 0; i < 5; ++i)
            Cases().source.SetNumber(i, Cases().y, row.value);
        Draw();
        legend = dynamic_cast<vl_CColorLegendView*>(Legend());
        ASSERT_NE(legend, nullptr);
        legend->GetValueRange(low, high);
        EXPECT_EQ(low, row.low);
        EXPECT_EQ(high, row.high);
        // The axis rounds the range out to its ticks, but no further than half the range.
        vl_CCellLinearAxisView* axis = legend->GetAxisView();
        ASSERT_NE(axis, nullptr);
        const double lower = std::min(axis->GetLowerBound(), axis->GetUpperBound());
        const double upper = std::max(axis->GetLowerBound(), axis->GetUpperBound());
        EXPECT_LE(lower, row.low);
        EXPECT_GE(upper, row.high);
        EXPECT_LT(upper - lower, 1.5 * (row.high - row.low));
    }
}

// The bar shows at each pixel column the spectrum colour of the column's value, and no
// colour beyond the values' range; a click on the bar selects the cases within 8 pixels'
// worth of values, Shift adds more; the plot's dots take their legend value's colour.
TEST_F(VlLegendViews, ColourBarShowsTheSpectrumAndClicksSelectValues)
{
    PlaceLegend(vl_CGraph::kModeNumeric);
    auto* legend = dynamic_cast<vl_CColorLegendView*>(Legend());
    ASSERT_NE(legend, nullptr);
    vl_CCellLinearAxisView* axis = legend->GetAxisView();
    ASSERT_NE(axis, nullptr);
    const qel_CRect bar = legend->GetBarRect();
    const double middle = (bar.top + bar.bottom) / 2;
    auto pixel = [&](double x) {
        const qel_CPoint at = legend->LocalToCanvas(qel_CPoint(x, middle));
        return mWindow->Port().GetPixel(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
    };
    for (double value : {15.0, 30.0, 45.0}) {
        SCOPED_TRACE(value);
        const double x = std::round(axis->ValueToPixel(value));
        qel_CColor expected;
        SpectrumColor((axis->PixelToValue(x) - 10) / 40, 1.0, expected);
        EXPECT_EQ(pixel(x), expected);
    }
    const qel_CColor white = qel_CColor::From8Bit(255, 255, 255);
    // The axis shows more than the values: its ends have no colour.
    ASSERT_LT(axis->GetLowerBound(), 9);
    ASSERT_GT(axis->GetUpperBound(), 51);
    EXPECT_EQ(pixel(std::round(axis->ValueToPixel(9))), white) << "below the values";
    EXPECT_EQ(pixel(std::round(axis->ValueToPixel(51))), white) << "above the values";

    auto clickAt = [&](double value, uint16_t modifiers) {
        const qel_CPoint at = legend->LocalToCanvas(qel_CPoint(axis->ValueToPixel(value), middle));
        CScriptedMouse mouse({qel_CPoint(std::trunc(at.x), std::trunc(at.y))});
        mouse.moves = false;
        return legend->HandleMouseDown(ClickIn(*legend, qel_CPoint(axis->ValueToPixel(value), middle), modifiers));
    };
    EXPECT_TRUE(clickAt(40, 0));
    EXPECT_EQ(Selected(), std::vector<int32_t>{3});
    EXPECT_TRUE(clickAt(10, kShiftKey));
    EXPECT_EQ(Selected(), (std::vector<int32_t>{0, 3}));
    EXPECT_TRUE(clickAt(20, 0));
    EXPECT_EQ(Selected(), std::vector<int32_t>{1}) << "a plain click replaces the selection";
    EXPECT_FALSE(legend->HandleMouseDown(ClickIn(*legend, qel_CPoint(axis->ValueToPixel(10), bar.bottom + 5))))
        << "below the bar";

    // Case 4 (y = 50, the top of the range) is a red square in the dot plot, and only it.
    const qel_CColor red = qel_CColor::From8Bit(255, 0, 0);
    const qel_SPixelRect squares = BoundsWhere(mWindow->Port(), PlotArea(), [&](const qel_CColor& c) { return c == red; });
    ASSERT_LT(squares.left, squares.right);
    EXPECT_LE(squares.left, static_cast<int>(ToCanvas(DotOf(5.0)).x));
    EXPECT_GE(squares.right, static_cast<int>(ToCanvas(DotOf(5.0)).x));
    EXPECT_GT(squares.left, static_cast<int>(ToCanvas(DotOf(4.0)).x));
}

// A drag along the bar selects the cases whose legend values lie under the marquee.
TEST_F(VlLegendViews, ColourBarDragSelectsTheValuesUnderTheMarquee)
{
    PlaceLegend(vl_CGraph::kModeNumeric);
    auto* legend = dynamic_cast<vl_CColorLegendView*>(Legend());
    ASSERT_NE(legend, nullptr);
    vl_CCellLinearAxisView* axis = legend->GetAxisView();
    ASSERT_NE(axis, nullptr);
    const qel_CRect bar = legend->GetBarRect();
    const double middle = (bar.top + bar.bottom) / 2;
    auto canvasAt = [&](double value) {
        const qel_CPoint at = legend->LocalToCanvas(qel_CPoint(axis->ValueToPixel(value), middle));
        return qel_CPoint(std::trunc(at.x), std::trunc(at.y));
    };
    // From between 10 and 20 to between 40 and 50: the cases of 20, 30 and 40.
    const qel_CPoint from = canvasAt(15);
    const qel_CPoint to = canvasAt(45);
    {
        CScriptedMouse mouse({from, qel_CPoint((from.x + to.x) / 2, from.y), to, to});
        EXPECT_TRUE(legend->HandleMouseDown(Click(from)));
    }
    EXPECT_EQ(Selected(), (std::vector<int32_t>{1, 2, 3}));
}

// The fill legend of a bar chart: the first category's square grey, the second in the
// palette's colour of index 1; squares of side max(point size, 12) at the cells' corners.
TEST_F(VlLegendViews, FillLegendSquaresTakeTheBarColours)
{
    Content().GetGraph().PlaceAttribute(X(), 0, vl_CGraph::kModeCategorical, false, true);
    PlaceLegend(vl_CGraph::kModeCategorical);
    ASSERT_NE(dynamic_cast<vl_CBarChartView*>(FirstPlotView()), nullptr);
    auto* legend = dynamic_cast<vl_CFillLegendView*>(Legend());
    ASSERT_NE(legend, nullptr);
    EXPECT_DOUBLE_EQ(legend->GetSquareSide(), std::max(12.0, FirstPlotView()->GetPlot()->GetPointDiameter()));
    const vl_SLegendGrid grid = vl_SLegendGrid::Make(legend->GetLocalBounds(), 5);
    const double s = legend->GetSquareSide();
    auto squareCentre = [&](int32_t cell) {
        const qel_CPoint corner = grid.CellCorner(cell);
        return legend->LocalToCanvas(qel_CPoint(corner.x + s / 2, corner.y + s / 2));
    };
    EXPECT_TRUE(IsColourNear(squareCentre(0), qel_CColor::From8Bit(160, 160, 164), 2));
    EXPECT_TRUE(IsColourNear(squareCentre(1), vl_CPlotSpec::GetShared().GetCategoryColour(1), 2));
    EXPECT_FALSE(IsColourNear(squareCentre(1), qel_CColor::From8Bit(160, 160, 164), 2));
}

// The block of a cell's points: k x k for n cases when it fits (k = floor(sqrt n)); a cell
// too narrow or too low for k takes its capacity on that side.
TEST(VlBreakdownGrid, BlockSizeFollowsTheCellsCapacity)
{
    struct SRow {
        const char* name;
        int32_t n;
        int32_t across;
        int32_t up;
        int32_t columns;
        int32_t rows;
    };
    const SRow rows[] = {
        {"empty", 0, 4, 4, 0, 0},
        {"one case", 1, 4, 4, 1, 1},
        {"a square", 4, 4, 4, 2, 2},
        {"one over a square", 5, 4, 4, 2, 2},
        {"too narrow, tall enough", 9, 2, 8, 2, 4},
        {"too narrow and too low", 16, 2, 3, 2, 3},
        {"too low", 9, 8, 2, 4, 2},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const vl_CBreakdownPlotView::SGrid grid = vl_CBreakdownPlotView::GetGridSize(row.n, row.across, row.up);
        EXPECT_EQ(grid.columns, row.columns);
        EXPECT_EQ(grid.rows, row.rows);
    }
}

// The overlap is 0 while the fullest cell fits at full size; otherwise a row of m points
// spans the cell's width, m giving the fullest cell its cell's shape; a cell narrower than
// one column's worth stacks the points in one column over its height.
TEST(VlBreakdownGrid, OverlapMakesTheFullestCellFit)
{
    struct SRow {
        const char* name;
        double w0;
        double w1;
        double d;
        int32_t n;
        double overlap;
    };
    const SRow rows[] = {
        {"fits exactly", 20, 20, 5, 16, 0},
        {"one too many: m = ceil(sqrt(17)) = 5", 20, 20, 5, 17, (25.0 - 20) / 4},
        {"a hundred in a square", 20, 20, 5, 100, (50.0 - 20) / 9},
        {"a wide cell: m = ceil(sqrt(60 x 40 / 10)) = 16", 40, 10, 5, 60, (80.0 - 40) / 15},
        {"one column", 3, 100, 5, 30, (150.0 - 100) / 29},
        {"no point size", 20, 20, 0, 100, 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(vl_CBreakdownPlotView::ComputeOverlap(row.w0, row.w1, row.d, row.n), row.overlap, 1e-12);
    }
}

// x = 1, 1, 1, 1, 3 against y = 10, 10, 10, 10, 20 as a breakdown: the cell (1, 10) holds
// four cases in a 2 x 2 block round its centre, filled from the bottom left; the cell
// (3, 20) one case at its centre.
class VlBreakdownViews : public VlGraphViews {
protected:
    void SetUp() override
    {
        VlGraphViews::SetUp();
        Cases().source.InsertCases(3, 2, 0);
        const double xs[] = {1, 1, 1, 1, 3};
        const double ys[] = {10, 10, 10, 10, 20};
        for (int32_t i = 0; i < 5; ++i) {
            Cases().source.SetNumber(i, X(), xs[i]);
            Cases().source.SetNumber(i, Cases().y, ys[i]);
        }
        CTestEventServices keys;
        keys.modifiers = kShiftKey;
        ASSERT_TRUE(DropOn(0, {X()}));
        ASSERT_TRUE(DropOn(1, {Cases().y}));
        Content().GetGraph().ChangePlotByName("Breakdown Plot");
        mView = dynamic_cast<vl_CBreakdownPlotView*>(FirstPlotView());
        ASSERT_NE(mView, nullptr);
        Draw();
    }
    // The centre of place (i, j) of a 2 x 2 block in cell (column, row) at spacing d.
    qel_CPoint Place(int32_t column, int32_t row, int32_t i, int32_t j, int32_t size) const
    {
        double cx = NAN;
        double cy = NAN;
        mView->GetSpace().ValuesToPoint(column, row, cx, cy);
        const double d = mView->GetPlot()->GetPointDiameter();
        return qel_CPoint(cx - (size - 1) * d / 2 + i * d, cy + (size - 1) * d / 2 - j * d);
    }
    bool ClickAt(const qel_CPoint& local, uint16_t modifiers = 0)
    {
        const qel_CPoint canvas(std::trunc(ToCanvas(local).x), std::trunc(ToCanvas(local).y));
        CScriptedMouse mouse({canvas});
        mouse.moves = false;
        return mView->HandleMouseDown(Click(canvas, modifiers));
    }
    std::vector<int32_t> Selected() const
    {
        std::vector<int32_t> cases;
        for (int32_t i = 0; i < Cases().source.GetCaseCount(); ++i)
            if (Cases().source.IsSelected(i))
                cases.push_back(i);
        return cases;
    }

    vl_CBreakdownPlotView* mView = nullptr;
};

// Each case is a grey point at its place and is found there; the middle of the block,
// between the points' centres, belongs to the last case placed over it.
TEST_F(VlBreakdownViews, CasesFillTheirCellsBlockFromTheBottomLeft)
{
    EXPECT_EQ(mView->GetOverlap(), 0);
    struct SRow {
        int32_t caseIndex;
        qel_CPoint place;
    };
    const SRow rows[] = {
        {0, Place(0, 0, 0, 0, 2)}, {1, Place(0, 0, 1, 0, 2)}, {2, Place(0, 0, 0, 1, 2)},
        {3, Place(0, 0, 1, 1, 2)}, {4, Place(1, 1, 0, 0, 1)},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.caseIndex);
        EXPECT_TRUE(IsColourNear(ToCanvas(row.place), kDotGrey));
        EXPECT_EQ(mView->FindCaseAt(row.place), row.caseIndex);
    }
    EXPECT_EQ(mView->FindCaseAt(Place(1, 0, 0, 0, 1)), -1) << "the empty cell (3, 10)";
}

// A click selects a point's case alone; Shift toggles it without touching the others; a
// plain click on a selected point keeps the selection; a click beside every point clears
// it; a marquee collects the cases whose squares start inside it.
TEST_F(VlBreakdownViews, ClicksAndMarqueeSelectPoints)
{
    EXPECT_TRUE(ClickAt(Place(0, 0, 1, 0, 2)));
    EXPECT_EQ(Selected(), std::vector<int32_t>{1});
    EXPECT_TRUE(ClickAt(Place(1, 1, 0, 0, 1), kShiftKey));
    EXPECT_EQ(Selected(), (std::vector<int32_t>{1, 4}));
    EXPECT_TRUE(ClickAt(Place(0, 0, 1, 0, 2)));
    EXPECT_EQ(Selected(), (std::vector<int32_t>{1, 4})) << "a selected point keeps the selection";
    Draw();
    EXPECT_TRUE(IsColourNear(ToCanvas(Place(1, 1, 0, 0, 1)), kSelectedRed));
    EXPECT_TRUE(ClickAt(Place(1, 1, 0, 0, 1), kShiftKey));
    EXPECT_EQ(Selected(), std::vector<int32_t>{1});
    EXPECT_TRUE(ClickAt(Place(1, 0, 0, 0, 1)));
    EXPECT_TRUE(Selected().empty());

    // Round the upper row of the block: cases 2 and 3.
    const double d = mView->GetPlot()->GetPointDiameter();
    const qel_CPoint left = Place(0, 0, 0, 1, 2);
    const qel_CPoint right = Place(0, 0, 1, 1, 2);
    qel_CIndexSet cases;
    mView->CollectCasesInRect(qel_CRect(left.x - d, left.y - d, right.x, right.y), cases);
    EXPECT_EQ(cases.GetCount(), 2);
    EXPECT_TRUE(cases.Contains(2));
    EXPECT_TRUE(cases.Contains(3));
}

// The dot plot of x = 1, 2, 3 and the descriptive plot laid over it (the graph's plot 1).
class VlDescPlotViews : public VlGraphViews {
protected:
    void SetUp() override
    {
        VlGraphViews::SetUp();
        ASSERT_TRUE(DropOn(0, {X()}));
        mView = dynamic_cast<vl_CDescPlotView*>(Main().GetPlotWrapper()->GetPlotView(1));
        ASSERT_NE(mView, nullptr);
        mPlot = mView->GetDescPlot();
        ASSERT_NE(mPlot, nullptr);
        Draw();
    }
    vl_CGraphLayout& GraphLayout() const { return Layout().GetLayout(); }
    void Toggle(int32_t command)
    {
        auto* step = new vl_CDescMenuCommand(FirstPlotView()->GetCommandOwner(), command, GraphLayout());
        ASSERT_TRUE(step->Do(true));
        Draw();
    }
    // The view the plot area finds under a local point of the plot views.
    qel_CView* ViewAt(const qel_CPoint& local) const
    {
        return Main().GetPlotWrapper()->FindSubviewAt(mView->LocalToWindow(local), true);
    }
    double MovablePixel() const { return mView->GetSpace().ValueToPixel(0, mPlot->GetMovableValue()); }
    int CountBrown() const
    {
        const qel_CColor brown = vl_CDescPlotView::GetMovableValueColour();
        const qel_SPixelRect area = PlotArea();
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (mWindow->Port().GetPixel(x, y) == brown)
                    ++count;
        return count;
    }

    vl_CDescPlotView* mView = nullptr;
    vl_CDescPlot* mPlot = nullptr;
};

// Hidden, the movable value takes no point: the main plot's view is found everywhere.
// Shown ("&Undo Add Movable Line") from the axis's lower end, it moves to the middle, is a brown
// line across the plot, and only points within a pixel of it find the descriptive view.
TEST_F(VlDescPlotViews, MovableValueLineTakesOnlyItsOwnPoints)
{
    const double middle = mView->GetSize().y / 2;
    EXPECT_EQ(ViewAt(qel_CPoint(MovablePixel(), middle)), FirstPlotView());
    EXPECT_EQ(CountBrown(), 0);

    auto* axis = dynamic_cast<vl_CCellLinearAxisView*>(Wrapper(0).GetAxisView());
    ASSERT_NE(axis, nullptr);
    auto* engine = dynamic_cast<vl_CDescAnalysisEngine*>(mPlot->GetAnalysisEngine());
    ASSERT_NE(engine, nullptr);
    engine->SetTestValue(axis->GetLowerBound());
    Toggle(vl_CDescMenuCommand::kToggleMovableValue);
    EXPECT_EQ(UndoText(), "&Undo Add Movable Line");
    ASSERT_TRUE(mPlot->ShowsMovableLine());
    EXPECT_DOUBLE_EQ(mPlot->GetMovableValue(), (axis->GetLowerBound() + axis->GetUpperBound()) / 2);
    const double x = MovablePixel();
    EXPECT_TRUE(IsColourNear(mView->LocalToCanvas(qel_CPoint(x, middle)), vl_CDescPlotView::GetMovableValueColour()));
    EXPECT_GE(CountBrown(), static_cast<int>(mView->GetSize().y) - 2) << "a line across the plot";
    struct SRow {
        const char* name;
        double dx;
        bool onLine;
    };
    const SRow rows[] = {{"on the line", 0.5, true}, {"a pixel left", -0.5, true}, {"a pixel right", 1.5, true},
                         {"three pixels left", -3, false}, {"three pixels right", 4, false}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_CPoint point(std::floor(x) + row.dx, middle);
        EXPECT_EQ(mView->IsOnMovableValue(point, mPlot->GetMovableValue()), row.onLine);
        EXPECT_EQ(ViewAt(point), row.onLine ? static_cast<qel_CView*>(mView) : FirstPlotView());
    }

    History().Undo();
    EXPECT_FALSE(mPlot->ShowsMovableLine());
    Draw();
    EXPECT_EQ(CountBrown(), 0);
}

// Removing the movable value with the squares shown hides the squares too; undo shows
// both again; each step names itself.
TEST_F(VlDescPlotViews, RemovingTheMovableValueHidesItsSquares)
{
    Toggle(vl_CDescMenuCommand::kToggleMovableValue);
    const int lineOnly = CountBrown();
    Toggle(vl_CDescMenuCommand::kToggleSquares);
    EXPECT_EQ(UndoText(), "&Undo Show Squares");
    EXPECT_TRUE(mPlot->ShowsSquares());
    EXPECT_GT(CountBrown(), lineOnly) << "the squares' frames";

    Toggle(vl_CDescMenuCommand::kToggleMovableValue);
    EXPECT_EQ(UndoText(), "&Undo Remove Movable Line");
    EXPECT_FALSE(mPlot->ShowsMovableLine());
    EXPECT_FALSE(mPlot->ShowsSquares());
    EXPECT_EQ(CountBrown(), 0);

    History().Undo();
    EXPECT_TRUE(mPlot->ShowsMovableLine());
    EXPECT_TRUE(mPlot->ShowsSquares());
    Toggle(vl_CDescMenuCommand::kToggleSquares);
    EXPECT_EQ(UndoText(), "&Undo Hide Squares");
    EXPECT_FALSE(mPlot->ShowsSquares());
}

// A drag's record exchanges the movable value for the one before the drag, each way.
TEST_F(VlDescPlotViews, DragRecordSwapsTheMovableValueBack)
{
    Toggle(vl_CDescMenuCommand::kToggleMovableValue);
    const double before = mPlot->GetMovableValue();
    auto* engine = dynamic_cast<vl_CDescAnalysisEngine*>(mPlot->GetAnalysisEngine());
    ASSERT_NE(engine, nullptr);
    engine->SetTestValue(before + 0.5);
    auto* step = new vl_CDragMoveableLineCommand(FirstPlotView()->GetCommandOwner(), GraphLayout(), 1, before);
    ASSERT_TRUE(step->Do(true));
    EXPECT_EQ(UndoText(), "&Undo Drag Movable Line");
    EXPECT_DOUBLE_EQ(mPlot->GetMovableValue(), before + 0.5);
    History().Undo();
    EXPECT_DOUBLE_EQ(mPlot->GetMovableValue(), before);
    History().Redo();
    EXPECT_DOUBLE_EQ(mPlot->GetMovableValue(), before + 0.5);
}

// A plotted value "mean(x)" is a line at 2 across the cell in the colour of the first
// expression; "min(x)" adds one at 1 in the second expression's colour.
TEST_F(VlDescPlotViews, PlottedValuesAreLinesAtTheirValues)
{
    auto addValue = [&](const char* text) {
        mPlot->SetNewFormulaKind(kFormulaKeyPlottedValue);
        int16_t index = 0;
        ASSERT_NE(mPlot->AddFormula(index), nullptr);
        vl_CFormula typed;
        typed.TypeText(text);
        mPlot->SetFormula(index, typed, false);
    };
    addValue("mean(x)");
    addValue("min(x)");
    Draw();
    const double middle = mView->GetSize().y / 2;
    struct SRow {
        const char* name;
        double value;
        int32_t expression;
    };
    const SRow rows[] = {{"mean", 2, 0}, {"minimum", 1, 1}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_CColor colour = vl_CPlotSpec::GetShared().GetCategoryColour(row.expression);
        const double x = mView->GetSpace().ValueToPixel(0, row.value);
        EXPECT_TRUE(IsColourNear(mView->LocalToCanvas(qel_CPoint(x, 2)), colour));
        EXPECT_TRUE(IsColourNear(mView->LocalToCanvas(qel_CPoint(x, middle)), colour));
        EXPECT_FALSE(IsColourNear(mView->LocalToCanvas(qel_CPoint(x + 6, middle)), colour, 2));
    }
}

// The descriptive plot's menu commands: Plot Value and the movable line always, Plot
// Function only with numeric axes on both sides (not for a dot plot), the squares only
// while the movable line or the squares are shown; texts follow what is shown. Plot Value
// prepares a plotted value formula.
TEST_F(VlDescPlotViews, MenuEnablesAndNamesItsCommands)
{
    vl_CDescPlotMenuH* handler = mView->GetMenuHandler();
    ASSERT_NE(handler, nullptr);
    qel_CMenuBar bar;
    auto menu = std::make_unique<qel_CMenu>(int16_t{711}, qel_CString("Graph"));
    const int32_t commands[] = {vl_CDescPlotMenuH::kPlotValue, vl_CDescPlotMenuH::kPlotFunction,
                                vl_CDescPlotMenuH::kMovableLine, vl_CDescPlotMenuH::kShowSquares};
    for (int32_t command : commands)
        menu->AppendItem(qel_CString("?"), command);
    qel_CMenu& graphMenu = *menu;
    bar.AppendMenu(std::move(menu));
    struct SItem {
        std::string text;
        bool enabled;
    };
    auto items = [&]() {
        EXPECT_FALSE(handler->UpdateMenus(&bar, true)) << "later handlers update too";
        std::vector<SItem> found;
        for (int32_t i = 0; i < graphMenu.CountItems(); ++i) {
            qel_CString text;
            graphMenu.GetItemText(i, text);
            found.push_back({text.c_str(), graphMenu.IsItemEnabled(i)});
        }
        return found;
    };
    auto expect = [&](const std::vector<SItem>& expected) {
        const std::vector<SItem> found = items();
        ASSERT_EQ(found.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].text);
            EXPECT_EQ(found[i].text, expected[i].text);
            EXPECT_EQ(found[i].enabled, expected[i].enabled);
        }
    };
    expect({{"Plot Value", true}, {"Plot Function", false}, {"Add Movable Line", true}, {"Show Squares", false}});
    EXPECT_FALSE(handler->DoCommand(vl_CDescPlotMenuH::kShowSquares)) << "disabled";

    ASSERT_TRUE(handler->DoCommand(vl_CDescPlotMenuH::kMovableLine));
    EXPECT_TRUE(mPlot->ShowsMovableLine());
    expect({{"Plot Value", true}, {"Plot Function", false}, {"Remove Movable Line", true}, {"Show Squares", true}});
    ASSERT_TRUE(handler->DoCommand(vl_CDescPlotMenuH::kShowSquares));
    EXPECT_EQ(UndoText(), "&Undo Show Squares");
    expect({{"Plot Value", true}, {"Plot Function", false}, {"Remove Movable Line", true}, {"Hide Squares", true}});

    ASSERT_TRUE(handler->DoCommand(vl_CDescPlotMenuH::kPlotValue));
    EXPECT_EQ(mPlot->GetNewFormulaKind(), kFormulaKeyPlottedValue);
    EXPECT_TRUE(mPlot->IsNoneSelected());
    EXPECT_FALSE(handler->DoCommand(vl_CDescPlotMenuH::kPlotFunction));
}
