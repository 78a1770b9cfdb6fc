// vl_CExpressionBaseView: the base of the small views under a graph's plot that show its
// expressions (lines with their equations, plotted values and functions, the movable
// value), and the factory that makes the right view for an expression.
#pragma once

#include "qel_CColor.h"
#include "qel_CSpecialViews.h"
#include "qel_MNotifier.h"

#include <cstdint>

class qel_CGraphicsContext;
class qel_CPropertyList;
class vl_CExpression;
class vl_CFormula;
class vl_CGraph;
class vl_CGraphView;

// One expression of the graph (borrowed; the view deletes itself when the expression
// sends -102), drawn as a swatch, a label and a value from left to right, 3 pixels in,
// over white, with the selection frame of a selectable view. The graph and the graph view
// are borrowed and outlive the view; the graph view may be null (then nothing needs the
// plot views). The preferred size is the pieces' widths + 6 by the largest height + 4;
// it is recomputed on the expression's 'ESUp'. 'SeCh' copies the expression's selected
// state. A click selects the expression alone; Shift or Command toggles it. Main thread.
class vl_CExpressionBaseView : public qel_CSelectableView, public qel_MReceiver {
public:
    vl_CExpressionBaseView(qel_CSuperView* superView, vl_CExpression& expression, vl_CGraph& graph,
                           vl_CGraphView* graphView);
    ~vl_CExpressionBaseView() override;

    // Shows or hides the view with what it shows; nothing here.
    virtual void UpdateShown() {}
    // The main text (an equation, a position); empty here.
    virtual qel_CString GetLabelText() const { return qel_CString(); }
    // Each draws its piece from x and answers where the next one starts; x here.
    virtual double DrawSwatch(qel_CGraphicsContext& /*context*/, double x) { return x; }
    virtual double DrawLabel(qel_CGraphicsContext& /*context*/, double x) { return x; }
    virtual double DrawValue(qel_CGraphicsContext& /*context*/, double x) { return x; }
    // Clears the error colour.
    virtual void PrepareToDraw() { mErrorColour = false; }
    // (width, height) of each piece; 0 x 0 here.
    virtual qel_CPoint GetSwatchSize() { return qel_CPoint(0, 0); }
    virtual qel_CPoint GetLabelSize() { return qel_CPoint(0, 0); }
    virtual qel_CPoint GetValueSize() { return qel_CPoint(0, 0); }

    void RecalcContentSize();
    void Draw(qel_CCanvas& canvas) override;
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    void ReceiveNotification(qel_CNotification& notification) override;

    vl_CExpression& GetExpression() const { return mExpression; }
    vl_CGraph& GetGraph() const { return mGraph; }
    vl_CGraphView* GetGraphView() const { return mGraphView; }
    bool IsErrorColour() const { return mErrorColour; }

    // A 13-pixel line from (x, y) in the colour; answers x + 17.
    static double DrawLineSwatch(qel_CGraphicsContext& context, double x, double y, const qel_CColor& colour);
    static qel_CPoint GetLineSwatchSize() { return qel_CPoint(17, 2); }
    // A vertical line at x + 7 from 3 pixels below the top to 3 above the bottom of a view
    // of the height; answers x + 17.
    static double DrawValueLineSwatch(qel_CGraphicsContext& context, double x, double height,
                                      const qel_CColor& colour);
    static qel_CPoint GetValueLineSwatchSize() { return qel_CPoint(17, 6); }
    // Text in the default font, left-aligned and centred on y.
    static void DrawTextAt(qel_CGraphicsContext& context, const qel_CString& text, double x, double y,
                           const qel_CColor& colour);
    static qel_CPoint MeasureText(const qel_CString& text);
    // A formula as the views show it: laid out as mathematics at the default font's size,
    // or, where formulas cannot be laid out (or for a missing or empty formula), the text
    // in the colour. Drawn from x and centred on y; answers the right edge.
    static qel_CPoint MeasureFormula(const vl_CFormula* formula, const qel_CString& text);
    static double DrawFormulaAt(qel_CGraphicsContext& context, const vl_CFormula* formula, const qel_CString& text,
                                double x, double y, const qel_CColor& colour);
    // The number format the expression's numbers take: its own when it names a formatter,
    // else that of the graph's expressions as a whole; null for none (the numbers then
    // take the digits their places need).
    const qel_CPropertyList* GetNumberFormat() const;
    // The number in the format, or to the significant digits without one; the error text
    // of a NaN.
    static qel_CString NumberText(double value, int32_t digits, const qel_CPropertyList* format = nullptr);

protected:
    void SetErrorColour(bool error) { mErrorColour = error; }

private:
    vl_CExpression& mExpression;
    vl_CGraph& mGraph;
    vl_CGraphView* mGraphView;
    bool mErrorColour = false;
};

// A new view of the expression in the super view, made by the expression view registry's
// creator for its view id (vl_CExpressionViewCreator), shown or hidden and sized; null for
// an id without an entry.
vl_CExpressionBaseView* vl_MakeExpressionView(qel_CSuperView* superView, vl_CExpression& expression,
                                              vl_CGraph& graph, vl_CGraphView* graphView);
