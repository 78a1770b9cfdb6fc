// vl_UAdornment: what the graph's lines and readouts share: clipping a straight line to
// the axes, drawing it, its equation text and the digits it needs, hit zones of lines,
// the case values written into the status bar, and the residual squares, trace dot and
// trace label of the adornments.
#pragma once

#include "qel_CPoint.h"
#include "qel_CRect.h"
#include "qel_CString.h"

#include <cmath>
#include <cstdint>

class qel_CGraphicsContext;
class qel_CPropertyList;
class qel_CView;
struct qel_CPenColors;
class vl_CCellAxisView;
class vl_CPlot;

namespace vl_UAdornment {

// One value of a readout: the number, its error (NaN for none) and the unit name shown
// after it. An empty value is left out of the text.
struct SReadoutValue {
    bool present = false;
    double value = 0.0;
    double error = 0.0;
    qel_CString unit;

    static SReadoutValue Of(double value, const qel_CString& unit, double error = NAN)
    {
        return SReadoutValue{true, value, error, unit};
    }
};

// --- Line geometry (values in the axes' units, pixels in the view's coordinates)

// (x low, y low, x high, y high) from the two axes' bounds.
qel_CRect GetAxesValueRect(vl_CCellAxisView& horizontal, vl_CCellAxisView& vertical);
// Where y = slope x + intercept meets the value rectangle, the point of smaller x first.
void ClipLineToAxes(double slope, double intercept, const qel_CRect& values, qel_CPoint& first, qel_CPoint& second);
// The clipped ends in pixels.
qel_CRect GetLineEndPixels(double slope, double intercept, vl_CCellAxisView& horizontal, vl_CCellAxisView& vertical);
// The line passes strictly inside the value rectangle.
bool LineCrossesAxes(double slope, double intercept, const qel_CRect& values);
double SquaredDistance(double x1, double y1, double x2, double y2);

// Draws the clipped line (nothing for a NaN slope or intercept), shifted half a pen width
// so that it sits on its pixels; a selected line first gets a lighter line to either side.
void DrawFittedLine(qel_CGraphicsContext& context, double slope, double intercept, vl_CCellAxisView& horizontal,
                    vl_CCellAxisView& vertical, const qel_CPenColors& pen, bool selected);

// --- Equations

// Significant digits for the slope (from 3) and the intercept (from 2) so that the line
// with rounded numbers stays within a pixel of the exact one (at most 12); both 0 when
// either number is not finite.
void GetLineEquationDigits(double slope, double intercept, vl_CCellAxisView& horizontal, vl_CCellAxisView& vertical,
                           int32_t& slopeDigits, int32_t& interceptDigits);
// Significant digits (2 to 12) that keep the value within a pixel of its place on the
// axis; 0 for a value that is not finite.
int32_t GetDigitsForPixelAccuracy(double value, vl_CCellAxisView& axis);
// "y = slope x + intercept" in the program's form: a name holding a blank is written in
// parentheses, a zero term is left out, a coefficient of 1 or -1 prints no number, units
// follow their number (the x term's in parentheses), interceptFirst puts the constant
// first. Numbers have the given significant digits, or, with a number format (a property
// list naming a formatter), that format.
qel_CString MakeLineEquationText(const qel_CString& yName, const qel_CString& xName, double slope, double intercept,
                                 int32_t slopeDigits, int32_t interceptDigits, bool interceptFirst,
                                 const qel_CString& slopeUnit = qel_CString(),
                                 const qel_CString& interceptUnit = qel_CString(),
                                 const qel_CPropertyList* numberFormat = nullptr);
// Wraps a name that holds a blank in parentheses.
qel_CString NameAsVariable(const qel_CString& name);

// --- Hit zones

// 1, 2 or 3 as the point lies within 3 pixels of the line through the two handles (value
// points) over the first, middle or last third between them; 0 otherwise or for a NaN
// slope or intercept. A vertical line uses the thirds of its height.
int32_t HitTestLine(const qel_CPoint& point, double slope, double intercept, vl_CCellAxisView& horizontal,
                    vl_CCellAxisView& vertical, const qel_CPoint& handle1, const qel_CPoint& handle2);
// The same on pixels already mapped.
int32_t HitTestLinePixels(const qel_CPoint& point, const qel_CPoint& end1, const qel_CPoint& end2);

// --- Status-bar readouts

// "<case> (<value> <unit>, <value> <unit>...)": the case's caption when the plot's case
// data names it, each value with 5 significant digits and " ± " and its error when it has
// one; " ," closes up to ",".
qel_CString MakeCaseValuesText(int32_t caseIndex, const SReadoutValue& first, const SReadoutValue& second,
                               const SReadoutValue& third, vl_CPlot* plot);
// The text into the status bar for the view's window.
void ShowCaseValuesWithErrors(const qel_CView& view, int32_t caseIndex, const SReadoutValue& first,
                              const SReadoutValue& second, vl_CPlot* plot);

// --- Residual squares and traces

// A rectangle in pixels (rows grow downwards); empty when left is not less than right or
// top not less than bottom.
struct SRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    bool IsEmpty() const { return !(left < right) || !(top < bottom); }
};

// The square of a residual: a point at pixels (px, py) whose predicted value sits at row
// pp. Its side is the residual's length; it lies left of a point above the line and right
// of one below it. False (and the rectangle left) when any of the three is not finite.
bool ResidualSquare(double px, double py, double pp, SRect& square);

// The 7 x 7 dot of a traced point, centred on it.
SRect TraceDot(double x, double y);

// Where the coordinate label of a traced point goes in the view's bounds: 7 pixels right
// of the point, centred on its row; moved down by half its height when it would pass the
// top, up by half when it would pass the bottom; flipped to the left of the point when it
// would pass the right edge and still fits right of the left edge. Empty when the point
// lies outside the bounds (edges count as inside).
SRect PlaceTraceLabel(const SRect& bounds, double x, double y, double width, double height);

} // namespace vl_UAdornment
