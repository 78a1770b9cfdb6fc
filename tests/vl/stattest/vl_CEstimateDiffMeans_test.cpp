/*
 * Checks the interval estimate for the difference of two means against figures from R, both for
 * typed summaries and for cases split by a grouping attribute. The fixture's Type sets the eight
 * inputs in one change batch, and the tests then read the result operands by name without asking
 * for a recomputation. Storage is tested by reading written bytes into a second estimate and
 * writing that one out again. A derived fixture adds the word lists and a pinned locale, so that
 * whole result texts can be compared and an edit made in the text can be undone.
 */
#include "vl_CEstimateDiffMeans.h"

#include "qel_CTableControlText.h"
#include "qel_ObjectTestSupport.h"
#include "qel_PinnedLocale.h"
#include "vl_CFormulaValue.h"
#include "vl_COperand.h"
#include "vl_EngineConstants.h"
#include "vl_FormulaTestSupport.h"
#include "vl_ResultTextFixtures.h"
#include "vl_StatTestFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// The estimate is given the address of node in SetUp, so node is declared first: it is then
// constructed before the estimate and destroyed after it.
class VlEstimateDiffMeans : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_FormulaTest::InstallTexts();
        estimate.SetCaseDataNode(&node);
    }
    // The reference is const, but the operands are reached through pointers in the struct, so
    // tests can still set values through it.
    const vl_UMeanSamples::STwoSampleOperands& Samples() const { return estimate.GetSamples(); }
    // Pooling 0 takes the pooled variance and 1 the unpooled one. The batch keeps the eight
    // assignments together, so a half-typed pair of samples is not what the results are read from;
    // after EndChangeBatch the results must already be current.
    void Type(double n1, double m1, double s1, double n2, double m2, double s2, int32_t pooling, double confidence)
    {
        estimate.BeginChangeBatch();
        Samples().first.count->SetNumericValue(n1);
        Samples().first.mean->SetNumericValue(m1);
        Samples().first.stdDev->SetNumericValue(s1);
        Samples().second.count->SetNumericValue(n2);
        Samples().second.mean->SetNumericValue(m2);
        Samples().second.stdDev->SetNumericValue(s2);
        estimate.GetPoolingChoice().SetIntegerValue(pooling);
        estimate.GetConfidence().SetNumericValue(confidence);
        estimate.EndChangeBatch();
    }
    // The operand is dereferenced unchecked, so name must be spelled exactly as the estimate names
    // it.
    double Get(const char* name) { return estimate.FindOperand(name)->GetNumericValue(); }

    vl_CFakeStatTestNode node;
    vl_CEstimateDiffMeans estimate;
};

// Intervals from R: the defaults with h = sqrt(16.25) * qt(0.975, df) for Welch's and the
// pooled df; x = c(12.1, 14.3, 11.8, 13.6, 15.2) and y = c(10.4, 11.9, 12.6, 9.8, 11.1,
// 10.7, 12.2) typed as summaries: t.test(x, y)$conf.int and t.test(x, y, var.equal =
// TRUE)$conf.int. Tolerance 1e-9 relative.
TEST_F(VlEstimateDiffMeans, IntervalAgreesWithR)
{
    // Two different non-numbers are expected in the table: missing bounds when the pooling choice
    // is not recognised, and kNaN7 when the confidence level has no finite quantile.
    const double m = kMissingReal;
    // The sample standard deviation of x: the squared deviations from 13.4 add up to 8.34, and
    // sqrt(8.34 / 4) = 1.44395.
    const double xSD = 1.44395290781936;
    const double yMean = 78.7 / 7.0;
    const double ySD = 1.02446269308541;
    struct SRow {
        const char* name;
        double n1, m1, s1, n2, m2, s2;
        int32_t pooling;
        double confidence;
        double difference, lower, upper;
    };
    // With equal counts both methods share one standard error, sqrt(100 / 20 + 225 / 20) = 4.0311,
    // and differ only in the degrees of freedom: 33.10 gives a half width of 8.2004, 38 gives
    // 8.1606. The x and y rows have unequal counts, so there the standard error differs as well.
    // The last two rows show that the difference stays -10 even when no interval can be given.
    const SRow rows[] = {
        {"defaults, unpooled", 20, 100, 10, 20, 110, 15, 1, 95, -10, -18.2004231688267, -1.7995768311733},
        {"defaults, pooled", 20, 100, 10, 20, 110, 15, 0, 95, -10, -18.1605937668048, -1.83940623319518},
        {"x and y, Welch", 5, 13.4, xSD, 7, yMean, ySD, 1, 95, 13.4 - yMean, 0.366409026260242, 3.94787668802547},
        {"x and y, pooled", 5, 13.4, xSD, 7, yMean, ySD, 0, 95, 13.4 - yMean, 0.578706745881012, 3.7355789684047},
        {"unknown pooling keeps the difference", 20, 100, 10, 20, 110, 15, 2, 95, -10, m, m},
        {"confidence 100", 20, 100, 10, 20, 110, 15, 1, 100, -10, kNaN7, kNaN7},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Type(row.n1, row.m1, row.s1, row.n2, row.m2, row.s2, row.pooling, row.confidence);
        vl_ExpectSameValue(row.difference, estimate.GetDifference().GetNumericValue(), 1e-12);
        // Scaling by the expected bound makes the tolerance relative: for -18.2004 it is about
        // 1.8e-8.
        vl_ExpectSameValue(row.lower, Get("lowerConfidenceBound"), std::fabs(row.lower) * 1e-9);
        vl_ExpectSameValue(row.upper, Get("upperConfidenceBound"), std::fabs(row.upper) * 1e-9);
    }
}

// The pooled value is sqrt((19 * 100 + 19 * 225) / 38) = sqrt(162.5) = 12.7475. Switching the same
// estimate to unpooled must then clear the operand, not leave the earlier number standing.
TEST_F(VlEstimateDiffMeans, PooledEstimateShowsThePooledStdDev)
{
    Type(20, 100, 10, 20, 110, 15, 0, 95);
    EXPECT_NEAR(Samples().pooledStdDev->GetNumericValue(), 12.747548783982, 1e-11);
    Type(20, 100, 10, 20, 110, 15, 1, 95);
    EXPECT_FALSE(Samples().pooledStdDev->HasNumericValue());
}

// The grouped source; R: t.test(x, y)$conf.int, x being the group "a".
TEST_F(VlEstimateDiffMeans, WithDataAGroupingAttributeGivesTheTwoSamples)
{
    // The source is declared before the estimate that points into it, so it is destroyed after it.
    // The fixture's own estimate stays out of this test.
    vl_SGroupedSource data;
    vl_CEstimateDiffMeans withData;
    withData.InstallAnalysisEngine();
    withData.SetCaseDataNode(&data.node);
    // Place 0 takes the measured attribute and place 1 the attribute whose categories split it
    // into two samples.
    withData.SetAttribute(0, data.source.x, 0, 0);
    withData.SetAttribute(1, data.g, -1, 0);
    EXPECT_TRUE(withData.IsGrouped());
    // Reason 0 means that nothing is lacking, so the recomputation that follows can produce an
    // interval.
    EXPECT_EQ(withData.GetIncompleteReason(), 0);
    withData.Recompute();
    // The same bounds as the "x and y, Welch" row, reached here from the cases, which ties the
    // grouped path to the typed one.
    EXPECT_NEAR(withData.FindOperand("lowerConfidenceBound")->GetNumericValue(), 0.366409026260242, 1e-12);
    EXPECT_NEAR(withData.FindOperand("upperConfidenceBound")->GetNumericValue(), 3.94787668802547, 1e-12);
    EXPECT_EQ(std::string(withData.FindOperand("cat2Name")->GetValue().GetString()), "b");
    // Relabelling one case leaves three groups, a, b and c. A difference needs exactly two, so the
    // estimate reports itself incomplete, with a reason of its own.
    data.SetGroup(0, "c");
    EXPECT_EQ(withData.GetIncompleteReason(), 3);
}

// The values typed differ from the defaults in all eight inputs, so an input lost in storage would
// show up as a default after reading.
TEST_F(VlEstimateDiffMeans, StoredEstimateReadsBackAndEveryCutFails)
{
    Type(5, 13.4, 1.5, 7, 11.25, 1.0, 0, 90);
    const qel_Bytes bytes = qel_WrittenBytes(estimate);
    vl_CFakeStatTestNode otherNode;
    vl_CEstimateDiffMeans read;
    read.SetCaseDataNode(&otherNode);
    qel_ReadObject(read, bytes);
    EXPECT_EQ(read.GetPoolingChoice().GetIntegerValue(), 0);
    EXPECT_EQ(read.GetConfidence().GetNumericValue(), 90.0);
    // Compared exactly, not within a tolerance: equal inputs must lead to the very same double.
    EXPECT_EQ(read.FindOperand("upperConfidenceBound")->GetNumericValue(), Get("upperConfidenceBound"));
    EXPECT_EQ(qel_WrittenBytes(read), bytes);
    // The lambda makes a new estimate on each call, so what a failed read leaves behind cannot
    // help the next one.
    vl_ExpectEveryCutFails<vl_CEstimateDiffMeans>(bytes, [] { return std::make_unique<vl_CEstimateDiffMeans>(); });
}

TEST_F(VlEstimateDiffMeans, StoredEstimateWithoutPoolingChoiceKeepsItsOwn)
{
    Type(20, 100, 10, 20, 110, 15, 0, 95);
    // Takes 4 + 14 + 6 = 24 bytes off the last layer, which gives the stored form that ends before
    // the pooling choice.
    const qel_Bytes old = vl_WithShorterLastLayer(qel_WrittenBytes(estimate), 4 + 14 + 6);
    vl_CEstimateDiffMeans read;
    qel_ReadObject(read, old);
    // The bytes were written with pooling 0, so the 1 found here can only be the value the new
    // estimate started with. Reading must accept the shorter layer and leave that value alone.
    EXPECT_EQ(read.GetPoolingChoice().GetIntegerValue(), 1);
}

} // namespace

namespace {

// The result texts, with the program's words and templates.
class VlEstimateDiffMeansTexts : public VlEstimateDiffMeans {
protected:
    // The base runs first to install its texts and set the node; the lists for the result texts
    // come after it and stay for as long as strings holds them.
    void SetUp() override
    {
        VlEstimateDiffMeans::SetUp();
        strings = vl_ResultTextStrings();
    }
    std::string Verbose() { return vl_TextOf(estimate.GetVerboseText()); }
    std::string Terse() { return vl_TextOf(estimate.GetTerseText()); }

    // Constructed with the fixture, before SetUp runs, so the numbers in the expected texts do not
    // depend on the machine's regional settings.
    qel_CPinnedLocale locale;
    std::unique_ptr<vl_CStringListsScope> strings;
};

} // namespace

// The typed defaults, Welch at 95% (R: -10 + c(-1, 1) * sqrt(16.25) * qt(0.975, df), df
// 33.10: -18.2004 to -1.79958).
TEST_F(VlEstimateDiffMeansTexts, TextsShowTheIntervalOfTheDifference)
{
    // Nothing is typed here, so the recomputation is asked for explicitly; the inputs are those of
    // the "defaults, unpooled" row.
    estimate.Recompute();
    EXPECT_EQ(Verbose(),
              "Interval estimate for the difference of means of FirstAttribute  and SecondAttribute .\r\r"
              "Sample count of FirstAttribute : 20 \rSample count of SecondAttribute : 20 \r"
              "Sample mean of FirstAttribute : 100 \rSample mean of SecondAttribute : 110 \r"
              "Standard deviation of FirstAttribute : 10 \rStandard deviation of SecondAttribute : 15 \r"
              "Standard error of the mean of FirstAttribute : 2.23607\r"
              "Standard error of the mean of SecondAttribute : 3.3541\r\r"
              "Based on the samples and using unpooled variances , the 95.0 % confidence interval for "
              "mean(FirstAttribute ) - mean(SecondAttribute ) is -10 plus or minus 8.20042 ranging from -18.2004 "
              "to -1.79958.\r\rIf the sampling process were performed repeatedly, the confidence intervals "
              "generated would capture the population difference of means 95.0 % of the time.");
    // The same numbers laid out in columns: the standard errors are 10 / sqrt(20) = 2.23607 and 15
    // / sqrt(20) = 3.3541. The spaces are part of the layout and are compared too.
    EXPECT_EQ(Terse(), "Interval estimate for the population mean of FirstAttribute  minus that of SecondAttribute \r"
                       "            FirstAttribute   SecondAttribute \r"
                       "Count:      20               20 \r"
                       "Mean:       100              110 \r"
                       "Std dev:    10               15 \r"
                       "Std error:  2.23607          3.3541\r\r"
                       "Confidence level: 95.0 \rUsing unpooled variances \rEstimate: -10 +/- 8.20042\r"
                       "Range: -18.2004 to -1.79958");
}

// Picking the pooled variance in the terse text: R's pooled interval (qt(0.975, 38) =
// 2.0244) and the note with the pooled sd; undo goes back to Welch's.
TEST_F(VlEstimateDiffMeansTexts, PickingThePooledVarianceAddsTheNote)
{
    estimate.Recompute();
    qel_CControlText& text = estimate.GetTerseText();
    vl_CTestTextOwner owner(text);
    // Typing through the owner, instead of setting the operand, records the change in the owner's
    // history, which the undo below relies on.
    owner.Type(vl_NuggetOf(text, estimate.GetPoolingChoice()), "the pooled variance");
    EXPECT_EQ(estimate.GetPoolingChoice().GetNumericValue(), vl_UMeanSamples::kPooled);
    // The counts are equal, so the standard error stays sqrt(16.25) = 4.0311 and only the quantile
    // changes: 4.0311 * 2.0244 = 8.1606.
    EXPECT_NEAR(Get("confidenceWidth"), std::sqrt(16.25) * 2.02439416391197, 1e-10);
    const std::string pooled = Terse();
    EXPECT_NE(pooled.find("Using the pooled variance \r"), std::string::npos) << pooled;
    EXPECT_NE(pooled.find("The pooled estimate of the population standard deviation is 12.7475"), std::string::npos)
        << pooled;
    owner.history.Undo();
    EXPECT_EQ(estimate.GetPoolingChoice().GetNumericValue(), vl_UMeanSamples::kUnpooled);
    // Undo has to bring back the text as well as the value: the note belongs to the pooled choice
    // and must be gone again.
    EXPECT_EQ(Terse().find("Note"), std::string::npos) << Terse();
}
