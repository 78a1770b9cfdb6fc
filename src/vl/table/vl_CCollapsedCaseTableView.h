// vl_CCollapsedCaseTableView: what a case table frame shows while collapsed, and where a
// collection dropped on the collapsed table lands.
#pragma once

#include "qel_MDroppable.h"
#include "vl_CCollapsedView.h"

class vl_CCaseTableView;

// The engine frames' collapsed view (the table's icon and source name) standing in for
// the full case table view as a drop target: a component dropped on it becomes the
// table's source exactly as when it is dropped on the open table (the same formats, the
// same refusal of a drag from the table itself, the content's undoable set-source command
// or its alert). The full view is not owned; the frame keeps it, hidden, while collapsed,
// and it must outlive this view. Without a full view nothing is accepted. Main thread.
class vl_CCollapsedCaseTableView : public vl_CCollapsedView, public qel_MDroppableView {
public:
    vl_CCollapsedCaseTableView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                               int32_t appearanceKind, vl_CComponent* holder, vl_CCaseTableView* tableView);

    void GetAcceptableFormats(std::vector<qel_FourCC>& codes) override;
    bool CanAcceptDrag(qel_CDragClient& drag) override;
    // The full view's command: it sets the source itself and answers none.
    qel_CCommand* MakeDropCommand(qel_CReadStream& stream, qel_FourCC code) override;
    qel_MCommandOwner* GetCommandOwner() const override { return vl_CCollapsedView::GetCommandOwner(); }

private:
    vl_CCaseTableView* mTableView;
};
