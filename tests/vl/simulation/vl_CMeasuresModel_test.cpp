// Collections of measures: one case per item after the source ran again, runs that
// accumulate, the progress window and its Stop, a busy source, a sampling distribution
// checked against the same computation done directly, and the measures of a sample taken
// from the draws against the sample filled for every item.
#include "vl_CMeasuresModel.h"

#include "vl_SimulationLayerTestSupport.h"

#include "qel_ExpectThrow.h"
#include "vl_CComplexThing.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_CSamplerModel.h"
#include "vl_CSimulationSpec.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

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

    // A population 1..populationCount with the measure avg = mean(x), a sample of
    // sampleCount cases drawn from it and a measures collection over the sample, neither
    // animating and neither run yet.
    struct SMeansOfSamples {
        vl_CCollectionComponent& population;
        vl_CCollectionComponent& sampleComponent;
        vl_CSamplerModel& sample;
        vl_CMeasuresModel& model;
    };
    SMeansOfSamples AddMeansOfSamples(int32_t populationCount, int32_t sampleCount)
    {
        vl_CCollectionComponent& population = AddCollection("Population", Range(populationCount));
        AddMeasure(Cases(population), "avg", "mean(x)");
        vl_CCollectionComponent* sampleComponent = nullptr;
        vl_CSamplerModel& sample = Derive<vl_CSamplerModel>(population, &sampleComponent);
        sample.SetAnimate(false);
        sample.SetCount(sampleCount);
        vl_CMeasuresModel& model = Derive<vl_CMeasuresModel>(*sampleComponent);
        model.SetAnimate(false);
        return {population, *sampleComponent, sample, model};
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
    const SMeansOfSamples made = AddMeansOfSamples(20, 4);
    vl_CMeasuresModel& model = made.model;
    model.SetRerunOnSourceChange(true);
    vl_CNotificationRecorder notices(&model, {"MSbz"});
    // A propagation through the sample (from a collection downstream of it, say) draws a
    // new sample; the measures collection hears it while the sample is still busy.
    made.sampleComponent.GetCollectionContent()->ForwardToSources(nullptr, nullptr, true);
    EXPECT_EQ(Cases(made.sampleComponent).GetCaseCount(), 4);
    EXPECT_EQ(Destination(model).GetCaseCount(), 0);
    EXPECT_EQ(model.GetSkippedItems(), 5);
    EXPECT_EQ(notices.log, (std::vector<std::string>{"MSbz"}));
    // Run on its own, it collects: each item draws the sample again.
    model.Regenerate(0, 0, true);
    EXPECT_EQ(Destination(model).GetCaseCount(), 5);
    EXPECT_EQ(model.GetSkippedItems(), 0);
}

// A progress window lets events run between items, and one of them may take the sample
// out of the document: the measures taken from the draws must look for their source again
// after every step of the window, stop there, and keep what they measured.
TEST_F(VlMeasuresModel, StopsWhereAProgressStepTakesItsSourceAway)
{
    class CRemovingProgressUI final : public vl_MSimulationRunUI {
    public:
        CRemovingProgressUI(bdl_MDocument& document, bdl_CComponent& removed, int removeAt)
            : mDocument(document), mRemoved(removed), mRemoveAt(removeAt)
        {
        }
        void SetBusy(bool /*busy*/) override {}
        std::unique_ptr<vl_MSimulationProgress> OpenProgress(const qel_CString& /*title*/, int32_t /*steps*/) override
        {
            return std::make_unique<CProgress>(*this);
        }
        std::unique_ptr<bdl_CComponent> taken;

    private:
        class CProgress final : public vl_MSimulationProgress {
        public:
            explicit CProgress(CRemovingProgressUI& ui) : mUI(ui) {}
            bool Step() override
            {
                if (++mSteps == mUI.mRemoveAt)
                    mUI.taken = mUI.mDocument.RemoveComponent(&mUI.mRemoved);
                return true;
            }

        private:
            CRemovingProgressUI& mUI;
            int mSteps = 0;
        };
        bdl_MDocument& mDocument;
        bdl_CComponent& mRemoved;
        int mRemoveAt;
    };

    const SMeansOfSamples made = AddMeansOfSamples(50, 10);
    vl_CMeasuresModel& model = made.model;
    model.SetCount(20);
    CRemovingProgressUI ui(document, made.sampleComponent, 4);
    const qel_StInstalled<vl_MSimulationRunUI> installed(&ui);
    model.Regenerate(0, 0, true);
    ASSERT_NE(ui.taken, nullptr);
    EXPECT_EQ(Destination(model).GetCaseCount(), 4);
    EXPECT_EQ(model.GetSkippedItems(), 16);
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
    const SMeansOfSamples made = AddMeansOfSamples(1000, 100);
    vl_CMeasuresModel& model = made.model;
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

namespace {

// What a run of measures of a sample leaves: the bits of every recorded measure, the final
// sample's cases, the generator's next number, and how often the sample announced cases.
struct SSampleMeasuresRun {
    std::vector<std::vector<uint64_t>> measures;
    std::vector<std::vector<uint64_t>> sample;
    double nextRandom = 0;
    int sampleInsertions = 0;
    bool operator==(const SSampleMeasuresRun&) const = default;
};

std::vector<uint64_t> BitsOf(const std::vector<double>& values)
{
    std::vector<uint64_t> bits;
    for (const double x : values)
        bits.push_back(std::bit_cast<uint64_t>(x));
    return bits;
}

class VlMeasuresOfASample : public VlMeasuresModel {
protected:
    struct SMeasure {
        const char* name;
        const char* typed; // null: a measure holding the value 7.5
    };
    struct SRow {
        const char* name;
        std::vector<SMeasure> measures;
        bool withReplacement = true;
        // A random attribute r in the population, a missing x, the cancel key after so
        // many looks (0: never pressed).
        bool randomAttribute = false;
        bool missingValue = false;
        int cancelAfter = 0;
        // Whether the measures may come from the draws.
        bool fromDraws = true;
    };

    // A population of 40 cases: x in tenths (sums of them are decimal-exact only by the
    // rule), y small integers of both signs, z roots (whose sums depend on their order); a
    // sample of 12 and 25 measures of it.
    SSampleMeasuresRun Run(const SRow& row, uint32_t seed, bool measuresFromDraws)
    {
        vl_CRandomGenerator::Get().Seed(seed, seed + 1);
        std::vector<double> xs;
        for (int32_t i = 0; i < 40; ++i)
            xs.push_back((i * 37 % 101) / 10.0);
        vl_CCollectionComponent& population = AddCollection("Population", xs);
        vl_CCollection& cases = Cases(population);
        vl_CAttributeReference y;
        cases.AddAttribute(y, "y", 0);
        vl_CAttributeReference z;
        cases.AddAttribute(z, "z", 0);
        for (int32_t i = 0; i < 40; ++i) {
            cases.SetNumber(i, y, i * i % 17 - 8);
            cases.SetNumber(i, z, std::sqrt(i + 2.0));
        }
        if (row.missingValue) {
            vl_CAttributeReference x;
            cases.FindAttribute("x", x, false);
            cases.SetValue(17, x, vl_CDataElement());
        }
        if (row.randomAttribute)
            vl_CollectionTest::SetAttributeFormula(cases, "r", "random()");
        for (const SMeasure& measure : row.measures) {
            if (measure.typed != nullptr) {
                AddMeasure(cases, measure.name, measure.typed);
                continue;
            }
            vl_CAttributeReference ref;
            cases.GetThing()->AddAttribute(ref, measure.name, 0);
            vl_CDataElement value;
            value.SetReal(7.5);
            cases.GetThing()->SetValue(ref, value);
        }
        vl_CCollectionComponent* sampleComponent = nullptr;
        vl_CSamplerModel& sampler = Derive<vl_CSamplerModel>(population, &sampleComponent);
        sampler.SetAnimate(false);
        sampler.SetCount(12);
        sampler.SetWithReplacement(row.withReplacement);
        vl_CMeasuresModel& model = Derive<vl_CMeasuresModel>(*sampleComponent);
        model.SetAnimate(false);
        model.SetCount(25);
        model.SetMeasuresFromDraws(measuresFromDraws);
        vl_CCollection& sample = Cases(*sampleComponent);
        vl_CNotificationRecorder insertions(sample.AsNotifier(), {"Ccin"});
        CCancelAfter key(row.cancelAfter);
        {
            std::optional<qel_StInstalled<vl_MCancelRequestCheck>> installed;
            if (row.cancelAfter > 0)
                installed.emplace(&key);
            model.Regenerate(0, 0, true);
        }
        SSampleMeasuresRun run;
        for (const SMeasure& measure : row.measures)
            run.measures.push_back(BitsOf(Column(Destination(model), measure.name)));
        for (const char* name : {"x", "y", "z", "r"})
            run.sample.push_back(BitsOf(Column(sample, name)));
        run.nextRandom = vl_CRandomGenerator::Get().NextUniform();
        run.sampleInsertions = static_cast<int>(insertions.log.size());
        return run;
    }
};

} // namespace

namespace {

// A receiver that keeps its own copy of columns of a collection from what it hears alone:
// the cases an insertion announces, read as it hears it, the values a change announces,
// read again, and the cases a removal announces, dropped. Missing values read as NaN.
class CColumnMirror final : public qel_MReceiver {
public:
    CColumnMirror(vl_CCollection& collection, std::vector<const char*> names)
        : columns(names.size()), mCollection(collection), mNames(std::move(names))
    {
        for (const uint32_t code : {kNotifyCasesInserted, kNotifyCasesRemoved, kNotifyCaseValuesChanged})
            ListenTo(collection.AsNotifier(), code);
    }
    void ReceiveNotification(qel_CNotification& notification) override
    {
        const auto* change = dynamic_cast<const vl_CCaseDataNotification*>(&notification);
        if (change == nullptr)
            return;
        const auto first = static_cast<size_t>(change->GetFirst());
        const auto count = static_cast<size_t>(change->GetCount());
        const uint32_t code = notification.GetCode();
        ++heard[qel_FourCharText(code)];
        for (size_t c = 0; c < columns.size(); ++c) {
            std::vector<double>& column = columns[c];
            if (code == kNotifyCasesInserted)
                column.insert(column.begin() + static_cast<std::ptrdiff_t>(first), count, 0.0);
            if (code == kNotifyCasesRemoved)
                column.erase(column.begin() + static_cast<std::ptrdiff_t>(first),
                             column.begin() + static_cast<std::ptrdiff_t>(first + count));
            if (code == kNotifyCasesRemoved)
                continue;
            vl_CAttributeReference ref;
            const bool found = mCollection.FindAttribute(mNames[c], ref, false);
            for (size_t i = first; i < std::min(first + count, column.size()); ++i)
                column[i] = found ? mCollection.GetNumber(static_cast<int32_t>(i), ref) : std::nan("");
        }
    }

    std::vector<std::vector<double>> columns;
    std::map<std::string, int> heard;

private:
    vl_CCollection& mCollection;
    std::vector<const char*> mNames;
};

} // namespace

// What a receiver of the measures collection hears: item by item (animated, or with the
// measures taken from a sample filled for every item) a new case and a change of each of
// its values; without animation, the measures from the draws after the first item as one
// insertion of cases that already hold their values. Either way a receiver that follows
// the notices alone ends with the collection's columns, bit for bit; a run without
// animation is one change batch, an animated one a batch per item.
TEST_F(VlMeasuresModel, ReceiversFollowTheMeasuresOfASample)
{
    struct SRow {
        const char* name;
        bool animate;
        bool fromDraws;
        std::map<std::string, int> heard;
        std::vector<std::string> insertions;
    };
    std::vector<std::string> oneByOne;
    for (int32_t i = 0; i < 30; ++i)
        oneByOne.push_back("Ccin(" + std::to_string(i) + ",1)");
    const SRow rows[] = {
        {"from the draws", false, true, {{"Ccin", 2}, {"Ccvl", 2}}, {"Ccin(0,1)", "Ccin(1,29)"}},
        {"filling the sample", false, false, {{"Ccin", 30}, {"Ccvl", 60}}, oneByOne},
        {"animated", true, true, {{"Ccin", 30}, {"Ccvl", 60}}, oneByOne},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CCollectionComponent& population = AddCollection("Population", Range(40));
        AddMeasure(Cases(population), "avg", "mean(x)");
        AddMeasure(Cases(population), "top", "max(x)");
        vl_CCollectionComponent* sampleComponent = nullptr;
        vl_CSamplerModel& sampler = Derive<vl_CSamplerModel>(population, &sampleComponent);
        sampler.SetAnimate(false);
        sampler.SetCount(12);
        vl_CMeasuresModel& model = Derive<vl_CMeasuresModel>(*sampleComponent);
        model.SetAnimate(row.animate);
        model.SetCount(30);
        model.SetMeasuresFromDraws(row.fromDraws);
        vl_CCollection& measures = Destination(model);
        CColumnMirror mirror(measures, {"avg", "top"});
        vl_CRunRecorder run(&model, measures.AsNotifier());
        model.Regenerate(0, 0, true);

        EXPECT_EQ(mirror.heard, row.heard);
        std::vector<std::string> insertions;
        for (const std::string& entry : run.log)
            if (entry.rfind("Ccin", 0) == 0)
                insertions.push_back(entry);
        EXPECT_EQ(insertions, row.insertions);
        // Animated, each recorded case is a batch of its own, seen at once.
        const auto batches = std::count(run.log.begin(), run.log.end(), "NSbg");
        if (row.animate)
            EXPECT_GE(batches, 30);
        else
            EXPECT_EQ(batches, 1);
        EXPECT_EQ(std::count(run.log.begin(), run.log.end(), "sfch"), row.animate ? 30 : 0);
        const std::vector<double> avg = Column(measures, "avg");
        ASSERT_EQ(avg.size(), 30u);
        EXPECT_EQ(BitsOf(mirror.columns[0]), BitsOf(avg));
        EXPECT_EQ(BitsOf(mirror.columns[1]), BitsOf(Column(measures, "top")));
        EXPECT_GT(std::set<double>(avg.begin(), avg.end()).size(), 20u) << "fresh samples";
    }
}

// The measures of a sample computed from the draws against the same run filling the
// sample for every item, over three seeds: the same bits recorded, the same sample left
// behind, the same random numbers taken. Statistics of plain attributes, alone, in
// company, with a filter-free second argument and beside a stored value come from the
// draws (the sample announces its cases for the first item and at the end); a formula
// that is more than one statistic, a filter, an argument that is not an attribute of the
// sample, a source attribute of random numbers and a missing value leave every item to
// fill the sample.
TEST_F(VlMeasuresOfASample, GivesWhatFillingTheSampleGives)
{
    const SRow rows[] = {
        {"means", {{"avg", "mean(x)"}, {"zavg", "mean(z)"}}},
        {"means without replacement", {{"avg", "mean(x)"}, {"zavg", "mean(z)"}}, false},
        {"several statistics", {{"med", "median(x)"}, {"total", "sum(y)"}, {"sd", "stdDev(x)"}, {"n", "count(x)"}}},
        {"two arguments", {{"r", "correlation(x, y)"}, {"b", "linRegrSlope(x, y)"}}, false},
        {"a stored value beside a statistic", {{"fixed", nullptr}, {"top", "max(y)"}}},
        {"cancelled at the 40th look", {{"avg", "mean(x)"}}, true, false, false, 40},
        {"more than a statistic", {{"avg", "mean(x)"}, {"shifted", "mean(x) + 1"}}, true, false, false, 0, false},
        {"a filter", {{"avg", "mean(x, y > 0)"}}, true, false, false, 0, false},
        {"the case index", {{"total", "sum(caseIndex)"}}, true, false, false, 0, false},
        {"an expression of an attribute", {{"avg", "mean(2*x)"}}, false, false, false, 0, false},
        {"random numbers in the population", {{"avg", "mean(x)"}, {"ravg", "mean(r)"}}, true, true, false, 0, false},
        {"a missing value", {{"avg", "mean(x)"}}, true, false, true, 0, false},
    };
    for (const SRow& row : rows) {
        for (const uint32_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::string(row.name) + ", seed " + std::to_string(seed));
            const SSampleMeasuresRun filled = Run(row, seed, false);
            const SSampleMeasuresRun drawn = Run(row, seed, true);
            ASSERT_EQ(filled.measures.size(), row.measures.size());
            EXPECT_EQ(filled.measures.front().size(), row.cancelAfter > 0 ? filled.measures.front().size() : 25u);
            EXPECT_EQ(drawn.measures, filled.measures);
            EXPECT_EQ(drawn.sample, filled.sample);
            EXPECT_EQ(drawn.nextRandom, filled.nextRandom);
            EXPECT_EQ(filled.sampleInsertions, static_cast<int>(filled.measures.front().size()));
            EXPECT_EQ(drawn.sampleInsertions, row.fromDraws ? 2 : filled.sampleInsertions);
        }
    }
}

// The cancel key pressed while an animated sample is drawn for a measure (at each look
// from the measures' first to well past the first items): the sample is cut short, and
// its measure, of fewer cases, is not collected; every measure collected is of a whole
// sample of 5, and the run ends there.
TEST_F(VlMeasuresModel, AMeasureOfASampleCutShortByTheCancelIsNotCollected)
{
    for (int look = 1; look <= 14; ++look) {
        SCOPED_TRACE(look);
        SMeansOfSamples made = AddMeansOfSamples(10, 5);
        AddMeasure(Cases(made.population), "n", "count(x)");
        made.sample.SetAnimate(true);
        made.model.SetAnimate(true);
        made.model.SetCount(25);
        CCancelAfter key(look);
        {
            const qel_StInstalled<vl_MCancelRequestCheck> installed(&key);
            made.model.Regenerate(0, 0, true);
        }
        const std::vector<double> sizes = Column(Destination(made.model), "n");
        EXPECT_LT(sizes.size(), 25u);
        for (double size : sizes)
            EXPECT_EQ(size, 5);
    }
}

// Means of samples of 5, then, after the sample's size became 8, more of them: the
// collection gets "sample_size", which tells the 5 earlier means from the 5 later ones, and
// keeps noting each one's size. Runs at one size add no such attribute. The same whether
// the measures come from the draws, from the filled sample, or animated.
TEST_F(VlMeasuresModel, TellsTheSampleSizesApartOnceTheyMix)
{
    struct SRow {
        const char* name;
        bool fromDraws;
        bool animate;
    };
    const SRow rows[] = {{"from the draws", true, false}, {"from the sample", false, false}, {"animated", true, true}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        SMeansOfSamples made = AddMeansOfSamples(10, 5);
        made.model.SetMeasuresFromDraws(row.fromDraws);
        made.model.SetAnimate(row.animate);
        made.model.SetCount(5);
        made.model.Regenerate(0, 0, true);
        made.model.Regenerate(0, 0, true);
        vl_CAttributeReference sizes;
        EXPECT_FALSE(Destination(made.model).FindAttribute(vl_CMeasuresModel::kSampleSizeName, sizes, false));
        made.sample.SetCount(8);
        made.model.Regenerate(0, 0, true);
        made.sample.SetCount(5);
        made.model.SetCount(2);
        made.model.Regenerate(0, 0, true);
        std::vector<double> expected(10, 5);
        expected.insert(expected.end(), 5, 8);
        expected.insert(expected.end(), 2, 5);
        EXPECT_EQ(Column(Destination(made.model), vl_CMeasuresModel::kSampleSizeName), expected);
        EXPECT_EQ(Column(Destination(made.model), "avg").size(), 17u);
    }
}
