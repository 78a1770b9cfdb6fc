// vl_CMTView: the summary table on the page: seven panes (the corner, the column and row
// headers, the body, the column and row summaries and the grand total) placed side by side.
#pragma once

#include "qel_CView.h"
#include "qel_MNotifier.h"

class qel_CScrollerView;
class qel_CTableView;
class vl_CMTCornerView;
class vl_CMTDragDropHeaderView;
class vl_CMTModel;
class vl_CMeasuresTableComponent;

// Subviews: the corner 'VTcv', the column header 'VTch', the row header 'VTrh', the body
// 'VTbd' inside its scroller 'MTSV', the column summary 'VTcs', the row summary 'VTrs' and
// the grand total 'VTgt', each over the model's table and layout (not owned). The headers
// and summaries keep their natural sizes and the body takes what is left of the view,
// down to nothing; scrolling the body moves the column header and summary with it
// horizontally and the row header and summary vertically. The corner is at least as
// large as the drop prompt; the summaries and the grand total show only while the model
// has them. The view's preferred size is the sum of the panes' natural sizes. The labels
// "Row Summary" and "Column Summary" are drawn beside the summaries.
//
// The model and component are borrowed and must outlive the view. Listens to the model,
// its header tables and the shared layout, and lays the panes out again when their sizes
// change. Main thread only.
class vl_CMTView : public qel_CSuperView, public qel_MReceiver {
public:
    static constexpr qel_FourCC kViewID = qel_FourChar("VTsv");
    static constexpr qel_FourCC kCornerID = qel_FourChar("VTcv");
    static constexpr qel_FourCC kColumnHeaderID = qel_FourChar("VTch");
    static constexpr qel_FourCC kRowHeaderID = qel_FourChar("VTrh");
    static constexpr qel_FourCC kBodyID = qel_FourChar("VTbd");
    static constexpr qel_FourCC kColumnSummaryID = qel_FourChar("VTcs");
    static constexpr qel_FourCC kRowSummaryID = qel_FourChar("VTrs");
    static constexpr qel_FourCC kGrandTotalID = qel_FourChar("VTgt");
    static constexpr qel_FourCC kBodyScrollerID = qel_FourChar("MTSV");

    vl_CMTView(qel_CSuperView* superView, const qel_CRect& frame, vl_CMTModel& model,
               vl_CMeasuresTableComponent* component);
    ~vl_CMTView() override;

    // Builds the seven panes (once) and arranges them.
    void CreateSubviews() override;
    void Draw(qel_CCanvas& canvas) override;
    // A 1-pixel black line along the row header's left edge, from its top to its bottom,
    // over whatever the panes drew there.
    void DrawOverSubviews(qel_CCanvas& canvas) override;
    // The panes are placed again for the new size.
    void SizeChanged(const qel_CPoint& oldSize) override;
    void ReceiveNotification(qel_CNotification& notification) override;

    // The panes' sizes: the row header's, the column header's and the shown row summary's
    // widths by the column header's, the row header's and the shown column summary's
    // heights.
    qel_CPoint GetContentSize() const;
    // Room for the headers, the summaries and one body cell.
    qel_CPoint GetMinimumSize() const;
    // Places every pane (nothing before they exist) and sets the preferred size.
    void ArrangePanes();
    // Ends any in-place edit in the headers and the body.
    void CloseCellEditors();

    vl_CMTModel& GetModel() const { return mModel; }
    vl_CMTCornerView* GetCorner() const { return mCorner; }
    vl_CMTDragDropHeaderView* GetColumnHeader() const { return mColumnHeader; }
    vl_CMTDragDropHeaderView* GetRowHeader() const { return mRowHeader; }
    qel_CTableView* GetBody() const { return mBody; }
    qel_CScrollerView* GetBodyScroller() const { return mBodyScroller; }
    qel_CTableView* GetColumnSummary() const { return mColumnSummary; }
    qel_CTableView* GetRowSummary() const { return mRowSummary; }
    qel_CTableView* GetGrandTotal() const { return mGrandTotal; }

private:
    qel_CPoint ShownSummarySize(bool rows) const;
    void DrawLabel(qel_CCanvas& canvas, const qel_CRect& space, bool rows);

    vl_CMTModel& mModel;
    vl_CMeasuresTableComponent* mComponent;
    vl_CMTCornerView* mCorner = nullptr;
    vl_CMTDragDropHeaderView* mColumnHeader = nullptr;
    vl_CMTDragDropHeaderView* mRowHeader = nullptr;
    qel_CScrollerView* mBodyScroller = nullptr;
    qel_CTableView* mBody = nullptr;
    qel_CTableView* mColumnSummary = nullptr;
    qel_CTableView* mRowSummary = nullptr;
    qel_CTableView* mGrandTotal = nullptr;
};
