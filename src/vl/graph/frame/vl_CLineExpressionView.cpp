/*
 * Writes the readout of a line on a graph: a colour swatch, the equation and, if squares are
 * shown, a second line with their sum. The base class builds and places the text from a few
 * answers its subclasses give, such as slope, intercept and case count. Each subclass gets them by
 * casting the expression to its own kind; if the cast fails it answers NaN or false, which the
 * base class can still display. The values are read again whenever the text is built, so drawing
 * and measuring follow the current state of the line.
 */
#include "vl_CLineExpressionView.h"

#include "qel_CGraphicsContext.h"
#include "qel_CShape.h"
#include "qel_UNumberText.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"
#include "vl_CBivariateAE.h"
#include "vl_CCellAxisView.h"
#include "vl_CDataElement.h"
#include "vl_CFittedLineExpression.h"
#include "vl_CGraph.h"
#include "vl_CGraphSpec.h"
#include "vl_CGraphView.h"
#include "vl_CMovableLine.h"
#include "vl_CMovableLineExpression.h"
#include "vl_CPlotView.h"
#include "vl_CPlotWrapperView.h"
#include "vl_CQuantileLineExpression.h"
#include "vl_CUnitRegistry.h"
#include "vl_MFittedLineSource.h"
#include "vl_UAdornment.h"
#include "vl_UResourceIDs.h"

#include <cmath>
#include <string>

namespace {

constexpr int16_t kReadoutList = vl_UResourceIDs::kExpressionTextsList;
constexpr int32_t kSumOfSquaresItem = 11;
constexpr int32_t kNoCasesItem = 21;
constexpr int32_t kTooFewCasesItem = 22;
constexpr int32_t kSumOfSquaresDigits = 4;
constexpr int32_t kRSquaredDigits = 2;

// The first plot view of the graph view; null without one.
vl_CPlotView* FirstPlotView(const vl_CExpressionBaseView& view)
{
    vl_CGraphView* graphView = view.GetGraphView();
    vl_CPlotWrapperView* plots = graphView != nullptr ? graphView->GetPlotWrapper() : nullptr;
    return plots != nullptr && plots->CountPlotViews() > 0 ? plots->GetPlotView(0) : nullptr;
}

} // namespace

// ---- vl_CLineExpressionView

qel_CString vl_CLineExpressionView::GetLabelText() const
{
    double slope = NAN;
    double intercept = NAN;
    GetSlopeAndIntercept(slope, intercept);
    qel_CString text;
    // NaN in either value means there is no line to write, so the text gives a reason instead of
    // an equation.
    if (std::isnan(slope) || std::isnan(intercept)) {
        // A filter or a legend can leave a group with too few cases for its line: that is
        // what the user needs to read, not an evaluation error.
        const int32_t cases = CountLineCases();
        // If two cases are needed, a count of 0 gives the no-cases text and 1 the too-few text. A
        // count of 2, or -1 for unknown, goes on to the error text.
        if (cases >= 0 && cases < GetCasesNeeded()) {
            LoadIndexedString(text, kReadoutList, cases == 0 ? kNoCasesItem : kTooFewCasesItem);
            return text;
        }
        // The NaN itself is handed over, and the slope goes first when both are NaN.
        vl_CDataElement::GetErrorText(std::isnan(slope) ? slope : intercept, text);
        return text;
    }
    qel_CString xName;
    qel_CString yName;
    GetExpression().GetAxisNames(xName, yName);
    // These digits stand when a number format is set, when there is no plot view with two cell
    // axis views, or when a value is infinite.
    int32_t slopeDigits = 3;
    int32_t interceptDigits = 2;
    const qel_CPropertyList* numberFormat = GetNumberFormat();
    // A number format set for the expression takes precedence: the plot is then not even looked
    // up, and the format goes to MakeLineEquationText.
    if (vl_CPlotView* plot = numberFormat == nullptr ? FirstPlotView(*this) : nullptr) {
        auto* horizontal = dynamic_cast<vl_CCellAxisView*>(plot->GetSpace().GetAxisView(0));
        auto* vertical = dynamic_cast<vl_CCellAxisView*>(plot->GetSpace().GetAxisView(1));
        if (horizontal != nullptr && vertical != nullptr && std::isfinite(slope) && std::isfinite(intercept))
            vl_UAdornment::GetLineEquationDigits(slope, intercept, *horizontal, *vertical, slopeDigits,
                                                 interceptDigits);
    }
    const vl_CGraphSpec* settings = GetGraph().GetGraphSpec();
    const bool interceptFirst = settings != nullptr && settings->PutsInterceptFirst();
    // With units, the slope is in the unit of y per unit of x; the registry gives that unit
    // and the factor that brings the slope into it. The digits come from the slope in the
    // axes' units: a factor does not change how many significant digits keep the line on
    // its pixels.
    qel_CString slopeUnit;
    qel_CString interceptUnit;
    const uint16_t xUnit = GetExpression().GetUnitID(0);
    const uint16_t yUnit = GetExpression().GetUnitID(1);
    if (xUnit != 0 || yUnit != 0) {
        vl_CUnitRegistry registry = vl_CUnitRegistry::Instance();
        double factor = 1.0;
        // The powers 1 and -1 ask for y divided by x: metres over seconds give metres per second.
        // One unit is enough to get here, the other being 0.
        const uint16_t unit = registry.FindCompoundUnit(1.0, -1.0, yUnit, xUnit, factor);
        // Scaling comes before the label is fetched, because GetLabel is given the number it will
        // stand beside. A factor of 1000 turns a slope of 0.005 into 5.
        if (std::isfinite(factor))
            slope *= factor;
        if (unit != 0)
            slopeUnit = registry.GetUnitRecord(unit).GetLabel(slope);
        // The intercept is a value on the y axis, so it takes the unit of y unchanged and needs no
        // factor.
        if (yUnit != 0)
            interceptUnit = registry.GetUnitRecord(yUnit).GetLabel(intercept);
    }
    return vl_UAdornment::MakeLineEquationText(yName, xName, slope, intercept, slopeDigits, interceptDigits,
                                               interceptFirst, slopeUnit, interceptUnit, numberFormat);
}

qel_CString vl_CLineExpressionView::GetSecondLineText() const
{
    if (!ShowsSquares())
        return qel_CString();
    qel_CString text;
    LoadIndexedString(text, kReadoutList, kSumOfSquaresItem);
    ReplaceParamToken(text, 1, NumberText(GetSumOfSquares(), kSumOfSquaresDigits, GetNumberFormat()));
    return text;
}

// Visibility follows the expression, so this has to be called again when the line is switched on
// or off.
void vl_CLineExpressionView::UpdateShown() { SetShown(IsLineShown()); }

double vl_CLineExpressionView::FirstLineCentre() const
{
    // With squares shown the view holds two lines. At a height of 32 the first is centred at 8 and
    // DrawLabel puts the second at 24; a single line is centred at 16.
    return ShowsSquares() ? GetSize().y / 4.0 : GetSize().y / 2.0;
}

double vl_CLineExpressionView::DrawSwatch(qel_CGraphicsContext& context, double x)
{
    return DrawLineSwatch(context, x, FirstLineCentre(), GetLineColor());
}

double vl_CLineExpressionView::DrawLabel(qel_CGraphicsContext& context, double x)
{
    const qel_CString equation = GetLabelText();
    DrawTextAt(context, equation, x, FirstLineCentre(), GetLineColor());
    const qel_CString second = GetSecondLineText();
    if (!second.empty())
        DrawTextAt(context, second, x, GetSize().y * 3.0 / 4.0, GetLineColor());
    // Answers the end of the equation, not of the second line, so that a subclass can go on
    // writing on the first line.
    return x + MeasureText(equation).x;
}

qel_CPoint vl_CLineExpressionView::GetLabelSize()
{
    qel_CPoint size = MeasureText(GetLabelText());
    // Twice the height makes room for the second line and matches the quarter positions used for
    // drawing.
    if (ShowsSquares())
        size.y *= 2;
    return size;
}

// ---- vl_CLSRLineExprView

namespace {

const vl_CLeastSquaresExpression* LeastSquaresOf(const vl_CExpressionBaseView& view)
{
    return dynamic_cast<const vl_CLeastSquaresExpression*>(&view.GetExpression());
}

const vl_CFittedLineExpression* FittedOf(const vl_CExpressionBaseView& view)
{
    // Null for an expression of another kind; the methods below test for that before they use the
    // line.
    return dynamic_cast<const vl_CFittedLineExpression*>(&view.GetExpression());
}

// The cases of the fitted line's group (its cell of the engine) with both values; -1
// without a source.
int32_t CountFittedLineCases(const vl_CExpressionBaseView& view)
{
    const vl_CFittedLineExpression* line = FittedOf(view);
    vl_MFittedLineSource* source = line != nullptr ? line->GetSource() : nullptr;
    vl_CBivariateAE* engine = source != nullptr ? source->GetBivariateEngine() : nullptr;
    // -1 rather than 0, so that GetLabelText does not claim there are no cases when they could not
    // be counted.
    if (engine == nullptr)
        return -1;
    struct CCounter : vl_UAnalysis::CDoToEachPairedValueFunc {
        void operator()(double x, double y, int32_t, int32_t, int32_t, bool) override
        {
            // A case counts when both of its values are finite: the pairs (1, 2), (NaN, 3) and (4,
            // 5) give 2.
            count += std::isfinite(x) && std::isfinite(y) ? 1 : 0;
        }
        int32_t count = 0;
    } counter;
    // The line's index serves as the number of the engine's cell, so just the cases of this line's
    // group are visited.
    engine->DoToEachPairedValueInCell(line->GetLineIndex(), counter);
    return counter.count;
}

} // namespace

void vl_CLSRLineExprView::GetSlopeAndIntercept(double& slope, double& intercept) const
{
    // Set first, so that a failed cast leaves NaN in both and GetLabelText falls back to its
    // message.
    slope = intercept = NAN;
    if (const vl_CFittedLineExpression* line = FittedOf(*this))
        line->GetLine(slope, intercept);
}

int32_t vl_CLSRLineExprView::CountLineCases() const { return CountFittedLineCases(*this); }

bool vl_CLSRLineExprView::ShowsSquares() const
{
    const vl_CFittedLineExpression* line = FittedOf(*this);
    return line != nullptr && line->ShowsSquares();
}

double vl_CLSRLineExprView::GetSumOfSquares() const
{
    const vl_CFittedLineExpression* line = FittedOf(*this);
    return line != nullptr ? line->GetSumOfSquares() : NAN;
}

bool vl_CLSRLineExprView::IsLineShown() const
{
    const vl_CFittedLineExpression* line = FittedOf(*this);
    return line != nullptr && line->IsShown();
}

qel_CString vl_CLSRLineExprView::GetRSquaredText() const
{
    const vl_CLeastSquaresExpression* line = LeastSquaresOf(*this);
    // A line with a locked intercept gets no r squared, and neither does an expression that is not
    // a least-squares one.
    if (line == nullptr || line->IsInterceptLocked())
        return qel_CString();
    const int32_t cases = CountLineCases();
    // The same test as in GetLabelText, so that no r squared trails behind the message about
    // missing cases.
    if (cases >= 0 && cases < GetCasesNeeded())
        return qel_CString();
    // The two escaped bytes are the superscript two in UTF-8. The leading semicolon joins the text
    // to the equation it is drawn after.
    return "; r\xC2\xB2 = " + NumberText(line->GetRSquared(), kRSquaredDigits, GetNumberFormat());
}

double vl_CLSRLineExprView::DrawSwatch(qel_CGraphicsContext& context, double x)
{
    const double next = vl_CLineExpressionView::DrawSwatch(context, x);
    const vl_CFittedLineExpression* line = FittedOf(*this);
    vl_MFittedLineSource* source = line != nullptr ? line->GetSource() : nullptr;
    vl_CGraphSpec* settings = GetGraph().GetGraphSpec();
    // A single line needs no symbol to tell it apart, and without a source or settings there is
    // none to draw.
    if (source == nullptr || settings == nullptr || source->GetLineCount() <= 1)
        return next;
    // Several lines: the swatch names the line's category by its point symbol.
    int32_t horizontal = 0;
    int32_t vertical = 0;
    int32_t category = 0;
    int32_t pair = 0;
    source->GetLineCells(line->GetLineIndex(), horizontal, vertical, category, pair);
    const double d = settings->GetPointDiameter();
    // A negative category falls back to the first symbol.
    qel_CShape& shape = settings->GetPointSymbol(std::max(0, category), false);
    // The symbol gets 2 units of space on either side. With next at 20 and a diameter of 6 it is
    // centred at 25, covers 22 to 28, and the label starts at 30.
    shape.MoveTo(next + 2 + d / 2, FirstLineCentre());
    shape.Draw(context);
    return next + d + 4;
}

double vl_CLSRLineExprView::DrawLabel(qel_CGraphicsContext& context, double x)
{
    // The base class draws the equation and answers where it ends, and r squared continues from
    // there on the same line.
    const double next = vl_CLineExpressionView::DrawLabel(context, x);
    const qel_CString rSquared = GetRSquaredText();
    if (!rSquared.empty())
        DrawTextAt(context, rSquared, next, FirstLineCentre(), GetLineColor());
    return next + MeasureText(rSquared).x;
}

// ---- vl_CMedianMedianExprView

int32_t vl_CMedianMedianExprView::CountLineCases() const { return CountFittedLineCases(*this); }

// Reads the line through the same cast as the least-squares view.
void vl_CMedianMedianExprView::GetSlopeAndIntercept(double& slope, double& intercept) const
{
    slope = intercept = NAN;
    if (const vl_CFittedLineExpression* line = FittedOf(*this))
        line->GetLine(slope, intercept);
}

bool vl_CMedianMedianExprView::ShowsSquares() const
{
    const vl_CFittedLineExpression* line = FittedOf(*this);
    return line != nullptr && line->ShowsSquares();
}

double vl_CMedianMedianExprView::GetSumOfSquares() const
{
    const vl_CFittedLineExpression* line = FittedOf(*this);
    return line != nullptr ? line->GetSumOfSquares() : NAN;
}

bool vl_CMedianMedianExprView::IsLineShown() const
{
    const vl_CFittedLineExpression* line = FittedOf(*this);
    return line != nullptr && line->IsShown();
}

// ---- vl_CMovableLineExprView

namespace {

const vl_CMovableLineExpression* MovableOf(const vl_CExpressionBaseView& view)
{
    return dynamic_cast<const vl_CMovableLineExpression*>(&view.GetExpression());
}

} // namespace

vl_CMovableLineExprView::vl_CMovableLineExprView(qel_CSuperView* superView, vl_CExpression& expression,
                                                 vl_CGraph& graph, vl_CGraphView* graphView)
    : vl_CLineExpressionView(superView, expression, graph, graphView)
{
    // A movable line can change without any change in the data, so the view listens to the
    // expression itself.
    ListenTo(&expression, kNotifyMovableLineChanged);
}

void vl_CMovableLineExprView::GetSlopeAndIntercept(double& slope, double& intercept) const
{
    slope = intercept = NAN;
    if (const vl_CMovableLineExpression* line = MovableOf(*this))
        line->GetLine(slope, intercept);
}

bool vl_CMovableLineExprView::ShowsSquares() const
{
    const vl_CMovableLineExpression* line = MovableOf(*this);
    return line != nullptr && line->ShowsSquares();
}

double vl_CMovableLineExprView::GetSumOfSquares() const
{
    const vl_CMovableLineExpression* line = MovableOf(*this);
    return line != nullptr ? line->GetSumOfSquares() : NAN;
}

void vl_CMovableLineExprView::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifyMovableLineChanged) {
        // New values can change the length of the text, so the content size is worked out again
        // before the redraw. The return keeps this code from the base class, which gets the other
        // codes.
        UpdateShown();
        RecalcContentSize();
        Invalidate();
        return;
    }
    vl_CLineExpressionView::ReceiveNotification(notification);
}

// ---- vl_CQuantileLineExprView

void vl_CQuantileLineExprView::GetSlopeAndIntercept(double& slope, double& intercept) const
{
    slope = intercept = NAN;
    const auto* line = dynamic_cast<const vl_CQuantileLineExpression*>(&GetExpression());
    if (line == nullptr)
        return;
    double mean = NAN;
    double sd = NAN;
    // The quantile expression gives a mean and a standard deviation in place of an intercept and a
    // slope.
    line->GetLine(mean, sd);
    // Correct as they stand for a transposed plot, where the data value is y: y = mean + sd * z.
    // They are also kept when there is no plot view.
    intercept = mean;
    slope = sd;
    const vl_CPlotView* plot = FirstPlotView(*this);
    if (plot != nullptr && !plot->IsTransposed()) {
        // Otherwise the data value is x and the line is z = (x - mean) / sd. A mean of 10 and an
        // sd of 2 give the intercept -5 and the slope 0.5, against 10 and 2 when transposed.
        intercept = -mean / sd;
        slope = 1.0 / sd;
    }
}
