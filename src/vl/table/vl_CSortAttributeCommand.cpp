#include "vl_CSortAttributeCommand.h"

#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCasesMovedNotification.h"
#include "vl_CCollectionOrder.h"
#include "vl_CDataElement.h"
#include "vl_MCaseCollector.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int16_t kSortUndoTexts = 1408;
// Items counted from 0.
constexpr int32_t kUndoSortAscending = 31;
constexpr int32_t kUndoSortDescending = 33;

using SEntry = vl_CCollectionOrder::SEntry;

// Puts the entries of each collection together, keeping their order within it.
void GroupByCollection(std::vector<SEntry>& entries)
{
    std::vector<vl_CCaseDataNode*> seen;
    for (const SEntry& entry : entries) {
        if (std::find(seen.begin(), seen.end(), entry.node) == seen.end())
            seen.push_back(entry.node);
    }
    std::stable_sort(entries.begin(), entries.end(), [&](const SEntry& a, const SEntry& b) {
        return std::find(seen.begin(), seen.end(), a.node) < std::find(seen.begin(), seen.end(), b.node);
    });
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
    order.SortByValues(reader, ascending);

    mImpl->oldOrder.reserve(static_cast<size_t>(count));
    mImpl->newOrder.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const vl_SCaseReference from = node.GetRootCase(i);
        const vl_SCaseReference to = node.GetRootCase(order.GetEntry(i).index);
        mImpl->oldOrder.push_back({from.node, from.index});
        mImpl->newOrder.push_back({to.node, to.index});
    }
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
        const vl_CCollectionOrder copy = order;
        const int32_t n = order.GetCount();
        std::vector<int32_t> moves(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i)
            moves[static_cast<size_t>(i)] = i;
        for (size_t k = run; k < end; ++k) {
            const int32_t position = from[k].index;
            const int32_t source = to[k].index;
            if (position < 0 || position >= n || source < 0 || source >= n)
                continue;
            order.SetEntry(position, copy.GetEntry(source));
            moves[static_cast<size_t>(source)] = position;
        }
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
