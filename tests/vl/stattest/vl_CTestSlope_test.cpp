/*
 * Checks a test of a regression slope against lines fitted in R, first from sums handed over
 * directly, then over attributes of case data. StoreFit takes the sums of the pairs with the units
 * of predictor and response, and leaves line, t, P-value and the two pieces of equation text ready
 * to read. With data, the test needs a node and both attributes, role 0 for the predictor and role
 * 1 for the response, before it counts as complete. Other tests cover units, notifications, stored
 * bytes, creation from the menu with undo, and the sentences shown.
 */
#include "vl_CTestSlope.h"

#include "qel_HistoryOwner.h"
#include "qel_CTableControlText.h"
#include "qel_ObjectTestSupport.h"
#include "qel_PinnedLocale.h"
#include "vl_CCreateStatTestCommand.h"
#include "vl_COperand.h"
#include "vl_EngineConstants.h"
#include "vl_FormulaTestSupport.h"
#include "vl_NotificationRecorder.h"
#include "vl_SUnivariateStats.h"
#include "vl_StatModelFixture.h"
#include "vl_ResultTextFixtures.h"
#include "vl_StatTestFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The sums of the pairs, as the bivariate engine forms them.
vl_SBivariateStats SumsOf(const std::vector<double>& x, const std::vector<double>& y)
{
    // x and y must be equally long, since y is indexed by the length of x. The means have to be
    // computed before the cross products, which are sums of deviations from them. For (1,2),
    // (2,4), (3,7) the means are 2 and 13/3, so sxy = 7/3 + 0 + 8/3 = 5; divided by the 2 of x,
    // this gives the slope 2.5.
    vl_SBivariateStats sums;
    ComputeStatsOfValues(x, sums.mX);
    ComputeStatsOfValues(y, sums.mY);
    // Without pairs there is no mean to subtract, so the cross products are left as constructed.
    if (!x.empty()) {
        double sxy = 0;
        for (size_t i = 0; i < x.size(); ++i)
            sxy += (x[i] - sums.mX.GetMean()) * (y[i] - sums.mY.GetMean());
        sums.SetSumCrossProducts(sxy);
    }
    return sums;
}

std::string Text(const vl_COperand& operand)
{
    return std::string(operand.GetValue().GetString());
}

class VlTestSlope : public ::testing::Test {
protected:
    void SetUp() override { vl_FormulaTest::InstallTexts(); }
    vl_CTestSlope test;
};

// Lines from R: f <- lm(y ~ x); coef(summary(f))[2, ] and the P-value of its t by the
// alternative (pt(t, df), 2 * pt(-abs(t), df), pt(t, df, lower.tail = FALSE)); tolerance
// 1e-12 relative. Rows: the three points of the worked example, seven noisy pairs under
// each alternative, two pairs (a line without spread), one pair, none, and a constant
// predictor.
TEST_F(VlTestSlope, LineAndStatisticAgreeWithR)
{
    // df is n - 2 and is expected even where it makes no sense for a t, such as -1 for one pair.
    // interceptText holds the intercept without its sign, to five significant digits, and sign
    // holds "+" or "-"; both are empty when there is no line.
    struct SRow {
        const char* name;
        std::vector<double> x, y;
        int32_t choice;
        double n, df, slope, intercept, t, p;
        const char* interceptText;
        const char* sign;
    };
    const std::vector<double> x7 = {3.1, 1.4, 4.7, 2.2, 5.9, 3.8, 2.6};
    const std::vector<double> y7 = {5.2, 3.9, 6.1, 5.5, 7.4, 4.8, 4.1};
    const double m = kMissingReal;
    // The alternative changes nothing but P: for the seven pairs, less and greater add up to 1 and
    // two-sided is twice the smaller one. Two pairs lie exactly on their line, 3 x - 1, so slope
    // and intercept exist while t and P are missing. The rows without a line come last, after
    // values have been stored, so they also show that old results are cleared.
    const SRow rows[] = {
        {"(1,2), (2,4), (3,7)", {1, 2, 3}, {2, 4, 7}, 1, 3, 1, 2.5, -0.666666666666667, 8.66025403784437,
         0.0731863950403275, "0.66667", "-"},
        {"seven pairs, less", x7, y7, 0, 7, 5, 0.675510612735282, 2.998628354024829, 3.8142998152387,
         0.993777349248229, "2.9986", "+"},
        {"seven pairs, two-sided", x7, y7, 1, 7, 5, 0.675510612735282, 2.998628354024829, 3.8142998152387,
         0.0124453015035415, "2.9986", "+"},
        {"seven pairs, greater", x7, y7, 2, 7, 5, 0.675510612735282, 2.998628354024829, 3.8142998152387,
         0.00622265075177076, "2.9986", "+"},
        // coef(lm(c(2, 8) ~ c(1, 3))): the line, but no degrees of freedom for t.
        {"two pairs", {1, 3}, {2, 8}, 1, 2, 0, 3, -1, m, m, "1", "-"},
        {"one pair", {1}, {2}, 1, 1, -1, m, m, m, m, "", ""},
        {"no pairs", {}, {}, 1, 0, -2, m, m, m, m, "", ""},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The alternative is set before the fit, because StoreFit is the last step before P is
        // read.
        test.GetChoice().SetIntegerValue(row.choice);
        test.StoreFit(SumsOf(row.x, row.y), 0, 0);
        EXPECT_EQ(test.GetSampleCount().GetNumericValue(), row.n);
        EXPECT_EQ(test.GetDF().GetNumericValue(), row.df);
        vl_ExpectSameValue(row.slope, test.GetSlope().GetNumericValue(), 1e-12 * std::fabs(row.slope));
        vl_ExpectSameValue(row.intercept, test.GetIntercept().GetNumericValue(), 1e-12 * std::fabs(row.intercept));
        vl_ExpectSameValue(row.t, test.GetTValue().GetNumericValue(), 1e-12 * std::fabs(row.t));
        vl_ExpectSameValue(row.p, test.GetPValue().GetNumericValue(), 1e-12 * std::fabs(row.p));
        EXPECT_EQ(std::string(test.GetInterceptText()), row.interceptText);
        EXPECT_EQ(std::string(test.GetInterceptSign()), row.sign);
    }
}

TEST_F(VlTestSlope, ConstantPredictorHasNoFiniteSlope)
{
    // The x values have no spread, so the slope would be 0 / 0. Its exact value is left open here;
    // it only must not be finite, and no equation text may appear.
    test.StoreFit(SumsOf({2, 2, 2, 2}, {1, 3, 5, 4}), 0, 0);
    EXPECT_FALSE(std::isfinite(test.GetSlope().GetNumericValue()));
    EXPECT_TRUE(std::isnan(test.GetTValue().GetNumericValue()));
    EXPECT_TRUE(std::isnan(test.GetPValue().GetNumericValue()));
    EXPECT_TRUE(test.GetInterceptText().empty());
}

TEST_F(VlTestSlope, SlopeCarriesResponseUnitPerPredictorUnit)
{
    // The predictor's unit is passed before the response's. The slope needs a unit that is neither
    // of the two, the intercept has that of the response, and t, a ratio, has none.
    const vl_FormulaTest::SUnits& units = vl_FormulaTest::Units();
    // Metres against seconds: 2 m/s and 1 m at 0 s.
    test.StoreFit(SumsOf({1, 2, 3, 4}, {3, 5.5, 6.5, 9}), units.s, units.m);
    const vl_COperand& slope = test.GetSlope();
    EXPECT_NE(slope.GetUnit(), 0);
    EXPECT_NE(slope.GetUnit(), units.m);
    EXPECT_NE(slope.GetUnit(), units.s);
    // The means are 2.5 and 6, so the slope is 9.5 / 5 = 1.9 and the intercept 6 - 1.9 * 2.5 =
    // 1.25.
    EXPECT_NEAR(slope.GetNumericValue(), 1.9, 1e-12);
    EXPECT_EQ(test.GetIntercept().GetUnit(), units.m);
    EXPECT_EQ(test.GetTValue().GetUnit(), 0);
    // Only the number and the space are compared; the size check then shows that something follows
    // them, without fixing how the unit is written.
    const std::string intercept(test.GetInterceptText());
    EXPECT_EQ(intercept.substr(0, 5), "1.25 ");
    EXPECT_GT(intercept.size(), 5u);
}

// Each text tells its nuggets only when it changes.
TEST_F(VlTestSlope, EquationTextsNotifyOnlyWhenTheyChange)
{
    // Both recorders are attached before the first fit, so the change it makes is the one entry
    // counted. The equal second fit must add nothing.
    vl_CNotificationRecorder text(&test.GetInterceptTextNotifier(), {"NVvc"});
    vl_CNotificationRecorder sign(&test.GetInterceptSignNotifier(), {"NVvc"});
    test.StoreFit(SumsOf({1, 2, 3}, {2, 4, 7}), 0, 0);
    test.StoreFit(SumsOf({1, 2, 3}, {2, 4, 7}), 0, 0);
    EXPECT_EQ(text.log.size(), 1u);
    EXPECT_EQ(sign.log.size(), 1u);
    // Raising each y by 2 keeps the slope at 2.5 and lifts the intercept from -0.66667 to 1.3333,
    // so number and sign both change and each notifies once more.
    test.StoreFit(SumsOf({1, 2, 3}, {4, 6, 9}), 0, 0);
    EXPECT_EQ(std::string(test.GetInterceptText()), "1.3333");
    EXPECT_EQ(std::string(test.GetInterceptSign()), "+");
    EXPECT_EQ(text.log.size(), 2u);
    EXPECT_EQ(sign.log.size(), 2u);
}

TEST_F(VlTestSlope, AnswersOfItsKind)
{
    EXPECT_EQ(test.GetMenuNameIndex(), 11);
    EXPECT_EQ(test.GetHintTextID(), 13359);
    EXPECT_EQ(test.GetRoleCount(), 2);
    // Roles 0 and 1 trade places between the test and the engine; 3 passes through unchanged.
    EXPECT_EQ(vl_CTestSlope::MapRoleToEngine(0), 1);
    EXPECT_EQ(vl_CTestSlope::MapEngineToRole(1), 0);
    EXPECT_EQ(vl_CTestSlope::MapRoleToEngine(3), 3);
    // Before a fit the values are missing rather than 0, and X and Y stand in for the attribute
    // names.
    vl_ExpectSameValue(kMissingReal, test.GetSlope().GetNumericValue());
    vl_ExpectSameValue(kMissingReal, test.GetSampleCount().GetNumericValue());
    EXPECT_EQ(Text(test.GetPredictorAttribute()), "X");
    EXPECT_EQ(Text(test.GetResponseAttribute()), "Y");
    // Typed values never complete it.
    EXPECT_EQ(test.GetIncompleteReason(), 1);
}

// The seven pairs as attributes "x" (predictor) and "y" (response) of a source.
TEST_F(VlTestSlope, WithBothAttributesTheLineIsOfTheData)
{
    vl_CTestSource source({3.1, 1.4, 4.7, 2.2, 5.9, 3.8, 2.6});
    vl_CAttributeReference y;
    vl_AddNumbers(source, y, "y", {5.2, 3.9, 6.1, 5.5, 7.4, 4.8, 4.1});
    vl_CFakeStatTestNode node;
    node.cases = &source;
    node.active = true;
    test.InstallAnalysisEngine();
    test.SetCaseDataNode(&node);
    // The response is assigned first to show that one attribute is not enough, whichever role it
    // fills.
    test.SetAttribute(1, y, 0, 0);
    EXPECT_EQ(test.GetIncompleteReason(), 1);
    test.SetAttribute(0, source.x, 0, 0);
    EXPECT_EQ(test.GetIncompleteReason(), 0);
    // The data path must arrive at the same line as the sums of these seven pairs did. The choice
    // is left at its initial two-sided setting, hence P = 0.01245.
    test.Recompute();
    EXPECT_EQ(test.GetSampleCount().GetNumericValue(), 7.0);
    EXPECT_NEAR(test.GetSlope().GetNumericValue(), 0.675510612735282, 1e-12);
    EXPECT_NEAR(test.GetPValue().GetNumericValue(), 0.0124453015035415, 1e-14);
    EXPECT_EQ(Text(test.GetPredictorAttribute()), "x");
    EXPECT_EQ(Text(test.GetResponseAttribute()), "y");
}

TEST_F(VlTestSlope, StoresNothingOfItsOwn)
{
    // A fit is stored first, so the short byte string shows that neither the line nor its
    // statistics are written, only the choice.
    test.StoreFit(SumsOf({1, 2, 3}, {2, 4, 7}), 0, 0);
    const qel_Bytes bytes = qel_WrittenBytes(test);
    EXPECT_EQ(bytes, qel_HexBytes("0000 0004 'STts' 0000 'StHy' 0011 'TTst' 0000 'TsSl' 0000"
                                  "'NVnc' 06 'choice' 0002 00000001"));
    vl_CTestSlope read;
    qel_ReadObject(read, bytes);
    EXPECT_EQ(qel_WrittenBytes(read), bytes);
    vl_ExpectEveryCutFails<vl_CTestSlope>(bytes, [] { return std::make_unique<vl_CTestSlope>(); });
}

} // namespace

namespace {

using VlTestSlopeFromTheMenu = vl_CStatModelFixture;

// Made from the menu over the fixture's cases: weight on height, 0.5 kg per cm (R:
// coef(lm(c(60, 65, 70) ~ c(160, 170, 180)))); it needs both attributes; undo gives the
// empty test back.
TEST_F(VlTestSlopeFromTheMenu, ComputesOverTheObjectsCasesAndUndoes)
{
    std::unique_ptr<vl_CStatModel> model = MakeModel(kStatHypothesisTest);
    // Declared after the model, so the history goes first and its command never outlives the model
    // it refers to. The command created next is not deleted here: it is undone later through
    // target.history.
    CHistoryOwner target;
    (new vl_CCreateStatTestCommand(&target, *model, "Test Slope"))->Do(true);
    // The cast both checks the kind of test made and gives access to the slope. The pointer is
    // good only until the undo below, which puts another test in its place.
    auto* test = dynamic_cast<vl_CTestSlope*>(&model->GetTest());
    ASSERT_NE(test, nullptr);
    model->AssignAttribute(0, height, -1, -1, 0);
    EXPECT_EQ(test->GetIncompleteReason(), 1);
    model->AssignAttribute(1, weight, -1, -1, 0);
    EXPECT_EQ(test->GetIncompleteReason(), 0);
    // The means are 170 and 65, so the intercept is 65 - 0.5 * 170 = -20, shown as sign "-" and
    // text "20".
    EXPECT_NEAR(test->GetSlope().GetNumericValue(), 0.5, 1e-12);
    EXPECT_NEAR(test->GetIntercept().GetNumericValue(), -20.0, 1e-10);
    EXPECT_EQ(std::string(test->GetInterceptSign()), "-");
    EXPECT_EQ(std::string(test->GetInterceptText()), "20");
    // One step is enough although two attributes were assigned since: they were assigned on the
    // model directly, not by commands of this history. The test is fetched anew afterwards.
    target.history.Undo();
    EXPECT_EQ(model->GetTest().GetClassID(), qel_FourChar("TsNl"));
}

} // namespace

namespace {

// The pairs (1, 2), (2, 4), (3, 7) as "x" (predictor) and "y" (response) of an active node.
class VlTestSlopeTexts : public VlTestSlope {
protected:
    void SetUp() override
    {
        // The base installs its texts first. The attributes are left unassigned here, so that a
        // test can still see the hint.
        VlTestSlope::SetUp();
        texts = vl_ResultTextStrings();
        vl_AddNumbers(source, y, "y", {2, 4, 7});
        node.cases = &source;
        node.active = true;
        test.InstallAnalysisEngine();
        test.SetCaseDataNode(&node);
    }
    std::string Verbose() { return vl_TextOf(test.GetVerboseText()); }
    std::string Terse() { return vl_TextOf(test.GetTerseText()); }

    // The string scope in texts is held by pointer because it is created only in SetUp; it is
    // released before the locale.
    qel_CPinnedLocale locale;
    std::unique_ptr<vl_CStringListsScope> texts;
    vl_CTestSource source{{1, 2, 3}};
    vl_CAttributeReference y;
    vl_CFakeStatTestNode node;
};

} // namespace

// R: summary(lm(y ~ x)) for x = 1:3, y = c(2, 4, 7): slope 2.5, t 8.660, df 1, P 0.0732;
// the equation y = 2.5 x - 0.66667. Without both attributes the hint shows.
TEST_F(VlTestSlopeTexts, TextsShowTheLineAndTheTest)
{
    // This must be read before the attributes are assigned, as the hint gives way to the results
    // afterwards.
    EXPECT_EQ(Verbose(), "In order to test regression parameters, you must drop a response attribute and a predictor "
                         "attribute into their places above.");
    test.SetAttribute(1, y, 0, 0);
    test.SetAttribute(0, source.x, 0, 0);
    test.Recompute();
    // The intercept text has no sign of its own, so the minus in "2.5 x - 0.66667" comes from the
    // separate sign text. The numbers are rounded for display: t 8.66025 to 8.66 and P 0.0731864
    // to 0.073.
    EXPECT_EQ(Verbose(), "Sample count: 3\r\rEquation of least-squares regression line:\r  y = 2.5 x - 0.66667\r"
                         "Alternative hypothesis: The slope of the least squares regression line is not equal to  0.\r\r"
                         "The test statistic, Student's t, is 8.66. There are 1 degrees of freedom (two less than the "
                         "sample size).\r\rIf it were true that the slope of the regression line were equal to 0 (the "
                         "null hypothesis), and the sampling process were performed repeatedly, the probability of "
                         "getting a value for Student's t with an absolute value this great or greater  would be "
                         "0.073.");
    EXPECT_EQ(Terse(), "Sample count:  3\rEquation:      y = 2.5 x - 0.66667\r\rHo: Slope = 0\rHa: Slope is not equal "
                       "to  0\r\rStudent's t:  8.66\rDF:           1\rP-value:      0.073");
    // A changed value moves the equation's live texts: (3, 6.5) gives y = 2.25 x - 0.33333.
    source.SetNumber(2, y, 6.5);
    // Case index 2 is the third pair. The means are now 2 and 4.16667 and the cross products 4.5,
    // so the slope is 4.5 / 2 = 2.25 and the intercept 4.16667 - 4.5 = -0.33333.
    test.Recompute();
    EXPECT_NE(Verbose().find("  y = 2.25 x - 0.33333\r"), std::string::npos) << Verbose();
}
