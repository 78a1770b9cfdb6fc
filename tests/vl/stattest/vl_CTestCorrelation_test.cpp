/*
 * Checks the correlation test from its inputs to its texts: summaries typed by the user, pairs
 * read from two attributes, and a test made by command in a model. In each case the count n and
 * correlation r give n - 2 degrees of freedom, then t, then the P-value for the chosen
 * alternative. With data, the node must be active and both attributes assigned before the test is
 * complete. Storage holds the inputs only, so a test that is read back computes its results again.
 * The texts are checked in both forms, including an edit and its undo.
 */
#include "vl_CTestCorrelation.h"

#include "qel_HistoryOwner.h"
#include "qel_CTableControlText.h"
#include "qel_ObjectTestSupport.h"
#include "qel_PinnedLocale.h"
#include "vl_CCreateStatTestCommand.h"
#include "vl_CFormulaValue.h"
#include "vl_EngineConstants.h"
#include "vl_FormulaTestSupport.h"
#include "vl_StatModelFixture.h"
#include "vl_ResultTextFixtures.h"
#include "vl_StatTestFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Pairs from R: x <- c(3.1, 1.4, 4.7, 2.2, 5.9, 3.8, 2.6); y <- c(5.2, 3.9, 6.1, 5.5, 7.4,
// 4.8, 4.1).
const std::vector<double> kX = {3.1, 1.4, 4.7, 2.2, 5.9, 3.8, 2.6};
// Goes with kX by position: entry i of both lists is one case, so the lists must stay equally
// long.
const std::vector<double> kY = {5.2, 3.9, 6.1, 5.5, 7.4, 4.8, 4.1};

std::string Text(const vl_COperand& operand)
{
    return std::string(operand.GetValue().GetString());
}

// The node is never made active here, so the test works from the values given to Type.
class VlTestCorrelation : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_FormulaTest::InstallTexts();
        test.SetCaseDataNode(&node);
    }
    void Type(double n, double r, int32_t choice)
    {
        // One batch, so the results are computed once from n, r and the alternative together and
        // never from a mix of old and new values.
        test.BeginChangeBatch();
        test.GetSampleCount().SetNumericValue(n);
        test.GetCorrelation().SetNumericValue(r);
        test.GetChoice().SetIntegerValue(choice);
        test.EndChangeBatch();
    }

    vl_CFakeStatTestNode node;
    vl_CTestCorrelation test;
};

TEST_F(VlTestCorrelation, NewTestOfCountTwentyAndNoCorrelation)
{
    test.Recompute();
    // 20 - 2 = 18. With r = 0 the statistic is exactly 0 and the two-sided P-value exactly 1, so
    // no tolerance is needed.
    EXPECT_EQ(test.GetDF().GetNumericValue(), 18.0);
    EXPECT_EQ(test.GetTValue().GetNumericValue(), 0.0);
    EXPECT_EQ(test.GetPValue().GetNumericValue(), 1.0);
    EXPECT_EQ(Text(test.GetFirstAttribute()), "X");
    EXPECT_EQ(Text(test.GetSecondAttribute()), "Y");
    EXPECT_EQ(test.GetIncompleteReason(), 0);
    EXPECT_EQ(test.GetMenuNameIndex(), 12);
    EXPECT_EQ(test.GetHintTextID(), 13359);
    EXPECT_EQ(test.GetKind(), kStatHypothesisTest);
}

// Typed summaries. R: t <- sqrt(n - 2) * r / sqrt(1 - r^2); pt(t, n - 2) (less),
// 2 * pt(-abs(t), n - 2), pt(t, n - 2, lower.tail = FALSE); tolerance 1e-12 relative.
// Rows: each alternative, a negative r, both perfect correlations, the smallest count
// with a statistic and the largest without, and every impossible input.
TEST_F(VlTestCorrelation, TypedSummariesAgreeWithR)
{
    struct SRow {
        const char* name;
        double n, r;
        int32_t choice;
        double df, t, p;
    };
    const double inf = kPositiveInfinity;
    // For n 12 and r -0.3, t is sqrt(10) * -0.3 / sqrt(0.91) = -0.9945. An impossible r spoils t
    // and P but leaves df at 18, since df depends on n alone; an impossible count spoils all
    // three. The rows with r 1 and -1 are valid: t is infinite and P is 0 or 1.
    const SRow rows[] = {
        {"n 20, r 0.5, two-sided", 20, 0.5, 1, 18, 2.44948974278318, 0.0247695588041097},
        {"n 20, r 0.5, less", 20, 0.5, 0, 18, 2.44948974278318, 0.987615220597945},
        {"n 20, r 0.5, greater", 20, 0.5, 2, 18, 2.44948974278318, 0.0123847794020549},
        {"n 12, r -0.3, two-sided", 12, -0.3, 1, 10, -0.994490316197694, 0.343438571054688},
        {"n 12, r -0.3, less", 12, -0.3, 0, 10, -0.994490316197694, 0.171719285527344},
        {"r 1", 20, 1.0, 1, 18, inf, 0.0},
        {"r -1, greater", 20, -1.0, 2, 18, -inf, 1.0},
        {"n 3: one degree of freedom", 3, 0.5, 1, 1, 0.577350269189626, 0.666666666666667},
        {"n 2: no degrees of freedom", 2, 0.5, 1, kNaN7, kNaN7, kNaN7},
        {"n 0", 0, 0.5, 1, kNaN7, kNaN7, kNaN7},
        {"r 1.2", 20, 1.2, 1, 18, kNaN7, kNaN7},
        {"r -1.0001", 20, -1.0001, 1, 18, kNaN7, kNaN7},
        {"fractional count", 20.5, 0.5, 1, kNaN7, kNaN7, kNaN7},
        {"negative count", -4, 0.5, 1, kNaN7, kNaN7, kNaN7},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Type(row.n, row.r, row.choice);
        // The degrees of freedom are a plain difference and compared exactly; t and P get a
        // tolerance scaled to their own size, so a P of 0.0124 is held to about 1.2e-14.
        vl_ExpectSameValue(row.df, test.GetDF().GetNumericValue(), 0.0);
        vl_ExpectSameValue(row.t, test.GetTValue().GetNumericValue(), 1e-12 * std::fabs(row.t));
        vl_ExpectSameValue(row.p, test.GetPValue().GetNumericValue(), 1e-12 * std::fabs(row.p));
    }
}

TEST_F(VlTestCorrelation, MissingInputsStayMissing)
{
    // Starting from 0 makes an output that ComputeT left unwritten visible.
    double df = 0, t = 0;
    vl_CTestCorrelation::ComputeT(kMissingReal, 0.5, df, t);
    vl_ExpectSameValue(kMissingReal, df);
    vl_ExpectSameValue(kMissingReal, t);
    // As with an impossible r, a missing one still leaves df known; but t must come back as
    // missing, not as the kNaN7 that impossible input gives.
    vl_CTestCorrelation::ComputeT(20, kMissingReal, df, t);
    EXPECT_EQ(df, 18.0);
    vl_ExpectSameValue(kMissingReal, t);
}

// The active node makes the test read its cases, with kX and kY as the two columns of one source.
class VlTestCorrelationWithData : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_FormulaTest::InstallTexts();
        vl_AddNumbers(source, y, "y", kY);
        node.cases = &source;
        node.active = true;
        test.InstallAnalysisEngine();
        test.SetCaseDataNode(&node);
    }

    // The node and the test refer to the source, so it is declared before them and destroyed after
    // them.
    vl_CTestSource source{kX};
    vl_CAttributeReference y;
    vl_CFakeStatTestNode node;
    vl_CTestCorrelation test;
};

TEST_F(VlTestCorrelationWithData, NeedsBothAttributes)
{
    // With data the reason tells which attribute is lacking: 1 for the first, 2 for the second, 0
    // when both are there. The typed test above is complete without any attribute.
    EXPECT_EQ(test.GetIncompleteReason(), 1);
    test.SetAttribute(0, source.x, 0, 0);
    EXPECT_EQ(test.GetIncompleteReason(), 2);
    test.SetAttribute(1, y, 0, 0);
    EXPECT_EQ(test.GetIncompleteReason(), 0);
}

// R: cor.test(x, y, alternative = ...); tolerance 1e-12 relative.
TEST_F(VlTestCorrelationWithData, StatisticOfThePairsAgreesWithR)
{
    test.SetAttribute(0, source.x, 0, 0);
    test.SetAttribute(1, y, 0, 0);
    struct SRow {
        const char* name;
        int32_t choice;
        double p;
    };
    // The three P-values belong to one t: the one-sided ones add up to 1, and the two-sided one is
    // twice the smaller, 2 * 0.0062227 = 0.0124453.
    const SRow rows[] = {
        {"less", 0, 0.993777349248229},
        {"two-sided", 1, 0.0124453015035415},
        {"greater", 2, 0.00622265075177076},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        test.GetChoice().SetIntegerValue(row.choice);
        test.Recompute();
        // Only P may change with the alternative, so count, r, df and t are checked again in every
        // row; seven pairs give 5 degrees of freedom.
        EXPECT_EQ(test.GetSampleCount().GetNumericValue(), 7.0);
        EXPECT_NEAR(test.GetCorrelation().GetNumericValue(), 0.862688189233365, 1e-12);
        EXPECT_EQ(test.GetDF().GetNumericValue(), 5.0);
        EXPECT_NEAR(test.GetTValue().GetNumericValue(), 3.8142998152387, 3.8142998152387e-12);
        EXPECT_NEAR(test.GetPValue().GetNumericValue(), row.p, row.p * 1e-12);
    }
    // The names of the assigned attributes replace the defaults "X" and "Y".
    EXPECT_EQ(Text(test.GetFirstAttribute()), "x");
    EXPECT_EQ(Text(test.GetSecondAttribute()), "y");
    EXPECT_FALSE(test.UsesTypedValues());
}

// Values on one exact line falling to the right: r is -1, t minus infinity.
TEST_F(VlTestCorrelationWithData, PerfectLineGivesAnInfiniteStatistic)
{
    // x becomes 1 to 7 and y -3 to -21. The deviations from the means are whole numbers: their
    // squares sum to 28 and 252, their products to -84, and 84 * 84 = 28 * 252. That lets r be
    // compared with exactly -1, without a tolerance.
    for (int32_t i = 0; i < static_cast<int32_t>(kX.size()); ++i) {
        source.SetNumber(i, source.x, i + 1.0);
        source.SetNumber(i, y, -3.0 * (i + 1.0));
    }
    test.SetAttribute(0, source.x, 0, 0);
    test.SetAttribute(1, y, 0, 0);
    // With "less", the whole distribution lies above minus infinity, so P is 0.
    test.GetChoice().SetIntegerValue(0);
    test.Recompute();
    EXPECT_EQ(test.GetCorrelation().GetNumericValue(), -1.0);
    EXPECT_EQ(test.GetTValue().GetNumericValue(), -kPositiveInfinity);
    EXPECT_EQ(test.GetPValue().GetNumericValue(), 0.0);
}

TEST_F(VlTestCorrelation, NewTestIsStoredAsItsFourInputs)
{
    // The number after each layer's tag is its length in bytes, in hexadecimal. 'StHy' has 0x11 =
    // 17: tag 4, name length 1, "choice" 6, kind 2, integer 4. 'TsCo' has 0xC0 = 192: 18 for each
    // attribute text and 156 for the two typed values. Renaming an operand changes these lengths
    // as well as the name.
    const qel_Bytes expected = qel_HexBytes(
        // Four layers: the base's and the t test's are empty.
        "0000 0004 'STts' 0000 'StHy' 0011 'TTst' 0000 'TsCo' 00C0"
        // 'StHy': the choice operand, integer 1 (not equal to).
        "'NVnc' 06 'choice' 0002 00000001"
        // 'TsCo': the two attribute texts (a text this short is stored inline: kind 8,
        // no length), then count 20 (a real) and r 0 (the integer it was made with).
        "'NVnc' 0A 'attribute1' 0008 'X'"
        "'NVnc' 0A 'attribute2' 0008 'Y'" +
        vl_TypedValueHex("sampleCount", "0003 4034000000000000", 10) +
        vl_TypedValueHex("correlationCoefficient", "0002 00000000", 6));
    // Written without typing anything first: Type would set r as a number, and the integer it was
    // made with is part of what is checked.
    EXPECT_EQ(qel_WrittenBytes(test), expected);
}

TEST_F(VlTestCorrelation, StoredTestReadsBackItsInputsAndRecomputes)
{
    // Each value differs from a new test's 20, 0 and 1, so a field that was not read would show.
    Type(12, -0.3, 0);
    const qel_Bytes bytes = qel_WrittenBytes(test);
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CFakeStatTestNode otherNode;
        vl_CTestCorrelation read;
        // Attached before reading, because a test without a node computes nothing and P is checked
        // below without a call to Recompute.
        read.SetCaseDataNode(&otherNode);
        qel_ReadObject(read, bytes, variant);
        EXPECT_EQ(read.GetSampleCount().GetNumericValue(), 12.0);
        EXPECT_EQ(read.GetCorrelation().GetNumericValue(), -0.3);
        EXPECT_EQ(read.GetChoice().GetIntegerValue(), 0);
        EXPECT_NEAR(read.GetPValue().GetNumericValue(), 0.171719285527344, 1e-12);
        // Writing the read test again must give the same bytes, which also covers the attribute
        // texts that are not compared above.
        EXPECT_EQ(qel_WrittenBytes(read), bytes);
    }
    vl_ExpectEveryCutFails<vl_CTestCorrelation>(bytes, [] { return std::make_unique<vl_CTestCorrelation>(); });
}

} // namespace

namespace {

using VlTestCorrelationFromTheMenu = vl_CStatModelFixture;

// Made from the test object's menu and given height and weight of the fixture's three
// cases (on one exact line, weight = height / 2 - 20): r is 1 and t infinite; undo gives
// the empty test back.
TEST_F(VlTestCorrelationFromTheMenu, ComputesOverTheObjectsCasesAndUndoes)
{
    std::unique_ptr<vl_CStatModel> model = MakeModel(kStatHypothesisTest);
    CHistoryOwner target;
    (new vl_CCreateStatTestCommand(&target, *model, "Test Correlation"))->Do(true);
    // Fetched after the command has run, since it replaces the model's test. The model owns the
    // object, so the pointer is good only until the undo below.
    auto* test = dynamic_cast<vl_CTestCorrelation*>(&model->GetTest());
    ASSERT_NE(test, nullptr);
    model->AssignAttribute(0, height, -1, -1, 0);
    model->AssignAttribute(1, weight, -1, -1, 0);
    EXPECT_EQ(test->GetIncompleteReason(), 0);
    // Assigning the second attribute was enough to compute; nothing here calls Recompute.
    EXPECT_EQ(test->GetSampleCount().GetNumericValue(), 3.0);
    EXPECT_EQ(test->GetCorrelation().GetNumericValue(), 1.0);
    EXPECT_EQ(test->GetTValue().GetNumericValue(), kPositiveInfinity);
    EXPECT_EQ(Text(test->GetFirstAttribute()), "height");
    // A single undo returns to the empty test although two attributes were assigned after the
    // command: those assignments added no step to this history. The test is then taken from the
    // model again, not from the old pointer.
    target.history.Undo();
    EXPECT_EQ(model->GetTest().GetClassID(), qel_FourChar("TsNl"));
}

} // namespace

namespace {

// Adds the program's words and a pinned locale to the typed-value fixture, so whole texts can be
// compared character by character.
class VlTestCorrelationTexts : public VlTestCorrelation {
protected:
    void SetUp() override
    {
        VlTestCorrelation::SetUp();
        texts = vl_ResultTextStrings();
    }
    std::string Verbose() { return vl_TextOf(test.GetVerboseText()); }
    std::string Terse() { return vl_TextOf(test.GetTerseText()); }

    qel_CPinnedLocale locale;
    // Kept as a member so the strings stay installed for the whole test and not just during SetUp.
    std::unique_ptr<vl_CStringListsScope> texts;
};

} // namespace

// n 20, r 0.5 typed: t = 0.5 * sqrt(18 / 0.75) = 2.4495, df 18, two-sided P 0.0248 (R:
// 2 * pt(-2.4495, 18)); picking "is greater than" halves P and undo brings it back.
TEST_F(VlTestCorrelationTexts, TextsShowTheTestAndTakeTheAlternative)
{
    // t is shown with four significant digits and P with two: 2.44949 becomes 2.449 and 0.02477
    // becomes 0.025.
    Type(20, 0.5, 1);
    EXPECT_EQ(Verbose(), "Sample count: 20 \rThe observed correlation between X  and Y  is 0.5 \r\rNull hypothesis: "
                         "The population correlation is 0.\rAlternative hypothesis: The population correlation is "
                         "not equal to  0.\r\rThe test statistic, Student's t, is 2.449. There are 18 degrees of "
                         "freedom (two less than the sample size).\r\rIf it were true that the population correlation "
                         "between X  and Y  were equal to 0 (the null hypothesis), and the sampling process were "
                         "performed repeatedly, the probability of getting a value for Student's t with an absolute "
                         "value this great or greater  would be 0.025.");
    EXPECT_EQ(Terse(), "Ho: Population correlation between X  and Y  is 0\rHa: Population correlation is not equal "
                       "to  0\r\rCount:        20 \rCorrelation:  0.5 \r\rStudent's t:  2.449\rDF:           18\r"
                       "P-value:      0.025");
    // Halving works because r is positive, so t lies in the tail that "is greater than" picks:
    // 0.02477 becomes 0.01238. With a negative r the same choice would give 1 minus half.
    const double twoSided = test.GetPValue().GetNumericValue();
    qel_CControlText& text = test.GetTerseText();
    vl_CTestTextOwner owner(text);
    // The edit goes in through the nugget of the choice operand, as a user would make it, and is
    // recorded in the owner's history.
    owner.Type(vl_NuggetOf(text, test.GetChoice()), "is greater than");
    EXPECT_NEAR(test.GetPValue().GetNumericValue(), twoSided / 2, 1e-15);
    EXPECT_NE(Terse().find("Ha: Population correlation is greater than  0\r"), std::string::npos) << Terse();
    owner.history.Undo();
    // Exact, as undo restores the same inputs and the same computation runs on them again.
    EXPECT_EQ(test.GetPValue().GetNumericValue(), twoSided);
}
