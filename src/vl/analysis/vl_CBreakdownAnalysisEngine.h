// vl_CBreakdownAnalysisEngine: the cases of one node split into a grid of rows, columns
// and layers by up to three categorical attributes, with counts, case lists, chi-square
// and formula values per cell and margin; and the functors its users hand it.
#pragma once

#include "vl_CAnalysisEngine.h"
#include "vl_MFormulaList.h"
#include "vl_MNamespaceSource.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_CIndexSet;
class vl_CDataElement;
class vl_CFormula;
class vl_CNominalAnalysisEngine;
struct vl_SBreakdownCell;

// 'FLfi' a formula was added, 'FLfr' empty formulas were removed, 'FLfc' the formulas changed.
inline constexpr qel_FourCC kNotifyFormulaAdded = qel_FourChar("FLfi");
inline constexpr qel_FourCC kNotifyFormulasRemoved = qel_FourChar("FLfr");
inline constexpr qel_FourCC kNotifyFormulasChanged = qel_FourChar("FLfc");

namespace vl_UBreakdown {

class vl_CDoToEachCaseFunc {
public:
    virtual ~vl_CDoToEachCaseFunc() = default;
    virtual void operator()(int32_t row, int32_t column, int32_t layer, int32_t caseIndex, bool selected) = 0;
};

class vl_CDoToCellFunc {
public:
    virtual ~vl_CDoToCellFunc() = default;
    virtual void operator()(int32_t row, int32_t column, vl_SBreakdownCell& cell) = 0;
};

class vl_CDoToMinorCellFunc {
public:
    virtual ~vl_CDoToMinorCellFunc() = default;
    virtual void operator()(int32_t row, int32_t column, int32_t layer, vl_SBreakdownCell& cell) = 0;
};

// The row's cells of the first layer, one per column, and the row's category name.
class vl_CDoToRowFunc {
public:
    virtual ~vl_CDoToRowFunc() = default;
    virtual void operator()(int32_t row, const std::vector<vl_SBreakdownCell*>& cells, const qel_CString& name) = 0;
};

// The column's cells of the first layer, one per row, and the column's category name.
class vl_CDoToColumnFunc {
public:
    virtual ~vl_CDoToColumnFunc() = default;
    virtual void operator()(int32_t column, const std::vector<vl_SBreakdownCell*>& cells,
                            const qel_CString& name) = 0;
};

class vl_CTestRowFunc {
public:
    virtual ~vl_CTestRowFunc() = default;
    virtual bool operator()(int32_t row, const std::vector<vl_SBreakdownCell*>& cells) = 0;
};

// May change the result through its last argument; true accepts the cell.
class CTestCellFunc {
public:
    virtual ~CTestCellFunc() = default;
    virtual bool operator()(int32_t row, int32_t column, int32_t layer, vl_SBreakdownCell& cell,
                            int32_t& result) = 0;
};

} // namespace vl_UBreakdown

// Splits its node's cases by the categories of nominal engines that its user creates and
// hands over (SetCategoryEngine: 0 columns, 1 rows, 2 the alternate columns used when the
// role-0 attribute is not bound, 3 layers); the attributes come from slots (0, 0), (1, 0),
// (2, 0) and (3, 0). A case is counted when every bound dimension has a value for it, it
// falls in a category of each, and every required attribute holds a finite number for it.
// Without any row, column or alternate column engine the table is one cell of every case
// with finite required values.
//
// Everything is cached behind four flags (grid, selection, values, cell formulas): a
// notification only drops flags, and every query first brings the grid up to date
// (Update), which also brings the formula values up to date. A change of the selection
// only refreshes the selected flags. A change of a few cases ('Ccvl', 'Ccin', 'Ccrm' from
// the node, outside a change batch) keeps the grid: Update files just those cases again
// and the values of only the cells they left or joined are evaluated anew; a change of
// categories, of many cases or of every case counts the grid anew.
//
// Formulas (owned; at most 32767) each have a namespace over the engine's cell node
// (MakeNamespace). Cells evaluate copies of them whose empty arguments are filled with the
// required attributes; margins and the whole table evaluate the formulas as written.
//
// Owns its formulas, their copies, the cell node and the grid; neither the node, the
// nominal engines nor the owner. Listens to the owner's global-value scope when one is
// installed. Sends 'CStC', 'NMcc', 'FLfi', 'FLfr', 'FLfc' besides what the base sends.
// Main thread only; values must not be requested from inside one of its own evaluations.
//
// Layer 'anbd': int32 n, n formulas (their stream form), int32 m, m attribute references
// as complete objects.
class vl_CBreakdownAnalysisEngine : public vl_CAnalysisEngine, public vl_MFormulaList, public vl_MNamespaceSource {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("anbd");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CBreakdownAnalysisEngine, vl_CAnalysisEngine>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    qel_FourCC GetClassID() const override { return kClassID; }
    static std::unique_ptr<vl_CAnalysisEngine> Create(Owner owner);

    // The most formulas (and required attributes read from a stream).
    static constexpr int32_t kMaxFormulas = 32767;

    // Called with each row's or column's margin values, one per formula.
    class CDoToSummaryFunc {
    public:
        virtual ~CDoToSummaryFunc() = default;
        virtual void operator()(int32_t index, const std::vector<double>& values) = 0;
    };

    explicit vl_CBreakdownAnalysisEngine(Owner owner);
    ~vl_CBreakdownAnalysisEngine() override;

    // --- Engine overrides
    // The grand total, after Update.
    int32_t GetCaseCount() const override;
    void SetCaseDataNode(vl_CCaseDataNode* node) override;
    void SetAttributes(const std::vector<SAttributeEntry>& entries) override;
    void SetAttribute(int32_t role, const vl_CAttributeReference& reference, int32_t index = 0) override;
    // Selector 0 columns, 1 rows, 2 alternate columns, 3 layers; another stores nothing.
    // Announces nothing.
    void SetCategoryEngine(int32_t selector, vl_CNominalAnalysisEngine* engine) override;
    // The base test and a row, column or alternate column engine.
    bool HasActiveNode() override;
    // The alternate column engine is set and has categories.
    bool HasSecondarySplit() override;
    void ReceiveNotification(qel_CNotification& notification) override;
    void PutAttribute(const vl_CAttributeReference& reference, int32_t role, int32_t index) override;

    // --- Grid and categories
    void Update();
    int32_t GetRowCount();
    int32_t GetColumnCount();
    int32_t GetLayerCount();
    // No update in the next six.
    vl_CNominalAnalysisEngine* GetCategoryEngine(int32_t selector) const;
    int32_t GetCategoryCountOrOne(int32_t selector) const;
    // The text is left when the engine is absent or has no category at the position.
    void GetRowCategoryName(int32_t position, qel_CString& text) const;
    void GetAlternateColumnCategoryName(int32_t position, qel_CString& text) const;
    void GetLayerCategoryName(int32_t position, qel_CString& text) const;
    // Dimension 1 rows, any other the columns; null without that engine.
    qel_MNotifier* GetDimensionCategorySource(int32_t dimension) const;
    // The row engine's display order (refused as the nominal engine refuses it), then 'CStC'.
    void SetRowCategoryOrder(const std::vector<int32_t>& order);
    void ResetCategoryOrders();
    void AddRequiredAttribute(const vl_CAttributeReference& reference);
    void ClearRequiredAttributes();
    const std::vector<vl_CAttributeReference>& GetRequiredAttributes() const;

    // --- Counts and totals (after Update). -1 for the row or column names the first.
    int32_t GetCellCaseCount(int32_t row, int32_t column, int32_t layer);
    int32_t GetRowTotal(int32_t row);
    int32_t GetRowTotalInLayer(int32_t row, int32_t layer);
    int32_t GetColumnTotal(int32_t column);
    int32_t GetGrandTotal();
    int32_t GetMaxRowTotal();
    // The largest cell of the first layer; the node's case count for the single cell.
    int32_t GetMaxCellCount();
    double GetExpectedCount(int32_t row, int32_t column);
    // The node is active and cell (row, column, 0) holds no case.
    bool IsCellEmpty(int32_t row, int32_t column);
    // -1 stands for every row or every column; (-1, -1) gives 0.
    int32_t GetSelectedCount(int32_t row, int32_t column, int32_t layer);
    int32_t GetRowSelectedTotal(int32_t row);
    int32_t GetColumnSelectedTotal(int32_t column);
    int32_t GetCellSelectedCount(int32_t row, int32_t column, int32_t layer);
    int32_t GetSelectedTotal();
    // Case lists, without an update; -1 outside them. Rows and columns walk the first layer.
    int32_t GetCountedCaseIndex(int32_t position) const;
    int32_t GetCellCaseIndex(int32_t row, int32_t column, int32_t layer, int32_t position) const;
    int32_t GetRowCaseIndex(int32_t row, int32_t position) const;
    int32_t GetColumnCaseIndex(int32_t column, int32_t position) const;

    // --- Statistics
    int32_t GetDegreesOfFreedom();
    // Independence with two or more rows and columns, goodness of fit along the one
    // dimension of two or more (against the proportions, one per category, or equal
    // shares); the missing value otherwise.
    double ComputeChiSquare(const std::vector<double>* proportions);
    void CountSmallExpectedCounts(int32_t threshold, int32_t& small, int32_t& cells);

    // --- Selection of the node (nothing unless it is active)
    // The cell's cases, read without an update.
    void SelectCellCases(int32_t row, int32_t column, int32_t layer);
    void DeselectCellCases(int32_t row, int32_t column, int32_t layer);
    void ToggleCellCases(int32_t row, int32_t column, int32_t layer);
    // Adds the cell's cases to the set; without an update, nothing for a cell not in the grid.
    void AddCellCasesToSet(int32_t row, int32_t column, int32_t layer, qel_CIndexSet& set) const;
    void SelectCountedCases();
    void ToggleCountedCases();

    // --- Walkers
    // The counting walk (no update of its own).
    void DoToEachCase(vl_UBreakdown::vl_CDoToEachCaseFunc& func);
    // These two bring the cell values up to date first; row-major, first layer / layer fastest.
    void DoToEachCell(vl_UBreakdown::vl_CDoToCellFunc& func);
    void DoToEachCellInLayers(vl_UBreakdown::vl_CDoToMinorCellFunc& func);
    void DoToEachRow(vl_UBreakdown::vl_CDoToRowFunc& func);
    void DoToEachColumn(vl_UBreakdown::vl_CDoToColumnFunc& func);
    bool FindRow(vl_UBreakdown::vl_CTestRowFunc& test);
    // Outputs and result start at -1; the first accepted cell's position and the result.
    int32_t FindCell(vl_UBreakdown::CTestCellFunc& test, int32_t& row, int32_t& column, int32_t& layer);

    // --- Formula list
    int16_t GetFormulaCount() const override;
    vl_CFormula* GetFormulaAt(int32_t index) const override;
    // Null for a negative index or one not below the count.
    vl_CFormula* GetFormula(int16_t index) const override;
    // Null with index -1 when the list is full.
    vl_CFormula* AddNewFormula(int16_t& index) override;
    void SetFormula(int16_t index, const vl_CFormula& source, bool purge) override;
    void InsertFormula(int16_t index, const vl_CFormula& source) override;
    void AppendFormulaCopy(const vl_CFormula& formula);
    void SetFormulas(const std::vector<const vl_CFormula*>& formulas);
    bool RemoveEmptyFormulas();
    void DeleteAllFormulas();
    // The cell node's namespace, listened to for 'NSdc' and 'IdNC'.
    std::unique_ptr<vl_CNamespace> MakeNamespace() override;

    // --- Formula values
    void EvaluateAllCells();
    // Exactly one of row and column -1: nothing written. A cell of the grid: its value;
    // otherwise the whole table's value of formula f (nothing for a formula that does not
    // exist).
    void GetFormulaValue(vl_CDataElement& out, int16_t f, int32_t row, int32_t column, int32_t layer);
    double GetCellFormulaNumber(int16_t f, int32_t row, int32_t column, int32_t layer);
    // Nothing for -1; the missing value for a row (column) outside the grid.
    void EvaluateRowMargin(vl_CDataElement& out, vl_CFormula& formula, int32_t row);
    void EvaluateRowMarginAt(vl_CDataElement& out, int16_t f, int32_t row);
    void EvaluateColumnMargin(vl_CDataElement& out, vl_CFormula& formula, int32_t column);
    double GetColumnMarginNumber(int16_t f, int32_t column);
    void DoToEachRowSummary(CDoToSummaryFunc& func);
    void DoToEachColumnSummary(CDoToSummaryFunc& func);
    void GetRowMarginUnitName(int16_t f, int32_t row, qel_CString& text);
    // Ascending by formula f's margin values (or first-cell values when the other
    // dimension has at most one category); NaN last; then 'CStC'. Dimension 1 rows.
    void SortByFormula(int32_t dimension, int16_t f);

    // --- Stream
    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Throws qel_XFormatError for a count that is negative or beyond the bytes left.
    void ReadLayer(qel_CReadStream& stream);

    // The cell, or null outside the grid (no update).
    const vl_SBreakdownCell* GetCellAt(int32_t row, int32_t column, int32_t layer) const;
    // Changes whenever the cells are counted anew, emptied or exchanged, so that a reader
    // may keep what it read from them while it stays the same.
    uint32_t GetGridGeneration() const;
    // The validity flags, for those who must know what the next query recomputes.
    bool IsGridValid() const;
    bool IsSelectionValid() const;
    bool AreValuesValid() const;
    bool AreCellFormulasValid() const;

protected:
    // The grid belonged to the former node.
    void NodeChanged() override;
    // Each engine handed over, in selector order.
    void LetCategoryEnginesHearFirst(qel_CNotification& notification) override;

private:
    struct SImpl;
    struct SDimensions;
    struct SClassifier;
    void InvalidateGrid();
    void InvalidateAll();
    void FetchDimensions(SDimensions& d);
    void ResolveRequired();
    bool RequiredValuesFinite(int32_t caseIndex) const;
    // False when no case can be counted (no active node, no cases, no bound dimension).
    bool PrepareClassifier(SClassifier& classifier);
    // Whether the case with these category codes is counted.
    bool IsCaseCounted(const SClassifier& classifier, int32_t caseIndex, int32_t row, int32_t column,
                       int32_t layer) const;
    // The case's cell index in the grid, or kNotCounted / kCountedOutside.
    int32_t ClassifyCase(const SClassifier& classifier, int32_t caseIndex) const;
    // Files a change of cases ('Ccvl', 'Ccin', 'Ccrm') against the counted grid: removed
    // cases leave their cells now, changed and inserted ones are filed again by the next
    // Update. False when the change cannot be followed that way (no counted grid, inside a
    // change batch, a range the grid does not know, or so many cases that counting anew
    // costs less): the caller then drops the grid.
    bool NoteCaseChange(const qel_CNotification& notification);
    // Files the noted cases into their cells as the category engines place them now, and
    // marks the cells they left or joined for evaluation; counts anew when an engine's
    // categories changed or the node's case count disagrees.
    void ApplyCaseChanges();
    // The counting walk: f(row, column, layer, case, selected) for each counted case.
    template <class F>
    void WalkCases(F&& f);
    void RefreshSelection();
    void RunSingleCell();
    void ChangeCellSelection(int32_t row, int32_t column, int32_t layer, int mode);
    void ChangeCountedSelection(bool toggle);
    void RebindCellFormulas();
    void EnsureCellFormulas();
    std::unique_ptr<vl_CFormula> NewFormula();
    void DeleteFormula(std::unique_ptr<vl_CFormula>& formula);
    void EvaluatePart(vl_CDataElement& out, vl_CFormula& formula, int32_t row, int32_t column);
    void SwapCategories(qel_CNotification& notification);

    std::unique_ptr<SImpl> mImpl;
};
