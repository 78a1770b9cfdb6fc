// vl_CPlottedFormulaExprView: the expression views of a plot's plotted values and plotted
// functions, and vl_CMovableValueExprView, the view of a descriptive plot's movable value.
#pragma once

#include "qel_MDraggable.h"
#include "vl_CExpressionBaseView.h"
#include "vl_UCommands.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>

class vl_CFormula;
class vl_CPlot;
class vl_CPlottedFormulaExpression;

// A plotted formula: its formula's text, or "<new formula>" for a missing or empty one, in
// the colour of its place in the plot's formula list (magenta while the formula has a
// units error). Hears 'FLfc' (size) and 'FExC' (shown state) from its expression. A double
// click asks the application to edit the formula (command 7164, once the click is over);
// a context click selects the expression and offers the formula menu (2304) and, after a
// separator, "Format Numbers" (9474). Abstract. Main thread.
class vl_CPlottedFormulaExprView : public vl_CExpressionBaseView {
public:
    static constexpr int32_t kEditFormulaCommand = vl_UCommands::kEditFormula;
    static constexpr int16_t kFormulaMenuID = vl_UResourceIDs::kFormulaMenu;
    static constexpr int32_t kFormatNumbersCommand = vl_UCommands::kFormatNumbers;
    static constexpr int32_t kFormatNumbersItem = 35;

    vl_CPlottedFormulaExprView(qel_CSuperView* superView, vl_CExpression& expression, vl_CGraph& graph,
                               vl_CGraphView* graphView);

    void UpdateShown() override { SetShown(true); }
    void ReceiveNotification(qel_CNotification& notification) override;
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    std::unique_ptr<qel_CPopupMenu> CreateContextMenu(const qel_CMouseEvent& event) override;

    qel_CColor GetFormulaColor() const;
    // The formula's text, or "<new formula>".
    qel_CString GetFormulaText() const;
    // Null when the expression has no formula or it is empty.
    vl_CFormula* GetShownFormula() const;
    vl_CPlottedFormulaExpression* GetFormulaExpression() const;
    vl_CPlot* GetPlot() const;

protected:
    double DrawFormula(qel_CGraphicsContext& context, double x, double y);
};

// A plotted value: a short vertical swatch, the formula, then " = " and its value with
// the unit. Dragging it offers the value's formula as a measure prototype ('Dpmf': the
// graph's component, "PlottedValue", the formula), which a collection takes as a measure.
class vl_CPlottedValueExprView : public vl_CPlottedFormulaExprView, public qel_MDraggableView {
public:
    using vl_CPlottedFormulaExprView::vl_CPlottedFormulaExprView;

    // " = <value> <unit>"; empty without a formula.
    qel_CString GetValueText() const;
    double DrawSwatch(qel_CGraphicsContext& context, double x) override;
    double DrawLabel(qel_CGraphicsContext& context, double x) override;
    double DrawValue(qel_CGraphicsContext& context, double x) override;
    qel_CPoint GetSwatchSize() override { return GetValueLineSwatchSize(); }
    qel_CPoint GetLabelSize() override { return MeasureFormula(GetShownFormula(), GetFormulaText()); }
    qel_CPoint GetValueSize() override { return MeasureText(GetValueText()); }
    // Selects the expression, then drags the measure prototype when the mouse moves.
    bool HandleMouseDown(const qel_CMouseEvent& event) override;

    void GetOfferedFormats(std::vector<qel_FourCC>& codes) override;
    void WriteFormat(qel_CWriteStream& stream, qel_FourCC code) override;
    qel_MCommandOwner* GetCommandOwner() const override { return qel_CView::GetCommandOwner(); }
};

// A plotted function: a line swatch and "y = " (the vertical attribute's name), the
// formula, then the sum of squared residuals of the plot's pairs about the curve while a
// scatter plot shows squares, and a note in parentheses when the function has no usable
// value at the middle of the horizontal axis (a units error: then all in magenta).
class vl_CPlottedFunctionExprView : public vl_CPlottedFormulaExprView {
public:
    using vl_CPlottedFormulaExprView::vl_CPlottedFormulaExprView;

    void PrepareToDraw() override;
    // "<y name> = ".
    qel_CString GetSwatchText() const;
    // "     Sum of squares = <1>" while a scatter plot shows squares; else empty.
    qel_CString GetSumOfSquaresText() const;
    // The sum of (f(x) - y)² over the plot's pairs with both values; 0 without pairs.
    double GetSumOfSquares() const;
    // " (<message>)" for a function whose value at the middle of the horizontal axis is an
    // error or a text; else empty.
    qel_CString GetNoteText() const;
    // Whether the function's value at the middle of the horizontal axis cannot take the
    // vertical attribute's unit.
    bool HasUnitsError() const;

    double DrawSwatch(qel_CGraphicsContext& context, double x) override;
    double DrawLabel(qel_CGraphicsContext& context, double x) override;
    double DrawValue(qel_CGraphicsContext& context, double x) override;
    qel_CPoint GetSwatchSize() override;
    qel_CPoint GetLabelSize() override;
    qel_CPoint GetValueSize() override { return MeasureText(GetNoteText()); }

private:
    double AxisMiddle() const;
};

// A descriptive plot's movable value in brown: "Movable line is at <value> <unit>", with
// the digits that keep the value within a pixel on the value axis, and the sum of squares
// under it while the squares are shown. Shown with the movable value; hears 'MvVC'.
class vl_CMovableValueExprView : public vl_CExpressionBaseView {
public:
    vl_CMovableValueExprView(qel_CSuperView* superView, vl_CExpression& expression, vl_CGraph& graph,
                             vl_CGraphView* graphView);

    void UpdateShown() override;
    void ReceiveNotification(qel_CNotification& notification) override;
    qel_CString GetLabelText() const override;
    qel_CString GetSecondLineText() const;
    double DrawSwatch(qel_CGraphicsContext& context, double x) override;
    double DrawLabel(qel_CGraphicsContext& context, double x) override;
    qel_CPoint GetSwatchSize() override { return GetValueLineSwatchSize(); }
    qel_CPoint GetLabelSize() override;
};
