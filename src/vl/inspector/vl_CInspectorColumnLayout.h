// vl_CInspectorColumnLayout and vl_CInspectorColHeaderView: the one-row header above each
// inspector table, with the column titles, through which column widths are dragged.
#pragma once

#include "qel_CTableLayoutHelper.h"
#include "qel_CTableView.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <vector>

// The layout of a header table: the title of column i is item i of a string list, one
// item index per column 0, 1 and 2 (a negative index leaves the column without a title).
// Black text in the default text font on the standard face colour until the model gives
// it its shades. The table is not owned. Main thread only.
class vl_CInspectorColumnLayout : public qel_CStdLayoutHelper {
public:
    // The program's inspector titles.
    static constexpr int16_t kTitleList = vl_UResourceIDs::kInspectorTitlesList;
    static constexpr int32_t kAttributeTitle = 7;
    static constexpr int32_t kMeasureTitle = 8;
    static constexpr int32_t kValueTitle = 9;
    static constexpr int32_t kFormulaTitle = 10;
    static constexpr int32_t kNewRowText = 11;
    static constexpr int32_t kSetTitle = 12;
    static constexpr int32_t kCategoriesTitle = 13;

    vl_CInspectorColumnLayout(qel_CTable* table, int16_t listId, int32_t item0, int32_t item1, int32_t item2);

    // Stores the list and exactly three item indices, one per column.
    void SetHeaderTexts(int16_t listId, int32_t item0, int32_t item1, int32_t item2);
    int16_t GetListID() const { return mListId; }
    const std::vector<int32_t>& GetItems() const { return mItems; }

    // The title of the cell's column; empty for a column without one or past column 2.
    qel_CString GetCellText(const qel_STableCell& cell) const override;
    qel_CTextStyle GetCellTextStyle(const qel_STableCell& cell) const override;

private:
    int16_t mListId = kTitleList;
    std::vector<int32_t> mItems;
};

// The table view of a header table: over a column boundary it shows the column-resize
// cursor, and a press there first ends any text editing in its window (command 2541,
// queued for the window) and then drags that column's width (an undoable change of the
// header table's widths, made for the view's command owner). A press away from every
// boundary is left to the super views. Main thread only.
class vl_CInspectorColHeaderView : public qel_CTableView {
public:
    vl_CInspectorColHeaderView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId);

    bool AdjustCursor(const qel_CPoint& point) override;
    bool HandleMouseDown(const qel_CMouseEvent& event) override;

private:
    // The column whose right boundary lies under the point (view coordinates); none.
    int32_t BoundaryAt(const qel_CPoint& point) const;
};
