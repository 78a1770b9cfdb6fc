// vl_CSpecPanelView: the small summary table that a chi-square test shows below its
// attribute panel: its counts, typed or counted, and the expected proportions.
#pragma once

#include "qel_CView.h"
#include "qel_MNotifier.h"

class qel_CTableView;
class vl_CChiSquare;
class vl_CMTModel;
class vl_CStatTest;

// Six table views over the tables and layouts of the test's summary-table model: the
// column headers 'SPch', the row headers 'SPrh', the body 'SPbd', the column and row
// summaries 'SPcs' and 'SPrs' and the grand total 'SPgt', placed side by side inside a
// 2-pixel frame; the summaries show only while the model has them. The body has a layout
// of its own whose committed numbers become undoable changes of the test object
// (vl_CChangeCellValueCmd: a count, or an expected proportion, which renormalises the
// others); Tab, Return and the up and down arrows in the body and the headers move the
// edit to the next cell. After every arrangement of the panes the view reports its size as
// its preferred size, so that the stat view places it again. The test owns the model and
// outlives the view (the stat view drops this view when the test goes); the view forgets
// the model when it announces -102. The stat view it is made in is its super view and
// gives the test object's model and command target.
// Main thread only.
class vl_CSpecPanelView : public qel_CSuperView, public qel_MReceiver {
public:
    static constexpr qel_FourCC kViewID = qel_FourChar("STsp");
    static constexpr qel_FourCC kColumnHeaderID = qel_FourChar("SPch");
    static constexpr qel_FourCC kRowHeaderID = qel_FourChar("SPrh");
    static constexpr qel_FourCC kBodyID = qel_FourChar("SPbd");
    static constexpr qel_FourCC kColumnSummaryID = qel_FourChar("SPcs");
    static constexpr qel_FourCC kRowSummaryID = qel_FourChar("SPrs");
    static constexpr qel_FourCC kGrandTotalID = qel_FourChar("SPgt");

    vl_CSpecPanelView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, vl_CStatTest* test);
    ~vl_CSpecPanelView() override;

    qel_CTableView* GetBody() const { return mBody; }
    qel_CTableView* GetColumnHeader() const { return mColumnHeader; }
    qel_CTableView* GetRowHeader() const { return mRowHeader; }

    void CreateSubviews() override;
    // The panes' total sizes and the frame; nothing without a model.
    qel_CPoint GetPreferredSize() const override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    void Draw(qel_CCanvas& canvas) override;
    void ReceiveNotification(qel_CNotification& notification) override;

    // Places the panes at their tables' sizes.
    void ArrangePanes();

private:
    vl_CMTModel* mModel;
    qel_CTableView* mColumnHeader = nullptr;
    qel_CTableView* mRowHeader = nullptr;
    qel_CTableView* mBody = nullptr;
    qel_CTableView* mColumnSummary = nullptr;
    qel_CTableView* mRowSummary = nullptr;
    qel_CTableView* mGrandTotal = nullptr;
};
