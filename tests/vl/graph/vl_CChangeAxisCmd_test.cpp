// Changing a numeric axis's format and bounds as one undoable step, as a slider does:
// undo and redo each put back the format id and both bounds, also when the new range lies
// wholly beyond the old one.
#include "vl_CChangeAxisCmd.h"

#include "vl_CCellLinearAxis.h"
#include "vl_GraphComponentTestSupport.h"

#include <gtest/gtest.h>

namespace {

class CAxisOwner : public vl_MAxisOwner {
public:
    vl_CAxis* GetAxis(int32_t index) override { return index == 0 ? &axis : nullptr; }
    vl_CCellLinearAxis axis{0};
};

class VlChangeAxisCmd : public vl_CGraphDocumentTest {};

} // namespace

// Rows: the new format and bounds from an axis at format 0 on 0 ... 10.
TEST_F(VlChangeAxisCmd, TogglesFormatAndBounds)
{
    struct SRow {
        const char* name;
        int32_t format;
        double lower;
        double upper;
    };
    const SRow rows[] = {
        {"to dates inside", 1, 2, 8},
        {"to dates beyond the upper bound", 1, 20, 30},
        {"numbers below the lower bound", 0, -30, -20},
        {"wider", 0, -100, 100},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        CAxisOwner owner;
        owner.axis.SetLowerBound(0);
        owner.axis.SetUpperBound(10);
        ASSERT_EQ(owner.axis.GetFormat(), 0);
        vl_CChangeAxisCmd command(mGraph, owner, 0, row.format, row.lower, row.upper);
        command.DoIt();
        EXPECT_EQ(owner.axis.GetFormat(), row.format);
        EXPECT_DOUBLE_EQ(owner.axis.GetLowerBound(), row.lower);
        EXPECT_DOUBLE_EQ(owner.axis.GetUpperBound(), row.upper);
        command.UndoIt();
        EXPECT_EQ(owner.axis.GetFormat(), 0);
        EXPECT_DOUBLE_EQ(owner.axis.GetLowerBound(), 0);
        EXPECT_DOUBLE_EQ(owner.axis.GetUpperBound(), 10);
        command.RedoIt();
        EXPECT_EQ(owner.axis.GetFormat(), row.format);
        EXPECT_DOUBLE_EQ(owner.axis.GetLowerBound(), row.lower);
        EXPECT_DOUBLE_EQ(owner.axis.GetUpperBound(), row.upper);
    }
    // An owner without a numeric axis at the index is left alone.
    CAxisOwner owner;
    vl_CChangeAxisCmd none(mGraph, owner, 1, 1, 5, 6);
    none.DoIt();
    EXPECT_EQ(owner.axis.GetFormat(), 0);
}
