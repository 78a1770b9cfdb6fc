/*
 * Shows plotted values, plotted functions and movable values as a swatch, a label and, for the
 * formula kinds, trailing text. The views fetch formula, value and plot anew from the expression
 * on each call, so a notification only has to refresh visibility, size or pixels. Measuring and
 * drawing build on the same text getters, and an empty string from one of them means that its part
 * takes no room. For functions, PrepareToDraw must run before the drawing methods, because it sets
 * the error state from which they take their colour.
 */
#include "vl_CPlottedFormulaExprView.h"

#include "bdl_CComponent.h"
#include "qel_CFormatRegistry.h"
#include "qel_CGraphicsContext.h"
#include "qel_CMenu.h"
#include "qel_CPropertyList.h"
#include "qel_CResourceFile.h"
#include "qel_CSystemEvent.h"
#include "qel_CWriteStream.h"
#include "qel_UDeferredCommands.h"
#include "qel_UNumberText.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CDataElement.h"
#include "vl_CDescPlot.h"
#include "vl_CFormula.h"
#include "vl_CFunctionEvaluator.h"
#include "vl_CGraph.h"
#include "vl_CGraphView.h"
#include "vl_CMovableValueExpression.h"
#include "vl_CPlot.h"
#include "vl_CPlotSpec.h"
#include "vl_CPlotView.h"
#include "vl_CPlotWrapperView.h"
#include "vl_CPlottedFormulaExpression.h"
#include "vl_CProtoMeasureFormat.h"
#include "vl_CScatterPlot.h"
#include "vl_CUnitRegistry.h"
#include "vl_UAdornment.h"
#include "vl_UAnalysis.h"
#include "vl_UResourceIDs.h"

#include <cmath>
#include <string>

namespace {

constexpr int16_t kNewFormulaList = vl_UResourceIDs::kMeasuresTableList;
constexpr int32_t kNewFormulaItem = 3;
constexpr int16_t kReadoutList = vl_UResourceIDs::kExpressionTextsList;
constexpr int32_t kSumOfSquaresItem = 11;
constexpr int16_t kMovableValueList = 1473;
constexpr int32_t kMovableValueItem = 3;
constexpr int32_t kSumOfSquaresDigits = 4;
constexpr int32_t kValueDigits = 5;
const qel_CColor kMagenta = qel_CColor::From8Bit(255, 0, 255);
const qel_CColor kBrown = qel_CColor::From8Bit(128, 64, 0);

// The number goes into the first parameter of a list string. A NaN sum shows that NaN's error text
// there, so the reader sees why there is no sum.
qel_CString SumOfSquaresText(double sum)
{
    qel_CString text;
    LoadIndexedString(text, kReadoutList, kSumOfSquaresItem);
    qel_CString number;
    if (std::isnan(sum)) {
        vl_CDataElement::GetErrorText(sum, number);
    } else {
        std::string formatted;
        qel_UNumberText::FormatNumber(sum, kSumOfSquaresDigits, formatted);
        number = formatted;
    }
    ReplaceParamToken(text, 1, number);
    return text;
}

// Null without a graph view, a plot wrapper or a plot in it, so callers must test the result. With
// several plots only the first one's axes count.
vl_CPlotView* FirstPlotView(const vl_CExpressionBaseView& view)
{
    vl_CGraphView* graphView = view.GetGraphView();
    vl_CPlotWrapperView* plots = graphView != nullptr ? graphView->GetPlotWrapper() : nullptr;
    return plots != nullptr && plots->CountPlotViews() > 0 ? plots->GetPlotView(0) : nullptr;
}

// The squared residuals of the pairs about the curve, in the vertical attribute's unit.
class CFunctionSumSquaredResiduals : public vl_UAnalysis::CDoToEachPairedValueFunc {
public:
    // Holds a reference, so the evaluator must outlive this object.
    explicit CFunctionSumSquaredResiduals(vl_CFunctionEvaluator& evaluator) : mEvaluator(evaluator) {}
    void operator()(double x, double y, int32_t, int32_t, int32_t, bool) override
    {
        // The check runs for the first pair only; its result is kept and passed to every Evaluate
        // call.
        if (mFirst) {
            mMode = mEvaluator.CheckAt(x);
            mFirst = false;
        }
        // A pair lacking either value is left out, since adding its NaN would turn the whole sum
        // into NaN.
        if (std::isnan(x) || std::isnan(y))
            return;
        // The distance is vertical: a curve at 5 over a point at 3 gives d = 2 and adds 4.
        const double d = mEvaluator.Evaluate(x, mMode) - y;
        sum += d * d;
    }
    double sum = 0.0;

private:
    vl_CFunctionEvaluator& mEvaluator;
    bool mFirst = true;
    int32_t mMode = 0;
};

} // namespace

// ---- vl_CPlottedFormulaExprView

vl_CPlottedFormulaExprView::vl_CPlottedFormulaExprView(qel_CSuperView* superView, vl_CExpression& expression,
                                                       vl_CGraph& graph, vl_CGraphView* graphView)
    : vl_CExpressionBaseView(superView, expression, graph, graphView)
{
    ListenTo(&expression, kNotifyFormulaListChanged);
    ListenTo(&expression, kNotifyFormulaExpressionChanged);
}

// The two formula codes are used up here; other codes go on to the base class.
void vl_CPlottedFormulaExprView::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    if (code == kNotifyFormulaExpressionChanged) {
        UpdateShown();
        Invalidate();
        return;
    }
    if (code == kNotifyFormulaListChanged) {
        RecalcContentSize();
        Invalidate();
        return;
    }
    vl_CExpressionBaseView::ReceiveNotification(notification);
}

// A double click posts the edit command instead of running it here, and counts as handled even
// when there is no window to post to. Other presses get the base class's handling.
bool vl_CPlottedFormulaExprView::HandleMouseDown(const qel_CMouseEvent& event)
{
    if (event.GetClickCount() == 2) {
        if (const qel_CHostWindow* window = GetPlatformWindow())
            qel_UDeferredCommands::PostCommandForWindow(*window, kEditFormulaCommand);
        return true;
    }
    return vl_CExpressionBaseView::HandleMouseDown(event);
}

std::unique_ptr<qel_CPopupMenu> vl_CPlottedFormulaExprView::CreateContextMenu(const qel_CMouseEvent& event)
{
    // Only the selection of a press: a plotted value's own press would start dragging it.
    vl_CExpressionBaseView::HandleMouseDown(event);
    auto menu = std::make_unique<qel_CPopupMenu>(qel_CResourceFile::Get(), kFormulaMenuID);
    menu->AppendSeparator();
    menu->AppendItem(qel_CStringListItem(vl_CGraph::kMenuTextList, kFormatNumbersItem).GetString(),
                     kFormatNumbersCommand);
    return menu;
}

// Null when the expression is of another kind; the methods that use the result test for that.
vl_CPlottedFormulaExpression* vl_CPlottedFormulaExprView::GetFormulaExpression() const
{
    return dynamic_cast<vl_CPlottedFormulaExpression*>(&GetExpression());
}

// The plot is the expression's formula list itself, seen as a plot; null when that list is
// something else.
vl_CPlot* vl_CPlottedFormulaExprView::GetPlot() const
{
    vl_CPlottedFormulaExpression* expression = GetFormulaExpression();
    return expression != nullptr ? dynamic_cast<vl_CPlot*>(expression->GetFormulaList()) : nullptr;
}

// An empty formula counts as none, so one null test covers a foreign expression, a missing formula
// and an empty one. Null leads to the placeholder text, no value, no drag and no units check.
vl_CFormula* vl_CPlottedFormulaExprView::GetShownFormula() const
{
    vl_CPlottedFormulaExpression* expression = GetFormulaExpression();
    vl_CFormula* formula = expression != nullptr ? expression->GetFormula() : nullptr;
    return formula != nullptr && !formula->IsEmpty() ? formula : nullptr;
}

// The error colour wins over the category colour, which is picked by the formula's index, or 0
// without a formula expression.
qel_CColor vl_CPlottedFormulaExprView::GetFormulaColor() const
{
    if (IsErrorColour())
        return kMagenta;
    vl_CPlottedFormulaExpression* expression = GetFormulaExpression();
    return vl_CPlotSpec::GetShared().GetCategoryColour(expression != nullptr ? expression->GetFormulaIndex() : 0);
}

// Without a formula the placeholder from the string list is returned. Measuring uses this text
// too, so the size fits whichever is drawn.
qel_CString vl_CPlottedFormulaExprView::GetFormulaText() const
{
    if (const vl_CFormula* formula = GetShownFormula())
        return formula->GetShownText();
    qel_CString text;
    LoadIndexedString(text, kNewFormulaList, kNewFormulaItem);
    return text;
}

double vl_CPlottedFormulaExprView::DrawFormula(qel_CGraphicsContext& context, double x, double y)
{
    return DrawFormulaAt(context, GetShownFormula(), GetFormulaText(), x, y, GetFormulaColor());
}

// ---- vl_CPlottedValueExprView

qel_CString vl_CPlottedValueExprView::GetValueText() const
{
    vl_CPlottedFormulaExpression* expression = GetFormulaExpression();
    // The compiled formula is asked for only when there is a formula to show, so nothing follows
    // the placeholder text.
    vl_CFormula* compiled = expression != nullptr && GetShownFormula() != nullptr ? expression->GetCompiledFormula()
                                                                                  : nullptr;
    if (compiled == nullptr)
        return qel_CString();
    // Cached results are dropped first so that the value comes from the present data. This makes
    // each call a full evaluation.
    compiled->ClearCachedValues();
    vl_CDataElement value;
    compiled->EvaluateTo(value, -1);
    qel_CString text;
    // A number text "2.5" with the unit label "cm" ends as " = 2.5 cm"; unit 0 adds no label. A
    // result that is not numeric supplies its own text.
    if (value.IsNumeric()) {
        text = NumberText(value.GetReal(), kValueDigits, GetNumberFormat());
        if (const uint16_t unit = value.GetUnit(); unit != 0)
            text += " " + vl_CUnitRegistry::Instance().GetUnitRecord(unit).GetLabel(value.GetReal());
    } else {
        value.GetText(text);
    }
    return " = " + text;
}

double vl_CPlottedValueExprView::DrawSwatch(qel_CGraphicsContext& context, double x)
{
    return DrawValueLineSwatch(context, x, GetSize().y, GetFormulaColor());
}

double vl_CPlottedValueExprView::DrawLabel(qel_CGraphicsContext& context, double x)
{
    return DrawFormula(context, x, GetSize().y / 2);
}

double vl_CPlottedValueExprView::DrawValue(qel_CGraphicsContext& context, double x)
{
    // One string serves both drawing and measuring, because a second GetValueText call would
    // evaluate the formula again.
    const qel_CString text = GetValueText();
    DrawTextAt(context, text, x, GetSize().y / 2, GetFormulaColor());
    return x + MeasureText(text).x;
}

// The base class handles the press first, then the drag starts. A double click has already posted
// the edit command and must not drag as well, and the placeholder cannot be dragged.
bool vl_CPlottedValueExprView::HandleMouseDown(const qel_CMouseEvent& event)
{
    vl_CPlottedFormulaExprView::HandleMouseDown(event);
    if (event.GetClickCount() != 2 && GetShownFormula() != nullptr)
        qel_MDraggableView::TrackDrag(*this, event);
    return true;
}

void vl_CPlottedValueExprView::GetOfferedFormats(std::vector<qel_FourCC>& codes)
{
    if (GetShownFormula() != nullptr)
        codes.push_back(vl_CProtoMeasureFormat::kFormat);
}

// Tests the same condition as GetOfferedFormats, so nothing is written for another code or once
// the formula is gone.
void vl_CPlottedValueExprView::WriteFormat(qel_CWriteStream& stream, qel_FourCC code)
{
    const vl_CFormula* formula = GetShownFormula();
    if (code != vl_CProtoMeasureFormat::kFormat || formula == nullptr)
        return;
    vl_CProtoMeasureFormat format;
    format.AddEntry(bdl_CComponentReference(dynamic_cast<const bdl_CComponent*>(qel_CView::GetCommandOwner())),
                    qel_CString("PlottedValue"), *formula);
    format.Write(stream);
}

// ---- vl_CPlottedFunctionExprView

double vl_CPlottedFunctionExprView::AxisMiddle() const
{
    // The point at which the function is tested for unit problems: bounds 10 and 30 give 20.
    // Without a plot or a linear axis it is 0.
    const vl_CPlotView* plot = FirstPlotView(*this);
    auto* axis = plot != nullptr ? dynamic_cast<vl_CCellLinearAxisView*>(plot->GetSpace().GetAxisView(0)) : nullptr;
    return axis != nullptr ? (axis->GetLowerBound() + axis->GetUpperBound()) / 2.0 : 0.0;
}

// Any result but 0 from CheckAt counts as an error. Without a formula there is none, so the
// placeholder keeps its normal colour.
bool vl_CPlottedFunctionExprView::HasUnitsError() const
{
    vl_CPlot* plot = GetPlot();
    vl_CPlottedFormulaExpression* expression = GetFormulaExpression();
    if (plot == nullptr || expression == nullptr || GetShownFormula() == nullptr)
        return false;
    vl_CFunctionEvaluator evaluator(expression->GetCompiledFormula(), plot->GetAxisUnit(0), plot->GetAxisUnit(1));
    return evaluator.CheckAt(AxisMiddle()) != 0;
}

// The state set here is what GetFormulaColor reads, so swatch, formula and note change colour
// together.
void vl_CPlottedFunctionExprView::PrepareToDraw()
{
    vl_CPlottedFormulaExprView::PrepareToDraw();
    SetErrorColour(HasUnitsError());
}

qel_CString vl_CPlottedFunctionExprView::GetSwatchText() const
{
    qel_CString x;
    qel_CString y;
    // The expression's own name for y comes first, and the plot's attribute on axis 1 fills in
    // when that is empty. "Height" gives "Height = ".
    GetExpression().GetAxisNames(x, y);
    if (y.empty())
        if (vl_CPlot* plot = GetPlot())
            plot->GetAxisAttributeName(1, y);
    return y + " = ";
}

// Walks the scatter plot's pairs on each call and stores nothing. Any other kind of plot, or a
// missing compiled formula, gives 0.
double vl_CPlottedFunctionExprView::GetSumOfSquares() const
{
    auto* scatter = dynamic_cast<vl_CScatterPlot*>(GetPlot());
    vl_CPlottedFormulaExpression* expression = GetFormulaExpression();
    if (scatter == nullptr || expression == nullptr || expression->GetCompiledFormula() == nullptr)
        return 0.0;
    vl_CFunctionEvaluator evaluator(expression->GetCompiledFormula(), scatter->GetAxisUnit(0),
                                    scatter->GetAxisUnit(1));
    CFunctionSumSquaredResiduals sum(evaluator);
    scatter->DoToEachCase(sum);
    return sum.sum;
}

// Drawing and measuring test this text for emptiness to choose between one line and two, and each
// such call sums the squares again while they are shown.
qel_CString vl_CPlottedFunctionExprView::GetSumOfSquaresText() const
{
    auto* scatter = dynamic_cast<vl_CScatterPlot*>(GetPlot());
    if (scatter == nullptr || !scatter->AreSquaresShown())
        return qel_CString();
    return SumOfSquaresText(GetSumOfSquares());
}

qel_CString vl_CPlottedFunctionExprView::GetNoteText() const
{
    vl_CPlot* plot = GetPlot();
    vl_CPlottedFormulaExpression* expression = GetFormulaExpression();
    if (plot == nullptr || expression == nullptr || GetShownFormula() == nullptr)
        return qel_CString();
    // Asks at the same axis point and with the same units as HasUnitsError, so the note explains
    // the state that sets the error colour.
    vl_CFunctionEvaluator evaluator(expression->GetCompiledFormula(), plot->GetAxisUnit(0), plot->GetAxisUnit(1));
    qel_CString message;
    evaluator.GetProblemText(AxisMiddle(), message);
    return message.empty() ? message : " (" + message + ")";
}

qel_CPoint vl_CPlottedFunctionExprView::GetSwatchSize()
{
    const qel_CPoint text = MeasureText(GetSwatchText());
    // The 17 leaves room for the line before the name: a name 40 wide gives 57. DrawSwatch
    // advances by this width, so the two must stay in step.
    return qel_CPoint(17 + text.x, std::max(2.0, text.y));
}

double vl_CPlottedFunctionExprView::DrawSwatch(qel_CGraphicsContext& context, double x)
{
    // With a second line the swatch moves up to the formula's centre, which DrawLabel computes
    // alike: a formula 16 high puts both at 10.
    const double y =
        GetSumOfSquaresText().empty() ? GetSize().y / 2 : MeasureFormula(GetShownFormula(), GetFormulaText()).y / 2 + 2;
    const double next = DrawLineSwatch(context, x, y, GetFormulaColor());
    DrawTextAt(context, GetSwatchText(), next, y, GetFormulaColor());
    return x + GetSwatchSize().x;
}

double vl_CPlottedFunctionExprView::DrawLabel(qel_CGraphicsContext& context, double x)
{
    const qel_CString squares = GetSumOfSquaresText();
    const double formulaHeight = MeasureFormula(GetShownFormula(), GetFormulaText()).y;
    // The squares start at 17 from the view's left edge, not at x. For a formula 16 high they are
    // centred at 26, one formula height below the formula's centre at 10.
    if (!squares.empty())
        DrawTextAt(context, squares, 17, 2 + formulaHeight * 1.5, GetFormulaColor());
    return DrawFormula(context, x, squares.empty() ? GetSize().y / 2 : 2 + formulaHeight / 2);
}

double vl_CPlottedFunctionExprView::DrawValue(qel_CGraphicsContext& context, double x)
{
    const qel_CString note = GetNoteText();
    if (note.empty())
        return x;
    DrawTextAt(context, note, x, GetSize().y / 2, GetFormulaColor());
    return x + MeasureText(note).x;
}

qel_CPoint vl_CPlottedFunctionExprView::GetLabelSize()
{
    qel_CPoint size = MeasureFormula(GetShownFormula(), GetFormulaText());
    // "Xy" stands for one line of text, so the added height does not depend on what the sum reads.
    if (!GetSumOfSquaresText().empty())
        size.y += MeasureText("Xy").y;
    return size;
}

// ---- vl_CMovableValueExprView

namespace {

// Null for any other kind of expression; callers must test it.
const vl_CMovableValueExpression* MovableValueOf(const vl_CExpressionBaseView& view)
{
    return dynamic_cast<const vl_CMovableValueExpression*>(&view.GetExpression());
}

} // namespace

vl_CMovableValueExprView::vl_CMovableValueExprView(qel_CSuperView* superView, vl_CExpression& expression,
                                                   vl_CGraph& graph, vl_CGraphView* graphView)
    : vl_CExpressionBaseView(superView, expression, graph, graphView)
{
    ListenTo(&expression, kNotifyMovableValueChanged);
}

void vl_CMovableValueExprView::UpdateShown()
{
    const vl_CMovableValueExpression* expression = MovableValueOf(*this);
    SetShown(expression != nullptr && expression->IsShown());
}

// A new value can change the label's width and the second line, so the size is computed again
// before the redraw.
void vl_CMovableValueExprView::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifyMovableValueChanged) {
        UpdateShown();
        RecalcContentSize();
        Invalidate();
        return;
    }
    vl_CExpressionBaseView::ReceiveNotification(notification);
}

qel_CString vl_CMovableValueExprView::GetLabelText() const
{
    const vl_CMovableValueExpression* expression = MovableValueOf(*this);
    vl_CPlotView* plot = FirstPlotView(*this);
    auto* axis = plot != nullptr ? dynamic_cast<vl_CCellLinearAxisView*>(plot->GetSpace().GetAxisView(0)) : nullptr;
    if (expression == nullptr || axis == nullptr)
        return qel_CString();
    // The plot cannot be null here, since the axis was obtained from it. The scaled value serves
    // plain numbers; the date branch takes the unscaled one.
    const double value = plot->ScaleToAxisExponent(expression->GetValue(), 0);
    const uint16_t unitID = expression->GetUnitID(0);
    qel_CString number;
    // NaN is kept out of the date branch and goes to NumberText, whatever the unit.
    if (!std::isnan(value) && unitID != 0 && vl_CUnitRegistry::Instance().IsDateTimeUnit(unitID)) {
        // A date and time reads as one (a date has no exponent), in the date format the
        // numbers have.
        const qel_CSimplePropertyList none;
        const qel_CPropertyList* format = GetNumberFormat();
        std::string formatted;
        // The formatter takes its format by reference, so an empty property list stands in when no
        // number format is set.
        GetFormatRegistry().FormatNumberForUnit(unitID, format != nullptr ? *format : none, expression->GetValue(),
                                                formatted);
        number = formatted;
    } else {
        // The digits follow from what a pixel on the axis can tell apart, but at least one is
        // asked for.
        number = NumberText(value, std::max(1, vl_UAdornment::GetDigitsForPixelAccuracy(value, *axis)),
                            GetNumberFormat());
    }
    qel_CString text;
    LoadIndexedString(text, kMovableValueList, kMovableValueItem);
    ReplaceParamToken(text, 1, number);
    qel_CString unit;
    expression->GetUnitName(unit);
    if (!unit.empty())
        text += " " + unit;
    return text;
}

// Empty without a source plot or while its squares are hidden; DrawLabel and GetLabelSize then use
// a single line.
qel_CString vl_CMovableValueExprView::GetSecondLineText() const
{
    const vl_CMovableValueExpression* expression = MovableValueOf(*this);
    const vl_CDescPlot* plot = expression != nullptr ? expression->GetSource() : nullptr;
    if (plot == nullptr || !plot->ShowsSquares())
        return qel_CString();
    return SumOfSquaresText(expression->GetSumOfSquares());
}

double vl_CMovableValueExprView::DrawSwatch(qel_CGraphicsContext& context, double x)
{
    return DrawValueLineSwatch(context, x, GetSize().y, kBrown);
}

double vl_CMovableValueExprView::DrawLabel(qel_CGraphicsContext& context, double x)
{
    const qel_CString second = GetSecondLineText();
    // Two lines share the height equally: at height 40 the band is 20 and the centres lie at 10
    // and 30. A single line is centred at 20.
    const double band = second.empty() ? GetSize().y : GetSize().y / 2;
    DrawTextAt(context, GetLabelText(), x, band / 2, kBrown);
    if (!second.empty())
        DrawTextAt(context, second, x, band * 1.5, kBrown);
    return x + GetLabelSize().x;
}

qel_CPoint vl_CMovableValueExprView::GetLabelSize()
{
    qel_CPoint size = MeasureText(GetLabelText());
    // Doubling the height gives the two equal bands that DrawLabel divides the view into.
    if (!GetSecondLineText().empty())
        size.y *= 2;
    return size;
}
