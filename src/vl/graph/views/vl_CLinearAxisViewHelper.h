// vl_CLinearAxisViewHelper: how a numeric axis view places, labels and draws its ticks:
// the strategy for plain numbers, the one for dates and times, and the registry that
// picks one by the axis's format id.
#pragma once

#include "qel_CPoint.h"
#include "qel_CString.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class qel_CGraphicsContext;
class vl_CCellLinearAxisView;

// A strategy belongs to one view (not owned by the strategy; the view owns it). Main
// thread.
class vl_CLinearAxisViewHelper {
public:
    // Draws one cell's copy of the scale, with the cell's category name (empty for a
    // single unnamed cell). Lives for one drawing pass.
    class CCellScaleDrawer {
    public:
        virtual ~CCellScaleDrawer() = default;
        virtual void operator()(int32_t cell, const qel_CString& name) = 0;
    };
    using TickFunc = std::function<void(double pixel)>;

    explicit vl_CLinearAxisViewHelper(vl_CCellLinearAxisView& view) : mView(view) {}
    virtual ~vl_CLinearAxisViewHelper() = default;
    vl_CLinearAxisViewHelper(const vl_CLinearAxisViewHelper&) = delete;
    vl_CLinearAxisViewHelper& operator=(const vl_CLinearAxisViewHelper&) = delete;

    // labelExtent: written while drawing, the edge of the label band farthest from the
    // axis line.
    virtual std::unique_ptr<CCellScaleDrawer> CreateTickDrawer(qel_CGraphicsContext& context,
                                                               double* labelExtent) = 0;
    // The largest label size (width, height) over the ticks of the range.
    virtual qel_CPoint MeasureLabels(double lower, double upper, double interval, int32_t exponent) = 0;
    // The pixel (plot coordinates) of every tick of the cell.
    virtual void DoToEachTick(int32_t cell, const TickFunc& func) = 0;

    vl_CCellLinearAxisView& GetView() const { return mView; }

private:
    vl_CCellLinearAxisView& mView;
};

// Plain numbers: ticks at multiples of the axis's interval, every r-th one labelled where
// the labels would overlap, grey minor ticks between them.
class vl_CNumericAxisViewHelper : public vl_CLinearAxisViewHelper {
public:
    using vl_CLinearAxisViewHelper::vl_CLinearAxisViewHelper;
    std::unique_ptr<CCellScaleDrawer> CreateTickDrawer(qel_CGraphicsContext& context, double* labelExtent) override;
    qel_CPoint MeasureLabels(double lower, double upper, double interval, int32_t exponent) override;
    void DoToEachTick(int32_t cell, const TickFunc& func) override;

    // Decimals of the labels: those the interval needs as the labels show it (divided by
    // 10 to the exponent): 0 from 1 up (and for NaN), else ceil(|log10 shown interval|).
    static int32_t LabelDecimals(double interval, int32_t exponent);
    // value / 10^exponent with LabelDecimals decimals in the user's number format.
    static qel_CString FormatLabel(double value, double interval, int32_t exponent);
    // The first tick at or above the lower bound: interval x ceil(lower / interval).
    static double FirstTick(double lower, double interval);
    // Which ticks of a label step r carry a label: the phase puts one on 0 when the range
    // holds 0, else (intervals below 1) on the smallest whole number of the range.
    static int32_t LabelPhase(double lower, double upper, double first, double interval, int32_t step);
    // Subdivisions of a labelled step d that is pixelLength long: 10, 5, 4, 2 or 1 (each
    // subdivision more than 12 pixels; 5 and 4 only for mantissas they divide; with whole
    // numbers only, only those that give whole numbers).
    static int32_t MinorTickCount(double d, double pixelLength, bool wholeNumbersOnly);
    // The ticks a cell's scale draws: one before the first (for its minor ticks, never
    // labelled) and every multiple of the interval in the range, each with whether it
    // carries a label under the label step. Empty for an interval that is not positive or
    // a range with more than 10000 ticks.
    struct STick {
        double value;
        bool labelled;
    };
    static std::vector<STick> Ticks(double lower, double upper, double interval, int32_t step);
    // The smallest step r for which every r-th label keeps clear of the one before: labels
    // need 0.625 of their width on a horizontal axis, half their height on a vertical one.
    // pixel maps a value, size measures its label.
    static int32_t LabelStep(double lower, double upper, double interval, bool vertical, bool reversed,
                             const std::function<double(double)>& pixel,
                             const std::function<qel_CPoint(double)>& size);
};

// Dates and times (values in days): unit boundaries of seconds up to years, chosen by the
// span, and below them a row naming the larger unit (the date, the month...).
class vl_CDateTimeAxisViewHelper : public vl_CLinearAxisViewHelper {
public:
    enum : int32_t { kSeconds = 0, kMinutes, kHours, kDays, kMonths, kYears };

    using vl_CLinearAxisViewHelper::vl_CLinearAxisViewHelper;
    std::unique_ptr<CCellScaleDrawer> CreateTickDrawer(qel_CGraphicsContext& context, double* labelExtent) override;
    qel_CPoint MeasureLabels(double lower, double upper, double interval, int32_t exponent) override;
    void DoToEachTick(int32_t cell, const TickFunc& func) override;

    // The unit of the ticks for a span of days.
    static int32_t UnitLevel(double span);
    // The first unit boundary at or after x, and its label; NaN outside the calendar.
    static double FirstTick(int32_t level, double x, qel_CString* label);
    // x moved on by n units (months and years to the first of the month or year n on).
    static double Advance(int32_t level, double x, int32_t n, qel_CString* label);
    // The label of the unit of the level above (level 1 to 5) holding x, and that unit's
    // start; the start is NaN outside the calendar.
    static double ContextLabel(int32_t level, double x, qel_CString& label);
    // The start of the next unit of that level after the one holding x.
    static double NextContextUnit(int32_t level, double x, qel_CString& label);
};

// Strategy makers by format id: 0 numbers, 1 dates and times. An id without a maker gets
// the numeric strategy.
class vl_CAxisViewHelperRegistry {
public:
    using Creator = std::unique_ptr<vl_CLinearAxisViewHelper> (*)(vl_CCellLinearAxisView& view);
    static void Register(int32_t formatId, Creator creator);
    static std::unique_ptr<vl_CLinearAxisViewHelper> CreateHelper(int32_t formatId, vl_CCellLinearAxisView& view);

private:
    static std::map<int32_t, Creator>& Creators();
};

// Registers the two strategies; the graph classes' registration calls it.
void vl_RegisterAxisViewHelpers();
