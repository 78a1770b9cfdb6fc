// Simulations through the document model, seeded and with animation off, each against
// the same work in R (peers.R; the expression beside each benchmark): collecting 10^4
// means of samples of 100 drawn from 10^4 cases (a sample and a measures collection),
// drawing 10^5 cases from 10^4 cases of 5 attributes, and 1000 scrambles of 10^4 cases.
// The figure is the time of the whole run; the targets are R's times.
#include "bdl_CComponent.h"
#include "bdl_MDocument.h"
#include "bdl_RegisterContainerClasses.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CComplexThing.h"
#include "vl_CFormula.h"
#include "vl_CFunctionRegistry.h"
#include "vl_CMeasuresModel.h"
#include "vl_CNamespace.h"
#include "vl_CRandomGenerator.h"
#include "vl_CSamplerModel.h"
#include "vl_CScramblerModel.h"
#include "vl_UAppClasses.h"
#include "vl_UCollectionRegistration.h"
#include "vl_UEngineRegistration.h"
#include "vl_UFunctionCatalogue.h"
#include "vl_USimulationRegistration.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

void RegisterOnce()
{
    static const bool registered = [] {
        vl_RegisterEngineClasses();
        bdl_RegisterContainerClasses();
        vl_RegisterAppClasses();
        vl_RegisterCollectionLayer();
        vl_RegisterSimulationLayer();
        vl_UFunctionCatalogue::RegisterAll(vl_CFunctionRegistry::Instance());
        return true;
    }();
    static_cast<void>(registered);
}

// A document of collection components; a new collection holds n cases of the attributes
// x1, x2, ... with pseudo-random values.
class CDocument {
public:
    CDocument() { RegisterOnce(); }

    vl_CCollectionComponent& AddCollection(const char* name, int32_t cases, int32_t attributes)
    {
        auto* component = static_cast<vl_CCollectionComponent*>(
            mDocument.AddNewComponent(std::make_unique<vl_CCollectionComponent>(&mDocument)));
        component->Initialize();
        vl_CCollection& collection = component->GetCollectionContent()->GetCollection();
        collection.SetName(name);
        collection.InsertCases(0, cases, 0);
        vl_CRandomGenerator& random = vl_CRandomGenerator::Get();
        for (int32_t a = 0; a < attributes; ++a) {
            vl_CAttributeReference ref;
            collection.AddAttribute(ref, ("x" + std::to_string(a + 1)).c_str(), 0);
            for (int32_t i = 0; i < cases; ++i)
                collection.SetNumber(i, ref, random.NextUniform() * 1000);
        }
        return *component;
    }

    template <class M>
    M& Derive(vl_CCollectionComponent& source, vl_CCollectionComponent** made = nullptr)
    {
        vl_CCollectionComponent& derived = AddCollection("", 0, 0);
        derived.GetCollectionContent()->SetSourceComponent(bdl_CComponentReference(&source));
        derived.GetCollectionContent()->SetOrigin(std::make_unique<M>());
        if (made != nullptr)
            *made = &derived;
        auto& model = static_cast<M&>(derived.GetCollectionContent()->GetOrigin());
        model.SetAnimate(false);
        return model;
    }

    static vl_CCollection& Cases(vl_CCollectionOrigin& origin) { return *dynamic_cast<vl_CCollection*>(origin.GetCollection()); }

private:
    bdl_MDocument mDocument{bdl_CComponentContainer::AllocateOwnerID()};
};

// The measures' values, not only their count: each a mean of a sample of the population's
// x1 (finite, within its range), all of them apart (a stale or repeated measure shows), their
// mean within four standard errors of the population's and their deviation within 5% of
// the population's over the square root of the sample size, as means of samples drawn
// with replacement have it (drawn without, it is 0.5% less).
void CheckMeansOfSamples(vl_CCollection& population, vl_CCollection& measures, int32_t sampleSize)
{
    vl_CAttributeReference x;
    vl_CAttributeReference mean;
    if (!population.FindAttribute("x1", x, false) || !measures.FindAttribute("avg", mean, false))
        throw std::logic_error("BM_MeasuresOfSampleMean: no x1 or no avg");
    std::vector<double> values(static_cast<size_t>(population.GetCaseCount()));
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = population.GetNumber(static_cast<int32_t>(i), x);
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const double populationMean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
    double populationSS = 0;
    for (const double v : values)
        populationSS += (v - populationMean) * (v - populationMean);
    const double expectedDeviation = std::sqrt(populationSS / static_cast<double>(values.size()) / sampleSize);
    std::vector<double> means(static_cast<size_t>(measures.GetCaseCount()));
    for (size_t i = 0; i < means.size(); ++i) {
        means[i] = measures.GetNumber(static_cast<int32_t>(i), mean);
        if (!(means[i] >= *low && means[i] <= *high))
            throw std::logic_error("BM_MeasuresOfSampleMean: a measure outside the population's range");
    }
    const double m = static_cast<double>(means.size());
    const double meanOfMeans = std::accumulate(means.begin(), means.end(), 0.0) / m;
    double ss = 0;
    for (const double v : means)
        ss += (v - meanOfMeans) * (v - meanOfMeans);
    const double deviation = std::sqrt(ss / (m - 1));
    std::sort(means.begin(), means.end());
    const auto distinct = static_cast<double>(std::unique(means.begin(), means.end()) - means.begin());
    if (std::fabs(meanOfMeans - populationMean) > 4 * expectedDeviation / std::sqrt(m) ||
        std::fabs(deviation / expectedDeviation - 1) > 0.05 || distinct < 0.99 * m)
        throw std::logic_error("BM_MeasuresOfSampleMean: the measures are not means of samples of the population");
}

// R: replicate(10^4, mean(sample(x, 100, TRUE))), x of 10^4 values.
void BM_MeasuresOfSampleMean(benchmark::State& state)
{
    const auto measures = static_cast<int32_t>(state.range(0));
    vl_CRandomGenerator::Get().Seed(1, 2);
    CDocument document;
    vl_CCollectionComponent& population = document.AddCollection("Population", 10000, 1);
    vl_CCollection& cases = population.GetCollectionContent()->GetCollection();
    vl_CAttributeReference mean;
    cases.GetThing()->AddAttribute(mean, "avg", 0);
    auto formula = std::make_unique<vl_CFormula>();
    formula->TypeTextClassic("mean(x1)");
    cases.GetThing()->SetAttributeFormula(mean, std::move(formula));
    vl_CCollectionComponent* sample = nullptr;
    document.Derive<vl_CSamplerModel>(population, &sample).SetCount(100);
    vl_CMeasuresModel& model = document.Derive<vl_CMeasuresModel>(*sample);
    model.SetCount(measures);
    model.SetReplaceExistingCases(true);
    for (auto _ : state)
        model.Regenerate(0, 0, true);
    if (CDocument::Cases(model).GetCaseCount() != measures)
        throw std::logic_error("BM_MeasuresOfSampleMean: wrong number of measures");
    CheckMeansOfSamples(cases, CDocument::Cases(model), 100);
}
BENCHMARK(BM_MeasuresOfSampleMean)->Arg(10000)->Unit(benchmark::kMillisecond);

// R: frame[sample.int(10^4, 10^5, TRUE), ], frame of 10^4 rows and 5 columns.
void BM_SampleCasesWithReplacement(benchmark::State& state)
{
    const auto drawn = static_cast<int32_t>(state.range(0));
    vl_CRandomGenerator::Get().Seed(3, 4);
    CDocument document;
    vl_CCollectionComponent& source = document.AddCollection("Source", 10000, 5);
    vl_CSamplerModel& model = document.Derive<vl_CSamplerModel>(source);
    model.SetCount(drawn);
    for (auto _ : state)
        model.Regenerate(0, 0, true);
    if (CDocument::Cases(model).GetCaseCount() != drawn)
        throw std::logic_error("BM_SampleCasesWithReplacement: wrong sample size");
}
BENCHMARK(BM_SampleCasesWithReplacement)->Arg(100000)->Unit(benchmark::kMillisecond);

// R: for (k in 1:1000) frame$x2 <- sample(frame$x2), frame of 10^4 rows and 2 columns.
void BM_ScrambleRepeated(benchmark::State& state)
{
    const auto cases = static_cast<int32_t>(state.range(0));
    vl_CRandomGenerator::Get().Seed(5, 6);
    CDocument document;
    vl_CCollectionComponent& source = document.AddCollection("Source", cases, 2);
    vl_CScramblerModel& model = document.Derive<vl_CScramblerModel>(source);
    model.SetScrambledAttribute("x2");
    for (auto _ : state) {
        for (int k = 0; k < 1000; ++k)
            model.Regenerate(0, 0, true);
    }
    if (CDocument::Cases(model).GetCaseCount() != cases)
        throw std::logic_error("BM_ScrambleRepeated: wrong copy size");
}
BENCHMARK(BM_ScrambleRepeated)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
