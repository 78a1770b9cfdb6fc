// vl_CMTColHeaderSelection, vl_CMTRowHeaderSelection and vl_CMTSelection: the selections
// of a summary table's tables, which report the attributes selected in its shared layout.
#pragma once

#include "qel_CTableSelection.h"
#include "qel_LStreamableClass.h"

class vl_CMTSharedLayout;

// A range selection whose own range can only be cleared, never set: it reports the
// columns of the selected column attributes (all rows of each), the rows of the selected
// row attributes (all columns of each), or, for the body, the columns and then, when no
// column attribute is selected, the rows. Every selected column or row is a range of its
// own, in increasing order. Listens to the shared layout (borrowed, must outlive the
// selection): a changed attribute flag ('ATcs', 'ATrs') tells the table 'TBsl' over its
// whole extent; a changed kind ('ATsc') only clears the own range. Its layer is empty.
// Main thread only.
class vl_CMTAttributeSelection : public qel_CTableRangeSelection, public qel_MReceiver {
public:
    // Which attributes the selection reports.
    enum EReports { kColumns = 1, kRows = 2, kBoth = 3 };

    vl_CMTAttributeSelection(vl_CMTSharedLayout& layout, EReports reports);
    ~vl_CMTAttributeSelection() override;

    bool IsEmpty() const override;
    bool Contains(const qel_STableCell& cell) const override;
    bool GetFirstCell(qel_STableCell& cell) const override;
    bool GetNextCell(qel_STableCell& cell) const override;
    bool GetFirstRange(qel_STableRange& range) const override;
    bool GetNextRange(qel_STableRange& range) const override;
    // Nothing: the attribute selection lives in the shared layout.
    void SelectAll() override {}
    void ExtendTo(const qel_STableCell&) override {}
    void Select(const qel_STableRange&) override {}

    void ReceiveNotification(qel_CNotification& notification) override;

private:
    bool ReportsColumns() const;
    bool ReportsRows() const;
    bool AnyColumn() const;
    bool AnyRow() const;
    // The first selected column (row) from the index on, as a range; false when none.
    bool ColumnRangeFrom(int32_t column, qel_STableRange& range) const;
    bool RowRangeFrom(int32_t row, qel_STableRange& range) const;

    vl_CMTSharedLayout& mLayout;
    EReports mReports;
};

class vl_CMTColHeaderSelection : public vl_CMTAttributeSelection {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("MTch");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CMTColHeaderSelection, qel_CTableRangeSelection>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    explicit vl_CMTColHeaderSelection(vl_CMTSharedLayout& layout) : vl_CMTAttributeSelection(layout, kColumns) {}
};

class vl_CMTRowHeaderSelection : public vl_CMTAttributeSelection {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("MTrh");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CMTRowHeaderSelection, qel_CTableRangeSelection>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    explicit vl_CMTRowHeaderSelection(vl_CMTSharedLayout& layout) : vl_CMTAttributeSelection(layout, kRows) {}
};

class vl_CMTSelection : public vl_CMTAttributeSelection {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("MTsl");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CMTSelection, qel_CTableRangeSelection>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    explicit vl_CMTSelection(vl_CMTSharedLayout& layout) : vl_CMTAttributeSelection(layout, kBoth) {}
};
