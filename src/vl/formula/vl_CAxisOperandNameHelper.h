// vl_CAxisOperandNameHelper: names the operands that expose an axis's bounds and scale
// flags, from pairs of string-list items.
#pragma once

#include <cstdint>

class vl_COperand;

// The base of the axis-naming helpers of the graphs and sliders. The lists: 714 holds the
// graph axes' names (x, y, residual and legend axes; items 1 to 32, each name twice) and
// 900 the slider axis's (items 2 to 7). Main thread only.
class vl_CAxisOperandNameHelper {
public:
    virtual ~vl_CAxisOperandNameHelper() = default;

    // The operand's name becomes item index of the list (through its renaming, which
    // notifies) and its internal name item index + 1. A missing item gives an empty text.
    static void SetOperandNames(int16_t listId, int32_t index, vl_COperand& operand);
};
