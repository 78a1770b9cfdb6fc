// vl_CMeasuresAnalysis: the computing heart of a summary table: the attributes on its two
// axes, its summary formulas and the breakdown engines that evaluate them per cell.
#pragma once

#include "qel_CString.h"
#include "qel_LStreamableClass.h"
#include "qel_MNotifier.h"
#include "qel_STableCell.h"
#include "vl_CAnalysisEngine.h"
#include "vl_CCoordinateSpace.h"
#include "vl_MFormulaList.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_CSimplePropertyList;
class vl_CAttributeReference;
class vl_CBreakdownAnalysisEngine;
class vl_CBreakdownEntryEngine;
class vl_CBreakdownWorlds;
class vl_CCase;
class vl_CCaseDataNode;
class vl_CDataElement;
class vl_CFormula;
class vl_CNamespace;
class vl_CMeasuresAttributeList;
class vl_CNominalAnalysisEngine;

// Codes the analysis posts besides those it passes on from its engines and its node.
inline constexpr qel_FourCC kNotifySummaryAttributePlaced = qel_FourChar("Tain");
inline constexpr qel_FourCC kNotifySummaryAttributeRemoved = qel_FourChar("Tarm");
inline constexpr qel_FourCC kNotifySummaryAxisNameChanged = qel_FourChar("Tanc");
inline constexpr qel_FourCC kNotifySummaryContentsChanged = qel_FourChar("TBcc");
inline constexpr qel_FourCC kNotifySummaryColumnsInserted = qel_FourChar("TBci");
inline constexpr qel_FourCC kNotifySummaryColumnsRemoved = qel_FourChar("TBcr");
inline constexpr qel_FourCC kNotifySummaryRowsInserted = qel_FourChar("TBri");
inline constexpr qel_FourCC kNotifySummaryRowsRemoved = qel_FourChar("TBrr");
inline constexpr qel_FourCC kNotifyFormulaSelectionChanged = qel_FourChar("FLsc");
inline constexpr qel_FourCC kNotifyAttributeWentMissing = qel_FourChar("MaAr");

// A summary table's breakdown of a case-data node by the categories of the attributes on
// its column axis (axis 0) and row axis (axis 1), with a list of summary formulas ("count()",
// "mean()") evaluated in every cell, in the row and column summaries and in the grand
// total. Each attribute position on an axis is a world; every pair (row world, column
// world) has its own breakdown engine in a vl_CBreakdownWorlds grid, which splits the cases
// by that row attribute and that column attribute only. A category index along an axis
// resolves to a world and a local index within it (LocateCategory).
//
// The analysis can instead show a typed-in table of counts (entry mode); placing an
// attribute, or a case source appearing behind the node, ends that mode.
//
// Owns its attribute lists, formulas, format lists, the grid with its engines and the
// entry table; neither the node nor the owner (only passed on to new engines). Values are
// computed lazily by the engines. It follows the node and its engines through
// notifications and passes most of them on; between 'NSbg' and 'NSen' from its engines it
// is busy: it passes nothing on and holds back the purge of removed attributes until a
// deferred call (queued with PostDeferredCallback) after the batch; that call does nothing
// when the analysis is gone. Sends 'Tain', 'Tarm', 'Tanc', 'TBcc', 'TBci', 'TBcr', 'TBri',
// 'TBrr', 'FLfi', 'FLfr', 'FLfc', 'FLsc', 'MaAr', 'NSbg', 'NSen', 'Ccvl' and the codes it
// passes on. Main thread only. The model that holds it calls AttachCaseDataNode after
// construction and after reading.
//
// Cells are qel_STableCell {column, row}; header cells hold the category index along the
// axis and the header level (0 attribute names, 1 category names) on the other coordinate.
// Formula indexes are 16-bit: -2 no formula; -1 given to SetFormula the last one.
//
// Layer 'MsAn': show labels (uint8); the list count (uint32, 2) and both 'MsAL' lists,
// columns first; the formula count n (uint32) and each formula's stream form; true, true
// (bytes); entry mode (byte); has entry table (byte) and the 'BrEn' table when it is set;
// true (byte); the positions of the basic formulas 0 to 4 (int32 each, -1 when absent);
// show expected counts (byte); the shared format list; the n format lists.
class vl_CMeasuresAnalysis : public vl_CInquiry,
                             public vl_MFormulaList,
                             public qel_MStreamable,
                             public qel_MReceiver,
                             public qel_MNotifier {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("MsAn");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CMeasuresAnalysis, qel_MStreamable>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    virtual qel_FourCC GetClassID() const { return kClassID; }

    using Owner = vl_CAnalysisEngine::Owner;

    static constexpr int16_t kNoFormula = -2;
    static constexpr int32_t kLastAttribute = static_cast<int32_t>(0x80000000u);
    // The string list of the summary table's texts and its items.
    static constexpr int16_t kTextsList = vl_UResourceIDs::kMeasuresTableList;
    static constexpr int32_t kFormulaLabelItem = 21;
    static constexpr int32_t kInvalidFormulaItem = 22;

    // Receives one case per cell from DoToEachCell.
    class CDoToEachAnalysisCellFunc {
    public:
        virtual ~CDoToEachAnalysisCellFunc() = default;
        virtual void operator()(vl_CCase& cell) = 0;
    };

    explicit vl_CMeasuresAnalysis(Owner owner);
    ~vl_CMeasuresAnalysis() override;
    vl_CMeasuresAnalysis(const vl_CMeasuresAnalysis&) = delete;
    vl_CMeasuresAnalysis& operator=(const vl_CMeasuresAnalysis&) = delete;

    Owner GetOwner() const;

    // --- Node
    // Nothing for the current node; otherwise the old one is let go, the new one listened
    // to for 'Csin', 'Csrm' and 'Csch', and handed to both lists and every engine. The
    // grid is not rebuilt.
    void SetCaseDataNode(vl_CCaseDataNode* node);
    // SetCaseDataNode, then RebuildWorlds.
    void AttachCaseDataNode(vl_CCaseDataNode* node);
    // Hands the current node to both lists again, then RebuildWorlds.
    void RebindAttributeLists();
    vl_CCaseDataNode* GetCaseDataNode() const;

    // --- Axes (0 columns, 1 rows)
    // -1 no attribute, 0 numeric, 1 categorical; in entry mode 1 when the entry axis has a
    // category, else 0.
    int32_t GetAxisKind(int32_t axis) const;
    int32_t GetAttributeCount(int32_t axis) const;
    bool HasAttributes(int32_t axis) const { return GetAttributeCount(axis) > 0; }
    bool HasNumericAxis() const;
    bool ContainsAttribute(const vl_CAttributeReference& reference, int32_t axis) const;
    int32_t GetCategoryCount(int32_t axis) const;
    virtual int32_t GetColumnCount() const;
    int32_t GetRowCount() const;
    int32_t GetHeaderDepth(int32_t axis) const;
    int32_t GetRowHeaderDepth() const { return GetHeaderDepth(1); }
    int32_t GetColumnHeaderDepth() const { return GetHeaderDepth(0); }
    // Entry mode: the entry size along the axis; else the attribute's category count, 1
    // past the end.
    int32_t GetAttributeCategoryCount(int32_t axis, int32_t index) const;
    int32_t GetCategoryCountBefore(int32_t axis, int32_t n) const;
    // The next three leave their outputs as they were for an index past the end.
    void GetAttributeName(int32_t axis, int32_t index, qel_CString& name) const;
    void GetCategoryName(int32_t axis, int32_t index, int32_t category, qel_CString& name) const;
    // kLastAttribute names the last attribute.
    void GetAttributeReference(int32_t axis, int32_t index, vl_CAttributeReference& out) const;
    bool IsColumnAxisOneCategorical() const;
    bool IsRowAxisOneCategorical() const;
    bool HasCurrentWorldShape() const;
    // World and local index of a category index along the axis (local -1 past the end).
    virtual void LocateCategory(int32_t axis, int32_t index, int32_t& world, int32_t& local) const;

    // --- Placing attributes: each sets the axis kind (leaving entry mode and emptying an
    // axis that changes between numeric and categorical), changes the list, rebuilds the
    // grid, updates the default formulas when the axis kind changed or force is set, and
    // posts 'Tain'.
    void AppendNumericAttribute(const vl_CAttributeReference& reference, int32_t axis, bool force);
    void ReplaceNumericAttribute(const vl_CAttributeReference& reference, int32_t axis, int32_t position, bool force);
    void InsertNumericAttribute(const vl_CAttributeReference& reference, int32_t axis, int32_t position);
    void AppendCategoricalAttribute(const vl_CAttributeReference& reference, int32_t axis, bool force);
    void ReplaceCategoricalAttribute(const vl_CAttributeReference& reference, int32_t axis, int32_t position,
                                     bool force);
    void InsertCategoricalAttribute(const vl_CAttributeReference& reference, int32_t axis, int32_t position);
    // kLastAttribute removes the last; a position outside the list does nothing. Rebuilds
    // and posts 'Tarm'; the default formulas stay.
    void RemoveAttribute(int32_t axis, int32_t position);
    void SetAxisKind(int32_t axis, int32_t kind);
    // count() when an axis is categorical (or both are empty over a case source), mean()
    // when exactly one axis is numeric, correlation() when both are; the others removed.
    void UpdateDefaultFormulas();

    // --- Attribute upkeep
    void UnbindAttributes();
    // Posts 'Tarm' when either list dropped something; does not rebuild.
    void PurgeMissingAttributes();
    bool HasMissingAttributes();
    void RebuildWorlds();

    // --- Formulas
    int16_t GetFormulaCount() const override;
    vl_CFormula* GetFormulaAt(int32_t index) const override;
    vl_CFormula* GetFormula(int16_t index) const override;
    vl_CFormula* AddNewFormula(int16_t& index) override;
    // Appends an empty formula (and its format list, a copy of the shared one) in the
    // analysis and every engine, deselects the formula row, posts 'FLfi'.
    vl_CFormula* AddEmptyFormula(int16_t& index) { return AddNewFormula(index); }
    // An invalid formula (one that uses case attributes outside summary functions, or an
    // unknown name) shows the alert of item 22 and changes nothing. Otherwise the formula
    // at the index (-1: the last) takes the expression in the analysis and every engine;
    // with removeEmpty, empty formulas go ('FLfr'); then 'FLfc'.
    void SetFormula(int16_t index, const vl_CFormula& formula, bool removeEmpty) override;
    // Inserts before the index (appends for an index outside the list), posts 'FLfi', then
    // SetFormula(index, formula, true).
    void InsertFormula(int16_t index, const vl_CFormula& formula) override;
    // The formula selection: no effect for the current index; an index of 0 or more clears
    // the collection's case selection first. Posts 'FLsc'.
    void SetIndex(int32_t index) override;
    void SelectFormula(int16_t index) { SetIndex(index); }
    // A new namespace over the first engine's cells, listened to for 'NSdc'; the caller
    // owns it.
    std::unique_ptr<vl_CNamespace> GetFormulaNamespace();
    void RebindFormulas();
    // Appends the formula typed from the item of the string list.
    void AddFormulaFromList(int16_t listId, int32_t item);
    // True when something went (the formula selection is then cleared).
    bool RemoveEmptyFormulas();
    void ClearFormulas();

    // --- Formats
    const qel_CSimplePropertyList& GetFormatList() const;
    // The shared list and every formula's become copies; 'TBcc'.
    void SetFormatList(const qel_CSimplePropertyList& list);
    // The shared list in entry mode, else the formula's own (which must exist).
    virtual const qel_CSimplePropertyList& GetCellFormat(const qel_STableCell& cell, int16_t formula) const;
    void SetFormulaFormat(int16_t formula, const qel_CSimplePropertyList& list);
    virtual const qel_CSimplePropertyList& GetSummaryFormat(const qel_STableCell& cell, int16_t formula) const;
    bool GetShowFormulaLabels() const;
    void SetShowFormulaLabels(bool show);
    bool GetShowExpectedCounts() const;
    void SetShowExpectedCounts(bool show);

    // --- Values
    virtual int32_t GetShownFormulaCount(const qel_STableCell& cell) const;
    // Worlds are (row world, column world) in the cell's order {column, row}: the
    // locations of the cell's column and row.
    void LocateCell(const qel_STableCell& cell, qel_STableCell& worlds, qel_STableCell& local) const;
    // Null when the cell lies past the last category of either axis.
    vl_CBreakdownAnalysisEngine* GetEngineForCell(const qel_STableCell& cell) const;
    int32_t GetWorldIndex(bool row, const qel_STableCell& cell) const;
    bool IsCellEmpty(const qel_STableCell& cell) const;
    void EvaluateCell(vl_CDataElement& value, int16_t formula, const qel_STableCell& cell);
    virtual void GetCellValue(const qel_STableCell& cell, int16_t formula, vl_CDataElement& value);
    virtual void GetCellText(const qel_STableCell& cell, int16_t formula, qel_CString& text);
    virtual void GetHeaderText(int32_t axis, const qel_STableCell& header, qel_CString& text) const;
    void EvaluateSummary(int32_t axis, vl_CDataElement& value, int16_t formula, int32_t category);
    virtual void GetSummaryValue(const qel_STableCell& cell, int16_t formula, int32_t axis, vl_CDataElement& value);
    virtual void GetSummaryText(const qel_STableCell& cell, int16_t formula, int32_t axis, qel_CString& text);
    void GetGrandTotalValue(int16_t formula, vl_CDataElement& value);
    void GetGrandTotalText(int16_t formula, qel_CString& text);
    void FormatFormulaValue(int16_t formula, const vl_CDataElement& value, qel_CString& text, bool emptyCell) const;
    // Appends every shown value's edit text, a carriage return between them.
    void GetCellEditTextAll(const qel_STableCell& cell, qel_CString& text) const;
    void SortCategoriesByFormula(int32_t axis, int32_t world, int32_t otherWorld, int16_t formula);
    vl_CNominalAnalysisEngine* GetAxisCategoryEngine(int32_t axis, int32_t world, int32_t otherWorld) const;

    // --- Entry mode
    void EnterEntryMode();
    bool IsEntryMode() const;
    // Null outside entry mode.
    vl_CBreakdownEntryEngine* GetEntryEngine() const;
    void SetEntryColumnCount(int32_t n);
    void SetEntryRowCount(int32_t n);
    void SetEntryColumnAxisName(const qel_CString& name);
    void SetEntryRowAxisName(const qel_CString& name);
    void SetEntryCategoryName(int32_t axis, int32_t index, const qel_CString& name);
    bool HasEntryCategoryName(int32_t axis, const qel_CString& name) const;
    bool IsEntryHeaderEditable(int32_t axis, const qel_STableCell& header) const;
    virtual double GetCellNumber(const qel_STableCell& cell) const;
    virtual bool IsCellEditable(const qel_STableCell& cell) const;
    // Truncated towards zero; 'TBcc'. Nothing outside entry mode.
    virtual void SetCellNumber(const qel_STableCell& cell, double number);
    virtual int32_t GetDegreesOfFreedom() const;
    virtual double ComputeChiSquare() const;
    virtual void GetCellEditText(const qel_STableCell& cell, int16_t formula, qel_CString& text) const;
    void CountSmallExpected(int32_t threshold, int32_t& count, int32_t& cells) const;

    // --- Standard formulas: index within the set (basic 0 count, 1 mean, 2 stdDev,
    // 3 stdError, 4 count(missing()), 5 correlation; five-number 0 min to 4 max). A formula
    // "is" a standard one when its stored text equals the standard text exactly.
    static const qel_CString& GetBasicFormulaText(int32_t index);
    static const qel_CString& GetFiveNumberFormulaText(int32_t index);
    int32_t FindBasicFormula(int32_t index) const;
    int32_t FindFiveNumberFormula(int32_t index) const;
    void CollectMissingBasicFormulas(std::vector<int32_t>& indexes) const;
    void CollectMissingFiveNumberFormulas(std::vector<int32_t>& indexes) const;
    bool AddBasicFormula(int32_t index);
    bool AddFiveNumberFormula(int32_t index);
    // Each absent one appended in order; then 'FLfi' (also when none was).
    void AddBasicFormulas(const std::vector<int32_t>& indexes);
    void AddFiveNumberFormulas(const std::vector<int32_t>& indexes);
    bool RemoveBasicFormula(int32_t index);
    bool RemoveFiveNumberFormula(int32_t index);
    // Last to first, in one change batch; then 'FLfr'.
    void RemoveBasicFormulas(const std::vector<int32_t>& indexes);
    void RemoveFiveNumberFormulas(const std::vector<int32_t>& indexes);
    bool HasAllBasicFormulas() const;
    bool HasAllFiveNumberFormulas() const;
    // The flags are only ever set.
    void SetBasicFormulaShown(int32_t index, bool on, bool& added, bool& removed);

    // --- Case selection and counts
    void SelectColumnCases(int32_t column, bool extend);
    void SelectRowCases(int32_t row, bool extend);
    void SelectCellCases(const qel_STableCell& cell, bool extend);
    void SelectAllCases(bool extend);
    void ClearCaseSelection();
    int32_t GetCaseCount() const;
    int32_t GetCellCaseCount(const qel_STableCell& cell) const;
    int32_t GetColumnCaseCount(int32_t column) const;
    int32_t GetRowCaseCount(int32_t row) const;
    int32_t GetSelectedCount() const;
    int32_t GetCellSelectedCount(const qel_STableCell& cell) const;
    int32_t GetColumnSelectedCount(int32_t column) const;
    int32_t GetRowSelectedCount(int32_t row) const;

    // --- Collected cells
    // One case per cell, rows outer and columns inner, with the row and column category
    // values and one value per formula (attributes S1, S2, ...).
    virtual void DoToEachCell(CDoToEachAnalysisCellFunc& func);
    // The category's text (attribute.category when the axis holds several attributes)
    // read as typed input; unchanged past the end.
    void GetCategoryValue(int32_t axis, int32_t index, vl_CDataElement& value) const;
    void MakeCollectedAttributes(vl_CCase& cell, vl_CAttributeReference& row, vl_CAttributeReference& column,
                                 std::vector<vl_CAttributeReference>& formulas) const;

    void ReceiveNotification(qel_CNotification& notification) override;

    // The analyses that exist, for deferred calls that must not touch a destroyed one.
    static bool IsLive(const vl_CMeasuresAnalysis* analysis);

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Throws qel_XFormatError for a list count other than 2, a formula count beyond the
    // bytes left, and what the stored objects throw.
    void ReadLayer(qel_CReadStream& stream);

private:
    struct SImpl;
    struct SPlacement;
    static void FinishDeferredRevalidation(void* analysis);
    void ListenToGrid();
    void ConfigureEngines();
    void LeaveEntryMode();
    void Place(int32_t axis, int32_t kind, const vl_CAttributeReference& reference, int32_t position, int mode,
               bool force);
    void SetFormulaPresent(const qel_CString& text, int32_t item, bool present, bool& added, bool& removed);
    int32_t FindFormulaText(const qel_CString& text) const;
    bool NodeReachesSource() const;
    vl_CMeasuresAttributeList& List(int32_t axis) const;
    void PostUnlessBusy(qel_FourCC code);
    // A header's category engine, when the engine of its world (world 0 on the other axis)
    // splits the axis into more than one category; local is the header's index within its
    // world, -1 past the last category.
    vl_CNominalAnalysisEngine* HeaderCategories(int32_t axis, int32_t index, int32_t& local) const;
    // The engine of the cell and the cell's local row and column in it; null when either
    // lies past the last category.
    vl_CBreakdownAnalysisEngine* LocateEngine(const qel_STableCell& cell, qel_STableCell& local) const;
    // A header click: the category's cases, or every case when the world has one category.
    void SelectHeaderCases(int32_t axis, int32_t index, bool extend);
    // The cases (or selected cases) behind a header, by the same rule.
    int32_t HeaderCaseCount(int32_t axis, int32_t index, bool selected) const;

    std::unique_ptr<SImpl> mImpl;
};
