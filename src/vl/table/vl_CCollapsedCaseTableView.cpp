/*
 * Answers the drop questions of a collapsed case table (formats, acceptance, command) by passing
 * them on to the full table view, with an answer of its own where there is no such view.
 */
#include "vl_CCollapsedCaseTableView.h"

#include "vl_CCaseTableView.h"

vl_CCollapsedCaseTableView::vl_CCollapsedCaseTableView(qel_CSuperView* superView, const qel_CRect& frame,
                                                       qel_FourCC viewId, int32_t appearanceKind,
                                                       vl_CComponent* holder, vl_CCaseTableView* tableView)
    : vl_CCollapsedView(superView, frame, viewId, appearanceKind, holder), mTableView(tableView)
{
}

void vl_CCollapsedCaseTableView::GetAcceptableFormats(std::vector<qel_FourCC>& codes)
{
    // Without a table view the list stays as the caller passed it: nothing is added or cleared.
    if (mTableView != nullptr)
        mTableView->GetAcceptableFormats(codes);
}

bool vl_CCollapsedCaseTableView::CanAcceptDrag(qel_CDragClient& drag)
{
    // A drag out of this frame's own table (its attributes) is the table's to refuse.
    return mTableView != nullptr && mTableView->CanAcceptDrag(drag) && !IsDragFromSameViewOrSubview(drag);
}

qel_CCommand* vl_CCollapsedCaseTableView::MakeDropCommand(qel_CReadStream& stream, qel_FourCC code)
{
    // The test for a drag from the table itself is made in CanAcceptDrag and not repeated here.
    return mTableView != nullptr ? mTableView->MakeDropCommand(stream, code) : nullptr;
}
