// vl_CAbsAttributeTableModel, vl_CDataSrcAttrTableModel, vl_CAttributeTableModel and
// vl_CDispAttrTableModel: the models behind the attribute tables of the cases, measures and
// display panels.
#pragma once

#include "bdl_CComponent.h"
#include "vl_CInspectorTableModel.h"

#include <memory>

class vl_CAbsAttributeTableLayout;
class vl_CAttributeIterator;
class vl_CThing;
class vl_CAttributeReference;
class vl_CCase;
class vl_CCollection;
class vl_CFittedRowGeometry;
class vl_CNamespace;

// Owns the attribute table (3 columns, rows as the layout lists them, a range selection),
// the one-row header table above it, the layout of each and, when told so, the inspected
// case: the thing whose attributes the rows are (a case of the collection, the
// collection's measures, an object's properties). Listens to the inspected case ('Tain', 'Tarm', 'Talc', 'Tanc', 'Tafc', 'Tlkc',
// 'Tvch', 'Tadr', -102), to the header table's widths ('TBcw': the width goes on to the
// attribute table after any edit in its view is committed) and to the document's global
// values ('GVnc': the formulas are redrawn). An attribute removed is dropped from the rows;
// when its owner names it only by its name the rows are listed again, so that no row keeps
// a reference to a deleted attribute. Rebuilding keeps each attribute's row height
// under its name and announces 'TTtc' to the model's own receivers (the views); redrawing
// asks the attribute table to redraw columns ('TBcc'). An inspected case that dies first is
// dropped and not touched again.
//
// Streamed after 'inTM' with an 'aaTM' layer: the attribute table and the header table as
// whole objects; the counts read are then brought to the current attributes. Main thread.
class vl_CAbsAttributeTableModel : public vl_CInspectorTableModel {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("aaTM");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CAbsAttributeTableModel, vl_CInspectorTableModel>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // The table changed as a whole; sent to the views.
    static constexpr qel_FourCC kNotifyTableChanged = qel_FourChar("TTtc");
    static constexpr double kDefaultRowHeight = 20;
    static constexpr double kFormulaColumnWidth = 125;

    // firstHeaderItem: the item of list 1088 that titles the name column.
    vl_CAbsAttributeTableModel(const bdl_CComponentReference& component, int32_t firstHeaderItem);
    // Deletes the owned case, then the header layout and table, then the layout and table.
    ~vl_CAbsAttributeTableModel() override;

    qel_CTable* GetHeaderTable() const override { return mHeaderTable.get(); }
    vl_CInspectorColumnLayout* GetHeaderLayout() const override { return mHeaderLayout.get(); }
    const bdl_CComponentReference& GetComponentReference() const override { return mComponent; }
    qel_CTable* GetTable() const override { return mTable.get(); }
    bool IsAttributeTable() const override { return false; }
    vl_CInspectorTableLayout* GetLayout() const override;
    // The layout as an attribute table's; null for a layout of another kind (the property
    // table's).
    vl_CAbsAttributeTableLayout* GetAttributeLayout() const;
    vl_CThing* GetInspectedCase() const override { return mCase; }
    // The inspected thing as a case of a node; null for a thing of another kind.
    vl_CCase* GetShownCase() const;
    void ReceiveNotification(qel_CNotification& notification) override;

    // Makes and installs a new layout: its grid, the table shades, the default widths.
    virtual void ResetLayout();
    // Whether the table's formulas may be changed.
    virtual bool CanEditFormulas() const = 0;
    // A new namespace (the caller owns it) in which the formula of the row's attribute
    // finds its names; none here.
    virtual std::unique_ptr<vl_CNamespace> MakeNamespace(const vl_CAttributeReference& attribute) const;
    // Relists the rows from the inspected case (row heights kept by name) and sends 'TTtc'.
    virtual void Rebuild(bool full);
    // The inspected case's attributes; null without a case. The caller owns it.
    virtual std::unique_ptr<vl_CAttributeIterator> MakeAttributeIterator() const;
    // Both tables' counts: GetColumnCount columns, one header row, the layout's rows.
    virtual void ResizeTables();
    // The name column fits its title and "<new>", the value column the default width.
    virtual void SetDefaultColumnWidths();
    virtual std::unique_ptr<vl_CInspectorTableLayout> MakeLayoutObject() = 0;
    // MakeLayoutObject, bound to the inspected case.
    virtual std::unique_ptr<vl_CInspectorTableLayout> MakeLayout();
    virtual int32_t GetColumnCount() const { return 2; }
    virtual void ListenToInspectedCase();

    // Replaces the inspected case (deleting an owned one) and rebuilds.
    void SetInspectedCase(vl_CThing* inspected, bool owned);
    int32_t GetRowCount() const;
    bool IsRowSelected(int32_t row) const;
    void GetAttributeAt(int32_t row, vl_CAttributeReference& out) const;
    // The lowest selected attribute row's reference; unbound when none is selected.
    void GetFirstSelectedAttribute(vl_CAttributeReference& out) const;
    // Each header column's width into the same column of the attribute table.
    void CopyHeaderWidths();
    // Redraws columns first to last of the attribute table ('TBcc').
    void RedrawColumns(int32_t first, int32_t last);

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

protected:
    void SetLayoutObject(std::unique_ptr<vl_CInspectorTableLayout> layout);
    // The layout's formula column to the last column; nothing without a formula column.
    // Rows too low for their laid-out formula are shown at its height first (FitFormulaRows).
    void RedrawFormulas();
    // Every row lower than its laid-out formula needs is shown at that height; the height
    // it stores and saves stays its own.
    void FitFormulaRows();

private:
    void ForgetCase();

    bdl_CComponentReference mComponent;
    vl_CThing* mCase = nullptr;
    // The attribute table's geometry (owned by mTable), set as mTable is made.
    vl_CFittedRowGeometry* mRowGeometry = nullptr;
    std::unique_ptr<qel_CTable> mTable;
    std::unique_ptr<vl_CInspectorTableLayout> mLayout;
    std::unique_ptr<qel_CTable> mHeaderTable;
    std::unique_ptr<vl_CInspectorColumnLayout> mHeaderLayout;
    bool mOwnsCase = false;
    uint32_t mScopeKey = 0;
};

// Adds the case-data source of the inspected collection (not owned), a formula column, and
// listens to the source ('NSen', 'Ccin', 'Ccrm', 'Csch', 'Ccvl'); with the panels' case
// navigation over the inspected case. Streamed after 'aaTM' with an empty 'dsTM' layer.
class vl_CDataSrcAttrTableModel : public vl_CAbsAttributeTableModel {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("dsTM");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CDataSrcAttrTableModel, vl_CAbsAttributeTableModel>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CDataSrcAttrTableModel(const bdl_CComponentReference& component, int32_t firstHeaderItem,
                              vl_CCaseDataSource* source);

    vl_CCaseDataSource* GetCaseDataSource() const override { return mSource; }
    void ReceiveNotification(qel_CNotification& notification) override;
    void SetDefaultColumnWidths() override;
    // Also binds the layout to the source and names attributes in the attribute colour.
    std::unique_ptr<vl_CInspectorTableLayout> MakeLayout() override;
    int32_t GetColumnCount() const override { return 3; }

    // -1 without an inspected case.
    int32_t GetInspectedCaseIndex() const;
    // The inspected case's node's cases; 0 without a node.
    int32_t GetCaseCount() const;
    bool HasNextCase() const;
    bool HasPreviousCase() const;
    bool IsInspectedCaseSelected() const;
    // Move the inspected case (Step, ShowFirstSelected of an inspected case), then rebuild.
    void ShowPreviousCase(bool selectedOnly);
    void ShowNextCase(bool selectedOnly);
    void ShowFirstSelectedCase();

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}

private:
    vl_CCaseDataSource* mSource;
};

// The cases (kind 1) and measures (kind 2) tables. It follows value changes of the source
// ('Ccvl': the values are redrawn) and renames ('Tanc'), and revalidates an inspected case
// whose index no longer names a case. Streamed exactly as vl_CDataSrcAttrTableModel.
class vl_CAttributeTableModel : public vl_CDataSrcAttrTableModel {
public:
    vl_CAttributeTableModel(int32_t kind, const bdl_CComponentReference& component, vl_CCaseDataSource* source,
                            int32_t firstHeaderItem, bool lockSensitive);

    int32_t GetKind() const { return mKind; }
    bool IsAttributeTable() const override { return true; }
    bool IsLockSensitive() const override { return mLockSensitive; }
    bool IsCasesTable() const override { return (mKind & 1) != 0; }
    bool IsMeasuresTable() const override { return (mKind & 2) != 0; }
    void ValidateInspectedCase() override;
    void ReceiveNotification(qel_CNotification& notification) override;
    // A case is inspected, and its data is not locked or the table ignores the lock.
    bool CanEditFormulas() const override;
    // The measures' own namespace in the measures table; the collection's elsewhere.
    std::unique_ptr<vl_CNamespace> MakeNamespace(const vl_CAttributeReference& attribute) const override;
    std::unique_ptr<vl_CInspectorTableLayout> MakeLayoutObject() override;
    std::unique_ptr<vl_CInspectorTableLayout> MakeLayout() override;
    // The inspected case loses each selected attribute that may be deleted (flag 0x01
    // clear), without a command; then the table is rebuilt.
    virtual void RemoveSelectedAttributes();

private:
    int32_t mKind;
    bool mLockSensitive;
};

// The display table: the collection's display attributes, shown for the first case, which
// the model owns. Rows are relisted on every rebuild, and row heights are not kept.
class vl_CDispAttrTableModel : public vl_CAttributeTableModel {
public:
    vl_CDispAttrTableModel(const bdl_CComponentReference& component, vl_CCaseDataSource* source);

    bool IsAttributeTable() const override { return false; }
    void Rebuild(bool full) override;
    std::unique_ptr<vl_CInspectorTableLayout> MakeLayout() override;
    void RemoveSelectedAttributes() override {}
};
