#include "vl_CMeasuresModel.h"

#include "qel_UStringLists.h"
#include "vl_CAttributeList.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCollection.h"
#include "vl_CComplexThing.h"
#include "vl_CDrawnSampleMeasures.h"
#include "vl_CEngineContent.h"
#include "vl_CSamplerModel.h"
#include "vl_CSimulationSpec.h"
#include "vl_MSimulationRunUI.h"
#include "vl_UAttributeMatching.h"
#include "vl_UResourceIDs.h"

#include <utility>
#include <vector>

namespace {

constexpr int16_t kPanelStrings = vl_UResourceIDs::kSimulationPanelList;
constexpr int32_t kPanelTitleItem = 11;
constexpr int32_t kActionTitleItem = 16;
constexpr int16_t kTitleStrings = vl_UResourceIDs::kSimulationTitlesList;
constexpr int32_t kTitleItem = 3;
constexpr int32_t kProgressTitleItem = 4;

} // namespace

std::unique_ptr<vl_CCollectionOrigin> vl_CMeasuresModel::Create(const void* /*context*/)
{
    return std::make_unique<vl_CMeasuresModel>(nullptr);
}

vl_CMeasuresModel::vl_CMeasuresModel(vl_CCaseDataNode* destination)
    : vl_CSimulationModel(destination, std::make_unique<vl_CMeasuresSpec>())
{
    SetReplaceExistingCases(false);
}

void vl_CMeasuresModel::GetActionTitle(qel_CString& text) const
{
    text = qel_CStringListItem(kPanelStrings, kActionTitleItem).GetString();
}

bool vl_CMeasuresModel::GetTitle(qel_CString& name) const
{
    return MakeTitle(kTitleStrings, kTitleItem, name);
}

bool vl_CMeasuresModel::GetTitleFrom(const qel_CString& sourceName, qel_CString& name) const
{
    return MakeTitleFrom(kTitleStrings, kTitleItem, sourceName, name);
}

void vl_CMeasuresModel::GetPanelTitle(int32_t /*panel*/, qel_CString& title) const
{
    title = qel_CStringListItem(kPanelStrings, kPanelTitleItem).GetString();
}

void vl_CMeasuresModel::GetPanelSize(double& width, double& height) const
{
    width = 300.0;
    height = 245.0;
}

bool vl_CMeasuresModel::FitsSettings(const vl_CSimulationSpec& settings) const
{
    return dynamic_cast<const vl_CMeasuresSpec*>(&settings) != nullptr;
}

void vl_CMeasuresModel::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifyAllCleared)
        return;
    vl_CSimulationModel::ReceiveNotification(notification);
}

bool vl_CMeasuresModel::IsRelevantChange(const qel_CNotification& notification) const
{
    const uint32_t code = notification.GetCode();
    return code == kNotifyNamedValueChanged || code == kNotifyThingValues ||
           vl_CSimulationModel::IsRelevantChange(notification);
}

bool vl_CMeasuresModel::IsBatchEnd(const qel_CNotification& notification) const
{
    const uint32_t code = notification.GetCode();
    return code == kNotifyNamedValueChanged || code == kNotifyThingValues ||
           vl_CSimulationModel::IsBatchEnd(notification);
}

void vl_CMeasuresModel::WatchSource(vl_CCaseDataNode* node)
{
    vl_CSimulationModel::WatchSource(node);
    if (node == nullptr)
        return;
    ListenTo(node->AsNotifier(), kNotifyNamedValueChanged);
    ListenTo(node->AsNotifier(), kNotifyThingValues);
}

vl_CThing* vl_CMeasuresModel::GetSourceMeasures() const
{
    if (const vl_CContent* content = GetSourceContent()) {
        if (vl_CComplexThing* thing = content->GetThing())
            return thing;
        // A test or an estimate: its results are its measures.
        if (vl_CThing* operands = content->GetOperandThing())
            return operands;
    }
    vl_CCollection* source = GetSourceCaseData();
    return source == nullptr ? nullptr : source->GetThing();
}

std::unique_ptr<vl_CDrawnSampleMeasures>
vl_CMeasuresModel::MakeDrawnMeasures(const std::vector<vl_CAttributeReference>& sources)
{
    auto* sampler = dynamic_cast<vl_CSamplerModel*>(GetSourceOrigin());
    if (!mMeasuresFromDraws || sampler == nullptr || GetAnimate() || GetStopMode() != vl_CSimulationSpec::kStopAtCount)
        return nullptr;
    return vl_CDrawnSampleMeasures::Make(*sampler, sources);
}

void vl_CMeasuresModel::NoteSampleSize(vl_CCollection& destination, int32_t first, int32_t count, int32_t size)
{
    if (count <= 0)
        return;
    vl_CAttributeReference sizes;
    if (!destination.FindAttribute(kSampleSizeName, sizes, false)) {
        if (first == 0 || mRecordedSize < 0 || size == mRecordedSize) {
            mRecordedSize = size;
            return;
        }
        destination.AddAttribute(sizes, kSampleSizeName, 0);
        for (int32_t i = 0; i < first; ++i)
            destination.SetNumber(i, sizes, mRecordedSize);
    }
    for (int32_t i = first; i < first + count; ++i)
        destination.SetNumber(i, sizes, size);
    mRecordedSize = size;
}

// What one run keeps between its items.
struct vl_CMeasuresModel::SRunState {
    explicit SRunState(vl_CCollection& collection) : destination(collection) {}

    vl_CCollection& destination;
    vl_CThing* measures = nullptr;
    // Only the measures of a sample have a sample size to note.
    bool ofSample = false;
    std::vector<vl_CAttributeReference> targets, sources;
    // Once the first item has laid out the sample, the measures of a sample may come from
    // the draws alone; the last draws are copied into the sample at the end, so that it
    // holds the last item's cases as if every item had filled it.
    std::unique_ptr<vl_CDrawnSampleMeasures> drawnMeasures;
    std::vector<int32_t> drawn;
    bool drawsPending = false;
    // The measures from the draws join the collection together (drawnMeasures keeps
    // them), announced once, when the run ends or an item goes the other road: without
    // animation nothing shows the cases in between, and nothing the run does reads them
    // (the stop rule of this road is the count).
    int32_t pendingCases = 0;
};

void vl_CMeasuresModel::Run()
{
    vl_CCollection& destination = *GetDestination();
    const bool animate = GetAnimate();
    mSkippedItems = 0;
    qel_CChangeBatchScope batch;
    std::unique_ptr<vl_MSimulationProgress> progress;
    if (animate) {
        Notify(kRunBegins);
    } else {
        batch.EnterChangeBatch(destination.AsNotifier());
        qel_CString title;
        title = qel_CStringListItem(kTitleStrings, kProgressTitleItem).GetString();
        progress = vl_MSimulationRunUI::Get().OpenProgress(title, GetCount());
    }

    if (GetReplaceExistingCases() && destination.GetCaseCount() > 0)
        destination.RemoveCases(0, destination.GetCaseCount());
    SRunState run(destination);
    run.measures = GetSourceMeasures();
    run.ofSample = dynamic_cast<vl_CSamplerModel*>(GetSourceOrigin()) != nullptr;
    if (!run.ofSample || destination.GetCaseCount() == 0)
        mRecordedSize = -1;
    else if (mRecordedSize < 0 && GetSourceCaseData() != nullptr)
        mRecordedSize = GetSourceCaseData()->GetCaseCount();
    try {
        RunItems(run, progress.get(), animate);
    } catch (...) {
        RecordPendingDraws(run);
        FillSampleWithDraws(run);
        throw;
    }
    RecordPendingDraws(run);
    FillSampleWithDraws(run);

    if (animate)
        Notify(kRunCompleted);
}

void vl_CMeasuresModel::RunItems(SRunState& run, vl_MSimulationProgress* progress, bool animate)
{
    // Whether the source was found and not busy before the last item, and nothing since
    // could have changed that: an item measured from the draws reads the document and
    // changes nothing in it, and without a progress window no event is handled between
    // items. Finding the source and walking its chain cost more than such an item's draws.
    bool sourceStillReady = false;
    vl_CContent* source = nullptr;
    for (int32_t i = 0; run.measures != nullptr && !ShouldStop(i, 0); ++i) {
        if (!sourceStillReady)
            source = GetSourceContent();
        if (!sourceStillReady && (source == nullptr || source->IsBusyUpstream())) {
            // The source's values are those of the last item: recording them again would
            // count one outcome twice. Nothing fresh can come before the propagation that
            // holds the source ends, so the run ends here.
            mSkippedItems = GetStopMode() == vl_CSimulationSpec::kStopAtCount ? GetCount() - i : 1;
            Notify(kSourceBusy);
            break;
        }
        if (run.drawnMeasures != nullptr && run.drawnMeasures->Draw(run.drawn)) {
            run.drawsPending = true;
            ++run.pendingCases;
            sourceStillReady = progress == nullptr;
        } else {
            sourceStillReady = false;
            if (!MeasureFromSource(run, *source, i, animate))
                break;
        }
        if (progress != nullptr && !vl_CCollectionOrigin::IsCancelled() && !progress->Step())
            vl_CCollectionOrigin::Cancel();
    }
}

bool vl_CMeasuresModel::MeasureFromSource(SRunState& run, vl_CContent& source, int32_t item, bool animate)
{
    RecordPendingDraws(run);
    FillSampleWithDraws(run);
    source.ForwardToSources(nullptr, nullptr, false);
    // The user's cancel may have cut the source's run short (a sample of fewer cases than
    // asked): what it left is no item of this run.
    if (vl_CCollectionOrigin::IsCancelFlagSet())
        return false;
    if (animate)
        Notify(kItemMade);
    if (item == 0) {
        std::unique_ptr<vl_CAttributeIterator> it = run.measures->NewAttributeIterator();
        vl_UAttributeMatching::MatchAttributes(run.destination, *it, run.targets, run.sources);
        // Without a measure to record, the cases would be empty.
        if (run.sources.empty())
            return false;
        run.drawnMeasures = MakeDrawnMeasures(run.sources);
    }
    const int32_t first = run.destination.GetCaseCount();
    vl_UAttributeMatching::RecordValues(run.destination, run.targets, run.sources, true);
    if (run.ofSample && GetSourceCaseData() != nullptr)
        NoteSampleSize(run.destination, first, run.destination.GetCaseCount() - first,
                       GetSourceCaseData()->GetCaseCount());
    return true;
}

void vl_CMeasuresModel::RecordPendingDraws(SRunState& run)
{
    if (run.pendingCases == 0)
        return;
    const int32_t cases = std::exchange(run.pendingCases, 0);
    std::vector<vl_CDataElement> recorded;
    run.drawnMeasures->TakeValues(recorded);
    const int32_t first = run.destination.GetCaseCount();
    vl_UAttributeMatching::RecordGivenCases(run.destination, run.targets, recorded, cases);
    if (run.ofSample)
        NoteSampleSize(run.destination, first, run.destination.GetCaseCount() - first,
                       static_cast<int32_t>(run.drawn.size()));
}

void vl_CMeasuresModel::FillSampleWithDraws(SRunState& run)
{
    if (!run.drawsPending)
        return;
    run.drawsPending = false;
    auto* sampler = dynamic_cast<vl_CSamplerModel*>(GetSourceOrigin());
    vl_CContent* source = GetSourceContent();
    if (sampler == nullptr || source == nullptr || source->IsBusyUpstream())
        return;
    sampler->SetNextDraws(&run.drawn);
    try {
        source->ForwardToSources(nullptr, nullptr, false);
    } catch (...) {
        sampler->SetNextDraws(nullptr);
        throw;
    }
    sampler->SetNextDraws(nullptr);
}
