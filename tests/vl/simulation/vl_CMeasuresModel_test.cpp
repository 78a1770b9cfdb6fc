// Collections of measures: one case per item after the source ran again, runs that
// accumulate, the progress window and its Stop, a busy source, and a sampling
// distribution checked against the same computation done directly.
#include "vl_CMeasuresModel.h"

#include "vl_SimulationLayerTestSupport.h"

#include "qel_ExpectThrow.h"
#include "vl_CComplexThing.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_CSamplerModel.h"
#include "vl_CSimulationSpec.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <stdexcept>

namespace {

class VlMeasuresModel : public vl_CSimulationLayerTest {
protected:
    // A measure of the collection, computed by the typed formula.
    static void AddMeasure(vl_CCollection& collection, const char* name, const char* typed)
    {
        vl_CAttributeReference ref;
        collection.GetThing()->AddAttribute(ref, name, 0);
        collection.GetThing()->SetAttributeFormula(ref, vl_CollectionTest::TypedFormula(typed));
    }

    // Five cases of random numbers r and the measure m, their mean.
    vl_CCollectionComponent& AddRandomSource()
    {
        vl_CCollectionComponent& source = AddCollection("Draws", Range(5));
        vl_CollectionTest::SetAttributeFormula(Cases(source), "r", "random()");
        AddMeasure(Cases(source), "m", "mean(r)");
        return source;
    }

    // The largest distance between the empirical distribution functions of two samples.
    static double KolmogorovDistance(std::vector<double> a, std::vector<double> b)
    {
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        size_t i = 0, j = 0;
        double d = 0;
        while (i < a.size() && j < b.size()) {
            const double x = std::min(a[i], b[j]);
            while (i < a.size() && a[i] == x)
                ++i;
            while (j < b.size() && b[j] == x)
                ++j;
            d = std::max(d, std::abs(static_cast<double>(i) / a.size() - static_cast<double>(j) / b.size()));
        }
        return d;
    }
};

} // namespace

// Five items by default: a "Collecting Measures" window over five steps, five cases added
// in one batch, each holding a fresh value of the measure; a second run adds five more,
// and with "Replace existing cases" on each run leaves five.
TEST_F(VlMeasuresModel, CollectsCountItemsPerRun)
{
    vl_CCollectionComponent& source = AddRandomSource();
    vl_CMeasuresModel& model = Derive<vl_CMeasuresModel>(source);
    model.SetAnimate(false);
    EXPECT_FALSE(model.GetReplaceExistingCases());
    EXPECT_EQ(model.GetCount(), 5);
    CStoppingProgressUI ui(0);
    const qel_StInstalled<vl_MSimulationRunUI> installed(&ui);
    vl_CRunRecorder run(&model, Destination(model).AsNotifier());
    model.Regenerate(0, 0, true);
    EXPECT_EQ(ui.titles, (std::vector<std::string>{"Collecting Measures"}));
    EXPECT_EQ(ui.stepCounts, (std::vector<int32_t>{5}));
    EXPECT_EQ(ui.steps, 5);
    EXPECT_EQ(ui.busyCalls, (std::vector<bool>{true, false}));
    EXPECT_EQ(run.log.front(), "NSbg");
    EXPECT_EQ(run.log.back(), "NSen");
    EXPECT_EQ(std::count(run.log.begin(), run.log.end(), "NSbg"), 1) << "one batch around the run";
    const std::vector<double> first = Column(Destination(model), "m");
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(std::set<double>(first.begin(), first.end()).size(), 5u);
    for (double m : first)
        EXPECT_TRUE(m > 0 && m < 1) << m;

    model.Regenerate(0, 0, true);
    EXPECT_EQ(Destination(model).GetCaseCount(), 10);
    model.SetReplaceExistingCases(true);
    model.Regenerate(0, 0, true);
    EXPECT_EQ(Destination(model).GetCaseCount(), 5);
}

// Animated: 'sbeg', one 'sfch' per item, 'scom'; no progress window.
TEST_F(VlMeasuresModel, AnnouncesAnimatedRuns)
{
    vl_CCollectionComponent& source = AddRandomSource();
    vl_CMeasuresModel& model = Derive<vl_CMeasuresModel>(source);
    model.SetCount(3);
    CStoppingProgressUI ui(0);
    const qel_StInstalled<vl_MSimulationRunUI> installed(&ui);
    vl_CNotificationRecorder notices(&model, {"sbeg", "sfch", "scom"});
    model.Regenerate(0, 0, true);
    EXPECT_EQ(notices.log, (std::vector<std::string>{"sbeg", "sfch", "sfch", "sfch", "scom"}));
    EXPECT_TRUE(ui.titles.empty());
    EXPECT_EQ(Destination(model).GetCaseCount(), 3);
}

// The stop modes, and Stop in the progress window, which ends the run after the current
// item and keeps what was collected.
TEST_F(VlMeasuresModel, StopsByModeOrByTheUser)
{
    vl_CCollectionComponent& source = AddRandomSource();
    struct SRow {
        const char* name;
        int32_t mode;
        int stopAt;
        int32_t cases;
    };
    const SRow rows[] = {
        {"empty condition: one item", 1, 0, 1},
        {"mode 2: none", 2, 0, 0},
        {"Stop at the third step", 0, 3, 3},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CMeasuresModel& model = Derive<vl_CMeasuresModel>(source);
        model.SetAnimate(false);
        model.SetStopMode(row.mode);
        CStoppingProgressUI ui(row.stopAt);
        const qel_StInstalled<vl_MSimulationRunUI> installed(&ui);
        model.Regenerate(0, 0, true);
        EXPECT_EQ(Destination(model).GetCaseCount(), row.cases);
        EXPECT_EQ(vl_CCollectionOrigin::IsCancelled(), row.stopAt != 0);
    }
}

// A source held busy by a propagation cannot make new values: the run records nothing
// rather than the last values again, and says how many items it skipped.
TEST_F(VlMeasuresModel, NeverRecordsABusySourcesValuesAgain)
{
    vl_CCollectionComponent& population = AddCollection("Population", Range(20));
    AddMeasure(Cases(population), "avg", "mean(x)");
    vl_CCollectionComponent* sampleComponent = nullptr;
    vl_CSamplerModel& sample = Derive<vl_CSamplerModel>(population, &sampleComponent);
    sample.SetAnimate(false);
    sample.SetCount(4);
    vl_CMeasuresModel& model = Derive<vl_CMeasuresModel>(*sampleComponent);
    model.SetAnimate(false);
    model.SetRerunOnSourceChange(true);
    vl_CNotificationRecorder notices(&model, {"MSbz"});
    // A propagation through the sample (from a collection downstream of it, say) draws a
    // new sample; the measures collection hears it while the sample is still busy.
    sampleComponent->GetCollectionContent()->ForwardToSources(nullptr, nullptr, true);
    EXPECT_EQ(Cases(*sampleComponent).GetCaseCount(), 4);
    EXPECT_EQ(Destination(model).GetCaseCount(), 0);
    EXPECT_EQ(model.GetSkippedItems(), 5);
    EXPECT_EQ(notices.log, (std::vector<std::string>{"MSbz"}));
    // Run on its own, it collects: each item draws the sample again.
    model.Regenerate(0, 0, true);
    EXPECT_EQ(Destination(model).GetCaseCount(), 5);
    EXPECT_EQ(model.GetSkippedItems(), 0);
}

TEST_F(VlMeasuresModel, IsNamedAfterItsSource)
{
    vl_CCollectionComponent& source = AddRandomSource();
    vl_CMeasuresModel& model = Derive<vl_CMeasuresModel>(source);
    qel_CString name;
    Destination(model).GetName(name);
    EXPECT_EQ(Text(name), "Measures from Draws");
    Cases(source).SetName("Rolls");
    Destination(model).GetName(name);
    EXPECT_EQ(Text(name), "Measures from Rolls");
    qel_CString text;
    model.GetRegenerateCommandText(text);
    EXPECT_EQ(Text(text), "Collect More Measures");
    model.GetPanelTitle(0, text);
    EXPECT_EQ(Text(text), "Collect Measures");
    double width = 0, height = 0;
    model.GetPanelSize(width, height);
    EXPECT_EQ(width, 300.0);
    EXPECT_EQ(height, 245.0);
}

// 1000 means of samples of 100 drawn with replacement from 1..1000, collected through a
// sample and a measures collection, against 1000 such means computed directly from the
// same generator. The two-sample Kolmogorov distance stays below its 0.001 critical value,
// 1.949 * sqrt(2 / 1000) = 0.0872; the mean of the means stays within four standard errors
// of 500.5 (sd of one mean: sqrt((1000^2 - 1) / 12) / 10 = 28.866, in R
// sqrt((1000^2-1)/12)/sqrt(100); its standard error over 1000 means 0.913).
TEST_F(VlMeasuresModel, SamplingDistributionOfTheMeanAgreesWithTheDirectOne)
{
    vl_CCollectionComponent& population = AddCollection("Population", Range(1000));
    AddMeasure(Cases(population), "avg", "mean(x)");
    vl_CCollectionComponent* sampleComponent = nullptr;
    vl_CSamplerModel& sample = Derive<vl_CSamplerModel>(population, &sampleComponent);
    sample.SetAnimate(false);
    sample.SetCount(100);
    vl_CMeasuresModel& model = Derive<vl_CMeasuresModel>(*sampleComponent);
    model.SetAnimate(false);
    model.SetCount(1000);
    model.Regenerate(0, 0, true);
    const std::vector<double> collected = Column(Destination(model), "avg");
    ASSERT_EQ(collected.size(), 1000u);

    std::vector<double> direct;
    vl_CRandomGenerator& random = vl_CRandomGenerator::Get();
    for (int k = 0; k < 1000; ++k) {
        double sum = 0;
        for (int i = 0; i < 100; ++i)
            sum += random.NextIndex(1000) + 1;
        direct.push_back(sum / 100);
    }
    EXPECT_LT(KolmogorovDistance(collected, direct), 0.0872);
    const double mean = std::accumulate(collected.begin(), collected.end(), 0.0) / 1000;
    EXPECT_NEAR(mean, 500.5, 4 * 0.913);
}

// A run that fails half way keeps what it collected, closes its change batch and can run
// again.
TEST_F(VlMeasuresModel, AFailedRunLeavesTheModelReady)
{
    vl_CCollectionComponent& source = AddRandomSource();
    vl_CMeasuresModel& model = Derive<vl_CMeasuresModel>(source);
    model.SetAnimate(false);
    struct CFailingUI final : vl_MSimulationRunUI {
        struct CProgress final : vl_MSimulationProgress {
            bool Step() override
            {
                if (++steps == 2)
                    throw std::runtime_error("progress window gone");
                return true;
            }
            int steps = 0;
        };
        void SetBusy(bool /*busy*/) override {}
        std::unique_ptr<vl_MSimulationProgress> OpenProgress(const qel_CString&, int32_t) override
        {
            return std::make_unique<CProgress>();
        }
    } ui;
    {
        const qel_StInstalled<vl_MSimulationRunUI> installed(&ui);
        QEL_EXPECT_THROW_MSG(model.Regenerate(0, 0, true), std::runtime_error, "progress window gone");
    }
    EXPECT_EQ(Destination(model).GetCaseCount(), 2);
    EXPECT_FALSE(Destination(model).IsInChangeBatch());
    EXPECT_FALSE(model.IsRunning());
    model.Regenerate(0, 0, true);
    EXPECT_EQ(Destination(model).GetCaseCount(), 7);
}
