/*
 * Checks a test that compares two proportions, from its input operands through the computed z, P
 * and bounds to its stored bytes and displayed texts. Without data, the counts are typed in as one
 * batch; with data, they are counted from attribute A (answer) and attribute B (sex), where B
 * either splits A into groups or stands as a population of its own. The statistics object holds
 * that reading as a group number, which goes into the stored form and from which the population
 * texts can be derived again. The data fixtures need an order: string lists and node first, then
 * the test, its attributes and the notification.
 */
#include "vl_CTestTwoProp.h"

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

const char kTooFew[] = "There are too few observations in at least one of the cells to perform this test.";

// Members are built in the order declared and destroyed in reverse, so the string lists and the
// node exist before test and outlive it. SetUp hands test the address of node, so node has to stay
// declared above it.
class VlTestTwoProp : public ::testing::Test {
protected:
    void SetUp() override { test.SetCaseDataNode(&node); }
    void Type(double x1, double n1, double x2, double n2, int32_t choice)
    {
        // A half-typed set, such as a new x1 beside the old n1, is no meaningful comparison, so
        // the five inputs change inside one batch. No Recompute follows: callers read the results
        // right away, and these have to be current by then.
        test.BeginChangeBatch();
        test.GetSuccesses(true).SetNumericValue(x1);
        test.GetSize(true).SetNumericValue(n1);
        test.GetSuccesses(false).SetNumericValue(x2);
        test.GetSize(false).SetNumericValue(n2);
        test.GetChoice().SetIntegerValue(choice);
        test.EndChangeBatch();
    }

    vl_CStringListsScope strings = vl_ProportionStrings();
    vl_CFakeStatTestNode node;
    vl_CTestTwoProp test;
};

TEST_F(VlTestTwoProp, NewTestComparesTenOfTwentyWithTenOfTwenty)
{
    // The second proportion starts at 0.4 and does not follow from the counts until Recompute
    // turns it into 10 / 20 = 0.5. Equal proportions then give z = 0, both bounds 0 and a
    // two-sided P of 1.
    EXPECT_EQ(test.GetProportion(false).GetNumericValue(), 0.4);
    test.Recompute();
    EXPECT_TRUE(test.GetUsingNormal().GetValue().GetBoolean());
    EXPECT_EQ(test.GetProportion(false).GetNumericValue(), 0.5);
    EXPECT_EQ(test.GetStatistic().GetNumericValue(), 0.0);
    EXPECT_EQ(test.GetPValue().GetNumericValue(), 1.0);
    EXPECT_EQ(test.GetLower().GetNumericValue(), 0.0);
    EXPECT_EQ(test.GetUpper().GetNumericValue(), 0.0);
    EXPECT_EQ(vl_TextOf(test.GetWarning()), "");
    EXPECT_EQ(vl_TextOf(test.GetStatisticName()), "z");
    EXPECT_EQ(test.GetMenuNameIndex(), 7);
    qel_CString formula;
    test.GetStatisticDensityFormula(formula);
    EXPECT_EQ(formula, "normalDensity(z,0,1)");
}

// The pooled z test when every count of successes and failures is at least 5; rows: each
// alternative, 5 failures exactly, a tail near 1e-45, and each way of having too few.
// R: prop.test(c(x1, x2), c(n1, n2), alternative = ..., correct = FALSE), z the signed
// square root of its statistic; tolerance 1e-10 relative.
TEST_F(VlTestTwoProp, StatisticAndPValueAgreeWithR)
{
    const double m = kMissingReal;
    struct SRow {
        const char* name;
        double x1, n1, x2, n2;
        int32_t choice;
        bool normal;
        double z, p, lower, upper;
    };
    // The square root of 10: proportions 0.75 and 0.25 pool to 0.5, the standard error is sqrt(0.5
    // * 0.5 * (1/20 + 1/20)) = 0.1581, and 0.5 / 0.1581 = 3.1623.
    const double z15 = 3.1622776601683795;
    // Choice 0 is "less", 1 two-sided, 2 "greater". P covers the tail below lower and the tail
    // above upper; a missing bound means no tail on that side. For z15, "greater" gives 0.00078,
    // two-sided doubles it to 0.00157, and "less" gives the complement, 0.99922. With too few
    // observations z, P and both bounds are missing: 21 out of 20, for instance, would leave -1
    // failures.
    const SRow rows[] = {
        {"greater", 15, 20, 5, 20, 2, true, z15, 0.00078270112900127419, m, z15},
        {"two-sided", 15, 20, 5, 20, 1, true, z15, 0.0015654022580025519, -z15, z15},
        {"less", 15, 20, 5, 20, 0, true, z15, 0.99921729887099875, z15, m},
        {"unequal sizes", 30, 50, 18, 45, 1, true, 1.9467649105686275, 0.051562925564233413, -1.9467649105686275,
         1.9467649105686275},
        {"unequal sizes, less", 30, 50, 18, 45, 0, true, 1.9467649105686275, 0.97421853721788332, 1.9467649105686275,
         m},
        {"five failures exactly", 15, 20, 10, 20, 1, true, 1.6329931618554521, 0.1024704348597493,
         -1.6329931618554521, 1.6329931618554521},
        {"far tail", 300, 400, 100, 400, 1, true, 14.142135623730951, 2.0884875837625449e-45, -14.142135623730951,
         14.142135623730951},
        {"four successes", 4, 20, 10, 20, 2, false, m, m, m, m},
        {"no failures", 10, 20, 20, 20, 1, false, m, m, m, m},
        {"count above size", 21, 20, 10, 20, 1, false, m, m, m, m},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Type(row.x1, row.n1, row.x2, row.n2, row.choice);
        EXPECT_EQ(test.GetUsingNormal().GetValue().GetBoolean(), row.normal);
        vl_ExpectSameValue(row.z, test.GetStatistic().GetNumericValue(), 1e-10 * std::fabs(row.z));
        // The tolerance scales with P because a fixed one such as 1e-10 would accept 0 for the far
        // tail of 2e-45.
        vl_ExpectSameValue(row.p, test.GetPValue().GetNumericValue(), 1e-10 * row.p);
        vl_ExpectSameValue(row.lower, test.GetLower().GetNumericValue(), 1e-10 * std::fabs(row.lower));
        vl_ExpectSameValue(row.upper, test.GetUpper().GetNumericValue(), 1e-10 * std::fabs(row.upper));
        const std::string warning = vl_TextOf(test.GetWarning());
        // The warning has to appear exactly when the normal approximation is not used. It is
        // searched for rather than compared, so other text may stand around it.
        EXPECT_EQ(warning.find(kTooFew) != std::string::npos, !row.normal) << warning;
        EXPECT_EQ(vl_TextOf(test.GetStatisticName()), "z");
    }
    // The loop leaves its last row, 21 out of 20, in the test: such a proportion has to come out
    // as kNaN7, not as 1.05.
    vl_ExpectSameValue(kNaN7, test.GetProportion(true).GetNumericValue());
}

// vl_SAnswerSource: answer by sex; F says "yes" 4 of 6 times, M 3 of 6.
class VlTestTwoPropWithData : public ::testing::Test {
protected:
    void SetUp() override
    {
        test.InstallAnalysisEngine();
        test.SetCaseDataNode(&data.node);
        test.SetAttribute(0, data.answer, 1, 0);
        // The attributes go in one at a time to show the reason changing: 1 while only A is set, 0
        // once B is there too.
        EXPECT_EQ(test.GetIncompleteReason(), 1);
        test.SetAttribute(1, data.sex, 1, 0);
        EXPECT_EQ(test.GetIncompleteReason(), 0);
        // The first test below reads populations and counts right after SetUp without calling
        // Recompute, so they have to be up to date after this notification.
        data.node.notifier.Notify(qel_FourChar("Csin"));
    }
    void ExpectCounts(double x1, double n1, double x2, double n2)
    {
        EXPECT_EQ(test.GetSuccesses(true).GetNumericValue(), x1);
        EXPECT_EQ(test.GetSize(true).GetNumericValue(), n1);
        EXPECT_EQ(test.GetSuccesses(false).GetNumericValue(), x2);
        EXPECT_EQ(test.GetSize(false).GetNumericValue(), n2);
    }

    vl_CStringListsScope strings = vl_ProportionStrings();
    vl_SAnswerSource data;
    vl_CTestTwoProp test;
};

TEST_F(VlTestTwoPropWithData, BWithTwoCategoriesGroupsAByThem)
{
    EXPECT_EQ(vl_TextOf(test.GetPopulation(true)), "answer where sex is F");
    EXPECT_EQ(vl_TextOf(test.GetPopulation(false)), "answer where sex is M");
    EXPECT_EQ(vl_TextOf(test.GetCategory(true)), "no");
    EXPECT_EQ(vl_TextOf(test.GetCategory(false)), "no");
    // Both success categories start as "no", the first in display order: F has 2 "no" among 6
    // cases, M has 3 among 6.
    ExpectCounts(2, 6, 3, 6);
    test.GetCategory(true).SetStringValue("yes");
    test.GetCategory(false).SetStringValue("yes");
    ExpectCounts(4, 6, 3, 6);
    EXPECT_EQ(test.GetCategoryPosition(true).GetIntegerValue(), 1);
    // The last four bytes are the stored group, counted from 0 in display order: 0 is F. Choosing
    // "yes" does not change it.
    EXPECT_EQ(qel_WrittenBytes(test.GetStats()), qel_HexBytes("0000 0001 'Stpg' 0004 00000000"));

    const vl_CTwoPropStats& stats = test.GetStats();
    using Texts = std::vector<qel_CString>;
    // Entry 0 is the reading as two attributes, the later entries are groups. Both lists run in
    // parallel, so one index names a matching pair: entry 1 is F against M, entry 2 is M against
    // F.
    EXPECT_EQ(stats.GetPopulationChoices(true), (Texts{"answer", "answer where sex is F", "answer where sex is M"}));
    EXPECT_EQ(stats.GetPopulationChoices(false), (Texts{"sex", "answer where sex is M", "answer where sex is F"}));
    EXPECT_EQ(stats.GetGroupChoices(false), (Texts{"no", "yes"}));
    EXPECT_TRUE(stats.HasBothAttributes());
}

TEST_F(VlTestTwoPropWithData, ChoosingTwoAttributesCountsEachOnItsOwn)
{
    test.GetCategory(false).SetStringValue("yes");
    // The argument is an index into the list of population choices, one more than the stored
    // group: 0 stores -1, which is the FFFFFFFF checked below, and 2 stores 1.
    test.GetStats().ChoosePopulation(0);
    EXPECT_EQ(vl_TextOf(test.GetPopulation(true)), "answer");
    EXPECT_EQ(vl_TextOf(test.GetPopulation(false)), "sex");
    // "yes" is no category of sex: the first one is taken.
    EXPECT_EQ(vl_TextOf(test.GetCategory(false)), "F");
    // Each attribute is now counted over all twelve cases: 5 "no" in answer and 6 "F" in sex.
    ExpectCounts(5, 12, 6, 12);
    EXPECT_EQ(qel_WrittenBytes(test.GetStats()), qel_HexBytes("0000 0001 'Stpg' 0004 FFFFFFFF"));
    EXPECT_EQ(test.GetStats().GetGroupChoices(false), (std::vector<qel_CString>{"F", "M"}));
    // Grouped by M: population 2 is then F.
    test.GetStats().ChoosePopulation(2);
    EXPECT_EQ(vl_TextOf(test.GetPopulation(true)), "answer where sex is M");
    EXPECT_EQ(vl_TextOf(test.GetPopulation(false)), "answer where sex is F");
    // The fallback works in this direction too: "F" is no answer, so the success category returns
    // to the first one, "no".
    EXPECT_EQ(vl_TextOf(test.GetCategory(false)), "no");
    ExpectCounts(3, 6, 2, 6);
}

TEST_F(VlTestTwoPropWithData, BWithThreeCategoriesComparesAGroupWithTheRest)
{
    // Case 11 moves from M to X. The rest, M and X together, keeps six cases with 3 "no", whereas
    // M alone would now give 2 out of 5.
    data.Set(11, data.sex, "X");
    test.Recompute();
    EXPECT_EQ(vl_TextOf(test.GetPopulation(true)), "answer where sex is F");
    EXPECT_EQ(vl_TextOf(test.GetPopulation(false)), "answer where sex is not F");
    ExpectCounts(2, 6, 3, 6);
}

// A case with a value of B but none of A belongs to neither population: the sizes count
// only the cases that have both.
TEST_F(VlTestTwoPropWithData, CaseWithoutAValueOfAIsLeftOut)
{
    // Case 4 is an F who said "no", so F drops from 2 out of 6 to 1 out of 5 and M stays as it
    // was.
    data.Set(4, data.answer, "");
    test.Recompute();
    ExpectCounts(1, 5, 3, 6);
}

TEST_F(VlTestTwoProp, NewTestIsStoredAsItsInputs)
{
    // No Recompute comes first, so the proportions stored are those a new test starts with, the
    // second of them not yet 10 out of 20. The order of the items is part of the format: category
    // 2 and the statistics object stand last, which lets a shorter, older layer be read.
    const qel_Bytes expected = qel_HexBytes(
        "0000 0003 'STts' 0000 'StHy' 0011 'Ts2P' 0203"
        "'NVnc' 06 'choice' 0002 00000001"
        // 'Ts2P': n1, n2, population 1, population 2, category 1, the category positions,
        // the proportions, x1, x2, category 2.
        + vl_TypedValue("06", "count1", "0003 4034000000000000", "0016", "0017") +
        vl_TypedValue("06", "count2", "0003 4034000000000000", "0016", "0017") +
        vl_Operand("0A", "attribute1", "2004 0E 'FirstAttribute'") +
        vl_Operand("0A", "attribute2", "2004 0F 'SecondAttribute'") + vl_Operand("09", "category1", "000F 'Category'") +
        vl_Operand("09", "cat1Index", "0002 00000000") + vl_Operand("09", "cat2Index", "0002 00000000") +
        vl_Operand("11", "sample1Proportion", "0003 3FE0000000000000") +
        vl_Operand("11", "sample2Proportion", "0003 3FD999999999999A") +
        vl_TypedValue("10", "countInCategory1", "0003 4024000000000000", "0020", "0021") +
        vl_TypedValue("10", "countInCategory2", "0003 4024000000000000", "0020", "0021") +
        vl_Operand("09", "category2", "000F 'Category'") +
        // The statistics object: two attributes (no group).
        "0000 0001 'Stpg' 0004 FFFFFFFF");
    EXPECT_EQ(qel_WrittenBytes(test), expected);
}

TEST_F(VlTestTwoProp, StoredTestReadsBackAndEveryCutFails)
{
    Type(30, 50, 18, 45, 0);
    test.GetCategory(true).SetStringValue("yes");
    test.GetCategory(false).SetStringValue("no");
    const qel_Bytes bytes = qel_WrittenBytes(test);
    // Each pass reads into a fresh test with a node of its own, so nothing can be left over from
    // the test that was written or from the previous variant.
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CFakeStatTestNode otherNode;
        vl_CTestTwoProp read;
        read.SetCaseDataNode(&otherNode);
        qel_ReadObject(read, bytes, variant);
        EXPECT_EQ(read.GetSuccesses(true).GetNumericValue(), 30.0);
        EXPECT_EQ(read.GetSize(false).GetNumericValue(), 45.0);
        EXPECT_EQ(vl_TextOf(read.GetCategory(false)), "no");
        // P is not among the stored items, so it has to be computed again from the counts and the
        // choice; the value is that of the "unequal sizes, less" row.
        EXPECT_NEAR(read.GetPValue().GetNumericValue(), 0.97421853721788332, 1e-12);
        EXPECT_EQ(qel_WrittenBytes(read), bytes);
    }
    vl_ExpectEveryCutFails<vl_CTestTwoProp>(bytes, [] { return std::make_unique<vl_CTestTwoProp>(); });
}

// A layer that ends after the counts, as stored before the populations had success
// categories of their own: category 2 is category 1.
TEST_F(VlTestTwoProp, StoredTestWithoutSecondCategoryTakesTheFirst)
{
    // The two categories must differ, or the check below could not tell a category 2 taken from
    // category 1 from one that was read.
    test.GetCategory(true).SetStringValue("yes");
    test.GetCategory(false).SetStringValue("no");
    // The sizes are asked for after the texts are set because the operand's stream includes its
    // text. Together they cover the end of the last layer, from category 2 on.
    const size_t category2 = test.GetCategory(false).GetOperandStreamSize();
    const size_t stats = test.GetStats().GetStreamedSize();
    const qel_Bytes older = vl_WithShorterLastLayer(qel_WrittenBytes(test), category2 + stats);
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CTestTwoProp read;
        qel_ReadObject(read, older, variant);
        EXPECT_EQ(vl_TextOf(read.GetCategory(true)), "yes");
        EXPECT_EQ(vl_TextOf(read.GetCategory(false)), "yes");
        // With no statistics object in the stream the group is -1, the reading as two attributes.
        EXPECT_EQ(read.GetStats().GetStoredGroup(), -1);
    }
}

} // namespace

namespace {

// A test read from a document re-derives its population texts from the stored group when
// its texts are reset; without both attributes the typed texts stay.
TEST_F(VlTestTwoPropWithData, ResetTextsAppliesTheStoredGroup)
{
    test.GetStats().ChoosePopulation(2);
    const qel_Bytes bytes = qel_WrittenBytes(test);
    vl_CTestTwoProp read;
    read.InstallAnalysisEngine();
    read.SetCaseDataNode(&data.node);
    read.SetAttribute(0, data.answer, 1, 0);
    read.SetAttribute(1, data.sex, 1, 0);
    qel_ReadObject(read, bytes);
    EXPECT_EQ(read.GetStats().GetStoredGroup(), 1);
    // This text contradicts the stored group on purpose: only a reset that derives the texts from
    // group 1 brings M back.
    read.GetPopulation(true).SetStringValue("answer where sex is F");
    read.ResetTexts();
    EXPECT_EQ(vl_TextOf(read.GetPopulation(true)), "answer where sex is M");
    EXPECT_EQ(vl_TextOf(read.GetPopulation(false)), "answer where sex is F");

    // This test has the same stored group but no attributes to build texts from, so the text read
    // from the stream must survive the reset.
    vl_CTestTwoProp typed;
    qel_ReadObject(typed, bytes);
    typed.ResetTexts();
    EXPECT_EQ(vl_TextOf(typed.GetPopulation(true)), "answer where sex is M");
}

} // namespace

namespace {

// Choosing another reading rewrites both populations (and, at the next computation, a
// success category): the snapshot taken before gives all four back.
TEST_F(VlTestTwoPropWithData, PopulationStateRestoresAllFourOperands)
{
    test.GetCategory(true).SetStringValue("yes");
    const std::unique_ptr<qel_CNuggetState> state = test.GetStats().MakePopulationState();
    test.GetStats().ChoosePopulation(0);
    // Makes sure that category 2 has really changed from "no" to "F"; otherwise restoring it would
    // prove nothing.
    ASSERT_EQ(vl_TextOf(test.GetCategory(false)), "F");
    test.GetCategory(true).SetStringValue("no");
    state->Restore();
    EXPECT_EQ(vl_TextOf(test.GetPopulation(true)), "answer where sex is F");
    EXPECT_EQ(vl_TextOf(test.GetPopulation(false)), "answer where sex is M");
    EXPECT_EQ(vl_TextOf(test.GetCategory(true)), "yes");
    EXPECT_EQ(vl_TextOf(test.GetCategory(false)), "no");
    // The restored categories differ: "yes" among F is 4 out of 6, "no" among M is 3 out of 6.
    ExpectCounts(4, 6, 3, 6);
}

} // namespace

namespace {

class VlTestTwoPropWithDataTexts : public VlTestTwoPropWithData {
protected:
    void SetUp() override
    {
        VlTestTwoPropWithData::SetUp();
        // The result texts are added after the base SetUp, hence the pointer. As the last member
        // of the derived fixture they are released before the string lists of the base.
        texts = vl_ResultTextStrings();
    }
    std::string Verbose() { return vl_TextOf(test.GetVerboseText()); }
    std::string Terse() { return vl_TextOf(test.GetTerseText()); }

    qel_CPinnedLocale locale;
    std::unique_ptr<vl_CStringListsScope> texts;
};

} // namespace

// Answer by sex: "no" in 2 of 6 F and 3 of 6 M, too few to test (z and P missing, the
// warning shown). Picking the reading "answer" (two attributes) in the text rewrites both
// populations as one step; undo brings the grouped reading back.
TEST_F(VlTestTwoPropWithDataTexts, TextsOfferTheReadingsAndShowTheWarning)
{
    test.Recompute();
    const std::string verbose = Verbose();
    for (const char* part : {"In answer where sex is F  2 out of 6, or 0.333333, are no \r",
                             "In answer where sex is M  3 out of 6, or 0.5, are no \r",
                             "There are too few observations in at least one of the cells to perform this test."}) {
        SCOPED_TRACE(part);
        EXPECT_NE(verbose.find(part), std::string::npos) << verbose;
    }
    EXPECT_NE(Terse().find("2 out of 6, or 0.333333, in answer where sex is F  are no \r"), std::string::npos)
        << Terse();

    qel_CControlText& text = test.GetVerboseText();
    vl_CTestTextOwner owner(text);
    qel_CTextNugget* population = vl_NuggetOf(text, test.GetPopulation(true));
    ASSERT_NE(population, nullptr);
    EXPECT_TRUE(population->HasChoices());
    // One typed reading changes both populations, and the single Undo below has to take both back.
    // The Recompute in between brings the counts to all twelve cases, 5 / 12 = 0.416667.
    owner.Type(population, "answer");
    test.Recompute();
    EXPECT_EQ(vl_TextOf(test.GetPopulation(true)), "answer");
    EXPECT_EQ(vl_TextOf(test.GetPopulation(false)), "sex");
    EXPECT_NE(Verbose().find("In answer  5 out of 12, or 0.416667, are no \r"), std::string::npos) << Verbose();
    owner.history.Undo();
    EXPECT_EQ(vl_TextOf(test.GetPopulation(true)), "answer where sex is F");
    EXPECT_EQ(vl_TextOf(test.GetPopulation(false)), "answer where sex is M");
}
