// sy_CSurveyTableModel, sy_CSurveyTableLayout and sy_CSurveyListView: the question table of
// the survey panel, one row per attribute with its name, its format (the category set its
// answers are chosen from) and its question.
#pragma once

#include "qel_MNotifier.h"
#include "vl_CAbsCatPopupHandler.h"
#include "vl_CAttributeTableLayout.h"
#include "vl_CAttributeTableModel.h"
#include "vl_CInspectAttributesView.h"
#include "vl_UResourceIDs.h"

class qel_CPopupMenu;
class qel_MCommandOwner;
class vl_CCollection;

// The columns "Attribute", "Format" and "Question" (string list 1856 items 4, 6, 7) over
// the collection's case attributes and the "<new>" row. The model follows the collection
// ('Tain', 'Tarm', 'Tanc', 'Tarc', 'Talc'): renames and attribute changes (a question set)
// redraw every cell ('TBcc'); the rest is the attribute table's. It has no current case
// (an inspected case of index -1, owned). It is the table a category popup serves.
//
// Streamed as the attribute tables are (the widths and heights of its two tables), under
// the origin panel's inspector state. Owned by the survey origin. Main thread.
class sy_CSurveyTableModel : public vl_CDataSrcAttrTableModel, public vl_MAttributeTableModel {
public:
    static constexpr int16_t kTitles = vl_UResourceIDs::kSurveyTextsList;
    static constexpr int32_t kAttributeTitle = 4;
    static constexpr int32_t kFormatTitle = 6;
    static constexpr int32_t kQuestionTitle = 7;
    static constexpr double kMinimumColumnWidth = 75;
    static constexpr double kQuestionColumnWidth = 350;

    sy_CSurveyTableModel(qel_MCommandOwner* commandOwner, const bdl_CComponentReference& component,
                         vl_CCollection* collection);
    ~sy_CSurveyTableModel() override;

    bool IsAttributeTable() const override { return true; }
    bool IsCasesTable() const override { return true; }
    bool CanEditFormulas() const override { return false; }
    void ReceiveNotification(qel_CNotification& notification) override;
    void SetDefaultColumnWidths() override;
    std::unique_ptr<vl_CInspectorTableLayout> MakeLayoutObject() override;
    std::unique_ptr<vl_CInspectorTableLayout> MakeLayout() override;

    qel_MCommandOwner* GetCommandOwner() const { return mCommandOwner; }
    vl_CCollection* GetCollection() const { return mCollection; }

    // vl_MAttributeTableModel
    vl_CCaseDataNode* GetCollectionNode() const override;
    bool GetCurrentAttribute(vl_CAttributeReference& attribute) const override;
    int32_t CountRows() const override { return GetRowCount(); }
    bool IsRowSelected(int32_t row) const override { return vl_CAbsAttributeTableModel::IsRowSelected(row); }
    bool GetRowAttribute(int32_t row, vl_CAttributeReference& attribute) const override;

private:
    qel_MCommandOwner* mCommandOwner;
    vl_CCollection* mCollection;
};

// The cells: names typed in place rename (vl_CRenameAttributeCommand), a name on "<new>"
// adds an attribute (vl_CNewAttributeCommand), questions typed in place are set by
// sy_CSetSurveyQuestionCmd; a click in a Format cell opens the category popup, whose
// choice goes to the installed popup handler. The "Time_Taken_" row is shown but never
// edited. The Question column is white; a tall question cell wraps its text. The context
// menus are the attribute table's (4608, 4609). Main thread.
class sy_CSurveyTableLayout : public vl_CAttributeTableLayout {
public:
    static constexpr int32_t kFormatColumn = 1;
    static constexpr int32_t kQuestionColumn = 2;
    static constexpr int16_t kFormatMenuID = vl_UResourceIDs::kCategoryMenuList;

    explicit sy_CSurveyTableLayout(qel_CTable* table);

    void EraseRange(qel_CGraphicsContext& context, const qel_STableRange& range) override;
    void DrawCell(qel_CGraphicsContext& context, const qel_STableCell& cell) override;
    bool CanEditCell(const qel_STableCell& cell) const override;
    bool CanDragCell(const qel_STableCell&) const override { return false; }
    int32_t GetRowCount() const override;
    int32_t GetNewRow() const override;
    // The questions are typed, never formulas.
    int32_t GetFormulaColumn() const override { return -1; }
    void HandleMouseDown(qel_CTableView& view, const qel_CMouseEvent& event, const qel_CPoint& point,
                         const qel_STableCell& cell) override;
    qel_CString GetAttributeCellText(const vl_CAttributeReference& ref, int32_t column) const override;
    void SetAttributeCellText(const vl_CAttributeReference& ref, int32_t column, const qel_CString& text) override;
    void MakeNewAttribute(const qel_CString& name) override;

    // Whether the row's attribute may be edited: a case attribute that is not a standard
    // one nor "Time_Taken_".
    bool CanEditRow(const vl_CAttributeReference& ref) const;
    // The handler that obeys the Format popup's commands (not owned; null: none).
    void SetPopupHandler(qel_MEventHandler* handler) { mPopupHandler = handler; }
    // The Format popup of the row as it shows: the category popup with a check on the
    // attribute's set.
    void BuildFormatMenu(int32_t row, qel_CPopupMenu& menu) const;
    // Obeys a command of the Format popup for the row: the row becomes the selection first.
    void ChooseFormat(int32_t row, int32_t command);

private:
    vl_CCollection* GetCollection() const;

    qel_MEventHandler* mPopupHandler = nullptr;
};

// The page of the question table. It passes on its table view's 'EDch' (a question cell
// is being edited) and 'EDcn' (the edit was cancelled) from its own notifier, and takes the
// keyboard and redraws when its model's table changed ('TTtc'). Main thread.
class sy_CSurveyListView : public vl_CInspectAttributesView, public qel_MReceiver, public qel_MNotifier {
public:
    static constexpr qel_FourCC kViewID = qel_FourChar("svlv");

    sy_CSurveyListView(qel_CSuperView* superView, const qel_CRect& frame, sy_CSurveyTableModel& model);

    void InstallHandlers() override;
    void ReceiveNotification(qel_CNotification& notification) override;
};
