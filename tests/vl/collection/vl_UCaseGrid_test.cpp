// The grid of new case icons: snapping, the last occupied cell and the placing of new
// cases after it.
#include "vl_UCaseGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<std::pair<double, double>>;

// Origins held in a vector; positions past its end are (0, 0) and grow it when set.
class COrigins : public vl_MCaseOrigins {
public:
    explicit COrigins(const Points& points = {}) : points(points) {}
    int32_t GetCaseCount() const override { return static_cast<int32_t>(points.size()); }
    qel_CPoint GetOrigin(int32_t i) const override
    {
        if (i < 0 || i >= GetCaseCount())
            return qel_CPoint(0, 0);
        return qel_CPoint(points[static_cast<size_t>(i)].first, points[static_cast<size_t>(i)].second);
    }
    void SetOrigin(int32_t i, const qel_CPoint& origin) override
    {
        if (i >= GetCaseCount())
            points.resize(static_cast<size_t>(i) + 1, {0, 0});
        points[static_cast<size_t>(i)] = {origin.x, origin.y};
    }
    Points points;
};

TEST(VlCaseGrid, PlacesNewCasesAfterTheLastOccupiedCell)
{
    // Rows: the origins of the existing cases, the start point, where three new cases go.
    // Covers an empty box, a wrap at the right edge, a dragged case snapping to its cell,
    // cases at (0, 0) or negative positions, and a given start point.
    const double nan = std::nan("");
    struct Row {
        const char* name;
        Points existing;
        std::pair<double, double> start;
        Points placed;
    };
    const Row rows[] = {
        {"empty box", {}, {nan, nan}, {{32, 24}, {88, 24}, {144, 24}}},
        {"row wraps", {{200, 24}}, {nan, nan}, {{256, 24}, {32, 68}, {88, 68}}},
        {"a dragged case counts as its cell", {{100, 30}}, {nan, nan}, {{144, 24}, {200, 24}, {256, 24}}},
        {"unplaced cases occupy nothing", {{0, 0}, {-50, -300}, {-1, 0}}, {nan, nan}, {{32, 24}, {88, 24}, {144, 24}}},
        {"the last in row order wins", {{256, 24}, {32, 68}}, {nan, nan}, {{88, 68}, {144, 68}, {200, 68}}},
        {"a start point is taken as it is", {{256, 200}}, {32, 24}, {{88, 24}, {144, 24}, {200, 24}}},
        {"infinite start uses the grid", {{32, 24}}, {INFINITY, 0}, {{88, 24}, {144, 24}, {200, 24}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        COrigins origins(row.existing);
        const int32_t first = origins.GetCaseCount();
        vl_UCaseGrid::PlaceNewCases(origins, first, 3, qel_CPoint(row.start.first, row.start.second));
        const Points placed(origins.points.begin() + first, origins.points.end());
        EXPECT_EQ(placed, row.placed);
    }
}

TEST(VlCaseGrid, SixCasesFillARowAndWrap)
{
    COrigins origins;
    vl_UCaseGrid::PlaceNewCases(origins, 0, 6, qel_CPoint(std::nan(""), std::nan("")));
    EXPECT_EQ(origins.points, (Points{{32, 24}, {88, 24}, {144, 24}, {200, 24}, {256, 24}, {32, 68}}));
}

TEST(VlCaseGrid, SnapsToTheNearestCellWithHalvesToEven)
{
    // Rows: a point, the cell it snaps to. Halfway columns and rows go to the even one.
    struct Row {
        std::pair<double, double> point;
        std::pair<double, double> cell;
    };
    const Row rows[] = {
        {{32, 24}, {32, 24}},  {{100, 30}, {88, 24}},   {{60, 24}, {32, 24}},   {{116, 24}, {144, 24}},
        {{32, 46}, {32, 24}},  {{32, 90}, {32, 112}},   {{59.9, 45.9}, {32, 24}}, {{60.1, 46.1}, {88, 68}},
        {{-30, -20}, {-24, -20}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.point.first) + "," + std::to_string(row.point.second));
        const qel_CPoint cell = vl_UCaseGrid::SnapToGrid(qel_CPoint(row.point.first, row.point.second));
        EXPECT_EQ(std::make_pair(cell.x, cell.y), row.cell);
    }
}

TEST(VlCaseGrid, LastCellOfARangeOnly)
{
    COrigins origins({{256, 68}, {32, 24}, {88, 24}});
    qel_CPoint point(0, 0);
    vl_UCaseGrid::FindLastGridCell(origins, 1, 2, point);
    EXPECT_EQ(std::make_pair(point.x, point.y), std::make_pair(88.0, 24.0));
    const qel_CPoint all = vl_UCaseGrid::GetLastGridCell(origins);
    EXPECT_EQ(std::make_pair(all.x, all.y), std::make_pair(256.0, 68.0));
}

} // namespace
