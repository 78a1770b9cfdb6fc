// The views of a graph's expressions in a graph frame on a window in memory: the
// least-squares line's equation with r² and the sum of squares, the movable line's
// equation following the line, a plotted value with its value and its drag as a measure
// prototype, a plotted function, and a click that selects the expression.
#include "vl_CExpressionBaseView.h"

#include "qel_CDequeSink.h"
#include "qel_CInterchangeStream.h"
#include "qel_CMenu.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CUndoHistory.h"
#include "qel_CWriteStream.h"
#include "vl_CAppPreferences.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CDescAnalysisEngine.h"
#include "vl_CDescPlot.h"
#include "vl_CExpression.h"
#include "vl_CExpressionList.h"
#include "vl_CFormula.h"
#include "vl_CFormulaSet.h"
#include "vl_CGraph.h"
#include "vl_CLineExpressionView.h"
#include "vl_CMovableLinePlot.h"
#include "vl_CPlot.h"
#include "vl_CPlottedFormulaExprView.h"
#include "vl_CProtoMeasureFormat.h"
#include "vl_CScatterPlot.h"
#include "vl_CScatterPlotMenuH.h"
#include "vl_CScatterView.h"
#include "qel_UFormatProperties.h"
#include "vl_CUnitRegistry.h"
#include "vl_UAdornment.h"
#include "vl_GraphFrameTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Graph frames whose expressions get views laid over the bottom of the frame.
class VlExpressionViews : public vl_CGraphFrameTest {
protected:
    vl_CGraph& Graph() const { return Content().GetGraph(); }
    // The first expression of the view id in the graph's list; null when none.
    vl_CExpression* Find(const char* viewID) const
    {
        const qel_FourCC id = qel_FourCC(static_cast<uint8_t>(viewID[0])) << 24 |
                              qel_FourCC(static_cast<uint8_t>(viewID[1])) << 16 |
                              qel_FourCC(static_cast<uint8_t>(viewID[2])) << 8 | static_cast<uint8_t>(viewID[3]);
        vl_CExpressionList* list = Graph().GetExpressionList();
        for (int32_t i = 0; list != nullptr && i < list->GetCount(); ++i)
            if (list->GetAt(i)->GetViewID() == id)
                return list->GetAt(i);
        return nullptr;
    }
    template <typename View>
    View* MakeView(const char* viewID)
    {
        vl_CExpression* expression = Find(viewID);
        EXPECT_NE(expression, nullptr) << viewID;
        if (expression == nullptr)
            return nullptr;
        auto* view = dynamic_cast<View*>(vl_MakeExpressionView(mFrame, *expression, Graph(), &Main()));
        EXPECT_NE(view, nullptr) << viewID;
        if (view != nullptr) {
            view->SetFrame(qel_CRect(0, 200, 300, 240));
            view->SetSize(qel_CPoint(300, 40));
        }
        return view;
    }
    void AddFormula(vl_CPlot& plot, qel_FourCC kind, const char* text)
    {
        plot.SetNewFormulaKind(kind);
        int16_t index = 0;
        ASSERT_NE(plot.AddFormula(index), nullptr);
        vl_CFormula typed;
        typed.TypeText(text);
        plot.SetFormula(index, typed, false);
    }
    // Whether the colour is drawn somewhere inside the view.
    bool ViewShows(const qel_CView& view, const qel_CColor& colour)
    {
        Draw();
        const qel_CRect frame = view.GetFrameInCanvas();
        for (int y = static_cast<int>(frame.top); y < static_cast<int>(frame.bottom); ++y)
            for (int x = static_cast<int>(frame.left); x < static_cast<int>(frame.right); ++x)
                if (mWindow->Port().GetPixel(x, y) == colour)
                    return true;
        return false;
    }
};

// A scatter plot of y = 10, 30, 20 against x = 1, 2, 3 with its least-squares line shown:
// y = 5x + 10, r² = 0.25, residual sum of squares 150 (R: fit <- lm(c(10, 30, 20) ~
// c(1, 2, 3)); coef(fit); summary(fit)$r.squared; sum(resid(fit)^2)).
class VlScatterExpressionViews : public VlExpressionViews {
protected:
    void SetUp() override
    {
        VlExpressionViews::SetUp();
        MakeFrame({1, 2, 3}, {10, 30, 20});
        ASSERT_TRUE(DropOn(0, X()));
        ASSERT_TRUE(DropOn(1, Cases().y));
        ASSERT_TRUE(Menu().DoCommand(kGraphLeastSquares));
    }
    vl_CScatterPlotMenuH& Menu() const { return *dynamic_cast<vl_CScatterView*>(PlotView())->GetMenuHandler(); }
    vl_CScatterPlot& Scatter() const { return *dynamic_cast<vl_CScatterPlot*>(Graph().GetPlotAt(0)); }
};

} // namespace

// The least-squares view reads the equation and r², adds the sum of squares while the
// squares are shown, drops r² while the intercept is locked, and draws in teal.
TEST_F(VlScatterExpressionViews, LeastSquaresViewShowsEquationAndStatistics)
{
    auto* view = MakeView<vl_CLSRLineExprView>("LSRE");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsShown());
    EXPECT_EQ(view->GetLabelText(), "y = 5x + 10");
    EXPECT_EQ(view->GetRSquaredText(), "; r\xC2\xB2 = 0.25");
    EXPECT_EQ(view->GetSecondLineText(), "");
    EXPECT_TRUE(ViewShows(*view, qel_CColor::From8Bit(0, 128, 128)));

    ASSERT_TRUE(Menu().DoCommand(kGraphShowSquares));
    view = MakeView<vl_CLSRLineExprView>("LSRE");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetSecondLineText(), "     Sum of squares = 150");
    EXPECT_GT(view->GetLabelSize().y, 2 * 10.0) << "two lines high";

    ASSERT_TRUE(Menu().DoCommand(kGraphLockIntercept));
    view = MakeView<vl_CLSRLineExprView>("LSRE");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetRSquaredText(), "");
    // R: coef(lm(c(10, 30, 20) ~ c(1, 2, 3) + 0)) = 9.2857
    EXPECT_EQ(view->GetLabelText().substr(0, 8), "y = 9.29");
    EXPECT_EQ(view->GetLabelText().back(), 'x');
}

// Units on the axes: the slope takes the unit of y per unit of x, converted into it, and
// the intercept the unit of y; like units cancel into a factor.
TEST_F(VlScatterExpressionViews, LeastSquaresEquationCarriesTheUnits)
{
    vl_CUnitRegistry registry = vl_CUnitRegistry::Instance();
    static const uint16_t metres = registry.AddUnit({"test:length:m", "m", "metre", "metres", 0, 1, 0, 0});
    static const uint16_t kilometres = registry.AddUnit({"test:length:km", "km", "km", "km", metres, 1000, 0, 0});
    static const uint16_t seconds = registry.AddUnit({"test:time:s", "s", "second", "seconds", 0, 1, 0, 0});
    struct SRow {
        const char* name;
        uint16_t xUnit;
        uint16_t yUnit;
        const char* text;
    };
    const SRow rows[] = {
        {"no units", 0, 0, "y = 5x + 10"},
        {"y only", 0, metres, "y = (5 m)x + 10 m"},
        {"like units cancel", metres, metres, "y = 5x + 10 m"},
        {"like units convert", kilometres, metres, "y = 0.005x + 10 m"},
        {"a compound unit", seconds, metres, "y = (5 m/s)x + 10 m"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Cases().source.SetUnit(X(), row.xUnit);
        Cases().source.SetUnit(Cases().y, row.yUnit);
        auto* view = MakeView<vl_CLSRLineExprView>("LSRE");
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(std::string(view->GetLabelText()), row.text);
    }
    Cases().source.SetUnit(X(), 0);
    Cases().source.SetUnit(Cases().y, 0);
}

// A number format on the line's expression, or on the graph's expressions as a whole,
// writes the equation's numbers, r² and the sum of squares in that format; the
// expression's own wins over the whole list's.
TEST_F(VlScatterExpressionViews, LineNumbersTakeTheNumberFormat)
{
    ASSERT_TRUE(Menu().DoCommand(kGraphShowSquares));
    auto fixed = [](int32_t digits) {
        qel_CSimplePropertyList format;
        format.SetPropertyValue<qel_CInt0Property>(qel_UFormatProperties::kFormatterIDKey, 0);
        qel_UFormatProperties::SetFormatBsFr(format, qel_UFormatProperties::kNotationFixed);
        qel_UFormatProperties::SetFormatDigits(format, digits);
        return format;
    };
    vl_CExpression* expression = Find("LSRE");
    ASSERT_NE(expression, nullptr);
    Graph().GetExpressionList()->GetFormat().Assign(fixed(1));
    auto* view = MakeView<vl_CLSRLineExprView>("LSRE");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(std::string(view->GetLabelText()), "y = 5.0x + 10.0");
    EXPECT_EQ(std::string(view->GetRSquaredText()), "; r\xC2\xB2 = 0.2");
    EXPECT_EQ(std::string(view->GetSecondLineText()), "     Sum of squares = 150.0");

    expression->SetFormat(fixed(3));
    EXPECT_EQ(std::string(view->GetLabelText()), "y = 5.000x + 10.000");
    EXPECT_EQ(std::string(view->GetRSquaredText()), "; r\xC2\xB2 = 0.250");

    expression->SetFormat(qel_CSimplePropertyList());
    Graph().GetExpressionList()->GetFormat().Assign(qel_CSimplePropertyList());
    EXPECT_EQ(std::string(view->GetLabelText()), "y = 5x + 10") << "no format: the digits the line needs";
}

// With the preference for the constant first the equation reads "y = 10 + 5x"; the
// preference cleared again gives "y = 5x + 10".
TEST_F(VlScatterExpressionViews, LeastSquaresEquationFollowsTheEquationForm)
{
    vl_CAppPreferences& preferences = GetAppPreferences();
    const int32_t form = preferences.GetLinearEquationForm();
    preferences.SetLinearEquationForm(1);
    auto* view = MakeView<vl_CLSRLineExprView>("LSRE");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetLabelText(), "y = 10 + 5x");
    preferences.SetLinearEquationForm(0);
    EXPECT_EQ(view->GetLabelText(), "y = 5x + 10");
    preferences.SetLinearEquationForm(form);
}

// A click on the view selects its line alone; Shift toggles it off again.
TEST_F(VlScatterExpressionViews, ClickSelectsTheLine)
{
    auto* view = MakeView<vl_CLSRLineExprView>("LSRE");
    ASSERT_NE(view, nullptr);
    const qel_CPoint inside = view->GetFrameInCanvas().GetCenter();
    EXPECT_TRUE(view->HandleMouseDown(Press(inside)));
    EXPECT_TRUE(Scatter().IsLeastSquaresLineSelected(0));
    EXPECT_TRUE(view->IsSelected());
    EXPECT_TRUE(view->HandleMouseDown(Press(inside, kShiftKey)));
    EXPECT_FALSE(Scatter().IsLeastSquaresLineSelected(0));
    EXPECT_FALSE(view->IsSelected());
}

// The median-median line hides its view while it is not shown; shown, it reads its
// equation in purple.
TEST_F(VlScatterExpressionViews, MedianMedianViewFollowsItsLine)
{
    auto* hidden = MakeView<vl_CMedianMedianExprView>("MdME");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->IsShown());
    ASSERT_TRUE(Menu().DoCommand(kGraphMedianMedian));
    auto* view = MakeView<vl_CMedianMedianExprView>("MdME");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsShown());
    double slope = NAN;
    double intercept = NAN;
    Scatter().GetMedianMedianLine(0, slope, intercept);
    ASSERT_TRUE(std::isfinite(slope));
    EXPECT_EQ(view->GetLabelText().substr(0, 4), "y = ");
    EXPECT_TRUE(ViewShows(*view, qel_CColor::From8Bit(128, 0, 128)));
}

// A plotted value mean(y) reads " = 20" after its formula, in its number format when it
// has one; dragged, it offers one measure
// prototype: the graph's component, "PlottedValue" and the formula.
TEST_F(VlScatterExpressionViews, PlottedValueShowsItsValueAndDragsAsAMeasure)
{
    AddFormula(Scatter(), kFormulaKeyPlottedValue, "mean(y)");
    auto* view = MakeView<vl_CPlottedValueExprView>("PlVE");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetValueText(), " = 20");
    // In the expression's number format.
    qel_CSimplePropertyList format;
    format.SetPropertyValue<qel_CInt0Property>(qel_UFormatProperties::kFormatterIDKey, 0);
    qel_UFormatProperties::SetFormatBsFr(format, qel_UFormatProperties::kNotationFixed);
    qel_UFormatProperties::SetFormatDigits(format, 2);
    Find("PlVE")->SetFormat(format);
    EXPECT_EQ(view->GetValueText(), " = 20.00");
    Find("PlVE")->SetFormat(qel_CSimplePropertyList());
    std::vector<qel_FourCC> formats;
    view->GetOfferedFormats(formats);
    ASSERT_EQ(formats, (std::vector<qel_FourCC>{qel_FourChar("Dpmf")}));

    qel_CDequeSink sink;
    qel_CWriteStream out(sink, true);
    view->WriteFormat(out, qel_FourChar("Dpmf"));
    const std::vector<unsigned char> bytes(sink.GetBytes().begin(), sink.GetBytes().end());
    vl_CProtoMeasureFormat read;
    qel_CInterchangeDataSink source(bytes.data(), static_cast<int32_t>(bytes.size()));
    qel_CReadStream in(source, true);
    read.Read(in);
    ASSERT_EQ(read.GetCount(), 1);
    bdl_CComponentReference reference;
    qel_CString name;
    vl_CFormula formula;
    read.GetEntry(0, &reference, &name, &formula);
    EXPECT_EQ(reference, bdl_CComponentReference(mGraph));
    EXPECT_EQ(name, "PlottedValue");
    EXPECT_EQ(formula.GetText(), view->GetShownFormula()->GetText());
}

// A plotted function reads "y = " before its formula; with the squares shown its sum of
// squared residuals about the curve follows: (x*x - y)² over the pairs is 81 + 676 + 121.
TEST_F(VlScatterExpressionViews, PlottedFunctionShowsItsSumOfSquares)
{
    AddFormula(Scatter(), kFormulaKeyPlottedFunction, "x*x");
    auto* view = MakeView<vl_CPlottedFunctionExprView>("PlFE");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetSwatchText(), "y = ");
    EXPECT_EQ(view->GetSumOfSquaresText(), "");
    EXPECT_EQ(view->GetNoteText(), "");
    EXPECT_FALSE(view->HasUnitsError());
    ASSERT_TRUE(Menu().DoCommand(kGraphShowSquares));
    view = MakeView<vl_CPlottedFunctionExprView>("PlFE");
    ASSERT_NE(view, nullptr);
    EXPECT_DOUBLE_EQ(view->GetSumOfSquares(), 81.0 + 676.0 + 121.0);
    EXPECT_EQ(view->GetSumOfSquaresText(), "     Sum of squares = 878");
}

// A context click on either plotted formula selects its expression (and starts no drag of
// a plotted value) and offers the formula items, a separator and Format Numbers.
TEST_F(VlScatterExpressionViews, PlottedFormulaContextMenuEndsWithFormatNumbers)
{
    AddFormula(Scatter(), kFormulaKeyPlottedValue, "mean(y)");
    AddFormula(Scatter(), kFormulaKeyPlottedFunction, "x*x");
    for (const char* viewID : {"PlVE", "PlFE"}) {
        SCOPED_TRACE(viewID);
        Graph().GetExpressionList()->DeselectAll();
        auto* view = MakeView<vl_CPlottedFormulaExprView>(viewID);
        ASSERT_NE(view, nullptr);
        CScriptedMouse mouse({});
        const std::unique_ptr<qel_CPopupMenu> menu =
            view->CreateContextMenu(Press(view->GetFrameInCanvas().GetCenter()));
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(Find(viewID)->IsSelected());
        std::vector<std::string> items;
        for (int32_t i = 0; i < menu->CountItems(); ++i) {
            qel_CString text;
            menu->GetItemText(i, text);
            items.push_back(menu->IsSeparator(i) ? "-"
                                                 : std::string(text) + " " + std::to_string(menu->GetItemCommand(i)));
        }
        EXPECT_EQ(items, (std::vector<std::string>{"Edit Formula 7164", "-", "Cut Formula 7165", "Copy Formula 7168",
                                                   "Paste Formula 7166", "Clear Formula 7167", "-",
                                                   "Format Numbers 9474"}));
    }
}

namespace {

// A function plot on 0 ... 10 both ways with a movable line y = 2x.
class VlFunctionExpressionViews : public VlExpressionViews {
protected:
    void SetUp() override
    {
        VlExpressionViews::SetUp();
        MakeFrame({});
        Graph().ChangePlotByName(qel_CString("Function Plot"));
        for (int32_t axis : {0, 1}) {
            auto* view = dynamic_cast<vl_CCellLinearAxisView*>(Main().GetAxisWrapper(axis)->GetAxisView());
            ASSERT_NE(view, nullptr);
            view->GetLinearAxis()->SetLowerBound(0);
            view->GetLinearAxis()->SetUpperBound(10);
        }
        auto* plot = dynamic_cast<vl_CMovableLinePlot*>(Graph().GetPlotAt(0));
        ASSERT_NE(plot, nullptr);
        plot->AddMovableLine();
        plot->GetFirstLine()->SetParams(2, 0);
    }
    vl_CMovableLinePlot& LinePlot() const { return *dynamic_cast<vl_CMovableLinePlot*>(Graph().GetPlotAt(0)); }
};

} // namespace

// The movable line's view reads its equation in x and y and follows the line when it
// moves; a NaN slope shows its error text instead of an equation.
TEST_F(VlFunctionExpressionViews, MovableLineViewFollowsTheLine)
{
    auto* view = MakeView<vl_CMovableLineExprView>("MvLE");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetLabelText(), "y = 2x");
    const double width = view->GetPreferredSize().x;
    LinePlot().GetFirstLine()->SetParams(-0.5, 7.4);
    EXPECT_EQ(view->GetLabelText(), "y = -0.5x + 7.4");
    EXPECT_GT(view->GetPreferredSize().x, width) << "the longer equation widened the view";
    EXPECT_TRUE(ViewShows(*view, qel_CColor::From8Bit(128, 64, 0)));
    LinePlot().GetFirstLine()->SetParams(NAN, 1);
    EXPECT_EQ(view->GetLabelText().find("y ="), std::string::npos);
    EXPECT_FALSE(view->GetLabelText().empty());
}

// sqrt(x) at the middle of -10 ... 10 (x = 0) has a value: no note and no magenta.
TEST_F(VlFunctionExpressionViews, FunctionDefinedAtTheMiddleHasNoNote)
{
    for (int32_t axis : {0, 1}) {
        auto* view = dynamic_cast<vl_CCellLinearAxisView*>(Main().GetAxisWrapper(axis)->GetAxisView());
        view->GetLinearAxis()->SetLowerBound(-10);
        view->GetLinearAxis()->SetUpperBound(10);
    }
    AddFormula(LinePlot(), kFormulaKeyPlottedFunction, "sqrt(x)");
    auto* view = MakeView<vl_CPlottedFunctionExprView>("PlFE");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetNoteText(), "");
    EXPECT_FALSE(view->HasUnitsError());
    EXPECT_FALSE(ViewShows(*view, qel_CColor::From8Bit(255, 0, 255)));
}

namespace {

// The dot plot of x = 1, 2, 3 with its descriptive plot's movable value shown.
class VlMovableValueExpressionView : public VlExpressionViews {
protected:
    void SetUp() override
    {
        VlExpressionViews::SetUp();
        MakeFrame({1, 2, 3});
        ASSERT_TRUE(DropOn(0, X()));
        mPlot = dynamic_cast<vl_CDescPlot*>(Graph().GetPlotAt(1));
        ASSERT_NE(mPlot, nullptr);
    }
    vl_CDescPlot* mPlot = nullptr;
};

} // namespace

// Hidden while the movable value is; shown, it reads where the value is and follows it,
// with the sum of squares under it while the squares are shown.
TEST_F(VlMovableValueExpressionView, ReadsWhereTheValueIs)
{
    auto* view = MakeView<vl_CMovableValueExprView>("MvVE");
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->IsShown());
    mPlot->SetShowMovableLine(true);
    EXPECT_TRUE(view->IsShown());
    auto* engine = dynamic_cast<vl_CDescAnalysisEngine*>(mPlot->GetAnalysisEngine());
    ASSERT_NE(engine, nullptr);
    engine->SetTestValue(2.5);
    EXPECT_EQ(view->GetLabelText(), "Movable line is at 2.5");
    EXPECT_EQ(view->GetSecondLineText(), "");
    mPlot->SetShowSquares(true);
    // R: sum((c(1, 2, 3) - 2.5)^2) = 2.75, written to 4 significant digits
    EXPECT_EQ(view->GetSecondLineText(), "     Sum of squares = 2.750");
}

// A number format writes the position; on a date-time axis the position reads as a
// date and time, not as the number of seconds.
TEST_F(VlMovableValueExpressionView, PositionTakesTheFormatOrReadsAsADate)
{
    mPlot->SetShowMovableLine(true);
    auto* engine = dynamic_cast<vl_CDescAnalysisEngine*>(mPlot->GetAnalysisEngine());
    ASSERT_NE(engine, nullptr);
    engine->SetTestValue(2.5);
    auto* view = MakeView<vl_CMovableValueExprView>("MvVE");
    ASSERT_NE(view, nullptr);
    qel_CSimplePropertyList format;
    format.SetPropertyValue<qel_CInt0Property>(qel_UFormatProperties::kFormatterIDKey, 0);
    qel_UFormatProperties::SetFormatBsFr(format, qel_UFormatProperties::kNotationFixed);
    qel_UFormatProperties::SetFormatDigits(format, 3);
    Find("MvVE")->SetFormat(format);
    EXPECT_EQ(view->GetLabelText(), "Movable line is at 2.500");
    Find("MvVE")->SetFormat(qel_CSimplePropertyList());

    vl_CUnitRegistry registry = vl_CUnitRegistry::Instance();
    if (registry.GetDateTimeUnitID() == 0)
        registry.AddUnit({"calendar:datetime:DateTime", "date", "", "", 0, 1, 0, 0});
    const uint16_t dateTime = registry.GetDateTimeUnitID();
    ASSERT_NE(dateTime, 0);
    Cases().source.SetUnit(X(), dateTime);
    // Day 2453802 is 7 March 2006 (the program's day numbers).
    engine->SetTestValue(2453802);
    const qel_CString text = view->GetLabelText();
    Cases().source.SetUnit(X(), 0);
    EXPECT_EQ(text, "Movable line is at 03/07/2006");
}

// The normal quantile plot of x = 1, 2, 3 (mean 2, sd 1) draws its values across, so its
// line value = 2 + 1 z reads as z = (1/1) value - 2/1 in the plot's own axis names.
TEST_F(VlExpressionViews, QuantileLineReadsAcrossTheValues)
{
    MakeFrame({1, 2, 3});
    ASSERT_TRUE(DropOn(0, X()));
    Graph().ChangePlotByName(qel_CString("Normal Quantile Plot"));
    auto* view = MakeView<vl_CQuantileLineExprView>("QuLE");
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(PlotView()->IsTransposed());
    double slope = NAN;
    double intercept = NAN;
    view->GetSlopeAndIntercept(slope, intercept);
    EXPECT_DOUBLE_EQ(slope, 1.0);
    EXPECT_DOUBLE_EQ(intercept, -2.0);
    qel_CString x;
    qel_CString y;
    view->GetExpression().GetAxisNames(x, y);
    EXPECT_EQ(view->GetLabelText(), y + " = " + vl_UAdornment::NameAsVariable(x) + " - 2");
    EXPECT_TRUE(ViewShows(*view, qel_CColor::From8Bit(128, 128, 128)));
}
