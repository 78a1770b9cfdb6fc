// vl_CAttributePanel: the rows at the top of a test object that show the attributes
// assigned to each role of its test, take attributes dropped on a role and give them up to
// a drag.
#pragma once

#include "qel_CView.h"
#include "qel_MDraggable.h"
#include "qel_MDroppable.h"
#include "qel_MNotifier.h"
#include "vl_UResourceIDs.h"

#include <cstdint>

class vl_CStatComponent;
class vl_CStatModel;

// One row per role of the model's current test: "<label> (<kind>): <names>", the
// selected role framed. Row r spans 4 + r (h + 4) to 4 + (r + 1) (h + 4) down, h being the
// height of "Xy" in the default text font. A drop of attributes ('DCar') on a row assigns
// them to that role as one undo step (vl_CAttributeForTestCmd); a press on a row selects
// its role and, when it holds an attribute, drags that attribute away ('DCar', then its
// name as 'Qtxt'). Over a row that holds an attribute the pointer shows the draggable
// cursor (application cursor 128); while an attribute is dragged out, the dragging cursor
// (129), and the draggable one again after the drop. The model and the component are borrowed and outlive the panel; it
// redraws on the model's 'STac', 'STsc' and 'STtc'. Main thread only.
class vl_CAttributePanel : public qel_CView, public qel_MReceiver, public qel_MDroppableView, public qel_MDraggableView {
public:
    static constexpr qel_FourCC kViewID = qel_FourChar("STap");
    static constexpr qel_FourCC kAttributeFormat = qel_FourChar("DCar");
    static constexpr qel_FourCC kTextFormat = qel_FourChar("Qtxt");
    static constexpr int16_t kDropSound = vl_UResourceIDs::kDropSound;
    static constexpr int32_t kDraggableCursor = vl_UResourceIDs::kOpenHandCursor;
    static constexpr int32_t kDraggingCursor = vl_UResourceIDs::kClosedHandCursor;

    vl_CAttributePanel(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, vl_CStatModel& model,
                       vl_CStatComponent* component);
    ~vl_CAttributePanel() override;

    // The height of a row's text.
    double GetRowTextHeight() const { return mRowTextHeight; }
    // Measures the row text again (after the text style changed).
    void MeasureRowText();
    // The rows are the test's panel rows (GetPanelRowCount), each showing the role the
    // test names for it.
    // The role of the row under a point in local coordinates: the top margin belongs to
    // the first row, anything below the last row inside the panel to the last row; -1
    // outside the panel or without rows.
    int32_t GetRoleAt(const qel_CPoint& local) const;
    // The local rectangle of the role's row; empty for a role without a row.
    qel_CRect GetRowRect(int32_t role) const;
    // The text drawn in the role's row.
    void GetRowText(int32_t role, qel_CString& text) const;
    // Number of rows x (row text height + 4) + 4.
    double GetPreferredHeight() const;
    // The role the last drop feedback stood on; -1 when none.
    int32_t GetDropRole() const { return mDropRole; }

    void Draw(qel_CCanvas& canvas) override;
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    // Over a role holding an attribute: cursor 128, handled; elsewhere not handled.
    bool AdjustCursor(const qel_CPoint& point) override;
    // Selects the role under the click and gives no menu of its own, so the frame's menu
    // shows with that role selected.
    std::unique_ptr<qel_CPopupMenu> CreateContextMenu(const qel_CMouseEvent& event) override;
    void ReceiveNotification(qel_CNotification& notification) override;

    // Dragging out.
    void GetOfferedFormats(std::vector<qel_FourCC>& codes) override;
    // The selected attributes of the model, as the content writes them for the kind.
    void WriteFormat(qel_CWriteStream& stream, qel_FourCC code) override;
    void GetDragSourceRecord(const qel_CMouseEvent& event, qel_SDragSourceRecord& record) override;
    qel_MCommandOwner* GetCommandOwner() const override;
    // Cursor 129 while the drag runs, 128 after it.
    void DragWillStart(qel_CDragReference& drag) override;
    void DragEnded(qel_CDragReference& drag, bool result) override;

    // Dropping in.
    void GetAcceptableFormats(std::vector<qel_FourCC>& codes) override;
    // The highlight moves when the role under the mouse changes.
    bool FeedbackFollowsMouse(const qel_CPoint& point) override;
    void ShowFeedback(qel_CDragClient& drag, const qel_CPoint& point) override;
    // The row of the drop role.
    qel_CRect GetFeedbackRect() const override;
    // A vl_CAttributeForTestCmd for the role under the drop point, appending; none for
    // another format, a point outside every row or attributes the test object refuses.
    qel_CCommand* MakeDropCommand(qel_CReadStream& stream, qel_FourCC code) override;
    // The drop sound after a drop that made a command.
    void EndReceive(qel_CDragClient& drag, bool result) override;
    void GetTargetRecord(qel_SDragSourceRecord& record) const override;

private:
    vl_CStatModel& mModel;
    vl_CStatComponent* mComponent;
    double mRowTextHeight = 0;
    int32_t mDropRole = -1;
    bool mDropCommandMade = false;
};
