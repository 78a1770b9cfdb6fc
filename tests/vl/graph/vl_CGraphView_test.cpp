// A graph's views in its frame on a window in memory: the layout of the axis strips and the
// plot area, attributes dropped on the axes (one undo step), the dot plot drawn, selected
// by a click or a marquee, and a dot dragged to a new value and back.
#include "vl_CGraphView.h"

#include "vl_GraphViewTestSupport.h"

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
