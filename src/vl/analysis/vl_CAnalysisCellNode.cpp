/*
 * Keeps a case-data node attached to whatever node an analysis engine currently reads, and offers
 * a variant that narrows it to a list of cases. Notifications from the engine move or cut the
 * link; those about the engine or the data only mark the list stale. The next count or index query
 * then calls RebuildCases, which a subclass supplies, so a run of changes costs one rebuild.
 */
#include "vl_CAnalysisCellNode.h"

#include "vl_CAnalysisEngine.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCaseIterator.h"
#include "vl_UAnalysis.h"

#include <algorithm>

vl_CAnalysisCellNode::vl_CAnalysisCellNode(vl_CAnalysisEngine* engine) : mEngine(engine), mEngineNotifier(engine)
{
    if (engine == nullptr)
        return;
    SetUpstream(engine->GetCaseDataNode());
    ListenTo(engine, kNotifySourceAttached);
    ListenTo(engine, kNotifyNotifierDying);
}

vl_CAnalysisCellNode::~vl_CAnalysisCellNode() = default;

void vl_CAnalysisCellNode::ReceiveNotification(qel_CNotification& notification)
{
    // Messages from the engine are handled here and not passed to the base class, which gets those
    // of other senders. The sender is compared with the notifier pointer kept since construction,
    // because a dying engine is already partly destroyed.
    if (mEngine == nullptr || notification.GetSender() != mEngineNotifier) {
        vl_CCaseDataClient::ReceiveNotification(notification);
        return;
    }
    if (notification.GetCode() == kNotifyNotifierDying) {
        mEngine = nullptr;
        mEngineNotifier = nullptr;
    } else if (notification.GetCode() == kNotifySourceAttached) {
        SetUpstream(mEngine->GetCaseDataNode());
    }
}

// --- Case value node

vl_CCaseValueNode::vl_CCaseValueNode(vl_CAnalysisEngine* engine) : vl_CAnalysisCellNode(engine)
{
    if (engine != nullptr)
        ListenTo(engine, kNotifyEngineChanged);
}

vl_CCaseValueNode::~vl_CCaseValueNode() = default;

int32_t vl_CCaseValueNode::GetCaseCount() const
{
    RebuildCases();
    return static_cast<int32_t>(mCaseIndices.size());
}

int32_t vl_CCaseValueNode::ToUpstreamIndex(int32_t i) const
{
    RebuildCases();
    if (i < 0 || static_cast<size_t>(i) >= mCaseIndices.size())
        return -1;
    return mCaseIndices[static_cast<size_t>(i)];
}

int32_t vl_CCaseValueNode::FromUpstreamIndex(int32_t upstreamIndex) const
{
    RebuildCases();
    // The binary search needs the list in ascending order. With cases 2, 5, 9 listed, upstream
    // case 5 gives position 1; 6 stops at 9, does not match and gives -1.
    const auto it = std::lower_bound(mCaseIndices.begin(), mCaseIndices.end(), upstreamIndex);
    if (it == mCaseIndices.end() || *it != upstreamIndex)
        return -1;
    return static_cast<int32_t>(it - mCaseIndices.begin());
}

std::unique_ptr<vl_CCaseIterator> vl_CCaseValueNode::NewCaseIterator(const vl_CAttributeReference& /*attribute*/) const
{
    // vl_CAnalysisCursor takes a null iterator as the sign to ask the node case by case.
    return nullptr;
}

void vl_CCaseValueNode::ReceiveNotification(qel_CNotification& notification)
{
    switch (notification.GetCode()) {
    case kNotifyEngineChanged:
    case kNotifySourcesChanged:
    case kNotifySourceAttached:
    case kNotifyAttributeAdded:
    case kNotifyAttributeRemoved:
        // Marked before the base class handles the message, so that a count or index read during
        // that call already sees the list as stale.
        mStale = true;
        break;
    default:
        break;
    }
    vl_CAnalysisCellNode::ReceiveNotification(notification);
}

void vl_CCaseValueNode::HandleCaseDataNotification(vl_CCaseDataNotification& notification)
{
    switch (notification.GetCode()) {
    case kNotifyAllCleared:
    case kNotifyCasesInserted:
    case kNotifyCasesRemoved:
    case kNotifyCaseValuesChanged:
        mStale = true;
        break;
    // Other codes, such as a selection change, leave the list as it is.
    default:
        break;
    }
    vl_CAnalysisCellNode::HandleCaseDataNotification(notification);
}

// Appends to both vectors without clearing them, keeping them parallel: with only roles 0 and 3
// bound, empty vectors end as two references and the roles 0, 3.
void vl_CCaseValueNode::GetBoundReferences(vl_CAnalysisEngine& engine,
                                           std::vector<vl_CAttributeReference>& references,
                                           std::vector<int32_t>& roles)
{
    for (int32_t role = kRolePrimary; role <= kRoleNumericLegend; ++role) {
        vl_CAttributeReference reference;
        engine.GetAttribute(role, reference, 0);
        if (reference.IsBound()) {
            references.push_back(reference);
            roles.push_back(role);
        }
    }
}
