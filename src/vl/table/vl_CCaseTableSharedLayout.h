// vl_CCaseTableSharedLayout: the state every part of one case table shares: its attribute
// columns, the selection mode, the header-row switches, the node it shows and its case count.
#pragma once

#include "qel_LStreamableClass.h"
#include "qel_MNotifier.h"
#include "qel_STableCell.h"
#include "vl_CAttributeReference.h"

#include <cstdint>
#include <vector>

class vl_CCaseDataNode;

// Case table notification codes sent by the shared layout.
inline constexpr qel_FourCC kNotifyTableColumnsShown = qel_FourChar("CTai");   // table notification (visible index, 1)
inline constexpr qel_FourCC kNotifyTableColumnsHidden = qel_FourChar("CTar");  // table notification (first, count)
inline constexpr qel_FourCC kNotifyTableSelectionMode = qel_FourChar("CTst");  // plain
inline constexpr qel_FourCC kNotifyTableAttrSelection = qel_FourChar("CTas");  // thing notification or plain

// One entry per listed attribute of the node, in column order, hidden ones included. Table
// columns (column header and body) are numbered by visible index: the index among the entries
// that are not hidden. Entries hold attribute references, never the attributes, so a column
// survives a rename, and a stored table is re-bound by name when it is read.
//
// The case selection lives in the node (the collection); the attribute selection in the
// entries. The node is not owned; the case table model owns the layout and sets the node.
//
// Sends 'CTai' (visible index, 1) when a column becomes visible, 'CTar' (first visible index,
// count) when columns stop being visible, 'CTst' when the selection mode changes, 'CTas' (the
// attribute, or plain when several flags are cleared at once) when attribute flags change.
// Main thread only.
//
// Streamed with a 'CTsl' layer: a reserved byte (0), int32 n, n times (the attribute
// reference as a layered object, hidden byte, skip byte 0), uint16 k, k times (uint16 entry
// index, float32 saved width) for the hidden entries in entry order.
class vl_CCaseTableSharedLayout : public qel_MNotifier, public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("CTsl");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CCaseTableSharedLayout, qel_MStreamable>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    enum ESelectionMode : int32_t { kSelectNone = 0, kSelectCells = 1, kSelectCases = 2, kSelectAttributes = 3 };

    struct SEntry {
        vl_CAttributeReference attribute;
        bool selected = false;
        bool hidden = false;
        // The width to give back when a hidden column is shown again; 0 for none.
        double savedWidth = 0;
    };

    vl_CCaseTableSharedLayout();
    ~vl_CCaseTableSharedLayout() override;

    // --- Queries. Indexes outside their range answer false, none or an empty reference.
    vl_CCaseDataNode* GetCaseDataNode() const { return mNode; }
    // A node is set and connected to a source of cases.
    bool HasSelectableSource() const;
    // A selectable source whose case values are locked.
    bool IsLocked() const;
    const std::vector<SEntry>& GetEntries() const { return mEntries; }
    virtual int32_t GetVisibleCount() const;
    int32_t GetHiddenCount() const;
    // The selected entries in attribute mode, else 0.
    int32_t GetSelectedAttributeCount() const;
    bool NoAttributeSelected() const;
    virtual int32_t GetCaseCount() const { return mCaseCount; }
    // The row when 0 <= row < case count, else none.
    int32_t ClampCaseRow(int32_t row) const;
    // Body rows are the node's case indexes.
    static int32_t RowToCaseIndex(int32_t row) { return row; }
    // The column after the visible ones, unless the collection is locked.
    bool IsNewAttributeColumn(int32_t visibleIndex) const;
    // The row after the cases, unless the collection is locked.
    bool IsNewCaseRow(int32_t row) const;
    int32_t VisibleToEntryIndex(int32_t visibleIndex) const;
    int32_t EntryToVisibleIndex(int32_t entryIndex) const;
    int32_t VisibleIndexOf(const vl_CAttributeReference& reference) const;
    int32_t FindEntry(const vl_CAttributeReference& reference) const;
    bool IsAttributeSelected(int32_t visibleIndex) const;
    bool IsCaseSelected(int32_t row) const;
    // The column's reference re-validated through the node: empty when the index names no
    // visible entry or the node no longer has the attribute.
    void GetAttributeReference(int32_t visibleIndex, vl_CAttributeReference& out) const;
    bool GetFirstSelectedAttribute(vl_CAttributeReference& out) const;
    // 0 for an index that names no visible entry.
    double GetSavedWidth(int32_t visibleIndex) const;
    bool IsEntryHidden(int32_t entryIndex) const;
    int32_t GetSelectionMode() const { return mMode; }
    bool IsUnitsRowShown() const { return mUnitsRowShown; }
    bool IsFormulaRowShown() const { return mFormulaRowShown; }
    const qel_STableCell& GetCurrentCell() const { return mCurrentCell; }
    void SetCurrentCell(const qel_STableCell& cell) { mCurrentCell = cell; }

    // --- Changes
    // Nothing for the current node. Otherwise clears any selection (deselecting the old
    // node's cases), takes the node, rebuilds the columns and reads the case count. Sends no
    // column notification: the model resizes its tables itself.
    void SetCaseDataNode(vl_CCaseDataNode* node);
    // Leaving case mode deselects the node's cases, leaving attribute mode clears the flags;
    // 'CTst' when the mode changes.
    void SetSelectionMode(int32_t mode);
    void ClearSelection();
    void ClearAttributeSelection();
    // Switches to attribute mode first. Throws std::out_of_range for an index that names no
    // visible column.
    void SetAttributeSelected(int32_t visibleIndex, bool selected);
    // A click on a column header or a formula column: false (and the selection cleared) on
    // the new-attribute column; extend toggles the column; a plain click selects it alone,
    // or keeps a selection it is part of. The current cell becomes (column, 0).
    bool ClickAttribute(const qel_STableCell& cell, bool extend);
    // Deselects and hides the column, storing width as its saved width; answers its entry
    // index. Throws std::out_of_range for an index that names no visible column.
    int32_t HideColumn(int32_t visibleIndex, double width);
    // Shows a hidden entry; answers its visible index. Throws std::out_of_range for an
    // index outside the entries.
    int32_t ShowColumn(int32_t entryIndex);
    void SetUnitsRowShown(bool shown) { mUnitsRowShown = shown; }
    void SetFormulaRowShown(bool shown) { mFormulaRowShown = shown; }
    void AddToCaseCount(int32_t n) { mCaseCount += n; }
    void SubtractFromCaseCount(int32_t n) { mCaseCount = mCaseCount > n ? mCaseCount - n : 0; }
    void RefreshCaseCount();
    void RebindAllByName();
    void RefreshAllNames();

    // --- Following the node
    // One entry per listed attribute, in the node's order; no notification.
    void RebuildColumns();
    // Removes every entry; 'CTar' (0, visible count) when there were visible ones.
    void ClearColumns();
    // Drops entries whose attribute is gone, no longer listed or listed twice; one 'CTar'
    // for the visible columns removed.
    void RemoveStaleColumns();
    // Entries for listed attributes that have none, each before its follower's entry;
    // 'CTai' for each.
    void AddNewColumns();
    // Puts the entries in the node's attribute order. Widths travel with their columns:
    // widths holds the current width of every visible column (by old visible index) and
    // receives the new widths (by new visible index). No notification.
    void ReorderColumns(std::vector<double>& widths);

    // An attribute of the node becomes a column: a case attribute that is not one of the
    // program's own.
    static bool IsListed(const vl_CAttributeReference& reference);

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Throws qel_XFormatError for a negative entry count or one the bytes left cannot hold.
    // A saved-width record whose index names no entry is skipped.
    void ReadLayer(qel_CReadStream& stream);

private:
    void SendColumns(uint32_t code, int32_t first, int32_t count);
    void DeselectAllCases();
    // Clears the flags quietly; answers whether any was set.
    bool ClearFlags();
    void CheckVisibleIndex(int32_t visibleIndex, const char* what) const;
    int32_t StoredWidthCount() const;

    vl_CCaseDataNode* mNode = nullptr;
    std::vector<SEntry> mEntries;
    bool mUnitsRowShown = false;
    bool mFormulaRowShown = false;
    int32_t mMode = kSelectNone;
    int32_t mCaseCount = 0;
    qel_STableCell mCurrentCell;
};
