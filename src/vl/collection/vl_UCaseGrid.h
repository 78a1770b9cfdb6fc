// vl_UCaseGrid: where the case icons of a collection box stand, and the grid on which new
// cases are placed after the last occupied cell.
#pragma once

#include "qel_CPoint.h"

#include <cstdint>

// The position of each case's icon in its collection box, by case index in the
// collection: the collection's appearances keep it (in the cases' "Display" attributes)
// and fill this interface. SetOrigin leaves a coordinate that a formula drives as it is.
class vl_MCaseOrigins {
public:
    virtual ~vl_MCaseOrigins() = default;
    virtual int32_t GetCaseCount() const = 0;
    // (0, 0) for an index outside the collection.
    virtual qel_CPoint GetOrigin(int32_t i) const = 0;
    virtual void SetOrigin(int32_t i, const qel_CPoint& origin) = 0;
};

// The grid of new cases: columns 56 apart from x = 32, rows 44 apart from y = 24; a row
// wraps when x would pass 300 (x takes 32, 88, 144, 200, 256).
namespace vl_UCaseGrid {

inline constexpr double kFirstX = 32;
inline constexpr double kFirstY = 24;
inline constexpr double kColumnStep = 56;
inline constexpr double kRowStep = 44;
inline constexpr double kRightLimit = 300;

// The cell a point snaps to: the nearest column and row, halves to the even one.
qel_CPoint SnapToGrid(const qel_CPoint& point);
// The last cell, in row-major order, that a case of the range occupies, or point as it
// was when none does later than it. Cases at (0, 0) or at negative positions occupy none.
void FindLastGridCell(const vl_MCaseOrigins& origins, int32_t first, int32_t count, qel_CPoint& point);
// FindLastGridCell's step for one case at origin: point becomes the case's cell when it
// comes later.
void KeepLaterGridCell(const qel_CPoint& origin, qel_CPoint& point);
// FindLastGridCell over all cases from (0, 0).
qel_CPoint GetLastGridCell(const vl_MCaseOrigins& origins);
// The cell after point: (32, 24) before the first cell, else the next column, wrapping to
// the next row.
qel_CPoint NextGridCell(const qel_CPoint& point);
// Gives the count cases from first the cells after start, one after another; a start
// with a NaN or infinite coordinate starts after the last occupied cell.
void PlaceNewCases(vl_MCaseOrigins& origins, int32_t first, int32_t count, const qel_CPoint& start);

} // namespace vl_UCaseGrid
