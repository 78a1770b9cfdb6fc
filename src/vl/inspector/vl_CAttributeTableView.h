// vl_CAbsAttributeTableView, vl_CAttributeTableView and vl_CAttributeListKeyHandler: the
// attribute table on the screen, its drags and drops of attributes, and its keys.
#pragma once

#include "bdl_CComponent.h"
#include "qel_MDraggable.h"
#include "qel_MDroppable.h"
#include "vl_CInspectorTableLayout.h"

class vl_CAbsAttributeTableLayout;

// The inspector's attribute formats: attributes that move as attributes (the cases table),
// and attributes from the other attribute tables.
inline constexpr qel_FourCC kAttributeRowsFormat = qel_FourChar("DCar");
inline constexpr qel_FourCC kAttributeListFormat = qel_FourChar("DCla");

// An attribute table view. Selected name rows drag as a list of (component, attribute)
// entries; only a table whose layout lets rows move as attributes (the cases table) takes
// a drop, and only of its own rows, which it moves before the row boundary nearest the
// drop (to the end below the last attribute; the "<new>" row is never a target) through
// an undoable move command. A click it does not handle clears the selection; it ends an
// edit (committing it) when it stops being active. The cell editor's 'EDcn' and 'EDch' are
// broadcast again by the view. Main thread only.
class vl_CAbsAttributeTableView : public vl_CInspectorTableView,
                                  public qel_MDraggableView,
                                  public qel_MDroppableView {
public:
    vl_CAbsAttributeTableView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                              const bdl_CComponentReference& component);

    const bdl_CComponentReference& GetComponentReference() const { return mComponent; }
    vl_CAbsAttributeTableLayout* GetAttributeLayout() const;
    qel_MCommandOwner* GetCommandOwner() const override { return qel_CView::GetCommandOwner(); }

    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    // The layout's click; a plain click on a selected name then drags the selected rows.
    bool ClickCell(const qel_CMouseEvent& event, const qel_CPoint& point, const qel_STableCell& cell) override;
    void OnDeactivate() override;
    void ReceiveNotification(qel_CNotification& notification) override;
    void BeginEditing(const qel_STableCell& cell) override;
    // The view first takes the keyboard, so that the item chosen reaches the handlers of its
    // panel and its window as the items' enabling did; then the layout's menu for the cell.
    std::unique_ptr<qel_CPopupMenu> CreateContextMenu(const qel_CMouseEvent& event) override;

    // --- dragging
    bool CanDrag(const qel_CMouseEvent& event) override;
    void GetDragSourceRecord(const qel_CMouseEvent& event, qel_SDragSourceRecord& record) override;
    // The selected attribute rows as the list, in row order: streamed for the attribute
    // formats, their names for text.
    void WriteFormat(qel_CWriteStream& stream, qel_FourCC code) override;

    // --- dropping
    void GetAcceptableFormats(std::vector<qel_FourCC>& codes) override;
    // Attribute rows only from this same view.
    bool CanAcceptDrag(qel_CDragClient& drag) override;
    // Only a change of row boundary moves the feedback.
    bool FeedbackFollowsMouse(const qel_CPoint& point) override;
    // A line 2 wide along the insertion boundary, inverted.
    void DrawFeedback(qel_CGraphicsContext& context) override;
    qel_CCommand* MakeDropCommand(qel_CReadStream& stream, qel_FourCC code) override;

    // The row boundary nearest y (view coordinates): 0 above the table, after the last
    // attribute row below it; the "<new>" row does not count.
    int32_t InsertionRowAt(double y) const;

private:
    double BoundaryY(int32_t row) const;

    bdl_CComponentReference mComponent;
    int32_t mFeedbackRow = kTableNone;
};

// The inspector's attribute table view: the cases table's rows drag as 'DCar', the others'
// as 'DCla'; both also as text.
class vl_CAttributeTableView : public vl_CAbsAttributeTableView {
public:
    using vl_CAbsAttributeTableView::vl_CAbsAttributeTableView;

    void GetOfferedFormats(std::vector<qel_FourCC>& codes) override;
};

// The keys of an attribute table: Tab moves across and Return and Enter down (Shift
// backwards), the Down and Up arrows down and up; Left and Right are left to the cell
// editor. Each move commits the edit first; when that refused a name the edit stays on
// the same cell, and the next key clears the refusal. The view is not owned.
class vl_CAttributeListKeyHandler : public qel_CTableKeyHandler {
public:
    // Tab, Return and Enter, Down and Up.
    static constexpr uint32_t kKeys = 0x33;

    vl_CAttributeListKeyHandler(qel_CTableView* view, uint32_t keys = kKeys);

    void BeforeMove() override;
    qel_STableRange GetNavigationRange(const qel_CVirtualKeyEvent& event, const qel_STableCell& cell) const override;

private:
    qel_CTableView* mTableView;
};
