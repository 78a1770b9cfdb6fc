/*
 * Passes one data node through to its readers under a second node's identity: calls go down to the
 * node in mUpstream, and that node's notifications come back up and are sent on from here. Case
 * indices are translated on the way, with ToUpstreamIndex for calls and FromUpstreamIndex for
 * notifications, so a derived node can show a subset or another order. While IsIndexMapped() is
 * false, ranges and sets go upstream whole; otherwise they are handled case by case inside a
 * change batch. The client owns no cases or attributes, only a cached selection and its own batch
 * state. With no upstream, questions get a neutral answer and changes do nothing.
 */
#include "vl_CCaseDataClient.h"

#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCategorizationList.h"
#include "vl_CCaseIterator.h"
#include "vl_CDataElement.h"
#include "vl_CGenClientCaseIterator.h"
#include "vl_EngineConstants.h"
#include "vl_UIndexSetWalk.h"

#include <array>
#include <exception>
#include <stdexcept>

namespace {

// What a client listens to on its upstream node, in this order.
constexpr std::array<uint32_t, 24> kUpstreamCodes = {
    kNotifyNotifierDying,     kNotifyChangeBatchBegins, kNotifyChangeBatchEnds,   kNotifySourceAttached,
    kNotifySourceDetached,    kNotifySourcesChanged,    kNotifySourceRenamed,     kNotifyFilterChanged,
    kNotifyCasesInserted,     kNotifyCasesRemoved,      kNotifyCasesMoved,        kNotifyCaseValuesChanged,
    kNotifyAttributeAdded,    kNotifyAttributeRemoved,  kNotifyAttributeOrder,    kNotifyAllCleared,
    kNotifyAttributeRenamed,  kNotifyAttributeChanged,  kNotifyAttributeFormula,  kNotifyThingValues,
    kNotifySelectionChanged,  kNotifyLockChanged,       kNotifyCategoriesChanged, kNotifyCategoriesSwitched,
};

} // namespace

vl_CCaseDataClient::vl_CCaseDataClient()
{
    mSelectionCache.SetEndValue(-1);
}

// The pointer is non-null here only while the upstream node still lives, because its dying
// notification sets it to null in ReceiveNotification.
vl_CCaseDataClient::~vl_CCaseDataClient()
{
    if (mUpstream != nullptr)
        StopListening(mUpstream);
}

// --- Change batches

void vl_CCaseDataClient::BeginChangeBatch()
{
    // The upstream node's 'NSbg' comes back and opens this client's own batch. A batch
    // that someone else already opened upstream is not ours to close, so then only our
    // own opens.
    if (mUpstream != nullptr && !mUpstream->IsInChangeBatch()) {
        // Set before the call, because the upstream's opening notification can reach
        // ReceiveNotification, and other receivers, before BeginChangeBatch returns.
        mOpenedUpstreamBatch = true;
        mUpstream->BeginChangeBatch();
        // A receiver may have detached us meanwhile; the batch must still open here.
        qel_MNotifier::BeginChangeBatch();
        return;
    }
    // Reached with no upstream, or with one whose batch is already open. The flag stays as it was,
    // so the matching end does not close a batch that belongs to someone else.
    qel_MNotifier::BeginChangeBatch();
}

// Closes upstream first and this client second, so whatever the upstream sends while closing still
// arrives inside this client's own batch.
void vl_CCaseDataClient::EndChangeBatch()
{
    if (mOpenedUpstreamBatch) {
        // Cleared before the upstream call, so that an EndChangeBatch made by a receiver during
        // that call does not close the upstream batch a second time.
        mOpenedUpstreamBatch = false;
        // The upstream may have been replaced by null since the batch began, in which case only
        // this client's part is left to close.
        if (mUpstream != nullptr)
            mUpstream->EndChangeBatch();
    }
    qel_MNotifier::EndChangeBatch();
}

// A batch on this client alone: the calls name qel_MNotifier explicitly and so bypass the
// overrides above, which would open a batch upstream as well. When a batch is already open, mBegan
// is left alone and the destructor does nothing, leaving the end to whoever opened it. The count
// of uncaught exceptions is kept for comparison in the destructor.
vl_CCaseDataClient::COwnBatch::COwnBatch(vl_CCaseDataClient& client)
    : mClient(client), mUncaught(std::uncaught_exceptions())
{
    if (!client.qel_MNotifier::IsInChangeBatch()) {
        client.qel_MNotifier::BeginChangeBatch();
        mBegan = true;
    }
}

// Declared noexcept(false) because destructors are noexcept by default, and an exception thrown by
// a receiver at the end of the batch would then terminate the program instead of reaching the
// caller.
vl_CCaseDataClient::COwnBatch::~COwnBatch() noexcept(false)
{
    if (!mBegan)
        return;
    // Comparing counts, not testing for zero, keeps the normal path when the scope itself is used
    // during unwinding. If one exception was already in flight at construction, the count is 1
    // both times and the batch ends normally; if a new one left the scope, it is 2 against 1 and
    // the guarded path below is taken.
    if (std::uncaught_exceptions() == mUncaught) {
        mClient.qel_MNotifier::EndChangeBatch();
        return;
    }
    // Already unwinding: a second exception from a receiver of 'NSen' would end the
    // program, so the first one is the one that travels on.
    try {
        mClient.qel_MNotifier::EndChangeBatch();
    } catch (...) {
    }
}

// --- Receiving

void vl_CCaseDataClient::ReceiveNotification(qel_CNotification& notification)
{
    // Case notifications are told apart by type and go to their own handlers, since they carry
    // case indices that may need translating. What remains is accepted only from the current
    // upstream.
    if (auto* caseData = dynamic_cast<vl_CCaseDataNotification*>(&notification)) {
        HandleCaseDataNotification(*caseData);
        return;
    }
    if (mUpstream == nullptr || notification.GetSender() != mUpstream->AsNotifier())
        return;
    switch (notification.GetCode()) {
    case kNotifyChangeBatchBegins:
        // The upstream's batch is mirrored here, but only if none is open yet. The calls are
        // qualified because the override would go back to the upstream that is just reporting.
        if (!IsInChangeBatch())
            qel_MNotifier::BeginChangeBatch();
        break;
    case kNotifyChangeBatchEnds:
        // The upstream batch is over whoever closed it, so a later EndChangeBatch here must not
        // try to close it again.
        mOpenedUpstreamBatch = false;
        if (IsInChangeBatch())
            qel_MNotifier::EndChangeBatch();
        break;
    case kNotifyNotifierDying:
        // The dying notifier drops us itself; its node part is already gone.
        mUpstream = nullptr;
        // There is no upstream batch left to close. The flag and the cached selection are reset
        // before UpstreamChanged and the broadcast, so that code run by either finds the client
        // already detached.
        mOpenedUpstreamBatch = false;
        InvalidateSelectionCache();
        UpstreamChanged();
        BroadcastCaseDataChange(kNotifySourceDetached, 0, 1, 0);
        break;
    default:
        Broadcast(notification);
        break;
    }
}

void vl_CCaseDataClient::HandleCaseDataNotification(vl_CCaseDataNotification& notification)
{
    // Done before any handler runs: a receiver that asks for the selection during the broadcast
    // must get it rebuilt, not the one from before the change.
    InvalidateSelectionCache();
    switch (notification.GetCode()) {
    case kNotifyCasesInserted:
        HandleCasesInserted(notification);
        break;
    case kNotifyCasesRemoved:
        HandleCasesRemoved(notification);
        break;
    case kNotifyCaseValuesChanged:
        HandleValuesChanged(notification);
        break;
    case kNotifySelectionChanged:
        HandleSelectionChanged(notification);
        break;
    default:
        Rebroadcast(notification);
        break;
    }
}

// Only the start is translated; the count goes on as it came. The change is made on a copy, so the
// upstream's notification keeps its own index for its other receivers.
void vl_CCaseDataClient::HandleCasesInserted(vl_CCaseDataNotification& notification)
{
    vl_CCaseDataNotification copy(notification, this);
    copy.SetFirst(FromUpstreamIndex(notification.GetFirst()));
    if (!IsQuiet())
        Broadcast(copy);
}

void vl_CCaseDataClient::HandleCasesRemoved(vl_CCaseDataNotification& notification)
{
    AnnounceMappedRange(notification);
}

void vl_CCaseDataClient::HandleValuesChanged(vl_CCaseDataNotification& notification)
{
    AnnounceMappedRange(notification);
}

void vl_CCaseDataClient::HandleSelectionChanged(vl_CCaseDataNotification& notification)
{
    AnnounceMappedRange(notification);
}

// Translates a range of upstream cases into this client's indices, dropping cases that are not
// shown here. One upstream range may become several here, or none. For example, first 4 and count
// 3 cover upstream cases 4, 5 and 6; if these map to 7, -1 and 6, the set holds 6 and 7 and one
// change is sent with start 6 and count 2.
void vl_CCaseDataClient::AnnounceMappedRange(const vl_CCaseDataNotification& notification)
{
    if (!IsIndexMapped()) {
        Rebroadcast(notification);
        return;
    }
    // Mapping asks a lazily listed node for its list, which may walk every upstream case
    // (a cell's valid cases after each typed value): with nobody to tell, the list waits
    // until someone reads it.
    if (!HasAnyReceiver())
        return;
    qel_CIndexSet shown;
    const int32_t first = notification.GetFirst();
    const int32_t end = first + notification.GetCount();
    for (int32_t u = first; u < end; ++u) {
        const int32_t own = FromUpstreamIndex(u);
        if (own != -1)
            shown.Add(own);
    }
    // Several runs can come out of one upstream change; the batch lets receivers treat them as
    // one. It is this client's own batch, as nothing is being changed upstream.
    COwnBatch batch(*this);
    vl_UIndexSetWalk::ForEachRun(shown, false, [&](int32_t start, int32_t count) {
        BroadcastCaseDataChange(notification.GetCode(), start, count, 0);
    });
}

// Sends the notification on with its indices unchanged, as a copy made for this client. That is
// right only where upstream and own indices agree, or for codes that HandleCaseDataNotification
// does not translate.
void vl_CCaseDataClient::Rebroadcast(const vl_CCaseDataNotification& notification)
{
    if (IsQuiet())
        return;
    vl_CCaseDataNotification copy(notification, this);
    Broadcast(copy);
}

// --- Attribute owner

int32_t vl_CCaseDataClient::GetAttributeCount() const
{
    return mUpstream != nullptr ? mUpstream->GetAttributeCount() : 0;
}

bool vl_CCaseDataClient::OwnsAttribute(const vl_CAttributeReference& ref) const
{
    return mUpstream != nullptr && mUpstream->OwnsAttribute(ref);
}

void vl_CCaseDataClient::RenameAttribute(const vl_CAttributeReference& ref, const qel_CString& name)
{
    if (mUpstream != nullptr)
        mUpstream->RenameAttribute(ref, name);
}

bool vl_CCaseDataClient::FindAttribute(const qel_CString& name, vl_CAttributeReference& out, bool deep) const
{
    return mUpstream != nullptr && mUpstream->FindAttribute(name, out, deep);
}

bool vl_CCaseDataClient::FindAttributeLike(const vl_CAttributeReference& model, vl_CAttributeReference& out,
                                           bool deep) const
{
    return mUpstream != nullptr && mUpstream->FindAttributeLike(model, out, deep);
}

std::unique_ptr<vl_CAttributeIterator> vl_CCaseDataClient::NewAttributeIterator() const
{
    if (mUpstream != nullptr)
        return mUpstream->NewAttributeIterator();
    return std::make_unique<vl_CAttributeIterator>(nullptr);
}

void vl_CCaseDataClient::AddAttributeProperties(const vl_CAttributeReference& ref,
                                                const qel_CPropertyList& properties)
{
    if (mUpstream != nullptr)
        mUpstream->AddAttributeProperties(ref, properties);
}

bool vl_CCaseDataClient::AttributeHasFormula(const vl_CAttributeReference& ref) const
{
    return mUpstream != nullptr && mUpstream->AttributeHasFormula(ref);
}

bool vl_CCaseDataClient::HasUnit(const vl_CAttributeReference& ref) const
{
    return mUpstream != nullptr && mUpstream->HasUnit(ref);
}

uint16_t vl_CCaseDataClient::GetUnit(const vl_CAttributeReference& ref) const
{
    return mUpstream != nullptr ? mUpstream->GetUnit(ref) : 0;
}

void vl_CCaseDataClient::SetUnit(const vl_CAttributeReference& ref, uint16_t unit)
{
    if (mUpstream != nullptr)
        mUpstream->SetUnit(ref, unit);
}

// With no upstream nothing is added and the out reference keeps what it held, so it tells the
// caller nothing about success.
void vl_CCaseDataClient::AddAttribute(vl_CAttributeReference& out, const qel_CString& name, uint32_t flags)
{
    if (mUpstream != nullptr)
        mUpstream->AddAttribute(out, name, flags);
}

void vl_CCaseDataClient::InsertAttribute(const vl_CAttributeReference& before, vl_CAttributeReference& out,
                                         const qel_CString& name, uint32_t flags)
{
    if (mUpstream != nullptr)
        mUpstream->InsertAttribute(before, out, name, flags);
}

void vl_CCaseDataClient::RemoveAttribute(const vl_CAttributeReference& ref)
{
    if (mUpstream != nullptr)
        mUpstream->RemoveAttribute(ref);
}

// The client has no name of its own: it reports the upstream's, and SetName renames the upstream
// node. Without one the text is emptied, so that no earlier content of the caller's string is
// taken for a name.
void vl_CCaseDataClient::GetName(qel_CString& name) const
{
    if (mUpstream != nullptr)
        mUpstream->GetName(name);
    else
        name.clear();
}

// --- Node

void vl_CCaseDataClient::SetName(const qel_CString& name)
{
    if (mUpstream != nullptr)
        mUpstream->SetName(name);
}

vl_CComplexThing* vl_CCaseDataClient::GetThing()
{
    return mUpstream != nullptr ? mUpstream->GetConstThing() : nullptr;
}

vl_CComplexThing* vl_CCaseDataClient::GetConstThing() const
{
    return mUpstream != nullptr ? mUpstream->GetConstThing() : nullptr;
}

// One step of a walk over the nodes this one reads from. Null asks for the first, and there is
// only one, so a non-null argument ends the walk.
vl_CCaseDataNode* vl_CCaseDataClient::NextUpstream(const vl_CCaseDataNode* previous) const
{
    return previous == nullptr ? mUpstream : nullptr;
}

// Changes the node this client reads from; null detaches it. Going from one node to another
// announces the detachment first, then calls UpstreamChanged with the new pointer in place, then
// registers for each code, and announces the attachment last, when reads already reach the new
// node.
void vl_CCaseDataClient::SetUpstream(vl_CCaseDataNode* node)
{
    if (node == mUpstream)
        return;
    // Checked before anything is changed, so after the exception the old upstream is still
    // connected. A cycle would make forwarded calls go round without end.
    if (node == this || (node != nullptr && node->DependsOn(this)))
        throw std::invalid_argument("vl_CCaseDataClient: a node cannot read from itself or from a node that reads "
                                    "from it");
    if (mUpstream != nullptr) {
        StopListening(mUpstream);
        // The pointer is cleared before the broadcast, so receivers of the detachment already see
        // a client without upstream.
        mUpstream = nullptr;
        mOpenedUpstreamBatch = false;
        InvalidateSelectionCache();
        BroadcastCaseDataChange(kNotifySourceDetached, 0, 1, 0);
    }
    mUpstream = node;
    // Needed again although the detachment cleared it: a receiver of that broadcast may have
    // called GetSelection, which then caches an empty selection and marks it valid.
    InvalidateSelectionCache();
    UpstreamChanged();
    if (mUpstream == nullptr)
        return;
    for (uint32_t code : kUpstreamCodes)
        ListenTo(mUpstream->AsNotifier(), code);
    BroadcastCaseDataChange(kNotifySourceAttached, 0, 1, 0);
}

bool vl_CCaseDataClient::IsLocked(uint32_t mask) const
{
    return mUpstream != nullptr && mUpstream->IsLocked(mask);
}

uint32_t vl_CCaseDataClient::GetLockFlags() const
{
    return mUpstream != nullptr ? mUpstream->GetLockFlags() : 0;
}

void vl_CCaseDataClient::SetLockFlags(uint32_t flags)
{
    if (mUpstream != nullptr)
        mUpstream->SetLockFlags(flags);
}

int32_t vl_CCaseDataClient::GetCaseCount() const
{
    return mUpstream != nullptr ? mUpstream->GetCaseCount() : 0;
}

// With no upstream the answer is true, unlike the other yes-or-no questions here, which then
// answer false: there is nothing left to wait for.
bool vl_CCaseDataClient::IsComplete() const
{
    return mUpstream == nullptr || mUpstream->IsComplete();
}

int32_t vl_CCaseDataClient::GetRootIndex(int32_t i) const
{
    return mUpstream != nullptr ? mUpstream->GetRootIndex(ToUpstreamIndex(i)) : -1;
}

vl_SCaseReference vl_CCaseDataClient::GetRootCase(int32_t i) const
{
    return mUpstream != nullptr ? mUpstream->GetRootCase(ToUpstreamIndex(i)) : vl_SCaseReference{};
}

vl_SCaseReference vl_CCaseDataClient::GetValueCase(const vl_CAttributeReference& attribute, int32_t i) const
{
    return mUpstream != nullptr ? mUpstream->GetValueCase(attribute, ToUpstreamIndex(i)) : vl_SCaseReference{};
}

vl_SCaseReference vl_CCaseDataClient::GetStorageCase(int32_t i) const
{
    return mUpstream != nullptr ? mUpstream->GetStorageCase(ToUpstreamIndex(i)) : vl_SCaseReference{};
}

bool vl_CCaseDataClient::HasCaseAttribute(const vl_CAttributeReference& attribute) const
{
    return mUpstream != nullptr && mUpstream->HasCaseAttribute(attribute);
}

bool vl_CCaseDataClient::IsAttributeComplete(const vl_CAttributeReference& attribute) const
{
    return mUpstream != nullptr && mUpstream->IsAttributeComplete(attribute);
}

bool vl_CCaseDataClient::AcceptsValue(const vl_CAttributeReference& attribute, const vl_CDataElement& value) const
{
    return mUpstream != nullptr && mUpstream->AcceptsValue(attribute, value);
}

std::unique_ptr<vl_CAttributeIterator> vl_CCaseDataClient::NewCaseAttributeIterator(int32_t i) const
{
    if (mUpstream != nullptr)
        return mUpstream->NewCaseAttributeIterator(ToUpstreamIndex(i));
    return std::make_unique<vl_CAttributeIterator>(nullptr);
}

std::unique_ptr<vl_CCaseIterator> vl_CCaseDataClient::NewCaseIterator(const vl_CAttributeReference& attribute) const
{
    if (mUpstream != nullptr)
        return mUpstream->NewCaseIterator(attribute);
    // Without an upstream the caller still gets an iterator object, never null; it is made over
    // this client, whose case count is 0 in that state.
    return std::make_unique<vl_CGenClientCaseIterator>(*this, attribute);
}

bool vl_CCaseDataClient::HasValue(int32_t i, const vl_CAttributeReference& attribute) const
{
    return mUpstream != nullptr && mUpstream->HasValue(ToUpstreamIndex(i), attribute);
}

// The value is cleared when there is no upstream, so a caller that reuses one element in a loop
// does not read the previous case's value again.
void vl_CCaseDataClient::GetValue(int32_t i, const vl_CAttributeReference& attribute, vl_CDataElement& value,
                                  int32_t unitMode) const
{
    if (mUpstream != nullptr)
        mUpstream->GetValue(ToUpstreamIndex(i), attribute, value, unitMode);
    else
        value.Clear();
}

void vl_CCaseDataClient::SetValue(int32_t i, const vl_CAttributeReference& attribute, const vl_CDataElement& value)
{
    if (mUpstream != nullptr)
        mUpstream->SetValue(ToUpstreamIndex(i), attribute, value);
}

double vl_CCaseDataClient::GetNumber(int32_t i, const vl_CAttributeReference& attribute) const
{
    return mUpstream != nullptr ? mUpstream->GetNumber(ToUpstreamIndex(i), attribute) : kMissingReal;
}

void vl_CCaseDataClient::SetNumber(int32_t i, const vl_CAttributeReference& attribute, double x)
{
    if (mUpstream != nullptr)
        mUpstream->SetNumber(ToUpstreamIndex(i), attribute, x);
}

void vl_CCaseDataClient::SetNumbers(int32_t i, const vl_CAttributeReference& a, double x,
                                    const vl_CAttributeReference& b, double y)
{
    if (mUpstream != nullptr)
        mUpstream->SetNumbers(ToUpstreamIndex(i), a, x, b, y);
}

void vl_CCaseDataClient::GetCaseCaption(int32_t i, qel_CString& caption) const
{
    if (mUpstream != nullptr)
        mUpstream->GetCaseCaption(ToUpstreamIndex(i), caption);
    else
        caption.clear();
}

bool vl_CCaseDataClient::IsFiltered() const
{
    return mUpstream != nullptr && mUpstream->IsFiltered();
}

// With mapped indices the upstream's count would include selected cases that are not shown here.
// If the upstream has cases 1, 5 and 9 selected and only 5 is shown, the answer is 1, taken from
// the translated selection.
int32_t vl_CCaseDataClient::CountSelected() const
{
    if (mUpstream == nullptr)
        return 0;
    if (!IsIndexMapped())
        return mUpstream->CountSelected();
    return GetSelection()->GetCount();
}

bool vl_CCaseDataClient::IsSelected(int32_t i) const
{
    return mUpstream != nullptr && mUpstream->IsSelected(ToUpstreamIndex(i));
}

void vl_CCaseDataClient::SelectCases(int32_t first, bool select, int32_t count)
{
    if (mUpstream == nullptr)
        return;
    if (!IsIndexMapped()) {
        mUpstream->SelectCases(first, select, count);
        return;
    }
    // One batch around the cases, so that receivers wait for the end.
    qel_CChangeBatchScope batch(this);
    // A contiguous range here can be scattered upstream: own cases 2 to 4 may be upstream cases 7,
    // 3 and 12. So each index is translated by itself and selected with a count of 1.
    for (int32_t k = 0; k < count; ++k)
        mUpstream->SelectCases(ToUpstreamIndex(first + k), select, 1);
}

void vl_CCaseDataClient::ClearSelection()
{
    if (mUpstream != nullptr)
        mUpstream->ClearSelection();
}

// Without mapping, the set returned is the upstream's own. Otherwise it is this client's cache in
// this client's indices, built on the first request and kept until InvalidateSelectionCache. The
// next build clears and refills the same object, so a pointer kept across a change shows other
// contents later.
const qel_CIndexSet* vl_CCaseDataClient::GetSelection() const
{
    if (mUpstream != nullptr && !IsIndexMapped())
        return mUpstream->GetSelection();
    if (!mSelectionCacheValid) {
        mSelectionCache.Clear();
        const int32_t count = GetCaseCount();
        for (int32_t i = 0; i < count; ++i) {
            if (IsSelected(i))
                mSelectionCache.Add(i);
        }
        mSelectionCacheValid = true;
    }
    return &mSelectionCache;
}

void vl_CCaseDataClient::GetAttributeCategorization(const vl_CAttributeReference& attribute,
                                                    vl_CCategoryReference& out) const
{
    if (mUpstream != nullptr)
        mUpstream->GetAttributeCategorization(attribute, out);
    else
        vl_CCaseDataNode::GetAttributeCategorization(attribute, out);
}

vl_CAttrFormulaRegistry* vl_CCaseDataClient::GetFormulaRegistry() const
{
    return mUpstream != nullptr ? mUpstream->GetFormulaRegistry() : nullptr;
}

bool vl_CCaseDataClient::MoveAttribute(const vl_CAttributeReference& attribute, const vl_CAttributeReference& before,
                                       vl_CAttributeReference& out)
{
    return mUpstream != nullptr && mUpstream->MoveAttribute(attribute, before, out);
}

void vl_CCaseDataClient::AddAttributeForCase(int32_t i, vl_CAttributeReference& out, const qel_CString& name,
                                             int32_t kind)
{
    if (mUpstream != nullptr)
        mUpstream->AddAttributeForCase(ToUpstreamIndex(i), out, name, kind);
}

void vl_CCaseDataClient::InsertAttributeForCase(int32_t i, const vl_CAttributeReference& before,
                                                vl_CAttributeReference& out, const qel_CString& name, int32_t kind)
{
    if (mUpstream != nullptr)
        mUpstream->InsertAttributeForCase(ToUpstreamIndex(i), before, out, name, kind);
}

// Only the destination indices are translated; the source indices belong to the other node and are
// used as given. With fromFirst 10, toFirst 2 and count 3, source cases 10, 11 and 12 go to the
// upstream cases behind own cases 2, 3 and 4.
void vl_CCaseDataClient::CopyValues(const vl_CCaseDataNode& from, const vl_CAttributeReference& fromAttribute,
                                    int32_t fromFirst, const vl_CAttributeReference& toAttribute, int32_t toFirst,
                                    int32_t count)
{
    if (mUpstream == nullptr)
        return;
    if (!IsIndexMapped()) {
        mUpstream->CopyValues(from, fromAttribute, fromFirst, toAttribute, toFirst, count);
        return;
    }
    qel_CChangeBatchScope batch(this);
    for (int32_t k = 0; k < count; ++k)
        mUpstream->CopyValues(from, fromAttribute, fromFirst + k, toAttribute, ToUpstreamIndex(toFirst + k), 1);
}

void vl_CCaseDataClient::CopyValuesBySets(const vl_CCaseDataNode& from, const vl_CAttributeReference& fromAttribute,
                                          const qel_CIndexSet& fromSet, const vl_CAttributeReference& toAttribute,
                                          const qel_CIndexSet& toSet)
{
    if (mUpstream == nullptr)
        return;
    if (!IsIndexMapped()) {
        mUpstream->CopyValuesBySets(from, fromAttribute, fromSet, toAttribute, toSet);
        return;
    }
    qel_CChangeBatchScope batch(this);
    vl_UIndexSetWalk::ForEachPair(fromSet, toSet, [&](int32_t a, int32_t b) {
        mUpstream->CopyValues(from, fromAttribute, a, toAttribute, ToUpstreamIndex(b), 1);
    });
}

// An index of an existing case gives that case's upstream position; if own case 2 is upstream case
// 7, the insertion point is 7. An index outside the list, such as the case count used to append,
// gives the end of the upstream, even if the last case shown here lies further up. Callers must
// have checked that mUpstream is not null.
int32_t vl_CCaseDataClient::UpstreamInsertionIndex(int32_t at) const
{
    return IsValidCaseIndex(at) ? ToUpstreamIndex(at) : mUpstream->GetCaseCount();
}

// Only the insertion point is translated, so the new cases go in upstream as one block even when
// the indices are mapped.
void vl_CCaseDataClient::InsertCases(int32_t at, int32_t count, int32_t tag)
{
    if (mUpstream != nullptr)
        mUpstream->InsertCases(UpstreamInsertionIndex(at), count, tag);
}

void vl_CCaseDataClient::InsertCasesAtSet(const qel_CIndexSet& set, int32_t tag)
{
    if (mUpstream == nullptr)
        return;
    if (!IsIndexMapped()) {
        mUpstream->InsertCasesAtSet(set, tag);
        return;
    }
    qel_CChangeBatchScope batch(this);
    // Each index is translated when its turn comes, after the insertions before it, and not for
    // the whole set in advance.
    vl_UIndexSetWalk::ForEachAscending(set, [&](int32_t i) { InsertCases(i, 1, tag); });
}

void vl_CCaseDataClient::InsertCasesFrom(const vl_CCaseDataNode& other, int32_t otherFirst, int32_t at,
                                         int32_t count, int32_t tag)
{
    if (mUpstream != nullptr)
        mUpstream->InsertCasesFrom(other, otherFirst, UpstreamInsertionIndex(at), count, tag);
}

// The caller's pointer is passed by reference, so without an upstream it is left untouched and the
// caller still owns the node.
void vl_CCaseDataClient::AdoptCases(std::unique_ptr<vl_CCaseDataNode>& other, int32_t tag)
{
    if (mUpstream != nullptr)
        mUpstream->AdoptCases(other, tag);
}

void vl_CCaseDataClient::CopyCases(const vl_CCaseDataNode& other, int32_t otherFirst, int32_t first, int32_t count)
{
    if (mUpstream == nullptr)
        return;
    if (!IsIndexMapped()) {
        mUpstream->CopyCases(other, otherFirst, first, count);
        return;
    }
    qel_CChangeBatchScope batch(this);
    for (int32_t k = 0; k < count; ++k)
        mUpstream->CopyCases(other, otherFirst + k, ToUpstreamIndex(first + k), 1);
}

void vl_CCaseDataClient::CopyCasesBySets(const vl_CCaseDataNode& other, const qel_CIndexSet& otherSet,
                                         const qel_CIndexSet& set)
{
    if (mUpstream == nullptr)
        return;
    if (!IsIndexMapped()) {
        mUpstream->CopyCasesBySets(other, otherSet, set);
        return;
    }
    qel_CChangeBatchScope batch(this);
    vl_UIndexSetWalk::ForEachPair(otherSet, set, [&](int32_t a, int32_t b) {
        mUpstream->CopyCases(other, a, ToUpstreamIndex(b), 1);
    });
}

void vl_CCaseDataClient::RemoveCases(int32_t first, int32_t count)
{
    if (mUpstream == nullptr)
        return;
    if (!IsIndexMapped()) {
        mUpstream->RemoveCases(first, count);
        return;
    }
    // From the highest index down: each removal leaves the lower indices where they were.
    qel_CChangeBatchScope batch(this);
    // With first 3 and count 3 the order is 5, 4, 3. Going upward, removing 3 would move the old 4
    // into its place, and the next step would remove the wrong case. The index is translated anew
    // each time, and one with no upstream case is skipped.
    for (int32_t k = count - 1; k >= 0; --k) {
        const int32_t upstream = ToUpstreamIndex(first + k);
        if (upstream >= 0)
            mUpstream->RemoveCases(upstream, 1);
    }
}

void vl_CCaseDataClient::RemoveCasesInSet(const qel_CIndexSet& set)
{
    if (mUpstream == nullptr)
        return;
    if (!IsIndexMapped()) {
        mUpstream->RemoveCasesInSet(set);
        return;
    }
    qel_CChangeBatchScope batch(this);
    // Descending for the same reason as in RemoveCases: with 2 and 6 in the set, removing 6 first
    // leaves 2 where it was.
    vl_UIndexSetWalk::ForEachDescending(set, [&](int32_t i) { RemoveCases(i, 1); });
}

// Acts on the upstream node as a whole, not just on the cases shown here, even when the indices
// are mapped.
void vl_CCaseDataClient::Clear()
{
    if (mUpstream != nullptr)
        mUpstream->Clear();
}
