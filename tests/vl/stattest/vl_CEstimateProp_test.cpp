/*
 * Checks the interval estimate for one proportion, which uses the normal interval when successes
 * and failures are both at least 10 and the exact binomial interval otherwise. The fixture types
 * count, total and confidence in one change batch, and the tests read the bounds straight
 * afterwards. With an attribute present, the count comes from a success category, which first has
 * to be restored from its placeholder. The remaining tests cover missing inputs, graph axes,
 * stored bytes and the result texts, including a category picked in the text and undone.
 */
#include "vl_CEstimateProp.h"

#include "qel_CTableControlText.h"
#include "qel_ObjectTestSupport.h"
#include "qel_PinnedLocale.h"
#include "vl_CFormulaValue.h"
#include "vl_EngineConstants.h"
#include "vl_FormulaTestSupport.h"
#include "vl_ProportionFixtures.h"
#include "vl_ResultTextFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The proportion lists and the node are declared ahead of the estimate, so both exist while it is
// constructed and until it has been destroyed.
class VlEstimateProp : public ::testing::Test {
protected:
    void SetUp() override { estimate.SetCaseDataNode(&node); }
    // x is the number of successes and n the total. They are set in one batch because raising one
    // before the other could pass through an invalid pair, such as 30 successes out of the
    // starting total of 20.
    void Type(double x, double n, double confidence)
    {
        estimate.BeginChangeBatch();
        estimate.GetCountInCategory().SetNumericValue(x);
        estimate.GetSampleCount().SetNumericValue(n);
        estimate.GetConfidence().SetNumericValue(confidence);
        estimate.EndChangeBatch();
    }

    vl_CStringListsScope strings = vl_ProportionStrings();
    vl_CFakeStatTestNode node;
    vl_CEstimateProp estimate;
};

TEST_F(VlEstimateProp, NewEstimateIsTheNormalIntervalOfTenOutOfTwenty)
{
    // This estimate offers only the bounds: asking for a half width by name yields null, so code
    // that looks operands up by name must check the result here.
    EXPECT_EQ(estimate.FindOperand("confidenceWidth"), nullptr);
    EXPECT_EQ(estimate.GetMenuNameIndex(), 18);
    EXPECT_EQ(estimate.GetHintTextID(), 13363);
    estimate.Recompute();
    // R: 0.5 + c(-1, 1) * qnorm(0.975) * sqrt(0.25 / 20)
    EXPECT_NEAR(estimate.GetLowerBound().GetNumericValue(), 0.28086936485585468, 1e-15);
    EXPECT_NEAR(estimate.GetUpperBound().GetNumericValue(), 0.71913063514414532, 1e-15);
    EXPECT_EQ(estimate.GetSampleProportion().GetNumericValue(), 0.5);
}

// Wald below 10 successes or failures is replaced by the exact interval; the rows cover
// each side of the rule, no successes, no failures, other levels, a total beyond 32 bits,
// the ends of the level's range and invalid counts. Tolerance 1e-10 relative.
TEST_F(VlEstimateProp, IntervalAgreesWithR)
{
    const double inf = kPositiveInfinity;
    struct SRow {
        const char* name;
        double x, n, confidence;
        double lower, upper;
    };
    // The smaller of successes and failures decides the method: 30 of 45 has 15 failures and is
    // normal, 15 of 20 has only 5 and is exact. The method also shows at a level of 100, where the
    // normal bounds become infinite but the exact ones stop at 0 and 1. Counts that cannot occur,
    // such as 21 of 20 or 2.5 of 20, give kNaN7 for both bounds.
    const SRow rows[] = {
        // 15/40 + c(-1, 1) * qnorm(0.995) * sqrt(15/40 * 25/40 / 40)
        {"normal, 99%", 15, 40, 99, 0.17782914193114477, 0.57217085806885526},
        // 30/45 + c(-1, 1) * qnorm(0.95) * sqrt(30/45 * 15/45 / 45)
        {"normal, 90%", 30, 45, 90, 0.55107813602765388, 0.78225519730567938},
        // binom.test(9, 20)$conf.int
        {"nine successes: exact", 9, 20, 95, 0.23057789677592413, 0.68472186695945148},
        // binom.test(15, 20)$conf.int: five failures
        {"five failures: exact", 15, 20, 95, 0.50895412829204245, 0.91342853089856546},
        // binom.test(0, 20)$conf.int, binom.test(20, 20)$conf.int
        {"no successes", 0, 20, 95, 0.0, 0.16843347098308536},
        {"no failures", 20, 20, 95, 0.83156652901691464, 1.0},
        // binom.test(3, 50, conf.level = 0.9)$conf.int
        {"exact, 90%", 3, 50, 90, 0.016551859189231344, 0.14783717636418126},
        // binom.test's interval: qbeta(0.025, 5, 1e10 - 4), qbeta(0.975, 6, 1e10 - 5)
        {"total beyond 32 bits", 5, 1e10, 95, 1.6234863903113341e-10, 1.1668332075432244e-09},
        {"normal at 100%", 10, 20, 100, -inf, inf},
        {"exact at 100%", 9, 20, 100, 0.0, 1.0},
        {"level above 100", 9, 20, 100.5, kNaN7, kNaN7},
        {"negative level", 10, 20, -1, kNaN7, kNaN7},
        {"count above total", 21, 20, 95, kNaN7, kNaN7},
        {"fractional count", 2.5, 20, 95, kNaN7, kNaN7},
        {"zero total", 0, 0, 95, kNaN7, kNaN7},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Type(row.x, row.n, row.confidence);
        // The tolerance scales with the expected bound, so where that is 0, as with no successes,
        // the result has to be exactly 0.
        vl_ExpectSameValue(row.lower, estimate.GetLowerBound().GetNumericValue(), 1e-10 * std::fabs(row.lower));
        vl_ExpectSameValue(row.upper, estimate.GetUpperBound().GetNumericValue(), 1e-10 * std::fabs(row.upper));
    }
}

// A missing input gives missing bounds, which is kept apart from the kNaN7 that an impossible
// input gives.
TEST_F(VlEstimateProp, MissingLevelOrCountIsPassedToTheBounds)
{
    estimate.GetConfidence().SetNumericValue(kMissingReal);
    vl_ExpectSameValue(kMissingReal, estimate.GetLowerBound().GetNumericValue());
    vl_ExpectSameValue(kMissingReal, estimate.GetUpperBound().GetNumericValue());
    // The level is made valid again first, so that the missing results below can only be due to
    // the count.
    estimate.GetConfidence().SetNumericValue(95);
    // A text that is not a number leaves the count without a value, and the proportion and the
    // bound follow it.
    estimate.GetCountInCategory().SetStringValue("many");
    vl_ExpectSameValue(kMissingReal, estimate.GetSampleProportion().GetNumericValue());
    vl_ExpectSameValue(kMissingReal, estimate.GetLowerBound().GetNumericValue());
}

// With p = 9 / 20 = 0.45 the most likely count is 9, the whole part of 21 * 0.45 = 9.45, so the
// top of the axis is the probability of 9.
TEST_F(VlEstimateProp, DensityAxisPeaksAtTheMostLikelyCount)
{
    Type(9, 20, 95);
    // Both start at -1, a value neither axis can have, so a limit that was not written would be
    // noticed.
    double low = -1;
    double high = -1;
    estimate.GetDensityAxis(low, high);
    EXPECT_EQ(low, 0.0);
    // R: dbinom(9, 20, 0.45)
    EXPECT_NEAR(high, 0.17705495055551174, 1e-14);
    // The axis for the statistic covers the whole range of a proportion, whatever the sample is.
    estimate.GetStatisticAxis(low, high);
    EXPECT_EQ(low, 0.0);
    EXPECT_EQ(high, 1.0);
}

// The answers of vl_SAnswerSource: 7 "yes" and 5 "no" of 12.
TEST(VlEstimatePropWithData, CountsTheSuccessCategoryOfTheAttribute)
{
    vl_CStringListsScope strings = vl_ProportionStrings();
    vl_SAnswerSource data;
    vl_CEstimateProp estimate;
    estimate.InstallAnalysisEngine();
    estimate.SetCaseDataNode(&data.node);
    EXPECT_EQ(estimate.GetIncompleteReason(), 1);
    // An attribute in place 1 alone does not help: the estimate stays incomplete until place 0 is
    // filled.
    estimate.SetAttribute(1, data.sex, 1, 0);
    EXPECT_EQ(estimate.GetIncompleteReason(), 1);
    estimate.SetAttribute(0, data.answer, 1, 0);
    EXPECT_EQ(estimate.GetIncompleteReason(), 0);
    // The stored placeholder names no category until the attributes are restored.
    estimate.Recompute();
    // No case matches the placeholder text, so the count is 0 although the attribute is already
    // set.
    EXPECT_EQ(estimate.GetCountInCategory().GetNumericValue(), 0.0);
    // This notification makes the estimate replace the placeholder by the first category of the
    // attribute. Without it the count would stay at 0.
    data.node.notifier.Notify(qel_FourChar("Csin"));
    EXPECT_EQ(vl_TextOf(estimate.GetSuccessCategory()), "no");
    EXPECT_EQ(vl_TextOf(estimate.GetAttributeName()), "answer");
    // The index follows the order of the categories: "no" is 0 and "yes" is 1.
    EXPECT_EQ(estimate.GetCategoryIndex().GetIntegerValue(), 0);
    EXPECT_EQ(estimate.GetSampleCount().GetNumericValue(), 12.0);
    // R: binom.test(5, 12)$conf.int, then binom.test(7, 12)$conf.int
    EXPECT_NEAR(estimate.GetLowerBound().GetNumericValue(), 0.1516522298084301, 1e-11);
    EXPECT_NEAR(estimate.GetUpperBound().GetNumericValue(), 0.72333031431789419, 1e-11);
    // Setting the category by its text must update the index, the count and the bounds together.
    // With 7 successes and 5 failures the interval is still the exact one.
    estimate.GetSuccessCategory().SetStringValue("yes");
    EXPECT_EQ(estimate.GetCategoryIndex().GetIntegerValue(), 1);
    EXPECT_EQ(estimate.GetCountInCategory().GetNumericValue(), 7.0);
    EXPECT_NEAR(estimate.GetLowerBound().GetNumericValue(), 0.27666968568210587, 1e-11);
    EXPECT_NEAR(estimate.GetUpperBound().GetNumericValue(), 0.84834777019156993, 1e-11);

    estimate.RemoveAttribute(0, 0);
    EXPECT_EQ(estimate.GetIncompleteReason(), 1);
}

// Restoring looks for a category only when there is an attribute; a text typed without data
// belongs to the user and must not be replaced.
TEST_F(VlEstimateProp, TypedPlaceholderStaysWithoutData)
{
    estimate.AttributesRestored();
    EXPECT_EQ(vl_TextOf(estimate.GetSuccessCategory()), "Category");
}

// Comparing with written-out bytes holds the stored form itself still, which reading back one's
// own output cannot do. The bounds are not among the stored operands.
TEST_F(VlEstimateProp, NewEstimateIsStoredAsItsInputs)
{
    const qel_Bytes expected = qel_HexBytes(
        "0000 0003 'STts' 0000 'StEs' 008C 'EstP' 00BB"
        // 'StEs': the total and the confidence level.
        + vl_TypedValue("0B", "sampleCount", "0003 4034000000000000", "001B", "001C") +
        vl_TypedValue("0A", "confidence", "0003 4057C00000000000", "001A", "001B") +
        // 'EstP': attribute, success category (a text of eight characters has a cell of
        // its own form, without length byte), sample proportion 0.55, category index.
        vl_Operand("09", "attribute", "2004 0D 'AttributeName'") + vl_Operand("08", "category", "000F 'Category'") +
        vl_Operand("10", "sampleProportion", "0003 3FE199999999999A") +
        vl_Operand("0D", "categoryIndex", "0002 00000000") +
        // The count in category, 10.
        vl_TypedValue("0F", "countInCategory", "0003 4024000000000000", "001F", "0020"));
    EXPECT_EQ(qel_WrittenBytes(estimate), expected);
}

TEST_F(VlEstimateProp, StoredEstimateReadsBackAndEveryCutFails)
{
    // Three successes select the exact method, so the bound checked after reading also shows that
    // the method was chosen afresh from the stored inputs.
    Type(3, 50, 90);
    const qel_Bytes bytes = qel_WrittenBytes(estimate);
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CFakeStatTestNode otherNode;
        vl_CEstimateProp read;
        read.SetCaseDataNode(&otherNode);
        qel_ReadObject(read, bytes, variant);
        EXPECT_EQ(read.GetCountInCategory().GetNumericValue(), 3.0);
        EXPECT_EQ(read.GetSampleCount().GetNumericValue(), 50.0);
        EXPECT_EQ(read.GetConfidence().GetNumericValue(), 90.0);
        EXPECT_NEAR(read.GetUpperBound().GetNumericValue(), 0.14783717636418126, 1e-11);
        // Whichever way the bytes were read, writing must produce the same form again.
        EXPECT_EQ(qel_WrittenBytes(read), bytes);
    }
    vl_ExpectEveryCutFails<vl_CEstimateProp>(bytes, [] { return std::make_unique<vl_CEstimateProp>(); });
}

} // namespace

namespace {

// Adds the lists for the result texts to the proportion lists of the base. As a derived member,
// texts is released before the base's strings, in the reverse order of their installation.
class VlEstimatePropTexts : public VlEstimateProp {
protected:
    void SetUp() override
    {
        VlEstimateProp::SetUp();
        texts = vl_ResultTextStrings();
    }
    std::string Verbose() { return vl_TextOf(estimate.GetVerboseText()); }
    std::string Terse() { return vl_TextOf(estimate.GetTerseText()); }

    // Keeps the number format in the expected strings independent of the system's settings.
    qel_CPinnedLocale locale;
    std::unique_ptr<vl_CStringListsScope> texts;
};

} // namespace

// The new estimate, 10 of 20 at 95% (Wald: 0.5 + c(-1, 1) * qnorm(0.975) * sqrt(0.25 / 20)
// = 0.28087 to 0.71913), the bounds with 4 digits; without data the category is typed.
TEST_F(VlEstimatePropTexts, TextsShowTheInterval)
{
    estimate.Recompute();
    // The bounds are rounded to 0.2809 and 0.7191, while the proportion appears as plain 0.5. The
    // double spaces after the typed values belong to the text and are compared with it.
    EXPECT_EQ(Verbose(), "Interval estimate for population proportion of Category  in AttributeName \r\rIn the "
                         "sample 10  out of 20 , or 0.5, are Category .\r\rBased on the sample, the 95.0 % confidence "
                         "interval for the population proportion of Category  in AttributeName  is from 0.2809 to "
                         "0.7191.\r\rIf the sampling process were performed repeatedly, the confidence intervals "
                         "generated would capture the population proportion 95.0 % of the time.");
    EXPECT_EQ(Terse(), "Interval estimate for population proportion of Category  in AttributeName \r\r"
                       "Count:             10  out of 20 , or 0.5\rConfidence level:  95.0 %\r"
                       "Estimate:          0.2809 to 0.7191");
    EXPECT_NE(vl_NuggetOf(estimate.GetVerboseText(), estimate.GetSuccessCategory()), nullptr);
}

// With answers dropped, the success category is picked among them: "no" (5 of 12) first,
// "yes" (7 of 12, exact since 12 - 7 < 10: binom.test(7, 12)$conf.int = 0.27667 to
// 0.84835); undo gives "no" back.
TEST_F(VlEstimatePropTexts, PickingTheSuccessCategoryRecountsAndUndoes)
{
    vl_SAnswerSource data;
    estimate.InstallAnalysisEngine();
    estimate.SetCaseDataNode(&data.node);
    estimate.SetAttribute(0, data.answer, 1, 0);
    // Replaces the placeholder with "no", the first category, which is the state the checks below
    // and the undo at the end start from.
    data.node.notifier.Notify(qel_FourChar("Csin"));
    qel_CControlText& text = estimate.GetVerboseText();
    vl_CTestTextOwner owner(text);
    qel_CTextNugget* category = vl_NuggetOf(text, estimate.GetSuccessCategory());
    ASSERT_NE(category, nullptr);
    // With data the category is chosen from the attribute's values instead of being typed freely.
    EXPECT_TRUE(category->HasChoices());
    std::vector<qel_CString> choices;
    category->GetChoices(choices);
    EXPECT_EQ(choices, (std::vector<qel_CString>{"no", "yes"}));
    // 5 / 12 = 0.416667, shown with six significant digits, unlike the bounds.
    EXPECT_NE(Verbose().find("In the sample 5 out of 12, or 0.416667, are no ."), std::string::npos) << Verbose();
    // Goes through the text owner so that the choice is recorded as one step. Count, proportion
    // and interval in the text must all change with it: 7 / 12 = 0.583333.
    owner.Type(category, "yes");
    EXPECT_EQ(vl_TextOf(estimate.GetSuccessCategory()), "yes");
    EXPECT_NE(Verbose().find("In the sample 7 out of 12, or 0.583333, are yes ."), std::string::npos) << Verbose();
    EXPECT_NE(Verbose().find("is from 0.2767 to 0.8483."), std::string::npos) << Verbose();
    owner.history.Undo();
    EXPECT_EQ(vl_TextOf(estimate.GetSuccessCategory()), "no");
    // After the undo the text must name the old category again, not just the operand behind it.
    EXPECT_NE(Verbose().find("are no ."), std::string::npos) << Verbose();
}
