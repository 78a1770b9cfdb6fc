/*
 * Carries out the undoable changes to a case table's columns, header rows and cell sizes. Each
 * command collects what it needs before it is done: entries through AddAttribute or AddSize, or a
 * fixed show flag. Do and undo then run the same helper in opposite directions, and Redo repeats
 * Do. The column command also passes indexes between its two directions, since hiding yields the
 * entry index that showing needs and showing yields the visible index that hiding needs.
 */
#include "vl_CHideShowAttributesCmd.h"

#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_UResourceIDs.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The case table's undo texts (items counted from 0).
constexpr int16_t kTableUndoTexts = vl_UResourceIDs::kTableUndoList;
// Each constant is the undo text of a pair whose redo text is the next item: 26 is undo and 27
// redo for hiding one column.
constexpr int32_t kUndoHideOne = 26;
constexpr int32_t kUndoHideMore = 28;
constexpr int32_t kUndoShowOne = 30;
constexpr int32_t kUndoShowMore = 32;
constexpr int32_t kUndoColumnWidths = 36;
constexpr int32_t kUndoRowHeights = 38;
constexpr int32_t kUndoShowFormulas = 44;
constexpr int32_t kUndoHideFormulas = 46;

} // namespace

// Each entry holds both indexes of its column: the visible index while it is shown, the
// entry index always; the one the command was given is filled when added.
struct vl_CHideShowAttributesCmd::SImpl {
    struct SColumn {
        int32_t visibleIndex = kTableNone;
        int32_t entryIndex = kTableNone;
    };
    vl_CCaseTableModel* model = nullptr;
    bool hide = true;
    std::vector<SColumn> columns;
};

vl_CHideShowAttributesCmd::vl_CHideShowAttributesCmd(qel_MCommandOwner* target, vl_CCaseTableModel& model, bool hide)
    : qel_CCommand(target, kUndoSingleAction, true, true), mImpl(std::make_unique<SImpl>())
{
    mImpl->model = &model;
    mImpl->hide = hide;
}

vl_CHideShowAttributesCmd::~vl_CHideShowAttributesCmd() = default;

void vl_CHideShowAttributesCmd::AddAttribute(int32_t index)
{
    // The index not given stays kTableNone until the first Hide or Show fills it in.
    SImpl::SColumn column;
    (mImpl->hide ? column.visibleIndex : column.entryIndex) = index;
    mImpl->columns.push_back(column);
}

void vl_CHideShowAttributesCmd::Hide()
{
    vl_CCaseTableSharedLayout& shared = mImpl->model->GetSharedLayout();
    qel_CChangeBatchScope batch(&shared);
    // Running backwards relies on visible indexes having been added in ascending order. With 1 and
    // 3 added, 3 is hidden first and 1 still names the same column; hiding 1 first would move the
    // other to 2.
    for (auto column = mImpl->columns.rbegin(); column != mImpl->columns.rend(); ++column) {
        if (shared.VisibleToEntryIndex(column->visibleIndex) == kTableNone)
            continue;
        // Kept for Show, which finds the column by this index when the hide is undone.
        column->entryIndex = mImpl->model->HideAttribute(column->visibleIndex);
    }
}

void vl_CHideShowAttributesCmd::Show()
{
    vl_CCaseTableSharedLayout& shared = mImpl->model->GetSharedLayout();
    qel_CChangeBatchScope batch(&shared);
    // Each visible index is taken right after its own column appears, before later ones are shown.
    // Hide undoes the entries in reverse, so every index is used in the same state in which it was
    // recorded, whatever order the entries were added in.
    for (SImpl::SColumn& column : mImpl->columns) {
        if (column.entryIndex < 0 || column.entryIndex >= static_cast<int32_t>(shared.GetEntries().size()))
            continue;
        column.visibleIndex = mImpl->model->ShowAttribute(column.entryIndex);
    }
}

void vl_CHideShowAttributesCmd::DoIt()
{
    // Counts the entries added, including any that Hide or Show will skip. The texts are set here
    // because the count is not known at construction: two columns to hide give items 28 and 29,
    // while one or none gives 26 and 27.
    const bool more = mImpl->columns.size() > 1;
    const int32_t item = mImpl->hide ? (more ? kUndoHideMore : kUndoHideOne) : (more ? kUndoShowMore : kUndoShowOne);
    SetUndoRedoNames(kTableUndoTexts, item, item + 1);
    if (mImpl->hide)
        Hide();
    else
        Show();
}

void vl_CHideShowAttributesCmd::UndoIt()
{
    if (mImpl->hide)
        Show();
    else
        Hide();
}

// --- vl_CCTShowRowCommand and vl_CCTShowFormulasCommand

vl_CCTShowRowCommand::vl_CCTShowRowCommand(qel_MCommandOwner* target, vl_CCaseTableModel& model, bool show,
                                           int32_t showItem, int32_t hideItem)
    : qel_CCommand(target, kUndoSingleAction, true, true), mModel(model), mShow(show)
{
    const int32_t item = show ? showItem : hideItem;
    SetUndoRedoNames(kTableUndoTexts, item, item + 1);
}

vl_CCTShowFormulasCommand::vl_CCTShowFormulasCommand(qel_MCommandOwner* target, vl_CCaseTableModel& model, bool show)
    : vl_CCTShowRowCommand(target, model, show, kUndoShowFormulas, kUndoHideFormulas)
{
}

void vl_CCTShowFormulasCommand::Apply(vl_CCaseTableModel& model, bool shown)
{
    model.SetFormulaRowShown(shown);
}

// --- vl_CChangeCellSizesCmd

struct vl_CChangeCellSizesCmd::SImpl {
    // Both sizes are in the geometry's raw units, so do and undo write them back without
    // converting again.
    struct SSize {
        int32_t index;
        double oldSize;
        double newSize;
    };
    qel_CTable* table = nullptr;
    qel_CTableGeometry* geometry = nullptr;
    int32_t kind = kColumnWidths;
    std::vector<SSize> sizes;
};

vl_CChangeCellSizesCmd::vl_CChangeCellSizesCmd(qel_MCommandOwner* target, qel_CTable& table, int32_t kind)
    : qel_CCommand(target, kUndoSingleAction, true, true), mImpl(std::make_unique<SImpl>())
{
    if (kind != kColumnWidths && kind != kRowHeights)
        throw std::invalid_argument("vl_CChangeCellSizesCmd: kind " + std::to_string(kind) + " is neither 0 nor 1");
    if (table.GetGeometry() == nullptr)
        throw std::invalid_argument("vl_CChangeCellSizesCmd: the table has no geometry");
    mImpl->table = &table;
    // The pointer is kept for the life of the command, so the table must keep this geometry object
    // as long as the command can be done or undone.
    mImpl->geometry = table.GetGeometry();
    mImpl->kind = kind;
    const int32_t item = kind == kColumnWidths ? kUndoColumnWidths : kUndoRowHeights;
    SetUndoRedoNames(kTableUndoTexts, item, item + 1);
}

vl_CChangeCellSizesCmd::~vl_CChangeCellSizesCmd() = default;

void vl_CChangeCellSizesCmd::AddSize(int32_t index, double size)
{
    SImpl& s = *mImpl;
    const bool columns = s.kind == kColumnWidths;
    if (columns ? !s.table->IsValidColumn(index) : !s.table->IsValidRow(index))
        throw std::out_of_range("vl_CChangeCellSizesCmd: no " + std::string(columns ? "column " : "row ") +
                                std::to_string(index) + " among " +
                                std::to_string(columns ? s.table->GetColumnCount() : s.table->GetRowCount()));
    // The old size is read now, not in DoIt, so AddSize must be called before the new size is
    // applied to the table; otherwise undo would restore the new size. Adding an index twice
    // before DoIt records the same old size both times, and the later new size wins.
    const double old = columns ? s.geometry->GetRawColumnWidth(index) : s.geometry->GetRawRowHeight(index);
    const double stored = columns ? s.geometry->DisplayedToRawColumnWidth(size) : s.geometry->DisplayedToRawRowHeight(size);
    s.sizes.push_back({index, old, stored});
}

double vl_CChangeCellSizesCmd::GetNewSize(int32_t entry) const
{
    // A negative entry becomes a huge unsigned value, so at() throws std::out_of_range for it as
    // for one past the end.
    return mImpl->sizes.at(static_cast<size_t>(entry)).newSize;
}

void vl_CChangeCellSizesCmd::SetSizes(bool newSizes)
{
    SImpl& s = *mImpl;
    qel_CChangeBatchScope batch(s.table);
    for (const SImpl::SSize& size : s.sizes) {
        const double value = newSizes ? size.newSize : size.oldSize;
        // Indexes are checked again because the table may have lost columns or rows since AddSize.
        // A skipped entry stays in the list and is applied by a later undo or redo if its index is
        // valid by then.
        if (s.kind == kColumnWidths && s.table->IsValidColumn(size.index))
            s.geometry->SetRawColumnWidth(size.index, value, true);
        else if (s.kind == kRowHeights && s.table->IsValidRow(size.index))
            s.geometry->SetRawRowHeight(size.index, value, true);
    }
}

void vl_CChangeCellSizesCmd::DoIt()
{
    SetSizes(true);
}

void vl_CChangeCellSizesCmd::UndoIt()
{
    SetSizes(false);
}
