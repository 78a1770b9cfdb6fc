/*
 * Presents the attributes of an upstream node and those kept in a local store as one list. Most
 * operations ask first whether the attribute is local: if so, mLocalStore does the work and this
 * node broadcasts any change itself; otherwise the call goes on to vl_CCaseDataClient. The store
 * has to keep its cases in step with the upstream node's, so FollowStructure repeats insertions
 * and removals as they are announced, and ResizeLocalStore then evens out whatever difference in
 * count remains. The iterator at the end chains the two attribute lists, upstream before local.
 */
#include "vl_CLocalAttributesNode.h"

#include "qel_CIndexSet.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_CAttribute.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCaseIterator.h"
#include "vl_CDataElement.h"

#include <vector>

vl_CLocalAttributesNode::vl_CLocalAttributesNode() = default;

vl_CLocalAttributesNode::~vl_CLocalAttributesNode()
{
    // Its receivers hear that it is going while its local attributes are still there, as
    // a filter's do: a view redrawn then may ask it for its name or cases.
    Notify(kNotifyNotifierDying);
    // Stop hearing the upstream node before the local store goes.
    if (GetUpstream() != nullptr)
        StopListening(GetUpstream());
}

void vl_CLocalAttributesNode::RemoveLocalAttributes()
{
    // The references are gathered before the first removal, because RemoveAttribute changes the
    // very list the iterator walks. Each removal is then announced on its own.
    std::vector<vl_CAttributeReference> locals;
    vl_CAttributeIterator it(mLocalStore.GetConstAttributeList());
    vl_CAttributeReference ref;
    for (it.First(ref); !it.IsDone(); it.Next(ref))
        locals.push_back(ref);
    for (const vl_CAttributeReference& local : locals)
        RemoveAttribute(local);
}

bool vl_CLocalAttributesNode::IsInChangeBatch() const
{
    // A batch open on either side counts, since changes reach this node's receivers both from its
    // own edits and from upstream.
    return vl_CCaseDataClient::IsInChangeBatch() || (GetUpstream() != nullptr && GetUpstream()->IsInChangeBatch());
}

// --- Attribute owner

int32_t vl_CLocalAttributesNode::GetAttributeCount() const
{
    return mLocalStore.GetAttributeCount() + vl_CCaseDataClient::GetAttributeCount();
}

bool vl_CLocalAttributesNode::OwnsAttribute(const vl_CAttributeReference& ref) const
{
    return IsLocalAttribute(ref) || vl_CCaseDataClient::OwnsAttribute(ref);
}

bool vl_CLocalAttributesNode::FindAttribute(const qel_CString& name, vl_CAttributeReference& out, bool deep) const
{
    // The local store is asked first, so a name present on both sides finds the local attribute,
    // although iteration lists the upstream one earlier.
    return mLocalStore.FindAttribute(name, out, deep) || vl_CCaseDataClient::FindAttribute(name, out, deep);
}

bool vl_CLocalAttributesNode::FindAttributeLike(const vl_CAttributeReference& model, vl_CAttributeReference& out,
                                                bool deep) const
{
    // Same precedence as FindAttribute: a local match hides an upstream one.
    return mLocalStore.FindAttributeLike(model, out, deep) || vl_CCaseDataClient::FindAttributeLike(model, out, deep);
}

bool vl_CLocalAttributesNode::ValidateReference(vl_CAttributeReference& ref) const
{
    // The store gets ref by non-const reference, so a copy is kept: after a failed local attempt
    // the upstream lookup must start from the reference the caller passed, not from anything the
    // attempt left in it.
    const vl_CAttributeReference original = ref;
    if (mLocalStore.ValidateReference(ref))
        return true;
    ref = original;
    return vl_CCaseDataClient::ValidateReference(ref);
}

std::unique_ptr<vl_CAttributeIterator> vl_CLocalAttributesNode::NewAttributeIterator() const
{
    // Stays null while no upstream is connected; the combined iterator then walks the local
    // attributes alone.
    std::unique_ptr<vl_CAttributeIterator> upstream;
    if (IsConnected())
        upstream = vl_CCaseDataClient::NewAttributeIterator();
    return std::make_unique<vl_CLocalAttributesIterator>(std::move(upstream), mLocalStore.NewAttributeIterator());
}

void vl_CLocalAttributesNode::RenameAttribute(const vl_CAttributeReference& ref, const qel_CString& name)
{
    if (!IsLocalAttribute(ref)) {
        vl_CCaseDataClient::RenameAttribute(ref, name);
        return;
    }
    mLocalStore.RenameAttribute(ref, name);
    // The caller's reference is const and may still carry the old name. The announcement goes out
    // with a copy whose name is refreshed after the store has renamed the attribute.
    vl_CAttributeReference renamed = ref;
    renamed.RefreshName();
    BroadcastAttributeChange(kNotifyAttributeRenamed, renamed);
}

void vl_CLocalAttributesNode::AddAttributeProperties(const vl_CAttributeReference& ref,
                                                     const qel_CPropertyList& properties)
{
    if (!IsLocalAttribute(ref)) {
        vl_CCaseDataClient::AddAttributeProperties(ref, properties);
        return;
    }
    mLocalStore.AddAttributeProperties(ref, properties);
    // Only a local change is announced here; the upstream branch above returns without a broadcast
    // of its own.
    BroadcastAttributeChange(kNotifyAttributeChanged, ref);
}

bool vl_CLocalAttributesNode::AttributeHasFormula(const vl_CAttributeReference& ref) const
{
    return IsLocalAttribute(ref) ? mLocalStore.AttributeHasFormula(ref) : vl_CCaseDataClient::AttributeHasFormula(ref);
}

bool vl_CLocalAttributesNode::HasUnit(const vl_CAttributeReference& ref) const
{
    return IsLocalAttribute(ref) ? mLocalStore.HasUnit(ref) : vl_CCaseDataClient::HasUnit(ref);
}

uint16_t vl_CLocalAttributesNode::GetUnit(const vl_CAttributeReference& ref) const
{
    return IsLocalAttribute(ref) ? mLocalStore.GetUnit(ref) : vl_CCaseDataClient::GetUnit(ref);
}

void vl_CLocalAttributesNode::SetUnit(const vl_CAttributeReference& ref, uint16_t unit)
{
    if (!IsLocalAttribute(ref)) {
        vl_CCaseDataClient::SetUnit(ref, unit);
        return;
    }
    mLocalStore.SetUnit(ref, unit);
    BroadcastAttributeChange(kNotifyAttributeChanged, ref);
}

void vl_CLocalAttributesNode::AddAttribute(vl_CAttributeReference& out, const qel_CString& name, uint32_t flags)
{
    // The store is brought to the upstream case count before the attribute exists, so that the new
    // attribute starts with one value per case. The broadcast comes last, when out is bound and
    // receivers can already read the attribute.
    ResizeLocalStore();
    mLocalStore.AddAttribute(out, name, flags);
    BroadcastAttributeChange(kNotifyAttributeAdded, out);
}

void vl_CLocalAttributesNode::AddAttributeLike(const vl_CAttributeReference& model, vl_CAttributeReference& out)
{
    // Takes over only the name and the flags; values, unit and other properties of the model are
    // not copied. The model must be bound to an attribute, as it is dereferenced here.
    const vl_CAttribute& attribute = *model.GetAttribute();
    AddAttribute(out, attribute.GetName(), attribute.GetFlags());
}

void vl_CLocalAttributesNode::InsertAttribute(const vl_CAttributeReference& before, vl_CAttributeReference& out,
                                              const qel_CString& name, uint32_t flags)
{
    // Same order as in AddAttribute: resize, insert, then announce.
    ResizeLocalStore();
    mLocalStore.InsertAttribute(before, out, name, flags);
    BroadcastAttributeChange(kNotifyAttributeAdded, out);
}

void vl_CLocalAttributesNode::InsertAttributeLike(const vl_CAttributeReference& model,
                                                  const vl_CAttributeReference& before, vl_CAttributeReference& out)
{
    // As in AddAttributeLike, the model must be bound and gives only its name and flags.
    const vl_CAttribute& attribute = *model.GetAttribute();
    InsertAttribute(before, out, attribute.GetName(), attribute.GetFlags());
}

void vl_CLocalAttributesNode::RemoveAttribute(const vl_CAttributeReference& ref)
{
    if (!IsLocalAttribute(ref)) {
        // A reference that neither side owns is ignored without an error or a broadcast.
        if (vl_CCaseDataClient::OwnsAttribute(ref))
            vl_CCaseDataClient::RemoveAttribute(ref);
        return;
    }
    // The name has to be fetched now, while the attribute still exists; the announcement below has
    // nothing else to identify it by.
    vl_CAttributeReference removed = ref;
    removed.RefreshName();
    mLocalStore.RemoveAttribute(ref);
    // The announcement names the attribute by its name only: it no longer exists.
    removed.Unbind();
    BroadcastAttributeChange(kNotifyAttributeRemoved, removed);
}

// --- Node

void vl_CLocalAttributesNode::GetAttributeCategorization(const vl_CAttributeReference& attribute,
                                                         vl_CCategoryReference& out) const
{
    if (IsLocalAttribute(attribute))
        mLocalStore.GetAttributeCategorization(attribute, out);
    else
        vl_CCaseDataClient::GetAttributeCategorization(attribute, out);
}

bool vl_CLocalAttributesNode::HasCaseAttribute(const vl_CAttributeReference& attribute) const
{
    return IsLocalAttribute(attribute) || vl_CCaseDataClient::HasCaseAttribute(attribute);
}

bool vl_CLocalAttributesNode::IsAttributeComplete(const vl_CAttributeReference& attribute) const
{
    // A local attribute is complete by construction, since the store is kept at one case for each
    // upstream case.
    return IsLocalAttribute(attribute) || vl_CCaseDataClient::IsAttributeComplete(attribute);
}

bool vl_CLocalAttributesNode::AcceptsValue(const vl_CAttributeReference& attribute,
                                           const vl_CDataElement& value) const
{
    // The value itself is not examined for a local attribute: a column that cannot hold it exactly
    // is replaced by a generic one.
    return mLocalStore.OwnsAttribute(attribute) || vl_CCaseDataClient::AcceptsValue(attribute, value);
}

std::unique_ptr<vl_CAttributeIterator> vl_CLocalAttributesNode::NewCaseAttributeIterator(int32_t /*i*/) const
{
    // Every case of this node has every attribute the node lists.
    return NewAttributeIterator();
}

std::unique_ptr<vl_CCaseIterator> vl_CLocalAttributesNode::NewCaseIterator(const vl_CAttributeReference& attribute) const
{
    return IsLocalAttribute(attribute) ? mLocalStore.NewCaseIterator(attribute)
                                       : vl_CCaseDataClient::NewCaseIterator(attribute);
}

vl_SCaseReference vl_CLocalAttributesNode::GetValueCase(const vl_CAttributeReference& attribute, int32_t i) const
{
    // A local value lives in this node, so the trail ends here instead of going further upstream.
    // The cast is needed because the method is const while the case reference takes a non-const
    // node.
    if (IsLocalAttribute(attribute))
        return {const_cast<vl_CLocalAttributesNode*>(this), i};
    return vl_CCaseDataClient::GetValueCase(attribute, i);
}

bool vl_CLocalAttributesNode::HasValue(int32_t i, const vl_CAttributeReference& attribute) const
{
    // Only the index is tested, not the content, so a valid case answers true even if its cell is
    // empty.
    if (IsLocalAttribute(attribute))
        return IsValidCaseIndex(i);
    return vl_CCaseDataClient::HasValue(i, attribute);
}

void vl_CLocalAttributesNode::GetValue(int32_t i, const vl_CAttributeReference& attribute, vl_CDataElement& value,
                                       int32_t unitMode) const
{
    // LocalIndex converts the case index for the store; the upstream branch passes i on as it is
    // and leaves any mapping to the base class.
    if (IsLocalAttribute(attribute))
        mLocalStore.GetValue(LocalIndex(i), attribute, value, unitMode);
    else
        vl_CCaseDataClient::GetValue(i, attribute, value, unitMode);
}

double vl_CLocalAttributesNode::GetNumber(int32_t i, const vl_CAttributeReference& attribute) const
{
    return IsLocalAttribute(attribute) ? mLocalStore.GetNumber(LocalIndex(i), attribute)
                                       : vl_CCaseDataClient::GetNumber(i, attribute);
}

bool vl_CLocalAttributesNode::ReadPlainNumbers(int32_t first, int32_t count, const vl_CAttributeReference& attribute,
                                               double* numbers) const
{
    // The bulk read hands first and count to the upstream node unchanged, which is right only
    // while the indices of both nodes agree. For a local attribute, mapped indices or no upstream
    // it answers false without touching numbers.
    return !IsLocalAttribute(attribute) && !IsIndexMapped() && GetUpstream() != nullptr &&
           GetUpstream()->ReadPlainNumbers(first, count, attribute, numbers);
}

void vl_CLocalAttributesNode::SetValue(int32_t i, const vl_CAttributeReference& attribute,
                                       const vl_CDataElement& value)
{
    if (!IsLocalAttribute(attribute)) {
        vl_CCaseDataClient::SetValue(i, attribute, value);
        return;
    }
    mLocalStore.SetValue(LocalIndex(i), attribute, value);
    // The broadcast carries this node's index i rather than the store's, because receivers address
    // cases through this node.
    BroadcastCaseDataChange(kNotifyCaseValuesChanged, i, 1, 0);
}

void vl_CLocalAttributesNode::SetNumber(int32_t i, const vl_CAttributeReference& attribute, double x)
{
    if (!IsLocalAttribute(attribute)) {
        vl_CCaseDataClient::SetNumber(i, attribute, x);
        return;
    }
    mLocalStore.SetNumber(LocalIndex(i), attribute, x);
    BroadcastCaseDataChange(kNotifyCaseValuesChanged, i, 1, 0);
}

void vl_CLocalAttributesNode::SetNumbers(int32_t i, const vl_CAttributeReference& a, double x,
                                         const vl_CAttributeReference& b, double y)
{
    // Two upstream attributes go on as one call. As soon as one of them is local the pair is
    // split, and SetNumber routes each value to its own side; the batch scope holds the two
    // changes together.
    if (!IsLocalAttribute(a) && !IsLocalAttribute(b)) {
        vl_CCaseDataClient::SetNumbers(i, a, x, b, y);
        return;
    }
    qel_CChangeBatchScope batch(this);
    SetNumber(i, a, x);
    SetNumber(i, b, y);
}

void vl_CLocalAttributesNode::AddAttributeForCase(int32_t /*i*/, vl_CAttributeReference& out, const qel_CString& name,
                                                  int32_t kind)
{
    // Attributes belong to the whole node, so the case index is ignored and the attribute is added
    // for all cases.
    AddAttribute(out, name, static_cast<uint32_t>(kind));
}

void vl_CLocalAttributesNode::InsertAttributeForCase(int32_t /*i*/, const vl_CAttributeReference& before,
                                                     vl_CAttributeReference& out, const qel_CString& name,
                                                     int32_t kind)
{
    InsertAttribute(before, out, name, static_cast<uint32_t>(kind));
}

void vl_CLocalAttributesNode::CopyValues(const vl_CCaseDataNode& from, const vl_CAttributeReference& fromAttribute,
                                         int32_t fromFirst, const vl_CAttributeReference& toAttribute,
                                         int32_t toFirst, int32_t count)
{
    // Only the destination decides who does the copy; the source node and attribute are passed
    // along whichever side they come from.
    if (!IsLocalAttribute(toAttribute)) {
        vl_CCaseDataClient::CopyValues(from, fromAttribute, fromFirst, toAttribute, toFirst, count);
        return;
    }
    mLocalStore.CopyValues(from, fromAttribute, fromFirst, toAttribute, toFirst, count);
    BroadcastCaseDataChange(kNotifyCaseValuesChanged, toFirst, count, 0);
}

void vl_CLocalAttributesNode::CopyValuesBySets(const vl_CCaseDataNode& from,
                                               const vl_CAttributeReference& fromAttribute,
                                               const qel_CIndexSet& fromSet, const vl_CAttributeReference& toAttribute,
                                               const qel_CIndexSet& toSet)
{
    if (!IsLocalAttribute(toAttribute)) {
        vl_CCaseDataClient::CopyValuesBySets(from, fromAttribute, fromSet, toAttribute, toSet);
        return;
    }
    mLocalStore.CopyValuesBySets(from, fromAttribute, fromSet, toAttribute, toSet);
    // One range covers the whole set, gaps included: for cases 2, 5 and 9 it starts at 2 and
    // counts 9 - 2 + 1 = 8 cases. An empty set has no first or last case and changes nothing, so
    // it is not announced.
    if (!toSet.IsEmpty())
        BroadcastCaseDataChange(kNotifyCaseValuesChanged, toSet.GetFirst(), toSet.GetLast() - toSet.GetFirst() + 1, 0);
}

void vl_CLocalAttributesNode::Clear()
{
    mLocalStore.Clear();
    vl_CCaseDataClient::Clear();
}

void vl_CLocalAttributesNode::SetUpstream(vl_CCaseDataNode* node)
{
    // The base class goes first, because ResizeLocalStore reads the count from GetUpstream, which
    // must already be the new node. With a null node the wanted count is 0 and the store gives up
    // its cases.
    vl_CCaseDataClient::SetUpstream(node);
    // The store takes the new node's case count at once: its cases are readable before
    // the node announces anything.
    ResizeLocalStore();
    if (node != nullptr)
        ListenTo(node->AsNotifier(), kNotifyNamedValueChanged);
}

void vl_CLocalAttributesNode::ResizeLocalStore()
{
    // Adjusts at the end only. With 10 upstream cases and 7 in the store, 3 are inserted at 7;
    // with 4 upstream, the 3 cases from 4 on are removed. It cannot tell where upstream changed,
    // which is why FollowStructure has to run before it when a notification arrives.
    const int32_t wanted = GetUpstream() != nullptr ? GetUpstream()->GetCaseCount() : 0;
    const int32_t have = mLocalStore.GetCaseCount();
    if (have < wanted)
        mLocalStore.InsertCases(have, wanted - have, 0);
    else if (have > wanted)
        mLocalStore.RemoveCases(wanted, have - wanted);
}

void vl_CLocalAttributesNode::FollowStructure(const vl_CCaseDataNotification& notification)
{
    // Local case i belongs to upstream case i, so the store makes the same change at the
    // same place; only a change that fits the store is followed (the resize below
    // catches up with anything else).
    const int32_t first = notification.GetFirst();
    const int32_t count = notification.GetCount();
    const int32_t have = mLocalStore.GetCaseCount();
    // A notification without a usable range is left to the resize.
    if (count <= 0 || first < 0)
        return;
    switch (notification.GetCode()) {
    // Inserting in place keeps values with their cases: when 2 cases come in at 1, the value of
    // local case 1 moves to 3. The resize alone would append both at the end and leave every later
    // value beside the wrong case. An insertion at first == have is a plain append.
    case kNotifyCasesInserted:
        if (first <= have)
            mLocalStore.InsertCases(first, count, 0);
        break;
    // The range must end inside the store. With 5 cases, removing 2 from 3 fits, as 3 + 2 is 5;
    // removing 2 from 4 would end at 6 and is skipped.
    case kNotifyCasesRemoved:
        if (first + count <= have)
            mLocalStore.RemoveCases(first, count);
        break;
    case kNotifyAllCleared:
        mLocalStore.RemoveCases(0, have);
        break;
    default:
        break;
    }
}

void vl_CLocalAttributesNode::ReceiveNotification(qel_CNotification& notification)
{
    // Only the upstream node's own announcements describe its cases; a structural change from
    // another sender must not shift the local values. The store follows before the base class
    // handles the notification, and the resize comes last to compare against the count upstream
    // has by then.
    if (GetUpstream() != nullptr && notification.GetSender() == GetUpstream()->AsNotifier()) {
        if (const auto* caseData = dynamic_cast<const vl_CCaseDataNotification*>(&notification))
            FollowStructure(*caseData);
    }
    vl_CCaseDataClient::ReceiveNotification(notification);
    ResizeLocalStore();
}

int32_t vl_CLocalAttributesNode::GetLayerSize() const
{
    // The layer consists of the store and nothing else, so this size has to match what WriteLayer
    // puts out.
    return mLocalStore.GetStreamedSize();
}

void vl_CLocalAttributesNode::WriteLayer(qel_CWriteStream& stream) const
{
    mLocalStore.Write(stream);
}

void vl_CLocalAttributesNode::ReadLayer(qel_CReadStream& stream)
{
    try {
        mLocalStore.Read(stream);
    } catch (...) {
        // A refused store is left empty; it still gets a case for each upstream case.
        ResizeLocalStore();
        // Passed on after the resize, so the caller still learns that the read failed.
        throw;
    }
    // The stored case count may differ from that of the present upstream node.
    ResizeLocalStore();
}

// --- vl_CLocalAttributesIterator

vl_CLocalAttributesIterator::vl_CLocalAttributesIterator(std::unique_ptr<vl_CAttributeIterator> upstreamAttributes,
                                                         std::unique_ptr<vl_CAttributeIterator> localAttributes)
    : vl_CAttributeIterator(nullptr),
      mUpstream(std::move(upstreamAttributes)),
      mLocal(std::move(localAttributes)),
      mCurrent(mLocal.get())
{
}

bool vl_CLocalAttributesIterator::IsDone() const
{
    // The end of the upstream part never shows as done, because First and Next move on to the
    // local part as soon as it is exhausted. Before First is called, mCurrent already points at
    // the local iterator.
    return mCurrent == mLocal.get() && mLocal->IsDone();
}

bool vl_CLocalAttributesIterator::GetCurrent(vl_CAttributeReference& out) const
{
    return mCurrent->GetCurrent(out);
}

void vl_CLocalAttributesIterator::First(vl_CAttributeReference& out)
{
    if (mUpstream) {
        mCurrent = mUpstream.get();
        mCurrent->First(out);
        // An upstream iterator with no attributes is done at once, and the walk falls through to
        // the first local attribute.
        if (!mCurrent->IsDone())
            return;
    }
    mCurrent = mLocal.get();
    mCurrent->First(out);
}

void vl_CLocalAttributesIterator::Next(vl_CAttributeReference& out)
{
    mCurrent->Next(out);
    // Stepping past the last upstream attribute leaves no valid one in out, so the first local
    // attribute is fetched within the same call. If there is none either, the local iterator is
    // done and so is this one.
    if (mCurrent->IsDone() && mCurrent == mUpstream.get()) {
        mCurrent = mLocal.get();
        mCurrent->First(out);
    }
}
