/*
 * Checks a test of one proportion against reference values from R, and with it the texts it shows,
 * the bytes it stores and its use over case data. Tests that vary the inputs type sample size,
 * count, p0 and alternative through one helper, which sends them as a single change; the results
 * are then read straight from the test object. Size and p0 decide between the normal and the exact
 * binomial mode, and that choice runs through the statistic, its name, the P-value, the shaded
 * bounds and the sentences shown. One test stands apart from the fixtures because its counts come
 * from an attribute.
 */
#include "vl_CTestProp.h"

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

class VlTestProp : public ::testing::Test {
protected:
    void SetUp() override { test.SetCaseDataNode(&node); }
    // Sets the four inputs as one change; choice is 0 for less, 1 for not equal, 2 for greater.
    // Set one by one they would pass through mixed states: on the way from 62 of 100 to 10 of 20,
    // the new size alone would give 62 of 20, an impossible count. Results are current once the
    // batch ends, so callers read them without Recompute.
    void Type(double n, double x, double p0, int32_t choice)
    {
        test.BeginChangeBatch();
        test.GetSampleCount().SetNumericValue(n);
        test.GetCountInCategory().SetNumericValue(x);
        test.GetNullProp().SetNumericValue(p0);
        test.GetChoice().SetIntegerValue(choice);
        test.EndChangeBatch();
    }

    // Members are destroyed in reverse order, so test goes before the node whose address it was
    // given, and the strings go last. Keep this order when adding members.
    vl_CStringListsScope strings = vl_ProportionStrings();
    vl_CFakeStatTestNode node;
    vl_CTestProp test;
};

TEST_F(VlTestProp, NewTestIsTheZTestOfTenOutOfTwenty)
{
    // No input is typed here, so the computation is asked for directly.
    test.Recompute();
    EXPECT_TRUE(test.GetUsingNormal().GetValue().GetBoolean());
    EXPECT_EQ(test.GetMethodText().Get(), "the normal approximation");
    EXPECT_EQ(vl_TextOf(test.GetStatisticName()), "z");
    EXPECT_EQ(test.GetSampleProportion().GetNumericValue(), 0.5);
    EXPECT_EQ(test.GetStatistic().GetNumericValue(), 0.0);
    EXPECT_EQ(test.GetPValue().GetNumericValue(), 1.0);
    // With z = 0 both tails begin at p0 itself and together cover the whole curve, which is why
    // both bounds are 0.5 and P is exactly 1.
    EXPECT_EQ(test.GetLower().GetNumericValue(), 0.5);
    EXPECT_EQ(test.GetUpper().GetNumericValue(), 0.5);
    // The spread under the null hypothesis is sqrt(p0 (1 - p0) / n), here sqrt(0.5 * 0.5 / 20).
    EXPECT_NEAR(test.GetNullStdDev().GetNumericValue(), std::sqrt(0.0125), 1e-16);
    EXPECT_EQ(test.GetMenuNameIndex(), 6);
    EXPECT_EQ(test.GetHintTextID(), 13361);
}

// The rule n p0 >= 10 and n - n p0 >= 10 picks the z test, else the exact binomial one
// (statistic p - p0, an empty name). Rows: each side of the rule, each alternative, a
// tail beyond 1e-30, an asymmetric exact tail, p0 at 0, p0 out of range. R: prop.test(x, n,
// p0, correct = FALSE) for z, binom.test or the two tails at the same distance from n p0
// (pbinom) for exact; tolerance 1e-10 relative.
TEST_F(VlTestProp, StatisticAndPValueAgreeWithR)
{
    const double m = kMissingReal;
    // lower and upper bound the shaded tails; m marks the bound a one-sided alternative does not
    // have. Two-sided they lie |p - p0| below and above p0: 62 of 100 against 0.5 gives 0.38 and
    // 0.62. In the exact mode lower moves up and upper down by half a count: 1 of 30 against 0.2
    // gives 1/30 + 0.5/30 = 0.05 and 11/30 - 0.5/30 = 0.35. When p equals p0 they can therefore
    // cross, as 0.025 and -0.025 do for 0 of 20 against 0.
    struct SRow {
        const char* name;
        double n, x, p0;
        int32_t choice;
        bool normal;
        double statistic, p, lower, upper;
    };
    // The first row sits just below the rule, 19 * 0.5 = 9.5. In the asymmetric rows n p0 is 6 and
    // the count 1 lies 5 below it, so the other tail starts at 11. For z, 62 of 100 gives 0.12 /
    // sqrt(0.25 / 100) = 2.4. With p0 at 0 or 1 one of the two products is 0, so the exact mode
    // applies; P is 1 for the only count p0 allows and 0 for another.
    const SRow rows[] = {
        // binom.test(10, 19)$p.value
        {"n 19: exact", 19, 10, 0.5, 1, false, 10.0 / 19 - 0.5, 1.0, 0.5, 0.5},
        // binom.test(10, 10, alternative = "greater")$p.value
        {"exact, greater", 10, 10, 0.5, 2, false, 0.5, 0.00097656250000000022, m, 0.95},
        // binom.test(0, 10, alternative = "less")$p.value
        {"exact, less, no successes", 10, 0, 0.5, 0, false, -0.5, 0.00097656250000000022, 0.05, m},
        // pbinom(1, 30, 0.2) + pbinom(10, 30, 0.2, lower.tail = FALSE)
        {"exact, asymmetric", 30, 1, 0.2, 1, false, 1.0 / 30 - 0.2, 0.036138745669252355, 0.05, 0.35},
        // binom.test(1, 30, 0.2, alternative = "less"), then "greater"
        {"exact, asymmetric, less", 30, 1, 0.2, 0, false, 1.0 / 30 - 0.2, 0.010522490333925731, 1.0 / 30 + 0.5 / 30, m},
        {"exact, asymmetric, greater", 30, 1, 0.2, 2, false, 1.0 / 30 - 0.2, 0.99876205996071454, m, 1.0 / 30 - 0.5 / 30},
        // prop.test(62, 100, correct = FALSE)$p.value, then "less" and "greater"
        {"z, two-sided", 100, 62, 0.5, 1, true, 2.4, 0.016395071849192304, 0.38, 0.62},
        {"z, less", 100, 62, 0.5, 0, true, 2.4, 0.99180246407540384, 0.62, m},
        {"z, greater", 100, 62, 0.5, 2, true, 2.4, 0.0081975359245961346, m, 0.62},
        // prop.test(700, 1000, correct = FALSE)$p.value
        {"z, far tail", 1000, 700, 0.5, 1, true, 12.649110640673515, 1.1314837902432984e-36, 0.3, 0.7},
        // prop.test(65, 200, p = 0.3, correct = FALSE), two-sided and "greater"
        {"z, p0 0.3", 200, 65, 0.3, 1, true, 0.77151674981046037, 0.44040069813900312, 0.275, 0.325},
        {"z, p0 0.3, greater", 200, 65, 0.3, 2, true, 0.77151674981046037, 0.22020034906950156, m, 0.325},
        // A degenerate binomial: every count is 0.
        {"p0 0, no successes", 20, 0, 0.0, 1, false, 0.0, 1.0, 0.025, -0.025},
        {"p0 0, three successes", 20, 3, 0.0, 1, false, 0.15, 0.0, -0.125, 0.125},
        {"p0 1, no failures", 20, 20, 1.0, 1, false, 0.0, 1.0, 1.025, 0.975},
        {"p0 1, three failures", 20, 17, 1.0, 1, false, -0.15, 0.0, 0.875, 1.125},
    };
    // All rows go through the same test object, so a value left over from the row before would
    // show. After "z, less", for example, "z, greater" needs lower to become missing again and
    // upper to be filled in.
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Type(row.n, row.x, row.p0, row.choice);
        EXPECT_EQ(test.GetUsingNormal().GetValue().GetBoolean(), row.normal);
        EXPECT_EQ(vl_TextOf(test.GetStatisticName()), row.normal ? "z" : "");
        EXPECT_EQ(test.GetMethodText().Get(),
                  row.normal ? "the normal approximation" : "an exact binomial computation");
        // The tolerance is relative, so it shrinks to 0 where 0 is expected. It also guards the
        // far tail: a P of 1.13e-36 formed as 1 minus a probability close to 1 would round away to
        // 0 and fail here.
        vl_ExpectSameValue(row.statistic, test.GetStatistic().GetNumericValue(), 1e-10 * std::fabs(row.statistic));
        vl_ExpectSameValue(row.p, test.GetPValue().GetNumericValue(), 1e-10 * row.p);
        vl_ExpectSameValue(row.lower, test.GetLower().GetNumericValue(), 1e-14);
        vl_ExpectSameValue(row.upper, test.GetUpper().GetNumericValue(), 1e-14);
        // Less shades the lower tail, greater the upper one, and two-sided both.
        EXPECT_EQ(test.GetShadeLower().GetValue().GetBoolean(), row.choice != 2);
        EXPECT_EQ(test.GetShadeUpper().GetValue().GetBoolean(), row.choice != 0);
    }
}

TEST_F(VlTestProp, HypothesisedProportionOutsideZeroToOneIsUndefined)
{
    // A valid test comes first, so that there are bounds (0.38 and 0.62) for the undefined one to
    // leave alone.
    Type(100, 62, 0.5, 1);
    // Here n p0 = 24 but n - n p0 = -4, so the rule falls to the exact mode, which is still named
    // below although nothing is computed. The single batch matters: a recompute before p0 changed
    // would see 10 of 20 against 0.5 and move the lower bound to 0.5.
    Type(20, 10, 1.2, 1);
    EXPECT_EQ(vl_TextOf(test.GetStatisticName()), "Undefined");
    vl_ExpectSameValue(kMissingReal, test.GetStatistic().GetNumericValue());
    vl_ExpectSameValue(kMissingReal, test.GetPValue().GetNumericValue());
    // p0 (1 - p0) is -0.24 and has no real root, so the deviation is an error value, unlike the
    // missing value of the statistic and P.
    vl_ExpectSameValue(kNaN7, test.GetNullStdDev().GetNumericValue());
    EXPECT_FALSE(test.GetUsingNormal().GetValue().GetBoolean());
    EXPECT_EQ(test.GetMethodText().Get(), "an exact binomial computation");
    // The shaded region stays where the last computed test put it.
    EXPECT_EQ(test.GetLower().GetNumericValue(), 0.38);
}

// Impossible typed counts: the proportion, the statistic and the P-value are errors.
TEST_F(VlTestProp, InvalidCountsGiveErrorValues)
{
    struct SRow {
        const char* name;
        double n, x;
    };
    // p0 stays at a valid 0.5, so size and count alone cause the errors. The proportion must be
    // the specific value kNaN7, while the statistic and the P-value need only be some NaN.
    const SRow rows[] = {{"count above size", 20, 21}, {"negative count", 20, -1}, {"fractional size", 20.5, 3},
                         {"size 0", 0, 0}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Type(row.n, row.x, 0.5, 1);
        vl_ExpectSameValue(kNaN7, test.GetSampleProportion().GetNumericValue());
        EXPECT_TRUE(std::isnan(test.GetStatistic().GetNumericValue()));
        EXPECT_TRUE(std::isnan(test.GetPValue().GetNumericValue()));
    }
}

TEST_F(VlTestProp, DensityAxisPeaksWithTheMode)
{
    // Starting from -1 shows that GetDensityAxis really writes both ends, since neither expected
    // value is negative.
    double low = -1;
    double high = -1;
    Type(100, 62, 0.5, 1);
    test.GetDensityAxis(low, high);
    EXPECT_EQ(low, 0.0);
    // R: dnorm(0.5, 0.5, sqrt(0.25 / 100))
    EXPECT_NEAR(high, 7.9788456080286538, 1e-13);
    // 30 * 0.2 = 6 selects the exact mode, and 6 is also the most likely count. The factor 30
    // turns a probability per count into a density over proportions, where neighbouring counts lie
    // 1/30 apart.
    Type(30, 1, 0.2, 1);
    test.GetDensityAxis(low, high);
    // R: 30 * dbinom(6, 30, 0.2)
    EXPECT_NEAR(high, 30 * 0.17945748213541909, 1e-12);
    qel_CString formula;
    // One formula serves both modes and branches on usingNormal itself; its arguments are
    // separated by tabs. The factor sampleCount in the exact branch is the same scaling as the 30
    // in the axis check above, so curve and axis have to change together.
    test.GetStatisticDensityFormula(formula);
    EXPECT_EQ(formula, "if(usingNormal)\tnormalDensity(x,nullProp,sampleStdDev)\tsampleCount*binomialProbability(if(|"
                       "round(x*sampleCount)-x*sampleCount<.25\tround(x*sampleCount\tx*sampleCount,sampleCount,nullProp)");
}

// The answers of vl_SAnswerSource: 5 "no" and 7 "yes" of 12; R: binom.test(5, 12)$p.value.
TEST(VlTestPropWithData, TestsTheSuccessCategoryOfTheAttribute)
{
    // Locals are destroyed in reverse order, so the test goes before the data whose node it holds,
    // and the strings go last.
    vl_CStringListsScope strings = vl_ProportionStrings();
    vl_SAnswerSource data;
    vl_CTestProp test;
    test.InstallAnalysisEngine();
    test.SetCaseDataNode(&data.node);
    // A node alone does not complete the test; assigning the attribute does.
    EXPECT_EQ(test.GetIncompleteReason(), 1);
    test.SetAttribute(0, data.answer, 1, 0);
    EXPECT_EQ(test.GetIncompleteReason(), 0);
    data.node.notifier.Notify(qel_FourChar("Csin"));
    EXPECT_EQ(vl_TextOf(test.GetSuccessCategory()), "no");
    EXPECT_EQ(vl_TextOf(test.GetAttributeName()), "answer");
    EXPECT_EQ(test.GetCountInCategory().GetNumericValue(), 5.0);
    EXPECT_EQ(test.GetSampleCount().GetNumericValue(), 12.0);
    EXPECT_FALSE(test.GetUsingNormal().GetValue().GetBoolean());
    // 12 * 0.5 = 6 selects the exact mode. The count 5 is 1 away from 6, so every count but 6 is
    // at least as extreme: P = 1 - 924/4096 = 0.7744.
    EXPECT_NEAR(test.GetPValue().GetNumericValue(), 0.77441406250000022, 1e-12);
    // Setting the name is enough: the category index and the count follow at once, with no further
    // notification or Recompute.
    test.GetSuccessCategory().SetStringValue("yes");
    EXPECT_EQ(test.GetCategoryIndex().GetIntegerValue(), 1);
    EXPECT_EQ(test.GetCountInCategory().GetNumericValue(), 7.0);
    // A name the attribute does not have counts no successes.
    test.GetSuccessCategory().SetStringValue("maybe");
    EXPECT_EQ(test.GetCountInCategory().GetNumericValue(), 0.0);
    EXPECT_EQ(test.GetSampleProportion().GetNumericValue(), 0.0);
}

TEST_F(VlTestProp, NewTestIsStoredAsItsInputs)
{
    // No statistic or P-value is among the named operands. A stored test therefore has to compute
    // them anew, which the read-back test relies on.
    const qel_Bytes expected = qel_HexBytes(
        "0000 0003 'STts' 0000 'StHy' 0011 'TstP' 0143"
        "'NVnc' 06 'choice' 0002 00000001"
        // 'TstP': sample count, attribute, success category, sample proportion, p0,
        // category index, count in category.
        + vl_TypedValue("0B", "sampleCount", "0003 4034000000000000", "001B", "001C") +
        vl_Operand("09", "attribute", "2004 0D 'AttributeName'") + vl_Operand("08", "category", "000F 'Category'") +
        vl_Operand("10", "sampleProportion", "0003 3FE0000000000000") +
        vl_TypedValue("08", "nullProp", "0003 3FE0000000000000", "0018", "0019") +
        vl_Operand("0D", "categoryIndex", "0002 00000000") +
        vl_TypedValue("0F", "countInCategory", "0003 4024000000000000", "001F", "0020"));
    EXPECT_EQ(qel_WrittenBytes(test), expected);
}

TEST_F(VlTestProp, StoredTestReadsBackAndEveryCutFails)
{
    // Every value differs from those of a new test (20, 10, 0.5, choice 1), so an input that was
    // not read cannot pass by luck.
    Type(30, 1, 0.2, 0);
    const qel_Bytes bytes = qel_WrittenBytes(test);
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CFakeStatTestNode otherNode;
        vl_CTestProp read;
        // The node is attached before reading, and the P-value below is expected without a call to
        // Recompute.
        read.SetCaseDataNode(&otherNode);
        qel_ReadObject(read, bytes, variant);
        EXPECT_EQ(read.GetSampleCount().GetNumericValue(), 30.0);
        EXPECT_EQ(read.GetCountInCategory().GetNumericValue(), 1.0);
        EXPECT_EQ(read.GetNullProp().GetNumericValue(), 0.2);
        EXPECT_EQ(read.GetChoice().GetIntegerValue(), 0);
        EXPECT_NEAR(read.GetPValue().GetNumericValue(), 0.010522490333925731, 1e-12);
        // Writing again also covers the operands not compared one by one above, such as the
        // attribute and the category.
        EXPECT_EQ(qel_WrittenBytes(read), bytes);
    }
    vl_ExpectEveryCutFails<vl_CTestProp>(bytes, [] { return std::make_unique<vl_CTestProp>(); });
}

} // namespace

namespace {

class VlTestPropTexts : public VlTestProp {
protected:
    void SetUp() override
    {
        // The base goes first, as it gives the test its node.
        VlTestProp::SetUp();
        texts = vl_ResultTextStrings();
    }
    std::string Verbose() { return vl_TextOf(test.GetVerboseText()); }
    std::string Terse() { return vl_TextOf(test.GetTerseText()); }
    // What a view shows: the shown nuggets only (after the text's layout).
    static std::string Shown(qel_CControlText& text)
    {
        // Called for the layout it brings about, which settles what IsShown answers; its result is
        // not used.
        text.GetText();
        std::string shown;
        for (int32_t i = 0; i < text.GetNuggetCount(); ++i)
            if (text.GetNuggetAt(i)->IsShown())
                shown += text.GetNuggetAt(i)->GetDisplayText();
        return shown;
    }

    // The string scope in texts is released before the locale, and both before the strings, node
    // and test of the base class.
    qel_CPinnedLocale locale;
    std::unique_ptr<vl_CStringListsScope> texts;
};

} // namespace

// The new test, 10 of 20 against 0.5: normal, z = 0, two-sided P 1 (R: prop.test(10, 20,
// correct = FALSE)).
TEST_F(VlTestPropTexts, NormalModeNamesTheStatistic)
{
    test.Recompute();
    // Shown joins the nuggets without a separator, so odd spacing such as "20 , or" belongs to the
    // nuggets themselves and has to stay in the expected text.
    EXPECT_EQ(Shown(test.GetVerboseText()),
              "Attribute: AttributeName \r10  out of 20 , or 0.5, are Category \rAlternative hypothesis: The "
              "population proportion for Category  is not equal to  0.5 .\r\rThe test statistic, z, is 0.\r\rIf it "
              "were true that the population proportion of Category  were equal to 0.5  (the null hypothesis), and "
              "the sampling process were performed repeatedly, the probability of getting a z value with an "
              "absolute value this great or greater  would be 1.\r\rNote: This probability was computed using the "
              "normal approximation.");
    EXPECT_EQ(Shown(test.GetTerseText()),
              "Ho: Population proportion of Category  in AttributeName  = 0.5 \rHa: Population proportion of "
              "Category  in AttributeName  is not equal to  0.5 \r\r10  out of 20 , or 0.5, are Category \r"
              "z:        0\rP-value:  1");
}

// n 19, x 10, p0 0.5 is exact (R: binom.test(10, 19)$p.value = 1): the sentence naming the
// statistic is hidden in the text shown, the tail reads "at least this extreme" and cannot
// be picked; switching the form hides it there too, and a normal count shows it again.
TEST_F(VlTestPropTexts, ExactModeHidesTheStatistic)
{
    Type(19, 10, 0.5, 1);
    EXPECT_EQ(Shown(test.GetVerboseText()),
              "Attribute: AttributeName \r10  out of 19 , or 0.526316, are Category \rAlternative hypothesis: The "
              "population proportion for Category  is not equal to  0.5 .\r\rIf it were true that the population "
              "proportion of Category  were equal to 0.5  (the null hypothesis), and the sampling process were "
              "performed repeatedly, the probability of getting a  value at least this extreme would be 1.\r\r"
              "Note: This probability was computed using an exact binomial computation.");
    // The nugget is found by its wording, which it has only in the exact mode, so this search must
    // come after the exact counts were typed and laid out.
    qel_CTextNugget* tail = nullptr;
    for (int32_t i = 0; i < test.GetVerboseText().GetNuggetCount(); ++i)
        if (test.GetVerboseText().GetNuggetAt(i)->GetText() == "at least this extreme")
            tail = test.GetVerboseText().GetNuggetAt(i);
    // An assertion, not an expectation: the lines below dereference the pointer.
    ASSERT_NE(tail, nullptr);
    EXPECT_TRUE(tail->IsReadOnly());
    EXPECT_FALSE(tail->HasChoices());

    test.SetVerbose(false);
    EXPECT_EQ(Shown(test.GetTerseText()),
              "Ho: Population proportion of Category  in AttributeName  = 0.5 \rHa: Population proportion of "
              "Category  in AttributeName  is not equal to  0.5 \r\r10  out of 19 , or 0.526316, are Category \r"
              "P-value:  1");
    test.SetVerbose(true);
    EXPECT_EQ(Shown(test.GetVerboseText()).find("The test statistic"), std::string::npos);

    // 20 * 0.5 = 10 just meets the rule, so the normal mode returns. tail still points to the
    // nugget found earlier: the same object has to live through the change of mode and of form,
    // with only its wording and choices replaced.
    Type(20, 10, 0.5, 1);
    EXPECT_NE(Shown(test.GetVerboseText()).find("The test statistic, z, is 0."), std::string::npos);
    EXPECT_TRUE(tail->HasChoices());
}
