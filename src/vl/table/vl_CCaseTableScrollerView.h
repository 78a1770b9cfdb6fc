// vl_CCaseTableScrollerView: the scroller of a case table frame; it scrolls the table's body
// and keeps the column header and the row header in step with it.
#pragma once

#include "qel_CScrollerView.h"

class qel_CTableView;

// Holds the case table view ('CTsv') at the room its bars leave, but never scrolls it: it
// scrolls the view's parts instead. The column header follows the body horizontally and the
// row header vertically, so names stay above their columns and case numbers beside their
// rows. Each axis steps by cells (a table scroll info) and takes its extents from the
// header of that axis, so the new-attribute column, which only the column header has,
// can be scrolled into view. The bars show while the whole table (headers and body) is
// larger than the room.
//
// When the table's image changes, the position is constrained (ConstrainScrollPosition):
// a table that shrank is pulled back so that at least half of the body's room shows cells,
// and a header that showed its end before rows or columns were added or removed keeps
// showing it. The scroller and the bars are owned as in the base; the header and body
// views are found in the scrolled view and not owned. Main thread only.
class vl_CCaseTableScrollerView : public qel_CCorneredScrollerView {
public:
    vl_CCaseTableScrollerView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId);
    ~vl_CCaseTableScrollerView() override;

    // The view should be a case table view with its subviews built; another view is
    // scrolled whole, as by the base.
    void SetScrolledView(qel_CView* view) override;
    std::unique_ptr<qel_CScrollInfo> MakeHorizontalScrollInfo() override;
    std::unique_ptr<qel_CScrollInfo> MakeVerticalScrollInfo() override;
    std::unique_ptr<qel_CScrollBarScroller> MakeScroller(std::unique_ptr<qel_CScrollInfo> horizontal,
                                                         std::unique_ptr<qel_CScrollInfo> vertical) override;
    // The column header and the body horizontally, the row header and the body vertically.
    void LinkScrolledView() override;
    void AdjustScrollPosition(qel_CPoint& position) override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    void OnSubviewPreferredSizeChanged(qel_CView* view) override;
    // The case table view going leaves the scroller without its parts.
    void OnSubviewRemoved(qel_CView* view) override;

    // Lowers each coordinate to the table's image extent less the header across it less
    // half the body's room (not below 0). Then, on an axis whose header changed its extent
    // while it showed its end, raises the coordinate to at least the new extent less the
    // room, so that the end stays in view. Nothing without the case table's parts.
    virtual void ConstrainScrollPosition(qel_CPoint& position) const;
    // Takes note of each header's image extent and of where its frame ends in the image;
    // the scroller calls it after every scroll.
    void RememberHeaderExtents();

    qel_CTableView* GetColumnHeaderView() const { return mColumnHeader; }
    qel_CTableView* GetRowHeaderView() const { return mRowHeader; }
    qel_CTableView* GetBodyView() const { return mBody; }

private:
    void DetachParts();
    bool HasParts() const { return mColumnHeader != nullptr && mRowHeader != nullptr && mBody != nullptr; }

    qel_CTableView* mColumnHeader = nullptr;
    qel_CTableView* mRowHeader = nullptr;
    qel_CTableView* mBody = nullptr;
    // As last seen: the column header's width and where its frame ends, the row header's
    // height and where its frame ends (image coordinates).
    double mColumnExtent = 0;
    double mColumnFrameEnd = 0;
    double mRowExtent = 0;
    double mRowFrameEnd = 0;
};
