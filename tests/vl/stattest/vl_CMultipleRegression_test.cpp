#include "vl_CMultipleRegression.h"

#include "qel_CPropertyList.h"
#include "qel_CTableControlText.h"
#include "qel_HistoryOwner.h"
#include "qel_ObjectTestSupport.h"
#include "vl_CCreateStatTestCommand.h"
#include "qel_UFormatProperties.h"
#include "vl_CFormula.h"
#include "vl_CLocalAttributesNode.h"
#include "vl_CBarChart.h"
#include "vl_CCollection.h"
#include "vl_CGraph.h"
#include "vl_CGraphLayout.h"
#include "vl_CPlotSpec.h"
#include "vl_UEngineRegistration.h"
#include "vl_UGraphClasses.h"
#include "vl_CStatSharedModel.h"
#include "vl_CMultivariateAE.h"
#include "vl_COperand.h"
#include "vl_COperandList.h"
#include "vl_CDataElement.h"
#include "vl_EngineConstants.h"
#include "vl_FormulaTestSupport.h"
#include "vl_NotificationRecorder.h"
#include "vl_StatModelFixture.h"
#include "vl_StatTestFixtures.h"
#include "vl_StringListsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Twelve cases of three predictors and a response, as in R:
// d <- data.frame(x  = c(2.1, 3.4, 1.8, 4.6, 5.2, 3.9, 2.7, 6.1, 4.4, 3.0, 5.7, 2.4),
//                 x2 = c(7.2, 6.1, 8.4, 5.5, 4.9, 6.8, 7.7, 3.9, 5.1, 7.0, 4.2, 8.1),
//                 x3 = c(0.5, 1.1, 0.9, 1.6, 0.7, 1.9, 1.3, 0.8, 1.4, 0.6, 1.2, 1.7),
//                 y  = c(10.3, 12.9, 9.8, 15.1, 15.0, 14.2, 11.6, 17.4, 14.8, 11.9, 16.3, 11.5))
// f <- lm(y ~ x + x2 + x3, d)
const std::vector<double> kX1 = {2.1, 3.4, 1.8, 4.6, 5.2, 3.9, 2.7, 6.1, 4.4, 3.0, 5.7, 2.4};
const std::vector<double> kX2 = {7.2, 6.1, 8.4, 5.5, 4.9, 6.8, 7.7, 3.9, 5.1, 7.0, 4.2, 8.1};
const std::vector<double> kX3 = {0.5, 1.1, 0.9, 1.6, 0.7, 1.9, 1.3, 0.8, 1.4, 0.6, 1.2, 1.7};
const std::vector<double> kY = {10.3, 12.9, 9.8, 15.1, 15.0, 14.2, 11.6, 17.4, 14.8, 11.9, 16.3, 11.5};

// The program's string lists that formulas and the model's labels read, and the result
// templates.
std::unique_ptr<vl_CStringListsScope> InstallModelTexts()
{
    return std::make_unique<vl_CStringListsScope>(
        std::initializer_list<int16_t>{138, 1152, 1155, 1167, 1171, 842, 843, 845, 846, 850, 852, 854, 855, 857},
        std::initializer_list<int32_t>{13334, 13335});
}

void ExpectRelative(double expected, double actual, double tolerance = 1e-10)
{
    EXPECT_NEAR(actual, expected, tolerance * std::fabs(expected)) << "expected " << expected;
}

class VlMultipleRegression : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_FormulaTest::InstallTexts();
        texts = InstallModelTexts();
        vl_AddNumbers(source, x2, "x2", kX2);
        vl_AddNumbers(source, x3, "x3", kX3);
        vl_AddNumbers(source, y, "y", kY);
        node.cases = &source;
        node.active = true;
        model.InstallAnalysisEngine();
        model.SetCaseDataNode(&node);
    }
    // The response, then the predictors in order.
    void Assign(const std::vector<const vl_CAttributeReference*>& predictors)
    {
        model.SetAttribute(1, y, 0, 0);
        for (size_t i = 0; i < predictors.size(); ++i)
            model.SetAttribute(0, *predictors[i], 0, static_cast<int32_t>(i));
        model.Recompute();
    }
    double Grid(int32_t row, int32_t column) const { return model.GetGridOperand(row, column).GetNumericValue(); }

    std::unique_ptr<vl_CStringListsScope> texts;
    vl_CTestSource source{kX1};
    vl_CAttributeReference x2, x3, y;
    vl_CFakeStatTestNode node;
    vl_CMultipleRegression model;
};

// The coefficient grid against R, tolerance 1e-10 relative. Columns 0-3: coef(summary(f)).
// Column 4, the R-squared a predictor adds last: dr <- drop1(f); (dr$RSS[-1] - dr$RSS[1]) /
// sst, with sst <- sum((d$y - mean(d$y))^2). Columns 5 and 6, the sequential test in
// predictor order, each term's F over its own nested model's mean square, its P on the
// full model's residual degrees of freedom: rss <- the deviances of lm(y ~ 1), lm(y ~ x),
// lm(y ~ x + x2) and f; ss <- rss[i] - rss[i + 1];
// pf(ss / (rss[i + 1] / (12 - i - 1)), 1, df.residual(f), lower.tail = FALSE) and ss / sst.
TEST_F(VlMultipleRegression, CoefficientGridAgreesWithR)
{
    Assign({&source.x, &x2, &x3});
    ASSERT_EQ(model.GetGridRowCount(), 4);
    struct SRow {
        const char* name;
        int32_t row;
        double values[7];
    };
    const SRow rows[] = {
        {"x", 1, {1.416248579647514, 0.234541014390218, 6.03838345003159, 0.000309880598151034,
                  0.0379613569071028, 5.573804693751069e-08, 0.973636187737354}},
        {"x2", 2, {-0.227890596877347, 0.222879742229711, -1.02248232431313, 0.336474056871819582,
                   0.00108845873620068, 0.4133727648376594, 0.00201398267454201}},
        {"x3", 3, {0.811880014741239, 0.206965935133015, 3.92277122425704, 0.004401201923550326,
                   0.0160208779899825, 0.00440120192355033, 0.0160208779899825}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        for (int32_t c = 0; c < vl_CMultipleRegression::kGridColumns; ++c) {
            SCOPED_TRACE("column " + std::to_string(c));
            ExpectRelative(row.values[c], Grid(row.row, c));
        }
    }
    // The constant: its estimate, standard error, t and P; it adds no R-squared.
    ExpectRelative(8.549182403843830, Grid(0, 0));
    ExpectRelative(2.140427815709387, Grid(0, 1));
    ExpectRelative(3.99414656317687, Grid(0, 2));
    ExpectRelative(0.003982182625705251, Grid(0, 3));
    EXPECT_EQ(Grid(0, 4), 0.0);
}

// summary(f): r.squared, adj.r.squared, sigma and f$df.residual; tolerance 1e-10.
TEST_F(VlMultipleRegression, FitOperandsAgreeWithR)
{
    Assign({&source.x, &x2, &x3});
    EXPECT_EQ(model.FindOperand("df")->GetNumericValue(), 8.0);
    ExpectRelative(0.258896191524453, model.FindOperand("sampleStdDev")->GetNumericValue());
    ExpectRelative(0.99167104840188, model.FindOperand("RSquared")->GetNumericValue());
    ExpectRelative(0.988547691552586, model.FindOperand("adjustedRSquared")->GetNumericValue());
    EXPECT_EQ(model.GetIncompleteReason(), 0);
}

// A predictor that is the sum of two others: R's lm drops it (NA); the model keeps the
// minimum-norm solution, MASS::ginv(cbind(1, x, x2, x + x2)) %*% y, with the R-squared of
// lm(y ~ x + x2). The error's degrees of freedom stay n - 4 as for any three predictors:
// sqrt(deviance(lm(y ~ x + x2)) / 8). Tolerance 1e-8 relative for the coefficients, whose
// last digits depend on where the decomposition cuts the zero singular value.
TEST_F(VlMultipleRegression, CollinearPredictorsGetTheMinimumNormSolution)
{
    vl_CAttributeReference sum;
    std::vector<double> sums;
    for (size_t i = 0; i < kX1.size(); ++i)
        sums.push_back(kX1[i] + kX2[i]);
    vl_AddNumbers(source, sum, "s", sums);
    Assign({&source.x, &x2, &sum});
    const double expected[] = {4.53333058320309, 1.19580395267027, -0.469018560560427, 0.726785392109614};
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE("coefficient " + std::to_string(i));
        ExpectRelative(expected[i], Grid(i, 0), 1e-8);
    }
    ExpectRelative(0.975650170411898, model.FindOperand("RSquared")->GetNumericValue());
    ExpectRelative(0.442668333642977, model.FindOperand("sampleStdDev")->GetNumericValue());
}

// x <- 1:6; z <- c(2, 1, 1, 2, 2, 1); y <- c(1, 3, 2, 2, 3, 1): summary(lm(y ~ x + z))
// gives R-squared 0 and adj.r.squared -0.666667, which the model shows as 0.
TEST_F(VlMultipleRegression, AdjustedRSquaredIsNeverBelowZero)
{
    vl_CTestSource weak({1, 2, 3, 4, 5, 6});
    vl_CAttributeReference z, response;
    vl_AddNumbers(weak, z, "z", {2, 1, 1, 2, 2, 1});
    vl_AddNumbers(weak, response, "y", {1, 3, 2, 2, 3, 1});
    node.cases = &weak;
    vl_CMultipleRegression fit;
    fit.InstallAnalysisEngine();
    fit.SetCaseDataNode(&node);
    fit.SetAttribute(1, response, 0, 0);
    fit.SetAttribute(0, weak.x, 0, 0);
    fit.SetAttribute(0, z, 0, 1);
    fit.Recompute();
    EXPECT_NEAR(fit.FindOperand("RSquared")->GetNumericValue(), 0.0, 1e-14);
    EXPECT_EQ(fit.FindOperand("adjustedRSquared")->GetNumericValue(), 0.0);
    ExpectRelative(1.15470053837925, fit.FindOperand("sampleStdDev")->GetNumericValue());
    EXPECT_EQ(fit.FindOperand("df")->GetNumericValue(), 3.0);
}

// Each grid operand is named after its row and column heading; the list holds the first
// of each name, so the sequential columns (which repeat the names of the P and R-squared
// change columns) stay off it.
TEST_F(VlMultipleRegression, NamesItsOperandsAndListsTheFirstOfEachName)
{
    Assign({&source.x, &x2, &x3});
    struct SRow {
        const char* name;
        int32_t row, column;
    };
    const SRow rows[] = {
        {"Constant_Coefficient", 0, 0}, {"x_Std_Error", 1, 1}, {"x2_t", 2, 2},
        {"x2_P", 2, 3},                 {"x3_RSqrChg", 3, 4},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(model.FindOperand(row.name), &model.GetGridOperand(row.row, row.column));
    }
    EXPECT_EQ(std::string(model.GetGridOperand(2, 5).GetInternalNameOrName()), "x2_P");
    EXPECT_FALSE(model.GetOperandList().Contains(model.GetGridOperand(2, 5)));
    EXPECT_FALSE(model.GetOperandList().Contains(model.GetGridOperand(3, 6)));
    // Four fit results and five listed columns of four rows.
    EXPECT_EQ(model.GetOperandCount(), 4 + 5 * 4);

    // A predictor removed takes its row's operands off the list.
    model.RemoveAttribute(0, 1);
    model.Recompute();
    EXPECT_EQ(model.GetGridRowCount(), 3);
    EXPECT_EQ(model.FindOperand("x2_t"), nullptr);
    EXPECT_NE(model.FindOperand("x3_t"), nullptr);
    EXPECT_EQ(model.GetOperandCount(), 4 + 5 * 3);
}

TEST_F(VlMultipleRegression, ResponseWithoutPredictorsFitsTheConstant)
{
    Assign({});
    EXPECT_EQ(model.GetPredictorCount(), 0);
    ASSERT_EQ(model.GetGridRowCount(), 1);
    // coef(summary(lm(y ~ 1, d))).
    ExpectRelative(13.4, Grid(0, 0));
    ExpectRelative(0.698374736604405, Grid(0, 1));
    ExpectRelative(19.1874065564752, Grid(0, 2));
    ExpectRelative(8.3357374764042677e-10, Grid(0, 3));
    EXPECT_EQ(model.FindOperand("df")->GetNumericValue(), 11.0);
    // s <- summary(lm(y ~ 1, d)): s$r.squared and s$adj.r.squared are exactly 0 (the
    // mean explains nothing; a rounding residue once showed as 2e-16), s$sigma is sd(d$y).
    EXPECT_EQ(model.FindOperand("RSquared")->GetNumericValue(), 0.0);
    EXPECT_EQ(model.FindOperand("adjustedRSquared")->GetNumericValue(), 0.0);
    ExpectRelative(2.4192410530427222, model.FindOperand("sampleStdDev")->GetNumericValue());
    // anova(lm(y ~ 1, d)): all of the sum of squares is the residual's.
    vl_CDataElement value;
    model.GetAnovaCellValue(2, 3, value);
    ExpectRelative(64.38, value.GetReal());
    model.GetAnovaCellValue(3, 3, value);
    ExpectRelative(5.85272727272727, value.GetReal());
    model.SetVerbose(false);
    const std::string terse(model.GetTerseText().GetText());
    EXPECT_EQ(terse.find("e-"), std::string::npos) << terse;
    EXPECT_EQ(std::string(model.GetRowLabel(2)), "Constant");
    EXPECT_EQ(std::string(model.GetRowLabel(3)), "Residual");
}

TEST_F(VlMultipleRegression, NeedsAResponse)
{
    EXPECT_EQ(model.GetIncompleteReason(), 1);
    model.SetAttribute(0, source.x, 0, 0);
    EXPECT_EQ(model.GetIncompleteReason(), 1);
    model.SetAttribute(1, y, 0, 0);
    EXPECT_EQ(model.GetIncompleteReason(), 0);
    node.active = false;
    EXPECT_EQ(model.GetIncompleteReason(), 1);
}

TEST_F(VlMultipleRegression, RowLabelsAndRoles)
{
    Assign({&source.x, &x2});
    const char* labels[] = {"", "", "Constant", "x", "x2", "Residual", ""};
    for (int32_t row = 0; row < 7; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(std::string(model.GetRowLabel(row)), labels[row]);
    }
    EXPECT_EQ(std::string(model.GetResponseName()), "y");
    EXPECT_EQ(vl_CMultipleRegression::MapRoleToEngine(0), 1);
    EXPECT_EQ(vl_CMultipleRegression::MapEngineToRole(2), 1);
    EXPECT_EQ(model.GetRoleCapacity(0), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(model.GetRoleCapacity(1), 1);
    EXPECT_EQ(model.GetMenuNameIndex(), 23);
    EXPECT_EQ(model.GetHintTextID(), 13358);
    EXPECT_FALSE(model.IsWrittenFirst());
}

// Headings by coefficient result kind: verbose upper and lower words, terse one-liners;
// kinds without a heading (2, 7) are empty everywhere.
TEST(VlMultipleRegressionHeadings, ChoosesTheWordsOfEachKind)
{
    vl_FormulaTest::InstallTexts();
    const std::unique_ptr<vl_CStringListsScope> texts = InstallModelTexts();
    struct SRow {
        int32_t kind;
        const char *upper, *lower, *terse;
    };
    const SRow rows[] = {
        {0, " ", "Coefficient", "Coefficient"}, {1, "Std", "Error", "Std Error"}, {3, "t", "Statistic", "t"},
        {13, "t", "Statistic", "t"},           {4, "F", "Statistic", "F"},       {14, "F", "Statistic", "F"},
        {5, "P", "Value", "P"},                 {15, "P", "Value", "P"},          {6, "", "", "RSqrChg"},
        {16, "", "", "RSqrChg"},                {2, "", "", ""},                  {7, "", "", ""},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(std::string(vl_CMultipleRegression::GetColumnHeading(row.kind, 0, true)), row.upper);
        EXPECT_EQ(std::string(vl_CMultipleRegression::GetColumnHeading(row.kind, 1, true)), row.lower);
        EXPECT_EQ(std::string(vl_CMultipleRegression::GetColumnHeading(row.kind, 1, false)), row.terse);
        EXPECT_EQ(std::string(vl_CMultipleRegression::GetColumnHeading(row.kind, 0, false)), "");
        EXPECT_EQ(std::string(vl_CMultipleRegression::GetColumnHeading(row.kind, 2, true)), "");
    }
}

// The columns' number formats follow their largest magnitude: fixed with 4 decimals (t
// with 3), the general format with 6 digits beyond the bounds.
TEST_F(VlMultipleRegression, ColumnFormatsFollowTheLargestValue)
{
    Assign({&source.x, &x2, &x3});
    struct SRow {
        int32_t column;
        qel_FourCC notation;
        int32_t digits;
    };
    const SRow rows[] = {
        {0, qel_UFormatProperties::kNotationFixed, 4}, {1, qel_UFormatProperties::kNotationFixed, 4},
        {2, qel_UFormatProperties::kNotationFixed, 3}, {3, qel_UFormatProperties::kNotationFixed, 4},
        {4, qel_UFormatProperties::kNotationFixed, 4},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.column);
        qel_FourCC notation = 0;
        int32_t digits = 0;
        model.GetColumnFormat(row.column, notation, digits);
        EXPECT_EQ(notation, row.notation);
        EXPECT_EQ(digits, row.digits);
    }
    // Values scaled by 10^5 push the coefficients and standard errors past 10000.
    for (int32_t i = 0; i < source.GetCaseCount(); ++i)
        source.SetNumber(i, y, kY[static_cast<size_t>(i)] * 1e5);
    model.Recompute();
    qel_FourCC notation = 0;
    int32_t digits = 0;
    model.GetColumnFormat(0, notation, digits);
    EXPECT_EQ(notation, qel_UFormatProperties::kNotationDynamic);
    EXPECT_EQ(digits, 6);
    model.GetColumnFormat(2, notation, digits);
    EXPECT_EQ(notation, qel_UFormatProperties::kNotationFixed);
    EXPECT_EQ(digits, 3);
}

// The ANOVA table against R, tolerance 1e-10 relative. One "Regression" row: s <- summary(f);
// the model's df 3, SS and MS from anova(f) (the sums of its first three rows), s$fstatistic
// and pf(F, 3, 8, lower.tail = FALSE), s$r.squared. The residual and total rows: anova(f)
// and sum((d$y - mean(d$y))^2) on 11 df.
TEST_F(VlMultipleRegression, AnovaTableOfTheWholeModelAgreesWithR)
{
    Assign({&source.x, &x2, &x3});
    EXPECT_EQ(model.GetAnovaSourceCount(), 1);
    EXPECT_EQ(model.GetAnovaRowCount(), 5);
    struct SRow {
        const char* name;
        int32_t row;
        double values[6];
    };
    const double e = kMissingReal;
    const SRow rows[] = {
        {"regression", 2, {3, 63.8437820961129, 21.2812606987043, 317.501680483864, 1.18034810343148e-08,
                           0.99167104840188}},
        {"residual", 3, {8, 0.536217903886929, 0.0670272379858661, e, e, e}},
        {"total", 4, {11, 64.38, e, e, e, e}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        for (int32_t c = 1; c <= 6; ++c) {
            SCOPED_TRACE("column " + std::to_string(c));
            vl_CDataElement value;
            model.GetAnovaCellValue(c, row.row, value);
            if (std::isnan(row.values[c - 1]))
                EXPECT_TRUE(value.IsEmpty());
            else
                ExpectRelative(row.values[c - 1], value.GetReal());
        }
    }
    EXPECT_EQ(std::string(model.GetAnovaSourceLabel(0)), "Regression");
    EXPECT_EQ(std::string(vl_CMultipleRegression::GetAnovaErrorLabel()), "Residual");
    vl_CDataElement heading;
    model.GetAnovaCellValue(0, 2, heading);
    EXPECT_TRUE(heading.IsEmpty());
}

// With predictors shown, one row per predictor: the sequential sums of squares of
// anova(f)$"Sum Sq" (each its own mean square on 1 df), and the sequential F, P and
// R-squared change of the nested fits (as in CoefficientGridAgreesWithR).
TEST_F(VlMultipleRegression, AnovaTableOfEachPredictorFollowsTheNestedFits)
{
    Assign({&source.x, &x2, &x3});
    model.SetShowPredictorsInAnova(true, true);
    EXPECT_EQ(model.GetAnovaRowCount(), 7);
    struct SRow {
        const char* name;
        double values[6];
    };
    const SRow rows[] = {
        {"x", {1, 62.682697766530815, 62.682697766530815, 369.307814073969, 5.573804693751069e-08,
               0.973636187737354}},
        {"x2", {1, 0.129660204587014, 0.129660204587014, 0.744393056439908, 0.4133727648376594,
                0.00201398267454201}},
        {"x3", {1, 1.031424124995075, 1.031424124995075, 15.3881340778591, 0.00440120192355033,
                0.0160208779899825}},
    };
    for (int32_t i = 0; i < 3; ++i) {
        const SRow& row = rows[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(std::string(model.GetAnovaSourceLabel(i)), row.name);
        for (int32_t c = 1; c <= 6; ++c) {
            SCOPED_TRACE("column " + std::to_string(c));
            vl_CDataElement value;
            model.GetAnovaCellValue(c, 2 + i, value);
            ExpectRelative(row.values[c - 1], value.GetReal(), 1e-9);
        }
    }
    vl_CDataElement residualDF;
    model.GetAnovaCellValue(1, 5, residualDF);
    EXPECT_EQ(residualDF.GetReal(), 8.0);

    // Every predictor removed: no source row is left.
    for (int32_t i = 2; i >= 0; --i)
        model.RemoveAttribute(0, i);
    model.Recompute();
    EXPECT_EQ(model.GetAnovaSourceCount(), 0);
    EXPECT_EQ(model.GetAnovaRowCount(), 4);
}

TEST_F(VlMultipleRegression, AnovaRegressionRowIsEmptyWithoutPredictors)
{
    Assign({});
    vl_CDataElement value;
    model.GetAnovaCellValue(2, 2, value);
    EXPECT_TRUE(value.IsEmpty());
    model.GetAnovaCellValue(2, 4, value);
    ExpectRelative(64.38, value.GetReal());
}

// The regression table's texts: headings verbose and terse, labels, values in each
// column's format (4 decimals, 3 for t), the constant's empty R-squared change.
TEST_F(VlMultipleRegression, RegressionTableShowsTheGrid)
{
    Assign({&source.x, &x2, &x3});
    EXPECT_EQ(model.GetRegressionRowCount(), 6);
    struct SRow {
        int32_t column, row;
        const char* text;
    };
    const SRow verbose[] = {
        {0, 0, ""},      {1, 0, " "},          {2, 0, "Std"},   {3, 0, "t"},         {4, 0, "P"},
        {5, 0, ""},      {0, 1, "Predictor"},  {1, 1, "Coefficient"}, {2, 1, "Error"}, {3, 1, "Statistic"},
        {4, 1, "Value"}, {0, 2, "Constant"},   {1, 2, "8.5492"}, {3, 2, "3.994"},   {5, 2, ""},
        {0, 3, "x"},     {1, 4, "-0.2279"},    {2, 3, "0.2345"}, {4, 5, "0.0044"},   {5, 5, "0.0160"},
        {0, 6, ""},      {1, 6, ""},
    };
    model.SetVerbose(true);
    for (const SRow& row : verbose) {
        SCOPED_TRACE("verbose (" + std::to_string(row.column) + ", " + std::to_string(row.row) + ")");
        EXPECT_EQ(std::string(model.GetRegressionCellText(row.column, row.row)), row.text);
    }
    model.SetVerbose(false);
    const SRow terse[] = {{1, 0, ""}, {1, 1, "Coefficient"}, {2, 1, "Std Error"}, {3, 1, "t"}, {4, 1, "P"},
                          {5, 1, "RSqrChg"}};
    for (const SRow& row : terse) {
        SCOPED_TRACE("terse (" + std::to_string(row.column) + ", " + std::to_string(row.row) + ")");
        EXPECT_EQ(std::string(model.GetRegressionCellText(row.column, row.row)), row.text);
    }
}

TEST(VlMultipleRegressionTables, WithoutEngineEveryCellIsEmpty)
{
    vl_FormulaTest::InstallTexts();
    const std::unique_ptr<vl_CStringListsScope> texts = InstallModelTexts();
    vl_CMultipleRegression model;
    EXPECT_EQ(model.GetRegressionRowCount(), 4);
    for (int32_t row = 0; row < 4; ++row) {
        for (int32_t column = 0; column < 6; ++column)
            EXPECT_EQ(std::string(model.GetRegressionCellText(column, row)), "");
    }
    vl_CDataElement value;
    model.GetAnovaCellValue(1, 2, value);
    EXPECT_TRUE(value.IsEmpty());
}

// The results hold one case per predictor and the residual: the sequential shares of
// the nested fits (as in CoefficientGridAgreesWithR) and 1 - summary(f)$r.squared.
TEST_F(VlMultipleRegression, ResultsCasesHoldEachPredictorsShare)
{
    Assign({&source.x, &x2, &x3});
    const vl_CCollection& results = model.GetResultsNode();
    ASSERT_EQ(results.GetCaseCount(), 4);
    struct SRow {
        const char* label;
        double share;
    };
    const SRow rows[] = {{"x", 0.973636187737354},
                         {"x2", 0.00201398267454201},
                         {"x3", 0.0160208779899825},
                         {"Residual", 1 - 0.99167104840188}};
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(rows[i].label);
        vl_CDataElement label;
        results.GetValue(i, model.GetContributionsAttribute(), label, 0);
        qel_CString text;
        label.GetText(text);
        EXPECT_EQ(std::string(text), rows[i].label);
        ExpectRelative(rows[i].share, results.GetNumber(i, model.GetDeltaVarianceAttribute()), 1e-9);
    }
    // Without predictors the residual is all of it.
    for (int32_t i = 2; i >= 0; --i)
        model.RemoveAttribute(0, i);
    model.Recompute();
    ASSERT_EQ(results.GetCaseCount(), 1);
    EXPECT_EQ(results.GetNumber(0, model.GetDeltaVarianceAttribute()), 1.0);
}

// The sequential contributions chart: one ribbon per predictor in predictor order and a
// last "Residual" ribbon, each as long as its sequential share of the variance, together
// all of it. R: a <- anova(lm(y ~ x + x2 + x3, d)); a[["Sum Sq"]] / sum(a[["Sum Sq"]]),
// and after reordering to y ~ x3 + x the same of anova(lm(y ~ x3 + x, d)); tolerance 1e-9
// relative. Without predictors the residual is the whole ribbon.
TEST_F(VlMultipleRegression, ContributionsChartShowsEachPredictorsShare)
{
    vl_RegisterEngineClasses();
    vl_RegisterGraphClasses();
    // The graph's own texts (plot names, descriptions, prompts, axis labels, scale words)
    // and the functions' names, which the bar formula is typed with.
    const vl_CStringListsScope graphTexts({138, 1152, 1155, 1156, 1167, 1171, 842, 843, 845, 846, 850, 852, 854, 855,
                                           857, 711, 1472, 1474, 1476, 1477, 1480},
                                          {13334, 13335});
    vl_CMultipleRegression fresh;
    vl_CBarChart* chart = fresh.GetContributionsChart();
    ASSERT_NE(dynamic_cast<vl_CRibbonChart*>(chart), nullptr);
    fresh.InstallAnalysisEngine();
    fresh.SetCaseDataNode(&node);
    fresh.SetAttribute(1, y, 0, 0);
    struct SFit {
        const char* name;
        std::vector<const vl_CAttributeReference*> predictors;
        std::vector<const char*> labels;
        std::vector<double> shares;
    };
    const SFit fits[] = {
        {"x, x2, x3", {&source.x, &x2, &x3}, {"x", "x2", "x3", "Residual"},
         {0.9736361877373558293, 0.0020139826745420135, 0.0160208779899825605, 0.0083289515981194457}},
        {"x3, x", {&x3, &source.x}, {"x3", "x", "Residual"},
         {0.032829998435884002, 0.957752591229795947, 0.009417410334320123}},
        {"none", {}, {"Residual"}, {1.0}},
    };
    for (const SFit& fit : fits) {
        SCOPED_TRACE(fit.name);
        while (fresh.GetPredictorCount() > 0)
            fresh.RemoveAttribute(0, 0);
        for (size_t i = 0; i < fit.predictors.size(); ++i)
            fresh.SetAttribute(0, *fit.predictors[i], 0, static_cast<int32_t>(i));
        fresh.Recompute();
        ASSERT_EQ(chart, fresh.GetContributionsChart()) << "the chart stays a ribbon chart";
        ExpectRelative(1.0, dynamic_cast<vl_CRibbonChart*>(chart)->GetOverallValue(), 1e-12);
        for (size_t j = 0; j < fit.labels.size(); ++j) {
            SCOPED_TRACE(fit.labels[j]);
            const auto row = static_cast<int32_t>(j);
            qel_CString label, column, layer;
            chart->GetCellNames(row, 0, 0, label, column, layer);
            EXPECT_EQ(std::string(label), fit.labels[j]);
            ExpectRelative(fit.shares[j], chart->GetCellValue(row, 0, 0), 1e-9);
            // The predictors in their places' colours, the residual white on white.
            const vl_SPaint paint = chart->GetBarFormatter()->GetBarPaint(row, 0);
            if (j + 1 < fit.labels.size())
                EXPECT_EQ(paint, vl_CPlotSpec::GetShared().GetBarPaint(row));
            else
                EXPECT_EQ(paint, (vl_SPaint{WhiteColor, WhiteColor, 0}));
        }
    }
}

// The predictor rows of the tables (the results' cases) and the predictors selected in
// the shared model follow each other; the residual case never stays selected.
TEST_F(VlMultipleRegression, PredictorSelectionFollowsTheSharedModel)
{
    vl_CStatSharedModel shared;
    model.SetSharedModel(&shared);
    Assign({&source.x, &x2, &x3});
    vl_CCollection& results = model.GetResultsNode();

    results.SelectCases(1, true, 1);
    EXPECT_EQ(shared.GetSelectedRole(), 0);
    EXPECT_TRUE(shared.IsReferenceSelected(0, x2));
    EXPECT_FALSE(shared.IsReferenceSelected(0, source.x));

    results.SelectCases(3, true, 1);
    EXPECT_FALSE(results.IsSelected(3));
    EXPECT_TRUE(results.IsSelected(1));

    results.ClearSelection();
    EXPECT_EQ(shared.GetSelectedRole(), -1);

    // A predictor selected in the shared model before a rebuild selects its case.
    shared.SelectReference(0, x3, true);
    model.RebuildStructure();
    EXPECT_TRUE(results.IsSelected(2));
    // The shared selection emptied: the cases follow.
    shared.RemoveSelectedReference(0);
    shared.SelectRole(0);
    shared.ClearSelection();
    EXPECT_EQ(results.CountSelected(), 0);
    model.SetSharedModel(nullptr);
}

// A dropped predictor's case is selected, alone unless the drop brought several.
TEST_F(VlMultipleRegression, DroppedPredictorIsSelected)
{
    Assign({&source.x, &x2});
    vl_CCollection& results = model.GetResultsNode();
    model.AttributeAssigned(x2, 0, 1, 0);
    EXPECT_TRUE(results.IsSelected(1));
    EXPECT_FALSE(results.IsSelected(0));
    model.AttributeAssigned(source.x, 0, 0, 1);
    EXPECT_TRUE(results.IsSelected(0));
    EXPECT_TRUE(results.IsSelected(1));
    model.AttributeAssigned(source.x, 0, 0, 0);
    EXPECT_FALSE(results.IsSelected(1));
}

std::string Readable(std::string text)
{
    std::string out;
    for (const char c : text)
        out += c == '\v' ? std::string("|") : std::string(1, c);
    return out;
}

// The equation's text, "|" standing for each caret move. Rows: the fit above in 4 digits,
// coefficients of 1 and -1 (no number on a predictor, a number on the constant), an
// exponent, a coefficient that is not a number (left out), and a negative constant.
TEST_F(VlMultipleRegression, EquationTextJoinsTheTerms)
{
    Assign({&source.x, &x2});
    qel_CSimplePropertyList format;
    qel_UFormatProperties::SetFormatDigits(format, 4);
    struct SRow {
        const char* name;
        double coefficients[3];
        const char* text;
    };
    const SRow rows[] = {
        {"numbers", {3.2, 1.5, -0.25}, "3.2|||||+1.5|||||*x-0.25|||||*x2"},
        {"one and minus one", {1, 1, -1}, "1|||||+x-x2"},
        {"exponents", {2.5e-7, 1.5e22, 2}, "2.5E-07|||||+1.5E22|||||*x+2|||||*x2"},
        {"not a number", {kMissingReal, 2, 3}, "2|||||*x+3|||||*x2"},
        {"negative constant", {-4, 0.5, kPositiveInfinity}, "-4|||||+0.5|||||*x"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        for (int32_t i = 0; i < 3; ++i)
            model.GetGridOperand(i, 0).SetNumericValueWithUnit(row.coefficients[i], 0);
        EXPECT_EQ(Readable(std::string(model.MakeEquationText(format))), row.text);
    }
    node.active = false;
    EXPECT_EQ(std::string(model.MakeEquationText(format)), "");
}

TEST_F(VlMultipleRegression, FitWritesTheEquationsAsFormulas)
{
    Assign({&source.x, &x2, &x3});
    EXPECT_FALSE(model.GetFullEquation().IsEmpty());
    EXPECT_FALSE(model.GetDisplayEquation().IsEmpty());
    const std::string display(model.GetDisplayEquation().GetText());
    EXPECT_NE(display.find("8.549"), std::string::npos) << display;
    EXPECT_NE(display.find("x3"), std::string::npos) << display;
    node.active = false;
    model.UpdateResults();
    EXPECT_TRUE(model.GetFullEquation().IsEmpty());
}

TEST_F(VlMultipleRegression, TextsShowTheFit)
{
    Assign({&source.x, &x2, &x3});
    const std::string verbose(model.GetVerboseText().GetText());
    EXPECT_EQ(verbose.find("R-Squared: "), 0u) << verbose;
    EXPECT_NE(verbose.find("Standard Deviation of the Error: "), std::string::npos) << verbose;
    EXPECT_EQ(model.GetRegisteredNuggetCount(), 3);
    model.SetVerbose(false);
    const std::string terse(model.GetTerseText().GetText());
    EXPECT_EQ(terse.find("R^2:"), 0u) << terse;
    EXPECT_NE(terse.find("Std dev error:"), std::string::npos) << terse;
}

TEST_F(VlMultipleRegression, DisplayFlagsNotifyWhenSet)
{
    vl_CNotificationRecorder recorder(&model, {"MRlc"});
    model.SetChartHidden(true);
    model.SetAnovaHidden(true);
    model.SetShowPredictorsInAnova(true, false);
    EXPECT_EQ(recorder.log.size(), 2u);
    model.SetShowPredictorsInAnova(false, true);
    EXPECT_EQ(recorder.log.size(), 3u);
    EXPECT_TRUE(model.IsChartHidden());
    EXPECT_TRUE(model.IsAnovaHidden());
    EXPECT_FALSE(model.ShowsPredictorsInAnova());
}

// The display flags are its whole layer: chart hidden, ANOVA shown, predictors shown.
TEST(VlMultipleRegressionStream, WritesItsThreeDisplayFlags)
{
    vl_FormulaTest::InstallTexts();
    const std::unique_ptr<vl_CStringListsScope> texts = InstallModelTexts();
    vl_CMultipleRegression model;
    model.SetChartHidden(true);
    model.SetShowPredictorsInAnova(true, true);
    const qel_Bytes bytes = qel_WrittenBytes(model);
    EXPECT_EQ(bytes, qel_HexBytes("0000 0002 'STts' 0000 'MlRg' 0003 01 00 01"));
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CMultipleRegression read;
        read.SetAnovaHidden(true);
        vl_CNotificationRecorder recorder(&read, {"MRlc"});
        qel_ReadObject(read, bytes, variant);
        EXPECT_TRUE(read.IsChartHidden());
        EXPECT_FALSE(read.IsAnovaHidden());
        EXPECT_TRUE(read.ShowsPredictorsInAnova());
        EXPECT_TRUE(recorder.log.empty());
        EXPECT_EQ(qel_WrittenBytes(read), bytes);
    }
    vl_ExpectEveryCutFails<vl_CMultipleRegression>(bytes, [] { return std::make_unique<vl_CMultipleRegression>(); });
}

// A layer of an older writer, one or two flags long: the flags it lacks read as 0.
TEST(VlMultipleRegressionStream, ShorterLayerLeavesTheMissingFlagsOff)
{
    vl_FormulaTest::InstallTexts();
    const std::unique_ptr<vl_CStringListsScope> texts = InstallModelTexts();
    vl_CMultipleRegression model;
    model.SetChartHidden(true);
    model.SetAnovaHidden(true);
    model.SetShowPredictorsInAnova(true, false);
    const qel_Bytes bytes = qel_WrittenBytes(model);
    for (size_t cut = 1; cut <= 3; ++cut) {
        SCOPED_TRACE(cut);
        vl_CMultipleRegression read;
        read.SetShowPredictorsInAnova(true, false);
        qel_ReadObject(read, vl_WithShorterLastLayer(bytes, cut));
        EXPECT_EQ(read.IsChartHidden(), cut < 3);
        EXPECT_EQ(read.IsAnovaHidden(), cut < 2);
        EXPECT_FALSE(read.ShowsPredictorsInAnova());
    }
}

} // namespace

namespace {

using VlMultipleRegressionFromTheMenu = vl_CStatModelFixture;

// Made from the model menu: weight on height over the fixture's three cases, an exact
// line (R: coef(lm(c(60, 65, 70) ~ c(160, 170, 180))) is -20 and 0.5, R-squared 1).
TEST_F(VlMultipleRegressionFromTheMenu, ComputesOverTheObjectsCasesAndUndoes)
{
    const std::unique_ptr<vl_CStringListsScope> texts = InstallModelTexts();
    std::unique_ptr<vl_CStatModel> model = MakeModel(kStatLinearModel);
    CHistoryOwner target;
    (new vl_CCreateStatTestCommand(&target, *model, "Multiple Regression"))->Do(true);
    auto* regression = dynamic_cast<vl_CMultipleRegression*>(&model->GetTest());
    ASSERT_NE(regression, nullptr);
    EXPECT_EQ(regression->GetIncompleteReason(), 1);
    model->AssignAttribute(1, weight, -1, -1, 0);
    model->AssignAttribute(0, height, -1, -1, 0);
    EXPECT_EQ(regression->GetIncompleteReason(), 0);
    ASSERT_EQ(regression->GetGridRowCount(), 2);
    EXPECT_NEAR(regression->GetGridOperand(0, 0).GetNumericValue(), -20.0, 1e-9);
    EXPECT_NEAR(regression->GetGridOperand(1, 0).GetNumericValue(), 0.5, 1e-12);
    EXPECT_NEAR(regression->FindOperand("RSquared")->GetNumericValue(), 1.0, 1e-12);
    EXPECT_NE(regression->FindOperand("height_Coefficient"), nullptr);
    // Taken out again: the constant alone, mean(c(60, 65, 70)).
    model->RemoveAttribute(0, height);
    EXPECT_EQ(regression->GetPredictorCount(), 0);
    ASSERT_EQ(regression->GetGridRowCount(), 1);
    EXPECT_NEAR(regression->GetGridOperand(0, 0).GetNumericValue(), 65.0, 1e-12);
    EXPECT_EQ(regression->FindOperand("height_Coefficient"), nullptr);
    target.history.Undo();
    EXPECT_EQ(model->GetTest().GetClassID(), qel_FourChar("SMNl"));
}

} // namespace

namespace {

// The object's local attributes below the test node, as the test object's content
// stacks them, with the model's shared context pointing at them.
class VlMultipleRegressionDerived : public vl_CStatModelFixture {
protected:
    void SetUp() override
    {
        vl_CStatModelFixture::SetUp();
        const double weights[] = {61, 64, 71};
        for (int32_t i = 0; i < 3; ++i) {
            vl_CDataElement value;
            value.SetReal(weights[i]);
            collection.SetValue(i, weight, value);
        }
        texts = InstallModelTexts();
        local.SetUpstream(&node);
        model = MakeModel(kStatLinearModel);
        model->SetSharedContext(nullptr, &local, &local.GetLocalStore());
        model->SwitchTestByName("Multiple Regression");
        regression = dynamic_cast<vl_CMultipleRegression*>(&model->GetTest());
    }
    void TearDown() override
    {
        model.reset();
        local.SetUpstream(nullptr);
    }
    double Value(int32_t attribute, int32_t i)
    {
        return local.GetNumber(i, regression->GetDerivedAttribute(attribute));
    }

    std::unique_ptr<vl_CStringListsScope> texts;
    vl_CLocalAttributesNode local;
    std::unique_ptr<vl_CStatModel> model;
    vl_CMultipleRegression* regression = nullptr;
};

// h <- c(160, 170, 180); w <- c(61, 64, 71); f <- lm(w ~ h): fitted(f), resid(f) and
// resid(f) / summary(f)$sigma; tolerance 1e-10 relative (the formulas carry the fit's
// numbers to 15 digits).
TEST_F(VlMultipleRegressionDerived, LocalAttributesHoldTheFitOfEachCase)
{
    ASSERT_NE(regression, nullptr);
    model->AssignAttribute(1, weight, -1, -1, 0);
    model->AssignAttribute(0, height, -1, -1, 0);
    struct SRow {
        const char* name;
        int32_t attribute;
        double values[3];
    };
    const SRow rows[] = {
        {"_weight_Predicted_", 0, {60.3333333333333, 65.3333333333333, 70.3333333333333}},
        {"_weight_Residual_", 1, {0.666666666666667, -1.333333333333327, 0.666666666666661}},
        {"_weight_StdResidual_", 2, {0.408248290463865, -0.816496580927726, 0.408248290463861}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(std::string(regression->GetDerivedAttribute(row.attribute).GetName()), row.name);
        for (int32_t i = 0; i < 3; ++i)
            ExpectRelative(row.values[i], Value(row.attribute, i), 1e-10);
    }
}

// Switching to another model takes the three attributes away again.
TEST_F(VlMultipleRegressionDerived, LeavingTheModelRemovesItsAttributes)
{
    ASSERT_NE(regression, nullptr);
    EXPECT_EQ(local.GetLocalStore().GetAttributeCount(), 3);
    model->SwitchTestByName("Simple Regression");
    EXPECT_EQ(local.GetLocalStore().GetAttributeCount(), 0);
}

// An attribute the object already holds under one of the model's names, in another case
// (a stored document can bring one along), gives way to the model's: two names that differ
// only in case would be made unique by the next read, and the document would not read back
// the same.
TEST_F(VlMultipleRegressionDerived, ModelsNamesReplaceTheSameNamesInAnotherCase)
{
    ASSERT_NE(regression, nullptr);
    model->SwitchTestByName("Simple Regression");
    ASSERT_EQ(local.GetLocalStore().GetAttributeCount(), 0);
    vl_CAttributeReference stored;
    local.AddAttribute(stored, "__predicted_", 0);
    model->SwitchTestByName("Multiple Regression");
    regression = dynamic_cast<vl_CMultipleRegression*>(&model->GetTest());
    ASSERT_NE(regression, nullptr);
    EXPECT_EQ(local.GetLocalStore().GetAttributeCount(), 3);
    EXPECT_EQ(std::string(regression->GetDerivedAttribute(0).GetName()), "__Predicted_");
}

} // namespace

namespace {

// The object's cases outliving the collection they were computed from, as a document
// closing in any order leaves them: the derived columns must not hold on to the
// collection's formula bookkeeping.
TEST(VlMultipleRegressionDerivedLifetime, DerivedColumnsOutliveTheSourceCollection)
{
    qel_RegisterCoreClasses();
    vl_RegisterEngineClasses();
    vl_RegisterStatTestClasses();
    vl_FormulaTest::InstallTexts();
    const std::unique_ptr<vl_CStringListsScope> texts = InstallModelTexts();
    auto collection = std::make_unique<vl_CCollection>();
    vl_CAttributeReference h, w;
    collection->AddAttribute(h, "h", 0);
    collection->AddAttribute(w, "w", 0);
    collection->InsertCases(0, 3, 0);
    const double heights[] = {160, 170, 180};
    const double weights[] = {61, 64, 71};
    for (int32_t i = 0; i < 3; ++i) {
        vl_CDataElement value;
        value.SetReal(heights[i]);
        collection->SetValue(i, h, value);
        value.SetReal(weights[i]);
        collection->SetValue(i, w, value);
    }
    vl_CStatTestNode node(nullptr);
    node.SetUpstream(collection.get());
    vl_CLocalAttributesNode local;
    local.SetUpstream(&node);
    auto model = std::make_unique<vl_CStatModel>(nullptr, kStatLinearModel);
    model->SetTestNode(&node);
    model->SetSharedContext(nullptr, &local, &local.GetLocalStore());
    model->SwitchTestByName("Multiple Regression");
    model->AssignAttribute(1, w, -1, -1, 0);
    model->AssignAttribute(0, h, -1, -1, 0);
    auto& regression = dynamic_cast<vl_CMultipleRegression&>(model->GetTest());
    ExpectRelative(60.3333333333333, local.GetNumber(0, regression.GetDerivedAttribute(0)), 1e-10);

    model.reset();
    node.SetUpstream(nullptr);
    collection.reset();
    // The local columns go last, with the fixture's end.
    EXPECT_EQ(local.GetLocalStore().GetAttributeCount(), 3);
}

} // namespace
