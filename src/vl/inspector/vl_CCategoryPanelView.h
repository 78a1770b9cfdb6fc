// vl_CCategoryPanelView: the Categories panel's view: the table of a collection's category
// sets under its column header.
#pragma once

#include "qel_MNotifier.h"
#include "vl_CInspectAttributesView.h"

class qel_CScrollerView;
class vl_CCategoryPanelModel;
class vl_CCategoryTableModel;
class vl_CCategoryTableView;
class vl_CInspectorColHeaderView;

// The header ('colv') across the top, the scrolled table ('ScVw' holding 'tabl') below it
// down to 12 units above the bottom, the last column stretched to the width, on the darker
// green of the inspector's headers. Its handlers: the table's keys, the scroller's page keys
// and "Delete Set". Tab starts typing in the "<new>" row. Follows the table model: a change
// of the sets lays the table out again, two categories swapped redraw it. The panel model
// is not owned and outlives the view. Main thread only.
class vl_CCategoryPanelView : public vl_CInspectTableView, public qel_MReceiver {
public:
    static constexpr qel_FourCC kViewID = qel_FourChar("CtPn");

    vl_CCategoryPanelView(qel_CSuperView* superView, const qel_CRect& bounds, vl_CCategoryPanelModel& model);
    ~vl_CCategoryPanelView() override;

    void CreateSubviews() override;
    void InstallHandlers() override;
    void LayoutSubviews() override;
    void Draw(qel_CCanvas& canvas) override;
    bool TakeTabFocus() override;
    void ReceiveNotification(qel_CNotification& notification) override;

    qel_CTableView* GetTableView() const override;
    qel_CTableView* GetHeaderView() const override;

private:
    vl_CCategoryPanelModel& mModel;
    vl_CCategoryTableModel* mTableModel;
    vl_CInspectorColHeaderView* mHeaderView = nullptr;
    qel_CScrollerView* mScroller = nullptr;
    vl_CCategoryTableView* mTableView = nullptr;
};
