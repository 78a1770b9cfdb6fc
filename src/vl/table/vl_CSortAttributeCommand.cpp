#include "vl_CSortAttributeCommand.h"

#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCasesMovedNotification.h"
#include "vl_CCollectionOrder.h"
#include "vl_CDataElement.h"
#include "vl_MCaseCollector.h"
#include "vl_UResourceIDs.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

constexpr int16_t kSortUndoTexts = vl_UResourceIDs::kComponentUndoList;
// Items counted from 0.
constexpr int32_t kUndoSortAscending = 31;
constexpr int32_t kUndoSortDescending = 33;

using SEntry = vl_CCollectionOrder::SEntry;

// Puts the entries of each collection together, collections in the order they first
// appear, keeping their order within it: by counting, in one pass. Entries of one
// collection (a table shows one, as a rule) stay as they are.
void GroupByCollection(std::vector<SEntry>& entries)
{
    if (std::all_of(entries.begin(), entries.end(),
                    [&](const SEntry& entry) { return entry.node == entries.front().node; }))
        return;
    std::vector<vl_CCaseDataNode*> seen;
    std::vector<uint32_t> group(entries.size());
    size_t last = 0;
    for (size_t k = 0; k < entries.size(); ++k) {
        vl_CCaseDataNode* node = entries[k].node;
        if (seen.empty() || seen[last] != node) {
            last = static_cast<size_t>(std::find(seen.begin(), seen.end(), node) - seen.begin());
            if (last == seen.size())
                seen.push_back(node);
        }
        group[k] = static_cast<uint32_t>(last);
    }
    std::vector<size_t> next(seen.size() + 1, 0);
    for (const uint32_t g : group)
        ++next[g + 1];
    for (size_t g = 1; g < next.size(); ++g)
        next[g] += next[g - 1];
    std::vector<SEntry> grouped(entries.size());
    for (size_t k = 0; k < entries.size(); ++k)
        grouped[next[group[k]]++] = entries[k];
    entries.swap(grouped);
}

} // namespace

struct vl_CSortAttributeCommand::SImpl {
    // The cases in the node's order before and after the sort, as (collection, index).
    std::vector<SEntry> oldOrder;
    std::vector<SEntry> newOrder;
};

int32_t vl_CSortAttributeCommand::CompareValues(const vl_CDataElement& a, const vl_CDataElement& b)
{
    return vl_CCollectionOrder::CompareCaseValues(a, b);
}

vl_CSortAttributeCommand::vl_CSortAttributeCommand(qel_MCommandOwner* target, vl_CCaseDataNode& node,
                                                   const vl_CAttributeReference& attribute, bool ascending)
    : qel_CCommand(target, kUndoSingleAction, true, true), mImpl(std::make_unique<SImpl>())
{
    const int32_t item = ascending ? kUndoSortAscending : kUndoSortDescending;
    SetUndoRedoNames(kSortUndoTexts, item, item + 1);
    const int32_t count = node.GetCaseCount();
    vl_CCollectionOrder order;
    order.AppendRun(&node, 0, count);
    const vl_CCollectionOrder::ValueReader reader = [&](const SEntry& entry, vl_CDataElement& value) {
        if (node.HasValue(entry.index, attribute))
            node.GetValue(entry.index, attribute, value, kUnitModeConvertible);
        else
            value.Clear();
    };
    // A node whose every case holds the attribute reads its values a block at a time.
    vl_CCollectionOrder::ValueBlockReader block;
    if (node.IsComplete() && node.IsAttributeComplete(attribute))
        block = [&](const SEntry& first, int32_t n, vl_CDataElement* values) {
            node.ReadValues(first.index, n, attribute, values, kUnitModeConvertible);
        };
    order.SortByValues(reader, ascending, nullptr, {}, {}, block);

    // Each case's root once; the new order takes them in the sorted order.
    mImpl->oldOrder.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const vl_SCaseReference root = node.GetRootCase(i);
        mImpl->oldOrder[static_cast<size_t>(i)] = {root.node, root.index};
    }
    mImpl->newOrder.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        mImpl->newOrder[static_cast<size_t>(i)] = mImpl->oldOrder[static_cast<size_t>(order.GetEntry(i).index)];
    GroupByCollection(mImpl->oldOrder);
    GroupByCollection(mImpl->newOrder);
}

vl_CSortAttributeCommand::~vl_CSortAttributeCommand() = default;

namespace {

// Position from[k] of each collection's case order gets what position to[k] held before.
void Apply(const std::vector<SEntry>& from, const std::vector<SEntry>& to)
{
    size_t run = 0;
    while (run < from.size()) {
        vl_CCaseDataNode* node = from[run].node;
        size_t end = run;
        while (end < from.size() && from[end].node == node)
            ++end;
        auto* collector = dynamic_cast<vl_MCaseCollector*>(node);
        if (collector == nullptr || node == nullptr) {
            run = end;
            continue;
        }
        vl_CCollectionOrder& order = collector->GetOrder();
        const int32_t n = order.GetCount();
        // The entry each position takes, and where each entry goes, all at once.
        std::vector<int32_t> sources(static_cast<size_t>(n));
        std::iota(sources.begin(), sources.end(), 0);
        std::vector<int32_t> moves(sources);
        for (size_t k = run; k < end; ++k) {
            const int32_t position = from[k].index;
            const int32_t source = to[k].index;
            if (position < 0 || position >= n || source < 0 || source >= n)
                continue;
            sources[static_cast<size_t>(position)] = source;
            moves[static_cast<size_t>(source)] = position;
        }
        order.Permute(sources);
        qel_CChangeBatchScope batch(node);
        vl_CCasesMovedNotification moved(node, moves);
        node->Broadcast(moved);
        node->BroadcastCaseDataChange(kNotifyCaseValuesChanged, 0, n);
        run = end;
    }
}

} // namespace

void vl_CSortAttributeCommand::DoIt()
{
    Apply(mImpl->oldOrder, mImpl->newOrder);
}

void vl_CSortAttributeCommand::UndoIt()
{
    Apply(mImpl->newOrder, mImpl->oldOrder);
}
