// vl_CCaseDataTableSelection and vl_CCaseTableSelection: table selections that show the
// selected cases of a case-data node and, in a case table, its selected attributes.
#pragma once

#include "qel_CTableSelection.h"
#include "qel_LStreamableClass.h"

class vl_CCaseDataNode;
class vl_CCaseTableSharedLayout;

// A range selection over a table whose rows from the row offset on show the cases of one
// node: a cell is selected when the own range holds it or its row's case is selected in the
// node. Keeps no case selection of its own, so a case selected in any view of the collection
// shows here without a call on this object. The node is not owned. Its 'CDTS' layer is empty.
// Main thread only.
class vl_CCaseDataTableSelection : public qel_CTableRangeSelection {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("CDTS");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CCaseDataTableSelection, qel_CTableRangeSelection>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    vl_CCaseDataTableSelection(vl_CCaseDataNode* node, int32_t rowOffset);

    void SetCaseDataNode(vl_CCaseDataNode* node) { mNode = node; }
    virtual vl_CCaseDataNode* GetCaseDataNode() const { return mNode; }
    // row - offset for a valid row at or below the offset, else -1.
    virtual int32_t RowToCaseIndex(int32_t row) const;
    // index + offset for a valid case index of the node, else none.
    virtual int32_t CaseIndexToRow(int32_t caseIndex) const;

    bool IsEmpty() const override;
    bool Contains(const qel_STableCell& cell) const override;
    bool GetFirstCell(qel_STableCell& cell) const override;
    bool GetNextCell(qel_STableCell& cell) const override;
    // Cases give one range per run of consecutive selected cases, across all columns.
    bool GetFirstRange(qel_STableRange& range) const override;
    bool GetNextRange(qel_STableRange& range) const override;

protected:
    // The own range is empty and so is the node's case selection.
    bool CaseSelectionEmpty() const;
    bool HasSelectedCases() const;
    // The range of the run of selected cases that starts at first.
    qel_STableRange RunFrom(int32_t first) const;

private:
    vl_CCaseDataNode* mNode;
    int32_t mRowOffset;
};

// The case table body's selection: rows are the shown node's case indexes, columns the
// visible attributes. Adds the attribute selection of the shared layout (not owned; the
// case table model owns it and the body table, which owns this selection) and always asks
// the layout for the node. Any framework attempt to select body cells only puts the layout
// in cell mode, which clears cases and attributes: rows and columns are selected through
// the headers. Listens to the layout: 'CTas' redraws the whole table ('TBsl'), 'CTst'
// empties the own range. Its 'CTsl' layer is empty.
class vl_CCaseTableSelection : public vl_CCaseDataTableSelection, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("CTsl");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CCaseTableSelection, vl_CCaseDataTableSelection>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    explicit vl_CCaseTableSelection(vl_CCaseTableSharedLayout& layout);
    ~vl_CCaseTableSelection() override;

    vl_CCaseDataNode* GetCaseDataNode() const override;
    int32_t RowToCaseIndex(int32_t row) const override { return row; }
    int32_t CaseIndexToRow(int32_t caseIndex) const override;

    bool IsEmpty() const override;
    // Never the new-attribute column or the new-case row.
    bool Contains(const qel_STableCell& cell) const override;
    bool GetFirstCell(qel_STableCell& cell) const override;
    bool GetNextCell(qel_STableCell& cell) const override;
    // Attributes give one range per run of adjacent selected columns, over all rows.
    bool GetFirstRange(qel_STableRange& range) const override;
    bool GetNextRange(qel_STableRange& range) const override;
    void SelectAll() override;
    void ExtendTo(const qel_STableCell& cell) override;
    void Select(const qel_STableRange& range) override;

    void ReceiveNotification(qel_CNotification& notification) override;

private:
    // The first selected visible attribute at or after column, or none.
    int32_t SelectedColumnFrom(int32_t column) const;

    vl_CCaseTableSharedLayout& mLayout;
};
