#include "vl_CDrawnSampleMeasures.h"

#include "vl_CAttribute.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollection.h"
#include "vl_CComplexThing.h"
#include "vl_CFormula.h"
#include "vl_CFormulaFunction.h"
#include "vl_CFunctionRegistry.h"
#include "vl_CKernelFunction.h"
#include "vl_CSamplerModel.h"
#include "vl_CSimulationSpec.h"
#include "vl_FormulaResults.h"
#include "vl_MAggregateCases.h"
#include "vl_SCompiledCode.h"
#include "vl_UFormulaMachine.h"
#include "vl_UFormulaOperators.h"
#include "vl_UUnivariateStats.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

namespace {

// The values of the drawn cases as the statistics read a sample holding them: case k of
// the sample is draw k, and argument a is the plain numbers of one source attribute at the
// draws.
class CDrawnCases final : public vl_MAggregateCases {
public:
    CDrawnCases(const std::vector<const double*>& arguments, int32_t count)
        : mArguments(arguments), mCount(count)
    {
    }

    int32_t GetArgCount() const override { return static_cast<int32_t>(mArguments.size()); }
    int32_t GetCollectionCaseCount() const override { return mCount; }
    // A measure is evaluated without a current case.
    int32_t GetCurrentCase() const override { return -1; }
    int32_t GetIncludedCount() const override { return mCount; }
    int32_t GetIncludedCase(int32_t k) const override { return k; }
    bool ContainsCase(int32_t caseIndex) const override { return caseIndex >= 0 && caseIndex < mCount; }
    // Outside the arguments or the cases: the empty value, as a sample's attribute gives.
    void EvaluateArgument(int32_t arg, int32_t caseIndex, vl_SStackElement& result) override
    {
        if (arg < 0 || arg >= GetArgCount() || !ContainsCase(caseIndex)) {
            result.mValue.Clear();
            result.mCategories = nullptr;
            return;
        }
        InitResultNumber(result, mArguments[static_cast<size_t>(arg)][caseIndex]);
    }
    int32_t ReadPlainArguments(int32_t arg, int32_t k, double* numbers, int32_t most) override
    {
        const double* held = nullptr;
        const int32_t n = ViewPlainArguments(arg, k, held, most);
        std::copy_n(held, n, numbers);
        return n;
    }
    int32_t ViewPlainArguments(int32_t arg, int32_t k, const double*& numbers, int32_t most) override
    {
        if (arg < 0 || arg >= GetArgCount() || most <= 0 || !ContainsCase(k))
            return 0;
        numbers = mArguments[static_cast<size_t>(arg)] + k;
        return std::min(most, mCount - k);
    }
    // A per-collection statistic keeps no per-case results.
    void StoreCachedResult(int32_t /*caseIndex*/, const vl_SStackElement& /*result*/) override {}
    bool LookUpCachedResult(int32_t /*caseIndex*/, vl_SStackElement& /*result*/) const override { return false; }
    int32_t CachedResultCount() const override { return 0; }

private:
    const std::vector<const double*>& mArguments;
    int32_t mCount;
};

// Whether a collection's top-level attributes are all plain: no formula, no sub-attributes.
bool HasOnlyPlainAttributes(const vl_CCollection& collection)
{
    const std::unique_ptr<vl_CAttributeIterator> it = collection.NewAttributeIterator();
    vl_CAttributeReference ref;
    for (it->First(ref); it->GetCurrent(ref); it->Next(ref)) {
        if (collection.AttributeHasFormula(ref) || ref.GetAttribute()->GetSubAttributes() != nullptr)
            return false;
    }
    return true;
}

} // namespace

struct vl_CDrawnSampleMeasures::SImpl {
    // The samples measured together: the means of one attribute add up side by side.
    static constexpr int32_t kBlock = 16;

    // One measure: its stored value, or the statistic and the source columns it reads.
    struct SMeasure {
        const vl_CStatisticsFunction* statistic = nullptr;
        std::vector<size_t> columns;
        vl_CDataElement value;
        // The mean of one column, taken for the block's samples together.
        bool together = false;
    };

    // One source attribute a measure reads: its plain numbers, and their values at the
    // draws of the block's samples, sample after sample.
    struct SColumn {
        std::vector<double> source;
        std::vector<double> samples;
        // For a column whose means add up together: 1 for a number the rule may not add
        // plainly (vl_UFormulaOperators::AddsPlainlyToAny), and for each sample of the
        // block whether it drew one, which sends its means the way of the other statistics.
        bool meansTogether = false;
        std::vector<uint8_t> irregular;
        uint8_t irregularSamples[kBlock] = {};
    };

    vl_CSamplerModel& sampler;
    std::vector<SMeasure> measures;
    std::vector<SColumn> columns;
    std::map<const vl_CAttribute*, size_t> columnOf;
    // The samples drawn and not yet measured, all of the same size, and the values of
    // those measured, sample after sample.
    int32_t pending = 0;
    int32_t sampleSize = 0;
    std::vector<vl_CDataElement> measured;
    // Kept between blocks: the columns one statistic reads, and the means of a block.
    std::vector<const double*> arguments;
    std::vector<vl_SStackElement> means;

    explicit SImpl(vl_CSamplerModel& model) : sampler(model) {}

    // Lays out the block for samples of the size (what it holds already is kept where the
    // size is the same).
    void StartBlock(int32_t size)
    {
        sampleSize = size;
        const auto cells = static_cast<size_t>(kBlock) * static_cast<size_t>(size);
        for (SColumn& column : columns)
            column.samples.resize(cells);
    }

    // The values of the sample drawn as the block's next.
    void Gather(const std::vector<int32_t>& drawn)
    {
        const auto slot = static_cast<size_t>(pending);
        const size_t size = drawn.size();
        for (SColumn& column : columns) {
            const double* from = column.source.data();
            double* to = column.samples.data() + slot * size;
            if (!column.meansTogether) {
                for (size_t k = 0; k < size; ++k)
                    to[k] = from[static_cast<size_t>(drawn[k])];
                continue;
            }
            const uint8_t* irregular = column.irregular.data();
            uint8_t any = 0;
            for (size_t k = 0; k < size; ++k) {
                const auto index = static_cast<size_t>(drawn[k]);
                to[k] = from[index];
                any |= irregular[index];
            }
            column.irregularSamples[slot] = any;
        }
        ++pending;
    }

    // The measure's statistic over the arguments of one sample.
    vl_CDataElement Compute(const SMeasure& measure)
    {
        CDrawnCases cases(arguments, sampleSize);
        vl_SStackElement result;
        // The failures of an evaluation become its error values, as a formula's do.
        try {
            result = measure.statistic->ComputeOver(cases);
        } catch (...) {
            InitResultNumber(result, vl_UFormulaMachine::ErrorValueOfCurrentException());
        }
        return std::move(result.mValue);
    }

    // Whether a sample of the block drew only numbers the rule adds plainly.
    static bool AnySampleAddsPlainly(const SColumn& column, size_t samples)
    {
        return std::any_of(column.irregularSamples, column.irregularSamples + samples,
                           [](uint8_t irregular) { return irregular == 0; });
    }

    // The measures of the block's samples join the measured values.
    void MeasureBlock()
    {
        if (pending == 0)
            return;
        const size_t count = measures.size();
        const size_t first = measured.size();
        const auto samples = static_cast<size_t>(pending);
        measured.resize(first + samples * count);
        const auto at = [&](size_t j, size_t m) -> vl_CDataElement& { return measured[first + j * count + m]; };
        const auto sampleAt = [&](size_t column, size_t j) {
            return columns[column].samples.data() + j * static_cast<size_t>(sampleSize);
        };
        for (size_t m = 0; m < count; ++m) {
            const SMeasure& measure = measures[m];
            if (measure.statistic == nullptr) {
                for (size_t j = 0; j < samples; ++j)
                    at(j, m) = measure.value;
                continue;
            }
            // A block none of whose samples adds plainly (a column of tenths, say) goes the
            // statistic's way whole: its sums side by side would all be thrown away.
            if (measure.together && sampleSize > 0 && AnySampleAddsPlainly(columns[measure.columns[0]], samples)) {
                const size_t column = measure.columns[0];
                means.resize(samples);
                vl_UUnivariateStats::MeansOfInterleavedRuns(sampleAt(column, 0), sampleSize, pending, sampleSize,
                                                           means.data());
                for (size_t j = 0; j < samples; ++j) {
                    if (columns[column].irregularSamples[j] == 0) {
                        at(j, m) = std::move(means[j].mValue);
                        continue;
                    }
                    arguments.assign(1, sampleAt(column, j));
                    at(j, m) = Compute(measure);
                }
                continue;
            }
            for (size_t j = 0; j < samples; ++j) {
                arguments.clear();
                for (const size_t column : measure.columns)
                    arguments.push_back(sampleAt(column, j));
                at(j, m) = Compute(measure);
            }
        }
        pending = 0;
    }

    // The column of the source attribute that the sample's attribute of that name copies;
    // false where its values are not all plain numbers.
    bool AddColumn(const vl_CCollection& source, const qel_CString& name, size_t& column)
    {
        vl_CAttributeReference ref;
        if (!source.FindAttribute(name, ref, false) || ref.GetAttribute() == nullptr
            || ref.GetAttribute()->AsCaseAttribute() == nullptr)
            return false;
        if (const auto found = columnOf.find(ref.GetAttribute()); found != columnOf.end()) {
            column = found->second;
            return true;
        }
        const int32_t count = source.GetCaseCount();
        std::vector<double> numbers(static_cast<size_t>(count));
        if (count > 0 && !source.ReadPlainNumbers(0, count, ref, numbers.data()))
            return false;
        column = columns.size();
        SColumn added;
        added.source = std::move(numbers);
        columns.push_back(std::move(added));
        columnOf.emplace(ref.GetAttribute(), column);
        return true;
    }

    // Readies the column for means taken together: which of its numbers keep a sample's
    // means from that way.
    static void TakeMeansTogether(SColumn& column)
    {
        if (column.meansTogether)
            return;
        column.meansTogether = true;
        column.irregular.resize(column.source.size());
        for (size_t k = 0; k < column.source.size(); ++k)
            column.irregular[k] = vl_UFormulaOperators::AddsPlainlyToAny(column.source[k]) ? 0 : 1;
    }

    // The measure as a statistic of the sample's attributes, or its value; false where the
    // draws cannot give its value.
    bool AddMeasure(const vl_CCollection& sample, const vl_CCollection& source, const vl_CAttributeReference& ref)
    {
        const auto* attribute = dynamic_cast<const vl_CThingAttribute*>(ref.GetAttribute());
        if (attribute == nullptr)
            return false;
        SMeasure measure;
        if (!attribute->HasFormula()) {
            attribute->GetValue(measure.value);
            measures.push_back(std::move(measure));
            return true;
        }
        vl_CFormula& formula = *attribute->GetFormula();
        formula.PrepareForEvaluation();
        const vl_SCompiledCode* code = formula.GetCompiledCode();
        auto* ns = dynamic_cast<vl_CCaseDataNamespace*>(&formula.GetNamespace());
        if (code == nullptr || formula.HasUnreadText() || ns == nullptr || ns->GetCaseDataNode() != &sample)
            return false;
        // The whole formula is one aggregate call.
        const std::unique_ptr<vl_SBlockProgram> program = vl_UFormulaMachine::MakeBlockProgram(*code);
        if (!program || program->steps.size() != 1 || program->steps[0].kind != vl_SBlockProgram::kAggregate)
            return false;
        const vl_SBlockProgram::SStep& call = program->steps[0];
        vl_CFormulaFunction* function = vl_CFunctionRegistry::Instance().GetPrototype(call.index);
        measure.statistic = dynamic_cast<const vl_CStatisticsFunction*>(function);
        const auto arguments = static_cast<int32_t>(call.arguments.size());
        // A call with the most arguments takes the last as its filter.
        if (measure.statistic == nullptr || !function->IsPerCollection() || !function->AcceptsArgCount(arguments)
            || (function->GetMaxArgCount() > 0 && arguments == function->GetMaxArgCount()))
            return false;
        // Each argument one case attribute of the sample.
        for (const int32_t index : call.arguments) {
            const std::unique_ptr<vl_SBlockProgram> argument =
                vl_UFormulaMachine::MakeBlockProgram(*code->subPrograms[static_cast<size_t>(index)]);
            if (!argument || argument->steps.size() != 1 || argument->steps[0].kind != vl_SBlockProgram::kName)
                return false;
            const vl_CNamespace::CIdentifier* name = ns->GetIdentifierAt(argument->steps[0].index);
            if (name == nullptr)
                return false;
            const std::unique_ptr<vl_CNamespace::CIdentifier> bound = ns->ResolveCaseAttribute(name->GetInternalName());
            size_t column = 0;
            if (!bound || !bound->IsSameBinding(*name) || !AddColumn(source, name->GetDisplayName(), column))
                return false;
            measure.columns.push_back(column);
        }
        // The means of samples whose sums are their plain running sums add up together;
        // vl_UUnivariateStats::MeansOfInterleavedRuns gives what Mean gives for them.
        measure.together = measure.statistic->IsMean() && measure.columns.size() == 1;
        if (measure.together)
            TakeMeansTogether(columns[measure.columns[0]]);
        measures.push_back(std::move(measure));
        return true;
    }
};

vl_CDrawnSampleMeasures::vl_CDrawnSampleMeasures(std::unique_ptr<SImpl> impl) : mImpl(std::move(impl)) {}

vl_CDrawnSampleMeasures::~vl_CDrawnSampleMeasures() = default;

std::unique_ptr<vl_CDrawnSampleMeasures> vl_CDrawnSampleMeasures::Make(vl_CSamplerModel& sampler,
                                                                        const std::vector<vl_CAttributeReference>& measures)
{
    vl_CCollection* sample = sampler.GetDestination();
    vl_CCollection* source = sampler.GetSourceCaseData();
    if (sample == nullptr || source == nullptr || sampler.IsRunning() || sampler.GetAnimate()
        || sampler.GetStopMode() != vl_CSimulationSpec::kStopAtCount || !sampler.GetReplaceExistingCases()
        || sample->IsLocked(vl_CCaseDataNode::kLockValues) || source->GetCaseCount() < 2)
        return nullptr;
    if (!HasOnlyPlainAttributes(*source) || !HasOnlyPlainAttributes(*sample) || !source->GetCategorizations().IsEmpty()
        || !sample->GetCategorizations().IsEmpty())
        return nullptr;
    auto impl = std::make_unique<SImpl>(sampler);
    for (const vl_CAttributeReference& measure : measures) {
        if (!impl->AddMeasure(*sample, *source, measure))
            return nullptr;
    }
    return std::unique_ptr<vl_CDrawnSampleMeasures>(new vl_CDrawnSampleMeasures(std::move(impl)));
}

bool vl_CDrawnSampleMeasures::Draw(std::vector<int32_t>& drawn)
{
    SImpl& impl = *mImpl;
    if (!impl.sampler.DrawCases(drawn))
        return false;
    const auto size = static_cast<int32_t>(drawn.size());
    if (impl.pending == SImpl::kBlock || (impl.pending > 0 && size != impl.sampleSize))
        impl.MeasureBlock();
    if (impl.pending == 0)
        impl.StartBlock(size);
    impl.Gather(drawn);
    return true;
}

void vl_CDrawnSampleMeasures::TakeValues(std::vector<vl_CDataElement>& values)
{
    SImpl& impl = *mImpl;
    impl.MeasureBlock();
    values.insert(values.end(), std::make_move_iterator(impl.measured.begin()),
                  std::make_move_iterator(impl.measured.end()));
    impl.measured.clear();
}
