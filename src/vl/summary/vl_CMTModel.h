// vl_CMTModel: the model behind one summary table: its analysis and the six linked tables
// (headers, body, summaries, grand total) that the table's views draw.
#pragma once

#include "qel_LStreamableClass.h"
#include "qel_CPoint.h"
#include "qel_CString.h"
#include "qel_MNotifier.h"
#include "vl_MFormulaListOwner.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_CString;
class qel_CTable;
class qel_CTableLayoutHelper;
class vl_CMTColHeaderLayout;
class vl_CMTGrandTotalLayout;
class vl_CMTLayout;
class vl_CMTRowHeaderLayout;
class vl_CMTSharedLayout;
class vl_CMTSummaryLayout;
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
// 'TBrr', 'Tain', 'Tarm'), and 'MTas' when the shared layout's selection kind changes to
// anything but nothing. Listens to the preferences notifier for 'apch', on which the
// widths and heights are fitted again. Each table has its layout and (but the grand
// total) a selection reporting the shared layout's attribute selection; after every
// rebuild the columns are as wide and the rows as high as their contents need. Main thread
// only.
//
// Layer 'MTmd': the analysis, then the cell, row-header, column-header, column-summary,
// row-summary and grand-total tables, each a whole object. Reading suspends rebuilding
// until FinishRead.
class vl_CMTModel : public vl_MFormulaListOwner,
                    public qel_MReceiver,
                    public qel_MNotifier,
                    public qel_MStreamable {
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

    // The model's notifications.
    static constexpr qel_FourCC kNotifyAttributeSelected = qel_FourChar("MTas");
    // The texts of the summary table (string list 769): the drop prompt and the labels.
    static constexpr int16_t kTextsList = vl_UResourceIDs::kMeasuresTableList;
    static constexpr int32_t kDropPromptItem = 0;
    static constexpr int32_t kRowSummaryLabelItem = 7;
    static constexpr int32_t kColumnSummaryLabelItem = 8;
    static constexpr double kDropArrowSize = 16;
    static constexpr double kMinimumHeaderWidth = 90;
    static constexpr double kMinimumRowSummaryWidth = 50;

    // No analysis until AttachAnalysis. preferences (borrowed, may be null) is listened
    // to for 'apch'; its 'FnSz' scales the base header width.
    vl_CMTModel(Document document, bool showsDropPrompts, qel_MNotifier* preferences = nullptr);
    ~vl_CMTModel() override;
    vl_CMTModel(const vl_CMTModel&) = delete;
    vl_CMTModel& operator=(const vl_CMTModel&) = delete;

    // The analysis's formula list (the index is not used); null without an analysis.
    virtual vl_MFormulaList* GetFormulaList(int32_t index) const;
    virtual std::unique_ptr<vl_CMeasuresAnalysis> MakeAnalysis(Document document);
    virtual vl_CMeasuresAnalysis* GetAnalysis() const;
    // List 0 is the analysis's formulas; there are no others.
    vl_MFormulaList* GetFormulaList(int32_t index) override;
    int32_t IndexOfFormulaList(const vl_MFormulaList* list) override;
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
    // handed to the analysis, and the base header width is computed again.
    void SetCaseDataNode(vl_CCaseDataNode* node);
    // The content's source changed: a node is attached to the analysis, whose lists bind
    // their attributes again; then the layout is reset in any case.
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

    // --- Layouts, labels and prompts
    vl_CMTSharedLayout& GetSharedLayout() const;
    vl_CMTColHeaderLayout& GetColumnHeaderLayout() const;
    vl_CMTRowHeaderLayout& GetRowHeaderLayout() const;
    vl_CMTLayout& GetCellLayout() const;
    vl_CMTSummaryLayout& GetColumnSummaryLayout() const;
    vl_CMTSummaryLayout& GetRowSummaryLayout() const;
    vl_CMTGrandTotalLayout& GetGrandTotalLayout() const;
    qel_CTableLayoutHelper& GetLayout(ETable table) const;
    // The labels' lines: "Row", "Summary" stacked beside the row summary; "Column
    // Summary" beside the column summary (the texts of list 769 items 7 and 8).
    const std::vector<qel_CString>& GetRowSummaryLabel() const;
    const std::vector<qel_CString>& GetColumnSummaryLabel() const;
    // Each label's lines measured in the default text font: the widest and their sum.
    qel_CPoint MeasureRowSummaryLabel() const;
    qel_CPoint MeasureColumnSummaryLabel() const;
    static double GetDropArrowSize() { return kDropArrowSize; }
    // "Drop an attribute here".
    static qel_CString GetDropPromptText();
    // (0, 0) without drop prompts; else (38, 20), and without a case source 2 + the
    // prompt's width more, at least the prompt's height high.
    qel_CPoint GetDropPromptSize() const;
    // With drop prompts and no case source: the larger of the row header's width and the
    // prompt's; otherwise 90 scaled by the preferred text size over 14.
    void ComputeBaseHeaderWidth();
    double GetBaseHeaderWidth() const;
    // The widths of every table's columns and the heights of their rows, from their
    // contents (the body follows the headers).
    void FitColumnWidths();
    void FitRowHeights();

    // --- Attribute selection
    bool IsAttributeSelectionEmpty() const;
    // The first flagged column attribute, else the first flagged row attribute, else -1.
    void GetSelectedAttribute(int32_t& axis, int32_t& position) const;
    // Nothing when no attribute is flagged.
    void RemoveSelectedAttribute();
    // All flags, the cell selection and the kind cleared; no formula selected.
    void ClearSelection();

    void ReceiveNotification(qel_CNotification& notification) override;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Writing needs the attached analysis. Reading goes into the existing analysis
    // (attached first when there is none) and tables.
    void ReadLayer(qel_CReadStream& stream);
    // Sizes the six tables to the analysis's shape, header depths included, and fits them.
    void RebuildTables();

private:
    struct SImpl;
    void RefreshAllCells();
    void TouchTables(std::initializer_list<ETable> tables);
    // The header's widths (or heights) of the span go to the same columns (rows) of the body.
    void CopyHeaderSizes(bool rows, int32_t first, int32_t count);

    std::unique_ptr<SImpl> mImpl;
};
