/*
 * Works out how many printer pages a document page needs and which rectangle of the content each
 * one shows. The constructor fixes the column and row counts once; the later queries derive from
 * them and the stored page size. Pixel rectangles are the base form, from which the unit
 * rectangles and print origins are computed, so the page range is checked in one place.
 */
#include "vl_CPageGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {
// ceil(content × scale / page), at least 1. A huge content (a frame dragged far away)
// is bounded by what a page count can hold rather than overflowing.
int32_t CountAlong(double content, double dpi, double page)
{
    // The negated comparisons also catch NaN, which would pass a plain <= 0 test.
    if (!(dpi > 0) || !(page > 0) || !(content > 0))
        return 1;
    // With 1000 units at 600 dpi on a page 4800 pixels wide: 1000 × 6.25 / 4800 is about 1.3, so 2
    // pages.
    const double count = std::ceil(content * (dpi / vl_CPageGrid::kUnitsPerInch) / page);
    constexpr double kMost = 46340; // its square still fits in 32 bits
    // The clamp comes before the cast, since converting a double beyond the int32_t range is
    // undefined.
    return static_cast<int32_t>(std::clamp(count, 1.0, kMost));
}
} // namespace

vl_CPageGrid::vl_CPageGrid(double contentWidth, double contentHeight, double pageWidthPixels,
                           double pageHeightPixels, double dpiX, double dpiY)
    : mPageWidth(pageWidthPixels), mPageHeight(pageHeightPixels), mDpiX(dpiX), mDpiY(dpiY)
{
    mColumns = CountAlong(std::max(contentWidth, 1.0), dpiX, pageWidthPixels);
    mRows = CountAlong(std::max(contentHeight, 1.0), dpiY, pageHeightPixels);
}

qel_CRect vl_CPageGrid::ContentBounds(const std::vector<qel_CRect>& frames)
{
    // This start value makes an empty list give 1 by 1 and counts the gap before the first frame:
    // a lone frame (20, 30, 120, 80) gives 120 by 80.
    qel_CRect bounds(0, 0, 1, 1);
    for (const qel_CRect& frame : frames) {
        bounds.left = std::min(bounds.left, frame.left);
        bounds.top = std::min(bounds.top, frame.top);
        bounds.right = std::max(bounds.right, frame.right);
        bounds.bottom = std::max(bounds.bottom, frame.bottom);
    }
    return qel_CRect(0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top);
}

double vl_CPageGrid::PixelsToUnits(double pixels, double dpi)
{
    return dpi > 0 ? pixels * kUnitsPerInch / dpi : 0.0;
}

qel_CRect vl_CPageGrid::GetPageRectPixels(int32_t page) const
{
    if (page < 1 || page > GetPageCount())
        throw std::out_of_range("page " + std::to_string(page) + " is not among the " +
                                std::to_string(GetPageCount()) + " pages");
    // With 3 columns, page 5 has index 4: column 1, row 1, both counted from 0.
    const int32_t column = (page - 1) % mColumns;
    const int32_t row = (page - 1) / mColumns;
    const double left = column * mPageWidth;
    const double top = row * mPageHeight;
    return qel_CRect(left, top, left + mPageWidth, top + mPageHeight);
}

qel_CRect vl_CPageGrid::GetPageRectUnits(int32_t page) const
{
    const qel_CRect pixels = GetPageRectPixels(page);
    return qel_CRect(PixelsToUnits(pixels.left, mDpiX), PixelsToUnits(pixels.top, mDpiY),
                     PixelsToUnits(pixels.right, mDpiX), PixelsToUnits(pixels.bottom, mDpiY));
}

void vl_CPageGrid::GetPrintOrigin(int32_t page, int32_t& x, int32_t& y) const
{
    const qel_CRect pixels = GetPageRectPixels(page);
    x = -static_cast<int32_t>(std::trunc(pixels.left));
    y = -static_cast<int32_t>(std::trunc(pixels.top));
}
