/*
 * Scrolls a case table by moving its two headers and its body, and keeps a suitable position when
 * the table changes size. SetScrolledView looks up the three views, LinkScrolledView attaches them
 * to the scroller, and without all three the base handling applies. RememberHeaderExtents records
 * how wide and high the headers were and where their frames ended. ConstrainScrollPosition later
 * compares that record with the current extents, so the record must be renewed only after a change
 * has been dealt with, never before.
 */
#include "vl_CCaseTableScrollerView.h"

#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableView.h"
#include "vl_CCaseTableView.h"

#include <algorithm>
#include <cmath>

namespace {

// The bar scroller, telling the scroller view after each scroll so that it knows whether
// a header showed its end when the table next changes.
class CCaseTableScroller : public qel_CScrollBarScroller {
public:
    CCaseTableScroller(vl_CCaseTableScrollerView& view, std::unique_ptr<qel_CScrollInfo> horizontal,
                       std::unique_ptr<qel_CScrollInfo> vertical)
        : qel_CScrollBarScroller(std::move(horizontal), std::move(vertical)), mView(view)
    {
    }

    void ApplyScroll(const qel_CPoint& delta) override
    {
        // The base scrolls first: FrameEnd reads the views' origins, so a record taken earlier
        // would hold the old position.
        qel_CScrollBarScroller::ApplyScroll(delta);
        mView.RememberHeaderExtents();
    }

private:
    vl_CCaseTableScrollerView& mView;
};

double TableWidth(const qel_CTableView& view)
{
    // A view without a table or geometry counts as 0 wide, so callers need no check of their own.
    const qel_CTable* table = view.GetTable();
    return table != nullptr && table->GetGeometry() != nullptr ? table->GetGeometry()->GetTotalWidth() : 0.0;
}

double TableHeight(const qel_CTableView& view)
{
    const qel_CTable* table = view.GetTable();
    return table != nullptr && table->GetGeometry() != nullptr ? table->GetGeometry()->GetTotalHeight() : 0.0;
}

// Where the view's frame ends in its image along one axis.
double FrameEnd(qel_CView& view, bool horizontal)
{
    // The origin is subtracted, so a view 200 wide with an xOrigin of -50 ends at 250 in its
    // image.
    const qel_CCoordMapping& mapping = view.GetContentMapping();
    const qel_CPoint size = view.GetSize();
    return horizontal ? size.x - mapping.xOrigin : size.y - mapping.yOrigin;
}

}  // namespace

vl_CCaseTableScrollerView::vl_CCaseTableScrollerView(qel_CSuperView* superView, const qel_CRect& frame,
                                                     qel_FourCC viewId)
    : qel_CCorneredScrollerView(superView, frame, viewId, kWantHorizontalBar | kWantVerticalBar)
{
}

vl_CCaseTableScrollerView::~vl_CCaseTableScrollerView() = default;

std::unique_ptr<qel_CScrollInfo> vl_CCaseTableScrollerView::MakeHorizontalScrollInfo()
{
    return std::make_unique<qel_CTableScrollInfo>(kScrollHorizontal);
}

std::unique_ptr<qel_CScrollInfo> vl_CCaseTableScrollerView::MakeVerticalScrollInfo()
{
    return std::make_unique<qel_CTableScrollInfo>(kScrollVertical);
}

std::unique_ptr<qel_CScrollBarScroller> vl_CCaseTableScrollerView::MakeScroller(
    std::unique_ptr<qel_CScrollInfo> horizontal, std::unique_ptr<qel_CScrollInfo> vertical)
{
    return std::make_unique<CCaseTableScroller>(*this, std::move(horizontal), std::move(vertical));
}

void vl_CCaseTableScrollerView::SetScrolledView(qel_CView* view)
{
    // The old parts leave the scroll infos before the members are overwritten; afterwards nothing
    // here could name them.
    DetachParts();
    if (auto* table = dynamic_cast<vl_CCaseTableView*>(view); table != nullptr) {
        // All three views are taken or none, which is what HasParts tests.
        if (table->GetColumnHeaderView() != nullptr && table->GetRowHeaderView() != nullptr &&
            table->GetBodyView() != nullptr) {
            mColumnHeader = table->GetColumnHeaderView();
            mRowHeader = table->GetRowHeaderView();
            mBody = table->GetBodyView();
        }
    }
    // The parts are set by now, so a LinkScrolledView call made from the base finds them.
    qel_CCorneredScrollerView::SetScrolledView(view);
    RememberHeaderExtents();
}

void vl_CCaseTableScrollerView::LinkScrolledView()
{
    if (!HasParts()) {
        qel_CCorneredScrollerView::LinkScrolledView();
        return;
    }
    qel_CScroller* scroller = GetScroller();
    if (scroller == nullptr)
        return;
    // The first view of an axis gives its extents: the headers, since the column header
    // has the new-attribute column beyond the body's last one.
    scroller->AttachView(mColumnHeader, kScrollHorizontal);
    scroller->AttachView(mRowHeader, kScrollVertical);
    // Attached last, so that the body is the first view on neither axis.
    scroller->AttachView(mBody, kScrollHorizontal | kScrollVertical);
}

void vl_CCaseTableScrollerView::DetachParts()
{
    // Takes each part out of both infos, whichever axis it was attached to. Clearing the pointers
    // then makes HasParts false, which turns the other methods to their base or do-nothing path.
    if (qel_CScroller* scroller = GetScroller(); scroller != nullptr) {
        for (qel_CScrollInfo* info : {scroller->GetHorizontal(), scroller->GetVertical()}) {
            if (info == nullptr)
                continue;
            for (qel_CTableView* view : {mColumnHeader, mRowHeader, mBody})
                if (view != nullptr)
                    info->RemoveView(view);
        }
    }
    mColumnHeader = nullptr;
    mRowHeader = nullptr;
    mBody = nullptr;
}

void vl_CCaseTableScrollerView::OnSubviewRemoved(qel_CView* view)
{
    // Done ahead of the base call, while GetScrolledView can still be compared with the leaving
    // view.
    if (view != nullptr && view == GetScrolledView())
        DetachParts();
    qel_CCorneredScrollerView::OnSubviewRemoved(view);
}

void vl_CCaseTableScrollerView::RememberHeaderExtents()
{
    if (!HasParts())
        return;
    mColumnExtent = TableWidth(*mColumnHeader);
    mColumnFrameEnd = FrameEnd(*mColumnHeader, true);
    mRowExtent = TableHeight(*mRowHeader);
    mRowFrameEnd = FrameEnd(*mRowHeader, false);
}

void vl_CCaseTableScrollerView::ConstrainScrollPosition(qel_CPoint& position) const
{
    if (!HasParts() || GetScrolledView() == nullptr)
        return;
    // With an image 1000 wide, a row header of 60 and a body of 400, the x limit is 1000 - 60 -
    // 200 = 740.
    const qel_CPoint image = GetScrolledView()->GetPreferredSize();
    const qel_CPoint room = mBody->GetSize();
    // Views scroll by whole pixels: a limit between two would be missed by one.
    const double limitX = std::max(0.0, std::floor(image.x - TableWidth(*mRowHeader) - room.x / 2));
    const double limitY = std::max(0.0, std::floor(image.y - TableHeight(*mColumnHeader) - room.y / 2));
    position.x = std::min(position.x, limitX);
    position.y = std::min(position.y, limitY);

    // A header showed its end if its frame reached the recorded extent. If 900 wide columns ended
    // at 900 in a header of 400 and grow to 1000, x becomes at least 600. Columns narrower than
    // the header give a negative bound, which leaves a position of 0 or more as it is.
    const double columns = TableWidth(*mColumnHeader);
    if (columns != mColumnExtent && mColumnFrameEnd >= mColumnExtent)
        position.x = std::max(position.x, columns - mColumnHeader->GetSize().x);
    const double rows = TableHeight(*mRowHeader);
    if (rows != mRowExtent && mRowFrameEnd >= mRowExtent)
        position.y = std::max(position.y, rows - mRowHeader->GetSize().y);
}

void vl_CCaseTableScrollerView::AdjustScrollPosition(qel_CPoint& position)
{
    if (!HasParts())
        return;
    // The case table view hears of a table change before the header views do: bring their
    // extents up to date first, since the scroll infos read them to pin the new position.
    for (qel_CTableView* view : {mColumnHeader, mRowHeader, mBody})
        view->UpdateContentSize();
    // The recorded extents are still the old ones here, and the comparison with the new widths and
    // heights depends on that.
    ConstrainScrollPosition(position);
}

void vl_CCaseTableScrollerView::OnSubviewPreferredSizeChanged(qel_CView* view)
{
    // The base goes first, so that an adjustment it makes still sees the old record. Recording
    // earlier would make old and new extents equal, and a header's end would no longer be kept in
    // view.
    qel_CCorneredScrollerView::OnSubviewPreferredSizeChanged(view);
    if (view == GetScrolledView())
        RememberHeaderExtents();
}

void vl_CCaseTableScrollerView::SizeChanged(const qel_CPoint& oldSize)
{
    qel_CCorneredScrollerView::SizeChanged(oldSize);
    // Resizing moves the frame ends even when the table's extents stay the same.
    RememberHeaderExtents();
}
