// vl_CMTHeaderView, vl_CMTDragDropHeaderView and vl_CMTCornerView: the panes of a summary
// table that take attributes: its column and row headers and the corner above them.
#pragma once

#include "qel_CTableView.h"
#include "qel_MDraggable.h"
#include "qel_MDroppable.h"

class vl_CMTModel;
class vl_CMTHeaderLayout;
class vl_CMeasuresTableComponent;

// A table view over a header table and layout (set by its creator, not owned); framed in
// black when no scroller moves it. The model is borrowed. Main thread only.
class vl_CMTHeaderView : public qel_CTableView {
public:
    vl_CMTHeaderView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, vl_CMTModel& model);

    vl_CMTModel& GetModel() const { return mModel; }
    vl_CMTHeaderLayout* GetHeaderLayout() const;
    void Draw(qel_CCanvas& canvas) override;
    // Drawn whole on each scroll step: its drawing is not only its cells'.
    bool CopiesScrolledPixels() const override { return false; }

private:
    vl_CMTModel& mModel;
};

// A header that offers the attribute whose name cell is clicked as a drag ('DCar', then
// its name as 'Qtxt'), named with the table's source, and takes attributes ('DCar')
// dropped on it for its axis, at the position of
// the attribute under the drop point (the first one dropped replaces that attribute), as
// one undoable step made by vl_CInternalizeAttForTblCmd; a collection dropped on it
// ('DCrf') becomes the table's source (vl_CCollectionForTblCmd); an attribute from another
// document is refused. While a drag moves over it, the block of the attribute under the
// mouse is framed 5 pixels wide. The component is borrowed and must outlive the view.
class vl_CMTDragDropHeaderView : public vl_CMTHeaderView, public qel_MDroppableView, public qel_MDraggableView {
public:
    static constexpr qel_FourCC kAttributeFormat = qel_FourChar("DCar");
    static constexpr qel_FourCC kTextFormat = qel_FourChar("Qtxt");
    static constexpr int16_t kDropSound = 257;

    vl_CMTDragDropHeaderView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, vl_CMTModel& model,
                             vl_CMeasuresTableComponent* component);

    // The attribute position along the layout's axis of the header cell under the point
    // (window canvas coordinates); 0x80000000 outside the table.
    int32_t GetDropPosition(const qel_CPoint& point) const;

    // An attribute-name cell of an axis that holds attributes.
    bool CanDragCell(const qel_STableCell& cell) const;
    // The layout's click (which selects the cell's attribute), then the drag of that
    // attribute when the cell can be dragged.
    bool ClickCell(const qel_CMouseEvent& event, const qel_CPoint& point, const qel_STableCell& cell) override;
    void GetOfferedFormats(std::vector<qel_FourCC>& codes) override;
    // The content's selected attribute in the form of the code.
    void WriteFormat(qel_CWriteStream& stream, qel_FourCC code) override;
    void GetDragSourceRecord(const qel_CMouseEvent& event, qel_SDragSourceRecord& record) override;
    // The application's cursor 129 while the attribute is dragged, 128 once it is over.
    void DragWillStart(qel_CDragReference& drag) override;
    void DragEnded(qel_CDragReference& drag, bool result) override;
    qel_MCommandOwner* GetCommandOwner() const override;

    void GetAcceptableFormats(std::vector<qel_FourCC>& codes) override;
    // The highlight moves when the attribute under the mouse changes.
    bool FeedbackFollowsMouse(const qel_CPoint& point) override;
    void ShowFeedback(qel_CDragClient& drag, const qel_CPoint& point) override;
    void HideFeedback(qel_CDragClient& drag, const qel_CPoint& point) override;
    // The block of the attribute under the highlight's point.
    qel_CRect GetFeedbackRect() const override;
    qel_CCommand* MakeDropCommand(qel_CReadStream& stream, qel_FourCC code) override;
    // The drop sound after a drop that changed the table.
    void EndReceive(qel_CDragClient& drag, bool result) override;
    void GetTargetRecord(qel_SDragSourceRecord& record) const override;

private:
    vl_CMeasuresTableComponent* mComponent;
    qel_CPoint mHighlightPoint;
    bool mDropped = false;
};

// The box above the row header and left of the column header: light green, framed, with
// "Drop an attribute here" while the table has no source. It takes dropped collections
// ('DCrf', the table's new source) and attribute drops too:
// above its diagonal for the column axis, below it for the row axis, appended. A click in
// it clears the table's selection. Main thread only.
class vl_CMTCornerView : public qel_CView, public qel_MDroppableView {
public:
    vl_CMTCornerView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, vl_CMTModel& model,
                     vl_CMeasuresTableComponent* component);

    // The axis a point (window canvas coordinates) drops onto: 0 above the diagonal from
    // the top-left to the bottom-right corner, 1 below it.
    int32_t GetDropAxis(const qel_CPoint& point) const;

    void Draw(qel_CCanvas& canvas) override;
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    void GetAcceptableFormats(std::vector<qel_FourCC>& codes) override;
    qel_CCommand* MakeDropCommand(qel_CReadStream& stream, qel_FourCC code) override;
    void EndReceive(qel_CDragClient& drag, bool result) override;
    void GetTargetRecord(qel_SDragSourceRecord& record) const override;

private:
    vl_CMTModel& mModel;
    vl_CMeasuresTableComponent* mComponent;
    bool mDropped = false;
};
