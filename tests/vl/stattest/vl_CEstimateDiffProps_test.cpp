/*
 * Checks the interval estimate for the difference of two proportions, its rule for too few
 * observations, its stored bytes and its result texts. The fixture types successes and sizes for
 * both samples in one change batch, and the tests then read the estimate, bounds, half width and
 * warning through accessors. A separate test lets the counts come from two categorical attributes
 * instead. The text fixture builds on the first one and lays a second set of string lists over the
 * proportion lists.
 */
#include "vl_CEstimateDiffProps.h"

#include "qel_CTableControlText.h"
#include "qel_ObjectTestSupport.h"
#include "qel_PinnedLocale.h"
#include "vl_CFormulaValue.h"
#include "vl_EngineConstants.h"
#include "vl_ProportionFixtures.h"
#include "vl_ResultTextFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// Looked for as a part of the warning, so other words around it do not matter.
const char kTooFew[] = "There are too few observations in at least one of the cells to make the estimate.";

class VlEstimateDiffProps : public ::testing::Test {
protected:
    void SetUp() override { estimate.SetCaseDataNode(&node); }
    // The accessors take true for the first sample and false for the second, and the estimate is
    // the first proportion minus the second: 15 of 20 against 5 of 20 gives +0.5.
    void Type(double x1, double n1, double x2, double n2, double confidence)
    {
        estimate.BeginChangeBatch();
        estimate.GetSuccesses(true).SetNumericValue(x1);
        estimate.GetSize(true).SetNumericValue(n1);
        estimate.GetSuccesses(false).SetNumericValue(x2);
        estimate.GetSize(false).SetNumericValue(n2);
        estimate.GetConfidence().SetNumericValue(confidence);
        estimate.EndChangeBatch();
    }

    // Members are constructed in the order declared, so the string lists are in place before the
    // estimate is built and are removed only after it is destroyed.
    vl_CStringListsScope strings = vl_ProportionStrings();
    vl_CFakeStatTestNode node;
    vl_CEstimateDiffProps estimate;
};

// The unpooled normal interval when every count of successes and failures is at least 5;
// rows: the new estimate, other levels and sizes, too few failures, the ends of the level.
// R: prop.test(c(x1, x2), c(n1, n2), conf.level = ..., correct = FALSE)$conf.int;
// tolerance 1e-10 relative.
TEST_F(VlEstimateDiffProps, IntervalAgreesWithR)
{
    const double m = kMissingReal;
    const double inf = kPositiveInfinity;
    struct SRow {
        const char* name;
        double x1, n1, x2, n2, confidence;
        bool normal;
        double estimate, lower, upper, width;
    };
    // The half width for 10 of 20 twice at 95%: 1.95996 * sqrt(0.25 / 20 + 0.25 / 20) = 0.30990.
    // Since the estimate is 0, it serves as both bounds, with opposite signs.
    const double h = 0.30989751615228073;
    // The limit of 5 is inclusive: the 90% row has exactly 5 successes in one sample and 5
    // failures in the other, and still gets an interval, 0.5 -/+ 1.64485 * 0.136931. With 4
    // successes, or no failures, the difference is still given but the bounds are missing. A level
    // of exactly 100 has an infinite quantile and so infinite bounds, while levels outside 0 to
    // 100 give kNaN7.
    const SRow rows[] = {
        {"ten of twenty each", 10, 20, 10, 20, 95, true, 0.0, -h, h, h},
        {"90%", 15, 20, 5, 20, 90, true, 0.5, 0.27476914118112294, 0.72523085881887706, 0.22523085881887706},
        {"99%, unequal sizes", 30, 50, 18, 45, 99, true, 0.2, -0.059294463670839459, 0.45929446367083937,
         0.25929446367083941},
        {"no failures", 10, 20, 20, 20, 95, false, -0.5, m, m, m},
        {"four successes", 4, 20, 10, 20, 95, false, -0.3, m, m, m},
        {"100%", 10, 20, 10, 20, 100, true, 0.0, -inf, inf, inf},
        {"above 100%", 10, 20, 10, 20, 100.5, true, 0.0, kNaN7, kNaN7, kNaN7},
        {"negative level", 10, 20, 10, 20, -50, true, 0.0, kNaN7, kNaN7, kNaN7},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Type(row.x1, row.n1, row.x2, row.n2, row.confidence);
        // The flag depends on the counts alone, so it stays true in the rows whose confidence
        // level is impossible.
        EXPECT_EQ(estimate.GetUsingNormal().GetValue().GetBoolean(), row.normal);
        vl_ExpectSameValue(row.estimate, estimate.GetEstimate().GetNumericValue(), 1e-15);
        vl_ExpectSameValue(row.lower, estimate.GetLowerBound().GetNumericValue(), 1e-10 * std::fabs(row.lower));
        vl_ExpectSameValue(row.upper, estimate.GetUpperBound().GetNumericValue(), 1e-10 * std::fabs(row.upper));
        vl_ExpectSameValue(row.width, estimate.GetWidth().GetNumericValue(), 1e-10 * std::fabs(row.width));
        const std::string warning = vl_TextOf(estimate.GetWarning());
        // Checks both directions: the warning must appear when the interval is withheld and must
        // be absent when it is not.
        EXPECT_EQ(warning.find(kTooFew) != std::string::npos, !row.normal) << warning;
    }
    // The new estimate's standard error, sqrt(0.25 / 20 + 0.25 / 20), is the half width
    // over qnorm(0.975).
    Type(10, 20, 10, 20, 95);
    EXPECT_NEAR(estimate.GetWidth().GetNumericValue() / 1.959963984540054, 0.15811388300841897, 1e-15);
}

// vl_SAnswerSource: among F 4 of 6 say "yes", among M 3 of 6.
TEST(VlEstimateDiffPropsWithData, GroupsTheFirstAttributeByTheSecond)
{
    // This test has no fixture, so it installs the proportion lists itself, before the estimate is
    // constructed.
    vl_CStringListsScope strings = vl_ProportionStrings();
    vl_SAnswerSource data;
    vl_CEstimateDiffProps estimate;
    estimate.InstallAnalysisEngine();
    estimate.SetCaseDataNode(&data.node);
    // Place 0 holds the answers that are counted; place 1 splits them into the two samples.
    estimate.SetAttribute(0, data.answer, 1, 0);
    estimate.SetAttribute(1, data.sex, 1, 0);
    EXPECT_EQ(estimate.GetIncompleteReason(), 0);
    // The success category is set for each sample separately; both must be "yes" here for the two
    // proportions to be about the same answer.
    estimate.GetCategory(true).SetStringValue("yes");
    estimate.GetCategory(false).SetStringValue("yes");
    EXPECT_EQ(vl_TextOf(estimate.GetPopulation(true)), "answer where sex is F");
    EXPECT_EQ(estimate.GetSuccesses(true).GetNumericValue(), 4.0);
    EXPECT_EQ(estimate.GetSize(true).GetNumericValue(), 6.0);
    EXPECT_EQ(estimate.GetSuccesses(false).GetNumericValue(), 3.0);
    EXPECT_EQ(estimate.GetSize(false).GetNumericValue(), 6.0);
    // 4 / 6 - 3 / 6 = 0.1667. The difference is available although the samples are too small for
    // an interval.
    EXPECT_NEAR(estimate.GetEstimate().GetNumericValue(), 4.0 / 6 - 0.5, 1e-15);
    // Fewer than 5 successes: no interval.
    EXPECT_FALSE(estimate.GetUsingNormal().GetValue().GetBoolean());
    // The bound must be missing, not zero and not kNaN7, since the inputs are valid and only too
    // few.
    vl_ExpectSameValue(kMissingReal, estimate.GetLowerBound().GetNumericValue());
    // Without the grouping attribute there is no second sample, so the estimate is incomplete
    // again.
    estimate.RemoveAttribute(1, 0);
    EXPECT_EQ(estimate.GetIncompleteReason(), 1);
    EXPECT_FALSE(estimate.GetStats().HasBothAttributes());
}

// Spelling out the bytes pins the order and form of the stored operands. A round trip alone would
// not notice a change made to writing and reading alike. The names listed include no bounds and no
// half width, so those have to be calculated again after reading.
TEST_F(VlEstimateDiffProps, NewEstimateIsStoredAsItsInputs)
{
    const qel_Bytes expected = qel_HexBytes(
        "0000 0003 'STts' 0000 'StEs' 008C 'Es2P' 0203"
        + vl_TypedValue("0B", "sampleCount", "0003 4034000000000000", "001B", "001C") +
        vl_TypedValue("0A", "confidence", "0003 4057C00000000000", "001A", "001B") +
        vl_TypedValue("06", "count1", "0003 4034000000000000", "0016", "0017") +
        vl_TypedValue("06", "count2", "0003 4034000000000000", "0016", "0017") +
        vl_Operand("0A", "attribute1", "2004 0E 'FirstAttribute'") +
        vl_Operand("0A", "attribute2", "2004 0F 'SecondAttribute'") + vl_Operand("09", "category1", "000F 'Category'") +
        vl_Operand("09", "cat1Index", "0002 00000000") + vl_Operand("09", "cat2Index", "0002 00000000") +
        vl_Operand("11", "sample1Proportion", "0003 3FE0000000000000") +
        vl_Operand("11", "sample2Proportion", "0003 3FD999999999999A") +
        vl_TypedValue("10", "countInCategory1", "0003 4024000000000000", "0020", "0021") +
        vl_TypedValue("10", "countInCategory2", "0003 4024000000000000", "0020", "0021") +
        vl_Operand("09", "category2", "000F 'Category'") + "0000 0001 'Stpg' 0004 FFFFFFFF");
    EXPECT_EQ(qel_WrittenBytes(estimate), expected);
}

TEST_F(VlEstimateDiffProps, StoredEstimateReadsBackAndEveryCutFails)
{
    Type(15, 20, 5, 20, 90);
    const qel_Bytes bytes = qel_WrittenBytes(estimate);
    // A new estimate is made for each variant, so values left by one way of reading cannot hide a
    // failure in the next.
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CFakeStatTestNode otherNode;
        vl_CEstimateDiffProps read;
        read.SetCaseDataNode(&otherNode);
        qel_ReadObject(read, bytes, variant);
        EXPECT_EQ(read.GetConfidence().GetNumericValue(), 90.0);
        // Worked out from the inputs read back, with no recomputation requested: the lower bound
        // of the 90% row in IntervalAgreesWithR.
        EXPECT_NEAR(read.GetLowerBound().GetNumericValue(), 0.27476914118112294, 1e-12);
        EXPECT_EQ(qel_WrittenBytes(read), bytes);
    }
    vl_ExpectEveryCutFails<vl_CEstimateDiffProps>(bytes, [] { return std::make_unique<vl_CEstimateDiffProps>(); });
}

} // namespace

namespace {

// Two sets of lists are in force here. The derived members are destroyed before those of the base,
// so texts is taken away first and the proportion lists beneath it afterwards.
class VlEstimateDiffPropsTexts : public VlEstimateDiffProps {
protected:
    void SetUp() override
    {
        VlEstimateDiffProps::SetUp();
        texts = vl_ResultTextStrings();
    }
    std::string Verbose() { return vl_TextOf(estimate.GetVerboseText()); }
    std::string Terse() { return vl_TextOf(estimate.GetTerseText()); }

    qel_CPinnedLocale locale;
    std::unique_ptr<vl_CStringListsScope> texts;
};

} // namespace

// 10 of 20 against 10 of 20 at 95%: estimate 0, SE sqrt(0.25 / 20 * 2) = 0.15811, bounds
// -/+ qnorm(0.975) * 0.15811 = 0.30990.
TEST_F(VlEstimateDiffPropsTexts, TextsShowTheIntervalOfTheDifference)
{
    estimate.Recompute();
    // The half width 0.30989751... is shown with six significant digits, 0.309898. The estimate of
    // 0 makes the bounds mirror each other, and the closing note appears because the normal
    // approximation was used.
    EXPECT_EQ(Verbose(), "Interval estimate of the difference in proportions of FirstAttribute  that are Category  as "
                         "compared with SecondAttribute  that are Category \r\r10  out of 20 , or 0.5, FirstAttribute  "
                         "are Category .\r10  out of 20 , or 0.5, SecondAttribute  are Category .\r\rBased on the "
                         "samples, the 95.0 % confidence interval for the difference of proportions is 0 plus or minus "
                         "0.309898 ranging from -0.309898 to 0.309898.\r\rIf the sampling process were performed "
                         "repeatedly, the confidence intervals generated would capture the population difference of "
                         "proportions 95.0 % of the time.\rNote: This interval was computed using the normal "
                         "approximation.");
    EXPECT_EQ(Terse(), "Interval estimate of the difference in proportions\r10  out of 20 , or 0.5, FirstAttribute  "
                       "are Category .\r10  out of 20 , or 0.5, SecondAttribute  are Category .\r\rConfidence level: "
                       "95.0 %\rEstimate:  0 +/- 0.309898\rRange:     -0.309898 to 0.309898\r");
    // Without attributes the populations and categories are typed, not chosen.
    qel_CTextNugget* population = vl_NuggetOf(estimate.GetVerboseText(), estimate.GetPopulation(true));
    // An assertion, not an expectation, because the pointer is used in the next lines.
    ASSERT_NE(population, nullptr);
    EXPECT_FALSE(population->HasChoices());
    EXPECT_TRUE(population->IsEditable());
}
