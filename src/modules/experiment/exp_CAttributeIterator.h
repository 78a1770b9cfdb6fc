// exp_CAttributeIterator: the values a slider or meter contributes to an experiment, as
// attributes of its operand thing.
#pragma once

#include "vl_CAttributeList.h"

class vl_COperandThing;

// Walks the attributes of an operand thing (not owned; it must outlive the iterator)
// and visits only those that are bound and whose operand has sort priority 0: a value
// object's own value, not its rate, bounds or restriction. First on a thing without such
// attributes leaves the iterator done and the reference empty; Next past the last one
// does the same. Main thread only.
class exp_CAttributeIterator : public vl_CAttributeIterator {
public:
    explicit exp_CAttributeIterator(const vl_COperandThing& thing);

    void First(vl_CAttributeReference& out) override;
    void Next(vl_CAttributeReference& out) override;

    // Whether the attribute passes the filter.
    static bool IsSourceValue(const vl_CAttributeReference& reference);

private:
    const vl_COperandThing& mThing;
};
