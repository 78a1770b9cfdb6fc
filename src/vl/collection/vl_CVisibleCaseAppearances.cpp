/*
 * Keeps drawable records for the cases in or near the visible rectangle and notes what has to be
 * redrawn. The records in mLive stay sorted by case index, which the binary search, the drawing
 * order and the renumbering all rely on. Scrolling adds and drops records through SetVisibleRect,
 * while changes to cases, selection or filter update them and append copies to mDirty.
 * GetDirtyBounds unites the bounds of those copies, so a case that moved is covered at its old and
 * its new place.
 */
#include "vl_CVisibleCaseAppearances.h"

#include "qel_CGraphicsContext.h"
#include "qel_CIndexSet.h"
#include "qel_CShape.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CCaseIterator.h"
#include "vl_CCollection.h"
#include "vl_CCollectionAppearances.h"

#include <algorithm>
#include <vector>

namespace {

// Records this far outside the visible rectangle stay built, so that scrolling back a
// little does not rebuild them.
constexpr double kKeepMargin = 50;

} // namespace

vl_CVisibleCaseAppearances::vl_CVisibleCaseAppearances(vl_CCollection& collection, const vl_CCaseDataFilter* filter,
                                                       vl_CCollectionAppearances& appearances)
    : mCollection(collection), mFilter(filter), mAppearances(appearances)
{
}

vl_CVisibleCaseAppearances::~vl_CVisibleCaseAppearances() = default;

vl_CVisibleCaseAppearances::Live::iterator vl_CVisibleCaseAppearances::Find(int32_t i)
{
    // Gives the first record whose index is not below i, which need not be case i. With records 2,
    // 5 and 9, Find(5) gives 5 but Find(6) gives 9, so callers compare the index before using the
    // record as that case.
    return std::lower_bound(mLive.begin(), mLive.end(), i,
                            [](const vl_CCaseAppearance& record, int32_t index) { return record.GetCaseIndex() < index; });
}

vl_CVisibleCaseAppearances::Live::const_iterator vl_CVisibleCaseAppearances::Find(int32_t i) const
{
    return std::lower_bound(mLive.begin(), mLive.end(), i,
                            [](const vl_CCaseAppearance& record, int32_t index) { return record.GetCaseIndex() < index; });
}

bool vl_CVisibleCaseAppearances::IsShown(int32_t i) const
{
    const auto it = Find(i);
    return it != mLive.end() && it->GetCaseIndex() == i;
}

bool vl_CVisibleCaseAppearances::Passes(int32_t i) const
{
    // Without a filter every case counts as enabled.
    return mFilter == nullptr || mFilter->ShowsUpstreamCase(i);
}

// Expects that the case has no record yet; a second one for the same index would not be rejected.
void vl_CVisibleCaseAppearances::Insert(vl_CCaseAppearance record)
{
    const int32_t i = record.GetCaseIndex();
    const bool selected = mCollection.IsSelected(i);
    if (selected != record.IsSelected()) {
        record.SetSelected(selected);
        // The dirty entry is a copy and must be taken before the record is moved into mLive below.
        mDirty.push_back(record);
    }
    const bool enabled = Passes(i);
    if (enabled != record.IsEnabled()) {
        record.SetEnabled(enabled);
        mDirty.push_back(record);
    }
    // A case behind the last record is appended without a search; others go to their sorted place.
    if (mLive.empty() || mLive.back().GetCaseIndex() < i)
        mLive.push_back(std::move(record));
    else
        mLive.insert(Find(i), std::move(record));
}

void vl_CVisibleCaseAppearances::AddVisible(const qel_CRect& rect)
{
    mAppearances.ForEachBounds(0, mCollection.GetCaseCount(), [&](int32_t i, const qel_CRect& bounds) {
        // IsShown is needed because records kept in the margin may come back into view and would
        // otherwise be added twice. The shape is made only for a case that passes both tests.
        if (vl_CCollectionAppearances::BoundsMeet(bounds, rect) && !IsShown(i))
            Insert(vl_CCaseAppearance(i, mAppearances.MakeShape(i)));
    });
}

void vl_CVisibleCaseAppearances::DropOutside(const qel_CRect& rect)
{
    std::erase_if(mLive, [&](const vl_CCaseAppearance& record) {
        return !mAppearances.Intersects(record.GetCaseIndex(), rect);
    });
}

void vl_CVisibleCaseAppearances::SetVisibleRect(const qel_CRect& rect)
{
    if (rect.left == mVisible.left && rect.top == mVisible.top && rect.right == mVisible.right &&
        rect.bottom == mVisible.bottom)
        return;
    // A rectangle inside the old one can bring no new case into view, so the pass over all bounds
    // is skipped.
    if (!mVisible.ContainsRect(rect))
        AddVisible(rect);
    if (!rect.ContainsRect(mVisible)) {
        qel_CRect kept = rect;
        // Negative insets enlarge the rectangle. For a visible height from 100 to 300, records
        // that meet 50 to 350 stay.
        kept.Inset(-kKeepMargin, -kKeepMargin, -kKeepMargin, -kKeepMargin);
        DropOutside(kept);
    }
    mVisible = rect;
}

void vl_CVisibleCaseAppearances::DrawCasesIn(qel_CGraphicsContext& context, const qel_CRect& rect)
{
    // Records for the rectangle must exist before Draw, which goes through mLive alone and builds
    // nothing.
    SetVisibleRect(rect);
    Draw(context);
}

void vl_CVisibleCaseAppearances::Draw(qel_CGraphicsContext& context) const
{
    const qel_CRect clip = context.GetClipRect();
    for (const vl_CCaseAppearance& record : mLive) {
        if (record.IntersectsRect(clip))
            record.Draw(context);
    }
}

int32_t vl_CVisibleCaseAppearances::CaseAt(qel_CGraphicsContext& context, const qel_CPoint& point) const
{
    // Draw goes up through the indexes, so where cases overlap the highest lies on top; searching
    // backwards finds that one first.
    for (auto it = mLive.rbegin(); it != mLive.rend(); ++it) {
        if (it->HitTest(context, point))
            return it->GetCaseIndex();
    }
    return -1;
}

void vl_CVisibleCaseAppearances::CollectCasesIn(const qel_CRect& rect, qel_CIndexSet& cases) const
{
    cases.Clear();
    for (const vl_CCaseAppearance& record : mLive) {
        if (record.IntersectsRect(rect))
            cases.Add(record.GetCaseIndex());
    }
}

void vl_CVisibleCaseAppearances::GetContentBounds(qel_CRect& out) const
{
    out = mAppearances.GetContentBounds();
}

qel_CRect vl_CVisibleCaseAppearances::ImageRectFor(const qel_CRect& content)
{
    // Room for an icon half outside the content on the left and top, and for the caption
    // under the lowest case; the right edge gets no margin.
    constexpr double kMargin = 16;
    // The zeros keep the origin inside the image. Content from (40, 10) to (300, 200) gives left
    // 0, as 24 is above 0, top -6, right 300 and bottom 216.
    return qel_CRect(std::min(content.left - kMargin, 0.0), std::min(content.top - kMargin, 0.0),
                     std::max(content.right, 0.0), std::max(content.bottom + kMargin, 0.0));
}

qel_CRect vl_CVisibleCaseAppearances::GetImageRect() const
{
    qel_CRect content;
    GetContentBounds(content);
    return ImageRectFor(content);
}

void vl_CVisibleCaseAppearances::SetCaseSelected(int32_t i, bool selected)
{
    const auto it = Find(i);
    // A case without a record needs nothing here, as Insert reads its selection when it comes into
    // view.
    if (it == mLive.end() || it->GetCaseIndex() != i || it->IsSelected() == selected)
        return;
    it->SetSelected(selected);
    mDirty.push_back(*it);
}

void vl_CVisibleCaseAppearances::UpdateSelection(int32_t first, int32_t count)
{
    for (int32_t i = first; i < first + count; ++i)
        SetCaseSelected(i, mCollection.IsSelected(i));
}

void vl_CVisibleCaseAppearances::UpdateFilter()
{
    for (vl_CCaseAppearance& record : mLive) {
        const bool enabled = Passes(record.GetCaseIndex());
        if (enabled != record.IsEnabled()) {
            record.SetEnabled(enabled);
            mDirty.push_back(record);
        }
    }
}

void vl_CVisibleCaseAppearances::InvalidateAll()
{
    // Copied to the dirty list before clearing, so the area the records covered is still known for
    // redrawing.
    mDirty.insert(mDirty.end(), mLive.begin(), mLive.end());
    mLive.clear();
}

void vl_CVisibleCaseAppearances::Reset(bool shown)
{
    if (shown)
        return;
    InvalidateAll();
    // With an empty rectangle InsertCases and UpdateCases take their short paths until a new
    // visible rectangle is set.
    mVisible = qel_CRect();
}

void vl_CVisibleCaseAppearances::RemoveCases(int32_t first, int32_t count)
{
    // Backwards, so the loop can stop at the first record below the range. Removing 2 cases from 4
    // with records 2, 5 and 7: 7 becomes 5, the old 5 is marked -1, and 2 ends the loop.
    for (auto it = mLive.rbegin(); it != mLive.rend() && it->GetCaseIndex() >= first; ++it) {
        if (it->GetCaseIndex() > first + count - 1) {
            it->SetCaseIndex(it->GetCaseIndex() - count);
        } else {
            mDirty.push_back(*it);
            it->SetCaseIndex(-1);
        }
    }
    // The marks break the sorted order, so they must go before anything calls Find again.
    std::erase_if(mLive, [](const vl_CCaseAppearance& record) { return record.GetCaseIndex() == -1; });
}

void vl_CVisibleCaseAppearances::InsertCases(int32_t first, int32_t count)
{
    // Renumbering comes first, to free the new indexes and keep Find valid. Inserting 2 cases at 3
    // with records 2 and 5 turns 5 into 7, and the new 3 and 4 fit between.
    for (auto it = mLive.rbegin(); it != mLive.rend() && it->GetCaseIndex() >= first; ++it)
        it->SetCaseIndex(it->GetCaseIndex() + count);
    // Nothing meets an empty rectangle (a box not drawn yet), so no case needs its bounds.
    if (mVisible.IsEmpty())
        return;
    mAppearances.ForEachBounds(first, count, [&](int32_t i, const qel_CRect& bounds) {
        if (!vl_CCollectionAppearances::BoundsMeet(bounds, mVisible))
            return;
        Insert(vl_CCaseAppearance(i, mAppearances.MakeShape(i)));
        // Insert notes a record only when its selected or enabled state had to change, so a new
        // case is added here in any event.
        mDirty.push_back(*Find(i));
    });
}

void vl_CVisibleCaseAppearances::UpdateCase(int32_t i)
{
    UpdateCase(i, mAppearances.Intersects(i, mVisible));
}

void vl_CVisibleCaseAppearances::UpdateCase(int32_t i, bool visible)
{
    const bool shown = IsShown(i);
    if (!shown && !visible)
        return;
    // For a case without a record this is the place where one has to be inserted to keep the
    // order.
    auto it = Find(i);
    if (!visible) {
        mDirty.push_back(*it);
        mLive.erase(it);
        return;
    }
    if (shown) {
        // The old look is noted before the shape is replaced, the new one at the end; both areas
        // need redrawing when the case has moved.
        mDirty.push_back(*it);
    } else {
        vl_CCaseAppearance record;
        record.SetCaseIndex(i);
        it = mLive.insert(it, record);
    }
    it->SetShape(mAppearances.MakeShape(i));
    it->SetSelected(mCollection.IsSelected(i));
    it->SetEnabled(Passes(i));
    mDirty.push_back(*it);
}

void vl_CVisibleCaseAppearances::UpdateCases(int32_t first, int32_t count)
{
    if (mVisible.IsEmpty()) {
        // No case meets an empty rectangle: only the shown ones of the range have to go.
        std::vector<int32_t> shown;
        // The indexes are gathered first because UpdateCase erases from mLive, which would
        // invalidate the iterator of this loop.
        for (auto it = Find(first); it != mLive.end() && it->GetCaseIndex() < first + count; ++it)
            shown.push_back(it->GetCaseIndex());
        for (const int32_t i : shown)
            UpdateCase(i, false);
        return;
    }
    mAppearances.ForEachBounds(first, count, [&](int32_t i, const qel_CRect& bounds) {
        UpdateCase(i, vl_CCollectionAppearances::BoundsMeet(bounds, mVisible));
    });
}

void vl_CVisibleCaseAppearances::GetDirtyBounds(qel_CRect& out) const
{
    // Starts from an empty rectangle, which is also the answer when nothing is dirty. The list is
    // left as it is.
    out = qel_CRect();
    for (const vl_CCaseAppearance& record : mDirty)
        out.Union(record.GetBounds());
}
