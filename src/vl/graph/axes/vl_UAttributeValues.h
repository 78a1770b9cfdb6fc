// vl_UAttributeValues: whether an attribute is treated as numeric or empty on a graph, and
// the drag edits that shift the values of the cases being dragged.
#pragma once

class vl_CAttributeReference;
class vl_CCaseDataNode;
class vl_CCollectionOrder;

namespace vl_UAttributeValues {

// False when the node does not hold the attribute or groups it by a categorization of its
// own; otherwise whether every value is a number or empty (also for no cases).
bool IsAttributeNumeric(const vl_CCaseDataNode& node, const vl_CAttributeReference& reference);

// True when the node does not hold the attribute or every value is empty.
bool IsAttributeEmpty(const vl_CCaseDataNode& node, const vl_CAttributeReference& reference);

// Adds delta to the number of each case of cases (entries name a node and a case in its
// numbering), in one change batch of the node; texts and empty values stay. When the
// collection at the root of the node's chain locks its values or the attribute has a formula, delta becomes 0 and nothing changes,
// which tells the caller that the attribute cannot be dragged.
void ShiftValues(vl_CCaseDataNode& node, const vl_CAttributeReference& reference, double& delta,
                 const vl_CCollectionOrder& cases);

// The same for two attributes at once (points of a scatter plot). A delta becomes 0 when
// the values are locked, or unless the node's first attribute source holds that attribute
// and the attribute has no formula; nothing is written when both are 0.
void ShiftPointValues(vl_CCaseDataNode& node, const vl_CAttributeReference& referenceX,
                      const vl_CAttributeReference& referenceY, double& deltaX, double& deltaY,
                      const vl_CCollectionOrder& cases);

} // namespace vl_UAttributeValues
