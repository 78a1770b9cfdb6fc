#include "vl_CAnova.h"

#include "qel_CTextResource.h"
#include "qel_BoxTextPort.h"
#include "qel_CPropertyList.h"
#include "qel_CResourceFile.h"
#include "qel_CTableControlText.h"
#include "qel_CTableGeometry.h"
#include "qel_ObjectTestSupport.h"
#include "qel_UFormatProperties.h"
#include "qel_UServices.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeReference.h"
#include "vl_UAttributeProperties.h"
#include "vl_CDataElement.h"
#include "vl_COperand.h"
#include "vl_CUnitRegistry.h"
#include "vl_EngineConstants.h"
#include "vl_FormulaTestSupport.h"
#include "vl_ProgramTexts.h"
#include "vl_StatTestFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kRelative = 1e-12;

void ExpectClose(double expected, double actual)
{
    EXPECT_NEAR(actual, expected, std::fabs(expected) * kRelative + 1e-300) << actual;
}

// The table measures its texts on offscreen surfaces; its labels are the program's.
class VlAnova : public ::testing::Test {
protected:
    void SetUp() override
    {
        using vl_TestSupport::ProgramStringList;
        static const std::array<qel_SStringListTable, 5> lists = {{
            {kTrueFalseWordList, ProgramStringList(kTrueFalseWordList)},
            {kErrorTextList, ProgramStringList(kErrorTextList)},
            {843, ProgramStringList(843)},
            {850, ProgramStringList(850)},
            {855, ProgramStringList(855)},
        }};
        static const std::array<qel_STextResourceTable, 2> texts = {{
            {vl_CAnova::kVerboseText, *vl_TestSupport::ProgramText(vl_CAnova::kVerboseText)},
            {vl_CAnova::kTerseText, *vl_TestSupport::ProgramText(vl_CAnova::kTerseText)},
        }};
        static const qel_CResourceFile file(lists, texts);
        mPrevious = qel_CResourceFile::Install(&file);
    }
    void TearDown() override { qel_CResourceFile::Install(mPrevious); }

    // y by groups g (texts), one case per value; a NaN response is an empty value.
    struct SData {
        SData(const std::vector<double>& y, const std::vector<std::string>& g) : source(y)
        {
            source.AddAttribute(groups, qel_CString("g"), 0);
            for (size_t i = 0; i < y.size(); ++i) {
                vl_CDataElement text;
                text.SetString(g[i]);
                source.SetValue(static_cast<int32_t>(i), groups, text);
                if (std::isnan(y[i]))
                    source.SetValue(static_cast<int32_t>(i), source.x, vl_CDataElement());
            }
            node.cases = &source;
            node.active = true;
        }
        vl_CTestSource source;
        vl_CAttributeReference groups;
        vl_CFakeStatTestNode node;
    };

    void Attach(vl_CAnova& test, SData& data)
    {
        test.InstallAnalysisEngine();
        test.SetCaseDataNode(&data.node);
        test.SetAttribute(0, data.source.x, 0, 0);
        test.SetAttribute(1, data.groups, 1, 0);
        test.Recompute();
    }

    qel_CBoxTextPortFactory ports;
    qel_StInstalled<qel_MPortFactory> installedPorts{&ports};

private:
    const qel_CResourceFile* mPrevious = nullptr;
};

std::string CellText(const vl_CAnova& test, int32_t column, int32_t row)
{
    return std::string(test.GetTable().GetLayout()->GetCellText(qel_STableCell(column, row)));
}

// R: y <- c(4.2, 5.1, 3.9, 6.3, 7.0, 6.6, 5.0, 5.8, 4.4, 6.1);
// g <- factor(c(1, 1, 1, 2, 2, 2, 3, 3, 3, 3)); anova(lm(y ~ g)). Groups of 3, 3 and 4; the
// sums of squares add up to sum((y - mean(y))^2) = 10.384.
TEST_F(VlAnova, ThreeGroupsAgreeWithR)
{
    SData data({4.2, 5.1, 3.9, 6.3, 7.0, 6.6, 5.0, 5.8, 4.4, 6.1},
               {"1", "1", "1", "2", "2", "2", "3", "3", "3", "3"});
    vl_CAnova test;
    EXPECT_EQ(test.GetIncompleteReason(), 1);
    Attach(test, data);
    EXPECT_EQ(test.GetIncompleteReason(), 0);
    EXPECT_EQ(std::string(test.GetResponse().GetValue().GetString()), "x");
    EXPECT_EQ(std::string(test.GetGroup().GetValue().GetString()), "g");
    EXPECT_EQ(test.GetSampleCount().GetNumericValue(), 10);
    EXPECT_EQ(test.GetDFTreatments().GetNumericValue(), 2);
    EXPECT_EQ(test.GetDFError().GetNumericValue(), 7);
    EXPECT_EQ(test.GetDFTotal().GetNumericValue(), 9);
    ExpectClose(7.5698333333333299, test.GetSSTreatments().GetNumericValue());
    ExpectClose(2.8141666666666652, test.GetSSError().GetNumericValue());
    ExpectClose(10.383999999999997, test.GetSSTotal().GetNumericValue());
    ExpectClose(3.78491666666666493, test.GetMSTreatments().GetNumericValue());
    ExpectClose(0.40202380952380928, test.GetMSError().GetNumericValue());
    ExpectClose(9.4146579804560275, test.GetF().GetNumericValue());
    ExpectClose(0.010362104624156657, test.GetPValue().GetNumericValue());
    EXPECT_EQ(test.FindOperand("upper")->GetNumericValue(), test.GetF().GetNumericValue());
    EXPECT_TRUE(test.FindOperand("shadeUpper")->GetValue().GetBoolean());

    // The table reads the same operands, each column in its format.
    EXPECT_EQ(CellText(test, 0, 2), "Groups");
    EXPECT_EQ(CellText(test, 0, 3), "Error");
    EXPECT_EQ(CellText(test, 0, 4), "Total");
    EXPECT_EQ(CellText(test, 1, 2), "2");
    EXPECT_EQ(CellText(test, 2, 3), "2.8142");
    EXPECT_EQ(CellText(test, 4, 2), "9.415");
    EXPECT_EQ(CellText(test, 5, 2), "0.0104");
    EXPECT_EQ(CellText(test, 4, 3), "");
    EXPECT_EQ(CellText(test, 3, 4), "");
}

// R: y <- c(1.0, 1.1, 0.9, 1.05, 5.0, 5.1, 4.9, 5.02, 9.0, 9.1, 8.95, 9.05);
// g <- factor(rep(c("a", "b", "c"), each = 4)); anova(lm(y ~ g)). A P-value far below
// 1e-15 keeps its digits: it is the upper tail itself, not 1 minus the lower one.
TEST_F(VlAnova, TinyPValueKeepsItsDigits)
{
    SData data({1.0, 1.1, 0.9, 1.05, 5.0, 5.1, 4.9, 5.02, 9.0, 9.1, 8.95, 9.05},
               {"a", "a", "a", "a", "b", "b", "b", "b", "c", "c", "c", "c"});
    vl_CAnova test;
    Attach(test, data);
    ExpectClose(128.4008166666666568, test.GetSSTreatments().GetNumericValue());
    EXPECT_NEAR(test.GetSSError().GetNumericValue(), 0.0546750000000003, 1e-12);
    EXPECT_NEAR(test.GetF().GetNumericValue(), 10567.968449931353, 1e-7);
    EXPECT_NEAR(test.GetPValue().GetNumericValue(), 6.7711513578520585e-16, 1e-26);
    // The F column switches to six significant digits from 10000.
    EXPECT_EQ(qel_UFormatProperties::GetFormatBsFr(test.GetTable().GetLayout()->GetColumnFormat(4)),
              qel_UFormatProperties::kNotationDynamic);
}

// The edges of the statistic: the cases differ only in their data. The first row is R's
// anova(lm(c(1, 2, 4, 6) ~ factor(c(1, 1, 2, 2)))): the third group, all missing, is no
// group.
TEST_F(VlAnova, DegenerateGroupsLeaveFAndPMissingOrInfinite)
{
    struct SRow {
        const char* name;
        std::vector<double> y;
        std::vector<std::string> g;
        double dfTreatments;
        double dfError;
        double f;
        double p;
    };
    const SRow rows[] = {
        {"a group without values does not count", {1, 2, 4, 6, kMissingReal}, {"a", "a", "b", "b", "c"}, 1, 2, 9.8000000000000025,
         0.0886776231342329},
        {"one group", {1, 2, 3}, {"a", "a", "a"}, 0, 2, kMissingReal, kMissingReal},
        {"one value per group", {1, 2, 3}, {"a", "b", "c"}, 2, 0, kMissingReal, kMissingReal},
        {"equal within, different between", {1, 1, 3, 3}, {"a", "a", "b", "b"}, 1, 2,
         std::numeric_limits<double>::infinity(), 0.0},
        {"all equal", {2, 2, 2, 2}, {"a", "a", "b", "b"}, 1, 2, kMissingReal, kMissingReal},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        SData data(row.y, row.g);
        vl_CAnova test;
        Attach(test, data);
        EXPECT_EQ(test.GetDFTreatments().GetNumericValue(), row.dfTreatments);
        EXPECT_EQ(test.GetDFError().GetNumericValue(), row.dfError);
        if (std::isfinite(row.f)) {
            ExpectClose(row.f, test.GetF().GetNumericValue());
            ExpectClose(row.p, test.GetPValue().GetNumericValue());
        } else {
            vl_ExpectSameValue(row.f, test.GetF().GetNumericValue());
            vl_ExpectSameValue(row.p, test.GetPValue().GetNumericValue());
        }
    }
}

// A response in metres gives sums and mean squares in square metres, F and P without unit;
// a response without unit gives unitless sums.
TEST_F(VlAnova, SumsOfSquaresAreInTheSquareOfTheResponsesUnit)
{
    const uint16_t m = vl_FormulaTest::Units().m;
    for (const uint16_t unit : {uint16_t{0}, m}) {
        SCOPED_TRACE(unit);
        SData data({1, 2, 4, 6}, {"a", "a", "b", "b"});
        vl_UAttributeProperties::SetUnit(data.source.x.GetAttribute()->GetProperties(), unit);
        vl_CAnova test;
        Attach(test, data);
        double factor = 1;
        const uint16_t squared = unit == 0 ? 0 : vl_CUnitRegistry::Instance().FindCompoundUnit(2, 0, m, 0, factor);
        if (unit != 0) {
            EXPECT_NE(squared, 0);
            EXPECT_NE(squared, m);
        }
        for (const vl_COperand* operand : {&test.GetSSTreatments(), &test.GetSSError(), &test.GetSSTotal(),
                                           &test.GetMSTreatments(), &test.GetMSError()})
            EXPECT_EQ(operand->GetUnit(), squared) << operand->GetInternalName();
        EXPECT_EQ(test.GetF().GetUnit(), 0);
        ExpectClose(12.25, test.GetSSTreatments().GetNumericValue());
        ExpectClose(9.8000000000000025, test.GetF().GetNumericValue());
    }
}

// The result texts name the attributes and show F and P live; the terse one is the null
// hypothesis alone. Incomplete, they show the hint.
TEST_F(VlAnova, ResultTextsNameTheAttributes)
{
    SData data({1, 2, 4, 6}, {"a", "a", "b", "b"});
    vl_CAnova test;
    test.InstallAnalysisEngine();
    test.SetCaseDataNode(&data.node);
    test.SetAttribute(0, data.source.x, 0, 0);
    EXPECT_EQ(std::string(test.GetVerboseText().GetText()), std::string(qel_CTextResource(13355).GetText()));
    EXPECT_EQ(test.GetHintTextID(), 13355);
    test.SetAttribute(1, data.groups, 1, 0);
    test.Recompute();
    const std::string verbose(test.GetVerboseText().GetText());
    EXPECT_EQ(verbose.substr(0, 83),
              "Alternative hypothesis: The population means of x grouped by g are not equal\r\rIf it");
    EXPECT_NE(verbose.find("the population means of x were equal (the null hypothesis)"), std::string::npos);
    EXPECT_NE(verbose.find("the observed value of 9.8 would be 0.089."), std::string::npos) << verbose;
    EXPECT_EQ(std::string(test.GetTerseText().GetText()), "Ho: Population means of x grouped by g are equal\r");
    EXPECT_EQ(test.GetRegisteredNuggetCount(), 7);
}

// The table's rows and headings: terse hides row 0 and shows the short headings in a row
// 20 high; verbose shows both lines, row 1 16 high. Source rows go in above Error.
TEST_F(VlAnova, TableRowsAndHeadingsFollowTheTest)
{
    vl_CAnova test;
    vl_CAnovaTable& table = test.GetTable();
    ASSERT_EQ(table.GetRowCount(), 5);
    ASSERT_EQ(table.GetColumnCount(), 6);
    EXPECT_EQ(table.GetGeometry()->GetRowHeight(1), 16);
    EXPECT_EQ(CellText(test, 1, 0), "Degrees of");
    EXPECT_EQ(CellText(test, 1, 1), "Freedom");
    test.SetVerbose(false);
    EXPECT_TRUE(table.GetHideShowGeometry().IsRowHidden(0));
    EXPECT_EQ(table.GetGeometry()->GetRowHeight(1), 20);
    const char* terse[] = {"Source", "DF", "SS", "MS", "F", "P"};
    for (int32_t column = 0; column < 6; ++column)
        EXPECT_EQ(CellText(test, column, 1), terse[column]);
    EXPECT_EQ(CellText(test, 1, 0), "");
    test.SetVerbose(true);
    EXPECT_FALSE(table.GetHideShowGeometry().IsRowHidden(0));
    EXPECT_EQ(table.GetGeometry()->GetRowHeight(1), 16);

    table.SetSourceRowCount(2);
    table.SetSourceRowCount(3);
    EXPECT_EQ(table.GetRowCount(), 7);
    EXPECT_EQ(CellText(test, 0, 4), "Groups");
    EXPECT_EQ(CellText(test, 0, 5), "Error");
    table.SetSourceRowCount(0);
    EXPECT_EQ(table.GetRowCount(), 4);
    EXPECT_EQ(CellText(test, 0, 2), "Error");
    EXPECT_EQ(CellText(test, 0, 3), "Total");
}

// Column formats from the largest magnitude in each column, across each boundary.
TEST_F(VlAnova, ColumnFormatsFollowTheLargestMagnitude)
{
    using qel_UFormatProperties::kNotationDynamic;
    using qel_UFormatProperties::kNotationFixed;
    struct SRow {
        const char* name;
        int32_t column;
        double largest;
        uint32_t notation;
        int32_t digits;
    };
    const SRow rows[] = {
        {"tiny sum of squares", 2, 0.0004, kNotationDynamic, 6},
        {"zero or missing", 2, 0.0, kNotationFixed, 4},
        {"just below 0.001 is tiny", 3, 0.00099, kNotationDynamic, 6},
        {"0.001 is not", 3, 0.001, kNotationFixed, 4},
        {"250", 2, 250, kNotationFixed, 3},
        {"2500", 2, 2500, kNotationFixed, 2},
        {"12000", 3, 12000, kNotationDynamic, 6},
        {"F of 9999.5", 4, 9999.5, kNotationFixed, 2},
        {"F of 10000", 4, 10000, kNotationDynamic, 6},
        {"F of 999", 4, 999, kNotationFixed, 3},
        {"degrees of freedom", 1, 123, kNotationFixed, 0},
        {"P", 5, 0.5, kNotationFixed, 4},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CAnova test;
        vl_COperand* operands[] = {nullptr, &test.GetDFTreatments(), &test.GetSSTreatments(),
                                   &test.GetMSTreatments(), &test.GetF(), &test.GetPValue()};
        // The largest value in the source row, a smaller one (or a missing one) in the next.
        operands[row.column]->SetNumericValue(row.largest);
        if (row.column == 2)
            test.GetSSError().SetNumericValue(row.largest / 2);
        if (row.column == 3)
            test.GetMSError().SetNumericValue(kMissingReal);
        test.GetTable().UpdateColumnFormats();
        const qel_CSimplePropertyList& format = test.GetTable().GetLayout()->GetColumnFormat(row.column);
        EXPECT_EQ(qel_UFormatProperties::GetFormatBsFr(format), row.notation);
        EXPECT_EQ(qel_UFormatProperties::GetFormatDigits(format), row.digits);
    }
}

// Formats stay one per column as the table's columns come and go; formats inserted at an
// index outside the columns are appended, each fixed with 4 decimals.
TEST_F(VlAnova, ColumnFormatsFollowInsertedAndRemovedColumns)
{
    vl_CAnova test;
    vl_CAnovaTable& table = test.GetTable();
    vl_CAnovaTableLayout& layout = *table.GetLayout();
    layout.SetColumnFormat(5, qel_UFormatProperties::kNotationDynamic, 6);
    table.InsertColumns(1, 2);
    ASSERT_EQ(layout.GetColumnFormatCount(), 8);
    EXPECT_EQ(qel_UFormatProperties::GetFormatDigits(layout.GetColumnFormat(7)), 6);
    table.RemoveColumns(1, 2);
    ASSERT_EQ(layout.GetColumnFormatCount(), 6);
    EXPECT_EQ(qel_UFormatProperties::GetFormatDigits(layout.GetColumnFormat(5)), 6);

    layout.InsertColumnFormats(99, 2);
    ASSERT_EQ(layout.GetColumnFormatCount(), 8);
    EXPECT_EQ(qel_UFormatProperties::GetFormatDigits(layout.GetColumnFormat(5)), 6);
    for (int32_t column : {6, 7}) {
        EXPECT_EQ(qel_UFormatProperties::GetFormatBsFr(layout.GetColumnFormat(column)),
                  qel_UFormatProperties::kNotationFixed);
        EXPECT_EQ(qel_UFormatProperties::GetFormatDigits(layout.GetColumnFormat(column)), 4);
    }
    layout.SetColumnFormatCount(6);
    EXPECT_EQ(layout.GetColumnFormatCount(), 6);
}

// The test's layer is empty: what it shows is in the operands the bases stream. Stored, it
// reads back under its own class; every cut fails.
TEST_F(VlAnova, StoredTestReadsBackAndEveryCutFails)
{
    SData data({4.2, 5.1, 3.9, 6.3, 7.0, 6.6, 5.0, 5.8, 4.4, 6.1},
               {"1", "1", "1", "2", "2", "2", "3", "3", "3", "3"});
    vl_CAnova test;
    Attach(test, data);
    test.GetChoice().SetIntegerValue(2);
    const qel_Bytes bytes = qel_WrittenBytes(test);
    vl_CAnova read;
    qel_ReadObject(read, bytes);
    EXPECT_EQ(read.GetChoice().GetIntegerValue(), 2);
    EXPECT_EQ(qel_WrittenBytes(read), bytes);
    vl_ExpectEveryCutFails<vl_CAnova>(bytes, [] { return std::make_unique<vl_CAnova>(); });
}

} // namespace
