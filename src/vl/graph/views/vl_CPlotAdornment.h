// vl_CPlotAdornment: what a plot view draws over its plot and lets the user trace: the
// least-squares and median-median lines of a scatter plot, plotted functions and plotted
// values, with the squares of the residuals about them; the list a plot view keeps them
// in, the tracker of a trace and the visitors that draw the residual squares.
#pragma once

#include "qel_CColor.h"
#include "qel_CFeedbackTracker.h"
#include "qel_CPen.h"
#include "qel_CPoint.h"
#include "qel_CString.h"
#include "vl_UAdornment.h"
#include "vl_UAnalysis.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_CGraphicsContext;
class qel_CMouseEvent;
class vl_CCellLinearAxisView;
class vl_CFunctionEvaluator;
class vl_CGraphLayout;
class vl_CPlot;
class vl_CPlotView;
class vl_CScatterPlot;

// One thing drawn over a plot view's plot. Holds the view (borrowed; the view owns its
// adornments) and the graph layout (borrowed, may be null), and takes the horizontal and
// vertical axis views from the view's space (positions 0 and 1) at every use. Adornments
// are not stored; the view makes them again whenever the plot's lines or formulas change.
// This base draws nothing and takes no mouse. Main thread.
class vl_CPlotAdornment {
public:
    vl_CPlotAdornment(vl_CPlotView& view, vl_CGraphLayout* layout) : mView(view), mLayout(layout) {}
    virtual ~vl_CPlotAdornment() = default;
    vl_CPlotAdornment(const vl_CPlotAdornment&) = delete;
    vl_CPlotAdornment& operator=(const vl_CPlotAdornment&) = delete;

    // Whether the adornment took the press (then nothing else gets it).
    virtual bool HandleMouseDown(const qel_CMouseEvent& /*event*/) { return false; }
    virtual void Draw(qel_CGraphicsContext& /*context*/) {}
    // Whether the pointer (local point) is over the adornment, which then set the cursor.
    virtual bool AdjustCursor(const qel_CPoint& /*point*/) { return false; }
    // The pointer left the adornment.
    virtual void HideHighlight() {}
    virtual bool HitTest(const qel_CPoint& /*point*/) { return false; }
    virtual void SetSelected(bool /*selected*/) {}

    vl_CPlotView& GetView() const { return mView; }
    vl_CGraphLayout* GetLayout() const { return mLayout; }
    // The numeric axis views at positions 0 and 1; false when either is missing.
    bool GetAxes(vl_CCellLinearAxisView*& horizontal, vl_CCellLinearAxisView*& vertical) const;
    vl_CPlot* GetPlot() const;
    // The view's plot when it is a scatter plot; null otherwise.
    vl_CScatterPlot* GetScatterPlot() const;

private:
    vl_CPlotView& mView;
    vl_CGraphLayout* mLayout;
};

// An adornment whose curve the user traces: while the pointer is over the curve a red dot
// (7 x 7, red over white) sits on the curve at the pointer's horizontal place and the
// status bar shows its coordinates; while the button is held after a press on the curve
// the coordinates follow the dot in a label beside it. The dot and the label are local
// rectangles, empty when none is shown. A press (not a double click) on the curve selects
// it (alone, unless Shift or Command is held) and traces it until the button goes up.
class vl_CTraceableAdornment : public vl_CPlotAdornment {
public:
    using vl_CPlotAdornment::vl_CPlotAdornment;

    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    // DrawCurve, then the dot, then the label while it is shown.
    void Draw(qel_CGraphicsContext& context) override;
    // Off the curve: hides the dot and answers false. On it: the crosshair cursor, the
    // coordinates and the dot, and true.
    bool AdjustCursor(const qel_CPoint& point) override;
    // Invalidates the dot and forgets it.
    void HideHighlight() override;
    // Inside the view's bounds inset by 2, on the curve.
    bool HitTest(const qel_CPoint& point) override;

    // The coordinates at the point's horizontal place (x, f(x)) into the status bar.
    virtual void ShowCoordinates(const qel_CPoint& point);
    // The dot on the curve at the point's horizontal place.
    virtual void SetHighlight(const qel_CPoint& point);
    // The label 7 pixels right of the traced point, centred on it and kept inside the
    // view's bounds (vl_UAdornment::PlaceTraceLabel); empty when the point lies outside.
    virtual void UpdateLabel(const qel_CPoint& point);
    virtual bool HitTestCurve(const qel_CPoint& point) = 0;
    virtual void DrawCurve(qel_CGraphicsContext& context) = 0;
    // The curve's value at x; NaN where it has none.
    virtual double Evaluate(double x) = 0;
    // The coordinate text of the traced point.
    virtual qel_CString GetLabelText();
    // Sets the traced point from the point's horizontal place and answers its pixel.
    virtual qel_CPoint GetTracePoint(const qel_CPoint& point);

    const vl_UAdornment::SRect& GetHighlight() const { return mHighlight; }
    const vl_UAdornment::SRect& GetLabel() const { return mLabel; }
    bool IsLabelShown() const { return mLabelShown; }
    // While a trace runs; the tracker sets it.
    void SetLabelShown(bool shown);
    double GetTraceX() const { return mTraceX; }
    double GetTraceY() const { return mTraceY; }

    // The paint of the dot and of a line over white.
    static qel_CPenColors OnWhite(const qel_CColor& colour);

protected:
    void SetTracePoint(double x, double y);
    void SetHighlightRect(const vl_UAdornment::SRect& rect);
    void InvalidateRect(const vl_UAdornment::SRect& rect);

private:
    vl_UAdornment::SRect mHighlight;
    vl_UAdornment::SRect mLabel;
    bool mLabelShown = false;
    double mTraceX = 0.0;
    double mTraceY = 0.0;
};

// A straight line of a scatter plot's line index, drawn across the plot when shown (in
// its selected form while selected) with, while the plot shows squares, the square of
// every case's residual about it. A hidden line draws nothing, takes no cursor and no
// press.
class vl_CLineAdornment : public vl_CTraceableAdornment {
public:
    vl_CLineAdornment(vl_CPlotView& view, vl_CGraphLayout* layout, int16_t lineIndex)
        : vl_CTraceableAdornment(view, layout), mLineIndex(lineIndex)
    {
    }

    virtual bool IsShown() = 0;
    virtual bool IsSelected() = 0;
    virtual void GetLine(double& slope, double& intercept) = 0;
    virtual qel_CColor GetColor() const = 0;

    bool AdjustCursor(const qel_CPoint& point) override;
    // Within 3 pixels of the visible segment.
    bool HitTestCurve(const qel_CPoint& point) override;
    void DrawCurve(qel_CGraphicsContext& context) override;
    double Evaluate(double x) override;

    int16_t GetLineIndex() const { return mLineIndex; }

private:
    int16_t mLineIndex;
};

// The least-squares line of a line index, in teal.
class vl_CLeastSquaresAdornment : public vl_CLineAdornment {
public:
    using vl_CLineAdornment::vl_CLineAdornment;
    bool IsShown() override;
    bool IsSelected() override;
    void GetLine(double& slope, double& intercept) override;
    qel_CColor GetColor() const override { return qel_CColor::From8Bit(0, 128, 128); }
    void SetSelected(bool selected) override;
};

// The median-median line of a line index, in purple.
class vl_CMedianMedianAdornment : public vl_CLineAdornment {
public:
    using vl_CLineAdornment::vl_CLineAdornment;
    bool IsShown() override;
    bool IsSelected() override;
    void GetLine(double& slope, double& intercept) override;
    qel_CColor GetColor() const override { return qel_CColor::From8Bit(128, 0, 128); }
    void SetSelected(bool selected) override;
};

// The curve of the plotted function ('pfun') of a formula index, in the colour of its
// index, evaluated with the axes' units (plain numbers when the units do not fit, as
// vl_CFunctionEvaluator::CheckAt chooses at the middle of the horizontal axis); while a
// scatter plot shows squares, the squares of the residuals about it. The curve is cut
// where the function has no finite value; it is magenta when its values do not take the
// vertical axis's unit, and has a lighter line to either side while selected.
class vl_CFunctionAdornment : public vl_CTraceableAdornment {
public:
    vl_CFunctionAdornment(vl_CPlotView& view, vl_CGraphLayout* layout, int16_t formulaIndex);
    ~vl_CFunctionAdornment() override;

    // Within 3 pixels of the curve at the point's horizontal place.
    bool HitTestCurve(const qel_CPoint& point) override;
    void DrawCurve(qel_CGraphicsContext& context) override;
    double Evaluate(double x) override;
    void SetSelected(bool selected) override;

    int16_t GetFormulaIndex() const { return mFormulaIndex; }

private:
    // A prepared evaluator of the formula and its mode; false without formula or axes.
    bool Prepare(std::unique_ptr<vl_CFunctionEvaluator>& evaluator, int32_t& mode);

    int16_t mFormulaIndex;
};

// The plotted value ('pval') of a formula index: a vertical line at the value (converted
// into the horizontal axis's unit) across the vertical axis, in the colour of its index,
// with a lighter line on either side while selected; it takes the pointer within 1.5 times the
// plot style's line width.
// Tracing shows only the value.
class vl_CValueAdornment : public vl_CTraceableAdornment {
public:
    vl_CValueAdornment(vl_CPlotView& view, vl_CGraphLayout* layout, int16_t formulaIndex)
        : vl_CTraceableAdornment(view, layout), mFormulaIndex(formulaIndex)
    {
    }

    // The formula's value in the horizontal axis's unit; NaN without one.
    double GetValue() const;
    // Within 1.5 line widths of the line, bounds included.
    bool HitTestCurve(const qel_CPoint& point) override;
    void DrawCurve(qel_CGraphicsContext& context) override;
    double Evaluate(double /*x*/) override { return 0.0; }
    // The dot sits on the line at the point's height.
    qel_CPoint GetTracePoint(const qel_CPoint& point) override;
    void SetHighlight(const qel_CPoint& point) override;
    void ShowCoordinates(const qel_CPoint& point) override;
    qel_CString GetLabelText() override;
    void SetSelected(bool selected) override;

    int16_t GetFormulaIndex() const { return mFormulaIndex; }

private:
    int16_t mFormulaIndex;
};

// The adornments of a plot view, owned, in drawing order.
class vl_CPlotAdornmentList {
public:
    void AppendAdornment(std::unique_ptr<vl_CPlotAdornment> adornment);
    void DrawAdornments(qel_CGraphicsContext& context);
    // The first adornment, in order, that takes the press.
    bool AdornmentsMouseDown(const qel_CMouseEvent& event);
    // The first adornment, in order, that claims the pointer; the later ones are told
    // that the pointer left them. Whether one claimed it.
    bool AdornmentsAdjustCursor(const qel_CPoint& point);
    void HideAdornmentHighlights();
    void ClearAdornments();

    int32_t GetCount() const { return static_cast<int32_t>(mAdornments.size()); }
    vl_CPlotAdornment* GetAt(int32_t index) const { return mAdornments[static_cast<size_t>(index)].get(); }

private:
    std::vector<std::unique_ptr<vl_CPlotAdornment>> mAdornments;
};

// A function adornment for each 'pfun' formula of the plot and a value adornment for each
// 'pval' one, in formula order; other formulas get none.
void vl_MakeFormulaAdornments(vl_CPlotAdornmentList& list, vl_CPlotView& view, vl_CGraphLayout* layout,
                              vl_CPlot& plot);
// A least-squares adornment for each line index of the scatter plot, then a median-median
// adornment for each.
void vl_MakeLineAdornments(vl_CPlotAdornmentList& list, vl_CPlotView& view, vl_CGraphLayout* layout,
                           vl_CScatterPlot& plot);

// Traces an adornment while the button is held: the label shows from the press to the
// release, and the dot, the coordinates and the label follow each move to another point.
// The point is passed on unchanged (the dot follows the curve, not the pointer's height).
class vl_CFunctionPointTracker : public qel_CInWindowTracker {
public:
    vl_CFunctionPointTracker(vl_CPlotView& view, vl_CTraceableAdornment& adornment);

    qel_CPoint OnBegin(const qel_CPoint& start) override;
    qel_CPoint OnMove(const qel_CPoint& start, const qel_CPoint& last, const qel_CPoint& current) override;
    bool OnEnd(const qel_CPoint& start, const qel_CPoint& end) override;
    void OnCancel(const qel_CPoint& start, const qel_CPoint& last) override;

private:
    vl_CTraceableAdornment& mAdornment;
};

namespace vl_UAdornment {

// Draws the square of each visited pair's residual about a predicted value in the paint:
// nothing for a pair whose x, y or prediction is not finite. Lives on the stack for one
// drawing; the context and the axis views are borrowed.
class PlotAResidualBase : public vl_UAnalysis::CDoToEachPairedValueFunc {
public:
    PlotAResidualBase(qel_CGraphicsContext& context, vl_CCellLinearAxisView& horizontal,
                      vl_CCellLinearAxisView& vertical, const qel_CPenColors& paint);
    void operator()(double x, double y, int32_t pair, int32_t category, int32_t caseIndex, bool selected) override;
    // The predicted value at x; NaN for none.
    virtual double Predict(double x) = 0;

private:
    qel_CGraphicsContext& mContext;
    vl_CCellLinearAxisView& mHorizontal;
    vl_CCellLinearAxisView& mVertical;
    qel_CPenColors mPaint;
};

// Predicts slope x + intercept.
class PlotALinearResidual : public PlotAResidualBase {
public:
    PlotALinearResidual(qel_CGraphicsContext& context, vl_CCellLinearAxisView& horizontal,
                        vl_CCellLinearAxisView& vertical, const qel_CPenColors& paint, double slope, double intercept)
        : PlotAResidualBase(context, horizontal, vertical, paint), mSlope(slope), mIntercept(intercept)
    {
    }
    double Predict(double x) override { return mSlope * x + mIntercept; }

private:
    double mSlope;
    double mIntercept;
};

// Predicts the plotted function's value (the evaluator is borrowed and prepared): the
// evaluation mode is chosen once, at the first pair's x.
class PlotAFunctionResidual : public PlotAResidualBase {
public:
    PlotAFunctionResidual(qel_CGraphicsContext& context, vl_CCellLinearAxisView& horizontal,
                          vl_CCellLinearAxisView& vertical, const qel_CPenColors& paint,
                          vl_CFunctionEvaluator& evaluator)
        : PlotAResidualBase(context, horizontal, vertical, paint), mEvaluator(evaluator)
    {
    }
    double Predict(double x) override;

private:
    vl_CFunctionEvaluator& mEvaluator;
    bool mFirstPair = true;
    int32_t mMode = 0;
};

} // namespace vl_UAdornment
