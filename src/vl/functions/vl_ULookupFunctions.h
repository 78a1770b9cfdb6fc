// vl_ULookupFunctions: the steps of "lookupValueByIndex" and "lookupValueByKey" that read
// another collection's cases, and the guard that stops a lookup from reading the value it is
// computing.
#pragma once

#include "vl_CDataElement.h"

#include <cstdint>
#include <string_view>

class vl_CAttributeReference;
class vl_CCaseDataNode;

// The function objects of the two lookups check their arguments with the Check functions,
// find the named collection of the formula's document and its output node (the node that
// passes the cases which pass the collection's filter, in the collection's order) and then
// read through ReadValueAtCase or FindValueByKey. A lookup registers no dependency on the
// other collection: its formula is not recomputed when that collection changes.
//
// Nothing here throws but for memory and what a node's GetValue throws. Main thread only: the
// guard is one program-wide list and assumes one evaluation at a time.
namespace vl_ULookupFunctions {

// Reads the attribute's value at the case (as stored) while the triple (node, case,
// attribute) is on the guard list, and answers true. When the triple is already on the list
// (the read leads back to itself through the formulas of the other collection), value
// becomes "#Circular reference#" and the answer is false. The triple leaves the list also
// when the read throws.
bool GetCaseValueGuarded(const vl_CCaseDataNode& node, int32_t caseIndex, const vl_CAttributeReference& attribute,
                         vl_CDataElement& value);

// lookupValueByIndex(collection, attribute, n), 3 arguments: false with the result set when
// the arguments decide it: the first NaN number among them; "#Type(s) incompatible#" unless
// the first two are texts and the third a number; "#Domain error#" for an n that is not a
// finite whole number.
bool CheckIndexArguments(const vl_SStackElement* args, vl_SStackElement& result);
// lookupValueByKey(collection, returned attribute, key attribute [, key]), 3 to 4 arguments:
// the first NaN number among them, or "#Type(s) incompatible#" unless the first three are
// texts.
bool CheckKeyArguments(const vl_SStackElement* args, int32_t count, vl_SStackElement& result);

// The value of the named attribute at case n (from 1) of the node: the missing number for a
// null node (a collection without output node); "#Name not recognized#" when the node has no
// attribute of that name; "#Domain error#" for n below 1 or above the case count.
vl_SStackElement ReadValueAtCase(const vl_CCaseDataNode* node, std::string_view attributeName, double n);
// The value of the returned attribute at the first case whose key attribute equals the key
// (numbers by value in a common unit, texts byte for byte, so letter case counts): the
// missing number for a null node; "#Name not recognized#" when either attribute is not found;
// a key that is a NaN number as it is; the empty value when no case matches;
// "#Circular reference#" when a read through the guard is refused.
vl_SStackElement FindValueByKey(const vl_CCaseDataNode* node, std::string_view returnedName,
                                std::string_view keyName, const vl_CDataElement& key);

} // namespace vl_ULookupFunctions
