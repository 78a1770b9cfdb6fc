/*
 * Stores a pixel region as bands of rows over one list of x edges, and combines, tests and moves
 * such regions. Set operations go through CombineWith to Combine, which cuts both operands into
 * common row strips, merges the edges of each strip with CombineSpans and lets AppendBand write
 * the result in one normal form. The queries depend on that form. Handles share a counted
 * representation, so code that edits bands or xs in place must call MakeUnique first.
 */
#include "qel_CRegion.h"

#include <algorithm>
#include <utility>

namespace {

using SBand = qel_CRegion::SBand;
using SRegionRep = qel_CRegion::SRegionRep;

constexpr int32_t kPlaneMin = -32768;
constexpr int32_t kPlaneMax = 32767;

// Carries over only the geometry; the reference state is that of a new object. No reference is
// taken here, so the caller must hand the result to Attach.
SRegionRep* CopyRep(const SRegionRep& rep)
{
    auto* copy = new SRegionRep;
    copy->bands = rep.bands;
    copy->xs = rep.xs;
    return copy;
}

// Keeps the normal form: empty strips are dropped, and a strip that continues the last band with
// the same spans only lengthens it. Strips must arrive from top to bottom. With [0, 4) holding {2,
// 9}, adding [4, 6) with {2, 9} gives one band [0, 6); with {2, 8} it gives a second band whose
// first is 2.
void AppendBand(SRegionRep& out, int32_t top, int32_t bottom, std::span<const int32_t> spans)
{
    if (spans.empty() || top >= bottom) {
        return;
    }
    if (!out.bands.empty()) {
        SBand& last = out.bands.back();
        if (last.bottom == top && last.count == spans.size() &&
            std::equal(spans.begin(), spans.end(), out.xs.begin() + last.first)) {
            last.bottom = bottom;
            return;
        }
    }
    out.bands.push_back(SBand{top, bottom, static_cast<uint32_t>(out.xs.size()), static_cast<uint32_t>(spans.size())});
    out.xs.insert(out.xs.end(), spans.begin(), spans.end());
}

enum class EOp { kUnion, kIntersect, kDifference };

bool Inside(EOp op, bool inA, bool inB)
{
    switch (op) {
    case EOp::kUnion:
        return inA || inB;
    case EOp::kIntersect:
        return inA && inB;
    case EOp::kDifference:
        return inA && !inB;
    }
    return false;
}

// Sweeps the edges of two span lists in x order; an x where both lists have edges is
// handled at once, so touching spans merge and zero-width ones vanish.
void CombineSpans(std::span<const int32_t> a, std::span<const int32_t> b, EOp op, std::vector<int32_t>& out)
{
    out.clear();
    size_t ia = 0;
    size_t ib = 0;
    bool inA = false;
    bool inB = false;
    bool inside = false;
    while (ia < a.size() || ib < b.size()) {
        int32_t x = kPlaneMax + 1;
        if (ia < a.size()) {
            x = a[ia];
        }
        if (ib < b.size()) {
            x = std::min(x, b[ib]);
        }
        while (ia < a.size() && a[ia] == x) {
            inA = !inA;
            ++ia;
        }
        while (ib < b.size() && b[ib] == x) {
            inB = !inB;
            ++ib;
        }
        const bool now = Inside(op, inA, inB);
        // An edge is written only when the answer flips. For a union of {0, 5} and {5, 9}, the
        // step at x = 5 leaves a and enters b together, so inside stays true and the result is {0,
        // 9}.
        if (now != inside) {
            out.push_back(x);
            inside = now;
        }
    }
}

std::span<const int32_t> BandSpans(const SRegionRep& rep, const SBand& band)
{
    return std::span<const int32_t>(rep.xs.data() + band.first, band.count);
}

// Between two neighbouring y values neither operand changes its spans, so each strip needs one
// span merge. out must start empty and be separate from a and b, since strips are appended while
// both are read; a and b may be the same object.
void Combine(const SRegionRep& a, const SRegionRep& b, EOp op, SRegionRep& out)
{
    std::vector<int32_t> ys;
    ys.reserve(2 * (a.bands.size() + b.bands.size()));
    for (const SBand& band : a.bands) {
        ys.push_back(band.top);
        ys.push_back(band.bottom);
    }
    for (const SBand& band : b.bands) {
        ys.push_back(band.top);
        ys.push_back(band.bottom);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    std::vector<int32_t> spans;
    size_t ia = 0;
    size_t ib = 0;
    for (size_t k = 0; k + 1 < ys.size(); ++k) {
        const int32_t y0 = ys[k];
        const int32_t y1 = ys[k + 1];
        while (ia < a.bands.size() && a.bands[ia].bottom <= y0) {
            ++ia;
        }
        while (ib < b.bands.size() && b.bands[ib].bottom <= y0) {
            ++ib;
        }
        std::span<const int32_t> sa;
        std::span<const int32_t> sb;
        // In a gap the next band starts below y0; the span list then stays empty and the strip
        // counts as outside this operand.
        if (ia < a.bands.size() && a.bands[ia].top <= y0) {
            sa = BandSpans(a, a.bands[ia]);
        }
        if (ib < b.bands.size() && b.bands[ib].top <= y0) {
            sb = BandSpans(b, b.bands[ib]);
        }
        CombineSpans(sa, sb, op, spans);
        AppendBand(out, y0, y1, spans);
    }
}

int32_t ClampToPlane(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, kPlaneMin, kPlaneMax));
}

} // namespace

qel_CRegion::qel_CRegion()
{
    Attach(new SRegionRep);
}

qel_CRegion::qel_CRegion(const qel_CRegion& other)
{
    Attach(other.mRep);
}

qel_CRegion& qel_CRegion::operator=(const qel_CRegion& other)
{
    // Take the new reference first: assigning a region to itself must not free it.
    SRegionRep* incoming = other.mRep;
    SRegionRep* old = mRep;
    Attach(incoming);
    if (old->RemoveReference() == 0) {
        delete old;
    }
    return *this;
}

qel_CRegion::~qel_CRegion()
{
    Release();
}

// Takes a reference for this handle without dropping the one mRep held, so callers must keep or
// settle the old pointer themselves. A representation that is not shareable and already in use is
// copied, so the pointer stored may differ from the one passed.
void qel_CRegion::Attach(SRegionRep* rep)
{
    if (!rep->IsShareable() && rep->GetRefCount() > 0) {
        rep = CopyRep(*rep);
    }
    rep->AddReference();
    mRep = rep;
}

void qel_CRegion::Release()
{
    if (mRep != nullptr && mRep->RemoveReference() == 0) {
        delete mRep;
    }
    mRep = nullptr;
}

void qel_CRegion::MakeUnique()
{
    if (mRep->GetRefCount() > 1) {
        SRegionRep* copy = CopyRep(*mRep);
        // The count was above 1, so another handle still holds the old representation and the
        // result needs no test for zero.
        mRep->RemoveReference();
        mRep = nullptr;
        Attach(copy);
    }
}

bool qel_CRegion::IsShared() const
{
    return mRep->GetRefCount() > 1;
}

qel_CRegion qel_CRegion::FromRect(const qel_CRect& rect)
{
    return FromPixelRect(rect.ToMacRect());
}

qel_CRegion qel_CRegion::FromPixelRect(const qel_SPixelRect& rect)
{
    qel_CRegion region;
    region.SetPixelRect(rect);
    return region;
}

bool qel_CRegion::IsEmpty() const
{
    return mRep->bands.empty();
}

qel_SPixelRect qel_CRegion::GetPixelBounds() const
{
    if (mRep->bands.empty()) {
        return qel_SPixelRect{};
    }
    int32_t left = kPlaneMax;
    int32_t right = kPlaneMin;
    // Spans are sorted, so the first and last x values of a band are its extremes. No band is
    // stored without spans, which keeps the index count - 1 valid.
    for (const SBand& band : mRep->bands) {
        left = std::min(left, mRep->xs[band.first]);
        right = std::max(right, mRep->xs[band.first + band.count - 1]);
    }
    return qel_SPixelRect{static_cast<int16_t>(mRep->bands.front().top), static_cast<int16_t>(left),
                          static_cast<int16_t>(mRep->bands.back().bottom), static_cast<int16_t>(right)};
}

qel_CRect qel_CRegion::GetBounds() const
{
    return qel_CRect::FromMacRect(GetPixelBounds());
}

// Searches for the first band whose bottom is past v, then checks for a gap. With bands [0, 10)
// and [20, 30), v = 10 finds the second band, whose top 20 is past v, so the answer is null.
const qel_CRegion::SBand* qel_CRegion::FindBand(int32_t v) const
{
    const auto& bands = mRep->bands;
    const auto it = std::upper_bound(bands.begin(), bands.end(), v,
                                     [](int32_t value, const SBand& band) { return value < band.bottom; });
    if (it == bands.end() || it->top > v) {
        return nullptr;
    }
    return &*it;
}

bool qel_CRegion::ContainsPixel(int32_t h, int32_t v) const
{
    const SBand* band = FindBand(v);
    if (band == nullptr) {
        return false;
    }
    const std::span<const int32_t> spans = GetSpans(*band);
    // The number of edges at or left of h is odd inside a span.
    const auto edges = std::upper_bound(spans.begin(), spans.end(), h) - spans.begin();
    // With spans {2, 5, 8, 10}, h = 4 has one edge at or before it and is inside; h = 5 has two
    // and is outside, as right edges are exclusive.
    return (edges % 2) == 1;
}

bool qel_CRegion::Contains(const qel_CPoint& point) const
{
    const qel_SPixelPoint pixel = point.ToMacPoint();
    return ContainsPixel(pixel.h, pixel.v);
}

bool qel_CRegion::IntersectsRect(const qel_CRect& rect) const
{
    const qel_SPixelRect r = rect.ToMacRect();
    if (r.left >= r.right || r.top >= r.bottom) {
        return false;
    }
    for (const SBand& band : mRep->bands) {
        if (band.bottom <= r.top || band.top >= r.bottom) {
            continue;
        }
        const std::span<const int32_t> spans = GetSpans(band);
        for (size_t i = 0; i + 1 < spans.size(); i += 2) {
            if (spans[i] < r.right && spans[i + 1] > r.left) {
                return true;
            }
        }
    }
    return false;
}

bool qel_CRegion::IsRectangular() const
{
    return mRep->bands.size() <= 1 && (mRep->bands.empty() || mRep->bands.front().count == 2);
}

// Comparing band by band is enough because equal pixel sets have equal bands in the normal form.
// The first offsets are left out, as they only locate the x values.
bool qel_CRegion::Equals(const qel_CRegion& other) const
{
    if (mRep == other.mRep) {
        return true;
    }
    const auto& a = mRep->bands;
    const auto& b = other.mRep->bands;
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].top != b[i].top || a[i].bottom != b[i].bottom) {
            return false;
        }
        const auto sa = GetSpans(a[i]);
        const auto sb = other.GetSpans(b[i]);
        if (!std::equal(sa.begin(), sa.end(), sb.begin(), sb.end())) {
            return false;
        }
    }
    return true;
}

void qel_CRegion::Subtract(const qel_CRegion& other)
{
    CombineWith(other, static_cast<int>(EOp::kDifference));
}

void qel_CRegion::Unite(const qel_CRegion& other)
{
    CombineWith(other, static_cast<int>(EOp::kUnion));
}

void qel_CRegion::Intersect(const qel_CRegion& other)
{
    CombineWith(other, static_cast<int>(EOp::kIntersect));
}

void qel_CRegion::CombineWith(const qel_CRegion& other, int op)
{
    // Built aside first: other may share this representation.
    SRegionRep result;
    Combine(*mRep, *other.mRep, static_cast<EOp>(op), result);
    MakeUnique();
    mRep->bands = std::move(result.bands);
    mRep->xs = std::move(result.xs);
}

void qel_CRegion::Offset(const qel_CPoint& delta)
{
    const qel_SPixelPoint d = delta.ToMacPoint();
    OffsetPixels(d.h, d.v);
}

void qel_CRegion::OffsetPixels(int32_t dh, int32_t dv)
{
    if ((dh == 0 && dv == 0) || IsEmpty()) {
        return;
    }
    MakeUnique();
    bool clamped = false;
    for (SBand& band : mRep->bands) {
        const int32_t top = ClampToPlane(int64_t{band.top} + dv);
        const int32_t bottom = ClampToPlane(int64_t{band.bottom} + dv);
        clamped = clamped || top != band.top + dv || bottom != band.bottom + dv;
        band.top = top;
        band.bottom = bottom;
    }
    for (int32_t& x : mRep->xs) {
        const int32_t moved = ClampToPlane(int64_t{x} + dh);
        clamped = clamped || moved != x + dh;
        x = moved;
    }
    // An uncut shift keeps order and distances, so the normal form holds. A cut can also make
    // touching bands equal: [0, 5) above [0, 7), moved right by 32765, both become [32765, 32767)
    // and must merge.
    if (clamped) {
        // Cutting at the plane's edge can leave empty bands and spans: rebuild.
        CombineWith(qel_CRegion(), static_cast<int>(EOp::kUnion));
    }
}

void qel_CRegion::SetRect(const qel_CRect& rect)
{
    SetPixelRect(rect.ToMacRect());
}

void qel_CRegion::SetPixelRect(const qel_SPixelRect& rect)
{
    MakeUnique();
    mRep->bands.clear();
    mRep->xs.clear();
    if (rect.left < rect.right && rect.top < rect.bottom) {
        mRep->bands.push_back(SBand{rect.top, rect.bottom, 0, 2});
        mRep->xs = {rect.left, rect.right};
    }
}

void qel_CRegion::SetEmpty()
{
    MakeUnique();
    mRep->bands.clear();
    mRep->xs.clear();
}

void qel_CRegion::AppendRow(int32_t v, std::span<const int32_t> spans)
{
    // Row v occupies [v, v + 1), so v = 32767 is refused: its bottom would leave the plane. Empty
    // spans pass this test, and AppendBand then adds nothing. The x values are stored as given.
    if (spans.size() % 2 != 0 || v < kPlaneMin || v >= kPlaneMax ||
        (!mRep->bands.empty() && v < mRep->bands.back().bottom)) {
        return;
    }
    MakeUnique();
    AppendBand(*mRep, v, v + 1, spans);
}

std::span<const qel_CRegion::SBand> qel_CRegion::GetBands() const
{
    return mRep->bands;
}

// The band must come from this region, since its first indexes this region's xs. The view lasts
// only until that x list changes or is freed.
std::span<const int32_t> qel_CRegion::GetSpans(const SBand& band) const
{
    return BandSpans(*mRep, band);
}
