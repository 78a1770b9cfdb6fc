// vl_CDotPlaceIndex: where the dots of a plot view lie, sorted into a grid of pixel
// buckets, so that hover hit tests and marquee steps look at the dots near the mouse
// instead of placing every case again.
#pragma once

#include "qel_CPoint.h"
#include "qel_CRect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The dots of one placement of a plot's cases: each dot's centre, case and value in the
// order the plot visits its cases, which decides which of two overlapping dots a click
// finds (the first). A dot's hit square runs from its centre - radius to centre - radius +
// side, edges included, as the view's own test has it. Dots are added, then Build sorts
// them into buckets of at least one hit square over the given bounds (dots outside fall
// into the edge buckets, so the answers hold for any point); a dot added after Build is
// not seen until the next Build. Not NaN-safe for the bounds; a dot whose centre is not
// finite is kept but never found. A plain value, main thread.
class vl_CDotPlaceIndex {
public:
    void Clear();
    // The legend category picks the dot's symbol (0 without a categorical legend).
    void Add(const qel_CPoint& centre, int32_t caseIndex, double value, int32_t category = 0);
    // Gives dot its new centre, value and category, keeping its number and case; the hit
    // test and the marquee see it there after the next Build.
    void Move(int32_t dot, const qel_CPoint& centre, double value, int32_t category);
    // Builds the buckets over bounds (usually the view's), for hit squares of the radius
    // and side. Costs one pass over the dots.
    void Build(const qel_CRect& bounds, double radius, double side);

    // The number of the first dot whose hit square holds the point, or -1.
    int32_t FindFirstAt(const qel_CPoint& point) const;
    // The cases whose dot centres lie in the rectangle (edges included), ascending.
    std::vector<int32_t> CollectCasesIn(const qel_CRect& rect) const;

    int32_t GetCount() const { return static_cast<int32_t>(mDots.size()); }
    int32_t GetCaseIndex(int32_t dot) const { return mDots[static_cast<std::size_t>(dot)].caseIndex; }
    double GetValue(int32_t dot) const { return mDots[static_cast<std::size_t>(dot)].value; }
    const qel_CPoint& GetCentre(int32_t dot) const { return mDots[static_cast<std::size_t>(dot)].centre; }
    int32_t GetCategory(int32_t dot) const { return mDots[static_cast<std::size_t>(dot)].category; }

private:
    struct SDot {
        qel_CPoint centre;
        int32_t caseIndex;
        double value;
        int32_t category;
    };
    // The bucket column and row of a coordinate, clamped to the grid.
    int32_t ColumnOf(double x) const;
    int32_t RowOf(double y) const;

    std::vector<SDot> mDots;
    double mRadius = 0.0;
    double mSide = 0.0;
    double mLeft = 0.0;
    double mTop = 0.0;
    double mBucket = 1.0;
    int32_t mColumns = 0;
    int32_t mRows = 0;
    // Bucket b holds the dots mOrder[mStarts[b]] to mOrder[mStarts[b + 1] - 1], ascending.
    std::vector<int32_t> mStarts;
    std::vector<int32_t> mOrder;
};
