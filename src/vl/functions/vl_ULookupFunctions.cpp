/*
 * Resolves formula lookups into another collection in two stages: the argument checks either
 * settle the result or let the call go on, then a reader resolves attribute names on the node and
 * fetches a case's value. Both readers fetch through GetCaseValueGuarded, because reading a value
 * can evaluate a formula that performs a lookup itself and re-enters this code. The nested reads
 * share one static list of the triples in progress, which grows and shrinks as a stack. Failures
 * travel as error values in the result cell, so a refused read needs no separate path to the
 * formula.
 */
#include "vl_ULookupFunctions.h"

#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNode.h"
#include "vl_CLookupFunctions.h"
#include "vl_EngineConstants.h"
#include "vl_FormulaResults.h"
#include "vl_UArithmeticFunctions.h"

#include "qel_UNumbers.h"

#include <vector>

namespace vl_ULookupFunctions {

namespace {

using vl_UArithmeticFunctions::NumberResult;

struct SGuardEntry {
    const vl_CCaseDataNode* node;
    int32_t caseIndex;
    const vl_CAttributeReference* attribute;
};

// The reads in progress. Entries point at the callers' references, which outlive the read.
std::vector<SGuardEntry>& GetGuardList()
{
    static std::vector<SGuardEntry> list;
    return list;
}

// Takes its entry off the guard list when the read ends, normally or by an exception.
class StGuardEntry {
public:
    // Removal takes whatever entry is last, so guards must end in reverse order of their creation;
    // as local variables of nested reads they do, and copying is deleted because a copy would pop
    // a second entry.
    explicit StGuardEntry(const SGuardEntry& entry) { GetGuardList().push_back(entry); }
    ~StGuardEntry() { GetGuardList().pop_back(); }
    StGuardEntry(const StGuardEntry&) = delete;
    StGuardEntry& operator=(const StGuardEntry&) = delete;
};

const vl_SStackElement* FindFirstNaN(const vl_SStackElement* args, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        if (IsNaNNumber(args[i].mValue))
            return &args[i];
    }
    return nullptr;
}

bool FindAttribute(const vl_CCaseDataNode& node, std::string_view name, vl_CAttributeReference& attribute)
{
    return node.FindAttribute(qel_CString(name), attribute, true);
}

vl_SStackElement ValueResult(const vl_CDataElement& value)
{
    vl_SStackElement result;
    InitResultCopy(result, value);
    return result;
}

} // namespace

bool GetCaseValueGuarded(const vl_CCaseDataNode& node, int32_t caseIndex, const vl_CAttributeReference& attribute,
                         vl_CDataElement& value)
{
    // Nodes compare by address, attributes by content, since each nested read has its own
    // reference object. Example: while (N, 0, X) is being read, its formula looks up X at n = 1,
    // which is index 0 again; the entry matches and the recursion ends here. The scan must precede
    // the push, or each read would match itself.
    for (const SGuardEntry& entry : GetGuardList()) {
        if (entry.node == &node && entry.caseIndex == caseIndex && *entry.attribute == attribute) {
            value.SetRealNoUnit(kNaN9);
            return false;
        }
    }
    const StGuardEntry guard({&node, caseIndex, &attribute});
    node.GetValue(caseIndex, attribute, value, kUnitModeAsStored);
    return true;
}

bool CheckIndexArguments(const vl_SStackElement* args, vl_SStackElement& result)
{
    // NaN goes before the type test, so a missing argument is passed on even when another has the
    // wrong type. The array must hold three elements, as no count is taken.
    if (const vl_SStackElement* nan = FindFirstNaN(args, 3)) {
        result = *nan;
        return false;
    }
    if (!args[0].mValue.IsString() || !args[1].mValue.IsString() || !args[2].mValue.IsNumeric()) {
        result = NumberResult(kNaN4);
        return false;
    }
    if (!qel_UNumbers::IsFiniteInteger(args[2].mValue.GetReal())) {
        result = NumberResult(kNaN7);
        return false;
    }
    return true;
}

bool CheckKeyArguments(const vl_SStackElement* args, int32_t count, vl_SStackElement& result)
{
    if (const vl_SStackElement* nan = FindFirstNaN(args, count)) {
        result = *nan;
        return false;
    }
    // The optional fourth argument, the key, may have any type; only the NaN scan above covers it.
    for (int32_t i = 0; i < 3; ++i) {
        if (!args[i].mValue.IsString()) {
            result = NumberResult(kNaN4);
            return false;
        }
    }
    return true;
}

vl_SStackElement ReadValueAtCase(const vl_CCaseDataNode* node, std::string_view attributeName, double n)
{
    if (node == nullptr)
        return NumberResult(kMissingReal);
    vl_CAttributeReference attribute;
    if (!FindAttribute(*node, attributeName, attribute))
        return NumberResult(kNaN1);
    // Written as a negated range so that a NaN n also fails. Passing it keeps the cast below
    // within int32_t: with 5 cases, n = 5 reads index 4 and n = 6 is refused.
    if (!(n >= 1 && n <= node->GetCaseCount()))
        return NumberResult(kNaN7);
    vl_CDataElement value;
    GetCaseValueGuarded(*node, static_cast<int32_t>(n) - 1, attribute, value);
    return ValueResult(value);
}

vl_SStackElement FindValueByKey(const vl_CCaseDataNode* node, std::string_view returnedName,
                                std::string_view keyName, const vl_CDataElement& key)
{
    if (node == nullptr)
        return NumberResult(kMissingReal);
    vl_CAttributeReference returned;
    vl_CAttributeReference keyAttribute;
    if (!FindAttribute(*node, returnedName, returned) || !FindAttribute(*node, keyName, keyAttribute))
        return NumberResult(kNaN1);
    // Tested after the names, so an unknown attribute is reported even when the key is NaN.
    if (IsNaNNumber(key))
        return ValueResult(key);
    // A document keeps key indexes of its collections, so that a join over two large
    // collections does not read every key for every case.
    int32_t found = -1;
    switch (vl_MLookupCollections::Get().FindFirstCaseByKey(*node, keyAttribute, key, found)) {
    case vl_MLookupCollections::EKeySearch::kFound: {
        vl_CDataElement value;
        GetCaseValueGuarded(*node, found, returned, value);
        return ValueResult(value);
    }
    case vl_MLookupCollections::EKeySearch::kNotFound:
        return vl_SStackElement();
    case vl_MLookupCollections::EKeySearch::kNotIndexed:
        break;
    }
    const int32_t caseCount = node->GetCaseCount();
    for (int32_t j = 0; j < caseCount; ++j) {
        vl_CDataElement value;
        // A refused key read ends the whole search with its error, even if a later case would
        // match.
        if (!GetCaseValueGuarded(*node, j, keyAttribute, value))
            return ValueResult(value);
        if (value.IsEqual(key, true)) {
            GetCaseValueGuarded(*node, j, returned, value);
            return ValueResult(value);
        }
    }
    return vl_SStackElement();
}

} // namespace vl_ULookupFunctions
