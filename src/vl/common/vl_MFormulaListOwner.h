// vl_MFormulaListOwner: what gives the formula lists of its plots by index.
#pragma once

#include <cstdint>

class vl_MFormulaList;

// The formula lists a formula editor or a graph view may show. Main thread.
class vl_MFormulaListOwner {
public:
    virtual ~vl_MFormulaListOwner() = default;
    // Null out of range.
    virtual vl_MFormulaList* GetFormulaList(int32_t index) = 0;
    // The index whose list it is; -1 when none.
    virtual int32_t IndexOfFormulaList(const vl_MFormulaList* list) = 0;
};
