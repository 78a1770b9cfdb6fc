// vl_CMTHeaderView, vl_CMTDragDropHeaderView and vl_CMTCornerView: the panes of a summary
// table that take attributes: its column and row headers and the corner above them.
#pragma once

#include "qel_CTableView.h"
#include "qel_MDraggable.h"
#include "qel_MDroppable.h"
#include "vl_CDropArrowView.h"
#include "vl_UResourceIDs.h"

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
    static constexpr int16_t kDropSound = vl_UResourceIDs::kDropSound;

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
// "Drop an attribute here" while the table has no source. While a drag crosses the frame
// (ShowDropArrows) it shows two drop arrows, the column arrow at its right edge and the
// row arrow at its left, and the whole box is theirs, split along its diagonal: above it
// drops onto the columns, below it onto the rows. The box takes the same drops itself when
// the arrows are hidden or refuse a drag: collections ('DCrf', the table's new source) and
// attributes, appended to the axis of the drop point. A click in it clears the table's
// selection. The arrows are owned as subviews; model and component are borrowed. Main
// thread only.
class vl_CMTCornerView : public qel_CSuperView, public qel_MDroppableView, public vl_MDropArrowTarget {
public:
    vl_CMTCornerView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, vl_CMTModel& model,
                     vl_CMeasuresTableComponent* component);

    // The axis a point (window canvas coordinates) drops onto: 0 above the diagonal from
    // the top-left to the bottom-right corner, 1 below it.
    int32_t GetDropAxis(const qel_CPoint& point) const;

    // The two arrows, hidden; null before.
    void CreateSubviews() override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    // The point in window coordinates. While the arrows are shown, the arrow on the point's
    // side of the diagonal; otherwise the box itself, or null outside it.
    qel_CView* FindSubviewAt(const qel_CPoint& point, bool visibleOnly) override;
    qel_CView* FindDeepestSubviewAt(const qel_CPoint& point, bool visibleOnly) override;
    // Show and hide both arrows; the frame calls them as a drag enters and leaves it.
    void ShowDropArrows();
    void HideDropArrows();
    vl_CDropArrowView* GetColumnArrow() const { return mColumnArrow; }
    vl_CDropArrowView* GetRowArrow() const { return mRowArrow; }

    void Draw(qel_CCanvas& canvas) override;
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    void GetAcceptableFormats(std::vector<qel_FourCC>& codes) override;
    qel_CCommand* MakeDropCommand(qel_CReadStream& stream, qel_FourCC code) override;
    void EndReceive(qel_CDragClient& drag, bool result) override;
    void GetTargetRecord(qel_SDragSourceRecord& record) const override;

    // What the arrows drop into: this table.
    bool DrawsFromCollection() const override;
    uint32_t GetComponentID() const override;
    qel_CCommand* MakeAttributeDropCommand(qel_MCommandOwner* owner, qel_CView& dropView, qel_CReadStream& stream,
                                           int32_t axis) override;
    qel_CCommand* MakeCollectionDropCommand(qel_MCommandOwner* owner, qel_CReadStream& stream) override;

private:
    // GetDropAxis of a point in the view's coordinates.
    int32_t AxisAt(const qel_CPoint& local) const;
    // Both arrows 16 by 16, vertically centred, 2 pixels inside the right (columns) and
    // the left (rows) edge.
    void PositionDropArrows();

    vl_CMTModel& mModel;
    vl_CMeasuresTableComponent* mComponent;
    vl_CDropArrowView* mColumnArrow = nullptr;
    vl_CDropArrowView* mRowArrow = nullptr;
    bool mDropped = false;
};
