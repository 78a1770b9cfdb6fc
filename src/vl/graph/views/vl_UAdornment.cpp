/*
 * Holds the geometry and text that plot adornments share: clipping, drawing and hit testing lines,
 * rounding numbers to what a pixel can show, and composing equations and readouts. The functions
 * keep no state of their own and work from their arguments. GetLineEndPixels takes a line from
 * axis values to pixels for both DrawFittedLine and GetLineEquationDigits, so rounding is judged
 * on the clipped line. The digit counts found there are meant for MakeLineEquationText.
 */
#include "vl_UAdornment.h"

#include "qel_CFormatRegistry.h"
#include "qel_CGraphicsContext.h"
#include "qel_CPen.h"
#include "qel_CStatusBar.h"
#include "qel_CView.h"
#include "qel_UNumberText.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"
#include "vl_CAnalysisEngine.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CPlot.h"
#include "vl_UResourceIDs.h"

#include <algorithm>
#include <cmath>

namespace vl_UAdornment {

namespace {

constexpr int16_t kReadoutList = vl_UResourceIDs::kReadoutList;
constexpr int16_t kPlusMinusList = vl_UResourceIDs::kExpressionTextsList;
constexpr int32_t kPlusMinusItem = 12;
constexpr double kHitDistance = 3.0;

double Rounded(double x, int32_t digits)
{
    double rounded = x;
    int32_t decimals = 0;
    qel_UNumberText::RoundToSignificant(x, digits, rounded, decimals);
    return rounded;
}

// At most that many significant digits, without the zeros that end a fraction (12.5, not
// 12.500), as the equations and readouts show numbers.
qel_CString Significant(double x, int32_t digits)
{
    std::string text;
    qel_UNumberText::FormatNumber(x, digits, text);
    const size_t point = text.find_first_of(".,");
    if (point == std::string::npos || text.find_first_of("eE") != std::string::npos)
        return text;
    // "12.500" is cut after the 5. In "12.000" the search stops at the point itself, and the step
    // back drops it too, leaving "12". Whole numbers and exponent forms have returned above, so
    // 100 keeps its zeros and so does an exponent.
    size_t end = text.find_last_not_of('0');
    if (end == point)
        --end;
    text.erase(end + 1);
    return text;
}

double LowerOf(vl_CCellAxisView& view)
{
    auto* linear = dynamic_cast<vl_CCellLinearAxisView*>(&view);
    return linear != nullptr ? linear->GetLowerBound() : 0.0;
}

double UpperOf(vl_CCellAxisView& view)
{
    auto* linear = dynamic_cast<vl_CCellLinearAxisView*>(&view);
    return linear != nullptr ? linear->GetUpperBound() : 1.0;
}

double LargestEndChange(const qel_CRect& a, const qel_CRect& b)
{
    return std::max({std::fabs(a.left - b.left), std::fabs(a.top - b.top), std::fabs(a.right - b.right),
                     std::fabs(a.bottom - b.bottom)});
}

// Halves each foreground channel's distance to 255: 0 becomes 128, 200 becomes 228. The rest of
// the pen's colours are kept.
qel_CPenColors Lightened(const qel_CPenColors& pen)
{
    qel_CPenColors light = pen;
    auto half = [](int c) { return 255 - (255 - c) / 2; };
    light.foreground = qel_CColor::From8Bit(half(pen.foreground.GetRed8()), half(pen.foreground.GetGreen8()),
                                            half(pen.foreground.GetBlue8()));
    return light;
}

// One term of an equation: the coefficient, with its unit after it; the x term's number
// and unit are wrapped in parentheses and followed by the variable.
void AppendTerm(qel_CString& text, bool& first, double coefficient, int32_t digits, const qel_CString& unit,
                const qel_CString& variable, const qel_CPropertyList* numberFormat)
{
    const bool isX = !variable.empty();
    // A zero term is left out, except a constant that comes first: it holds the place as "y = 0"
    // until an x term follows.
    if (coefficient == 0.0 && !(first && !isX))
        return;
    if (isX && !first && text.size() >= 1) {
        // A constant 0 written first gives way to the x term.
        const size_t equals = text.rfind(" = ");
        // "y = 0" followed by slope 2 is cut to "y = " and ends as "y = 2x"; setting first again
        // suppresses the " + ". A zero slope has returned above, so there the 0 stays.
        if (equals != std::string::npos && text.substr(equals + 3) == "0") {
            text.erase(equals + 3);
            first = true;
        }
    }
    std::string number;
    if (numberFormat != nullptr)
        GetFormatRegistry().FormatNumberWithProperties(*numberFormat, std::fabs(coefficient), number);
    else
        number = Significant(std::fabs(coefficient), digits);
    const bool negative = coefficient < 0.0;
    if (!first)
        text += negative ? " - " : " + ";
    else if (negative)
        text += "-";
    if (isX) {
        // Without a unit, a coefficient of 1 or -1 shows only its sign, "x" or "-x". With a unit
        // the number stays, as in "(1 cm)x".
        if (!unit.empty())
            text += "(" + number + " " + unit + ")";
        else if (std::fabs(coefficient) != 1.0)
            text += number;
        text += variable;
    } else {
        text += number;
        if (!unit.empty())
            text += " " + unit;
    }
    first = false;
}

} // namespace

// The rectangle is in axis values, not pixels, and its top holds the lower y bound; ClipLineToAxes
// and LineCrossesAxes read it that way.
qel_CRect GetAxesValueRect(vl_CCellAxisView& horizontal, vl_CCellAxisView& vertical)
{
    return qel_CRect(LowerOf(horizontal), LowerOf(vertical), UpperOf(horizontal), UpperOf(vertical));
}

// A slope of at most 1 in size starts from the left and right edges, a steeper one from the lower
// and upper, so the steep case cannot divide by 0. Ends beyond the other two edges are pulled back
// along the line: y = x + 5 on 0..10 both ways gives (0, 5) and (10, 15), and the second becomes
// (5, 10). A line that misses the rectangle is not rejected; its ends then lie outside. The final
// swap puts the left end first, which a steep falling line needs.
void ClipLineToAxes(double slope, double intercept, const qel_CRect& values, qel_CPoint& first, qel_CPoint& second)
{
    const double xLow = values.left;
    const double yLow = values.top;
    const double xHigh = values.right;
    const double yHigh = values.bottom;
    if (std::fabs(slope) <= 1.0) {
        first = qel_CPoint(xLow, slope * xLow + intercept);
        second = qel_CPoint(xHigh, slope * xHigh + intercept);
        for (qel_CPoint* p : {&first, &second}) {
            if (p->y < yLow && slope != 0.0)
                *p = qel_CPoint((yLow - intercept) / slope, yLow);
            else if (p->y > yHigh && slope != 0.0)
                *p = qel_CPoint((yHigh - intercept) / slope, yHigh);
        }
    } else {
        first = qel_CPoint((yLow - intercept) / slope, yLow);
        second = qel_CPoint((yHigh - intercept) / slope, yHigh);
        for (qel_CPoint* p : {&first, &second}) {
            if (p->x < xLow)
                *p = qel_CPoint(xLow, slope * xLow + intercept);
            else if (p->x > xHigh)
                *p = qel_CPoint(xHigh, slope * xHigh + intercept);
        }
    }
    if (second.x < first.x)
        std::swap(first, second);
}

// Two points packed in a rectangle: the first end in left and top, the second in right and bottom.
// It is not normalised, so top may exceed bottom.
qel_CRect GetLineEndPixels(double slope, double intercept, vl_CCellAxisView& horizontal, vl_CCellAxisView& vertical)
{
    qel_CPoint a;
    qel_CPoint b;
    ClipLineToAxes(slope, intercept, GetAxesValueRect(horizontal, vertical), a, b);
    return qel_CRect(horizontal.ValueToPixel(a.x), vertical.ValueToPixel(a.y), horizontal.ValueToPixel(b.x),
                     vertical.ValueToPixel(b.y));
}

// The tests at the lower and upper edges divide by the slope, so a horizontal line skips them and
// is settled by the left and right ones. The limits are strict: running along an edge is no
// crossing.
bool LineCrossesAxes(double slope, double intercept, const qel_CRect& values)
{
    auto inside = [](double v, double low, double high) { return low < v && v < high; };
    return inside(slope * values.left + intercept, values.top, values.bottom) ||
           inside(slope * values.right + intercept, values.top, values.bottom) ||
           (slope != 0.0 && (inside((values.top - intercept) / slope, values.left, values.right) ||
                             inside((values.bottom - intercept) / slope, values.left, values.right)));
}

double SquaredDistance(double x1, double y1, double x2, double y2)
{
    return (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
}

void DrawFittedLine(qel_CGraphicsContext& context, double slope, double intercept, vl_CCellAxisView& horizontal,
                    vl_CCellAxisView& vertical, const qel_CPenColors& pen, bool selected)
{
    if (std::isnan(slope) || std::isnan(intercept))
        return;
    qel_CRect ends = GetLineEndPixels(slope, intercept, horizontal, vertical);
    const double shift = 0.5 + 1.0 / 2.0;
    // Steepness is judged in pixels, since the axes can have different scales. The one-pixel shift
    // and the selection's two lighter lines are then offset across the line's main direction, not
    // along it.
    const bool flat = std::fabs(ends.right - ends.left) > std::fabs(ends.bottom - ends.top);
    if (flat)
        ends.Offset(0.0, -shift);
    else
        ends.Offset(-shift, 0.0);
    if (selected) {
        const qel_CPenColors light = Lightened(pen);
        for (double side : {-1.0, 1.0}) {
            qel_CRect beside = ends;
            beside.Offset(flat ? 0.0 : side, flat ? side : 0.0);
            context.DrawLine(beside.TopLeft(), beside.BottomRight(), 1, light);
        }
    }
    context.DrawLine(ends.TopLeft(), ends.BottomRight(), 1, pen);
}

// Finds the fewest digits at which the rounded line's ends stay within one pixel of the exact
// ones, rounding one number while the other stays exact. A flat line at 12.345 with 10 pixels per
// unit moves 3.45 pixels when rounded to 12 but 0.45 at 12.3, so its intercept gets 3 digits. The
// search stops at 12; a NaN or infinite input gives 0 for both.
void GetLineEquationDigits(double slope, double intercept, vl_CCellAxisView& horizontal, vl_CCellAxisView& vertical,
                           int32_t& slopeDigits, int32_t& interceptDigits)
{
    slopeDigits = 0;
    interceptDigits = 0;
    if (!std::isfinite(slope) || !std::isfinite(intercept))
        return;
    const qel_CRect exact = GetLineEndPixels(slope, intercept, horizontal, vertical);
    interceptDigits = 2;
    while (interceptDigits < 12 &&
           LargestEndChange(exact, GetLineEndPixels(slope, Rounded(intercept, interceptDigits), horizontal,
                                                    vertical)) > 1.0)
        ++interceptDigits;
    slopeDigits = 3;
    while (slopeDigits < 12 &&
           LargestEndChange(exact, GetLineEndPixels(Rounded(slope, slopeDigits), intercept, horizontal, vertical)) >
               1.0)
        ++slopeDigits;
}

// The same search for a single value: at 100 pixels per unit, 3.14159 is off by about 4 pixels as
// 3.1 and by 0.16 as 3.14, so the result is 3.
int32_t GetDigitsForPixelAccuracy(double value, vl_CCellAxisView& axis)
{
    if (!std::isfinite(value))
        return 0;
    const double p = axis.ValueToPixel(value);
    int32_t digits = 2;
    while (digits <= 11 && std::fabs(axis.ValueToPixel(Rounded(value, digits)) - p) > 1.0)
        ++digits;
    return digits;
}

qel_CString NameAsVariable(const qel_CString& name)
{
    return name.find(' ') != std::string::npos ? qel_CString("(" + name + ")") : name;
}

qel_CString MakeLineEquationText(const qel_CString& yName, const qel_CString& xName, double slope, double intercept,
                                 int32_t slopeDigits, int32_t interceptDigits, bool interceptFirst,
                                 const qel_CString& slopeUnit, const qel_CString& interceptUnit,
                                 const qel_CPropertyList* numberFormat)
{
    qel_CString text = yName + " = ";
    bool first = true;
    const qel_CString variable = NameAsVariable(xName);
    // Both terms share first, which tells the second whether it needs a joining sign. Intercept 3
    // and slope -2 over t give "y = 3 - 2t" with the intercept first, else "y = -2t + 3".
    if (interceptFirst) {
        AppendTerm(text, first, intercept, interceptDigits, interceptUnit, qel_CString(), numberFormat);
        AppendTerm(text, first, slope, slopeDigits, slopeUnit, variable, numberFormat);
    } else {
        AppendTerm(text, first, slope, slopeDigits, slopeUnit, variable, numberFormat);
        AppendTerm(text, first, intercept, interceptDigits, interceptUnit, qel_CString(), numberFormat);
    }
    if (first)
        text += "0";
    return text;
}

// Returns 0 for a miss, else the third of the segment that was hit, counted from the smaller
// coordinate. With ends at x = 0 and 90, x = 29 is in third 1, 30 in 2 and 60 in 3. A vertical
// line is divided along y.
int32_t HitTestLinePixels(const qel_CPoint& point, const qel_CPoint& end1, const qel_CPoint& end2)
{
    auto zone = [](double a, double low, double high) {
        const double third = (high - low) / 3.0;
        if (a < low || a > high)
            return 0;
        if (a < low + third)
            return 1;
        if (a < low + 2.0 * third)
            return 2;
        return 3;
    };
    if (end1.x != end2.x) {
        const qel_CPoint a = end1.x < end2.x ? end1 : end2;
        const qel_CPoint b = end1.x < end2.x ? end2 : end1;
        const double k = (b.y - a.y) / (b.x - a.x);
        const double distance = std::fabs(-k * point.x + point.y - (a.y - k * a.x)) / std::sqrt(k * k + 1.0);
        return distance < kHitDistance ? zone(point.x, a.x, b.x) : 0;
    }
    if (std::fabs(point.x - end1.x) < kHitDistance)
        return zone(point.y, std::min(end1.y, end2.y), std::max(end1.y, end2.y));
    return 0;
}

// Tests only the segment between the two handles, which are in axis values; slope and intercept
// just rule out a line with NaN in it.
int32_t HitTestLine(const qel_CPoint& point, double slope, double intercept, vl_CCellAxisView& horizontal,
                    vl_CCellAxisView& vertical, const qel_CPoint& handle1, const qel_CPoint& handle2)
{
    if (std::isnan(slope) || std::isnan(intercept))
        return 0;
    return HitTestLinePixels(point,
                             qel_CPoint(horizontal.ValueToPixel(handle1.x), vertical.ValueToPixel(handle1.y)),
                             qel_CPoint(horizontal.ValueToPixel(handle2.x), vertical.ValueToPixel(handle2.y)));
}

qel_CString MakeCaseValuesText(int32_t caseIndex, const SReadoutValue& first, const SReadoutValue& second,
                               const SReadoutValue& third, vl_CPlot* plot)
{
    // Picks the text for one, two or three values; the third counts only when the second is
    // present.
    const int32_t item = !second.present ? 0 : (!third.present ? 1 : 2);
    qel_CString text;
    LoadIndexedString(text, kReadoutList, item);
    qel_CString caption;
    if (plot != nullptr && caseIndex >= 0)
        if (vl_CAnalysisEngine* engine = plot->GetAnalysisEngine())
            if (vl_CCaseDataNode* node = engine->GetCaseDataNode(); node != nullptr && node->IsValidCaseIndex(caseIndex))
                node->GetCaseCaption(caseIndex, caption);
    ReplaceParamToken(text, 1, caption);
    qel_CString plusMinus;
    LoadIndexedString(plusMinus, kPlusMinusList, kPlusMinusItem);
    const SReadoutValue* values[] = {&first, &second, &third};
    for (int32_t i = 0; i < 3; ++i) {
        qel_CString number = values[i]->present ? Significant(values[i]->value, 5) : qel_CString();
        if (values[i]->present && i < 2 && std::isfinite(values[i]->error))
            number += plusMinus + Significant(values[i]->error, 5);
        // Token 1 was the caption; value i fills tokens 2 + 2i and 3 + 2i, so the second value's
        // number and unit are 4 and 5. An absent value puts in an empty number.
        ReplaceParamToken(text, 2 + 2 * i, number);
        ReplaceParamToken(text, 3 + 2 * i, values[i]->unit);
    }
    // An empty unit leaves a space before the comma or parenthesis: "12.5 , 3" becomes "12.5, 3".
    for (size_t at = text.find(" ,"); at != std::string::npos; at = text.find(" ,"))
        text.erase(at, 1);
    for (size_t at = text.find(" )"); at != std::string::npos; at = text.find(" )"))
        text.erase(at, 1);
    return text;
}

void ShowCaseValuesWithErrors(const qel_CView& view, int32_t caseIndex, const SReadoutValue& first,
                              const SReadoutValue& second, vl_CPlot* plot)
{
    qel_CStatusBar::Get().SetTextString(view.GetPlatformWindow(),
                                        MakeCaseValuesText(caseIndex, first, second, SReadoutValue(), plot));
}

// The three numbers must share one scale, or the figure is no square. For px 10, py 20 and pp 14
// the other corner is at x = 16, giving 10, 14, 16, 20 with side 6; with py below pp it extends to
// the left instead. On false the output is untouched.
bool ResidualSquare(double px, double py, double pp, SRect& square)
{
    if (!std::isfinite(px) || !std::isfinite(py) || !std::isfinite(pp))
        return false;
    // Corners (px, py) and (px + py - pp, pp): the side is the vertical distance, laid out
    // sideways; normalised so that the first corner holds the smaller coordinates.
    const double otherX = px + py - pp;
    square = {std::min(px, otherX), std::min(py, pp), std::max(px, otherX), std::max(py, pp)};
    return true;
}

SRect TraceDot(double x, double y)
{
    return {x - 3, y - 3, x + 4, y + 4};
}

SRect PlaceTraceLabel(const SRect& bounds, double x, double y, double width, double height)
{
    if (x < bounds.left || x > bounds.right || y < bounds.top || y > bounds.bottom)
        return {};
    SRect label{x + 7, y - height / 2, x + 7 + width, y + height / 2};
    // Near the top or bottom the label moves by half its height: with height 12, y = 4 and a top
    // of 0, the span -2 to 10 becomes 4 to 16.
    if (bounds.top > label.top) {
        label.top += height / 2;
        label.bottom += height / 2;
    } else if (label.bottom > bounds.bottom) {
        label.top -= height / 2;
        label.bottom -= height / 2;
    }
    // Moving by width + 14 keeps the gap of 7 on the point's other side: with width 40 and x = 95
    // the label goes from 102..142 to 48..88. Where the left has no room either, it stays on the
    // right and passes the edge.
    if (label.right > bounds.right && label.left - (width + 14) > bounds.left) {
        label.left -= width + 14;
        label.right -= width + 14;
    }
    return label;
}

} // namespace vl_UAdornment
