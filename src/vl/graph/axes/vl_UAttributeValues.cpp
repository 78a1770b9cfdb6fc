/*
 * Tells whether an attribute is numeric or empty by scanning its cases, and shifts case values by
 * the distance of a drag. The shifts first check locks and formulas, then open a change batch on
 * the node and add the delta to each usable case in the given order. Deltas are passed by
 * reference and set to 0 when a move is refused, so the caller learns what was applied.
 */
#include "vl_UAttributeValues.h"

#include "qel_MNotifier.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseIterator.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollection.h"
#include "vl_CCollectionOrder.h"
#include "vl_CDataElement.h"

#include <memory>

namespace {

// The null test comes first because the case count is asked of the node.
bool ValidCase(const vl_CCollectionOrder::SEntry& entry)
{
    return entry.node != nullptr && entry.index >= 0 && entry.index < entry.node->GetCaseCount();
}

// Adds delta to the case's value when it is a number; a NaN delta makes the number NaN,
// as the drag asked.
void AddTo(vl_CCaseDataNode& node, int32_t index, const vl_CAttributeReference& reference, double delta)
{
    vl_CDataElement value;
    // Read in the stored unit, since the sum is written straight back as the stored value.
    node.GetValue(index, reference, value, kUnitModeAsStored);
    if (!value.IsNumeric())
        return;
    value.SetReal(value.GetReal() + delta);
    node.SetValue(index, reference, value);
}

// The values are read-only when the collection at the root of the chain locks them. Other
// holders (which report every lock, having none) never keep a drag from moving values.
bool IsReadOnly(const vl_CCaseDataNode& node)
{
    // A null root also fails the cast, so a chain without a root counts as not locked.
    const auto* collection = dynamic_cast<const vl_CCollection*>(node.NextRootSource(nullptr));
    return collection != nullptr && collection->IsLocked(vl_CCaseDataNode::kLockValues);
}

bool Draggable(const vl_CCaseDataNode& node, const vl_CAttributeReference& reference)
{
    // Requires the attribute at the root of the chain, and no formula, whose results are not
    // values a drag can move.
    const vl_CCaseDataNode* source = node.NextRootSource(nullptr);
    return source != nullptr && source->HasCaseAttribute(reference) && !node.AttributeHasFormula(reference);
}

} // namespace

bool vl_UAttributeValues::IsAttributeNumeric(const vl_CCaseDataNode& node, const vl_CAttributeReference& reference)
{
    if (!node.HasCaseAttribute(reference))
        return false;
    vl_CCategoryReference category;
    // A valid categorization decides the answer before any case is read, even if the values are
    // all numbers.
    node.GetAttributeCategorization(reference, category);
    if (category.IsValid())
        return false;
    std::unique_ptr<vl_CCaseIterator> it = node.NewCaseIterator(reference);
    if (!it)
        return true;
    for (it->First(); !it->IsDone(); it->Next()) {
        // Missing values do not count against the attribute, so one with no cases or only missing
        // values is numeric. The first value of another kind ends the scan.
        if (!it->IsNumeric() && !it->IsMissing())
            return false;
    }
    return true;
}

bool vl_UAttributeValues::IsAttributeEmpty(const vl_CCaseDataNode& node, const vl_CAttributeReference& reference)
{
    // An attribute the node does not have counts as empty here, whereas IsAttributeNumeric answers
    // false for it.
    if (!node.HasCaseAttribute(reference))
        return true;
    std::unique_ptr<vl_CCaseIterator> it = node.NewCaseIterator(reference);
    if (!it)
        return true;
    for (it->First(); !it->IsDone(); it->Next()) {
        if (!it->IsMissing())
            return false;
    }
    return true;
}

void vl_UAttributeValues::ShiftValues(vl_CCaseDataNode& node, const vl_CAttributeReference& reference, double& delta,
                                      const vl_CCollectionOrder& cases)
{
    if (IsReadOnly(node) || node.AttributeHasFormula(reference)) {
        delta = 0;
        return;
    }
    qel_CChangeBatchScope batch(&node);
    // No entry that passes the null test below can equal this start value, so the first one always
    // asks its node.
    const vl_CCaseDataNode* asked = nullptr;
    bool holds = false;
    for (int32_t k = 0; k < cases.GetCount(); ++k) {
        const vl_CCollectionOrder::SEntry entry = cases.GetEntry(k);
        if (entry.node == nullptr)
            continue;
        // Entries come in runs of one node: ask each run once.
        if (entry.node != asked) {
            asked = entry.node;
            holds = entry.node->HasCaseAttribute(reference);
        }
        // An entry with an index out of range is skipped on its own; the rest of its run still
        // moves.
        if (holds && ValidCase(entry))
            AddTo(*entry.node, entry.index, reference, delta);
    }
}

void vl_UAttributeValues::ShiftPointValues(vl_CCaseDataNode& node, const vl_CAttributeReference& referenceX,
                                           const vl_CAttributeReference& referenceY, double& deltaX, double& deltaY,
                                           const vl_CCollectionOrder& cases)
{
    if (IsReadOnly(node)) {
        deltaX = 0;
        deltaY = 0;
        return;
    }
    // Each coordinate is judged alone: with a formula on x, deltas of 2 and 3 become 0 and 3, and
    // the points move only along y.
    if (!Draggable(node, referenceX))
        deltaX = 0;
    if (!Draggable(node, referenceY))
        deltaY = 0;
    // A NaN delta counts as a move.
    const bool moveX = !(deltaX == 0);
    const bool moveY = !(deltaY == 0);
    // Returns before the batch is opened, so a drag that moves nothing leaves the node untouched.
    if (!moveX && !moveY)
        return;
    qel_CChangeBatchScope batch(&node);
    for (int32_t k = 0; k < cases.GetCount(); ++k) {
        const vl_CCollectionOrder::SEntry entry = cases.GetEntry(k);
        if (!ValidCase(entry))
            continue;
        // AddTo skips a value that is not a number, so a case with text in x still has its y
        // moved.
        if (moveX)
            AddTo(*entry.node, entry.index, referenceX, deltaX);
        if (moveY)
            AddTo(*entry.node, entry.index, referenceY, deltaY);
    }
}
