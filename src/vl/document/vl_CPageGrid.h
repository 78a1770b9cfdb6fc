// vl_CPageGrid: how a page of frames is cut into printer pages.
#pragma once

#include "qel_CRect.h"

#include <cstdint>
#include <vector>

// The whole content of a document page, from the origin to the far edge of its last frame,
// laid over a grid of printer pages row by row. Content is measured in the page's units
// (96 to the inch on paper); a printer page in its own pixels at its resolution. A value.
//
// With an unknown resolution (0) or an empty printable area the grid is one page: nothing
// is divided by zero.
class vl_CPageGrid {
public:
    static constexpr double kUnitsPerInch = 96.0;

    // content: width and height in page units (at least 1 by 1 is used); pagePixels: the
    // printable area in printer pixels; dpi: the printer's dots per inch on each axis.
    vl_CPageGrid(double contentWidth, double contentHeight, double pageWidthPixels, double pageHeightPixels,
                 double dpiX, double dpiY);

    // The content size of a set of frame bounds: the union of (0, 0, 1, 1) and every
    // rectangle, as width and height. The content always starts at the origin.
    static qel_CRect ContentBounds(const std::vector<qel_CRect>& frames);
    // A printable length in pixels at dpi, in page units (4800 at 600 dpi is 768); 0 when
    // dpi is 0.
    static double PixelsToUnits(double pixels, double dpi);

    int32_t GetColumns() const { return mColumns; }
    int32_t GetRows() const { return mRows; }
    int32_t GetPageCount() const { return mColumns * mRows; }

    // Page n (from 1; pages run along a row, then down) in printer pixels. Throws
    // std::out_of_range for a page outside 1..GetPageCount().
    qel_CRect GetPageRectPixels(int32_t page) const;
    // The same page in page units: what part of the content it shows.
    qel_CRect GetPageRectUnits(int32_t page) const;
    // Where drawing starts on page n: the negated top-left of its rectangle in printer
    // pixels, truncated toward zero.
    void GetPrintOrigin(int32_t page, int32_t& x, int32_t& y) const;

private:
    double mPageWidth;
    double mPageHeight;
    double mDpiX;
    double mDpiY;
    int32_t mColumns = 1;
    int32_t mRows = 1;
};
