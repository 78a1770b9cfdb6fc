// vl_CVisibleCaseAppearances: the cases a collection box has drawn, with their shapes, so
// that the box draws, hit-tests and redraws only what meets the area it shows.
#pragma once

#include "qel_CRect.h"
#include "vl_CCaseAppearance.h"

#include <cstdint>
#include <deque>

class qel_CGraphicsContext;
class qel_CIndexSet;
class qel_CPoint;
class vl_CCaseDataFilter;
class vl_CCollection;
class vl_CCollectionAppearances;

// The drawing API of collection boxes. A box draws the cases within a rectangle with
// DrawCasesIn(context, rect) (or SetVisibleRect then Draw); it finds the case under the
// mouse with CaseAt and the cases under a marquee with CollectCasesIn, sizes its content
// from GetContentBounds, and maps its collection's notifications onto InvalidateAll,
// RemoveCases, UpdateCases, UpdateFilter, InsertCases and UpdateSelection, after which it
// invalidates GetDirtyBounds and calls ClearDirty.
//
// Only cases whose appearance meets the visible rectangle get a record and a built shape
// (the live list, sorted by case index); a change costs the changed cases only, never a
// pass over every case, except GetContentBounds after a change and UpdateFilter's pass over the live
// records. The dirty list keeps copies of the records whose old and new areas need
// redrawing. The collection, the filter (may be null: every case passes) and the
// appearances are not owned and must outlive the cache. One per collection box view,
// owned by it; main thread.
class vl_CVisibleCaseAppearances {
public:
    vl_CVisibleCaseAppearances(vl_CCollection& collection, const vl_CCaseDataFilter* filter,
                               vl_CCollectionAppearances& appearances);
    ~vl_CVisibleCaseAppearances();
    vl_CVisibleCaseAppearances(const vl_CVisibleCaseAppearances&) = delete;
    vl_CVisibleCaseAppearances& operator=(const vl_CVisibleCaseAppearances&) = delete;

    // SetVisibleRect(rect), then Draw: the box's whole drawing of its cases.
    void DrawCasesIn(qel_CGraphicsContext& context, const qel_CRect& rect);
    // The live records that meet the context's clip rectangle, by increasing case index
    // (later cases on top).
    void Draw(qel_CGraphicsContext& context) const;
    // The last live record whose shape is hit; -1 when none.
    int32_t CaseAt(qel_CGraphicsContext& context, const qel_CPoint& point) const;
    // Empties the set, then adds every live case whose bounds meet the rectangle.
    void CollectCasesIn(const qel_CRect& rect, qel_CIndexSet& cases) const;
    // The union of every case's bounds (all cases, not only the live ones), as the
    // appearances keep it between changes.
    void GetContentBounds(qel_CRect& out) const;
    // The area a box scrolls over for content bounds: 16 more to the left, top and
    // bottom (none to the right), always including the box's origin.
    static qel_CRect ImageRectFor(const qel_CRect& content);
    // ImageRectFor(GetContentBounds).
    qel_CRect GetImageRect() const;

    // Builds records for cases that come into view; drops those more than 50 units
    // outside. Nothing for the rectangle already stored.
    void SetVisibleRect(const qel_CRect& rect);
    const qel_CRect& GetVisibleRect() const { return mVisible; }
    // Hidden (false): everything live becomes dirty and the visible rectangle is cleared.
    void Reset(bool shown);
    void InvalidateAll();
    void InsertCases(int32_t first, int32_t count);
    void RemoveCases(int32_t first, int32_t count);
    void UpdateCase(int32_t i);
    void UpdateCases(int32_t first, int32_t count);
    void UpdateSelection(int32_t first, int32_t count);
    void UpdateFilter();
    // The union of the dirty records' bounds (cleared when none).
    void GetDirtyBounds(qel_CRect& out) const;
    void ClearDirty() { mDirty.clear(); }

    const std::deque<vl_CCaseAppearance>& GetLive() const { return mLive; }
    size_t GetDirtyCount() const { return mDirty.size(); }

private:
    using Live = std::deque<vl_CCaseAppearance>;
    bool IsShown(int32_t i) const;
    Live::iterator Find(int32_t i);
    Live::const_iterator Find(int32_t i) const;
    bool Passes(int32_t i) const;
    void Insert(vl_CCaseAppearance record);
    // UpdateCase for a case whose bounds do (visible) or do not meet the visible rectangle.
    void UpdateCase(int32_t i, bool visible);
    void AddVisible(const qel_CRect& rect);
    void DropOutside(const qel_CRect& rect);
    void SetCaseSelected(int32_t i, bool selected);

    vl_CCollection& mCollection;
    const vl_CCaseDataFilter* mFilter;
    vl_CCollectionAppearances& mAppearances;
    Live mLive;
    std::deque<vl_CCaseAppearance> mDirty;
    qel_CRect mVisible;
};
