// vl_CLineExpressionView: the expression views of straight lines (least-squares,
// median-median, movable and quantile lines): a line swatch, the line's equation and,
// while the squares are shown, the sum of squares under it.
#pragma once

#include "vl_CExpressionBaseView.h"

// The equation reads "y = slope x + intercept" in the names of the plot's attributes with
// the digits that keep the line within a pixel of the exact one on the first plot view's
// axes (3 for the slope and 2 for the intercept without them); a NaN slope or intercept
// shows that NaN's error text. Shown or hidden with its line. Abstract: the concrete
// views give the line, its colour and its squares. Main thread.
class vl_CLineExpressionView : public vl_CExpressionBaseView {
public:
    using vl_CExpressionBaseView::vl_CExpressionBaseView;

    virtual void GetSlopeAndIntercept(double& slope, double& intercept) const = 0;
    virtual bool ShowsSquares() const { return false; }
    virtual double GetSumOfSquares() const { return 0.0; }
    virtual bool IsLineShown() const { return true; }
    virtual qel_CColor GetLineColor() const = 0;
    // For a line fitted to a group of cases: the number of the group's cases with both
    // values, and how many a line needs; -1 and 0 for a line that is not fitted.
    virtual int32_t CountLineCases() const { return -1; }
    virtual int32_t GetCasesNeeded() const { return 0; }

    // The equation; for a fitted line whose group has too few cases for it, "No cases in
    // this group" or "Too few cases in this group for a line" instead of the error text.
    qel_CString GetLabelText() const override;
    // "     Sum of squares = <1>" (4 significant digits) while the squares are shown; else
    // empty.
    virtual qel_CString GetSecondLineText() const;

    void UpdateShown() override;
    double DrawSwatch(qel_CGraphicsContext& context, double x) override;
    double DrawLabel(qel_CGraphicsContext& context, double x) override;
    qel_CPoint GetSwatchSize() override { return GetLineSwatchSize(); }
    qel_CPoint GetLabelSize() override;

protected:
    // The vertical centre of the first text line: a quarter of the height with a second
    // line, else half.
    double FirstLineCentre() const;
};

// A least-squares line in teal; after the equation its r², "; r² = 0.79" (2 significant
// digits), unless the intercept is locked at zero. With several lines the swatch is
// followed by the point symbol of the line's category.
class vl_CLSRLineExprView : public vl_CLineExpressionView {
public:
    using vl_CLineExpressionView::vl_CLineExpressionView;

    void GetSlopeAndIntercept(double& slope, double& intercept) const override;
    bool ShowsSquares() const override;
    double GetSumOfSquares() const override;
    bool IsLineShown() const override;
    qel_CColor GetLineColor() const override { return qel_CColor::From8Bit(0, 128, 128); }
    int32_t CountLineCases() const override;
    int32_t GetCasesNeeded() const override { return 2; }
    // "; r² = <r²>", or empty while the intercept is locked or the group has too few cases
    // for a line.
    qel_CString GetRSquaredText() const;
    double DrawSwatch(qel_CGraphicsContext& context, double x) override;
    double DrawLabel(qel_CGraphicsContext& context, double x) override;
};

// A median-median line in purple.
class vl_CMedianMedianExprView : public vl_CLineExpressionView {
public:
    using vl_CLineExpressionView::vl_CLineExpressionView;

    void GetSlopeAndIntercept(double& slope, double& intercept) const override;
    bool ShowsSquares() const override;
    double GetSumOfSquares() const override;
    bool IsLineShown() const override;
    qel_CColor GetLineColor() const override { return qel_CColor::From8Bit(128, 0, 128); }
    int32_t CountLineCases() const override;
    int32_t GetCasesNeeded() const override { return 3; }
};

// A movable line in brown; it follows the line's 'MLCh' as the user drags it.
class vl_CMovableLineExprView : public vl_CLineExpressionView {
public:
    vl_CMovableLineExprView(qel_CSuperView* superView, vl_CExpression& expression, vl_CGraph& graph,
                            vl_CGraphView* graphView);

    void GetSlopeAndIntercept(double& slope, double& intercept) const override;
    bool ShowsSquares() const override;
    double GetSumOfSquares() const override;
    qel_CColor GetLineColor() const override { return qel_CColor::From8Bit(128, 64, 0); }
    void ReceiveNotification(qel_CNotification& notification) override;
};

// A normal quantile plot's line in grey, given by its source as value = mean + sd z; on a
// plot that is not transposed (values across) it reads z = (1/sd) value - mean/sd.
class vl_CQuantileLineExprView : public vl_CLineExpressionView {
public:
    using vl_CLineExpressionView::vl_CLineExpressionView;

    void GetSlopeAndIntercept(double& slope, double& intercept) const override;
    qel_CColor GetLineColor() const override { return qel_CColor::From8Bit(128, 128, 128); }
};
