/*
 * Checks the interval estimate for one mean: its starting values, its results against R, unit
 * conversion, graph axis, storage and result texts. The fixture's Type sets count, mean, standard
 * deviation and confidence in one change batch, after which the derived operands are read
 * directly. Another test takes the summary from the cases of an attribute. The text fixture adds
 * word lists and a pinned locale, and shows a confidence level typed into the text being
 * recomputed and undone. The estimate without operands is tested here too.
 */
#include "vl_CEstimateMean.h"

#include "qel_CTableControlText.h"
#include "qel_ObjectTestSupport.h"
#include "qel_PinnedLocale.h"
#include "vl_CFormulaValue.h"
#include "vl_ChainTestSupport.h"
#include "vl_EngineConstants.h"
#include "vl_FormulaTestSupport.h"
#include "vl_ResultTextFixtures.h"
#include "vl_StatTestFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// Holds the node ahead of the estimate, which keeps its address from SetUp on, so the node is the
// last of the two to go.
class VlEstimateMean : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_FormulaTest::InstallTexts();
        estimate.SetCaseDataNode(&node);
    }
    // The four values go in as one change, so the results read afterwards belong to the complete
    // summary and not to a mixture of old and new inputs.
    void Type(double n, double mean, double sd, double confidence)
    {
        estimate.BeginChangeBatch();
        estimate.GetSampleCount().SetNumericValue(n);
        estimate.GetSampleMean().SetNumericValue(mean);
        estimate.GetSampleStdDev().SetNumericValue(sd);
        estimate.GetConfidence().SetNumericValue(confidence);
        estimate.EndChangeBatch();
    }
    double Get(const char* name) { return estimate.FindOperand(name)->GetNumericValue(); }

    vl_CFakeStatTestNode node;
    vl_CEstimateMean estimate;
};

// Built without a node and without a recomputation: the inputs have their starting values, while
// the results are missing until something calculates them.
TEST(VlEstimateMeanFresh, StartsWithTwentyCasesAtNinetyFivePercentAndNoInterval)
{
    vl_CEstimateMean estimate;
    EXPECT_EQ(estimate.GetSampleCount().GetNumericValue(), 20.0);
    EXPECT_EQ(estimate.GetConfidence().GetNumericValue(), 95.0);
    for (const char* name : {"lowerConfidenceBound", "upperConfidenceBound", "confidenceWidth"}) {
        SCOPED_TRACE(name);
        vl_ExpectSameValue(kMissingReal, estimate.FindOperand(name)->GetNumericValue());
    }
    EXPECT_EQ(estimate.GetKind(), kStatEstimate);
}

// Intervals from R: se = s / sqrt(n); h = se * qt(0.5 + c / 200, n - 1); tolerance 1e-12.
// Counts of 1 with no spread collapse the interval; a confidence of 100 or more, or an
// impossible summary, makes it the domain error.
TEST_F(VlEstimateMean, IntervalAgreesWithR)
{
    struct SRow {
        const char* name;
        double n, mean, sd, confidence;
        double se, df, width, lower, upper;
    };
    // The defaults work out as 1 / sqrt(20) = 0.223607 and 0.223607 * 2.09302 = 0.468014. A single
    // value with no spread has 0 degrees of freedom, yet gives a width of 0 and both bounds at the
    // mean. An impossible input spoils only what depends on it: a bad level leaves the standard
    // error and df intact, a negative sd leaves df at 19, and a fractional count spoils them all.
    const SRow rows[] = {
        {"defaults", 20, 0.5, 1, 95, 0.223606797749979, 19, 0.46801440641992, 0.0319855935800802, 0.96801440641992},
        {"ninety percent", 20, 0.5, 1, 90, 0.223606797749979, 19, 0.386645850868711, 0.5 - 0.386645850868711,
         0.5 + 0.386645850868711},
        {"one value, no spread", 1, 3, 0, 95, 0, 0, 0, 3, 3},
        {"confidence 100", 20, 0.5, 1, 100, 0.223606797749979, 19, kNaN7, kNaN7, kNaN7},
        {"negative confidence", 20, 0.5, 1, -5, 0.223606797749979, 19, kNaN7, kNaN7, kNaN7},
        {"negative sd", 20, 0.5, -1, 95, kNaN7, 19, kNaN7, kNaN7, kNaN7},
        {"fractional count", 20.5, 0.5, 1, 95, kNaN7, kNaN7, kNaN7, kNaN7, kNaN7},
        // R: 1 / sqrt(1e12) * qt(0.975, 1e12 - 1).
        {"a count beyond the whole numbers", 1e12, 0.5, 1, 95, 1e-6, 1e12 - 1, 1.95996398454e-06,
         0.5 - 1.95996398454e-06, 0.5 + 1.95996398454e-06},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Type(row.n, row.mean, row.sd, row.confidence);
        vl_ExpectSameValue(row.se, estimate.GetStdError().GetNumericValue(), 1e-12);
        vl_ExpectSameValue(row.df, estimate.GetDF().GetNumericValue());
        vl_ExpectSameValue(row.width, Get("confidenceWidth"), 1e-12);
        vl_ExpectSameValue(row.lower, Get("lowerConfidenceBound"), 1e-12);
        vl_ExpectSameValue(row.upper, Get("upperConfidenceBound"), 1e-12);
    }
}

// The mean is in centimetres and the spread in metres: 0.1 m must count as 10 cm, giving 10 /
// sqrt(20) * 2.09302 = 4.68014 above 50. Used unconverted, 0.1 would put the upper bound near
// 50.05. Count and confidence keep their starting values, 20 and 95.
TEST_F(VlEstimateMean, SpreadInAnotherUnitIsConvertedIntoTheMeansUnit)
{
    const vl_FormulaTest::SUnits& units = vl_FormulaTest::Units();
    estimate.BeginChangeBatch();
    estimate.GetSampleMean().SetNumericValueWithUnit(50.0, units.cm);
    estimate.GetSampleStdDev().SetNumericValueWithUnit(0.1, units.m);
    estimate.EndChangeBatch();
    // 10 cm / sqrt(20) * qt(0.975, 19).
    const vl_COperand& upper = *estimate.FindOperand("upperConfidenceBound");
    EXPECT_NEAR(upper.GetNumericValue(), 54.6801440641992, 1e-11);
    // The results carry the unit of the mean, not that of the standard deviation.
    EXPECT_EQ(upper.GetUnit(), units.cm);
    EXPECT_EQ(estimate.GetStdError().GetUnit(), units.cm);
}

TEST_F(VlEstimateMean, StatisticGraphSpansFourStandardErrors)
{
    // The standard error is 2 / sqrt(4) = 1, so the axis runs from 10 - 4 to 10 + 4.
    Type(4, 10, 2, 95);
    double low = 0;
    double high = 0;
    estimate.GetStatisticAxis(low, high);
    EXPECT_EQ(low, 6.0);
    EXPECT_EQ(high, 14.0);
}

TEST_F(VlEstimateMean, StoredEstimateReadsBackAndEveryCutFails)
{
    Type(12, 4.5, 0.75, 90);
    const qel_Bytes bytes = qel_WrittenBytes(estimate);
    vl_CFakeStatTestNode otherNode;
    vl_CEstimateMean read;
    read.SetCaseDataNode(&otherNode);
    qel_ReadObject(read, bytes);
    EXPECT_EQ(read.GetSampleCount().GetNumericValue(), 12.0);
    EXPECT_EQ(read.GetConfidence().GetNumericValue(), 90.0);
    EXPECT_EQ(read.GetSampleStdDev().GetNumericValue(), 0.75);
    // Exact equality is intended, because both widths come from the same inputs by the same
    // calculation.
    EXPECT_EQ(read.FindOperand("confidenceWidth")->GetNumericValue(), Get("confidenceWidth"));
    EXPECT_EQ(qel_WrittenBytes(read), bytes);
    vl_ExpectEveryCutFails<vl_CEstimateMean>(bytes, [] { return std::make_unique<vl_CEstimateMean>(); });
}

// x = c(4.1, 5.3, 3.8, 6.2, 5.0, 4.7) as a source's attribute; R: t.test(x)$conf.int.
TEST_F(VlEstimateMean, WithDataTheIntervalIsOfTheAttributesValues)
{
    // The mean of the six values is 29.1 / 6 = 4.85, which is the middle of the two expected
    // bounds. Source and node are declared before the estimate that refers to them, so they
    // outlive it.
    vl_CTestSource source({4.1, 5.3, 3.8, 6.2, 5.0, 4.7});
    vl_CFakeStatTestNode dataNode;
    dataNode.cases = &source;
    // Besides pointing at the cases, the node has to be marked active for the estimate to work
    // from data.
    dataNode.active = true;
    vl_CEstimateMean withData;
    withData.InstallAnalysisEngine();
    withData.SetCaseDataNode(&dataNode);
    withData.SetAttribute(0, source.x, 0, 0);
    withData.Recompute();
    // The count now comes from the attribute's cases and replaces the starting value of 20; df
    // follows as 6 - 1.
    EXPECT_EQ(withData.GetSampleCount().GetNumericValue(), 6.0);
    EXPECT_EQ(withData.GetDF().GetNumericValue(), 5.0);
    EXPECT_NEAR(withData.FindOperand("lowerConfidenceBound")->GetNumericValue(), 3.94298157338119, 1e-12);
    EXPECT_NEAR(withData.FindOperand("upperConfidenceBound")->GetNumericValue(), 5.75701842661881, 1e-12);
}

// With nothing to calculate it is not a real test, yet it still reports the kind of an estimate,
// and it is written as a layer of its own even though that layer is empty.
TEST(VlEstimateNull, HasNoOperandsAndAnEmptyLayer)
{
    vl_CEstimateNull estimate;
    EXPECT_EQ(estimate.GetOperandCount(), 0);
    EXPECT_FALSE(estimate.IsRealTest());
    EXPECT_EQ(estimate.GetKind(), kStatEstimate);
    EXPECT_EQ(qel_WrittenBytes(estimate), qel_HexBytes("0000 0002 'STts' 0000 'EsNl' 0000"));
}

} // namespace

namespace {

// The result texts, with the program's words and templates.
class VlEstimateMeanTexts : public VlEstimateMean {
protected:
    // The base SetUp comes first, then the lists for the result texts, which remain while strings
    // owns them.
    void SetUp() override
    {
        VlEstimateMean::SetUp();
        strings = vl_ResultTextStrings();
    }
    std::string Verbose() { return vl_TextOf(estimate.GetVerboseText()); }
    std::string Terse() { return vl_TextOf(estimate.GetTerseText()); }

    // Fixes the number format before a text is built, so that decimal points come out as the
    // expected strings have them.
    qel_CPinnedLocale locale;
    std::unique_ptr<vl_CStringListsScope> strings;
};

} // namespace

// The typed defaults (n 20, mean 0.5, sd 1, 95%); R: 0.5 + c(-1, 1) * qt(0.975, 19) / sqrt(20)
// = 0.03198 to 0.96802. The confidence level shows one fixed decimal.
TEST_F(VlEstimateMeanTexts, TextsShowTheInterval)
{
    estimate.Recompute();
    // The bounds are rounded to six significant digits, not to fixed decimals: 0.0319855935...
    // becomes 0.0319856 and 0.96801440... becomes 0.968014.
    EXPECT_EQ(Verbose(), "Interval estimate for population mean of AttributeName \r\rSample count: 20 \r"
                         "Sample mean: 0.5 \rStandard deviation: 1 \rStandard error: 0.223607\r\rBased on the sample, "
                         "the 95.0 % confidence interval for the population mean of AttributeName  is 0.5  plus or "
                         "minus 0.468014, ranging from 0.0319856 to 0.968014.\r\rIf the sampling process were "
                         "performed repeatedly, the confidence intervals generated would capture the population mean "
                         "95.0 % of the time.");
    EXPECT_EQ(Terse(), "Interval estimate for population mean of AttributeName \r\rCount:             20 \r"
                       "Mean:              0.5 \rStd dev:           1 \rStd error:         0.223607\r"
                       "Confidence level:  95.0 %\rEstimate:          0.5  +/- 0.468014\r"
                       "Range:             0.0319856 to 0.968014");
}

// A confidence level typed into the text recomputes the interval (R: qt(0.95, 19) /
// sqrt(20)); undo puts 95 back, and the summary is locked once data give it.
TEST_F(VlEstimateMeanTexts, ATypedConfidenceLevelRecomputesAndUndoes)
{
    estimate.Recompute();
    qel_CControlText& text = estimate.GetVerboseText();
    vl_CTestTextOwner owner(text);
    // The value is entered as text in the piece that shows the confidence level, through an owner
    // with a history, so that it becomes a step that can be undone.
    owner.Type(vl_NuggetOf(text, estimate.GetConfidence()), "90");
    EXPECT_EQ(estimate.GetConfidence().GetNumericValue(), 90.0);
    // 1.729133 / 4.472136 = 0.386646, the width of the "ninety percent" row.
    EXPECT_NEAR(Get("confidenceWidth"), 1.729132811521367 / std::sqrt(20.0), 1e-12);
    // The level occurs twice in the text, in the interval sentence and in the closing one, and
    // both have to follow the change.
    EXPECT_NE(Verbose().find("the 90.0 % confidence interval"), std::string::npos) << Verbose();
    EXPECT_NE(Verbose().find("population mean 90.0 % of the time."), std::string::npos) << Verbose();
    owner.history.Undo();
    EXPECT_EQ(estimate.GetConfidence().GetNumericValue(), 95.0);
    EXPECT_NE(Verbose().find("plus or minus 0.468014, ranging from 0.0319856 to 0.968014."), std::string::npos)
        << Verbose();
    EXPECT_TRUE(vl_NuggetOf(text, estimate.GetSampleCount())->IsEditableValue());
    // The flag is set directly on the node, so the editability of the text pieces is refreshed by
    // hand afterwards.
    node.active = true;
    estimate.UpdateNuggetEditability();
    EXPECT_TRUE(vl_NuggetOf(text, estimate.GetSampleCount())->IsReadOnly());
    // The confidence level is the user's choice and not a property of the data, so it stays
    // editable when the sample summary is locked.
    EXPECT_TRUE(vl_NuggetOf(text, estimate.GetConfidence())->IsEditableValue());
}
