// qel_CPoint: a point or a size in real-valued drawing coordinates, and the 16-bit rule
// that turns drawing coordinates into pixel coordinates at the platform call.
#pragma once

#include <cstdint>
#include <limits>

// A coordinate in the platform's signed 16-bit pixel space: a value >= 32767 becomes 32767,
// a value above -32768 is truncated toward zero (10.7 -> 10, -0.5 -> 0), anything else
// becomes -32768. NaN comes out as 0.
int16_t ToPixelCoordinate(double value);

// A pixel point as the platform takes it (v before h).
struct qel_SPixelPoint {
    int16_t v = 0;
    int16_t h = 0;
    bool operator==(const qel_SPixelPoint&) const = default;
};

// A point in drawing coordinates; the same type carries sizes (x = width, y = height).
// A plain value: copy freely, any thread.
class qel_CPoint {
public:
    double x = 0.0;
    double y = 0.0;

    constexpr qel_CPoint() = default;
    constexpr qel_CPoint(double inX, double inY) : x(inX), y(inY) {}

    static qel_CPoint FromMacPoint(const qel_SPixelPoint& point);
    // Each coordinate by the 16-bit rule.
    qel_SPixelPoint ToMacPoint() const;

    // Orders a corner pair: afterwards first holds the smaller x and the smaller y.
    static void Normalize(qel_CPoint& first, qel_CPoint& second);
    // Exchanges x and y.
    void Transpose();

    // Snaps each coordinate to origin + step * n, n the nearest integer with halves going
    // to the even one (15 on a grid of 10 gives 20, 25 gives 20). A coordinate whose step
    // is 0 or NaN stays where it is: such a grid has no points to snap to.
    static qel_CPoint SnapToGrid(const qel_CPoint& point, const qel_CPoint& step, const qel_CPoint& origin);
};

// Exchanges x and y of both points.
void TransposePoints(qel_CPoint& a, qel_CPoint& b);

inline constexpr qel_CPoint ZeroPoint{0.0, 0.0};
inline constexpr qel_CPoint UndefinedPoint{std::numeric_limits<double>::quiet_NaN(),
                                           std::numeric_limits<double>::quiet_NaN()};
