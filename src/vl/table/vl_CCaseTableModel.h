// vl_CCaseTableModel: the view-independent state of one case table: four framework tables
// kept in step with the case-data node the table shows, the shared layout and the layouts.
#pragma once

#include "qel_LStreamableClass.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <memory>

class qel_CTable;
class qel_CTableHideShowGeometry;
class qel_CTableHeteroGeometry;
class vl_CCaseDataNode;
class vl_CCaseTableColHeaderLayout;
class vl_CCaseTableCornerLayout;
class vl_CCaseTableLayout;
class vl_CCaseTableRowHeaderLayout;
class vl_CCaseTableSharedLayout;

// The model's status notification.
inline constexpr qel_FourCC kNotifyTableStatus = qel_FourChar("CTcs");

// Turns the node (the table's sorter node) into four tables that the case table views draw:
//   corner         1 column x 3 header rows        hide-and-show geometry (40, 20)
//   column header  visible attributes (+ new-attribute column) x 3 header rows
//                                                   hide-and-show geometry (60, 20)
//   row header     1 column x cases (+ new-case row) hetero geometry (40, 20)
//   body           visible attributes x cases (+ new-case row), with the case table
//                  selection                        hetero geometry (60, 20)
// Header row 0 holds the names, row 1 the units, row 2 the formulas; rows 1 and 2 are hidden
// until switched on. The new-attribute column and the new-case row exist while the
// collection is unlocked; the new-case row also needs a node without a filter formula.
//
// Owns the tables, the shared layout and the four layouts; the node is not owned (the
// model stops listening before it lets go of it). Column widths are changed in the column
// header and copied to the body, whose geometry is the one streamed. Listens to the node,
// its attribute owner, the shared layout, the column header and, when given, the
// document's global values. Sends 'CTcs' (vl_CCaseTableModel::SNotification with the case
// count) when the case count or the table's status changed, once per change batch of the
// node. Main thread only.
//
// Streamed with a 'CTmd' layer: the body table (layered object), the shared layout
// (layered object), formula row shown (byte), int32 2, double height of header row 0,
// double height of header row 2, units row shown (byte).
class vl_CCaseTableModel : public qel_MStreamable, public qel_MNotifier, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("CTmd");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CCaseTableModel, qel_MStreamable>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    class SNotification : public qel_CNotification {
    public:
        explicit SNotification(int32_t count) : qel_CNotification(kNotifyTableStatus), caseCount(count) {}
        int32_t caseCount;
    };

    // globalValues (borrowed, may be null) is the document's global-value scope: formulas
    // and units may name its values, so the header's units and formula rows redraw when
    // they change.
    explicit vl_CCaseTableModel(qel_MNotifier* globalValues = nullptr);
    ~vl_CCaseTableModel() override;

    // Binds the table to a node (null for none) and rebuilds the tables from it.
    void SetCaseDataNode(vl_CCaseDataNode* node);
    vl_CCaseDataNode* GetCaseDataNode() const;
    // After a read or a paste: with a connected node only re-measures, otherwise the tables
    // become the empty table.
    void AttachToDocument();

    qel_CTable& GetCornerTable() const { return *mCorner; }
    qel_CTable& GetColumnHeaderTable() const { return *mColumnHeader; }
    qel_CTable& GetRowHeaderTable() const { return *mRowHeader; }
    qel_CTable& GetBodyTable() const { return *mBody; }
    qel_CTableHideShowGeometry& GetColumnHeaderGeometry() const;
    qel_CTableHideShowGeometry& GetCornerGeometry() const;
    qel_CTableHeteroGeometry& GetBodyGeometry() const;
    qel_CTableHeteroGeometry& GetRowHeaderGeometry() const;
    vl_CCaseTableSharedLayout& GetSharedLayout() const { return *mShared; }
    vl_CCaseTableCornerLayout& GetCornerLayout() const { return *mCornerLayout; }
    vl_CCaseTableColHeaderLayout& GetColumnHeaderLayout() const { return *mColumnHeaderLayout; }
    vl_CCaseTableRowHeaderLayout& GetRowHeaderLayout() const { return *mRowHeaderLayout; }
    vl_CCaseTableLayout& GetBodyLayout() const { return *mBodyLayout; }

    bool IsUnitsRowShown() const;
    bool IsFormulaRowShown() const;
    // Store the switch and show or hide header row 1 (2) in the corner and the header.
    void SetUnitsRowShown(bool shown);
    void SetFormulaRowShown(bool shown);
    // An explicit choice: SetUnitsRowShown and the automatic switching ends.
    void ChooseUnitsRowShown(bool shown);
    // Shows the units row when it is hidden and was never switched by hand or read.
    void ShowUnitsRowIfAutomatic();
    bool IsUnitsRowAutomatic() const { return mUnitsRowAutomatic; }

    // Hides the visible column, keeping its current width for showing it again; answers
    // its entry index. Throws std::out_of_range for an index that names no visible column.
    int32_t HideAttribute(int32_t visibleIndex);
    // Shows a hidden entry; answers its visible index. Throws std::out_of_range for an
    // index outside the entries.
    int32_t ShowAttribute(int32_t entryIndex);

    // The larger of 60 and the width of "<new>" plus 8.
    double GetNewAttributeColumnWidth() const;
    // The larger of 60 and the width of "units" plus 8.
    double GetRowHeaderWidth() const;
    // The width that fits a column: the larger of what its header and body cells ask for.
    // Answers whether it differs from the column's current width.
    bool GetFittedColumnWidth(int32_t column, double& width) const;
    // While the formula row shows, its height is the larger of its own (the one stored with
    // the table, set by dragging its edge) and the height of its tallest laid-out formula;
    // FitFormulaRow applies that, UnfitFormulaRow shows the own height until the next fit
    // (for a drag of the row's edge, which changes the own height).
    void FitFormulaRow();
    void UnfitFormulaRow();
    // FitFormulaRow, the row at least as high as editing needs (a formula being typed).
    void FitFormulaRowTo(double editingHeight);

    void ReceiveNotification(qel_CNotification& notification) override;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // A layer that ends early leaves the later settings at their defaults.
    void ReadLayer(qel_CReadStream& stream);

private:
    void ClearTables();
    void MakeEmptyTables();
    void ResizeTables();
    void SendStatus(bool force);
    void SetNewAttributeColumnWidth();
    bool HasNewAttributeColumn() const;
    bool HasNewCaseRow() const;
    void AddNewCaseRow();
    void RemoveNewCaseRow();
    bool AcceptsNewCases() const;
    void ListenToAttributeOwner();
    void RedrawHeaderRows(int32_t first, int32_t last);
    void RedrawBody();
    void RedrawAll();
    int32_t BodyRowFor(int32_t first) const;
    void HandleCaseData(qel_CNotification& notification);
    // The steps of HandleCaseData, one for each change of the collection that reshapes the
    // tables.
    void RemakeEmptyTables();
    void InsertCaseRows(int32_t first, int32_t count);
    void RemoveCaseRows(int32_t first, int32_t count);
    void FollowFilter();
    void RebindToSources();
    void FollowLock();
    void ShowCaseSelection(int32_t first, int32_t count);
    void ReorderColumnsKeepingWidths();
    void SetHeaderHeights(double row0, double row2);
    // The formula row's own height: the one it was given (stored with the table), which a
    // taller laid-out formula may exceed on screen.
    double GetFormulaRowHeight() const;
    // The height the tallest laid-out formula of the visible columns asks for (0: none).
    double GetFittedFormulaRowHeight() const;
    // Shows the formula row at the height (while it shows), not as its own height.
    void ShowFormulaRowHeight(double height);

    std::unique_ptr<qel_CTable> mCorner;
    std::unique_ptr<qel_CTable> mColumnHeader;
    std::unique_ptr<qel_CTable> mRowHeader;
    std::unique_ptr<qel_CTable> mBody;
    std::unique_ptr<vl_CCaseTableSharedLayout> mShared;
    std::unique_ptr<vl_CCaseTableCornerLayout> mCornerLayout;
    std::unique_ptr<vl_CCaseTableColHeaderLayout> mColumnHeaderLayout;
    std::unique_ptr<vl_CCaseTableRowHeaderLayout> mRowHeaderLayout;
    std::unique_ptr<vl_CCaseTableLayout> mBodyLayout;
    qel_MNotifier* mAttributeOwner = nullptr;
    // The formula row's own height, also while it is hidden (a hidden row reports 0).
    double mFormulaRowHeight = 20;
    bool mFittingFormulaRow = false;
    bool mStatusPending = false;
    bool mUnitsRowAutomatic = true;
};
