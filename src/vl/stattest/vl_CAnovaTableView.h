// vl_CAnovaTableView: the analysis-of-variance table shown below the attribute panel of a
// test object whose test is the one-way analysis of variance.
#pragma once

#include "qel_CView.h"

class qel_CTableView;
class vl_CAnova;
class vl_CStatTest;

// A 2-pixel frame around one table view ('STat') over the test's table and layout (the
// test owns both and outlives the view: the stat view drops this view when the test goes).
// Its preferred size is the table's total size plus the frame. A test that is not an
// analysis of variance gives an empty view. Main thread only.
class vl_CAnovaTableView : public qel_CSuperView {
public:
    static constexpr qel_FourCC kViewID = qel_FourChar("STav");
    static constexpr qel_FourCC kTableViewID = qel_FourChar("STat");

    vl_CAnovaTableView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, vl_CStatTest* test);

    qel_CTableView* GetTableView() const { return mTableView; }

    void CreateSubviews() override;
    qel_CPoint GetPreferredSize() const override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    void Draw(qel_CCanvas& canvas) override;

private:
    vl_CAnova* mTest;
    qel_CTableView* mTableView = nullptr;
};
