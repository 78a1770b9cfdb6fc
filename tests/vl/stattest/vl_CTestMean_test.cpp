#include "vl_CTestMean.h"

#include "qel_CControlText.h"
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

#include <memory>
#include <string>
#include <vector>

namespace {

class VlTestMean : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_FormulaTest::InstallTexts();
        test.SetCaseDataNode(&node);
    }
    // Typed summary values, in one batch: one computation at its end.
    void Type(double n, double mean, double sd, double nullMean, int32_t choice)
    {
        test.BeginChangeBatch();
        test.GetSampleCount().SetNumericValue(n);
        test.GetSampleMean().SetNumericValue(mean);
        test.GetSampleStdDev().SetNumericValue(sd);
        test.GetNullMean().SetNumericValue(nullMean);
        test.GetChoice().SetIntegerValue(choice);
        test.EndChangeBatch();
    }

    vl_CFakeStatTestNode node;
    vl_CTestMean test;
};

TEST_F(VlTestMean, NewTestComputesFromItsTypedDefaults)
{
    test.Recompute();
    // R: t = 0.5 / (1 / sqrt(20)); 2 * pt(-t, 19).
    EXPECT_NEAR(test.GetStdError().GetNumericValue(), 0.223606797749979, 1e-14);
    EXPECT_EQ(test.GetDF().GetNumericValue(), 19.0);
    EXPECT_NEAR(test.GetTValue().GetNumericValue(), 2.23606797749979, 1e-13);
    EXPECT_NEAR(test.GetPValue().GetNumericValue(), 0.037540549548525, 1e-13);
    EXPECT_EQ(std::string(test.GetAttributeName().GetValue().GetString()), "AttributeName");
    EXPECT_EQ(test.GetMenuNameIndex(), 2);
    EXPECT_EQ(test.GetIncompleteReason(), 0);
}

// Reference values from R for x = c(4.1, 5.3, 3.8, 6.2, 5.0, 4.7), typed as its summary
// (n 6, mean 4.85, sd 0.864291617453276): t.test(x, mu = 4.2, alternative = ...);
// tolerance 1e-12. Impossible summaries give the domain error through every result.
TEST_F(VlTestMean, StatisticAndPValueAgreeWithR)
{
    const double sd = 0.864291617453276;
    struct SRow {
        const char* name;
        double n, mean, sd, nullMean;
        int32_t choice;
        double se, t, p;
    };
    const SRow rows[] = {
        {"two-sided", 6, 4.85, sd, 4.2, 1, 0.352845575287547, 1.84216565411169, 0.124799551363317},
        {"less", 6, 4.85, sd, 4.2, 0, 0.352845575287547, 1.84216565411169, 0.937600224318341},
        {"greater", 6, 4.85, sd, 4.2, 2, 0.352845575287547, 1.84216565411169, 0.0623997756816585},
        {"mean equal to the null mean", 6, 4.2, sd, 4.2, 1, 0.352845575287547, 0.0, 1.0},
        {"negative sd", 6, 4.85, -1.0, 4.2, 1, kNaN7, kNaN7, kNaN7},
        // Values without spread: an infinite t, the P-value of a certain difference.
        {"no spread, two-sided", 6, 4.85, 0, 4.2, 1, 0, kPositiveInfinity, 0},
        {"no spread, less", 6, 4.85, 0, 4.2, 0, 0, kPositiveInfinity, 1},
        {"fractional count", 6.5, 4.85, sd, 4.2, 1, kNaN7, kNaN7, kNaN7},
        {"one value with spread", 1, 4.85, sd, 4.2, 1, kNaN7, kNaN7, kNaN7},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Type(row.n, row.mean, row.sd, row.nullMean, row.choice);
        vl_ExpectSameValue(row.se, test.GetStdError().GetNumericValue(), 1e-12);
        vl_ExpectSameValue(row.t, test.GetTValue().GetNumericValue(), 1e-12);
        vl_ExpectSameValue(row.p, test.GetPValue().GetNumericValue(), 1e-12);
    }
}

TEST_F(VlTestMean, AnActiveNodeWithoutAttributeIsIncomplete)
{
    node.active = true;
    EXPECT_EQ(test.GetIncompleteReason(), 1);
    test.GetVerboseText();
    EXPECT_EQ(test.GetHintTextID(), 13352);
    node.active = false;
    EXPECT_EQ(test.GetIncompleteReason(), 0);
    test.GetVerboseText();
    EXPECT_EQ(test.GetHintTextID(), -1);
}

TEST_F(VlTestMean, StoredTestReadsBackItsInputsAndRecomputes)
{
    Type(6, 4.85, 0.864291617453276, 4.2, 2);
    const qel_Bytes bytes = qel_WrittenBytes(test);
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CFakeStatTestNode otherNode;
        vl_CTestMean read;
        read.SetCaseDataNode(&otherNode);
        qel_ReadObject(read, bytes, variant);
        EXPECT_EQ(read.GetSampleCount().GetNumericValue(), 6.0);
        EXPECT_EQ(read.GetSampleMean().GetNumericValue(), 4.85);
        EXPECT_EQ(read.GetNullMean().GetNumericValue(), 4.2);
        EXPECT_EQ(read.GetChoice().GetIntegerValue(), 2);
        EXPECT_NEAR(read.GetPValue().GetNumericValue(), 0.0623997756816585, 1e-12);
        EXPECT_EQ(qel_WrittenBytes(read), bytes);
    }
}

// A formula value without formula, as every typed input is stored: the operand layer
// ('NVnc', name, cell, boolean-required byte) and the formula-value layer (name, cell,
// number-required byte, the formula: tag 0 and an empty text).
std::string TypedValue(const std::string& nameLength, const std::string& name, const std::string& cell,
                       const std::string& operLength, const std::string& valueLength)
{
    return "0000 0002 'Oper' " + operLength + " 'GlVl' " + valueLength + " 'NVnc' " + nameLength + " '" + name +
           "' " + cell + " 00 " + nameLength + " '" + name + "' " + cell + " 00  00 00000000";
}

TEST_F(VlTestMean, NewTestIsStoredAsItsInputs)
{
    const qel_Bytes expected = qel_HexBytes(
        // Four layers: the base's and the t test's are empty.
        "0000 0004 'STts' 0000 'StHy' 0011 'TTst' 0000 'TstM' 012C"
        // 'StHy': the choice operand, 'NVnc', "choice", integer cell 1 (not equal to).
        "'NVnc' 06 'choice' 0002 00000001"
        // 'TstM': the attribute text operand, then the four typed formula values.
        "'NVnc' 09 'attribute' 2004 0D 'AttributeName'" +
        TypedValue("0B", "sampleCount", "0003 4034000000000000", "001B", "001C") +
        TypedValue("0A", "sampleMean", "0003 3FE0000000000000", "001A", "001B") +
        TypedValue("0C", "sampleStdDev", "0003 3FF0000000000000", "001C", "001D") +
        // The hypothesised mean keeps the integer 0 it was made with.
        TypedValue("08", "nullMean", "0002 00000000", "0014", "0015"));
    EXPECT_EQ(qel_WrittenBytes(test), expected);
}

TEST_F(VlTestMean, EveryCutOfAStoredTestFails)
{
    Type(6, 4.85, 0.864291617453276, 4.2, 0);
    vl_ExpectEveryCutFails<vl_CTestMean>(qel_WrittenBytes(test), [] { return std::make_unique<vl_CTestMean>(); });
}

// The values of x = c(4.1, 5.3, 3.8, 6.2, 5.0, 4.7) as a source's attribute; R:
// t.test(x, mu = 4.2).
TEST_F(VlTestMean, WithDataTheSummaryComesFromTheAttribute)
{
    vl_CTestSource source({4.1, 5.3, 3.8, 6.2, 5.0, 4.7});
    vl_CFakeStatTestNode dataNode;
    dataNode.cases = &source;
    dataNode.active = true;
    vl_CTestMean withData;
    withData.InstallAnalysisEngine();
    withData.SetCaseDataNode(&dataNode);
    withData.GetNullMean().SetNumericValue(4.2);
    EXPECT_EQ(withData.GetIncompleteReason(), 1);
    withData.SetAttribute(0, source.x, 0, 0);
    EXPECT_EQ(withData.GetIncompleteReason(), 0);
    withData.Recompute();
    EXPECT_EQ(withData.GetSampleCount().GetNumericValue(), 6.0);
    EXPECT_NEAR(withData.GetSampleMean().GetNumericValue(), 4.85, 1e-13);
    EXPECT_NEAR(withData.GetSampleStdDev().GetNumericValue(), 0.864291617453276, 1e-13);
    EXPECT_NEAR(withData.GetPValue().GetNumericValue(), 0.124799551363317, 1e-12);
    EXPECT_EQ(std::string(withData.GetAttributeName().GetValue().GetString()), "x");
    EXPECT_FALSE(withData.UsesTypedValues());
}

TEST(VlNullTest, HasNoOperandsAndAnEmptyLayer)
{
    vl_CNullTest test;
    EXPECT_EQ(test.GetOperandCount(), 0);
    EXPECT_FALSE(test.IsRealTest());
    EXPECT_EQ(test.GetKind(), kStatHypothesisTest);
    EXPECT_EQ(qel_WrittenBytes(test), qel_HexBytes("0000 0002 'STts' 0000 'TsNl' 0000"));
}

} // namespace

namespace {

// The result texts of the test: the program's words and templates.
class VlTestMeanTexts : public VlTestMean {
protected:
    void SetUp() override
    {
        VlTestMean::SetUp();
        strings = vl_ResultTextStrings();
    }
    std::string Verbose() { return vl_TextOf(test.GetVerboseText()); }
    std::string Terse() { return vl_TextOf(test.GetTerseText()); }
    static qel_CTextNugget* NuggetOf(qel_CControlText& text, const vl_COperand& operand)
    {
        return vl_NuggetOf(text, operand);
    }

    qel_CPinnedLocale locale;
    std::unique_ptr<vl_CStringListsScope> strings;
};

} // namespace

// The typed defaults n 20, mean 0.5, sd 1, mu0 0 (R: t = 0.5 * sqrt(20) = 2.2361, df 19,
// 2 * pt(-t, 19) = 0.0375): t with 4 digits, P with 2. An editable nugget ends in a blank
// that the caret can stand in.
TEST_F(VlTestMeanTexts, VerboseTextShowsTheNumbers)
{
    test.Recompute();
    EXPECT_EQ(Verbose(),
              "Attribute: AttributeName \rSample count: 20 \rSample mean: 0.5 \rStandard deviation: 1 \r"
              "Standard error: 0.223607\rAlternative hypothesis: The population mean of AttributeName  is not "
              "equal to  0 \r\rThe test statistic, Student's t, is 2.236. There are 19 degrees of freedom (one "
              "less than the sample size).\r\rIf it were true that the population mean of AttributeName  were "
              "equal to 0  (the null hypothesis), and the sampling process were performed repeatedly, the "
              "probability of getting a value for Student's t with an absolute value this great or greater  "
              "would be 0.038.");
    // Without data every summary value, the name and mu0 can be typed; the results cannot.
    EXPECT_EQ(test.GetRegisteredNuggetCount(), 6);
    qel_CControlText& text = test.GetVerboseText();
    const std::vector<const vl_COperand*> typedValues{&test.GetSampleCount(), &test.GetNullMean(),
                                                      &test.GetAttributeName()};
    for (const vl_COperand* typed : typedValues) {
        SCOPED_TRACE(std::string(typed->GetName()));
        EXPECT_TRUE(NuggetOf(text, *typed)->IsEditableValue());
    }
    const std::vector<const vl_COperand*> results{&test.GetTValue(), &test.GetDF(), &test.GetPValue(),
                                                  &test.GetStdError()};
    for (const vl_COperand* result : results) {
        SCOPED_TRACE(std::string(result->GetName()));
        EXPECT_TRUE(NuggetOf(text, *result)->IsReadOnly());
    }
}

TEST_F(VlTestMeanTexts, TerseTextIsATable)
{
    Type(20, 0.5, 1, 0, vl_CStatTestHypothesis::kGreaterThan);
    // R: pt(2.2361, 19, lower.tail = FALSE) = 0.0188.
    EXPECT_EQ(Terse(), "Ho: population mean of AttributeName  equals 0 \rHa: population mean of AttributeName  "
                       "is greater than  0 \r\rCount:        20 \rMean:         0.5 \rStd dev:      1 \r"
                       "Std error:    0.223607\rStudent's t:  2.236\rDF:           19\rP-value:      0.019");
}

// Typing a new mu0 into the text recomputes, and undo puts the old one and its P back;
// choosing the alternative changes both phrases and P but neither t nor df.
TEST_F(VlTestMeanTexts, EditsInTheTextRecomputeAndUndo)
{
    test.Recompute();
    qel_CControlText& text = test.GetVerboseText();
    vl_CTestTextOwner owner(text);
    owner.Type(NuggetOf(text, test.GetNullMean()), "0.25");
    EXPECT_EQ(test.GetNullMean().GetNumericValue(), 0.25);
    // R: t = 0.25 * sqrt(20); 2 * pt(-t, 19) = 0.28236.
    EXPECT_NEAR(test.GetTValue().GetNumericValue(), 0.25 * std::sqrt(20.0), 1e-13);
    EXPECT_NE(Verbose().find("Student's t, is 1.118."), std::string::npos) << Verbose();
    EXPECT_NE(Verbose().find("equal to 0.25  (the null hypothesis)"), std::string::npos) << Verbose();
    EXPECT_NE(Verbose().find("would be 0.28."), std::string::npos) << Verbose();
    owner.history.Undo();
    EXPECT_EQ(test.GetNullMean().GetNumericValue(), 0);
    EXPECT_NE(Verbose().find("would be 0.038."), std::string::npos) << Verbose();

    owner.Type(NuggetOf(text, test.GetChoice()), "is less than");
    EXPECT_EQ(test.GetChoice().GetNumericValue(), vl_CStatTestHypothesis::kLessThan);
    // R: pt(2.2361, 19) = 0.98123.
    EXPECT_NEAR(test.GetPValue().GetNumericValue(), 1 - 0.037540549548525 / 2, 1e-12);
    EXPECT_NE(Verbose().find("AttributeName  is less than  0 "), std::string::npos) << Verbose();
    EXPECT_NE(Verbose().find("Student's t this small or smaller  would be 0.98."), std::string::npos) << Verbose();
    EXPECT_NE(Verbose().find("Student's t, is 2.236. There are 19 degrees"), std::string::npos) << Verbose();
    owner.history.Undo();
    EXPECT_EQ(test.GetChoice().GetNumericValue(), vl_CStatTestHypothesis::kNotEqual);
    EXPECT_NE(Verbose().find("with an absolute value this great or greater  would be 0.038."), std::string::npos);
}

TEST_F(VlTestMeanTexts, ATinyPValueShowsAsABound)
{
    Type(20, 5, 1, 0, vl_CStatTestHypothesis::kNotEqual);
    EXPECT_LT(test.GetPValue().GetNumericValue(), 0.0001);
    EXPECT_NE(Verbose().find("would be < 0.0001."), std::string::npos) << Verbose();
    EXPECT_NE(Terse().find("P-value:      < 0.0001"), std::string::npos) << Terse();
}

// With data the summary comes from the attribute and its nuggets cannot be typed into;
// mu0 and the alternative stay the user's. Without an attribute the hint shows.
TEST_F(VlTestMeanTexts, DataLockTheSummaryOrShowTheHint)
{
    vl_CTestSource source({4.1, 5.3, 3.8, 6.2, 5.0, 4.7});
    node.cases = &source;
    node.active = true;
    test.InstallAnalysisEngine();
    EXPECT_EQ(Verbose(), "Currently there is no valid attribute assigned to this test. Drag an attribute into the "
                         "slot above.");
    test.SetAttribute(0, source.x, 1, 0);
    test.Recompute();
    qel_CControlText& text = test.GetVerboseText();
    EXPECT_NE(Verbose().find("Sample count: 6\r"), std::string::npos) << Verbose();
    const std::vector<const vl_COperand*> locked{&test.GetSampleCount(), &test.GetSampleMean(),
                                                 &test.GetSampleStdDev(), &test.GetAttributeName()};
    for (const vl_COperand* value : locked) {
        SCOPED_TRACE(std::string(value->GetName()));
        EXPECT_TRUE(NuggetOf(text, *value)->IsReadOnly());
    }
    EXPECT_TRUE(NuggetOf(text, test.GetNullMean())->IsEditableValue());
    EXPECT_TRUE(NuggetOf(text, test.GetChoice())->HasChoices());
}
