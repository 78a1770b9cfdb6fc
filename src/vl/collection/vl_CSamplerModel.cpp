/*
 * Fills a destination collection with cases copied from a source collection, drawn at random with
 * or without replacement. Run prepares the draw: it empties the destination if asked, shuffles the
 * source indices when no case may come twice, matches up the attributes and recomputes the
 * source's formulas. CollectCases then copies the cases one at a time until the base class says
 * stop or the indices run out. With animation each case is announced as it lands; without it the
 * sample is announced as one block. The settings live in the spec, which the accessors reach
 * through GetSamplerSpec.
 */
#include "vl_CSamplerModel.h"

#include "qel_UStringLists.h"
#include "vl_CAttrFormulaRegistry.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCollection.h"
#include "vl_CCollectionCases.h"
#include "vl_CEngineContent.h"
#include "vl_CFormula.h"
#include "vl_CRandomGenerator.h"
#include "vl_CSimulationSpec.h"
#include "vl_CSynchronizeAttributes.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

constexpr int16_t kPanelStrings = 1024;
constexpr int32_t kPanelTitleItem = 0;
constexpr int32_t kActionTitleItem = 5;
constexpr int16_t kTitleStrings = 1026;
constexpr int32_t kTitleItem = 1;

// Attributes the destination lacks are copied without their formulas (their values are
// copied case by case); destination attributes the source lacks go, unless they have a
// formula the user gave the sample.
constexpr uint32_t kCopyOptions = vl_CAttribute::kCopyRemoveFormula;

// Marks every formula value of the collection stale, so that random formulas draw anew
// when the values are read next.
void RecomputeFormulas(vl_CCollection& collection)
{
    if (vl_CAttrFormulaRegistry* registry = collection.GetFormulaRegistry())
        registry->InvalidateAllValues();
}

} // namespace

std::unique_ptr<vl_CCollectionOrigin> vl_CSamplerModel::Create(const void* /*context*/)
{
    // The model starts without a destination, which must be set before Run, since Run dereferences
    // it.
    return std::make_unique<vl_CSamplerModel>(nullptr);
}

vl_CSamplerModel::vl_CSamplerModel(vl_CCaseDataNode* destination)
    : vl_CSimulationModel(destination, std::make_unique<vl_CSamplerSpec>())
{
}

void vl_CSamplerModel::GetActionTitle(qel_CString& text) const
{
    LoadIndexedString(text, kPanelStrings, kActionTitleItem);
}

bool vl_CSamplerModel::GetTitle(qel_CString& name) const
{
    return MakeTitle(kTitleStrings, kTitleItem, name);
}

void vl_CSamplerModel::GetPanelTitle(int32_t /*panel*/, qel_CString& title) const
{
    LoadIndexedString(title, kPanelStrings, kPanelTitleItem);
}

vl_CSamplerSpec& vl_CSamplerModel::GetSamplerSpec() const
{
    // The cast is unchecked. It holds because the constructor makes a vl_CSamplerSpec and FitsSpec
    // accepts no unrelated spec type.
    return static_cast<vl_CSamplerSpec&>(GetSpec());
}

bool vl_CSamplerModel::GetWithReplacement() const { return GetSamplerSpec().GetWithReplacement(); }
void vl_CSamplerModel::SetWithReplacement(bool with) { GetSamplerSpec().SetWithReplacement(with); }

bool vl_CSamplerModel::FitsSpec(const vl_CSimulationSpec& spec) const
{
    return dynamic_cast<const vl_CSamplerSpec*>(&spec) != nullptr;
}

void vl_CSamplerModel::Run()
{
    vl_CCollection& destination = *GetDestination();
    vl_CCollection& source = *GetSourceCaseData();
    // The old sample goes before the source is looked at, so replacing from an empty source leaves
    // the destination empty.
    if (GetReplaceExistingCases() && destination.GetCaseCount() > 0)
        destination.RemoveCases(0, destination.GetCaseCount());
    const int32_t sourceCount = source.GetCaseCount();
    // Leaving here comes before kRunBegins, so listeners never see a beginning without its
    // completion from this path.
    if (sourceCount == 0)
        return;

    const bool animate = GetAnimate();
    // Declared outside the branch so that a batch entered below lasts until Run returns. An
    // animated run never enters it, because its listeners must hear of each case at once.
    qel_CChangeBatchScope batch;
    if (animate)
        Notify(kRunBegins);
    else
        batch.EnterChangeBatch(destination.AsNotifier());

    std::vector<int32_t> indices;
    if (!GetWithReplacement()) {
        // Without replacement a source of 30 cases cannot give a sample of 50: the count becomes
        // 30, and the setting itself is changed, not just this run.
        const int32_t drawn = std::min(GetCount(), sourceCount);
        if (drawn != GetCount())
            SetCount(std::clamp(drawn, 0, kMaxCountWithoutReplacement));
        // The list is filled only without replacement and sourceCount is at least 1 here, so an
        // empty list means "with replacement" in the code below.
        indices.resize(static_cast<size_t>(sourceCount));
        std::iota(indices.begin(), indices.end(), 0);
    }
    CopySourceMeasures();
    CopySourceCategorizations();

    // Attributes are matched only when there are no cases in the destination. A run that adds to
    // an earlier sample keeps the attributes as they are.
    if (destination.GetCaseCount() == 0)
        vl_USynchronizeAttributes::SynchronizeCollectionAttributes(source.GetCases(), destination.GetCases(),
                                                                   kCopyOptions, &destination,
                                                                   vl_USynchronizeAttributes::kKeepFormulaAttributes);
    if (!indices.empty()) {
        // Forward Fisher-Yates: after step i the first i + 1 places hold a uniform random
        // arrangement of the first i + 1 indices; the whole list is shuffled, so draw n is
        // place n whatever the sample size.
        vl_CRandomGenerator& random = vl_CRandomGenerator::Get();
        for (int32_t i = 1; i < sourceCount; ++i)
            std::swap(indices[static_cast<size_t>(i)], indices[static_cast<size_t>(random.NextIndex(i + 1))]);
    }
    // Formulas are invalidated and computed for the whole source before any case is copied, so the
    // copies carry values drawn for this run rather than those of the previous one.
    RecomputeFormulas(source);
    ComputeFormulaValues(source, 0, sourceCount);
    CollectCases(destination, source, indices.empty() ? nullptr : &indices, sourceCount);

    if (animate)
        Notify(kRunCompleted);
}

int32_t vl_CSamplerModel::CollectCases(vl_CCollection& destination, vl_CCollection& source,
                                       const std::vector<int32_t>* indices, int32_t sourceCount)
{
    // Attributes that the source computes arrive here as copied values.
    {
        // A destination formula is dropped only when the source attribute of the same name has a
        // formula too. A formula that exists only in the destination stays.
        std::unique_ptr<vl_CAttributeIterator> it = destination.NewAttributeIterator();
        vl_CAttributeReference ref;
        for (it->First(ref); it->GetCurrent(ref); it->Next(ref)) {
            vl_CAttributeReference inSource;
            if (destination.AttributeHasFormula(ref) && source.FindAttribute(ref.GetName(), inSource, false) &&
                source.AttributeHasFormula(inSource))
                destination.SetAttributeFormula(ref, nullptr);
        }
    }

    const bool animate = GetAnimate();
    const int32_t first = destination.GetCaseCount();
    vl_CRandomGenerator& random = vl_CRandomGenerator::Get();
    vl_CContent* sourceContent = GetSourceContent();
    int32_t appended = 0;
    {
        // Without animation the cases are announced once, after the loop: the appends are
        // held back rather than announced case by case and then again as a block.
        struct SSuspension {
            vl_CCollection* collection;
            explicit SSuspension(vl_CCollection* c) : collection(c)
            {
                // A null collection makes both ends do nothing. Resuming in the destructor keeps
                // the pair balanced even when an insertion throws.
                if (collection != nullptr)
                    collection->SuspendNotifications();
            }
            ~SSuspension()
            {
                if (collection != nullptr)
                    collection->ResumeNotifications();
            }
        } suspension(animate ? nullptr : &destination);
        for (int32_t n = 0; !ShouldStop(n, sourceCount); ++n) {
            // Ends the draw when each index has been used, even if ShouldStop would go on; reading
            // further would run past the list.
            if (indices != nullptr && n >= static_cast<int32_t>(indices->size()))
                break;
            // A source of one case would give the same values at each draw, so its formulas are
            // drawn anew before each copy. Larger sources keep the values computed once in Run.
            if (sourceCount == 1) {
                if (sourceContent != nullptr)
                    sourceContent->ForwardToSources(nullptr, nullptr, false);
                RecomputeFormulas(source);
                ComputeFormulaValues(source, 0, 1);
            }
            const int32_t chosen =
                indices != nullptr ? (*indices)[static_cast<size_t>(n)] : random.NextIndex(sourceCount);
            // Asked anew each time, so the case goes after those already copied.
            const int32_t at = destination.GetCaseCount();
            destination.InsertCasesFrom(source, chosen, at, 1, 0);
            ++appended;
            if (animate) {
                destination.BroadcastCaseDataChange(kNotifySourcesChanged, 0, 1);
                destination.BroadcastCaseDataChange(kNotifyCaseValuesChanged, at, 1);
                Notify(kItemMade);
            }
        }
    }
    // This stands after the inner block because the suspension must have ended, or the
    // announcement would be held back too. Adding 5 cases to 10 announces first 10, count 5.
    if (!animate && appended > 0) {
        destination.BroadcastCaseDataChange(kNotifyCasesInserted, first, appended);
        destination.BroadcastCaseDataChange(kNotifySourcesChanged, 0, 1);
    }
    return appended;
}
