/*
 * Places, labels and measures the ticks of linear axes, for plain numbers and for dates and times.
 * Tick positions, label spacing and units come from the helpers' small calculations;
 * CreateTickDrawer wraps them in a drawer that paints one cell per call, while MeasureLabels and
 * DoToEachTick apply them to layout and to callers that need tick positions. Drawers report how
 * far their labels reach through a pointer they do not own. A registry maps an axis format to its
 * helper, so vl_RegisterAxisViewHelpers has to run before a date axis is created.
 */
#include "vl_CLinearAxisViewHelper.h"

#include "qel_CGraphicsContext.h"
#include "qel_CPen.h"
#include "qel_CStdFonts.h"
#include "qel_CTextAlignment.h"
#include "qel_UDateTime.h"
#include "qel_UNumberText.h"
#include "qel_UTextLines.h"
#include "vl_CCellLinearAxisView.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTickLength = 4.0;
// Walks over ticks stop here, whatever the interval says: a scale has a few dozen ticks.
constexpr int32_t kMaxTicks = 10000;

qel_CPenColors GreyPen()
{
    qel_CPenColors pen;
    InitPenColors(pen, qel_CColor::From8Bit(128, 128, 128), qel_CColor::From8Bit(255, 255, 255), 0);
    return pen;
}

// Counts the whole steps from first to upper, so callers loop up to and including the result: from
// 0 to 10 in steps of 2.5 it gives 4, which means five ticks. The answer is -1 when the quotient
// is not finite, as with a step of 0, or when it exceeds kMaxTicks.
int32_t TickCount(double upper, double first, double step)
{
    const double count = std::trunc(std::fabs((upper - first) / step));
    if (!std::isfinite(count) || count > kMaxTicks)
        return -1;
    return static_cast<int32_t>(count);
}

// The centre of a label of the half-length at the position along a view of the length:
// moved inwards where the label would reach past an end of the view (the top label of a
// vertical axis that ends at the plot's top, the last of a horizontal one at the graph's
// edge), so that it reads whole; where it is too long for the view, at the position.
double KeepLabelInside(double at, double half, double length)
{
    // A label of half-length 8 at 97 in a view 100 long moves to 92. The test also guarantees that
    // the lower limit handed to std::clamp does not exceed the upper one, which the function
    // requires.
    if (!(2.0 * half < length))
        return at;
    return std::clamp(at, half, length - half);
}

// Draws the numeric scale of one cell per call: ticks, minor ticks, labels, then the cell's name.
// The view, the context and the extent are borrowed and must outlive the drawer. On a vertical
// axis the extent starts at the right edge and shrinks leftwards as labels are drawn; on a
// horizontal one it starts at 0 and grows.
class CNumericScale : public vl_CLinearAxisViewHelper::CCellScaleDrawer {
public:
    CNumericScale(vl_CCellLinearAxisView& view, qel_CGraphicsContext& context, double* extent)
        : mView(view), mContext(context), mExtent(extent)
    {
    }

    void operator()(int32_t cell, const qel_CString& name) override
    {
        vl_CCellLinearAxisView& view = mView;
        const bool vertical = view.GetOrientation() == vl_CAxisView::kVertical;
        const qel_CPoint size = view.GetSize();
        const auto [p0, p1] = view.GetPixelRange();
        *mExtent = vertical ? size.x : 0.0;
        const double l0 = view.GetLowerBound();
        const double l1 = view.GetUpperBound();
        const double k = view.GetTickInterval();
        const int32_t p = view.GetExponent();
        const bool rev = view.IsReversed();
        const qel_CString& suffix = view.GetLabelSuffix();
        // Gives positions within the cell; the range's p1 is added on a vertical axis and p0 on a
        // horizontal one before anything is drawn.
        auto pixel = [&](double v) { return view.ValueToPixelInCell(cell, v); };
        auto label = [&](double v) {
            qel_CString text = vl_CNumericAxisViewHelper::FormatLabel(v, k, p);
            text += suffix;
            return text;
        };
        if (std::isfinite(k) && k > 0.0 && std::isfinite(l0) && std::isfinite(l1)) {
            const double first = vl_CNumericAxisViewHelper::FirstTick(l0, k);
            // The labels are measured with their suffix, so the step between labels leaves room
            // for the text that is really drawn.
            const int32_t r = vl_CNumericAxisViewHelper::LabelStep(
                l0, l1, k, vertical, rev, pixel,
                [&](double v) { return mContext.MeasureString(label(v).c_str(), GetDefaultTextFont()); });
            const double g = std::fabs(pixel(first + r * k) - pixel(first + 2.0 * r * k));
            const int32_t h = vl_CNumericAxisViewHelper::MinorTickCount(r * k, g, view.IsWholeNumbers());
            // The difference keeps its sign, so adding multiples of it moves towards rising values
            // whichever way the axis runs.
            const double minorStep = (pixel(first + 2.0 * k) - pixel(first + k)) / h;
            const std::vector<vl_CNumericAxisViewHelper::STick> ticks =
                vl_CNumericAxisViewHelper::Ticks(l0, l1, k, r);
            for (size_t i = 0; i < ticks.size(); ++i) {
                const double v = ticks[i].value;
                const double x = pixel(v);
                if (!std::isfinite(x))
                    continue;
                const double at = vertical ? x + p1 : x + p0;
                // The tick before the first only places the minor ticks that lead up to it.
                if (i > 0 && (vertical ? p0 > at : at >= p0))
                    Tick(vertical, at, size.x, PlainPenColors);
                // A count of h gives h - 1 minor ticks after each tick, and none when h is 1. Each
                // is tested against p0 separately, since those after the extra leading tick may
                // lie on either side of the axis start.
                for (int32_t j = 1; j < h; ++j) {
                    const double minor = at + minorStep * j;
                    if (vertical ? p0 > minor : minor >= p0)
                        Tick(vertical, minor, size.x, GreyPen());
                }
                if (!ticks[i].labelled)
                    continue;
                const qel_CString text = label(v);
                const qel_CPoint extent = mContext.MeasureString(text.c_str(), GetDefaultTextFont());
                // Labels start one pixel past the 4 pixel tick. In a view 40 wide a label 12 wide
                // moves the extent to 40 - 4 - 12 - 1 = 23, and the minimum keeps the edge of the
                // widest label.
                if (vertical && p0 > at) {
                    mContext.DrawString(text.c_str(), qel_CPoint(size.x - 5.0, KeepLabelInside(at, extent.y / 2.0, size.y)),
                                        GetDefaultTextFont(), qel_CTextAlignment(kAlignRight, kAlignMiddle));
                    *mExtent = std::min(*mExtent, size.x - 4.0 - extent.x - 1.0);
                } else if (!vertical && (at > p0 || (view.LabelsLowerEnd() && at >= p0))) {
                    // A label exactly at the start of a horizontal axis appears only when the view
                    // asks for it. A label 12 high sets the extent to 17.
                    mContext.DrawString(text.c_str(), qel_CPoint(KeepLabelInside(at, extent.x / 2.0, size.x), 5.0),
                                        GetDefaultTextFont(), qel_CTextAlignment(kAlignCenter, kAlignTop));
                    *mExtent = std::max(*mExtent, 4.0 + extent.y + 1.0);
                }
            }
        }
        if (!name.empty()) {
            // The name comes after the loop because it stands beyond the labels, and their outer
            // edge is final only now. It is centred on the middle value of the range.
            const double at = pixel((l0 + l1) / 2.0);
            if (vertical)
                mContext.DrawString(name.c_str(), qel_CPoint(*mExtent - 1.0, at + p1), GetDefaultTextFont(),
                                    qel_CTextAlignment(kAlignRight, kAlignMiddle));
            else
                mContext.DrawString(name.c_str(), qel_CPoint(at + p0, *mExtent), GetDefaultTextFont(),
                                    qel_CTextAlignment(kAlignCenter, kAlignTop));
        }
    }

private:
    void Tick(bool vertical, double at, double width, const qel_CPenColors& pen)
    {
        if (vertical)
            mContext.DrawLine(qel_CPoint(width, at), qel_CPoint(width - kTickLength, at), 1, pen);
        else
            mContext.DrawLine(qel_CPoint(at, 0.0), qel_CPoint(at, kTickLength), 1, pen);
    }

    vl_CCellLinearAxisView& mView;
    qel_CGraphicsContext& mContext;
    double* mExtent;
};

std::string TwoDigits(double value)
{
    std::string text;
    qel_UNumberText::FormatPaddedInteger(static_cast<int32_t>(value), text, 2, true);
    return text;
}

std::string Whole(double value)
{
    // The cast drops the fraction, so 59.9 reads "59"; a value that rounding has left just below a
    // whole number would show one too few.
    std::string text;
    qel_UNumberText::IntegerToString(static_cast<int32_t>(value), text);
    return text;
}

qel_CString ShortDate(double x)
{
    qel_CString text;
    // The whole part of a date value is its day, so the floor removes the time and any moment of a
    // day gives the same text.
    qel_UDateTime::FormatDateValue(std::floor(x), qel_UDateTime::kDateShort, qel_UDateTime::kTimeNone,
                                   qel_UDateTime::kOrderDateCommaTime, text);
    return text;
}

double FirstOfMonth(double year, double month)
{
    // Carries months past December into the following years, so callers may simply add to a month:
    // month 14 of 2023 becomes February 2024. A year outside 1 to 65535 gives NaN, which ends the
    // tick walks.
    while (month > 12) {
        month -= 12;
        year += 1;
    }
    double value = NAN;
    if (year < 1 || year > 65535 ||
        !qel_UDateTime::MakeDateValue(static_cast<uint16_t>(year), static_cast<uint16_t>(month), 1, value))
        return NAN;
    return value;
}

// Draws the date scale of one cell per call. Ticks with short labels, such as hours, lie next to
// the axis, and a second row names the next larger unit, such as the day. An axis in years has no
// larger unit and so only one row. The view, the context and the extent are borrowed as in
// CNumericScale.
class CDateTimeScale : public vl_CLinearAxisViewHelper::CCellScaleDrawer {
public:
    CDateTimeScale(vl_CCellLinearAxisView& view, qel_CGraphicsContext& context, double* extent)
        : mView(view), mContext(context), mExtent(extent)
    {
    }

    void operator()(int32_t cell, const qel_CString& name) override
    {
        using Helper = vl_CDateTimeAxisViewHelper;
        vl_CCellLinearAxisView& view = mView;
        const bool vertical = view.GetOrientation() == vl_CAxisView::kVertical;
        // Plain copies: lambdas below take them, which structured bindings cannot be.
        const auto range = view.GetPixelRange();
        const double p0 = range.first;
        const double p1 = range.second;
        const double l0 = view.GetLowerBound();
        const double l1 = view.GetUpperBound();
        const double lineHeight = qel_UTextUtilities::GetLineHeight(GetDefaultTextFont());
        auto pixel = [&](double v) { return view.ValueToPixelInCell(cell, v); };
        auto place = [&](double px) { return vertical ? px + p1 : px + p0; };
        *mExtent = lineHeight;
        // An empty or undefined range still reports the extent of one text line, but draws neither
        // ticks nor name.
        if (!std::isfinite(l0) || !std::isfinite(l1) || !(l1 > l0))
            return;
        const int32_t level = Helper::UnitLevel(l1 - l0);
        // The levels run from seconds to years in order, so level + 1 is the next larger unit. A
        // range of two days gets hour ticks, with the days as context. The extent doubles to make
        // room for the second row before the name is placed.
        if (level != Helper::kYears) {
            DrawContextLabels(level + 1, l0, l1, vertical, lineHeight, pixel, place);
            *mExtent *= 2.0;
        }
        DrawTicks(level, l0, l1, vertical, pixel, place);
        if (!name.empty()) {
            const double at = place(pixel((l0 + l1) / 2.0));
            mContext.DrawString(name.c_str(), vertical ? qel_CPoint(*mExtent - 1.0, at) : qel_CPoint(at, *mExtent),
                                GetDefaultTextFont(),
                                vertical ? qel_CTextAlignment(kAlignRight, kAlignMiddle)
                                         : qel_CTextAlignment(kAlignCenter, kAlignTop));
        }
    }

private:
    void DrawRowLabel(const qel_CString& text, double at, bool vertical, double lineHeight, int32_t horizontal)
    {
        const qel_CTextAlignment alignment(horizontal, kAlignTop);
        // The context row lies beyond the tick labels: at the left edge of a vertical axis, where
        // the text is rotated, or one line further down on a horizontal one, at 17 for a line
        // height of 12.
        if (vertical)
            mContext.DrawRotatedString(text.c_str(), qel_CPoint(2.0, at), GetDefaultTextFont(), alignment, 1,
                                       PlainPenColors, StandardPen, 2);
        else
            mContext.DrawString(text.c_str(), qel_CPoint(at, lineHeight + 4.0 + 1.0), GetDefaultTextFont(), alignment);
    }

    template <class Pixel, class Place>
    void DrawContextLabels(int32_t level, double l0, double l1, bool vertical, double lineHeight, Pixel pixel,
                           Place place)
    {
        qel_CString label;
        // This is the start of the unit that contains l0 and so may lie before the axis; the
        // position used for the label is limited to l0 further down.
        double start = vl_CDateTimeAxisViewHelper::ContextLabel(level, l0, label);
        bool drawn = false;
        for (int32_t guard = 0; guard < kMaxTicks && std::isfinite(start); ++guard) {
            qel_CString nextLabel;
            const double next = vl_CDateTimeAxisViewHelper::NextContextUnit(level, start, nextLabel);
            // For an axis from 9:00 to 17:00 of one day the next day starts past the end, so the
            // date is written once. The negated test treats a NaN, where no further unit exists,
            // in the same way.
            if (!drawn && !(next < l1)) {
                // The whole range lies in one unit: its label sits in the middle.
                DrawRowLabel(label, place(pixel((l0 + l1) / 2.0)), vertical, lineHeight, kAlignCenter);
                return;
            }
            const double e = pixel(std::max(start, l0));
            bool skip = false;
            if (start < l0) {
                // A partial first unit shows its label only where it has room.
                const double width = mContext.MeasureString(label.c_str(), GetDefaultTextFont()).x;
                // The label may fill at most 7/8 of the visible part of its unit: one 40 wide is
                // left out at 44 pixels (limit 38.5) and drawn at 48 (limit 42).
                skip = width > 7.0 / 8.0 * std::fabs(pixel(next) - e);
            }
            if (!skip)
                DrawRowLabel(label, place(e), vertical, lineHeight, kAlignLeft);
            // Set even when the label was left out. It records that the range spans several units,
            // so the last one is labelled at its start and not centred over the whole axis.
            drawn = true;
            if (!(next < l1))
                return;
            start = next;
            label = nextLabel;
        }
    }

    template <class Pixel, class Place>
    void DrawTicks(int32_t level, double l0, double l1, bool vertical, Pixel pixel, Place place)
    {
        // Works in two passes. The first tries steps of 1, 2, 3 and so on until labels that many
        // units apart no longer collide; the second draws a tick at every unit but a label only at
        // every step-th one.
        const double right = mView.GetSize().x;
        int32_t step = 1;
        for (;; ++step) {
            bool fits = true;
            double previous = 0.0;
            qel_CString label;
            double v = vl_CDateTimeAxisViewHelper::FirstTick(level, l0, &label);
            int32_t n = 0;
            for (; n < kMaxTicks && std::isfinite(v) && v < l1 && fits; ++n) {
                const double x = pixel(v);
                // Half the width plus an eighth as margin on each side. Labels 16 wide get 10, so
                // neighbours need 20 pixels between them: with units 12 pixels apart step 1 fails
                // and step 2, at 24, fits.
                const double u = 0.625 * mContext.MeasureString(label.c_str(), GetDefaultTextFont()).x;
                // Vertical labels are rotated, so their width counts along the axis here too.
                // Positions fall as time advances, which is why the comparison is mirrored.
                if (vertical) {
                    fits = n == 0 || x + u <= previous;
                    previous = x - u;
                } else {
                    fits = n == 0 || previous <= x - u;
                    previous = x + u;
                }
                v = vl_CDateTimeAxisViewHelper::Advance(level, v, step, &label);
            }
            // The search ends because a large enough step leaves a single tick in the range, and
            // the first label is not checked against another.
            if (fits || n <= 1)
                break;
        }
        qel_CString label;
        double v = vl_CDateTimeAxisViewHelper::FirstTick(level, l0, &label);
        for (int32_t counter = 0, n = 0; n < kMaxTicks && std::isfinite(v) && v < l1; ++n) {
            const double at = place(pixel(v));
            if (vertical)
                mContext.DrawLine(qel_CPoint(right, at), qel_CPoint(right - kTickLength, at));
            else
                mContext.DrawLine(qel_CPoint(at, 0.0), qel_CPoint(at, kTickLength));
            // The counter starts at 0, so the first tick has a label, as the first pass assumed
            // when it tested the step.
            if (counter == 0) {
                if (vertical)
                    mContext.DrawRotatedString(label.c_str(), qel_CPoint(right - 5.0, at), GetDefaultTextFont(),
                                               qel_CTextAlignment(kAlignCenter, kAlignBottom), 1, PlainPenColors,
                                               StandardPen, 2);
                else
                    mContext.DrawString(label.c_str(), qel_CPoint(at, 5.0), GetDefaultTextFont(),
                                        qel_CTextAlignment(kAlignCenter, kAlignTop));
            }
            counter = (counter + 1) % step;
            v = vl_CDateTimeAxisViewHelper::Advance(level, v, 1, &label);
        }
    }

    vl_CCellLinearAxisView& mView;
    qel_CGraphicsContext& mContext;
    double* mExtent;
};

} // namespace

// --- Numbers

int32_t vl_CNumericAxisViewHelper::LabelDecimals(double interval, int32_t exponent)
{
    // The interval as the labels show it: 2500 in thousands needs one decimal ("2.5"),
    // 0.002 in thousandths none.
    const double shown = interval / std::pow(10.0, exponent);
    if (!(shown > 0.0) || shown >= 1.0 || !std::isfinite(shown))
        return 0;
    // The small deduction keeps exact powers of ten from being rounded up: 0.01 gives 2 decimals
    // even if its logarithm comes out a trace beyond 2. An interval shown as 0.05 also gives 2.
    return static_cast<int32_t>(std::ceil(std::fabs(std::log10(shown)) - 1e-9));
}

qel_CString vl_CNumericAxisViewHelper::FormatLabel(double value, double interval, int32_t exponent)
{
    std::string text;
    // The decimals follow from the interval and not the value, so all labels of an axis agree:
    // 1500 with interval 500 and exponent 3 is 1.5, with one decimal.
    qel_UNumberText::FormatRealWithDecimals(value / std::pow(10.0, exponent), LabelDecimals(interval, exponent), text);
    return text;
}

double vl_CNumericAxisViewHelper::FirstTick(double lower, double interval)
{
    // The smallest multiple of the interval that is not below lower: with interval 2, a lower
    // bound of 3 gives 4 and one of -3 gives -2. The interval must not be 0.
    return interval * std::ceil(lower / interval);
}

// Returns the value at which the label counter starts; a tick gets its label when the counter is
// 0. The phase is chosen so that 0 is labelled if the axis contains it, or else, with intervals
// below 1, the first whole number in the range.
int32_t vl_CNumericAxisViewHelper::LabelPhase(double lower, double upper, double first, double interval,
                                              int32_t step)
{
    if (step <= 1)
        return 0;
    int32_t phase = 0;
    if (lower > 0.0 || upper < 0.0) {
        const double c = std::ceil(first);
        if (interval < 1.0 && c >= lower && c <= upper) {
            // Ticks from 0.8 by 0.2 with step 5 reach 1 after n = 1 tick, so the phase is 4: the
            // counter reads 4 at 0.8 and 0 at 1.
            const auto n = static_cast<int64_t>(std::round((c - first) / interval));
            phase = step - static_cast<int32_t>(n % step);
        }
    } else {
        // From -3 by 1 with step 2, zero is n = 3 ticks away and the phase is 1, so -2 and 0 are
        // labelled while -3 and -1 are not.
        const auto n = static_cast<int64_t>(std::round(std::fabs(first) / interval));
        phase = step - static_cast<int32_t>(n % step);
    }
    // When n is a multiple of step the subtraction yields step itself, which has to wrap to 0 for
    // the first tick to be labelled.
    return phase == step ? 0 : phase;
}

// Returns into how many parts the interval d is divided, where 1 means no minor ticks. The parts
// must be wider than 12 pixels and fall on round values. The interval must be positive, since its
// logarithm is taken.
int32_t vl_CNumericAxisViewHelper::MinorTickCount(double d, double pixelLength, bool wholeNumbersOnly)
{
    auto allowed = [&](int32_t n) {
        if (!wholeNumbersOnly)
            return true;
        // With whole numbers only, an interval of 10 may be cut into 5 parts of 2 but not into 4
        // parts of 2.5.
        const double part = d / n;
        return std::fabs(part - std::round(part)) < 1e-9;
    };
    const double e = std::log10(d);
    const double f = e - std::floor(e);
    // g is the interval scaled to lie above 1 and up to 10: 250 gives 2.5, and a power of ten such
    // as 100 counts as 10 rather than 1, which lets it pass the divisibility tests below.
    const double g = f < 0.000001 ? 10.0 : std::pow(10.0, f);
    const double G = pixelLength;
    if (allowed(10) && G / 10.0 > 12.0)
        return 10;
    // For an interval of 250 over 80 pixels, ten parts would be only 8 pixels wide. Five parts are
    // 16 wide, and 0.4 * 2.5 = 1 is whole, so minor ticks fall at every 50. An interval of 20
    // fails this test (0.8) but passes the next one with four parts of 5.
    if (std::fabs(0.4 * g - std::round(0.4 * g)) < 0.001 && allowed(5) && G / 5.0 > 12.0)
        return 5;
    if (std::fabs(0.5 * g - std::round(0.5 * g)) < 0.001 && allowed(4) && G / 4.0 > 12.0)
        return 4;
    if (G / 2.0 > 12.0 && allowed(2))
        return 2;
    return 1;
}

std::vector<vl_CNumericAxisViewHelper::STick> vl_CNumericAxisViewHelper::Ticks(double lower, double upper,
                                                                              double interval, int32_t step)
{
    std::vector<STick> ticks;
    if (!(interval > 0.0) || !std::isfinite(lower) || !std::isfinite(upper) || step < 1)
        return ticks;
    const double first = FirstTick(lower, interval);
    const int32_t count = TickCount(upper, first, interval);
    if (count < 0)
        return ticks;
    int32_t counter = LabelPhase(lower, upper, first, interval, step);
    // This extra entry lies before the axis range and is never labelled. The drawer relies on
    // index 0 being this entry: it draws no main tick for it, only the minor ticks that follow.
    ticks.push_back({first - interval, false});
    for (int32_t i = 0; i <= count; ++i) {
        // Multiplying from first, rather than adding repeatedly, keeps rounding errors from
        // building up. From 0 to 10 by 2.5 with step 2, the labels fall on 0, 5 and 10.
        ticks.push_back({first + i * interval, counter == 0});
        counter = (counter + 1) % step;
    }
    return ticks;
}

// Finds the smallest step at which labels do not overlap, using the caller's functions for
// position and text size so that it needs no view of its own. Unusable bounds or a failed tick
// count answer 1.
int32_t vl_CNumericAxisViewHelper::LabelStep(double lower, double upper, double interval, bool vertical,
                                             bool reversed, const std::function<double(double)>& pixel,
                                             const std::function<qel_CPoint(double)>& size)
{
    if (!(interval > 0.0) || !std::isfinite(lower) || !std::isfinite(upper))
        return 1;
    const double first = FirstTick(lower, interval);
    const int32_t count = TickCount(upper, first, interval);
    for (int32_t r = 1; count >= 0; ++r) {
        const int32_t labels = count / r;
        bool fits = true;
        double previous = 0.0;
        for (int32_t j = 0; j <= labels && fits; ++j) {
            const double v = first + j * r * interval;
            const double x = pixel(v);
            const qel_CPoint extent = size(v);
            // Vertical labels need half their height on each side, horizontal ones half their
            // width plus an eighth. A label 16 wide reserves 10 to each side, so ticks 15 pixels
            // apart need step 2.
            const double u = vertical ? 0.5 * extent.y : 0.625 * extent.x;
            if (j > 0 && !(u < std::fabs(x - previous)))
                fits = false;
            // Keeps the edge that faces the next label. Rising values move up, towards smaller
            // pixels, on a vertical axis and to the right on a horizontal one; a reversed axis
            // swaps both.
            if (vertical)
                previous = reversed ? x + u : x - u;
            else
                previous = reversed ? x - u : x + u;
        }
        // A single label always fits: the search ends once r passes the tick count.
        if (fits || r > count)
            return r;
    }
    return 1;
}

std::unique_ptr<vl_CLinearAxisViewHelper::CCellScaleDrawer>
vl_CNumericAxisViewHelper::CreateTickDrawer(qel_CGraphicsContext& context, double* labelExtent)
{
    return std::make_unique<CNumericScale>(GetView(), context, labelExtent);
}

qel_CPoint vl_CNumericAxisViewHelper::MeasureLabels(double lower, double upper, double interval, int32_t exponent)
{
    qel_CPoint largest(0.0, 0.0);
    // Width and height are maximised separately and may come from different labels, so the result
    // is a box that holds each of them.
    auto measure = [&](double v, double k) {
        const qel_CPoint size =
            qel_CGraphicsContext::MeasureStringOffscreen(FormatLabel(v, k, exponent).c_str(), GetDefaultTextFont());
        largest.x = std::max(largest.x, size.x);
        largest.y = std::max(largest.y, size.y);
    };
    // With no interval there is a single label, at lower. Returning here also avoids the division
    // by the interval in FirstTick.
    if (interval == 0.0) {
        measure(lower, 1.0);
        return largest;
    }
    const double first = FirstTick(lower, interval);
    const int32_t count = TickCount(upper, first, interval);
    for (int32_t i = 0; i <= count; ++i)
        measure(first + i * interval, interval);
    return largest;
}

void vl_CNumericAxisViewHelper::DoToEachTick(int32_t cell, const TickFunc& func)
{
    vl_CCellLinearAxisView& view = GetView();
    const double k = view.GetTickInterval();
    const double l0 = view.GetLowerBound();
    const double l1 = view.GetUpperBound();
    if (!(k > 0.0) || !std::isfinite(l0) || !std::isfinite(l1))
        return;
    const double first = FirstTick(l0, k);
    const int32_t count = TickCount(l1, first, k);
    // Hands over positions within the cell, without the offset of the pixel range that the drawer
    // adds. The extra leading tick of Ticks is not part of this walk, and a count of -1 calls func
    // not at all.
    for (int32_t i = 0; i <= count; ++i)
        func(view.ValueToPixelInCell(cell, first + i * k));
}

// --- Dates and times

int32_t vl_CDateTimeAxisViewHelper::UnitLevel(double span)
{
    // Spans are in days, so the limits are 3 minutes, 3 hours, 3 days, 90 days and 1095 days. A
    // range of two hours, about 0.083, gets minute ticks.
    if (span < 0.0020833333333333333)
        return kSeconds;
    if (span < 0.125)
        return kMinutes;
    if (span < 3.0)
        return kHours;
    if (span < 90.0)
        return kDays;
    if (span < 1095.0)
        return kMonths;
    return kYears;
}

namespace {

// Units of a day for the levels below days.
constexpr double kUnitsPerDay[] = {86400.0, 1440.0, 24.0};
// A little more than one unit, so that a boundary reached by adding never falls short of
// the next one through rounding.
constexpr double kOneUnitMore[] = {0.000011574189814814816, 0.000694451388888889, 0.041667083333333334};

void LevelLabel(int32_t level, double x, qel_CString* label)
{
    // A null label means that the caller wants only positions, as DoToEachTick does.
    if (label == nullptr)
        return;
    label->clear();
    if (!std::isfinite(x))
        return;
    switch (level) {
    // The small addition makes a second stored as 29.9999999 read 30 and not 29.
    case vl_CDateTimeAxisViewHelper::kSeconds:
        *label = Whole(std::floor(qel_UDateTime::GetSeconds(x) + 1e-6));
        break;
    case vl_CDateTimeAxisViewHelper::kMinutes:
        *label = Whole(qel_UDateTime::GetMinutes(x));
        break;
    case vl_CDateTimeAxisViewHelper::kHours:
        *label = Whole(qel_UDateTime::GetHours(x)) + ":00";
        break;
    case vl_CDateTimeAxisViewHelper::kDays:
        *label = Whole(qel_UDateTime::GetDayOfMonth(x));
        break;
    case vl_CDateTimeAxisViewHelper::kMonths:
        qel_UDateTime::GetMonthName(x, *label);
        break;
    default:
        *label = Whole(qel_UDateTime::GetYear(x));
        break;
    }
}

} // namespace

// Returns the first unit boundary at or after x, or NaN when there is no usable date. The label is
// written from the final value, so it is empty whenever the result is NaN.
double vl_CDateTimeAxisViewHelper::FirstTick(int32_t level, double x, qel_CString* label)
{
    double value = NAN;
    if (qel_UDateTime::ClassifyDateValue(x) == 1 && std::isfinite(x)) {
        if (level < kDays) {
            const double units = kUnitsPerDay[level];
            // Rounds down to a boundary, then moves on one unit if x lies past it. At the hour
            // level 10.3 is 247.2 hours, rounds down to 247 and ends just after hour 248, that is
            // 8:00 of day 10.
            value = std::floor(x * units) / units;
            if (x > value)
                value += kOneUnitMore[level];
        } else if (level == kDays) {
            value = std::floor(x);
            if (x > value)
                value += 1.0;
        } else if (level == kMonths) {
            // Months and years differ in length, so the next boundary is built from the calendar
            // instead of by adding days. December + 1 is carried over by FirstOfMonth.
            value = FirstOfMonth(qel_UDateTime::GetYear(x), qel_UDateTime::GetMonth(x));
            if (x > value)
                value = FirstOfMonth(qel_UDateTime::GetYear(x), qel_UDateTime::GetMonth(x) + 1);
        } else {
            value = FirstOfMonth(qel_UDateTime::GetYear(x), 1);
            if (x > value)
                value = FirstOfMonth(qel_UDateTime::GetYear(x) + 1, 1);
        }
    }
    // Catches a boundary that left the usable date range; the NaN makes the loops of the callers
    // stop.
    if (qel_UDateTime::ClassifyDateValue(value) != 1)
        value = NAN;
    LevelLabel(level, value, label);
    return value;
}

double vl_CDateTimeAxisViewHelper::Advance(int32_t level, double x, int32_t n, qel_CString* label)
{
    double value = NAN;
    if (std::isfinite(x)) {
        // Below days a ten-thousandth of a unit is added, about 0.36 seconds for an hour, so that
        // rounding cannot leave the tick just short of its boundary with the previous unit's
        // label. Month and year steps land on the first of the month whatever day x has: one month
        // after 15 March is 1 April.
        if (level < kDays)
            value = x + (n + 0.0001) / kUnitsPerDay[level];
        else if (level == kDays)
            value = x + n;
        else if (level == kMonths)
            value = FirstOfMonth(qel_UDateTime::GetYear(x), qel_UDateTime::GetMonth(x) + n);
        else
            value = FirstOfMonth(qel_UDateTime::GetYear(x) + n, 1);
    }
    if (qel_UDateTime::ClassifyDateValue(value) != 1)
        value = NAN;
    LevelLabel(level, value, label);
    return value;
}

// Writes the full name of the unit that contains x and returns where that unit starts, at or
// before x. At the hour level 10.7 is 16.8 hours into the day, so the label ends in 16:00 and the
// result is day 10 plus 16/24.
double vl_CDateTimeAxisViewHelper::ContextLabel(int32_t level, double x, qel_CString& label)
{
    label.clear();
    if (!std::isfinite(x) || qel_UDateTime::ClassifyDateValue(x) != 1)
        return NAN;
    const double year = qel_UDateTime::GetYear(x);
    const double month = qel_UDateTime::GetMonth(x);
    const double day = std::floor(x);
    switch (level) {
    case kYears:
        label = Whole(year);
        return FirstOfMonth(year, 1);
    case kMonths: {
        qel_UDateTime::GetMonthName(x, label);
        label += ", " + Whole(year);
        return FirstOfMonth(year, month);
    }
    case kDays:
        label = ShortDate(x);
        return day;
    case kHours: {
        const double hour = std::floor(qel_UDateTime::GetHours(x));
        label = ShortDate(x) + ", " + TwoDigits(hour) + ":00";
        return day + hour / 24.0;
    }
    // This is the minute level. Context is one level above the ticks, so seconds are not asked for
    // here.
    default: {
        const double hour = std::floor(qel_UDateTime::GetHours(x));
        const double minute = std::floor(qel_UDateTime::GetMinutes(x));
        label = ShortDate(x) + ", " + TwoDigits(hour) + ":" + TwoDigits(minute);
        return day + hour / 24.0 + minute / 1440.0;
    }
    }
}

double vl_CDateTimeAxisViewHelper::NextContextUnit(int32_t level, double x, qel_CString& label)
{
    double next = NAN;
    switch (level) {
    case kYears:
        next = FirstOfMonth(qel_UDateTime::GetYear(x) + 1, 1);
        break;
    case kMonths:
        next = FirstOfMonth(qel_UDateTime::GetYear(x), qel_UDateTime::GetMonth(x) + 1);
        break;
    case kDays:
        // Correct only if x is the start of a day, which holds because x is the result of an
        // earlier ContextLabel call.
        next = x + 1.0;
        break;
    case kHours:
        // Slightly more than an hour, so the sum surely reaches the next one. ContextLabel rounds
        // down to the start of the hour, so the surplus does not build up from unit to unit.
        next = x + 0.04167083333333333;
        break;
    default:
        next = x + 0.0006945138888888888;
        break;
    }
    return ContextLabel(level, next, label);
}

std::unique_ptr<vl_CLinearAxisViewHelper::CCellScaleDrawer>
vl_CDateTimeAxisViewHelper::CreateTickDrawer(qel_CGraphicsContext& context, double* labelExtent)
{
    return std::make_unique<CDateTimeScale>(GetView(), context, labelExtent);
}

qel_CPoint vl_CDateTimeAxisViewHelper::MeasureLabels(double lower, double upper, double, int32_t)
{
    qel_CPoint size = qel_CGraphicsContext::MeasureStringOffscreen("Mly", GetDefaultTextFont());
    if (UnitLevel(upper - lower) != kYears)
        size.y = 2.0 * size.y + 2.0;
    if (GetView().GetOrientation() == vl_CAxisView::kVertical)
        std::swap(size.x, size.y);
    return size;
}

void vl_CDateTimeAxisViewHelper::DoToEachTick(int32_t cell, const TickFunc& func)
{
    vl_CCellLinearAxisView& view = GetView();
    const double l0 = view.GetLowerBound();
    const double l1 = view.GetUpperBound();
    if (!std::isfinite(l0) || !std::isfinite(l1) || !(l1 > l0))
        return;
    const int32_t level = UnitLevel(l1 - l0);
    // Follows the same units as the drawn ticks, so the positions match them. NaN, the upper bound
    // or kMaxTicks ends the walk, and the upper bound itself gets no call.
    double v = FirstTick(level, l0, nullptr);
    for (int32_t n = 0; n < kMaxTicks && std::isfinite(v) && v < l1; ++n) {
        func(view.ValueToPixelInCell(cell, v));
        v = Advance(level, v, 1, nullptr);
    }
}

// --- Registry

std::map<int32_t, vl_CAxisViewHelperRegistry::Creator>& vl_CAxisViewHelperRegistry::Creators()
{
    // A local static is built on first use, so a registration may run before other static objects
    // of the program are set up.
    static std::map<int32_t, Creator> creators;
    return creators;
}

// Registering a format a second time replaces its earlier creator.
void vl_CAxisViewHelperRegistry::Register(int32_t formatId, Creator creator) { Creators()[formatId] = creator; }

std::unique_ptr<vl_CLinearAxisViewHelper> vl_CAxisViewHelperRegistry::CreateHelper(int32_t formatId,
                                                                                   vl_CCellLinearAxisView& view)
{
    const auto it = Creators().find(formatId);
    if (it != Creators().end())
        return it->second(view);
    // An axis format this build does not know still shows its numbers.
    return std::make_unique<vl_CNumericAxisViewHelper>(view);
}

namespace {

// Gives each helper class a plain function with the signature the registry stores.
template <class Helper>
std::unique_ptr<vl_CLinearAxisViewHelper> MakeHelper(vl_CCellLinearAxisView& view)
{
    return std::make_unique<Helper>(view);
}

} // namespace

void vl_RegisterAxisViewHelpers()
{
    // Format 0 is numbers and 1 is dates and times. Without the second entry a date axis would
    // fall back to the numeric helper and show its values as bare day counts.
    vl_CAxisViewHelperRegistry::Register(0, &MakeHelper<vl_CNumericAxisViewHelper>);
    vl_CAxisViewHelperRegistry::Register(1, &MakeHelper<vl_CDateTimeAxisViewHelper>);
}
