// The multiple-regression engine over a case-data node: the statistics of R's lm and anova
// (data/least_squares_reference.R), listwise deletion, guards and its layer.

#include "vl_AnalysisTestSupport.h"
#include "vl_CMultivariateAE.h"

#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_CDataElement.h"
#include "vl_EngineConstants.h"

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using Engine = vl_CMultivariateAE;

bool IsNaN7(const vl_CDataElement& value)
{
    return std::bit_cast<uint64_t>(value.GetReal()) == std::bit_cast<uint64_t>(kNaN7);
}

class VlMultivariateAE : public vl_CAnalysisTest {
protected:
    void SetUp() override
    {
        vl_CAnalysisTest::SetUp();
        mX1 = mSource.AddNumbers("x1", {1.2, 2.5, 3.1, 4.8, 5.0, 6.3, 7.7, 8.1, 9.4, 10.0, 11.6, 12.2});
        mX2 = mSource.AddNumbers("x2", {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8});
        mY = mSource.AddNumbers("y", {5.1, 6.0, 9.2, 8.8, 12.9, 19.5, 12.1, 18.4, 18.0, 16.2, 20.9, 25.3});
        mEngine.SetAttributes({{0, mX1}, {0, mX2}, {1, mY}});
        mEngine.SetCaseDataNode(&mSource);
    }

    double Coefficient(int32_t i, int32_t type)
    {
        vl_CDataElement out;
        mEngine.GetCoefficientStatistic(out, i, type);
        return out.GetReal();
    }
    double Model(int32_t type)
    {
        vl_CDataElement out;
        mEngine.GetModelStatistic(out, type);
        return out.GetReal();
    }

    vl_CAnalysisSource mSource;
    vl_CAttributeReference mX1;
    vl_CAttributeReference mX2;
    vl_CAttributeReference mY;
    Engine mEngine{nullptr};
};

TEST_F(VlMultivariateAE, StatisticsMatchLmAndAnova)
{
    // coef(summary(lm(y ~ x1 + x2))), anova(m) and summary(m); relative tolerance 1e-10,
    // p-values 1e-8.
    const struct {
        int32_t i, type;
        double value, tolerance;
    } coefficients[] = {
        {0, Engine::kCoefficient, 1.0180221383541721, 1e-10},
        {1, Engine::kCoefficient, 1.2035952687174507, 1e-10},
        {2, Engine::kStdError, 0.078936615064570628, 1e-10},
        {1, Engine::kT, 21.6691008986729479, 1e-10},
        {0, Engine::kTPValue, 3.5148354740625769e-02, 1e-8},
        {2, Engine::kTPValue, 1.1219589537156907e-07, 1e-8},
        {1, Engine::kStandardized, 0.68374538806594876, 1e-10},
        {1, Engine::kSequentialSS, 361.393277864387, 1e-12},
        {2, Engine::kSequentialMS, 77.747400748557, 1e-11},
        {2, Engine::kSequentialF, 225.28310, 1e-7},
        {2, Engine::kSequentialTPValue, 1.1219589537156907e-07, 1e-8},
        {1, Engine::kNestedRSS, 8.0853388802279483e+01, 1e-10},
    };
    for (const auto& row : coefficients) {
        SCOPED_TRACE(testing::Message() << "coefficient " << row.i << " type " << row.type);
        EXPECT_NEAR(Coefficient(row.i, row.type), row.value, std::abs(row.value) * row.tolerance);
    }
    EXPECT_EQ(Coefficient(0, Engine::kStandardized), 0);
    EXPECT_EQ(Coefficient(0, Engine::kPartialShare), 0);
    EXPECT_EQ(Coefficient(1, Engine::kTermDF), 1);
    EXPECT_EQ(Coefficient(1, Engine::kNestedResidualDF), 10);

    const struct {
        int32_t type;
        double value, tolerance;
    } model[] = {
        {Engine::kModelDF, 2, 0},
        {Engine::kResidualDF, 9, 0},
        {Engine::kTotalDF, 11, 0},
        {Engine::kSST, 442.24666666666661, 1e-12},
        {Engine::kRSS, 3.1059880537224194, 1e-10},
        {Engine::kMSE, 0.345109783747, 1e-11},
        {Engine::kF, 636.23330791305579623, 1e-10},
        {Engine::kFPValue, 2.0389588342866567e-10, 1e-8},
        {Engine::kRSquared, 0.99297679714098674, 1e-12},
        {Engine::kAdjustedRSquared, 0.99141608539453940, 1e-12},
        {Engine::kResidualStdDev, 0.58746045292167148, 1e-10},
    };
    for (const auto& row : model) {
        SCOPED_TRACE(testing::Message() << "model type " << row.type);
        EXPECT_NEAR(Model(row.type), row.value, std::abs(row.value) * row.tolerance);
    }
    vl_CDataElement out;
    mEngine.GetModelStatistic(out, 99);
    EXPECT_TRUE(out.IsEmpty());
}

// The sequential rows of every predictor against the nested least-squares fits, with two
// and with three predictors, over all twelve cases and with empty cells that leave cases
// out. The values are those of sequential() in data/least_squares_reference.R (exact
// rational nested fits; P to 17 digits): the sums of squares are anova(lm(y ~ x1 + x2,
// data = d))'s Sum Sq, and every P, also of a predictor that is not the last one, is taken
// on the full model's n - p residual degrees of freedom.
TEST(VlMultivariateAESequential, RowsMatchNestedFitsOnTheFullModelsDegreesOfFreedom)
{
    struct STerm {
        double ss, nestedRSS;
        int32_t nestedDF;
        double f, p;
    };
    struct SCase {
        const char* what;
        int32_t predictors;
        std::vector<int32_t> emptyCells; // case index, then the column (0..2 predictors, 3 the response)
        int32_t residualDF;
        std::vector<STerm> terms;
    };
    const SCase cases[] = {
        {"y ~ x1 + x2", 2, {}, 9,
         {{361.39327786438718, 80.853388802279482, 10, 44.697356934308053, 9.0001071578002512e-5},
          {77.747400748557076, 3.1059880537224061, 9, 225.2830965973673, 1.1219589537156735e-7}}},
        {"y ~ x1 + x2 + x3", 3, {}, 8,
         {{361.39327786438718, 80.853388802279482, 10, 44.697356934308053, 0.00015499072978865013},
          {77.747400748557076, 3.1059880537224061, 9, 225.2830965973673, 3.8346954200597204e-7},
          {1.5386497316263204, 1.5673383220960857, 8, 7.8535678477820997, 0.023111402553505466}}},
        {"y ~ x1 + x2, cases 4 and 8 empty", 2, {3, 1, 7, 3}, 7,
         {{323.8201869431868, 70.935813056813203, 8, 36.519797037790879, 0.00051947123047957314},
          {69.035047088182051, 1.9007659686311516, 7, 254.23715364879269, 9.2625402659896872e-7}}},
        {"y ~ x1 + x2 + x3, cases 4, 8 and 11 empty", 3, {3, 0, 7, 3, 10, 2}, 5,
         {{279.56528415955993, 69.963604729328957, 7, 27.971071483350216, 0.003221633317446417},
          {68.084005899163781, 1.8795988301651763, 6, 217.33575741749317, 2.5959769141605427e-5},
          {0.61019875882344441, 1.2694000713417319, 5, 2.4034926915455262, 0.18175712785591667}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        vl_CAnalysisSource source;
        vl_CAttributeReference columns[4] = {
            source.AddNumbers("x1", {1.2, 2.5, 3.1, 4.8, 5.0, 6.3, 7.7, 8.1, 9.4, 10.0, 11.6, 12.2}),
            source.AddNumbers("x2", {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8}),
            source.AddNumbers("x3", {2, 7, 1, 8, 2, 8, 1, 8, 2, 8, 4, 5}),
            source.AddNumbers("y", {5.1, 6.0, 9.2, 8.8, 12.9, 19.5, 12.1, 18.4, 18.0, 16.2, 20.9, 25.3}),
        };
        for (size_t k = 0; k + 1 < c.emptyCells.size(); k += 2)
            source.SetValue(c.emptyCells[k], columns[c.emptyCells[k + 1]], vl_CDataElement());
        Engine engine(nullptr);
        std::vector<vl_CAnalysisEngine::SAttributeEntry> roles;
        for (int32_t q = 0; q < c.predictors; ++q)
            roles.push_back({0, columns[q]});
        roles.push_back({1, columns[3]});
        engine.SetAttributes(roles);
        engine.SetCaseDataNode(&source);
        vl_CDataElement out;
        engine.GetModelStatistic(out, Engine::kResidualDF);
        EXPECT_EQ(out.GetReal(), c.residualDF);
        const auto statistic = [&](int32_t i, int32_t kind) {
            vl_CDataElement value;
            engine.GetCoefficientStatistic(value, i, kind);
            return value.GetReal();
        };
        for (size_t t = 0; t < c.terms.size(); ++t) {
            const STerm& term = c.terms[t];
            const auto i = static_cast<int32_t>(t + 1);
            SCOPED_TRACE(testing::Message() << "predictor " << i);
            EXPECT_NEAR(statistic(i, Engine::kSequentialSS), term.ss, term.ss * 1e-10);
            EXPECT_NEAR(statistic(i, Engine::kNestedRSS), term.nestedRSS, term.nestedRSS * 1e-9);
            EXPECT_EQ(statistic(i, Engine::kNestedResidualDF), term.nestedDF);
            EXPECT_NEAR(statistic(i, Engine::kSequentialF), term.f, term.f * 1e-9);
            EXPECT_NEAR(std::abs(statistic(i, Engine::kSequentialT)), std::sqrt(term.f), std::sqrt(term.f) * 1e-9);
            EXPECT_NEAR(statistic(i, Engine::kSequentialTPValue), term.p, term.p * 1e-8);
        }
    }
}

TEST_F(VlMultivariateAE, CasesWithAMissingOrTextValueAreDropped)
{
    const double before = Coefficient(1, Engine::kCoefficient);
    // A 13th case whose predictor is missing and a 14th whose response is a text: neither
    // enters the fit, which stays that of the 12 complete cases.
    mSource.AddNumbers("pad", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    vl_CDataElement value;
    value.SetReal(100);
    mSource.SetValue(12, mY, value);
    mSource.SetValue(12, mX2, value);
    mSource.SetValue(13, mX1, value);
    mSource.SetValue(13, mX2, value);
    mSource.SetText(13, mY, "many");
    EXPECT_NEAR(Coefficient(1, Engine::kCoefficient), before, 1e-12);
    EXPECT_EQ(Model(Engine::kTotalDF), 11);
}

// A node without the block read of plain numbers, whose values all come one by one.
class CValuesOnlySource : public vl_CAnalysisSource {
public:
    bool ReadPlainNumbers(int32_t /*first*/, int32_t /*count*/, const vl_CAttributeReference& /*attribute*/,
                          double* /*numbers*/) const override
    {
        return false;
    }
};

// The numbers read as a block of doubles give the fit the values give, bit for bit: 700
// cases in three blocks, one holding a text response, one a missing predictor and an
// infinite one, so that those blocks come as values and the cases leave the fit either way.
TEST(VlMultivariateAEReads, PlainNumberBlocksFitAsTheirValues)
{
    vl_CAnalysisSource plain;
    CValuesOnlySource values;
    std::vector<double> x1(700), x2(700), y(700);
    for (size_t i = 0; i < 700; ++i) {
        x1[i] = 0.1 * static_cast<double>((i * 7919) % 1000);
        x2[i] = 0.01 * static_cast<double>((i * 104729) % 977) - 3.3;
        y[i] = 2.5 + 0.75 * x1[i] - 1.25 * x2[i] + 0.001 * static_cast<double>((i * 31337) % 1009);
    }
    x2[300] = std::numeric_limits<double>::quiet_NaN();
    x1[301] = std::numeric_limits<double>::infinity();
    Engine engines[2] = {Engine(nullptr), Engine(nullptr)};
    vl_CAnalysisSource* sources[2] = {&plain, &values};
    for (int32_t k = 0; k < 2; ++k) {
        const vl_CAttributeReference a = sources[k]->AddNumbers("x1", x1);
        const vl_CAttributeReference b = sources[k]->AddNumbers("x2", x2);
        const vl_CAttributeReference r = sources[k]->AddNumbers("y", y);
        sources[k]->SetText(550, r, "many");
        engines[k].SetAttributes({{0, a}, {0, b}, {1, r}});
        engines[k].SetCaseDataNode(sources[k]);
    }
    const auto same = [](const vl_CDataElement& a, const vl_CDataElement& b) {
        return std::bit_cast<uint64_t>(a.GetReal()) == std::bit_cast<uint64_t>(b.GetReal());
    };
    vl_CDataElement fromPlain, fromValues;
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t type = Engine::kCoefficient; type <= Engine::kSequentialShare; ++type) {
            SCOPED_TRACE(testing::Message() << "coefficient " << i << " type " << type);
            engines[0].GetCoefficientStatistic(fromPlain, i, type);
            engines[1].GetCoefficientStatistic(fromValues, i, type);
            EXPECT_TRUE(same(fromPlain, fromValues)) << fromPlain.GetReal() << " " << fromValues.GetReal();
        }
    for (int32_t type = Engine::kModelDF; type <= Engine::kResidualStdDev; ++type) {
        SCOPED_TRACE(testing::Message() << "model type " << type);
        engines[0].GetModelStatistic(fromPlain, type);
        engines[1].GetModelStatistic(fromValues, type);
        EXPECT_TRUE(same(fromPlain, fromValues)) << fromPlain.GetReal() << " " << fromValues.GetReal();
    }
    engines[0].GetModelStatistic(fromPlain, Engine::kTotalDF);
    EXPECT_EQ(fromPlain.GetReal(), 696);
    engines[0].GetCoefficientStatistic(fromPlain, 1, Engine::kCoefficient);
    EXPECT_NEAR(fromPlain.GetReal(), 0.75, 0.01);
}

TEST_F(VlMultivariateAE, TooFewCasesGiveTheDomainErrorValue)
{
    vl_CAnalysisSource small;
    const vl_CAttributeReference x = small.AddNumbers("x", {1, 3});
    const vl_CAttributeReference y = small.AddNumbers("y", {2, 5});
    Engine engine(nullptr);
    engine.SetAttributes({{0, x}, {1, y}});
    engine.SetCaseDataNode(&small);
    // n = p = 2: the line exists, nothing that needs residual degrees of freedom does.
    vl_CDataElement out;
    engine.GetCoefficientStatistic(out, 1, Engine::kCoefficient);
    EXPECT_NEAR(out.GetReal(), 1.5, 1e-14);
    engine.GetModelStatistic(out, Engine::kRSquared);
    EXPECT_DOUBLE_EQ(out.GetReal(), 1);
    for (const int32_t type : {Engine::kStdError, Engine::kT, Engine::kTPValue}) {
        engine.GetCoefficientStatistic(out, 1, type);
        EXPECT_TRUE(IsNaN7(out)) << type;
    }
    for (const int32_t type : {Engine::kMSE, Engine::kF, Engine::kFPValue, Engine::kResidualStdDev}) {
        engine.GetModelStatistic(out, type);
        EXPECT_TRUE(IsNaN7(out)) << type;
    }
    engine.GetModelStatistic(out, Engine::kAdjustedRSquared);
    EXPECT_EQ(out.GetReal(), 0);

    // One case, one predictor: no fit at all.
    vl_CAnalysisSource one;
    const vl_CAttributeReference x1 = one.AddNumbers("x", {1});
    const vl_CAttributeReference y1 = one.AddNumbers("y", {2});
    Engine single(nullptr);
    single.SetAttributes({{0, x1}, {1, y1}});
    single.SetCaseDataNode(&one);
    single.GetCoefficientStatistic(out, 0, Engine::kCoefficient);
    EXPECT_TRUE(IsNaN7(out));
    single.GetModelStatistic(out, Engine::kRSquared);
    EXPECT_TRUE(IsNaN7(out));
}

TEST_F(VlMultivariateAE, WithoutAResponseEveryStatisticIsEmpty)
{
    Engine engine(nullptr);
    engine.SetAttributes({{0, mX1}});
    engine.SetCaseDataNode(&mSource);
    EXPECT_FALSE(engine.HasActiveNode());
    vl_CDataElement out;
    out.SetReal(5);
    engine.GetModelStatistic(out, Engine::kRSquared);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_TRUE(engine.IsValidPredictorIndex(0));
    EXPECT_FALSE(engine.IsValidPredictorIndex(1));
}

TEST_F(VlMultivariateAE, ValueChangesRefitAtTheNextQuery)
{
    ASSERT_NEAR(Model(Engine::kRSquared), 0.99297679714098674, 1e-12);
    // Response = x1 exactly: a perfect fit after the change notification.
    for (int32_t i = 0; i < 12; ++i) {
        vl_CDataElement value;
        value.SetReal(mSource.GetNumber(i, mX1));
        mSource.SetValue(i, mY, value);
    }
    EXPECT_NEAR(Model(Engine::kRSquared), 1, 1e-12);
    EXPECT_NEAR(Coefficient(1, Engine::kCoefficient), 1, 1e-12);
}

// After one value of the response or of a predictor changes, or a case leaves the fit
// through a missing value, the refit gives what an engine that never fitted before gives
// on the changed cases.
TEST_F(VlMultivariateAE, RefitAfterOneChangeEqualsAFirstFit)
{
    const struct {
        const char* what;
        vl_CAttributeReference* attribute;
        int32_t i;
        double value;
    } rows[] = {
        {"response", &mY, 3, 9.3},
        {"first predictor", &mX1, 5, 6.8},
        {"second predictor", &mX2, 0, 4},
        {"a missing response", &mY, 8, std::numeric_limits<double>::quiet_NaN()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(std::isfinite(Model(Engine::kRSS)));
        vl_CDataElement value;
        if (!std::isnan(row.value))
            value.SetReal(row.value);
        mSource.SetValue(row.i, *row.attribute, value);
        Engine fresh(nullptr);
        fresh.SetAttributes({{0, mX1}, {0, mX2}, {1, mY}});
        fresh.SetCaseDataNode(&mSource);
        const auto same = [](const vl_CDataElement& a, const vl_CDataElement& b) {
            return std::bit_cast<uint64_t>(a.GetReal()) == std::bit_cast<uint64_t>(b.GetReal());
        };
        for (int32_t type : {Engine::kRSS, Engine::kResidualDF, Engine::kSST}) {
            vl_CDataElement expected;
            fresh.GetModelStatistic(expected, type);
            vl_CDataElement actual;
            mEngine.GetModelStatistic(actual, type);
            EXPECT_TRUE(same(expected, actual)) << type << ": " << expected.GetReal() << " " << actual.GetReal();
        }
        for (int32_t i = 0; i < 3; ++i) {
            for (int32_t type : {Engine::kCoefficient, Engine::kStdError, Engine::kStandardized}) {
                vl_CDataElement expected;
                fresh.GetCoefficientStatistic(expected, i, type);
                vl_CDataElement actual;
                mEngine.GetCoefficientStatistic(actual, i, type);
                EXPECT_TRUE(same(expected, actual)) << i << "/" << type;
            }
        }
    }
}

TEST_F(VlMultivariateAE, ABatchOfChangesGivesOneRefit)
{
    // Each refit reads the response and the predictor of every case once.
    vl_CReadCountingSource counting({1, 2, 3, 4, 5, 6});
    const auto y = counting.AddNumbers("y", {2, 1, 4, 3, 6, 5});
    Engine engine(nullptr);
    engine.SetAttributes({{0, counting.x}, {1, y}});
    engine.SetCaseDataNode(&counting);
    // A user that asks for R² at every code the engine passes on, as a table that
    // redraws does.
    struct CEagerUser : qel_MReceiver {
        explicit CEagerUser(Engine& engine) : engine(engine)
        {
            for (const char* code : {"NSbg", "NSen", "Ccvl"})
                ListenTo(&engine, vl_CNotificationRecorder::CodeOf(code));
        }
        void ReceiveNotification(qel_CNotification& /*notification*/) override
        {
            vl_CDataElement out;
            engine.GetModelStatistic(out, Engine::kRSquared);
            rSquared.push_back(out.GetReal());
        }
        Engine& engine;
        std::vector<double> rSquared;
    } user(engine);
    vl_CDataElement before;
    engine.GetModelStatistic(before, Engine::kRSquared);
    EXPECT_LT(before.GetReal(), 1);
    const int32_t reads = counting.reads;
    counting.BeginChangeBatch();
    for (int32_t i = 0; i < 6; ++i)
        counting.SetNumber(i, y, 2.0 * (i + 1) + 1);
    counting.EndChangeBatch();
    // Six changes and their codes: one refit when the batch begins (the start of a batch
    // marks the fit stale, and the user asks at 'NSbg') and one at its end, never one per
    // change.
    EXPECT_EQ(counting.reads - reads, 2 * 12);
    EXPECT_NEAR(user.rSquared.back(), 1, 1e-12);
}

TEST_F(VlMultivariateAE, LayerKeepsItsFlagByte)
{
    std::vector<unsigned char> buffer(64);
    qel_CMemorySink sink(buffer.data(), 64, 0);
    qel_CWriteStream writer(sink, true);
    mEngine.WriteLayer(writer);
    EXPECT_EQ(sink.GetPosition(), 1);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(mEngine.GetLayerSize(), 1);
    buffer[0] = 1;
    qel_CMemorySink in(buffer.data(), 64, 1);
    qel_CReadStream reader(in, true);
    mEngine.ReadLayer(reader);
    std::vector<unsigned char> again(8);
    qel_CMemorySink out(again.data(), 8, 0);
    qel_CWriteStream rewriter(out, true);
    mEngine.WriteLayer(rewriter);
    EXPECT_EQ(again[0], 1);
}

} // namespace
