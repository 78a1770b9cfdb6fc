/*
 * Checks a simple linear regression at two levels: the bare fit computed from summed pairs, and
 * the model object that holds a fit as named operands and equation texts. Pairs reach the model
 * either as sums handed to StoreFit or as attributes of a case source, which need an installed
 * engine, a case node and a Recompute. Both routes and the bare fit are held to the same reference
 * numbers for kX and kY. Later tests cover storing and reading back, the two result texts, and a
 * predictor value typed into the verbose text.
 */
#include "vl_CEstimateRegression.h"

#include "qel_CTableControlText.h"
#include "qel_ObjectTestSupport.h"
#include "qel_PinnedLocale.h"
#include "vl_CFormulaValue.h"
#include "vl_EngineConstants.h"
#include "vl_FormulaTestSupport.h"
#include "vl_ResultTextFixtures.h"
#include "vl_SUnivariateStats.h"
#include "vl_StatTestFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The sums of the pairs, as the bivariate engine forms them.
vl_SBivariateStats SumsOf(const std::vector<double>& x, const std::vector<double>& y)
{
    vl_SBivariateStats sums;
    ComputeStatsOfValues(x, sums.mX);
    ComputeStatsOfValues(y, sums.mY);
    // Empty samples have no mean to subtract, so the cross products are then left as the struct
    // was constructed.
    if (!x.empty()) {
        const double mx = sums.mX.GetMean();
        const double my = sums.mY.GetMean();
        double sxy = 0;
        // The loop runs over the length of x and indexes y with it, so y must be at least as long.
        // For x = {1, 3} and y = {2, 8} the means are 2 and 5, and the sum is (-1)(-3) + (1)(3) =
        // 6.
        for (size_t i = 0; i < x.size(); ++i)
            sxy += (x[i] - mx) * (y[i] - my);
        sums.SetSumCrossProducts(sxy);
    }
    return sums;
}

// Several tests share these pairs, and their reference numbers and five-digit texts were worked
// out from them; changing one value means working out those expectations again.
const std::vector<double> kX = {1.2, 2.5, 3.1, 4.8, 5.0, 6.3};
const std::vector<double> kY = {2.9, 4.1, 6.6, 8.2, 9.9, 12.5};

// Reference values from R for f <- lm(y ~ x) on x = c(1.2, 2.5, 3.1, 4.8, 5.0, 6.3),
// y = c(2.9, 4.1, 6.6, 8.2, 9.9, 12.5): coef(summary(f)), cor(x, y), the half-width of
// confint(f, level = c)[2, ] and of predict(f, data.frame(x = 4), interval =
// "prediction", level = c); tolerance 1e-12.
TEST(VlSimpleRegression, FitAgreesWithR)
{
    struct SRow {
        const char* name;
        double confidence;
        double slopeHalfWidth, predictionHalfWidth;
    };
    // The confidence enters through the t quantile with 6 - 2 = 4 degrees of freedom, so the
    // half-widths differ between rows while the line does not: 0.188681 * 2.77645 = 0.52386 at 95
    // percent, 0.188681 * 2.13185 = 0.40224 at 90.
    const SRow rows[] = {
        {"95 percent", 95, 0.523861227497446, 2.37766062862379},
        {"90 percent", 90, 0.402238053340516, 1.8256468174421},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The second argument is the x to predict at: 0.199546 + 1.877848 * 4 = 7.710939.
        const vl_SSimpleRegression fit = vl_SSimpleRegression::Fit(SumsOf(kX, kY), 4.0, row.confidence);
        EXPECT_NEAR(fit.slope, 1.877848161104283, 1e-12);
        EXPECT_NEAR(fit.seSlope, 0.188680563687978, 1e-12);
        EXPECT_NEAR(fit.intercept, 0.199546185118654, 1e-12);
        EXPECT_NEAR(fit.correlation, 0.980400394696247, 1e-12);
        EXPECT_NEAR(fit.rSquared, 0.961184933920556, 1e-12);
        EXPECT_NEAR(fit.predicted, 7.71093882953579, 1e-12);
        EXPECT_NEAR(fit.slopeHalfWidth, row.slopeHalfWidth, 1e-12);
        EXPECT_NEAR(fit.predictionHalfWidth, row.predictionHalfWidth, 1e-12);
    }
}

// Fewer than 2 pairs give nothing; exactly 2 the line but no spread; a confidence of 100
// the domain error in both half-widths.
TEST(VlSimpleRegression, SmallSamplesAndBadConfidence)
{
    const vl_SSimpleRegression one = vl_SSimpleRegression::Fit(SumsOf({1}, {2}), 0, 95);
    vl_ExpectSameValue(kMissingReal, one.slope);
    vl_ExpectSameValue(kMissingReal, one.predicted);

    // Through (1, 2) and (3, 8) the slope is 6 / 2 = 3, the intercept 5 - 3 * 2 = -1 and the
    // prediction at 2 is 5. With 2 - 2 = 0 degrees of freedom no standard error can be formed, so
    // the spread is missing rather than zero.
    const vl_SSimpleRegression two = vl_SSimpleRegression::Fit(SumsOf({1, 3}, {2, 8}), 2, 95);
    EXPECT_EQ(two.slope, 3.0);
    EXPECT_EQ(two.intercept, -1.0);
    EXPECT_EQ(two.predicted, 5.0);
    vl_ExpectSameValue(kMissingReal, two.seSlope);
    vl_ExpectSameValue(kMissingReal, two.predictionHalfWidth);

    // The sample is good here, so the code differs from the one for too few pairs: kNaN7 stands
    // for the impossible confidence, kMissingReal for a missing result.
    const vl_SSimpleRegression hundred = vl_SSimpleRegression::Fit(SumsOf(kX, kY), 4, 100);
    vl_ExpectSameValue(kNaN7, hundred.slopeHalfWidth);
    vl_ExpectSameValue(kNaN7, hundred.predictionHalfWidth);
}

// Holds a model with no data attached. GoogleTest builds a new fixture for each test, so nothing
// stored by one test reaches the next; the model is constructed before SetUp installs the texts.
class VlEstimateRegression : public ::testing::Test {
protected:
    void SetUp() override { vl_FormulaTest::InstallTexts(); }
    vl_CEstimateRegression model;
};

TEST_F(VlEstimateRegression, ExactLineShowsItsEquationAndFullRSquared)
{
    // The points lie on y = 2x, so the residual sum is 8 - 4 * 4 / 2 = 0 and the spreads are true
    // zeros, not missing values. The one remaining degree of freedom is what separates this from a
    // two-point sample.
    model.StoreFit(SumsOf({1, 2, 3}, {2, 4, 6}), 0, 0);
    EXPECT_EQ(model.FindOperand("slope")->GetNumericValue(), 2.0);
    EXPECT_EQ(model.FindOperand("seSlope")->GetNumericValue(), 0.0);
    EXPECT_EQ(model.FindOperand("slopeHalfWidth")->GetNumericValue(), 0.0);
    EXPECT_EQ(model.FindOperand("predictedValueHalfWidth")->GetNumericValue(), 0.0);
    EXPECT_EQ(model.GetSampleCount().GetNumericValue(), 3.0);
    EXPECT_EQ(std::string(model.GetInterceptText()), "0");
    // A zero intercept still gets a sign, and it counts as positive.
    EXPECT_EQ(std::string(model.GetInterceptSign()), "+");
    EXPECT_EQ(std::string(model.GetRSquaredText()), "1");
    EXPECT_EQ(std::string(model.GetPercentText()), "100");
}

TEST_F(VlEstimateRegression, NegativeInterceptShowsItsSignApart)
{
    // The line is y = 2x - 1. The text carries the magnitude and the sign stands alone, so an
    // equation can read "x - 1" instead of "x + -1".
    model.StoreFit(SumsOf({1, 2, 3}, {1, 3, 5}), 0, 0);
    EXPECT_EQ(std::string(model.GetInterceptText()), "1");
    EXPECT_EQ(std::string(model.GetInterceptSign()), "-");
}

TEST_F(VlEstimateRegression, EquationTextsKeepFiveDigits)
{
    model.StoreFit(SumsOf(kX, kY), 0, 0);
    // Five significant digits, not five decimals: 0.199546 gives 0.19955, while 96.1185 percent
    // gives 96.118.
    EXPECT_EQ(std::string(model.GetInterceptText()), "0.19955");
    EXPECT_EQ(std::string(model.GetRSquaredText()), "0.96118");
    EXPECT_EQ(std::string(model.GetPercentText()), "96.118");
}

TEST_F(VlEstimateRegression, SlopeCarriesResponseUnitPerPredictorUnit)
{
    const vl_FormulaTest::SUnits& units = vl_FormulaTest::Units();
    // Metres against hours: 1 m/h and -1 m at 0 h.
    model.StoreFit(SumsOf({1, 2, 3}, {0, 1, 2}), units.h, units.m);
    const vl_COperand& slope = *model.FindOperand("slope");
    // The slope's unit is a quotient, so it must be neither absent nor the plain response unit;
    // the intercept and the prediction keep the response unit.
    EXPECT_NE(slope.GetUnit(), 0);
    EXPECT_NE(slope.GetUnit(), units.m);
    EXPECT_EQ(model.FindOperand("intercept")->GetUnit(), units.m);
    EXPECT_EQ(model.FindOperand("predictedValue")->GetUnit(), units.m);
    const std::string intercept(model.GetInterceptText());
    // With a unit the text is the magnitude, a space and then something for the unit, hence the
    // length above 2. The minus of -1 m is again left out.
    EXPECT_EQ(intercept.substr(0, 2), "1 ");
    EXPECT_GT(intercept.size(), 2u);
}

TEST_F(VlEstimateRegression, ConstantPredictorLeavesTheEquationEmpty)
{
    // With x constant its sum of squares is 0, and so is the cross product, which leaves the slope
    // as 0 / 0. The response does vary, so the predictor alone causes the empty texts.
    model.StoreFit(SumsOf({2, 2, 2}, {1, 3, 5}), 0, 0);
    EXPECT_TRUE(model.GetInterceptText().empty());
    EXPECT_TRUE(model.GetInterceptSign().empty());
}

TEST_F(VlEstimateRegression, KeepsOnlyItsOwnIntervalOperands)
{
    EXPECT_EQ(model.FindOperand("confidence"), nullptr);
    EXPECT_EQ(model.FindOperand("lowerConfidenceBound"), nullptr);
    EXPECT_NE(model.FindOperand("sampleCount"), nullptr);
    EXPECT_EQ(model.GetKind(), kStatLinearModel);
    // The model counts the predictor as role 0 and the response as role 1, and the engine has them
    // the other way round; role 2 passes through unchanged.
    EXPECT_EQ(vl_CEstimateRegression::MapRoleToEngine(0), 1);
    EXPECT_EQ(vl_CEstimateRegression::MapRoleToEngine(1), 0);
    EXPECT_EQ(vl_CEstimateRegression::MapRoleToEngine(2), 2);
    EXPECT_EQ(model.GetIncompleteReason(), 1);
}

// The same pairs as attributes "x" (predictor) and "y" (response) of a source.
TEST_F(VlEstimateRegression, WithDataTheLineIsOfTheTwoAttributes)
{
    vl_CTestSource source(kX);
    vl_CAttributeReference y;
    source.AddAttribute(y, qel_CString("y"), 0);
    for (int32_t i = 0; i < static_cast<int32_t>(kY.size()); ++i)
        source.SetNumber(i, y, kY[static_cast<size_t>(i)]);
    vl_CFakeStatTestNode node;
    node.cases = &source;
    node.active = true;
    // The engine and the node are in place before the attributes are set, and the numbers are read
    // after Recompute.
    model.InstallAnalysisEngine();
    model.SetCaseDataNode(&node);
    model.SetAttribute(0, source.x, 0, 0);
    model.SetAttribute(1, y, 0, 0);
    // Completeness depends on the attributes being set, not on results: it already holds before
    // Recompute, whereas a model with neither attribute reports 1.
    EXPECT_EQ(model.GetIncompleteReason(), 0);
    model.GetPredictorValue().SetNumericValue(4);
    model.Recompute();
    EXPECT_EQ(model.GetSampleCount().GetNumericValue(), 6.0);
    EXPECT_NEAR(model.FindOperand("slope")->GetNumericValue(), 1.877848161104283, 1e-12);
    // No confidence was set, so matching the 95 percent reference also pins the default level.
    EXPECT_NEAR(model.FindOperand("predictedValueHalfWidth")->GetNumericValue(), 2.37766062862379, 1e-12);
    EXPECT_EQ(std::string(model.FindOperand("attribute2")->GetValue().GetString()), "y");
    EXPECT_EQ(std::string(model.GetRSquaredText()), "0.96118");
}

TEST_F(VlEstimateRegression, StoredModelReadsBackAndEveryCutFails)
{
    // Both values differ from the defaults of 95 and 0, so a read that left the fields alone would
    // be noticed.
    model.GetSlopeConfidence().SetNumericValue(90);
    model.GetPredictorValue().SetNumericValue(4);
    const qel_Bytes bytes = qel_WrittenBytes(model);
    vl_CEstimateRegression read;
    qel_ReadObject(read, bytes);
    EXPECT_EQ(read.GetSlopeConfidence().GetNumericValue(), 90.0);
    EXPECT_EQ(read.GetPredictorValue().GetNumericValue(), 4.0);
    EXPECT_EQ(qel_WrittenBytes(read), bytes);
    vl_ExpectEveryCutFails<vl_CEstimateRegression>(bytes, [] { return std::make_unique<vl_CEstimateRegression>(); });
}

} // namespace

namespace {

// The pairs (1, 2), (2, 4), (3, 7) as attributes x and y of an active node, x the
// predictor; the program's words and templates.
class VlEstimateRegressionTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_FormulaTest::InstallTexts();
        strings = vl_ResultTextStrings();
        source.AddAttribute(y, qel_CString("y"), 0);
        const double ys[] = {2, 4, 7};
        for (int32_t i = 0; i < 3; ++i)
            source.SetNumber(i, y, ys[i]);
        node.cases = &source;
        node.active = true;
        model.InstallAnalysisEngine();
        model.SetCaseDataNode(&node);
    }
    // Kept out of SetUp so that a test can look at the incomplete model first.
    void DropBoth()
    {
        model.SetAttribute(0, source.x, 0, 0);
        model.SetAttribute(1, y, 0, 0);
        model.Recompute();
    }
    std::string Verbose() { return vl_TextOf(model.GetVerboseText()); }
    std::string Terse() { return vl_TextOf(model.GetTerseText()); }

    // Members are destroyed in reverse order: the model goes before the node and the source it was
    // given, and the strings and the locale outlast them. Keep the model last.
    qel_CPinnedLocale locale;
    std::unique_ptr<vl_CStringListsScope> strings;
    vl_CTestSource source{{1, 2, 3}};
    vl_CAttributeReference y;
    vl_CFakeStatTestNode node;
    vl_CEstimateRegression model;
};

} // namespace

// R: fit <- lm(y ~ x) for x = 1:3, y = c(2, 4, 7): slope 2.5, intercept -0.66667, r 0.9934,
// r^2 0.98684, SE of the slope 0.288675, qt(0.975, 1) * 0.288675 = 3.66797; at x 0 the
// prediction -0.666667 +/- 9.47065 (predict(interval = "prediction")). Incomplete, the
// hint shows.
TEST_F(VlEstimateRegressionTexts, TextsShowTheLineAndItsIntervals)
{
    EXPECT_EQ(Verbose(), "In order to build a simple regression model, you must drop a response attribute and a "
                         "predictor attribute into their places above.");
    DropBoth();
    // The equation rounds to five digits and the operands to six, so the same intercept appears as
    // 0.66667 and as -0.666667.
    EXPECT_EQ(Verbose(), "Sample count: 3\r\rEquation of least-squares regression line:\r  y = 2.5 x - 0.66667\r"
                         "Correlation coefficient, r = 0.993399\rr-squared = 0.98684, indicating that 98.684% of the "
                         "variation in y is accounted for by x.\r\rThe best estimate for the slope is 2.5 +/- 3.66797 "
                         "at a 95 % confidence level. (The standard error of the slope is 0.288675.)\r\rWhen x = 0 , "
                         "the predicted value for a future observation of y is -0.666667 +/- 9.47065.");
    EXPECT_EQ(Terse(), "Sample count:      3\rEquation:          y = 2.5 x - 0.66667\rr:                 0.993399\r"
                       "r-squared:         0.98684\rSlope:             2.5 +/- 3.66797\rSE Slope:          0.288675\r"
                       "Confidence level:  95 %\r\rWhen x = 0 , the predicted value for a future observation of y "
                       "is -0.666667 +/- 9.47065");
}

// A predictor value typed into the text moves only the prediction (R: predict at x 4:
// 9.33333); undo brings x 0 back.
TEST_F(VlEstimateRegressionTexts, ATypedPredictorValueMovesThePrediction)
{
    DropBoth();
    qel_CControlText& text = model.GetVerboseText();
    vl_CTestTextOwner owner(text);
    // No Recompute follows; committing the typed value must itself renew the prediction, to 2.5 *
    // 4 - 2/3 = 28/3.
    owner.Type(vl_NuggetOf(text, model.GetPredictorValue()), "4");
    EXPECT_EQ(model.GetPredictorValue().GetNumericValue(), 4.0);
    EXPECT_NEAR(model.FindOperand("predictedValue")->GetNumericValue(), 28.0 / 3.0, 1e-12);
    const std::string moved = Verbose();
    EXPECT_NE(moved.find("When x = 4 , the predicted value for a future observation of y is 9.33333 +/- "),
              std::string::npos)
        << moved;
    // The slope and its interval do not depend on the x predicted at, so this sentence must stay
    // as it was.
    EXPECT_NE(moved.find("slope is 2.5 +/- 3.66797 at a 95 %"), std::string::npos) << moved;
    owner.history.Undo();
    EXPECT_EQ(model.GetPredictorValue().GetNumericValue(), 0.0);
    EXPECT_NE(Verbose().find("is -0.666667 +/- 9.47065."), std::string::npos) << Verbose();
    EXPECT_TRUE(vl_NuggetOf(text, model.GetSampleCount())->IsReadOnly());
}
