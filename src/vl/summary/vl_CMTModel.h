// vl_CMTModel: the model behind one summary table: its analysis and the six linked tables
// (headers, body, summaries, grand total) that the table's views draw.
#pragma once

#include "qel_LStreamableClass.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <memory>

class qel_CString;
class qel_CTable;
class vl_CAttributeReference;
class vl_CCaseDataNode;
class vl_CMeasuresAnalysis;
class vl_CNamespace;
class vl_MFormulaList;

// Owns a summary-table analysis (made by MakeAnalysis, so that a derived model can make its
// own class) and six tables, each on its own per-column and per-row geometry: the column
// header (C columns by the column-header depth), the row header (row-header depth by R
// rows), the cells (C by R), the column summary (C by 1, only when the rows hold exactly one
// categorical attribute), the row summary (1 by R, only when the columns do) and the grand
// total (1 by 1 when both summaries exist). C is the analysis's column count, R its row
// count. The model keeps the tables' counts in step with the analysis, copies the header
// tables' column widths and row heights to the cell table, and relays the analysis's
// notifications to the views, mirroring its change batches on the three main tables.
//
// The document is only passed to the analysis as its owner; the node is borrowed. Posts
// 'TBcc', 'NSbg', 'NSen', 'NMcc', 'CtSw', 'FLsc', 'Tslc' and the structural codes it
// rebuilds for ('Csch', 'Csin', 'Csrm', 'FLfc', 'FLfi', 'FLfr', 'TBci', 'TBcr', 'TBri',
// 'TBrr', 'Tain', 'Tarm'). Main thread only.
//
// Layer 'MTmd': the analysis, then the cell, row-header, column-header, column-summary,
// row-summary and grand-total tables, each a whole object. Reading suspends rebuilding
// until FinishRead.
class vl_CMTModel : public qel_MReceiver, public qel_MNotifier, public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("MTmd");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CMTModel, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    using Document = const void*;

    enum ETable : int32_t {
        kColumnHeader,
        kRowHeader,
        kCells,
        kColumnSummary,
        kRowSummary,
        kGrandTotal,
        kTableCount
    };

    // The tables' default column widths, as the model sets them.
    static constexpr double kDefaultWidths[kTableCount] = {70, 90, 70, 70, 60, 60};

    // No analysis until AttachAnalysis.
    vl_CMTModel(Document document, bool showsDropPrompts);
    ~vl_CMTModel() override;
    vl_CMTModel(const vl_CMTModel&) = delete;
    vl_CMTModel& operator=(const vl_CMTModel&) = delete;

    // The analysis's formula list (the index is not used); null without an analysis.
    virtual vl_MFormulaList* GetFormulaList(int32_t index) const;
    virtual std::unique_ptr<vl_CMeasuresAnalysis> MakeAnalysis(Document document);
    virtual vl_CMeasuresAnalysis* GetAnalysis() const;
    virtual int32_t GetDegreesOfFreedom() const;
    virtual double GetChiSquareValue() const;
    virtual bool HasBasicStatistics() const;
    virtual bool HasFiveNumberSummary() const;
    // The quick recount: body and header counts along the axes, and the summaries' lengths;
    // header depths and the grand total stay as they are.
    virtual void UpdateTableCounts();

    // Makes the analysis (replacing another one), listens to it and resets the layout.
    void AttachAnalysis();
    // Nothing for the current node; otherwise the node is listened to for 'Tanc' and
    // handed to the analysis.
    void SetCaseDataNode(vl_CCaseDataNode* node);
    // The content's source changed: a node is attached to the analysis; then the layout
    // is reset in any case.
    void SourceNodeChanged(vl_CCaseDataNode* node);
    void ResetLayout();
    // After reading: ends the suspension of rebuilding, opens and closes a change batch,
    // has the analysis bind its attribute lists again and rebuilds the tables.
    void FinishRead();
    bool IsReading() const;

    qel_CTable& GetTable(ETable table) const;
    qel_CTable& GetColumnHeaderTable() const { return GetTable(kColumnHeader); }
    qel_CTable& GetRowHeaderTable() const { return GetTable(kRowHeader); }
    qel_CTable& GetCellTable() const { return GetTable(kCells); }
    qel_CTable& GetColumnSummaryTable() const { return GetTable(kColumnSummary); }
    qel_CTable& GetRowSummaryTable() const { return GetTable(kRowSummary); }
    qel_CTable& GetGrandTotalTable() const { return GetTable(kGrandTotal); }
    bool ShowsDropPrompts() const;
    vl_CCaseDataNode* GetCaseDataNode() const;
    // A node is set and its chain reaches a case source.
    bool HasCaseSource() const;

    // --- Forwarded to the analysis (which must be attached; the lifecycle operations above
    // and the recount do nothing to a model without one)
    int32_t GetAxisKind(int32_t axis) const;
    bool AxisContainsAttribute(const vl_CAttributeReference& reference, int32_t axis) const;
    bool IsAxisOccupied(int32_t axis) const;
    bool HasNumericAxis() const;
    // The columns hold exactly one categorical attribute.
    bool HasRowSummary() const;
    // The rows hold exactly one categorical attribute.
    bool HasColumnSummary() const;
    void GetAttributeReference(int32_t axis, int32_t position, vl_CAttributeReference& out) const;
    void RemoveAttribute(int32_t axis, int32_t position);
    // kind choice 0: numeric; -1: numeric when the node holds the attribute without a
    // categorization and every value is a number or missing, else categorical; any other
    // value: categorical.
    void AppendAttribute(const vl_CAttributeReference& reference, int32_t axis, int32_t kindChoice);
    void ReplaceAttribute(const vl_CAttributeReference& reference, int32_t axis, int32_t position,
                          int32_t kindChoice);
    void InsertAttribute(const vl_CAttributeReference& reference, int32_t axis, int32_t position,
                         int32_t kindChoice);
    bool ChoosesNumeric(const vl_CAttributeReference& reference, int32_t kindChoice) const;
    std::unique_ptr<vl_CNamespace> GetFormulaNamespace();
    void SetEntryColumnAxisName(const qel_CString& name);
    void SetEntryRowAxisName(const qel_CString& name);
    void SetEntryColumnCount(int32_t count);
    void SetEntryRowCount(int32_t count);
    void CountSmallExpectedCounts(int32_t threshold, int32_t& below, int32_t& cells) const;
    void SetShowExpectedCounts(bool show);
    // The column-header table announces 'TBcw' (0, 0) so that views read the widths again.
    void AnnounceColumnWidths();

    void ReceiveNotification(qel_CNotification& notification) override;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Writing needs the attached analysis. Reading goes into the existing analysis
    // (attached first when there is none) and tables.
    void ReadLayer(qel_CReadStream& stream);

private:
    struct SImpl;
    void RebuildTables();
    void RefreshAllCells();
    void TouchTables(std::initializer_list<ETable> tables);
    // The header's widths (or heights) of the span go to the same columns (rows) of the body.
    void CopyHeaderSizes(bool rows, int32_t first, int32_t count);

    std::unique_ptr<SImpl> mImpl;
};
