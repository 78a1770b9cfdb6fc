#include "vl_CSamplerModel.h"

#include "qel_UStringLists.h"
#include "vl_CAttrFormulaRegistry.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCollection.h"
#include "vl_CCollectionAppearances.h"
#include "vl_CCollectionCases.h"
#include "vl_CEngineContent.h"
#include "vl_CFormula.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CRandomGenerator.h"
#include "vl_CSimulationSpec.h"
#include "vl_CSynchronizeAttributes.h"
#include "vl_UResourceIDs.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>

namespace {

constexpr int16_t kPanelStrings = vl_UResourceIDs::kSimulationPanelList;
constexpr int32_t kPanelTitleItem = 0;
constexpr int32_t kActionTitleItem = 5;
constexpr int16_t kTitleStrings = vl_UResourceIDs::kSimulationTitlesList;
constexpr int32_t kTitleItem = 1;

// Attributes the destination lacks are copied without their formulas (their values are
// copied case by case); destination attributes the source lacks go, unless they have a
// formula the user gave the sample.
constexpr uint32_t kCopyOptions = vl_CAttribute::kCopyRemoveFormula;

// Holds back the collection's announcements for its lifetime.
class SSuspension {
public:
    explicit SSuspension(vl_CCollection& collection) : mCollection(collection) { mCollection.SuspendNotifications(); }
    ~SSuspension() { mCollection.ResumeNotifications(); }
    SSuspension(const SSuspension&) = delete;
    SSuspension& operator=(const SSuspension&) = delete;

private:
    vl_CCollection& mCollection;
};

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
    return std::make_unique<vl_CSamplerModel>(nullptr);
}

vl_CSamplerModel::vl_CSamplerModel(vl_CCaseDataNode* destination)
    : vl_CSimulationModel(destination, std::make_unique<vl_CSamplerSpec>())
{
}

void vl_CSamplerModel::GetActionTitle(qel_CString& text) const
{
    text = qel_CStringListItem(kPanelStrings, kActionTitleItem).GetString();
}

bool vl_CSamplerModel::GetTitle(qel_CString& name) const
{
    return MakeTitle(kTitleStrings, kTitleItem, name);
}

bool vl_CSamplerModel::GetTitleFrom(const qel_CString& sourceName, qel_CString& name) const
{
    return MakeTitleFrom(kTitleStrings, kTitleItem, sourceName, name);
}

void vl_CSamplerModel::GetPanelTitle(int32_t /*panel*/, qel_CString& title) const
{
    title = qel_CStringListItem(kPanelStrings, kPanelTitleItem).GetString();
}

vl_CSamplerSpec& vl_CSamplerModel::GetSamplerSettings() const
{
    return static_cast<vl_CSamplerSpec&>(GetSettings());
}

bool vl_CSamplerModel::GetWithReplacement() const { return GetSamplerSettings().GetWithReplacement(); }
void vl_CSamplerModel::SetWithReplacement(bool with) { GetSamplerSettings().SetWithReplacement(with); }

bool vl_CSamplerModel::FitsSettings(const vl_CSimulationSpec& settings) const
{
    return dynamic_cast<const vl_CSamplerSpec*>(&settings) != nullptr;
}

void vl_CSamplerModel::Run()
{
    // Draws made beforehand (DrawCases) stand for the shuffle and the draws of this run.
    const std::vector<int32_t>* given = std::exchange(mGivenDraws, nullptr);
    vl_CCollection& destination = *GetDestination();
    vl_CCollection& source = *GetSourceCaseData();
    if (GetReplaceExistingCases() && destination.GetCaseCount() > 0)
        destination.RemoveCases(0, destination.GetCaseCount());
    const int32_t sourceCount = source.GetCaseCount();
    if (sourceCount == 0)
        return;

    const bool animate = GetAnimate();
    qel_CChangeBatchScope batch;
    if (animate)
        Notify(kRunBegins);
    else
        batch.EnterChangeBatch(destination.AsNotifier());

    if (!DrawsAtOnce(sourceCount))
        given = nullptr;
    std::vector<int32_t> indices;
    if (!GetWithReplacement()) {
        const int32_t drawn = std::min(GetCount(), sourceCount);
        if (drawn != GetCount())
            SetCount(std::clamp(drawn, 0, kMaxCountWithoutReplacement));
        if (given == nullptr)
            indices.resize(static_cast<size_t>(sourceCount));
    }
    CopySourceMeasures();
    CopySourceCategorizations();

    if (destination.GetCaseCount() == 0)
        vl_USynchronizeAttributes::SynchronizeCollectionAttributes(source.GetCases(), destination.GetCases(),
                                                                   kCopyOptions, &destination,
                                                                   vl_USynchronizeAttributes::kKeepFormulaAttributes);
    if (!indices.empty())
        Shuffle(indices);
    RecomputeFormulas(source);
    ComputeFormulaValues(source, 0, sourceCount);
    CollectCases(destination, source, indices.empty() ? nullptr : &indices, sourceCount, given);

    if (animate)
        Notify(kRunCompleted);
}

void vl_CSamplerModel::Shuffle(std::vector<int32_t>& indices)
{
    // Forward Fisher-Yates: after step i the first i + 1 places hold a uniform random
    // arrangement of the first i + 1 indices; the whole list is shuffled, so draw n is
    // place n whatever the sample size.
    std::iota(indices.begin(), indices.end(), 0);
    vl_CRandomGenerator& random = vl_CRandomGenerator::Get();
    const auto count = static_cast<int32_t>(indices.size());
    for (int32_t i = 1; i < count; ++i)
        std::swap(indices[static_cast<size_t>(i)], indices[static_cast<size_t>(random.NextIndex(i + 1))]);
}

void vl_CSamplerModel::DrawAll(const std::vector<int32_t>* indices, int32_t sourceCount, std::vector<int32_t>& drawn)
{
    // The draws of a run that makes them at once stop at the count (DrawsAtOnce), and the
    // stop rule does not depend on the draws, so they are made together once it is known
    // how many. A run that starts cancelled draws nothing. The cancel key is looked at
    // between blocks of kDrawsPerCancelLook draws rather than before each draw: a look
    // costs more than a draw (the platform's reads the clock, and sees a key at most every
    // tenth of a second), and a block takes well under a millisecond. So a sample of one
    // block is drawn whole, and the measures of a sample, which look before each item,
    // end after a whole sample, not after one cut short.
    const int32_t wanted = std::max(GetCount(), 0);
    const int32_t most =
        indices == nullptr ? wanted : std::min(wanted, static_cast<int32_t>(indices->size()));
    int32_t count = 0;
    if (!vl_CCollectionOrigin::IsCancelFlagSet()) {
        count = std::min(kDrawsPerCancelLook, most);
        while (count < most && !vl_CCollectionOrigin::IsCancelled())
            count += std::min(kDrawsPerCancelLook, most - count);
    }
    if (indices != nullptr) {
        drawn.assign(indices->begin(), indices->begin() + count);
        return;
    }
    drawn.resize(static_cast<size_t>(count));
    vl_CRandomGenerator::Get().NextIndices(count, sourceCount, drawn.data());
}

bool vl_CSamplerModel::DrawsAtOnce(int32_t sourceCount) const
{
    return !GetAnimate() && GetStopMode() == vl_CSimulationSpec::kStopAtCount && sourceCount != 1;
}

bool vl_CSamplerModel::DrawCases(std::vector<int32_t>& drawn)
{
    const vl_CCollection* source = GetSourceCaseData();
    const int32_t sourceCount = source != nullptr ? source->GetCaseCount() : 0;
    // A run that would lower the count draws another number of cases.
    if (sourceCount == 0 || !DrawsAtOnce(sourceCount) || (!GetWithReplacement() && GetCount() > sourceCount))
        return false;
    std::vector<int32_t> indices;
    if (!GetWithReplacement()) {
        indices.resize(static_cast<size_t>(sourceCount));
        Shuffle(indices);
    }
    DrawAll(indices.empty() ? nullptr : &indices, sourceCount, drawn);
    return true;
}

int32_t vl_CSamplerModel::CollectCases(vl_CCollection& destination, vl_CCollection& source,
                                       const std::vector<int32_t>* indices, int32_t sourceCount,
                                       const std::vector<int32_t>* given)
{
    // Attributes that the source computes arrive here as copied values.
    {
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
    // Copies of cases shown in a box bring the places they had there; the sample's own
    // grid replaces them. Cases without places are placed by the box that shows them.
    const bool place = mAppearances != nullptr && vl_CCollectionAppearances::CarriesAppearances(source);
    qel_CPoint lastCell = place ? mAppearances->GetLastGridCell() : qel_CPoint(0.0, 0.0);
    vl_CRandomGenerator& random = vl_CRandomGenerator::Get();
    const auto chosenAt = [&](int32_t n) {
        return indices != nullptr ? (*indices)[static_cast<size_t>(n)] : random.NextIndex(sourceCount);
    };
    const auto exhausted = [&](int32_t n) { return indices != nullptr && n >= static_cast<int32_t>(indices->size()); };

    if (DrawsAtOnce(sourceCount)) {
        // The draws do not depend on the cases drawn before: they are made first, and the
        // copies join the sample as one block, announced once.
        std::vector<int32_t> own;
        if (given == nullptr)
            DrawAll(indices, sourceCount, own);
        const std::vector<int32_t>& drawn = given != nullptr ? *given : own;
        if (drawn.empty())
            return 0;
        bool announced = false;
        if (std::unique_ptr<vl_CHomoCaseArray> copy = CopyCases(source, drawn)) {
            std::unique_ptr<vl_CCaseDataNode> block = std::move(copy);
            destination.AddSourceNode(block, false, 0);
            announced = true;
        } else {
            SSuspension suspension(destination);
            for (const int32_t chosen : drawn)
                destination.InsertCasesFrom(source, chosen, destination.GetCaseCount(), 1, 0);
        }
        const auto appended = static_cast<int32_t>(drawn.size());
        if (place)
            PlaceCases(first, appended, lastCell);
        if (!announced)
            destination.BroadcastCaseDataChange(kNotifyCasesInserted, first, appended);
        destination.BroadcastCaseDataChange(kNotifySourcesChanged, 0, 1);
        return appended;
    }

    // Case by case: each draw is seen at once (animation), the condition looks at the case
    // just drawn, or a one-case source makes a new case for every draw.
    vl_CContent* sourceContent = GetSourceContent();
    int32_t appended = 0;
    {
        // Without animation the cases are announced once, after the loop.
        std::optional<SSuspension> suspension;
        if (!animate)
            suspension.emplace(destination);
        for (int32_t n = 0; !ShouldStop(n, sourceCount) && !exhausted(n); ++n) {
            if (sourceCount == 1) {
                if (sourceContent != nullptr)
                    sourceContent->ForwardToSources(nullptr, nullptr, false);
                RecomputeFormulas(source);
                ComputeFormulaValues(source, 0, 1);
            }
            const int32_t chosen = chosenAt(n);
            const int32_t at = destination.GetCaseCount();
            destination.InsertCasesFrom(source, chosen, at, 1, 0);
            ++appended;
            if (animate) {
                if (place)
                    PlaceCases(at, 1, lastCell);
                destination.BroadcastCaseDataChange(kNotifySourcesChanged, 0, 1);
                destination.BroadcastCaseDataChange(kNotifyCaseValuesChanged, at, 1);
                Notify(kItemMade);
            }
        }
    }
    if (!animate && appended > 0) {
        if (place)
            PlaceCases(first, appended, lastCell);
        destination.BroadcastCaseDataChange(kNotifyCasesInserted, first, appended);
        destination.BroadcastCaseDataChange(kNotifySourcesChanged, 0, 1);
    }
    return appended;
}

void vl_CSamplerModel::PlaceCases(int32_t first, int32_t count, qel_CPoint& lastCell)
{
    if (mAppearances == nullptr || count <= 0)
        return;
    mAppearances->PlaceNewCases(first, count, lastCell);
    lastCell = mAppearances->GetOrigin(first + count - 1);
}
