/*
 * Narrows the base attribute iterator to the attributes that pass IsSourceValue, resetting the
 * reference once the walk is done.
 */
#include "exp_CAttributeIterator.h"

#include "vl_COperandThing.h"

exp_CAttributeIterator::exp_CAttributeIterator(const vl_COperandThing& thing)
    : vl_CAttributeIterator(&thing.GetAttributeList()), mThing(thing)
{
}

bool exp_CAttributeIterator::IsSourceValue(const vl_CAttributeReference& reference)
{
    if (!reference.IsBound())
        return false;
    const auto* attribute = dynamic_cast<const vl_COperandThingAttribute*>(reference.GetAttribute());
    return attribute != nullptr && attribute->GetOperand() != nullptr && attribute->GetSortPriority() == 0;
}

void exp_CAttributeIterator::First(vl_CAttributeReference& out)
{
    vl_CAttributeIterator::First(out);
    if (IsDone())
        out = vl_CAttributeReference();
    else if (!IsSourceValue(out))
        Next(out);
}

void exp_CAttributeIterator::Next(vl_CAttributeReference& out)
{
    while (!IsDone()) {
        // The base steps first, so the current attribute is never returned twice. With bound
        // operands of priorities 2, 0, 1, 0, First yields the second, Next the fourth, and another
        // Next empties the reference.
        vl_CAttributeIterator::Next(out);
        if (!IsDone() && IsSourceValue(out))
            return;
    }
    out = vl_CAttributeReference();
}
