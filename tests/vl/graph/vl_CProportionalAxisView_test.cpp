// The percent axis of a ribbon chart in a graph frame on a window in memory: "%" after its
// numbers, kept through an affix reset, and the split's names at the middle of their
// parts, flat or turned when they would overlap.
#include "vl_CProportionalAxisView.h"

#include "qel_UEventServices.h"
#include "vl_CGraph.h"
#include "vl_GraphFrameTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// x = 30 cases of 1 then 10 of 2, taken as categories on the axis named, as a ribbon
// chart, and its percent axis.
class VlProportionalAxis : public vl_CGraphFrameTest {
protected:
    void Make(int32_t categoryAxis, const std::vector<std::string>& names = {})
    {
        Cases().source.InsertCases(3, 37, 0);
        std::vector<double> x(40, 1.0);
        std::fill(x.begin() + 30, x.end(), 2.0);
        MakeFrame(x);
        if (!names.empty()) {
            for (size_t i = 0; i < x.size(); ++i) {
                vl_CDataElement text;
                text.SetString(names[i < 30 ? 0 : 1]);
                Cases().source.SetValue(static_cast<int32_t>(i), X(), text);
            }
        }
        {
            CTestEventServices keys;
            keys.modifiers = kShiftKey;
            ASSERT_TRUE(DropOn(categoryAxis, X()));
        }
        Content().GetGraph().ChangePlotByName(qel_CString("Ribbon Chart"));
        for (int32_t axis : {0, 1})
            if (auto* view = dynamic_cast<vl_CProportionalAxisView*>(Main().GetAxisWrapper(axis)->GetAxisView()))
                mView = view;
        ASSERT_NE(mView, nullptr);
        Draw();
    }
    vl_CProportionalAxisView* mView = nullptr;
};

} // namespace

// Counts 30 and 10 put their names at 37.5 % and 87.5 % across, and at 62.5 % and 12.5 %
// upright (the first row at the top).
TEST_F(VlProportionalAxis, SplitLabelsSitAtTheMiddleOfTheirParts)
{
    struct SRow {
        const char* name;
        int32_t categoryAxis;
        int32_t orientation;
        double first;
        double second;
    };
    const SRow rows[] = {
        {"upright", 1, vl_CAxisView::kVertical, 62.5, 12.5},
        {"across", 0, vl_CAxisView::kHorizontal, 37.5, 87.5},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        vl_CGraphFrameTest::SetUp();
        Make(row.categoryAxis);
        ASSERT_EQ(mView->GetOrientation(), row.orientation);
        EXPECT_EQ(mView->GetLabelSuffix(), "%");
        const auto labels = mView->GetSplitLabels();
        ASSERT_EQ(labels.size(), 2u);
        EXPECT_EQ(labels[0].name, "1");
        EXPECT_DOUBLE_EQ(labels[0].value, row.first);
        EXPECT_DOUBLE_EQ(labels[1].value, row.second);
        EXPECT_DOUBLE_EQ(labels[0].pixel, mView->ValueToPixelInCell(0, row.first));
        qel_CPoint size;
        EXPECT_FALSE(mView->MeasureSplitLabels(size)) << "short names do not overlap";
    }
}

// Resetting the affixes keeps "%"; the strip grows by the names' band.
TEST_F(VlProportionalAxis, KeepsPercentAndMakesRoomForTheNames)
{
    Make(1);
    ASSERT_EQ(mView->GetOrientation(), vl_CAxisView::kVertical);
    mView->ResetLabelAffixes();
    EXPECT_EQ(mView->GetLabelSuffix(), "%");
    qel_CPoint names;
    mView->MeasureSplitLabels(names, qel_CPoint(0, 0));
    ASSERT_GT(names.x, 0.0);
    EXPECT_GT(mView->CalcThickness(), names.x + 7.0) << "upright names lie across the strip";
}

// Names too long for their parts across the axis are turned, and the strip is then as
// thick as the longest name plus 7 and the tick labels.
TEST_F(VlProportionalAxis, LongNamesAcrossAreTurned)
{
    Make(0, {"a rather long first category", "and an even longer second one"});
    ASSERT_EQ(mView->GetOrientation(), vl_CAxisView::kHorizontal);
    qel_CPoint size;
    ASSERT_TRUE(mView->MeasureSplitLabels(size));
    qel_CPoint largest;
    mView->MeasureSplitLabels(largest, qel_CPoint(0, 0));
    EXPECT_GT(mView->CalcThickness(), largest.x + 7.0);
    EXPECT_LT(mView->CalcThickness(), largest.x + 7.0 + 40.0);
}
