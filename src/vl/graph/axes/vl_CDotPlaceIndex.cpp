/*
 * Answers which dot lies under a point and which cases lie in a rectangle by looking only at the
 * grid buckets near them. Add and Move change the dot records alone; Build then sorts the dot
 * numbers into one array, mOrder, cut into buckets by mStarts. Both queries turn their area into a
 * range of columns and rows with the same clamping that Build used, then test each candidate
 * exactly. Until Build has run after a Clear the grid has no columns and the queries find nothing.
 */
#include "vl_CDotPlaceIndex.h"

#include <algorithm>
#include <cmath>

namespace {

// Enough buckets that a crowded plot puts a handful of dots in each, few enough that an
// empty grid costs nothing worth noticing.
constexpr double kMaxBucketsPerSide = 512.0;

} // namespace

void vl_CDotPlaceIndex::Clear()
{
    mDots.clear();
    mStarts.clear();
    mOrder.clear();
    mColumns = 0;
    mRows = 0;
}

void vl_CDotPlaceIndex::Add(const qel_CPoint& centre, int32_t caseIndex, double value, int32_t category)
{
    mDots.push_back({centre, caseIndex, value, category});
}

void vl_CDotPlaceIndex::Move(int32_t dot, const qel_CPoint& centre, double value, int32_t category)
{
    // The bucket stays the one of the old centre until Build runs again. The dot number must be
    // within the count; it is not checked.
    SDot& moved = mDots[static_cast<size_t>(dot)];
    moved.centre = centre;
    moved.value = value;
    moved.category = category;
}

int32_t vl_CDotPlaceIndex::ColumnOf(double x) const
{
    const double t = (x - mLeft) / mBucket;
    // Written as a negation so that NaN, which fails every comparison, also lands in column 0.
    if (!(t >= 0.0))
        return 0;
    // Compared as a double before the cast, since converting a value too large for int32_t is
    // undefined. With 10 columns, 9.7 and 1e12 both give 9.
    if (t >= mColumns - 1)
        return mColumns - 1;
    return static_cast<int32_t>(t);
}

int32_t vl_CDotPlaceIndex::RowOf(double y) const
{
    const double t = (y - mTop) / mBucket;
    if (!(t >= 0.0))
        return 0;
    if (t >= mRows - 1)
        return mRows - 1;
    return static_cast<int32_t>(t);
}

void vl_CDotPlaceIndex::Build(const qel_CRect& bounds, double radius, double side)
{
    mRadius = radius;
    mSide = side;
    mLeft = bounds.left;
    mTop = bounds.top;
    // An empty or inverted rectangle counts as 1 wide, so the grid has at least one column; the
    // height is treated alike.
    const double width = std::max(bounds.right - bounds.left, 1.0);
    const double height = std::max(bounds.bottom - bounds.top, 1.0);
    // For bounds 1000 by 400 and side 8 the bucket is 8, giving 125 columns and 50 rows. At width
    // 10240 the cap decides: 10240 / 512 = 20, so 512 columns.
    mBucket = std::max({side, 1.0, width / kMaxBucketsPerSide, height / kMaxBucketsPerSide});
    mColumns = static_cast<int32_t>(std::ceil(width / mBucket));
    mRows = static_cast<int32_t>(std::ceil(height / mBucket));
    const size_t buckets = static_cast<size_t>(mColumns) * static_cast<size_t>(mRows);
    // A counting sort keeps the dots of a bucket in the order they were added.
    mStarts.assign(buckets + 1, 0);
    // -1 marks a dot whose centre is not finite; it gets no place in mOrder.
    std::vector<int32_t> bucketOf(mDots.size(), -1);
    for (size_t i = 0; i < mDots.size(); ++i) {
        const qel_CPoint& c = mDots[i].centre;
        if (!std::isfinite(c.x) || !std::isfinite(c.y))
            continue;
        const int32_t b = RowOf(c.y) * mColumns + ColumnOf(c.x);
        bucketOf[i] = b;
        // Counted one place further on, so that the running sum below turns counts into starts.
        ++mStarts[static_cast<size_t>(b) + 1];
    }
    // Counts of 2, 0 and 3 stand as [0, 2, 0, 3] and become [0, 2, 2, 5]: bucket 1 is empty and
    // the last entry is the number of dots placed.
    for (size_t b = 0; b < buckets; ++b)
        mStarts[b + 1] += mStarts[b];
    mOrder.assign(static_cast<size_t>(mStarts[buckets]), 0);
    // The next free place of each bucket, kept apart because mStarts must still hold the starts
    // afterwards.
    std::vector<int32_t> next(mStarts.begin(), mStarts.end() - 1);
    for (size_t i = 0; i < mDots.size(); ++i) {
        if (bucketOf[i] >= 0)
            mOrder[static_cast<size_t>(next[static_cast<size_t>(bucketOf[i])]++)] = static_cast<int32_t>(i);
    }
}

int32_t vl_CDotPlaceIndex::FindFirstAt(const qel_CPoint& point) const
{
    if (mColumns == 0 || mRows == 0)
        return -1;
    // A square holding the point has its centre within these bounds; the buckets are
    // clamped alike, so the dots beyond the grid are looked at too.
    const int32_t c0 = ColumnOf(point.x - mSide + mRadius);
    // With radius 3 and side 7, a point at x = 100 can be hit only by centres from 96 to 103.
    const int32_t c1 = ColumnOf(point.x + mRadius);
    const int32_t r0 = RowOf(point.y - mSide + mRadius);
    const int32_t r1 = RowOf(point.y + mRadius);
    int32_t found = -1;
    for (int32_t row = r0; row <= r1; ++row) {
        for (int32_t column = c0; column <= c1; ++column) {
            const size_t b = static_cast<size_t>(row) * static_cast<size_t>(mColumns) + static_cast<size_t>(column);
            for (int32_t k = mStarts[b]; k < mStarts[b + 1]; ++k) {
                const int32_t dot = mOrder[static_cast<size_t>(k)];
                // Numbers ascend within a bucket, so once one reaches the best found so far the
                // rest cannot be lower. Other buckets may still hold a lower one, so the search
                // goes on there.
                if (found != -1 && dot >= found)
                    break;
                const qel_CPoint& c = mDots[static_cast<size_t>(dot)].centre;
                const qel_CRect square(c.x - mRadius, c.y - mRadius, c.x - mRadius + mSide, c.y - mRadius + mSide);
                if (square.Contains(point)) {
                    found = dot;
                    break;
                }
            }
        }
    }
    return found;
}

std::vector<int32_t> vl_CDotPlaceIndex::CollectCasesIn(const qel_CRect& rect) const
{
    std::vector<int32_t> cases;
    if (mColumns == 0 || mRows == 0)
        return cases;
    const int32_t c0 = ColumnOf(rect.left);
    const int32_t c1 = ColumnOf(rect.right);
    const int32_t r0 = RowOf(rect.top);
    const int32_t r1 = RowOf(rect.bottom);
    for (int32_t row = r0; row <= r1; ++row) {
        for (int32_t column = c0; column <= c1; ++column) {
            const size_t b = static_cast<size_t>(row) * static_cast<size_t>(mColumns) + static_cast<size_t>(column);
            for (int32_t k = mStarts[b]; k < mStarts[b + 1]; ++k) {
                const SDot& dot = mDots[static_cast<size_t>(mOrder[static_cast<size_t>(k)])];
                // The exact test is needed because buckets on the rim of the range also hold dots
                // outside the rectangle.
                if (rect.Contains(dot.centre))
                    cases.push_back(dot.caseIndex);
            }
        }
    }
    // Sorting brings equal numbers together, which unique needs to leave a case with several dots
    // in the answer once.
    std::sort(cases.begin(), cases.end());
    cases.erase(std::unique(cases.begin(), cases.end()), cases.end());
    return cases;
}
