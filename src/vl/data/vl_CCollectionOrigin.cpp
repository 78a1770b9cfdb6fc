/*
 * Carries the regeneration of a collection's cases from request to work. Regenerate optionally
 * clears one program-wide cancel flag and hands over to the virtual MakeCases, which for the
 * default origin recomputes formulas by broadcasting from the collection's node. A derived origin
 * starts the same path itself: SetSource subscribes it to a source node, and ReceiveNotification
 * turns relevant changes into Regenerate calls, holding them back while the source is in a change
 * batch. The cancel flag and the installed cancel check are file-level state shared by all
 * origins, so these calls belong on the main thread.
 */
#include "vl_CCollectionOrigin.h"

#include "qel_CIdleTaskList.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_UStringLists.h"
#include "vl_CAttributeList.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCaseDataSource.h"
#include "vl_CCollection.h"
#include "vl_UResourceIDs.h"

#include <utility>

namespace {

class CNoCancelRequests : public vl_MCancelRequestCheck {
public:
    bool IsCancelRequested() override { return false; }
};

// Shared by every origin: once set it stays set until a Regenerate call with resetCancel true, so
// cancelling one long regeneration also stops others that poll IsCancelled.
bool gCancelled = false;
CNoCancelRequests gNoCancelRequests;
vl_MCancelRequestCheck* gCancelRequestCheck = nullptr;

// The regenerate command's text for collections with formulas.
constexpr int16_t kOriginStringList = vl_UResourceIDs::kOriginTextsList;
constexpr int32_t kRerandomizeItem = 7;

// What a derived origin watches on its source, in this order.
constexpr uint32_t kWatchedCodes[] = {
    kNotifyNotifierDying,   kNotifyChangeBatchBegins, kNotifyChangeBatchEnds,   kNotifySourceAttached,
    kNotifySourceDetached,  kNotifySourcesChanged,    kNotifySourceRenamed,     kNotifyFilterChanged,
    kNotifyCasesInserted,   kNotifyCasesRemoved,      kNotifyCasesMoved,        kNotifyCaseValuesChanged,
    kNotifyAttributeAdded,  kNotifyAttributeRemoved,  kNotifyAllCleared,        kNotifyAttributeRenamed,
    kNotifyAttributeFormula,
};

// The empty component reference (owner id 0, component id 0): its 'CmRf' layer holds the
// two ids.
class CEmptyComponentReference final : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("CmRf");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<CEmptyComponentReference, qel_MStreamable>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    int32_t GetLayerSize() const { return 8; }
    void WriteLayer(qel_CWriteStream& stream) const
    {
        stream.WriteUInt32(0);
        stream.WriteUInt32(0);
    }
    void ReadLayer(qel_CReadStream& /*stream*/) {}
};

} // namespace

// --- vl_CCollectionOrigin

vl_CCollectionOrigin::vl_CCollectionOrigin(vl_CCaseDataNode* collection) : mCollection(collection) {}

vl_CCollectionOrigin::~vl_CCollectionOrigin() = default;

bool vl_CCollectionOrigin::CanRegenerate() const
{
    const auto* source = dynamic_cast<const vl_CCaseDataSource*>(mCollection);
    if (source == nullptr || source->GetConstAttributeList() == nullptr)
        return false;
    return source->AnyFormula(*source->GetConstAttributeList(), true);
}

void vl_CCollectionOrigin::Regenerate(int32_t a, int32_t b, bool resetCancel)
{
    // The flag has to be cleared before MakeCases runs, otherwise a cancel left from an earlier
    // run would make the first IsCancelled poll answer true. With resetCancel false that earlier
    // cancel stays in force.
    if (resetCancel)
        gCancelled = false;
    MakeCases(a, b, resetCancel);
}

int16_t vl_CCollectionOrigin::GetIconID() const
{
    return mCollection == nullptr || mCollection->GetCaseCount() < 1 ? GetEmptyIconID() : GetFullIconID();
}

void vl_CCollectionOrigin::GetRegenerateCommandText(qel_CString& text) const
{
    text.clear();
}

void vl_CCollectionOrigin::AttachToCollection(vl_CCaseDataNode* collection)
{
    // The node is kept even when it is not a vl_CCollection; only the recording of the class id
    // depends on the cast. GetClassID is pure virtual here, so this must not be called from this
    // class's constructor.
    mCollection = collection;
    if (auto* attached = dynamic_cast<vl_CCollection*>(collection))
        attached->SetOriginClassID(GetClassID());
}

void vl_CCollectionOrigin::GetPanelSize(double& width, double& height) const
{
    width = 270.0;
    height = 245.0;
}

void vl_CCollectionOrigin::RecomputeCollection()
{
    if (mCollection == nullptr)
        return;
    // The batch must open before the first broadcast and stays open until return. A derived origin
    // watching this collection then only notes the value change and regenerates once when the
    // batch ends.
    qel_CChangeBatchScope batch(mCollection);
    vl_CThingNotification values(kNotifyThingValues);
    mCollection->Broadcast(values);
    mCollection->BroadcastCaseDataChange(kNotifyCaseValuesChanged, 0, mCollection->GetCaseCount(), 0);
}

bool vl_CCollectionOrigin::IsCancelled()
{
    // The check answers for the time since its last look, so a positive answer is stored through
    // Cancel at once. Once the flag is set the check is no longer asked, and later polls keep
    // answering true.
    if (!gCancelled && vl_MCancelRequestCheck::Get().IsCancelRequested())
        Cancel();
    return gCancelled;
}

bool vl_CCollectionOrigin::IsCancelFlagSet()
{
    return gCancelled;
}

void vl_CCollectionOrigin::Cancel()
{
    gCancelled = true;
    qel_CIdleTaskList::Instance().CancelAll();
}

vl_MCancelRequestCheck& vl_MCancelRequestCheck::Get()
{
    return gCancelRequestCheck != nullptr ? *gCancelRequestCheck : gNoCancelRequests;
}

vl_MCancelRequestCheck* vl_MCancelRequestCheck::Install(vl_MCancelRequestCheck* check)
{
    return std::exchange(gCancelRequestCheck, check);
}

void vl_CCollectionOrigin::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteUInt8(mReplaceExistingCases ? 1 : 0);
}

void vl_CCollectionOrigin::ReadLayer(qel_CReadStream& stream)
{
    // Any byte other than 0 reads as true, although WriteLayer only produces 0 or 1.
    mReplaceExistingCases = stream.ReadUInt8() != 0;
}

// --- vl_CDefaultCollectionOrigin

std::unique_ptr<vl_CCollectionOrigin> vl_CDefaultCollectionOrigin::Create(const void* /*context*/)
{
    return std::make_unique<vl_CDefaultCollectionOrigin>(nullptr);
}

void vl_CDefaultCollectionOrigin::GetRegenerateCommandText(qel_CString& text) const
{
    // Cleared first so that a reused string does not keep its old text when the collection cannot
    // regenerate.
    text.clear();
    if (CanRegenerate())
        LoadIndexedString(text, kOriginStringList, kRerandomizeItem);
}

// --- vl_CDerivedCollectionOrigin

vl_CDerivedCollectionOrigin::~vl_CDerivedCollectionOrigin()
{
    // A non-null mSource is still alive here, because ReceiveNotification sets it to null when the
    // source announces its death.
    if (mSource != nullptr)
        StopListening(mSource->AsNotifier());
}

bool vl_CDerivedCollectionOrigin::IsRelevantChange(const qel_CNotification& notification) const
{
    // Some watched codes, such as kNotifyCasesMoved and kNotifyFilterChanged, are not accepted
    // here and cause no regeneration by themselves; a derived class that depends on them can
    // override this.
    switch (notification.GetCode()) {
    case kNotifyAllCleared:
    case kNotifyCasesInserted:
    case kNotifyCasesRemoved:
    case kNotifyCaseValuesChanged:
    case kNotifySourcesChanged:
    case kNotifySourceAttached:
    case kNotifySourceDetached:
    case kNotifyAttributeAdded:
    case kNotifyAttributeRenamed:
    case kNotifyAttributeRemoved:
        return true;
    default:
        return false;
    }
}

bool vl_CDerivedCollectionOrigin::IsBatchEnd(const qel_CNotification& notification) const
{
    return notification.GetCode() == kNotifyChangeBatchEnds;
}

void vl_CDerivedCollectionOrigin::WatchSource(vl_CCaseDataNode* node)
{
    if (node == nullptr)
        return;
    for (uint32_t code : kWatchedCodes)
        ListenTo(node->AsNotifier(), code);
}

void vl_CDerivedCollectionOrigin::SetSource(vl_CCaseDataNode* node)
{
    if (node == mSource)
        return;
    if (mSource != nullptr)
        StopListening(mSource->AsNotifier());
    mSource = node;
    // A change noted for the old source must not trigger a regeneration when a batch of the new
    // one ends. Switching sources does not make the cases again; that is left to the caller.
    mChangePending = false;
    WatchSource(node);
}

void vl_CDerivedCollectionOrigin::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    if (code == kNotifySourceAttached || code == kNotifySourceDetached) {
        // The source component's node is the one to watch; SetSource follows it when the
        // content reports another one.
        return;
    }
    if (code == kNotifyNotifierDying) {
        // The sender is compared because a derived class may listen to other notifiers as well;
        // their death must not drop the source.
        if (mSource != nullptr && notification.GetSender() == mSource->AsNotifier()) {
            StopListening(mSource->AsNotifier());
            mSource = nullptr;
            mChangePending = false;
        }
        return;
    }
    // Source changes that arrive while Regenerate is running are dropped, not queued, which keeps
    // a regeneration that touches its source from starting itself again.
    if (mSource == nullptr || !ReactsToSource() || mRegenerating || notification.GetSender() != mSource->AsNotifier())
        return;
    // Inside a batch changes are only remembered. Three insertions in one batch set mChangePending
    // and make nothing; the end notification, arriving once the source no longer reports a batch,
    // then regenerates once. A batch with no relevant change leaves the flag false and its end
    // does nothing.
    if (mSource->IsInChangeBatch()) {
        mChangePending = mChangePending || IsRelevantChange(notification);
        return;
    }
    if (IsRelevantChange(notification) || (mChangePending && IsBatchEnd(notification))) {
        // Resets mRegenerating on leaving the block even if Regenerate throws; a flag left true
        // would make the origin ignore its source from then on.
        struct SFlag {
            bool& flag;
            explicit SFlag(bool& f) : flag(f) { flag = true; }
            ~SFlag() { flag = false; }
        } regenerating(mRegenerating);
        mChangePending = false;
        Regenerate(0, 0, false);
    }
}

int32_t vl_CDerivedCollectionOrigin::GetLayerSize() const
{
    // The full streamed size is needed, not the 8 bytes of the inner layer, because WriteLayer
    // writes the reference as a complete nested object. Its bytes do not depend on mSource, so a
    // temporary gives the right size.
    return CEmptyComponentReference().GetStreamedSize();
}

void vl_CDerivedCollectionOrigin::WriteLayer(qel_CWriteStream& stream) const
{
    CEmptyComponentReference().Write(stream);
}

void vl_CDerivedCollectionOrigin::ReadLayer(qel_CReadStream& stream)
{
    // Reading into a bare qel_MStreamable moves the stream past the nested object without keeping
    // its ids; mSource is left as it was and has to be set through SetSource.
    qel_MStreamable skipped;
    skipped.Read(stream);
}
