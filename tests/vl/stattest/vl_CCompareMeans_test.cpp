/*
 * Checks a two-sample t test against reference figures along three input routes: summaries typed
 * as operands, two numeric attributes, and one numeric attribute split by a text attribute. The
 * same x and y samples go through all three, so the Welch figures t = 2.8649 and df = 6.8069 recur
 * whichever way the numbers arrive. Typed input gives results without a call to Recompute, while
 * the tests with attributes install an analysis engine, set a data node and call it before
 * reading. The stored form, the verbose and terse texts and an edit made inside a text are then
 * checked on the same object. The text fixtures derive from the plain ones and add the locale and
 * strings.
 */
#include "vl_CCompareMeans.h"

#include "qel_ObjectTestSupport.h"
#include "qel_PinnedLocale.h"
#include "qel_CTableControlText.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_CAttributeReference.h"
#include "vl_CDataElement.h"
#include "vl_COperand.h"
#include "vl_ChainTestSupport.h"
#include "vl_ResultTextFixtures.h"
#include "vl_EngineConstants.h"
#include "vl_FormulaTestSupport.h"
#include "vl_StatTestFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A fixture with no active data: the test object starts from its own defaults, 20 and 20 cases,
// means 100 and 110, sds 10 and 15, unpooled. Tests that do not call Type rely on those defaults.
class VlCompareMeans : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_FormulaTest::InstallTexts();
        test.SetCaseDataNode(&node);
    }
    // The struct is const but its members are pointers, so callers can still set the operands
    // through it.
    const vl_UMeanSamples::STwoSampleOperands& Samples() const { return test.GetSamples(); }
    // Replaces all six summaries and the pooling choice, 0 for pooled and 1 for unpooled; other
    // values are accepted too, as the table below uses 2. Callers read t, df and P straight
    // afterwards, with no Recompute.
    void Type(double n1, double m1, double s1, double n2, double m2, double s2, int32_t pooling)
    {
        // The seven edits form one batch, so the end call must follow the last of them; a new
        // operand set here belongs between the two calls.
        test.BeginChangeBatch();
        Samples().first.count->SetNumericValue(n1);
        Samples().first.mean->SetNumericValue(m1);
        Samples().first.stdDev->SetNumericValue(s1);
        Samples().second.count->SetNumericValue(n2);
        Samples().second.mean->SetNumericValue(m2);
        Samples().second.stdDev->SetNumericValue(s2);
        test.GetPoolingChoice().SetIntegerValue(pooling);
        test.EndChangeBatch();
    }

    // Declared before the test object, which is given its address, so the node is destroyed after
    // it.
    vl_CFakeStatTestNode node;
    vl_CCompareMeans test;
};

// Reference values from R. The typed defaults (20 and 20 cases, means 100 and 110,
// sds 10 and 15); and x = c(12.1, 14.3, 11.8, 13.6, 15.2), y = c(10.4, 11.9, 12.6,
// 9.8, 11.1, 10.7, 12.2) typed as their summaries: t.test(x, y) (Welch) and
// t.test(x, y, var.equal = TRUE) (pooled); a pooling choice of neither kind leaves the
// statistic missing. Tolerance 1e-9 relative, the summaries being typed to 15 digits.
TEST_F(VlCompareMeans, StatisticDegreesOfFreedomAndPValueAgreeWithR)
{
    const double m = kMissingReal;
    // Sample standard deviation with n - 1: the squared deviations of x from 13.4 add up to 8.34,
    // and sqrt(8.34 / 4) = 1.44395.
    const double xSD = 1.44395290781936;
    const double yMean = 78.7 / 7.0;
    const double ySD = 1.02446269308541;
    struct SRow {
        const char* name;
        double n1, m1, s1, n2, m2, s2;
        int32_t pooling;
        double t, df, p, pooledSD;
    };
    // With equal counts both methods share one t: 100/20 + 225/20 = 16.25 and 162.5 * (1/20 +
    // 1/20) = 16.25, so t = -10 / sqrt(16.25) = -2.4807 in the first two rows and just df and P
    // differ. The x and y rows have unequal counts, so there t differs as well. A negative sd must
    // give kNaN7, while an unknown pooling choice gives the missing value.
    const SRow rows[] = {
        {"defaults, unpooled", 20, 100, 10, 20, 110, 15, 1, -2.48069469178417, 33.1030927835052, 0.0183676514190263, m},
        {"defaults, pooled", 20, 100, 10, 20, 110, 15, 0, -2.48069469178417, 38, 0.0176560487678111, 12.747548783982},
        {"x and y, Welch", 5, 13.4, xSD, 7, yMean, ySD, 1, 2.86492615427918, 6.80685501196175, 0.0249075614045444, m},
        {"x and y, pooled", 5, 13.4, xSD, 7, yMean, ySD, 0, 3.04504805420493, 10, 0.0123556739452279,
         1.20984060343265},
        {"unknown pooling", 20, 100, 10, 20, 110, 15, 2, m, m, m, m},
        {"negative sd", 20, 100, -10, 20, 110, 15, 1, kNaN7, kNaN7, kNaN7, m},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Type(row.n1, row.m1, row.s1, row.n2, row.m2, row.s2, row.pooling);
        // The tolerance scales with the expected value. For a missing or kNaN7 row the product is
        // itself not a number, so the helper has to match such values without relying on the
        // tolerance.
        vl_ExpectSameValue(row.t, test.GetTValue().GetNumericValue(), std::fabs(row.t) * 1e-9);
        vl_ExpectSameValue(row.df, test.GetDF().GetNumericValue(), std::fabs(row.df) * 1e-9);
        vl_ExpectSameValue(row.p, test.GetPValue().GetNumericValue(), std::fabs(row.p) * 1e-9);
        // A missing expectation means that the operand must hold no number at all; it has one just
        // in the pooled rows, for instance sqrt((100 + 225) / 2) = 12.7475.
        if (std::isnan(row.pooledSD))
            EXPECT_FALSE(Samples().pooledStdDev->HasNumericValue());
        else
            EXPECT_NEAR(Samples().pooledStdDev->GetNumericValue(), row.pooledSD, row.pooledSD * 1e-9);
    }
}

TEST_F(VlCompareMeans, StandardErrorsUseEachSamplesOwnSpread)
{
    // Pooling is on here, yet the two standard errors still come from 10 and 15 and not from the
    // pooled 12.7475.
    Type(20, 100, 10, 20, 110, 15, 0);
    EXPECT_NEAR(Samples().stdError1->GetNumericValue(), 10 / std::sqrt(20.0), 1e-13);
    EXPECT_NEAR(Samples().stdError2->GetNumericValue(), 15 / std::sqrt(20.0), 1e-13);
    // A count of 1 must give kNaN7 just as 0 does, although 15 / sqrt(1) could be worked out: one
    // case has no spread to estimate.
    Type(0, 100, 10, 1, 110, 15, 1);
    vl_ExpectSameValue(kNaN7, Samples().stdError1->GetNumericValue());
    vl_ExpectSameValue(kNaN7, Samples().stdError2->GetNumericValue());
}

TEST_F(VlCompareMeans, AMeanGivenByAFormulaFollowsTheOtherOperands)
{
    vl_CFormula formula;
    formula.TypeTextClassic("mean2-5");
    Samples().first.mean->SetFormula(&formula);
    // The second mean is still the default 110, so the formula gives 110 - 5 = 105.
    EXPECT_EQ(Samples().first.mean->GetNumericValue(), 105.0);
    // Changing the operand that the formula names must reach the first mean and the t value
    // without a further call.
    Samples().second.mean->SetNumericValue(120.0);
    EXPECT_EQ(Samples().first.mean->GetNumericValue(), 115.0);
    // The means now differ by -5 whatever the second one is; the variance term 16.25 comes from
    // the default counts and sds.
    EXPECT_NEAR(test.GetTValue().GetNumericValue(), -5 / std::sqrt(16.25), 1e-12);
    EXPECT_TRUE(test.UsesTypedValues());
}

TEST_F(VlCompareMeans, DataWithoutBothAttributesIsIncomplete)
{
    EXPECT_EQ(test.GetIncompleteReason(), 0);
    // Turning the node active is enough to leave typed input: the summaries are still there, but
    // the test now waits for attributes and reports reason 1.
    node.active = true;
    EXPECT_EQ(test.GetIncompleteReason(), 1);
    EXPECT_FALSE(test.UsesTypedValues());
}

// x = c(12.1, 14.3, 11.8, 13.6, 15.2) and y = c(10.4, 11.9, 12.6, 9.8, 11.1, 10.7, 12.2)
// as two attributes of a source (x's cases 6 and 7 missing); R: t.test(x, y).
TEST_F(VlCompareMeans, WithDataTheSamplesAreTheTwoAttributes)
{
    // The two missing values pad x to the seven cases of y; they must not be counted, hence the
    // count of 5 below.
    vl_CTestSource source({12.1, 14.3, 11.8, 13.6, 15.2, kMissingReal, kMissingReal});
    vl_CAttributeReference y;
    source.AddAttribute(y, qel_CString("y"), 0);
    const double ys[] = {10.4, 11.9, 12.6, 9.8, 11.1, 10.7, 12.2};
    for (int32_t i = 0; i < 7; ++i)
        source.SetNumber(i, y, ys[i]);
    vl_CFakeStatTestNode dataNode;
    dataNode.cases = &source;
    dataNode.active = true;
    vl_CCompareMeans withData;
    withData.InstallAnalysisEngine();
    withData.SetCaseDataNode(&dataNode);
    withData.SetAttribute(0, source.x, 0, 0);
    // Reason 2 stands for a first attribute without a second, as against 1 for none set and 0 for
    // a complete test.
    EXPECT_EQ(withData.GetIncompleteReason(), 2);
    withData.SetAttribute(1, y, 0, 0);
    EXPECT_EQ(withData.GetIncompleteReason(), 0);
    withData.Recompute();
    EXPECT_EQ(withData.GetSamples().first.count->GetNumericValue(), 5.0);
    EXPECT_EQ(withData.GetSamples().second.count->GetNumericValue(), 7.0);
    // The pooling choice was left alone, so these are the Welch figures of the typed x and y row.
    EXPECT_NEAR(withData.GetTValue().GetNumericValue(), 2.86492615427918, 1e-12);
    EXPECT_NEAR(withData.GetDF().GetNumericValue(), 6.80685501196175, 1e-12);
    EXPECT_NEAR(withData.GetPValue().GetNumericValue(), 0.0249075614045444, 1e-12);
    EXPECT_EQ(std::string(withData.GetSamples().attribute2->GetValue().GetString()), "y");
}

// The grouped source; R: t.test(x, y), x being the group "a". A third category, or a
// single one, makes the test incomplete.
class VlCompareMeansGrouped : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_FormulaTest::InstallTexts();
        test.InstallAnalysisEngine();
        test.SetCaseDataNode(&data.node);
        test.SetAttribute(0, data.source.x, 0, 0);
    }
    // Comes before the test object because its node is handed to that object and has to outlive
    // it.
    vl_SGroupedSource data;
    vl_CCompareMeans test;
};

TEST_F(VlCompareMeansGrouped, ATextSecondAttributeSplitsTheFirstIntoTwoGroups)
{
    test.SetAttribute(1, data.g, -1, 0);
    // Grouping follows from the second attribute being text; the numeric y of the earlier test
    // makes two separate samples instead.
    EXPECT_TRUE(test.IsGrouped());
    EXPECT_EQ(test.GetIncompleteReason(), 0);
    test.Recompute();
    // The category engine orders "a" before "b", whatever order the cases come in.
    EXPECT_EQ(std::string(test.FindOperand("cat1Name")->GetValue().GetString()), "a");
    EXPECT_EQ(std::string(test.FindOperand("cat2Name")->GetValue().GetString()), "b");
    EXPECT_EQ(test.GetSamples().first.count->GetNumericValue(), 5.0);
    EXPECT_EQ(test.GetSamples().second.count->GetNumericValue(), 7.0);
    EXPECT_NEAR(test.GetTValue().GetNumericValue(), 2.86492615427918, 1e-12);
    EXPECT_NEAR(test.GetDF().GetNumericValue(), 6.80685501196175, 1e-12);
    EXPECT_NEAR(test.GetPValue().GetNumericValue(), 0.0249075614045444, 1e-12);
}

TEST_F(VlCompareMeansGrouped, OtherThanTwoCategoriesIsIncomplete)
{
    // Regrouping one case adds "c" beside "a" and "b", which makes three categories and so reason
    // 3.
    data.SetGroup(0, "c");
    test.SetAttribute(1, data.g, 1, 0);
    EXPECT_EQ(test.GetIncompleteReason(), 3);
    // The result is dropped on purpose: the text is requested first and the hint read after it, so
    // keep this order.
    test.GetVerboseText();
    EXPECT_EQ(test.GetHintTextID(), 13354);
    // Without the grouping attribute the object is back to a lone first attribute, hence reason 2
    // and not 3.
    test.RemoveAttribute(1, 0);
    EXPECT_FALSE(test.IsGrouped());
    EXPECT_EQ(test.GetIncompleteReason(), 2);
}

TEST_F(VlCompareMeans, StoredTestReadsBackAndEveryCutFails)
{
    // Pooled is chosen because a new object starts unpooled: reading back 0 shows that the stored
    // choice was loaded. The means and sds differ from the defaults for the same reason.
    Type(5, 13.4, 1.5, 7, 11.25, 1.0, 0);
    const qel_Bytes bytes = qel_WrittenBytes(test);
    vl_CFakeStatTestNode otherNode;
    vl_CCompareMeans read;
    read.SetCaseDataNode(&otherNode);
    qel_ReadObject(read, bytes);
    EXPECT_EQ(read.GetSamples().second.mean->GetNumericValue(), 11.25);
    EXPECT_EQ(read.GetPoolingChoice().GetIntegerValue(), 0);
    // Exact equality is intended, since the same stored operands must lead to the same t.
    EXPECT_EQ(read.GetTValue().GetNumericValue(), test.GetTValue().GetNumericValue());
    // Writing the object just read must reproduce the bytes one for one, so reading may not lose
    // or reorder anything that is stored.
    EXPECT_EQ(qel_WrittenBytes(read), bytes);
    vl_ExpectEveryCutFails<vl_CCompareMeans>(bytes, [] { return std::make_unique<vl_CCompareMeans>(); });
}

TEST_F(VlCompareMeans, StoredTestWithoutPoolingChoiceReadsAsPooled)
{
    // Stored as unpooled, so the 0 read below cannot come from the bytes; it is what reading
    // assumes when the choice is absent, though a new object starts with 1.
    Type(20, 100, 10, 20, 110, 15, 1);
    // The choice operand: 'NVnc', "poolingChoice" (1 + 13 bytes), the integer cell.
    const qel_Bytes old = vl_WithShorterLastLayer(qel_WrittenBytes(test), 4 + 14 + 6);
    vl_CFakeStatTestNode otherNode;
    vl_CCompareMeans read;
    read.SetCaseDataNode(&otherNode);
    qel_ReadObject(read, old);
    EXPECT_EQ(read.GetPoolingChoice().GetIntegerValue(), 0);
    // 20 + 20 - 2 = 38, where Welch would give 33.1031: the assumed choice also reaches the
    // results.
    EXPECT_EQ(read.GetDF().GetNumericValue(), 38.0);
}

} // namespace

namespace {

// The result texts, with the program's words and templates.
class VlCompareMeansTexts : public VlCompareMeans {
protected:
    void SetUp() override
    {
        VlCompareMeans::SetUp();
        strings = vl_ResultTextStrings();
    }
    // Fetches the text anew and returns it as a string of its own, so a copy taken before an edit
    // can be compared with one taken after it.
    std::string Verbose() { return vl_TextOf(test.GetVerboseText()); }
    std::string Terse() { return vl_TextOf(test.GetTerseText()); }

    // Built with the fixture, before SetUp runs, so it is in place before a text is made.
    qel_CPinnedLocale locale;
    // Held by the fixture so that the strings last through the test body; as a member of the
    // derived class it is released before the base's test object.
    std::unique_ptr<vl_CStringListsScope> strings;
};

} // namespace

// The typed defaults, Welch (R: t.test with 20 and 20 cases, means 100 and 110, sds 10
// and 15: t = -2.4807, df 33.10, P 0.0184): t with 4 digits, P with 2.
TEST_F(VlCompareMeansTexts, VerboseTextShowsBothSamplesAndWelchsResult)
{
    test.Recompute();
    EXPECT_EQ(Verbose(),
              "Sample count of FirstAttribute : 20 \rSample count of SecondAttribute : 20 \r"
              "Sample mean of FirstAttribute : 100 \rSample mean of SecondAttribute : 110 \r"
              "Standard deviation of FirstAttribute : 10 \rStandard deviation of SecondAttribute : 15 \r"
              "Standard error of the mean of FirstAttribute : 2.23607\r"
              "Standard error of the mean of SecondAttribute : 3.3541\r"
              "Alternative hypothesis: The population mean of FirstAttribute  is not equal to  that of "
              "SecondAttribute \r\rThe test statistic, Student's t, using unpooled variances , is -2.481. There are "
              "33.1031 degrees of freedom.\r\rIf it were true that the population mean of FirstAttribute  were "
              "equal to that of SecondAttribute  (the null hypothesis), and the sampling process were performed "
              "repeatedly, the probability of getting a value for Student's t with an absolute value this great or "
              "greater  would be 0.018.");
    EXPECT_EQ(test.GetRegisteredNuggetCount(), 18);
}

TEST_F(VlCompareMeansTexts, TerseTextLinesUpTheSamples)
{
    test.Recompute();
    // Columns are padded with spaces, so a change of label or number width shifts this text. Most
    // figures have up to six significant digits with trailing zeros dropped: 15 / sqrt(20) =
    // 3.35410 appears as 3.3541.
    EXPECT_EQ(Terse(), "Ho: Population mean of FirstAttribute  equals that of SecondAttribute \r"
                       "Ha: Population mean of FirstAttribute  is not equal to  that of SecondAttribute \r\r"
                       "            FirstAttribute   SecondAttribute \r"
                       "Count:      20               20 \r"
                       "Mean:       100              110 \r"
                       "Std dev:    10               15 \r"
                       "Std error:  2.23607          3.3541\r\r"
                       "Using unpooled variances \r"
                       "Student's t:  -2.481\rDF:           33.1031\rP-value:      0.018\r");
}

// Picking the pooled variance in the text: df 38, the pooled sd sqrt(162.5) = 12.7475
// and R's P 0.0177 (t.test(var.equal = TRUE)); the phrase and the note come with it, and
// undo takes them away.
TEST_F(VlCompareMeansTexts, PickingThePooledVarianceAddsItsPhraseAndNote)
{
    test.Recompute();
    qel_CControlText& text = test.GetVerboseText();
    vl_CTestTextOwner owner(text);
    // The choice is made by entering its phrase in the text, not a number; the operand must then
    // hold the matching constant and the results must follow.
    owner.Type(vl_NuggetOf(text, test.GetPoolingChoice()), "the pooled variance");
    EXPECT_EQ(test.GetPoolingChoice().GetNumericValue(), vl_UMeanSamples::kPooled);
    EXPECT_EQ(test.GetDF().GetNumericValue(), 38.0);
    EXPECT_NEAR(test.GetPValue().GetNumericValue(), 0.0177, 1e-4);
    const std::string pooled = Verbose();
    // P rounds to 0.018 under both methods (0.01766 and 0.01837) and t is -2.481 in both, so the
    // phrase, the 38 degrees of freedom and the note are what tell the pooled text apart.
    for (const char* part : {"using the pooled variance , is -2.481. There are 38 degrees of freedom (pooling the "
                             "degrees of freedom for the two samples).",
                             "would be 0.018", "The pooled estimate of the population standard deviation is 12.7475."}) {
        SCOPED_TRACE(part);
        EXPECT_NE(pooled.find(part), std::string::npos) << pooled;
    }
    owner.history.Undo();
    EXPECT_EQ(test.GetPoolingChoice().GetNumericValue(), vl_UMeanSamples::kUnpooled);
    const std::string unpooled = Verbose();
    // The full stop straight after "freedom" shows that the bracketed remark on pooling has gone
    // too.
    EXPECT_NE(unpooled.find("33.1031 degrees of freedom.\r"), std::string::npos) << unpooled;
    EXPECT_EQ(unpooled.find("Note"), std::string::npos) << unpooled;
}

namespace {

class VlCompareMeansGroupedTexts : public VlCompareMeansGrouped {
protected:
    void SetUp() override
    {
        VlCompareMeansGrouped::SetUp();
        strings = vl_ResultTextStrings();
    }

    qel_CPinnedLocale locale;
    std::unique_ptr<vl_CStringListsScope> strings;
};

} // namespace

// Grouped by "g": the group names stand where the texts name the samples; the data's
// summaries cannot be typed into. R: t.test(x, y) with x the group "a": t = 2.865.
TEST_F(VlCompareMeansGroupedTexts, TextsNameTheGroups)
{
    test.SetAttribute(1, data.g, -1, 0);
    test.Recompute();
    const std::string verbose = vl_TextOf(test.GetVerboseText());
    for (const char* part : {"Sample count of g = a: 5\rSample count of g = b: 7\r", "Sample mean of x where g = a: 13.4\r",
                             "The population mean of x where g = a is not equal to  that where g = b\r",
                             "Student's t, using unpooled variances , is 2.865."}) {
        SCOPED_TRACE(part);
        EXPECT_NE(verbose.find(part), std::string::npos) << verbose;
    }
    // The count comes from the cases here, so its nugget must refuse typing.
    EXPECT_TRUE(vl_NuggetOf(test.GetVerboseText(), *test.GetSamples().first.count)->IsReadOnly());
    const std::string terse = vl_TextOf(test.GetTerseText());
    // A search backwards from position 0 can match just at the start, so this tests that the text
    // begins with the hypothesis.
    EXPECT_EQ(terse.rfind("Ho: Population mean of x for a equals that for b\r", 0), 0u) << terse;
    // The second mean is 78.7 / 7 = 11.242857, shown with six digits; the columns are narrower
    // than in the ungrouped text, so the spacing differs.
    EXPECT_NE(terse.find("Count:      5         7\rMean:       13.4      11.2429\r"), std::string::npos) << terse;
}
