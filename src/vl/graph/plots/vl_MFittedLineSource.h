// vl_MFittedLineSource: what the fitted-line expressions read of the plot that fits them.
#pragma once

#include "qel_CString.h"

#include <cstdint>

class qel_MNotifier;
class vl_CBivariateAE;

// The lines a plot fits to its pairs, one per line index (a combination of a legend
// category and a pair of attributes), with their statistics and selection. The
// expressions borrow the source; it announces line changes ('PWch') and value changes
// ('PWvc') through GetLineNotifier. Statistics of a line without enough pairs are NaN. Main
// thread only.
class vl_MFittedLineSource {
public:
    virtual ~vl_MFittedLineSource() = default;

    // Null before the plot has an engine.
    virtual vl_CBivariateAE* GetBivariateEngine() const = 0;
    virtual bool AreSquaresShown() const = 0;
    virtual bool IsLeastSquaresShown() const = 0;
    virtual bool IsMedianMedianShown() const = 0;
    virtual bool IsLeastSquaresThroughOrigin() const = 0;
    // (categories of the split, or 1) x (attributes on role 0) x (attributes on role 1).
    virtual int32_t GetLineCount() = 0;
    virtual uint16_t GetAxisUnit(int32_t role) = 0;
    // The horizontal and vertical attribute indices, the category and the attribute-pair
    // number of a line index.
    virtual void GetLineCells(int32_t line, int32_t& horizontal, int32_t& vertical, int32_t& category,
                              int32_t& pair) = 0;
    virtual void GetLineAttributeNames(int32_t line, qel_CString& xName, qel_CString& yName) = 0;
    virtual void GetLeastSquaresLine(int32_t line, double& slope, double& intercept) = 0;
    // Over every pair of every line.
    virtual double GetSumOfSquaredResidualsAll(double slope, double intercept) = 0;
    virtual double GetSumOfSquaredResiduals(int32_t line, double slope, double intercept) = 0;
    virtual double GetRSquared(int32_t line) = 0;
    virtual void GetMedianMedianLine(int32_t line, double& slope, double& intercept) = 0;
    virtual double GetTotalSumOfSquaresAll() = 0;
    virtual double GetTotalSumOfSquares(int32_t line) = 0;
    // A line index outside the lines reads as not selected and takes no selection.
    virtual bool IsLeastSquaresLineSelected(int32_t line) const = 0;
    virtual void SetLeastSquaresLineSelected(int32_t line, bool selected) = 0;
    virtual bool IsMedianMedianLineSelected(int32_t line) const = 0;
    virtual void SetMedianMedianLineSelected(int32_t line, bool selected) = 0;

    // The notifier that sends 'PWch' and 'PWvc' for these lines.
    virtual qel_MNotifier* GetLineNotifier() = 0;
};
