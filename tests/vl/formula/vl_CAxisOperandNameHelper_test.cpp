/*
 * Checks how an operand gets its two names from a string list: the item at the index gives the
 * name and the next item the internal name. In list 900, index 2 gives "Lower_bound" and item 3
 * gives "slider_lower".
 */
#include "vl_CAxisOperandNameHelper.h"

#include "vl_COperand.h"
#include "vl_StringListsTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(VlAxisOperandNameHelper, NamesOperandsFromPairsOfItems)
{
    vl_CStringListsScope lists({714, 900});
    // Rows: list, index, name, internal name.
    struct Row {
        int16_t list;
        int32_t index;
        const char* name;
        const char* internal;
    };
    const Row rows[] = {
        {714, 1, "xLower", "xLower"},
        {714, 15, "yReverseScale", "yReverseScale"},
        {714, 17, "residualLower", "residualLower"},
        {714, 31, "legendReverseScale", "legendReverseScale"},
        {900, 2, "Lower_bound", "slider_lower"},
        {900, 4, "Upper_bound", "slider_upper"},
        {900, 6, "Reverse_scale", "Reverse_scale"},
        {900, 8, "Max_updates_per_second", "Max_updates_per_second"},
        {900, 9, "Max_updates_per_second", ""}, // the item after the last is missing
        {714, 40, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.list) + " " + std::to_string(row.index));
        // Starts with names that occur in no row, so an empty expected name shows that a missing
        // item clears the old name instead of leaving it.
        vl_COperand operand("old", "old", 1.0);
        vl_CAxisOperandNameHelper::SetOperandNames(row.list, row.index, operand);
        EXPECT_EQ(operand.GetName(), row.name);
        EXPECT_EQ(operand.GetInternalName(), row.internal);
    }
}

} // namespace
