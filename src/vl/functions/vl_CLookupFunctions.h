// vl_CLookupFunctions: the function objects of "lookupValueByIndex" and "lookupValueByKey",
// and the document service through which they find another collection by name.
#pragma once

#include "vl_CFormulaFunction.h"

#include <string_view>

class vl_CAttributeReference;
class vl_CCaseDataNode;
class vl_CDataElement;

// How a lookup reaches the collections of the formula's document; a service
// (qel_UServices.h) the document layer installs. Main thread only.
class vl_MLookupCollections {
public:
    virtual ~vl_MLookupCollections() = default;
    // The first collection of the document holding owner (the formula's namespace owner)
    // whose name equals name under the user's collation ignoring case: true, with node set
    // to the collection's output node (the node passing the cases that pass its filter, in
    // its order; null when it has none). False when there is no such collection.
    virtual bool FindCollection(const void* owner, std::string_view name, const vl_CCaseDataNode*& node) = 0;

    // What a search by key index answered.
    enum class EKeySearch { kNotIndexed, kFound, kNotFound };
    // The first case of the node (one FindCollection answered) whose key attribute's value
    // equals the key as lookupValueByKey compares (key is not a NaN number), from an index
    // the service keeps up to date: kFound with index set, or kNotFound. kNotIndexed when
    // the service keeps no index for this search, as here; the lookup then reads the cases
    // one by one.
    virtual EKeySearch FindFirstCaseByKey(const vl_CCaseDataNode& /*node*/, const vl_CAttributeReference& /*key*/,
                                          const vl_CDataElement& /*value*/, int32_t& /*index*/)
    {
        return EKeySearch::kNotIndexed;
    }

    // The installed service; without one, a service that finds no collection.
    static vl_MLookupCollections& Get();
    // Installs the service (borrowed; null for none) and answers the one it replaces (null
    // when none was installed).
    static vl_MLookupCollections* Install(vl_MLookupCollections* collections);
};

// lookupValueByIndex(collection, attribute, n), exactly 3 arguments: the attribute's value
// at case n (from 1) of the named collection (vl_ULookupFunctions for the argument checks
// and the read); "#Name not recognized#" when no collection has the name.
class vl_CLookupValueByIndex : public vl_CFormulaFunction {
public:
    vl_CLookupValueByIndex() : vl_CFormulaFunction(false, false, 3, 3) {}
    vl_SStackElement Evaluate(vl_SSimpleEvalContext& context) override;
};

// lookupValueByKey(collection, returned attribute, key attribute [, key]), 3 to 4
// arguments: the returned attribute's value at the first case whose key attribute equals
// the key. Without the key argument the key is the value, for the case being evaluated, of
// the name of the key attribute in the formula's own namespace; a namespace without case
// data gives the missing number. "#Name not recognized#" when no collection has the name.
class vl_CLookupValueByKey : public vl_CFormulaFunction {
public:
    vl_CLookupValueByKey() : vl_CFormulaFunction(false, false, 3, 4) {}
    vl_SStackElement Evaluate(vl_SSimpleEvalContext& context) override;
};
