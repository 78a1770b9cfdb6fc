// The legends under a graph's plots (point, fill and colour legends), the breakdown plot's
// cells and the descriptive plot's movable values and menu, drawn in the frame on a window
// in memory.
#include "vl_CLegendView.h"

#include "vl_GraphViewTestSupport.h"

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
