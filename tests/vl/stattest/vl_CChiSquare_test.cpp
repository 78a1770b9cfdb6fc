#include "vl_CChiSquare.h"

#include "qel_BoxTextPort.h"
#include "qel_ObjectTestSupport.h"
#include "qel_CTableControlText.h"
#include "qel_UServices.h"
#include "vl_CBreakdownEntryEngine.h"
#include "vl_CChiSquareTableModel.h"
#include "vl_CMTModel.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_COperand.h"
#include "vl_CStatTestArchiver.h"
#include "vl_UStatTestClasses.h"
#include "vl_EngineConstants.h"
#include "qel_CDequeSink.h"
#include "qel_ExpectThrow.h"
#include "qel_CResourceFile.h"
#include "qel_CWriteStream.h"
#include "vl_StatTestFixtures.h"
#include "vl_ProgramTexts.h"
#include "vl_ResultTextFixtures.h"
#include "qel_PinnedLocale.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Reference values hold to this relative tolerance.
constexpr double kRelative = 1e-12;

void ExpectClose(double expected, double actual)
{
    EXPECT_NEAR(actual, expected, std::fabs(expected) * kRelative + 1e-300) << actual;
}

std::string Text(const vl_COperand& operand)
{
    return std::string(operand.GetValue().GetString());
}

// Cases with text attributes: one attribute per column of texts, an empty text for a
// missing value.
struct SCategorySource {
    explicit SCategorySource(size_t n) : source(std::vector<double>(n, 0.0))
    {
        node.cases = &source;
        node.active = true;
    }
    vl_CAttributeReference Add(const char* name, const std::vector<std::string>& values)
    {
        vl_CAttributeReference reference;
        source.AddAttribute(reference, qel_CString(name), 0);
        for (size_t i = 0; i < values.size(); ++i) {
            vl_CDataElement text;
            if (!values[i].empty())
                text.SetString(values[i]);
            source.SetValue(static_cast<int32_t>(i), reference, text);
        }
        return reference;
    }
    // Each text repeated as often as its count says.
    static void Repeat(std::vector<std::string>& out, const std::string& text, int count)
    {
        for (int i = 0; i < count; ++i)
            out.push_back(text);
    }

    vl_CTestSource source;
    vl_CFakeStatTestNode node;
};

// Categories a 7, b 12, c 4 and d 9 times, out of order, and one case without a value when
// asked.
std::vector<std::string> CountedCategories(bool withMissing)
{
    std::vector<std::string> values;
    SCategorySource::Repeat(values, "d", 9);
    SCategorySource::Repeat(values, "b", 12);
    if (withMissing)
        values.push_back("");
    SCategorySource::Repeat(values, "a", 7);
    SCategorySource::Repeat(values, "c", 4);
    return values;
}

// The tables measure their texts on offscreen surfaces, as the platform layer makes them.
class VlChiSquareTest : public ::testing::Test {
protected:
    qel_CBoxTextPortFactory ports;
    qel_StInstalled<qel_MPortFactory> installedPorts{&ports};

    void SetUp() override
    {
        // The program's own lists: the tests' labels and the warning.
        using vl_TestSupport::ProgramStringList;
        using vl_TestSupport::ProgramText;
        static const std::array<qel_SStringListTable, 5> lists = {{
            {kTrueFalseWordList, ProgramStringList(kTrueFalseWordList)},
            {kErrorTextList, ProgramStringList(kErrorTextList)},
            {843, ProgramStringList(843)},
            {850, ProgramStringList(850)},
            {855, ProgramStringList(855)},
        }};
        static const std::array<qel_STextResourceTable, 2> texts = {{
            {vl_CChiSquareInd::kVerboseText, *ProgramText(vl_CChiSquareInd::kVerboseText)},
            {vl_CChiSquareInd::kTerseText, *ProgramText(vl_CChiSquareInd::kTerseText)},
        }};
        static const qel_CResourceFile file(lists, texts);
        mPrevious = qel_CResourceFile::Install(&file);
    }
    void TearDown() override { qel_CResourceFile::Install(mPrevious); }

private:
    const qel_CResourceFile* mPrevious = nullptr;
};
class VlChiSquareGoodness : public VlChiSquareTest {};
class VlChiSquareInd : public VlChiSquareTest {};

// A typed test: its table made, an inactive node, so that it computes from the table.
template <class T>
struct STyped {
    STyped()
    {
        test.InstallAnalysisEngine();
        test.SetCaseDataNode(&node);
    }
    vl_CMeasuresAnalysis& Analysis() { return *test.GetTableModel()->GetAnalysis(); }
    vl_CFakeStatTestNode node;
    T test;
};

// R: chisq.test(c(10, 20, 30)) and chisq.test(c(10, 20, 30), p = c(1/6, 1/3, 1/2)).
TEST_F(VlChiSquareGoodness, TypedCountsAgainstEqualAndGivenProportions)
{
    STyped<vl_CChiSquareGoodness> typed;
    vl_CChiSquareGoodness& test = typed.test;
    test.GetNumCategories().SetIntegerValue(3);
    ASSERT_EQ(typed.Analysis().GetRowCount(), 3);
    const double counts[] = {10, 20, 30};
    for (int32_t row = 0; row < 3; ++row)
        typed.Analysis().SetCellNumber(qel_STableCell(0, row), counts[row]);
    EXPECT_EQ(test.GetDF().GetIntegerValue(), 2);
    ExpectClose(10.0, test.GetChiSquareValue().GetNumericValue());
    ExpectClose(0.006737946999085467, test.GetPValue().GetNumericValue());
    ExpectClose(std::exp(-5.0), test.GetPValue().GetNumericValue());
    EXPECT_EQ(test.FindOperand("upper")->GetNumericValue(), 10.0);
    EXPECT_EQ(test.FindOperand("shadeUpper")->GetValue().GetBoolean(), true);
    EXPECT_EQ(test.FindOperand("shadeLower")->GetValue().GetBoolean(), false);

    test.GetLikelihoodChoice().SetIntegerValue(1);
    ASSERT_EQ(typed.Analysis().GetColumnCount(), 2);
    typed.Analysis().SetCellNumber(qel_STableCell(1, 0), 1.0 / 6.0);
    typed.Analysis().SetCellNumber(qel_STableCell(1, 1), 1.0 / 3.0);
    EXPECT_NEAR(test.GetChiSquareValue().GetNumericValue(), 0.0, 1e-12);
    EXPECT_NEAR(test.GetPValue().GetNumericValue(), 1.0, 1e-12);

    // Back to equal shares: the proportion column goes and the statistic follows.
    test.GetLikelihoodChoice().SetIntegerValue(0);
    EXPECT_EQ(typed.Analysis().GetColumnCount(), 1);
    ExpectClose(10.0, test.GetChiSquareValue().GetNumericValue());
}

// R: chisq.test(c(7, 12, 4, 9)) and chisq.test(c(7, 12, 4, 9), p = c(0.1, 0.4, 0.2, 0.3)).
// One case has no value: it counts in no category, nor in the expected counts.
TEST_F(VlChiSquareGoodness, CategoriesOfAnAttributeAgreeWithR)
{
    const std::vector<std::string> values = CountedCategories(true);
    SCategorySource data(values.size());
    const vl_CAttributeReference g = data.Add("g", values);

    vl_CChiSquareGoodness test;
    test.InstallAnalysisEngine();
    test.SetCaseDataNode(&data.node);
    EXPECT_EQ(test.GetIncompleteReason(), 1);
    test.SetAttribute(0, g, 1, 0);
    EXPECT_EQ(test.GetIncompleteReason(), 0);
    test.Recompute();
    EXPECT_EQ(Text(test.GetAttributeName()), "g");
    EXPECT_EQ(test.GetNumCategories().GetIntegerValue(), 4);
    EXPECT_EQ(test.GetDF().GetIntegerValue(), 3);
    ExpectClose(4.25, test.GetChiSquareValue().GetNumericValue());
    ExpectClose(0.23570336992653254, test.GetPValue().GetNumericValue());

    test.GetLikelihoodChoice().SetIntegerValue(1);
    vl_CMeasuresAnalysis& analysis = *test.GetTableModel()->GetAnalysis();
    ASSERT_EQ(analysis.GetRowCount(), 4);
    const double given[] = {0.1, 0.4, 0.2};
    for (int32_t row = 0; row < 3; ++row)
        analysis.SetCellNumber(qel_STableCell(1, row), given[row]);
    ExpectClose(5.5, test.GetChiSquareValue().GetNumericValue());
    ExpectClose(0.13863861738241509, test.GetPValue().GetNumericValue());
}

// df 0 or less, and no statistic: the P-value is missing. Covers a new test, one typed
// category, and a single category in the data.
TEST_F(VlChiSquareGoodness, WithoutTwoCategoriesThePValueIsMissing)
{
    {
        SCOPED_TRACE("new, no table");
        vl_CChiSquareGoodness test;
        EXPECT_EQ(test.GetDF().GetIntegerValue(), -1);
        vl_ExpectSameValue(kMissingReal, test.GetChiSquareValue().GetNumericValue());
        vl_ExpectSameValue(kMissingReal, test.GetPValue().GetNumericValue());
    }
    {
        SCOPED_TRACE("one typed category");
        STyped<vl_CChiSquareGoodness> typed;
        typed.test.GetNumCategories().SetIntegerValue(1);
        typed.Analysis().SetCellNumber(qel_STableCell(0, 0), 12);
        EXPECT_EQ(typed.test.GetDF().GetIntegerValue(), 0);
        vl_ExpectSameValue(kMissingReal, typed.test.GetPValue().GetNumericValue());
    }
    {
        SCOPED_TRACE("one category in the data");
        SCategorySource data(3);
        const vl_CAttributeReference g = data.Add("g", {"a", "a", "a"});
        vl_CChiSquareGoodness test;
        test.InstallAnalysisEngine();
        test.SetCaseDataNode(&data.node);
        test.SetAttribute(0, g, 1, 0);
        test.Recompute();
        EXPECT_EQ(test.GetDF().GetIntegerValue(), 0);
        vl_ExpectSameValue(kMissingReal, test.GetChiSquareValue().GetNumericValue());
        vl_ExpectSameValue(kMissingReal, test.GetPValue().GetNumericValue());
    }
}

// A typed number of categories: not a number or negative gives none, above 100 gives 100.
TEST_F(VlChiSquareGoodness, TypedCategoryCountIsClamped)
{
    struct SRow {
        const char* name;
        double typed;
        int32_t rows;
    };
    const SRow rows[] = {{"negative", -3, 0}, {"missing", kMissingReal, 0}, {"fraction", 4.7, 4},
                         {"at the limit", 100, 100}, {"above it", 101, 100}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        STyped<vl_CChiSquareGoodness> typed;
        typed.test.GetNumCategories().SetNumericValue(row.typed);
        const vl_CBreakdownEntryEngine* entry = typed.Analysis().GetEntryEngine();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(typed.Analysis().GetCategoryCount(1), row.rows);
    }
}

// R: chisq.test(matrix(c(3, 7, 10, 10), 2), correct = FALSE); expected count 13 * 10 / 30
// is the one below 5.
TEST_F(VlChiSquareInd, TypedTwoByTwoWarnsOfASmallExpectedCount)
{
    STyped<vl_CChiSquareInd> typed;
    vl_CChiSquareInd& test = typed.test;
    test.GetColumnCount().SetIntegerValue(2);
    test.GetRowCount().SetIntegerValue(2);
    const double counts[2][2] = {{3, 10}, {7, 10}};
    for (int32_t row = 0; row < 2; ++row)
        for (int32_t column = 0; column < 2; ++column)
            typed.Analysis().SetCellNumber(qel_STableCell(column, row), counts[row][column]);
    EXPECT_EQ(test.GetDF().GetIntegerValue(), 1);
    ExpectClose(1.08597285067873317, test.GetChiSquareValue().GetNumericValue());
    ExpectClose(0.29736522057154918, test.GetPValue().GetNumericValue());
    EXPECT_EQ(Text(test.GetWarning()), "\nWarning: 1 out of 4 cells have expected values less than 5.\n\n");

    typed.Analysis().SetCellNumber(qel_STableCell(0, 0), 30);
    EXPECT_EQ(Text(test.GetWarning()), "");
}

// Typed tables that leave nothing to test, and single lines that are a goodness of fit.
// Covers an empty direction (either one, or both), a single cell, counts all 0, one row and
// one column.
// R: chisq.test(c(10, 20, 30)) gives 10, df 2, P exp(-5); for no cell or a single cell
// or all counts 0 chisq.test refuses ("at least one entry of 'x' must be positive", "'x'
// must at least have 2 elements"), so there is no statistic and no P-value; df is 0 where
// no cell is left.
TEST_F(VlChiSquareInd, TypedTablesWithoutTwoCategoriesHaveNoStatistic)
{
    struct SRow {
        const char* name;
        int32_t columns, rows;
        std::vector<double> counts; // row by row
        int32_t df;
        double chiSquare, p;
    };
    const SRow rows[] = {
        {"no row categories", 3, 0, {}, 0, kMissingReal, kMissingReal},
        {"no column categories", 0, 3, {}, 0, kMissingReal, kMissingReal},
        {"no categories", 0, 0, {}, 0, kMissingReal, kMissingReal},
        {"all counts 0", 3, 1, {0, 0, 0}, 2, kMissingReal, kMissingReal},
        {"a single cell", 1, 1, {12}, 0, kMissingReal, kMissingReal},
        {"one row", 3, 1, {10, 20, 30}, 2, 10, 0.0067379469990855},
        {"one column", 1, 3, {10, 20, 30}, 2, 10, 0.0067379469990855},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        STyped<vl_CChiSquareInd> typed;
        vl_CChiSquareInd& test = typed.test;
        // A 2 x 2 table first, as the user starts from, then the counts of the row.
        test.GetColumnCount().SetIntegerValue(2);
        test.GetRowCount().SetIntegerValue(2);
        test.GetColumnCount().SetIntegerValue(row.columns);
        test.GetRowCount().SetIntegerValue(row.rows);
        for (size_t i = 0; i < row.counts.size(); ++i) {
            const auto column = static_cast<int32_t>(i % static_cast<size_t>(row.columns));
            const auto line = static_cast<int32_t>(i / static_cast<size_t>(row.columns));
            typed.Analysis().SetCellNumber(qel_STableCell(column, line), row.counts[i]);
        }
        EXPECT_EQ(test.GetDF().GetIntegerValue(), row.df);
        if (std::isnan(row.chiSquare)) {
            vl_ExpectSameValue(kMissingReal, test.GetChiSquareValue().GetNumericValue());
            vl_ExpectSameValue(kMissingReal, test.GetPValue().GetNumericValue());
        } else {
            ExpectClose(row.chiSquare, test.GetChiSquareValue().GetNumericValue());
            EXPECT_NEAR(test.GetPValue().GetNumericValue(), row.p, 1e-13);
        }
        const std::string verbose(test.GetVerboseText().GetText());
        const std::string says = "There are " + std::to_string(row.df) + " degrees of freedom";
        EXPECT_NE(verbose.find(says), std::string::npos) << verbose;
    }
}

// The typed test's terse text: the typed names and counts, the warning, and the results.
TEST_F(VlChiSquareInd, TerseTextShowsTheTableAndTheWarning)
{
    STyped<vl_CChiSquareInd> typed;
    vl_CChiSquareInd& test = typed.test;
    test.GetColumnAttribute().SetStringValue("smoker");
    test.GetRowAttribute().SetStringValue("sex");
    test.GetColumnCount().SetIntegerValue(2);
    test.GetRowCount().SetIntegerValue(2);
    const double counts[2][2] = {{3, 10}, {7, 10}};
    for (int32_t row = 0; row < 2; ++row)
        for (int32_t column = 0; column < 2; ++column)
            typed.Analysis().SetCellNumber(qel_STableCell(column, row), counts[row][column]);
    // The typed names and counts stand in editable nuggets, padded for typing into.
    test.SetVerbose(false);
    const std::string terse(test.GetTerseText().GetText());
    for (const char* part : {"Column attribute:", " smoker ", "Row attribute:", " sex ",
                             "\r\rWarning: 1 out of 4 cells have expected values less than 5.\r\r Ho: ",
                             " is independent of ", "Chi-square:  1.086\r", "P-value:",
                             "\r\rThe numbers in parentheses in the table are expected counts."}) {
        SCOPED_TRACE(part);
        EXPECT_NE(terse.find(part), std::string::npos) << terse;
    }
    const std::string verbose(test.GetVerboseText().GetText());
    for (const char* part : {"The test statistic, chi-square, is 1.086. There are ", " were independent of "}) {
        SCOPED_TRACE(part);
        EXPECT_NE(verbose.find(part), std::string::npos) << verbose;
    }
}

// R: m <- matrix(c(12, 5, 9, 7, 11, 15), 2); chisq.test(m, correct = FALSE). Columns c1 to
// c3, rows r1 and r2; one case without a row value and one without a column value count in
// no cell.
TEST_F(VlChiSquareInd, AttributesOfTheDataAgreeWithR)
{
    std::vector<std::string> columns;
    std::vector<std::string> rows;
    const int counts[2][3] = {{12, 9, 11}, {5, 7, 15}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            SCategorySource::Repeat(columns, "c" + std::to_string(c + 1), counts[r][c]);
            SCategorySource::Repeat(rows, "r" + std::to_string(r + 1), counts[r][c]);
        }
    columns.push_back("c2");
    rows.push_back("");
    columns.push_back("");
    rows.push_back("r1");
    SCategorySource data(columns.size());
    const vl_CAttributeReference c = data.Add("c", columns);
    const vl_CAttributeReference r = data.Add("r", rows);

    vl_CChiSquareInd test;
    test.InstallAnalysisEngine();
    test.SetCaseDataNode(&data.node);
    test.SetAttribute(0, c, 1, 0);
    EXPECT_EQ(test.GetIncompleteReason(), 1);
    test.SetAttribute(1, r, 1, 0);
    EXPECT_EQ(test.GetIncompleteReason(), 0);
    test.Recompute();
    EXPECT_EQ(Text(test.GetColumnAttribute()), "c");
    EXPECT_EQ(Text(test.GetRowAttribute()), "r");
    EXPECT_EQ(test.GetColumnCount().GetIntegerValue(), 3);
    EXPECT_EQ(test.GetRowCount().GetIntegerValue(), 2);
    EXPECT_EQ(test.GetDF().GetIntegerValue(), 2);
    ExpectClose(3.34805394513574583, test.GetChiSquareValue().GetNumericValue());
    ExpectClose(0.18749052417766354, test.GetPValue().GetNumericValue());
    EXPECT_EQ(Text(test.GetWarning()), "");

    test.RemoveAttribute(1, 0);
    EXPECT_EQ(test.GetIncompleteReason(), 1);
}

// One row category: df is the columns less one and the statistic the goodness of fit of
// the row. R: chisq.test(c(5, 9, 4)).
TEST_F(VlChiSquareInd, OneRowCategoryIsAGoodnessOfFitOfTheRow)
{
    std::vector<std::string> columns;
    SCategorySource::Repeat(columns, "x", 5);
    SCategorySource::Repeat(columns, "y", 9);
    SCategorySource::Repeat(columns, "z", 4);
    SCategorySource data(columns.size());
    const vl_CAttributeReference c = data.Add("c", columns);
    const vl_CAttributeReference r = data.Add("r", std::vector<std::string>(columns.size(), "only"));
    vl_CChiSquareInd test;
    test.InstallAnalysisEngine();
    test.SetCaseDataNode(&data.node);
    test.SetAttribute(0, c, 1, 0);
    test.SetAttribute(1, r, 1, 0);
    test.Recompute();
    EXPECT_EQ(test.GetRowCount().GetIntegerValue(), 1);
    EXPECT_EQ(test.GetDF().GetIntegerValue(), 2);
    ExpectClose(2.33333333333333348, test.GetChiSquareValue().GetNumericValue());
    ExpectClose(0.31140322391459768, test.GetPValue().GetNumericValue());
}

// Switching between equal shares and given proportions computes the test once, after the
// table has its proportion column.
TEST_F(VlChiSquareGoodness, SwitchingTheLikelihoodChoiceComputesOnce)
{
    STyped<vl_CChiSquareGoodness> typed;
    typed.test.GetNumCategories().SetIntegerValue(2);
    typed.Analysis().SetCellNumber(qel_STableCell(0, 0), 3);
    typed.Analysis().SetCellNumber(qel_STableCell(0, 1), 9);
    struct CComputations : qel_MReceiver {
        void ReceiveNotification(qel_CNotification& n) override
        {
            // The test posts 'NVvc' on its node once while it computes and once after.
            if (n.GetCode() == kNotifyValueChanged)
                ++posts;
        }
        int posts = 0;
    } computations;
    computations.ListenTo(&typed.node.GetNodeNotifier(), kNotifyValueChanged);
    typed.test.GetLikelihoodChoice().SetIntegerValue(1);
    EXPECT_EQ(computations.posts, 2);
    EXPECT_EQ(typed.Analysis().GetColumnCount(), 2);
    // Given proportions that are still the equal shares give the same statistic, 3.
    ExpectClose(3.0, typed.test.GetChiSquareValue().GetNumericValue());
}

// The layers of new tests: 'STts', 'StHy', 'Tchi' (the table model), then the test's own,
// the stream forms of its operands as they were made.
TEST_F(VlChiSquareGoodness, NewTestsStoreTheirOperandsInTheirOwnLayer)
{
    struct SRow {
        const char* name;
        std::function<std::unique_ptr<vl_CStatTest>()> make;
        std::string entry;
        std::string layer;
    };
    const SRow rows[] = {
        {"goodness of fit", [] { return std::make_unique<vl_CChiSquareGoodness>(); }, "'Tcsg' 0051",
         "'NVnc' 09 'attribute' 2004 0D 'AttributeName'"
         "'NVnc' 0D 'numCategories' 0002 00000000"     // whole number 0
         "'NVnc' 10 'likelihoodChoice' 0002 00000000"}, // 0: equally likely
        {"independence", [] { return std::make_unique<vl_CChiSquareInd>(); }, "'Tcsi' 0078",
         "'NVnc' 0F 'columnAttribute' 2004 0F 'ColumnAttribute'"
         "'NVnc' 0C 'rowAttribute' 2004 0C 'RowAttribute'"
         "'NVnc' 0E 'numCategories1' 0002 00000000"
         "'NVnc' 0E 'numCategories2' 0002 00000000"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<vl_CStatTest> test = row.make();
        const qel_Bytes bytes = qel_WrittenBytes(*test);
        ASSERT_GE(bytes.size(), 4u + 4 * 6);
        EXPECT_EQ(qel_Bytes(bytes.begin(), bytes.begin() + 4), qel_HexBytes("0000 0004"));
        EXPECT_EQ(qel_Bytes(bytes.begin() + 4, bytes.begin() + 16), qel_HexBytes("'STts' 0000 'StHy' 0011"));
        EXPECT_EQ(qel_Bytes(bytes.begin() + 16, bytes.begin() + 20), qel_HexBytes("'Tchi'"));
        EXPECT_EQ(qel_Bytes(bytes.begin() + 22, bytes.begin() + 28), qel_HexBytes(row.entry));
        const qel_Bytes layer = qel_HexBytes(row.layer);
        ASSERT_GE(bytes.size(), layer.size());
        EXPECT_EQ(qel_Bytes(bytes.end() - static_cast<long>(layer.size()), bytes.end()), layer);
    }
}

// Saved tests read back as they were: the typed table with its proportions, the operands,
// and what is computed from them; every cut of the bytes fails cleanly.
TEST_F(VlChiSquareGoodness, StoredTestReadsBackAndEveryCutFails)
{
    STyped<vl_CChiSquareGoodness> typed;
    typed.test.GetNumCategories().SetIntegerValue(3);
    typed.test.GetLikelihoodChoice().SetIntegerValue(1);
    const double counts[] = {10, 20, 30};
    for (int32_t row = 0; row < 3; ++row)
        typed.Analysis().SetCellNumber(qel_STableCell(0, row), counts[row]);
    typed.Analysis().SetCellNumber(qel_STableCell(1, 0), 0.5);
    const qel_Bytes bytes = qel_WrittenBytes(typed.test);

    vl_CFakeStatTestNode otherNode;
    vl_CChiSquareGoodness read;
    read.SetCaseDataNode(&otherNode);
    qel_ReadObject(read, bytes);
    EXPECT_EQ(read.GetNumCategories().GetIntegerValue(), 3);
    EXPECT_EQ(read.GetLikelihoodChoice().GetIntegerValue(), 1);
    ExpectClose(typed.test.GetChiSquareValue().GetNumericValue(), read.GetChiSquareValue().GetNumericValue());
    EXPECT_EQ(read.GetDF().GetIntegerValue(), 2);
    EXPECT_EQ(qel_WrittenBytes(read), bytes);
    vl_ExpectEveryCutFails<vl_CChiSquareGoodness>(bytes, [] { return std::make_unique<vl_CChiSquareGoodness>(); });
}

// A stored test whose table layer or own layer a reader does not know (skipped by its
// length): the table follows the likelihood choice that was read, or the default one, and
// what is written reads back the same. Found by the stored layers' fuzz target.
TEST_F(VlChiSquareGoodness, AnUnknownLayerLeavesTableAndChoiceAgreeing)
{
    STyped<vl_CChiSquareGoodness> typed;
    typed.test.GetNumCategories().SetIntegerValue(3);
    typed.test.GetLikelihoodChoice().SetIntegerValue(1);
    typed.Analysis().SetCellNumber(qel_STableCell(1, 0), 0.5);
    const qel_Bytes bytes = qel_WrittenBytes(typed.test);
    struct SRow {
        const char* name;
        size_t idAt; // the layer's id in the layer table
        int32_t choice;
        bool equallyLikely;
    };
    // Layer table: 'STts' at 4, 'StHy' at 10, 'Tchi' at 16, 'Tcsg' at 22.
    const SRow rows[] = {{"table layer unknown", 16, 1, false}, {"own layer unknown", 22, 0, true}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_Bytes changed = bytes;
        changed[row.idAt + 1] = 'z';
        vl_CChiSquareGoodness read;
        qel_ReadObject(read, changed);
        EXPECT_EQ(read.GetLikelihoodChoice().GetIntegerValue(), row.choice);
        ASSERT_NE(read.GetChiSquareTableModel(), nullptr);
        EXPECT_EQ(read.GetChiSquareTableModel()->GetChiSquareAnalysis()->IsEquallyLikely(), row.equallyLikely);
        const qel_Bytes written = qel_WrittenBytes(read);
        vl_CChiSquareGoodness again;
        qel_ReadObject(again, written);
        EXPECT_EQ(qel_WrittenBytes(again), written);
    }
}

TEST_F(VlChiSquareInd, StoredTestReadsBackAndEveryCutFails)
{
    STyped<vl_CChiSquareInd> typed;
    typed.test.GetColumnAttribute().SetStringValue("smoker");
    typed.test.GetColumnCount().SetIntegerValue(2);
    typed.test.GetRowCount().SetIntegerValue(2);
    const double counts[2][2] = {{3, 10}, {7, 10}};
    for (int32_t row = 0; row < 2; ++row)
        for (int32_t column = 0; column < 2; ++column)
            typed.Analysis().SetCellNumber(qel_STableCell(column, row), counts[row][column]);
    const qel_Bytes bytes = qel_WrittenBytes(typed.test);

    vl_CFakeStatTestNode otherNode;
    vl_CChiSquareInd read;
    read.SetCaseDataNode(&otherNode);
    qel_ReadObject(read, bytes);
    EXPECT_EQ(Text(read.GetColumnAttribute()), "smoker");
    EXPECT_EQ(read.GetRowCount().GetIntegerValue(), 2);
    ExpectClose(1.08597285067873317, read.GetChiSquareValue().GetNumericValue());
    EXPECT_EQ(Text(read.GetWarning()), Text(typed.test.GetWarning()));
    EXPECT_EQ(qel_WrittenBytes(read), bytes);
    vl_ExpectEveryCutFails<vl_CChiSquareInd>(bytes, [] { return std::make_unique<vl_CChiSquareInd>(); });
}

// Registered, a saved test reopens as its own class with its values (not as a placeholder).
TEST_F(VlChiSquareGoodness, ArchivedTestsReopenAsThemselves)
{
    vl_RegisterStatTestClasses();
    STyped<vl_CChiSquareGoodness> goodness;
    goodness.test.GetNumCategories().SetIntegerValue(3);
    for (int32_t row = 0; row < 3; ++row)
        goodness.Analysis().SetCellNumber(qel_STableCell(0, row), 10.0 * (row + 1));
    STyped<vl_CChiSquareInd> independence;
    independence.test.GetRowCount().SetIntegerValue(4);
    const vl_CStatTest* tests[] = {&goodness.test, &independence.test};
    for (const vl_CStatTest* test : tests) {
        SCOPED_TRACE(qel_FourCharText(test->GetClassID()));
        qel_CDequeSink sink;
        qel_CWriteStream out(sink, true);
        vl_CStatTestArchiver::Instance().Write(out, *test);
        const qel_Bytes bytes(sink.GetBytes().begin(), sink.GetBytes().end());
        qel_CTestReadSink source(bytes, true, false);
        qel_CReadStream in(source, true);
        std::unique_ptr<vl_CStatTest> read = vl_CStatTestArchiver::Instance().Read(in, nullptr);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetClassID(), test->GetClassID());
        EXPECT_EQ(qel_WrittenBytes(*read), qel_WrittenBytes(*test));
    }
}

// The proportion column of the goodness-of-fit table: it appears with given proportions,
// starts at equal shares, and after each edit the last entry (or, when the user edited the
// last, the one before it) takes up the difference, unclamped.
TEST_F(VlChiSquareGoodness, TypedProportionsRebalanceAroundTheLastEdit)
{
    struct SRow {
        const char* name;
        int32_t categories;
        std::vector<std::pair<int32_t, double>> edits;
        std::vector<double> expected;
        std::vector<std::string> texts;
    };
    const SRow rows[] = {
        {"nothing edited", 3, {}, {1.0 / 3, 1.0 / 3, 1.0 / 3}, {"0.333", "0.333", "0.333"}},
        {"first set", 3, {{0, 0.5}}, {0.5, 1.0 / 3, 1.0 / 6}, {"0.500", "0.333", "0.167"}},
        {"then the last", 3, {{0, 0.5}, {2, 0.2}}, {0.5, 0.3, 0.2}, {"0.500", "0.300", "0.200"}},
        {"no clamping", 3, {{0, 0.6}, {1, 0.7}}, {0.6, 0.7, -0.3}, {"0.600", "0.700", "-0.300"}},
        {"one category", 1, {{0, 0.25}}, {1.0}, {"1.000"}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CChiSquareTableAnalysis analysis(nullptr);
        analysis.SetEntryRowCount(row.categories);
        EXPECT_EQ(analysis.GetColumnCount(), 1);
        analysis.SetEquallyLikely(false);
        ASSERT_EQ(analysis.GetColumnCount(), 2);
        EXPECT_TRUE(analysis.IsProportionColumn(1));
        EXPECT_TRUE(analysis.IsCellEditable(qel_STableCell(1, 0)));
        for (const auto& [category, value] : row.edits)
            analysis.SetCellNumber(qel_STableCell(1, category), value);
        const std::vector<double>* proportions = analysis.GetNormalizedProportions();
        ASSERT_NE(proportions, nullptr);
        ASSERT_EQ(proportions->size(), row.expected.size());
        for (size_t i = 0; i < row.expected.size(); ++i) {
            EXPECT_NEAR((*proportions)[i], row.expected[i], 1e-15);
            qel_CString text;
            analysis.GetCellText(qel_STableCell(1, static_cast<int32_t>(i)), 0, text);
            EXPECT_EQ(std::string(text), row.texts[i]);
        }
        qel_CString summary;
        analysis.GetSummaryText(qel_STableCell(1, 0), 0, 0, summary);
        EXPECT_EQ(std::string(summary), "1.000");
        vl_ExpectSameValue(MakeNaN(7), analysis.GetCellNumber(qel_STableCell(1, row.categories)));
    }
}

// Headings and the number of categories: "Count" and "Probability" along the columns; a
// fourth category appearing takes 1 minus the other three; equal shares again post 'TBcr'
// and leave the chi-square without proportions.
TEST_F(VlChiSquareGoodness, ProportionColumnFollowsTheCategories)
{
    vl_CChiSquareTableAnalysis analysis(nullptr);
    analysis.SetEntryRowCount(3);
    analysis.SetEquallyLikely(false);
    qel_CString heading;
    analysis.GetHeaderText(0, qel_STableCell(0, 0), heading);
    EXPECT_EQ(std::string(heading), "Count");
    analysis.GetHeaderText(0, qel_STableCell(1, 0), heading);
    EXPECT_EQ(std::string(heading), "Probability");
    analysis.SetCellNumber(qel_STableCell(1, 0), 0.4);
    analysis.SetCellNumber(qel_STableCell(1, 1), 0.2);
    analysis.SetEntryRowCount(4);
    const std::vector<double>* grown = analysis.GetNormalizedProportions();
    ASSERT_EQ(grown->size(), 4u);
    // The third entry took up the difference at the second edit; the new fourth one now.
    EXPECT_NEAR((*grown)[2], 1.0 - 0.4 - 1.0 / 3, 1e-15);
    EXPECT_NEAR((*grown)[3], 1.0 - 0.4 - 0.2 - (1.0 - 0.4 - 1.0 / 3), 1e-15);

    struct CCodes : qel_MReceiver {
        void ReceiveNotification(qel_CNotification& n) override { codes.push_back(n.GetCode()); }
        std::vector<uint32_t> codes;
    } codes;
    codes.ListenTo(&analysis, qel_FourChar("TBcr"));
    codes.ListenTo(&analysis, qel_FourChar("TBci"));
    analysis.SetEquallyLikely(true);
    analysis.SetEquallyLikely(true);
    EXPECT_EQ(codes.codes, std::vector<uint32_t>{qel_FourChar("TBcr")});
    EXPECT_EQ(analysis.GetColumnCount(), 1);
    EXPECT_EQ(analysis.GetNormalizedProportions(), nullptr);
}

// Layer 'CSta' of (0.2, 0.3, 0.5), given proportions: 29 bytes, read back the same; every
// cut fails.
TEST_F(VlChiSquareGoodness, ProportionsLayerGoldenBytes)
{
    vl_CChiSquareTableAnalysis analysis(nullptr);
    analysis.SetEntryRowCount(3);
    analysis.SetEquallyLikely(false);
    analysis.SetCellNumber(qel_STableCell(1, 0), 0.2);
    analysis.SetCellNumber(qel_STableCell(1, 1), 0.3);
    EXPECT_EQ(analysis.GetLayerSize(), 29);
    const qel_Bytes bytes = qel_WrittenBytes(analysis);
    const qel_Bytes layer = qel_HexBytes(
        "00"                  // equally likely: no
        "00000003"            // three proportions
        "3FC999999999999A"    // 0.2
        "3FD3333333333333"    // 0.3
        "3FE0000000000000");  // 0.5, balanced before writing
    ASSERT_GE(bytes.size(), layer.size());
    EXPECT_EQ(qel_Bytes(bytes.end() - static_cast<long>(layer.size()), bytes.end()), layer);

    vl_CChiSquareTableAnalysis read(nullptr);
    qel_ReadObject(read, bytes);
    EXPECT_FALSE(read.IsEquallyLikely());
    EXPECT_EQ(read.GetStoredProportions(), (std::vector<double>{0.2, 0.3, 0.5}));
    vl_ExpectEveryCutFails<vl_CChiSquareTableAnalysis>(
        bytes, [] { return std::make_unique<vl_CChiSquareTableAnalysis>(nullptr); });
}

// A count beyond the bytes that follow is refused before anything is read.
TEST_F(VlChiSquareGoodness, ProportionsLayerRejectsACountPastTheEnd)
{
    vl_CChiSquareTableAnalysis analysis(nullptr);
    qel_Bytes bytes = qel_WrittenBytes(analysis);
    // The layer is last: the flag byte, then the count 0; claim 3840 proportions.
    bytes[bytes.size() - 2] = 0x0F;
    vl_CChiSquareTableAnalysis read(nullptr);
    QEL_EXPECT_THROW_MSG_CONTAINS(qel_ReadObject(read, bytes), qel_XFormatError,
                                  "chi-square table proportions: 3840 items of 8 bytes claimed at byte");
}


// The goodness-of-fit texts with the program's words and templates.
class VlChiSquareGoodnessTexts : public VlChiSquareTest {
protected:
    void SetUp() override
    {
        VlChiSquareTest::SetUp();
        strings = vl_ResultTextStrings();
    }
    void TearDown() override
    {
        strings.reset();
        VlChiSquareTest::TearDown();
    }

    qel_CPinnedLocale locale;
    std::unique_ptr<vl_CStringListsScope> strings;
};

// The choice nuggets of the text on the likelihood choice, in their order in the text.
std::vector<qel_CTextNugget*> LikelihoodNuggets(const qel_CControlText& text, const vl_COperand& choice)
{
    std::vector<qel_CTextNugget*> found;
    for (int32_t i = 0; i < text.GetNuggetCount(); ++i) {
        auto* nugget = dynamic_cast<vl_COperandChoiceNugget*>(text.GetNuggetAt(i));
        if (nugget != nullptr && nugget->GetOperand() == &choice)
            found.push_back(nugget);
    }
    return found;
}

// Counts a 7, b 12, c 4, d 9 of the attribute g (R: chisq.test(c(7, 12, 4, 9)), X-squared
// 4.25, df 3, p 0.2357; with p = c(0.1, 0.4, 0.2, 0.3), X-squared 5.5, p 0.1386). Both texts
// show the attribute, its categories and the results; picking the given probabilities in
// any of the three choices of the texts switches the test and both texts, and undo takes
// it back; the saved bytes stay as they were.
TEST_F(VlChiSquareGoodnessTexts, TextsOfCountedCategoriesFollowTheLikelihoodChoice)
{
    const std::vector<std::string> values = CountedCategories(false);
    SCategorySource data(values.size());
    const vl_CAttributeReference g = data.Add("g", values);
    vl_CChiSquareGoodness test;
    test.InstallAnalysisEngine();
    test.SetCaseDataNode(&data.node);
    test.SetAttribute(0, g, 1, 0);
    test.Recompute();
    // The texts are made from the operands: they add nothing to the saved bytes.
    const qel_Bytes saved = qel_WrittenBytes(test);

    const std::string equalVerbose =
        "Attribute: g\rNumber of categories: 4\r"
        "Alternative hypothesis: Categories of g are not equally likely \r\r"
        "The test statistic, chi-square, is 4.25. There are 3 degrees of freedom (one less than the number of "
        "categories).\r\r"
        "If it were true that the categories of g were equally likely  (the null hypothesis), and the sampling "
        "process were performed repeatedly, the probability of getting a value for chi-square this great or "
        "greater would be 0.24.";
    const std::string equalTerse = "Ho: Categories of g are equally likely \rNumber of categories:  4\r"
                                   "Chi-square:            4.25\rDF:                    3 \rP-value:               0.24";
    ASSERT_EQ(vl_TextOf(test.GetVerboseText()), equalVerbose);
    ASSERT_EQ(vl_TextOf(test.GetTerseText()), equalTerse);
    // With data the attribute and its number of categories come from the data.
    for (qel_CControlText* text : {&test.GetVerboseText(), &test.GetTerseText()}) {
        EXPECT_TRUE(vl_NuggetOf(*text, test.GetAttributeName())->IsReadOnly());
        EXPECT_TRUE(vl_NuggetOf(*text, test.GetNumCategories())->IsReadOnly());
    }

    const struct {
        const char* name;
        bool verbose;
        size_t choice; // which of the text's likelihood choices
        const char* picked;
    } rows[] = {
        {"alternative", true, 0, "have probabilities different from those given above"},
        {"null hypothesis", true, 1, "had the probabilities given above"},
        {"terse null hypothesis", false, 0, "have the probabilities given above"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CControlText& text = row.verbose ? test.GetVerboseText() : test.GetTerseText();
        vl_CTestTextOwner owner(text);
        const std::vector<qel_CTextNugget*> choices = LikelihoodNuggets(text, test.GetLikelihoodChoice());
        ASSERT_EQ(choices.size(), row.verbose ? 2u : 1u);
        owner.Type(choices[row.choice], row.picked);
        EXPECT_EQ(test.GetLikelihoodChoice().GetIntegerValue(), 1);
        vl_CMeasuresAnalysis& analysis = *test.GetTableModel()->GetAnalysis();
        ASSERT_EQ(analysis.GetColumnCount(), 2);
        const double given[] = {0.1, 0.4, 0.2};
        for (int32_t category = 0; category < 3; ++category)
            analysis.SetCellNumber(qel_STableCell(1, category), given[category]);
        ExpectClose(5.5, test.GetChiSquareValue().GetNumericValue());
        EXPECT_NEAR(test.GetPValue().GetNumericValue(), 0.1386386, 1e-7);
        EXPECT_EQ(vl_TextOf(test.GetVerboseText()),
                  "Attribute: g\rNumber of categories: 4\r"
                  "Alternative hypothesis: Categories of g have probabilities different from those given above "
                  "\r\rThe test statistic, chi-square, is 5.5. There are 3 degrees of freedom (one less than the "
                  "number of categories).\r\r"
                  "If it were true that the categories of g had the probabilities given above  (the null "
                  "hypothesis), and the sampling process were performed repeatedly, the probability of getting a "
                  "value for chi-square this great or greater would be 0.14.");
        EXPECT_EQ(vl_TextOf(test.GetTerseText()),
                  "Ho: Categories of g have the probabilities given above \rNumber of categories:  4\r"
                  "Chi-square:            5.5\rDF:                    3 \rP-value:               0.14");
        owner.history.Undo();
        EXPECT_EQ(test.GetLikelihoodChoice().GetIntegerValue(), 0);
        EXPECT_EQ(vl_TextOf(test.GetVerboseText()), equalVerbose);
        EXPECT_EQ(vl_TextOf(test.GetTerseText()), equalTerse);
    }
    EXPECT_EQ(qel_WrittenBytes(test), saved);
}

// Without data the attribute and the number of categories are typed into the text: the
// typed number makes the table's rows, and its typed counts give the results (R:
// chisq.test(c(10, 20, 30)), X-squared 10, p 0.006738; with p = c(1, 2, 3) / 6, X-squared
// 0, p 1). A new test shows no statistic and no P-value, and no error wording.
TEST_F(VlChiSquareGoodnessTexts, TypedCategoriesShowTheirResults)
{
    {
        SCOPED_TRACE("new");
        vl_CChiSquareGoodness test;
        EXPECT_EQ(vl_TextOf(test.GetVerboseText()),
                  "Attribute: AttributeName \rNumber of categories: 0 \r"
                  "Alternative hypothesis: Categories of AttributeName  are not equally likely \r\r"
                  "The test statistic, chi-square, is . There are -1 degrees of freedom (one less than the number "
                  "of categories).\r\r"
                  "If it were true that the categories of AttributeName  were equally likely  (the null "
                  "hypothesis), and the sampling process were performed repeatedly, the probability of getting a "
                  "value for chi-square this great or greater would be  .");
        EXPECT_EQ(vl_TextOf(test.GetTerseText()),
                  "Ho: Categories of AttributeName  are equally likely \rNumber of categories:  0 \r"
                  "Chi-square:            \rDF:                    -1 \rP-value:                ");
    }
    STyped<vl_CChiSquareGoodness> typed;
    vl_CChiSquareGoodness& test = typed.test;
    qel_CControlText& text = test.GetVerboseText();
    vl_CTestTextOwner owner(text);
    for (const vl_COperand* operand : {&test.GetAttributeName(), &test.GetNumCategories(), &test.GetChiSquareValue(),
                                       &test.GetDF(), &test.GetLikelihoodChoice()})
        ASSERT_NE(vl_NuggetOf(text, *operand), nullptr) << operand->GetName();
    EXPECT_FALSE(vl_NuggetOf(text, test.GetAttributeName())->IsReadOnly());
    EXPECT_TRUE(vl_NuggetOf(text, test.GetChiSquareValue())->IsReadOnly());
    EXPECT_TRUE(vl_NuggetOf(text, test.GetDF())->IsReadOnly());
    owner.Type(vl_NuggetOf(text, test.GetAttributeName()), "die");
    owner.Type(vl_NuggetOf(text, test.GetNumCategories()), "3");
    EXPECT_EQ(Text(test.GetAttributeName()), "die");
    ASSERT_EQ(typed.Analysis().GetRowCount(), 3);
    const double counts[] = {10, 20, 30};
    for (int32_t row = 0; row < 3; ++row)
        typed.Analysis().SetCellNumber(qel_STableCell(0, row), counts[row]);
    const std::string verbose = vl_TextOf(text);
    for (const char* part : {"Attribute: die \rNumber of categories: 3 \r", "Categories of die  are not equally likely",
                             "chi-square, is 10. There are 2 degrees of freedom", "would be 0.0067 ."}) {
        SCOPED_TRACE(part);
        EXPECT_NE(verbose.find(part), std::string::npos) << verbose;
    }
    EXPECT_EQ(vl_TextOf(test.GetTerseText()),
              "Ho: Categories of die  are equally likely \rNumber of categories:  3 \r"
              "Chi-square:            10\rDF:                    2 \rP-value:               0.0067 ");

    owner.Type(LikelihoodNuggets(text, test.GetLikelihoodChoice()).at(0),
               "have probabilities different from those given above");
    ASSERT_EQ(typed.Analysis().GetColumnCount(), 2);
    typed.Analysis().SetCellNumber(qel_STableCell(1, 0), 1.0 / 6.0);
    typed.Analysis().SetCellNumber(qel_STableCell(1, 1), 1.0 / 3.0);
    const std::string terse = vl_TextOf(test.GetTerseText());
    for (const char* part : {"Ho: Categories of die  have the probabilities given above \r",
                             "Chi-square:            0\r", "P-value:               1"}) {
        SCOPED_TRACE(part);
        EXPECT_NE(terse.find(part), std::string::npos) << terse;
    }
}

} // namespace
