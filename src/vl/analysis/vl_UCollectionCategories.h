// vl_UCollectionCategories: operations over all categorizations of a collection.
#pragma once

class vl_CAttributeReference;
class vl_CCaseDataNode;
class vl_CCollection;

namespace vl_UCollectionCategories {

// The categorization the node gives for the attribute exists.
bool AttributeHasCategorization(const vl_CCaseDataNode& node, const vl_CAttributeReference& attribute);

// Drops from each attribute's categorization the categories no case of the collection
// falls into (as the nominal engine counts them; a categorization two attributes share
// keeps the categories the cases of either fall into), and removes a categorization that
// this leaves without any category (one that had none to begin with stays). Then, when anything
// changed, 'CStC' from the collection; nothing is sent otherwise. Importers call it after
// filling a collection. Main thread.
void RemoveEmptyCategories(vl_CCollection& collection);

} // namespace vl_UCollectionCategories
