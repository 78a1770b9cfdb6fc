// Changing the number formats a scatter plot shows for its expressions, as one undo step:
// undo puts back the formats there were, redo the new ones.
#include "vl_CChangeGraphFormatCmd.h"

#include "qel_CUndoHistory.h"
#include "qel_UFormatProperties.h"
#include "vl_CGraph.h"
#include "vl_CPlot.h"
#include "vl_GraphFrameTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The fixture builds a three-case frame and reads the number format back from the plot's own
// expression list, so the checks see what the plot holds and not what the command was given.
class VlChangeGraphFormat : public vl_CGraphFrameTest {
protected:
    void SetUp() override
    {
        vl_CGraphFrameTest::SetUp();
        MakeFrame({1, 2, 3}, {10, 30, 20});
        ASSERT_TRUE(DropOn(0, X()));
        ASSERT_TRUE(DropOn(1, Cases().y));
        mPlot = Content().GetGraph().GetFirstPlot();
        ASSERT_NE(mPlot, nullptr);
        // A fatal failure here keeps gtest from running the test body, so Digits can dereference
        // the list without a check.
        ASSERT_NE(mPlot->GetExpressionListProperties(), nullptr);
    }
    int32_t Digits() const { return qel_UFormatProperties::GetFormatDigits(*mPlot->GetExpressionListProperties()); }

    vl_CPlot* mPlot = nullptr;
};

} // namespace

TEST_F(VlChangeGraphFormat, DigitsOfTheWholeListUndoAndRedo)
{
    const int32_t before = Digits();
    qel_CSimplePropertyList formats;
    // The edit is made on a copy, so the plot keeps its old digits until the command runs.
    formats.Assign(*mPlot->GetExpressionListProperties());
    // An offset from the current digits makes old and new differ whatever the default is.
    qel_UFormatProperties::SetFormatDigits(formats, before + 3);
    EXPECT_TRUE((new vl_CChangeGraphFormatCmd(mGraph, *mPlot, formats, vl_CChangeGraphFormatCmd::kWhole))->Do(true));
    EXPECT_EQ(Digits(), before + 3);
    EXPECT_EQ(UndoText(), "&Undo Format Change");
    History().Undo();
    EXPECT_EQ(Digits(), before);
    History().Redo();
    EXPECT_EQ(Digits(), before + 3);
}
