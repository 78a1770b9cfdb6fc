// vl_CCaseTableView: the view that shows a case table's four tables side by side: the
// corner, the column header above the body and the row header left of it.
#pragma once

#include "qel_CView.h"
#include "qel_MDroppable.h"
#include "qel_MNotifier.h"

class qel_CTableView;
class vl_CCaseTableModel;
class vl_CTableContent;

// A super view of four table views, its subviews: 'CTcv' the corner, 'CTch' the column
// header (stretches horizontally, keeps its height), 'CTrh' the row header (stretches
// vertically, keeps its width) and 'CTbd' the body (follows every edge), each showing the
// model's table through the model's layout. The corner is as large as the row header is
// wide and the column header is high; when a header's sizes change the parts are laid out
// again so that they stay in step, and a header row's new height is copied to the corner
// (column header) or the body (row header). The view's image size is the sum of the
// headers' image sizes. Editing ends in the column header and the body when the case count
// changes or the selection leaves cell mode.
//
// The content and its model are not owned and must outlive the view; the subviews belong
// to the view tree. Listens to the model ('CTcs'), the header tables ('TBrh') and the shared
// layout ('CTst').
//
// A component dragged from elsewhere ('DCrf') and dropped on the table
// becomes its source through the content's undoable set-source command (or the content's
// refusal alert). Main thread only.
class vl_CCaseTableView : public qel_CSuperView, public qel_MReceiver, public qel_MDroppableView {
public:
    static constexpr qel_FourCC kViewID = qel_FourChar("CTsv");
    static constexpr qel_FourCC kCornerID = qel_FourChar("CTcv");
    static constexpr qel_FourCC kColumnHeaderID = qel_FourChar("CTch");
    static constexpr qel_FourCC kRowHeaderID = qel_FourChar("CTrh");
    static constexpr qel_FourCC kBodyID = qel_FourChar("CTbd");

    vl_CCaseTableView(qel_CSuperView* superView, const qel_CRect& frame, vl_CTableContent& content);
    ~vl_CCaseTableView() override;

    // Builds the four table views (once) and sets the image size.
    void CreateSubviews() override;
    void ReceiveNotification(qel_CNotification& notification) override;

    // Places the corner at the size the headers need and the other parts around it, then
    // sets the image size. Nothing before the subviews exist.
    void Relayout();
    // Ends any editing in the column header and in the body.
    void EndEditing();
    // Starts typing in the table: in the new-attribute name cell when the table has no case
    // or no visible attribute; otherwise, when the cases keep a selection, in the new-case
    // row under the first visible attribute without a formula, if the body lets it be
    // edited. Answers whether an edit began.
    bool BeginTyping();

    void GetAcceptableFormats(std::vector<qel_FourCC>& codes) override;
    // Anything but a drag from this view or its subviews.
    bool CanAcceptDrag(qel_CDragClient& drag) override;
    // Sets the source itself and answers no further command.
    qel_CCommand* MakeDropCommand(qel_CReadStream& stream, qel_FourCC code) override;
    qel_MCommandOwner* GetCommandOwner() const override { return qel_CSuperView::GetCommandOwner(); }

    vl_CTableContent& GetContent() const { return mContent; }
    qel_CTableView* GetCornerView() const { return mCorner; }
    qel_CTableView* GetColumnHeaderView() const { return mColumnHeader; }
    qel_CTableView* GetRowHeaderView() const { return mRowHeader; }
    qel_CTableView* GetBodyView() const { return mBody; }

private:
    vl_CTableContent& mContent;
    vl_CCaseTableModel& mModel;
    qel_CTableView* mCorner = nullptr;
    qel_CTableView* mColumnHeader = nullptr;
    qel_CTableView* mRowHeader = nullptr;
    qel_CTableView* mBody = nullptr;
};
