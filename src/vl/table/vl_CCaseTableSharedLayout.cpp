/*
 * Keeps the column list of a case table and translates between two numberings: the entry index,
 * which counts hidden columns, and the visible index, which skips them. Attribute selection lives
 * as flags in the entries and case selection is asked of the node; the mode decides which of the
 * two the queries report. A change is stored before the notification that reports it goes out, so
 * a listener can query the layout from its handler. To follow the node, the column functions walk
 * its attribute iterator and rebuild, prune, extend or reorder the entries against it. The layer
 * functions store the entries, plus saved widths for hidden ones.
 */
#include "vl_CCaseTableSharedLayout.h"

#include "qel_CIndexSet.h"
#include "qel_CTableHelper.h"
#include "qel_Exceptions.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_CCaseDataNode.h"
#include "vl_CThingNotification.h"

#include <algorithm>
#include <stdexcept>
#include <string>

vl_CCaseTableSharedLayout::vl_CCaseTableSharedLayout() = default;

vl_CCaseTableSharedLayout::~vl_CCaseTableSharedLayout() = default;

bool vl_CCaseTableSharedLayout::HasSelectableSource() const
{
    return mNode != nullptr && mNode->IsConnected();
}

bool vl_CCaseTableSharedLayout::IsLocked() const
{
    // The first test also proves mNode non-null for the second. Without a source the answer is
    // false, so a table with no node counts as unlocked.
    return HasSelectableSource() && mNode->IsLocked(vl_CCaseDataNode::kLockValues);
}

int32_t vl_CCaseTableSharedLayout::GetVisibleCount() const
{
    return static_cast<int32_t>(
        std::count_if(mEntries.begin(), mEntries.end(), [](const SEntry& entry) { return !entry.hidden; }));
}

int32_t vl_CCaseTableSharedLayout::GetHiddenCount() const
{
    return static_cast<int32_t>(mEntries.size()) - GetVisibleCount();
}

int32_t vl_CCaseTableSharedLayout::GetSelectedAttributeCount() const
{
    if (mMode != kSelectAttributes)
        return 0;
    return static_cast<int32_t>(
        std::count_if(mEntries.begin(), mEntries.end(), [](const SEntry& entry) { return entry.selected; }));
}

// Also true outside attribute mode, where the count is 0 whatever the flags say.
bool vl_CCaseTableSharedLayout::NoAttributeSelected() const
{
    return GetSelectedAttributeCount() == 0;
}

int32_t vl_CCaseTableSharedLayout::ClampCaseRow(int32_t row) const
{
    return row >= 0 && row < mCaseCount ? row : kTableNone;
}

// Visible indexes start at 0, so the count is the first free one: with 3 visible columns, column 3
// is the new-attribute column. With no source and no entries, column 0 qualifies.
bool vl_CCaseTableSharedLayout::IsNewAttributeColumn(int32_t visibleIndex) const
{
    return !IsLocked() && visibleIndex == GetVisibleCount();
}

bool vl_CCaseTableSharedLayout::IsNewCaseRow(int32_t row) const
{
    return !IsLocked() && row == mCaseCount;
}

// Walks the entries and counts only visible ones. With entries A, B (hidden), C, visible index 1
// gives entry 2, and visible index 2 gives kTableNone.
int32_t vl_CCaseTableSharedLayout::VisibleToEntryIndex(int32_t visibleIndex) const
{
    if (visibleIndex < 0)
        return kTableNone;
    int32_t visible = 0;
    for (size_t k = 0; k < mEntries.size(); ++k) {
        if (mEntries[k].hidden)
            continue;
        if (visible == visibleIndex)
            return static_cast<int32_t>(k);
        ++visible;
    }
    return kTableNone;
}

// Counts the visible entries in front of this one. A hidden entry is not refused: it gets the
// index it would take if shown. With A, B (hidden), C, entries 1 and 2 both give 1, so test
// IsEntryHidden where the difference matters.
int32_t vl_CCaseTableSharedLayout::EntryToVisibleIndex(int32_t entryIndex) const
{
    if (entryIndex < 0 || static_cast<size_t>(entryIndex) >= mEntries.size())
        return kTableNone;
    return static_cast<int32_t>(std::count_if(mEntries.begin(), mEntries.begin() + entryIndex,
                                              [](const SEntry& entry) { return !entry.hidden; }));
}

// The attribute of a hidden entry gives kTableNone here, while FindEntry still finds it.
int32_t vl_CCaseTableSharedLayout::VisibleIndexOf(const vl_CAttributeReference& reference) const
{
    int32_t visible = 0;
    for (const SEntry& entry : mEntries) {
        if (entry.hidden)
            continue;
        if (entry.attribute == reference)
            return visible;
        ++visible;
    }
    return kTableNone;
}

int32_t vl_CCaseTableSharedLayout::FindEntry(const vl_CAttributeReference& reference) const
{
    for (size_t k = 0; k < mEntries.size(); ++k) {
        if (mEntries[k].attribute == reference)
            return static_cast<int32_t>(k);
    }
    return kTableNone;
}

bool vl_CCaseTableSharedLayout::IsAttributeSelected(int32_t visibleIndex) const
{
    if (mMode != kSelectAttributes)
        return false;
    const int32_t entry = VisibleToEntryIndex(visibleIndex);
    return entry != kTableNone && mEntries[static_cast<size_t>(entry)].selected;
}

bool vl_CCaseTableSharedLayout::IsCaseSelected(int32_t row) const
{
    // The mode is tested first, so outside case mode no row reads as selected, even if the node
    // still holds a selection.
    return mMode == kSelectCases && HasSelectableSource() && mNode->IsValidCaseIndex(row) && mNode->IsSelected(row);
}

void vl_CCaseTableSharedLayout::GetAttributeReference(int32_t visibleIndex, vl_CAttributeReference& out) const
{
    out.Clear();
    const int32_t entry = VisibleToEntryIndex(visibleIndex);
    if (entry == kTableNone || mNode == nullptr)
        return;
    // Validation works on a copy, so this const query leaves the stored entry as it is.
    vl_CAttributeReference reference = mEntries[static_cast<size_t>(entry)].attribute;
    if (mNode->ValidateReference(reference))
        out = reference;
}

// Writes out only when it returns true, so the caller must test the answer. The reference comes
// straight from the entry, without the validation GetAttributeReference does.
bool vl_CCaseTableSharedLayout::GetFirstSelectedAttribute(vl_CAttributeReference& out) const
{
    if (mMode != kSelectAttributes)
        return false;
    for (const SEntry& entry : mEntries) {
        if (entry.selected) {
            out = entry.attribute;
            return true;
        }
    }
    return false;
}

double vl_CCaseTableSharedLayout::GetSavedWidth(int32_t visibleIndex) const
{
    const int32_t entry = VisibleToEntryIndex(visibleIndex);
    return entry == kTableNone ? 0 : mEntries[static_cast<size_t>(entry)].savedWidth;
}

bool vl_CCaseTableSharedLayout::IsEntryHidden(int32_t entryIndex) const
{
    return entryIndex >= 0 && static_cast<size_t>(entryIndex) < mEntries.size() &&
           mEntries[static_cast<size_t>(entryIndex)].hidden;
}

void vl_CCaseTableSharedLayout::SetCaseDataNode(vl_CCaseDataNode* node)
{
    if (node == mNode)
        return;
    // Must run while mNode is still the old node, because it deselects that node's cases. The old
    // node therefore has to be alive when a new one is set.
    ClearSelection();
    mNode = node;
    RebuildColumns();
    RefreshCaseCount();
}

void vl_CCaseTableSharedLayout::DeselectAllCases()
{
    if (HasSelectableSource() && mNode->CountSelected() > 0)
        mNode->ClearSelection();
}

bool vl_CCaseTableSharedLayout::ClearFlags()
{
    // Accumulates over the entire list, since every flag must be cleared even after a set one is
    // found.
    bool any = false;
    for (SEntry& entry : mEntries) {
        any = any || entry.selected;
        entry.selected = false;
    }
    return any;
}

void vl_CCaseTableSharedLayout::SetSelectionMode(int32_t mode)
{
    if (mode == mMode)
        return;
    // Both clean-ups run before mMode changes, so a listener to the attribute notification still
    // reads the old mode, while a listener to the mode notification reads the new one.
    if (mode != kSelectCases)
        DeselectAllCases();
    if (mode != kSelectAttributes)
        ClearAttributeSelection();
    mMode = mode;
    Notify(kNotifyTableSelectionMode);
}

void vl_CCaseTableSharedLayout::ClearSelection()
{
    // In mode none nothing is touched or sent: neither the node's selection nor the current cell.
    if (mMode == kSelectNone)
        return;
    DeselectAllCases();
    ClearAttributeSelection();
    mMode = kSelectNone;
    Notify(kNotifyTableSelectionMode);
}

void vl_CCaseTableSharedLayout::ClearAttributeSelection()
{
    const bool any = ClearFlags();
    // The current cell goes even when no flag was set; only the notification depends on the flags.
    mCurrentCell.Reset();
    if (any)
        Notify(kNotifyTableAttrSelection);
}

void vl_CCaseTableSharedLayout::CheckVisibleIndex(int32_t visibleIndex, const char* what) const
{
    if (VisibleToEntryIndex(visibleIndex) == kTableNone)
        throw std::out_of_range(std::string("vl_CCaseTableSharedLayout::") + what + ": no visible column " +
                                std::to_string(visibleIndex) + " among " + std::to_string(GetVisibleCount()));
}

void vl_CCaseTableSharedLayout::SetAttributeSelected(int32_t visibleIndex, bool selected)
{
    // Checked before the mode switch, so a bad index throws with mode and selection unchanged.
    CheckVisibleIndex(visibleIndex, "SetAttributeSelected");
    SetSelectionMode(kSelectAttributes);
    SEntry& entry = mEntries[static_cast<size_t>(VisibleToEntryIndex(visibleIndex))];
    if (entry.selected == selected)
        return;
    entry.selected = selected;
    // Names the one attribute that changed, unlike ClearAttributeSelection, which sends a plain
    // code for the whole set.
    vl_CThingNotification notification(kNotifyTableAttrSelection, entry.attribute);
    Broadcast(notification);
}

bool vl_CCaseTableSharedLayout::ClickAttribute(const qel_STableCell& cell, bool extend)
{
    if (IsNewAttributeColumn(cell.column) || VisibleToEntryIndex(cell.column) == kTableNone) {
        ClearSelection();
        return false;
    }
    const bool selected = IsAttributeSelected(cell.column);
    // A plain click on a column that is already selected skips this, which keeps a multiple
    // selection together.
    if (!extend && !selected)
        ClearSelection();
    if (extend)
        SetAttributeSelected(cell.column, !selected);
    else if (!selected)
        SetAttributeSelected(cell.column, true);
    // Set last, because ClearSelection above may reset the current cell.
    mCurrentCell = qel_STableCell(cell.column, 0);
    return true;
}

void vl_CCaseTableSharedLayout::SendColumns(uint32_t code, int32_t first, int32_t count)
{
    qel_CTableNotification notification(code, first, count, 0, qel_STableCell(), qel_STableCell());
    Broadcast(notification);
}

int32_t vl_CCaseTableSharedLayout::HideColumn(int32_t visibleIndex, double width)
{
    CheckVisibleIndex(visibleIndex, "HideColumn");
    const int32_t entryIndex = VisibleToEntryIndex(visibleIndex);
    SEntry& entry = mEntries[static_cast<size_t>(entryIndex)];
    // The flag is dropped and announced while the column is still visible, so a listener can still
    // find it by visible index. Selection queries by visible index could not reach it afterwards.
    if (entry.selected) {
        entry.selected = false;
        vl_CThingNotification notification(kNotifyTableAttrSelection, entry.attribute);
        Broadcast(notification);
    }
    entry.savedWidth = width;
    entry.hidden = true;
    // Carries the index the column had before hiding, which is the position a table has to remove.
    SendColumns(kNotifyTableColumnsHidden, visibleIndex, 1);
    return entryIndex;
}

int32_t vl_CCaseTableSharedLayout::ShowColumn(int32_t entryIndex)
{
    if (entryIndex < 0 || static_cast<size_t>(entryIndex) >= mEntries.size())
        throw std::out_of_range("vl_CCaseTableSharedLayout::ShowColumn: no entry " + std::to_string(entryIndex) +
                                " among " + std::to_string(mEntries.size()));
    SEntry& entry = mEntries[static_cast<size_t>(entryIndex)];
    // An entry that is already visible sends nothing and just gets its index back, so calling
    // twice is harmless.
    if (entry.hidden) {
        entry.hidden = false;
        SendColumns(kNotifyTableColumnsShown, EntryToVisibleIndex(entryIndex), 1);
    }
    return EntryToVisibleIndex(entryIndex);
}

void vl_CCaseTableSharedLayout::RefreshCaseCount()
{
    mCaseCount = HasSelectableSource() ? mNode->GetCaseCount() : 0;
}

void vl_CCaseTableSharedLayout::RebindAllByName()
{
    if (!HasSelectableSource())
        return;
    for (SEntry& entry : mEntries)
        mNode->BindByName(entry.attribute, false);
}

void vl_CCaseTableSharedLayout::RefreshAllNames()
{
    if (!HasSelectableSource())
        return;
    for (SEntry& entry : mEntries) {
        if (entry.attribute.IsBound())
            mNode->RefreshReference(entry.attribute);
    }
}

bool vl_CCaseTableSharedLayout::IsListed(const vl_CAttributeReference& reference)
{
    // IsBound guards the GetAttribute dereference, so an unbound reference is simply not listed.
    // Attributes for which IsEligibleAttribute is true get no column.
    return reference.IsBound() && reference.GetAttribute()->AsCaseAttribute() != nullptr &&
           !reference.IsEligibleAttribute();
}

// Starts over: each new entry is visible, unselected and without a saved width, so earlier hiding
// is lost. Without a source the list ends up empty.
void vl_CCaseTableSharedLayout::RebuildColumns()
{
    mEntries.clear();
    if (!HasSelectableSource())
        return;
    std::unique_ptr<vl_CAttributeIterator> it = mNode->NewAttributeIterator();
    vl_CAttributeReference reference;
    for (it->First(reference); !it->IsDone(); it->Next(reference)) {
        if (IsListed(reference))
            mEntries.push_back(SEntry{reference});
    }
}

void vl_CCaseTableSharedLayout::ClearColumns()
{
    // Counted before the entries go, because the notification sent at the end needs the old
    // number.
    const int32_t visible = GetVisibleCount();
    mEntries.clear();
    if (mMode == kSelectAttributes)
        ClearSelection();
    if (visible > 0)
        SendColumns(kNotifyTableColumnsHidden, 0, visible);
}

void vl_CCaseTableSharedLayout::RemoveStaleColumns()
{
    std::vector<SEntry> kept;
    kept.reserve(mEntries.size());
    int32_t firstRemoved = kTableNone;
    int32_t removed = 0;
    int32_t visible = 0;
    const bool source = HasSelectableSource();
    for (SEntry& entry : mEntries) {
        // BindByName works on the entry's own reference, so the listing test and the comparison
        // below see the rebound attribute. Without a source every entry fails here and the list
        // empties.
        bool keep = source && mNode->BindByName(entry.attribute, false) && IsListed(entry.attribute);
        if (keep) {
            // Two entries can rebind to the same attribute; the earlier one stays and the later
            // one is dropped with its flags and width.
            for (const SEntry& earlier : kept)
                keep = keep && !(earlier.attribute == entry.attribute);
        }
        if (keep) {
            kept.push_back(entry);
        } else if (!entry.hidden) {
            if (firstRemoved == kTableNone)
                firstRemoved = visible;
            ++removed;
        }
        // Counts kept and dropped columns alike, so firstRemoved is in the numbering from before
        // the removal.
        if (!entry.hidden)
            ++visible;
    }
    mEntries.swap(kept);
    // Runs after the swap, so if the dropped entries held the whole selection, attribute mode ends
    // as well.
    if (mMode == kSelectAttributes && GetSelectedAttributeCount() == 0)
        ClearSelection();
    if (removed > 0)
        SendColumns(kNotifyTableColumnsHidden, firstRemoved, removed);
}

void vl_CCaseTableSharedLayout::AddNewColumns()
{
    if (!HasSelectableSource())
        return;
    // Pairs (attribute, the attribute after it in the node's order) for every listed
    // attribute without an entry; inserting them from the last to the first puts each
    // before an entry that is already in place, so several arrivals keep the node's order.
    std::vector<std::pair<vl_CAttributeReference, vl_CAttributeReference>> missing;
    std::unique_ptr<vl_CAttributeIterator> it = mNode->NewAttributeIterator();
    vl_CAttributeReference reference;
    bool pending = false;
    for (it->First(reference); !it->IsDone(); it->Next(reference)) {
        // The follower is whatever attribute comes next, listed or not. It is recorded before the
        // current one is tested, so a new attribute can be a follower and start its own pair.
        if (pending) {
            missing.back().second = reference;
            pending = false;
        }
        if (IsListed(reference) && FindEntry(reference) == kTableNone) {
            missing.emplace_back(reference, vl_CAttributeReference());
            pending = true;
        }
    }
    // Node order A, B, C, D with entries A, D gives pairs (B, C) and (C, D). Going backwards, C is
    // placed before D, then B before C, each announced at visible index 1.
    for (auto pair = missing.rbegin(); pair != missing.rend(); ++pair) {
        int32_t at = pair->second.IsBound() ? FindEntry(pair->second) : kTableNone;
        // No follower, or one without an entry, puts the column at the end.
        if (at == kTableNone)
            at = static_cast<int32_t>(mEntries.size());
        mEntries.insert(mEntries.begin() + at, SEntry{pair->first});
        // Sent after each insertion, so the index fits a table that has applied the earlier
        // notifications.
        SendColumns(kNotifyTableColumnsShown, EntryToVisibleIndex(at), 1);
    }
}

// Entries A (50), B (hidden, 30), C (70) with widths {50, 70} and node order C, B, A become C
// (70), B (30), A (50), and widths becomes {70, 50}. An entry whose attribute the iterator does
// not give is left out.
void vl_CCaseTableSharedLayout::ReorderColumns(std::vector<double>& widths)
{
    if (!HasSelectableSource())
        return;
    std::vector<SEntry> ordered;
    ordered.reserve(mEntries.size());
    std::unique_ptr<vl_CAttributeIterator> it = mNode->NewAttributeIterator();
    vl_CAttributeReference reference;
    for (it->First(reference); !it->IsDone(); it->Next(reference)) {
        const int32_t at = FindEntry(reference);
        if (at == kTableNone)
            continue;
        SEntry entry = mEntries[static_cast<size_t>(at)];
        if (!entry.hidden) {
            // Looked up in the old list, which is why mEntries is swapped only after the loop.
            const int32_t old = EntryToVisibleIndex(at);
            if (old >= 0 && static_cast<size_t>(old) < widths.size())
                entry.savedWidth = widths[static_cast<size_t>(old)];
        }
        ordered.push_back(entry);
    }
    mEntries.swap(ordered);
    widths.clear();
    for (const SEntry& entry : mEntries) {
        if (!entry.hidden)
            widths.push_back(entry.savedWidth);
    }
}

int32_t vl_CCaseTableSharedLayout::StoredWidthCount() const
{
    // The records name entries by 16-bit index and are counted in 16 bits: hidden entries
    // past them keep no width.
    int32_t count = 0;
    // Index 65535 still fits a record, but the count stops at 65535, the largest value its field
    // holds.
    for (size_t k = 0; k < mEntries.size() && k <= UINT16_MAX && count < UINT16_MAX; ++k)
        count += mEntries[k].hidden ? 1 : 0;
    return count;
}

int32_t vl_CCaseTableSharedLayout::GetLayerSize() const
{
    // One reserved byte, the int32 count and the uint16 record count make 7; each entry adds two
    // flag bytes and each record 2 + 4 bytes. Two entries, one hidden, take 7 + 4 + 6 = 17 plus
    // their references. Keep this in step with WriteLayer.
    int32_t size = 5 + 2;
    for (const SEntry& entry : mEntries) {
        size += entry.attribute.GetStreamedSize() + 2;
    }
    return size + 6 * StoredWidthCount();
}

void vl_CCaseTableSharedLayout::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteBool(false);
    stream.WriteInt32(static_cast<int32_t>(mEntries.size()));
    for (const SEntry& entry : mEntries) {
        entry.attribute.Write(stream);
        stream.WriteBool(entry.hidden);
        stream.WriteBool(false);
    }
    const int32_t records = StoredWidthCount();
    stream.WriteUInt16(static_cast<uint16_t>(records));
    int32_t written = 0;
    // Picks the same hidden entries StoredWidthCount counted, in the same order, so the records
    // match the number already written.
    for (size_t k = 0; k < mEntries.size() && written < records; ++k) {
        if (!mEntries[k].hidden)
            continue;
        ++written;
        stream.WriteUInt16(static_cast<uint16_t>(k));
        stream.WriteFloat(static_cast<float>(mEntries[k].savedWidth));
    }
}

void vl_CCaseTableSharedLayout::ReadLayer(qel_CReadStream& stream)
{
    mEntries.clear();
    stream.ReadBool();
    const int32_t n = stream.ReadInt32();
    // Entries are appended as they are read, never allocated ahead, so a count larger than
    // the layer only ends the layer where its bytes do.
    if (n < 0)
        throw qel_XFormatError("vl_CCaseTableSharedLayout: negative column count " + std::to_string(n));
    const bool source = HasSelectableSource();
    for (int32_t k = 0; k < n; ++k) {
        SEntry entry;
        entry.attribute.Read(stream);
        entry.hidden = stream.ReadBool();
        // Read before the entry is dropped, since all its bytes must be consumed to reach the next
        // one.
        const bool skip = stream.ReadBool();
        if (skip)
            continue;
        // Without a source the references stay as read; RebindAllByName can bind them once there
        // is one.
        if (source)
            mNode->ValidateReference(entry.attribute);
        mEntries.push_back(entry);
    }
    const uint16_t k = stream.ReadUInt16();
    for (uint16_t r = 0; r < k; ++r) {
        const uint16_t index = stream.ReadUInt16();
        const float width = stream.ReadFloat();
        // A record for an entry that is not there (a file we did not write) is skipped.
        if (index < mEntries.size())
            mEntries[index].savedWidth = width;
    }
}
