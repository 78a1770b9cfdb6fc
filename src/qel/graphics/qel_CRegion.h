// qel_CRegion: an arbitrary set of pixels of the 16-bit drawing plane, shared copy on write.
#pragma once

#include "qel_CPoint.h"
#include "qel_CRect.h"
#include "qel_MRefCount.h"

#include <cstdint>
#include <span>
#include <vector>

// A region is a list of bands, each a run of whole pixel rows [top, bottom) over which the
// region has the same spans: sorted, disjoint, non-touching half-open x intervals
// [x0, x1). Bands are sorted, do not overlap, and two touching bands never have equal
// spans; an empty region has no band. Coordinates stay inside the 16-bit plane
// (-32768 to 32767).
//
// Copies share one representation; every changing operation first makes this handle's
// representation private (MakeUnique), so a change never shows through another copy.
// Geometry arguments are converted by the 16-bit rule (ToMacRect, ToMacPoint): nothing
// here throws for odd input, an empty or reversed rectangle is the empty region. Memory
// exhaustion raises std::bad_alloc. Main thread only: reference counts are plain.
class qel_CRegion {
public:
    struct SBand {
        int32_t top = 0;
        int32_t bottom = 0;
        // Offset and number of x values (twice the number of spans) in the span list.
        uint32_t first = 0;
        uint32_t count = 0;
    };

    struct SRegionRep : qel_MRefCount {
        std::vector<SBand> bands;
        std::vector<int32_t> xs;
    };

    qel_CRegion();
    qel_CRegion(const qel_CRegion& other);
    qel_CRegion& operator=(const qel_CRegion& other);
    ~qel_CRegion();

    static qel_CRegion FromRect(const qel_CRect& rect);
    static qel_CRegion FromPixelRect(const qel_SPixelRect& rect);

    bool IsEmpty() const;
    // The bounding box; (0, 0, 0, 0) for the empty region.
    qel_CRect GetBounds() const;
    qel_SPixelRect GetPixelBounds() const;
    // A pixel test: the point converted by the 16-bit rule names pixel (h, v).
    bool Contains(const qel_CPoint& point) const;
    bool ContainsPixel(int32_t h, int32_t v) const;
    // True when the converted rectangle and the region share a pixel.
    bool IntersectsRect(const qel_CRect& rect) const;
    // True when the region is one rectangle (or empty).
    bool IsRectangular() const;
    bool Equals(const qel_CRegion& other) const;

    void Subtract(const qel_CRegion& other);
    void Unite(const qel_CRegion& other);
    void Intersect(const qel_CRegion& other);
    // Moves by the point's coordinates, each truncated toward zero by the 16-bit rule; what
    // would leave the plane is cut at its edge.
    void Offset(const qel_CPoint& delta);
    void OffsetPixels(int32_t dh, int32_t dv);
    void SetRect(const qel_CRect& rect);
    void SetPixelRect(const qel_SPixelRect& rect);
    void SetEmpty();
    // Builds a region row by row: adds row v with the given sorted, disjoint spans
    // (x0, x1 pairs). Rows must come in increasing order below every row added before;
    // a row out of order or with an odd number of values is ignored.
    void AppendRow(int32_t v, std::span<const int32_t> spans);

    // The bands and the spans of one band, for the drawing code.
    std::span<const SBand> GetBands() const;
    std::span<const int32_t> GetSpans(const SBand& band) const;
    // The band holding row v, or null.
    const SBand* FindBand(int32_t v) const;

    // Copy on write: gives this handle a representation of its own when another shares it.
    void MakeUnique();
    // Whether another handle shares this one's representation (for tests of sharing).
    bool IsShared() const;

private:
    void CombineWith(const qel_CRegion& other, int op);
    void Attach(SRegionRep* rep);
    void Release();

    SRegionRep* mRep = nullptr;
};
