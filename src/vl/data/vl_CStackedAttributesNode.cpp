/*
 * Presents several attributes as one long column of cases, laid out in consecutive blocks, one for
 * each bound entry of the stack record. Reads of the group and value attributes go to two
 * attribute objects the node owns, while a write to the value attribute becomes a write to one
 * stacked attribute at a case inside its block. Case changes heard from upstream are announced
 * again for each block. Whether the node stacks is worked out from the bound entries at each call,
 * so binding or unbinding one can change the case count and the numbering at once.
 */
#include "vl_CStackedAttributesNode.h"

#include "qel_CIndexSet.h"
#include "qel_CReadStream.h"
#include "qel_CSink.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "vl_CAttribute.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCaseIterator.h"
#include "vl_CDataElement.h"
#include "vl_CGenClientCaseIterator.h"
#include "vl_CGroupCaseAttribute.h"
#include "vl_CUnitRegistry.h"
#include "vl_EngineConstants.h"
#include "vl_UIndexSetWalk.h"

#include <algorithm>
#include <string>

namespace {

// The cast is unchecked, so this may be used only with the two references the constructor fills.
vl_CStackCaseAttribute& StackAttributeOf(const vl_CAttributeReference& ref)
{
    return static_cast<vl_CStackCaseAttribute&>(*ref.GetAttribute());
}

} // namespace

bool vl_IsInternalAttributeName(const qel_CString& name)
{
    // The length is tested first, so an empty or one-character name answers false without its
    // missing characters being read.
    return name.size() >= 2 && name[0] == '_' && name[1] == '_';
}

// Both attributes are given the address of mStacked, not a copy of it. The record is declared
// before the list that adopts them and is therefore destroyed after them; keep that order of
// members.
vl_CStackedAttributesNode::vl_CStackedAttributesNode() : mStackAttributes(this)
{
    std::unique_ptr<vl_CAttribute> group = std::make_unique<vl_CGroupCaseAttribute>(this, &mStacked);
    group->SetName(kGroupName);
    mStackAttributes.AdoptAppend(group, mGroupReference);
    std::unique_ptr<vl_CAttribute> value = std::make_unique<vl_CValueCaseAttribute>(this, &mStacked);
    value->SetName(kValueName);
    mStackAttributes.AdoptAppend(value, mValueReference);
}

vl_CStackedAttributesNode::~vl_CStackedAttributesNode()
{
    if (GetUpstream() != nullptr)
        StopListening(GetUpstream());
}

// --- The stack

int32_t vl_CStackedAttributesNode::GetStackFactor() const
{
    // Unbound entries do not count: A, an unbound entry and C give 2. One bound entry gives 1, as
    // an empty list does, so callers can multiply by the result without a special case.
    const auto bound = std::count_if(mStacked.begin(), mStacked.end(),
                                     [](const vl_CAttributeReference& ref) { return ref.IsBound(); });
    return bound >= 2 ? static_cast<int32_t>(bound) : 1;
}

bool vl_CStackedAttributesNode::IsStackedAttribute(const vl_CAttributeReference& ref) const
{
    // An unbound reference is never reported as stacked, even if the list holds an unbound entry.
    return ref.IsBound() && std::find(mStacked.begin(), mStacked.end(), ref) != mStacked.end();
}

bool vl_CStackedAttributesNode::HasStackedAttributeNamed(const qel_CString& name) const
{
    // Goes by name alone, so an unbound entry that carries the name counts too.
    return std::any_of(mStacked.begin(), mStacked.end(),
                       [&](const vl_CAttributeReference& ref) { return ref.GetName() == name; });
}

void vl_CStackedAttributesNode::GetStackedAttribute(int32_t position, vl_CAttributeReference& out) const
{
    out = position >= 0 && position < GetStackedCount() ? mStacked[static_cast<size_t>(position)]
                                                        : vl_CAttributeReference();
}

void vl_CStackedAttributesNode::AddStackedAttribute(const vl_CAttributeReference& ref)
{
    mStacked.push_back(ref);
}

void vl_CStackedAttributesNode::CompactStackedAttributes()
{
    std::erase_if(mStacked, [](const vl_CAttributeReference& ref) { return !ref.IsBound(); });
}

void vl_CStackedAttributesNode::RebindStackedAttributes()
{
    // ValidateReference may rewrite the entry in place. Failing entries are only unbound here and
    // dropped together afterwards, so the list does not shrink while it is being walked.
    for (vl_CAttributeReference& ref : mStacked) {
        if (!ValidateReference(ref))
            ref.Unbind();
    }
    CompactStackedAttributes();
}

void vl_CStackedAttributesNode::GetFirstBoundStacked(vl_CAttributeReference& out) const
{
    const auto it = std::find_if(mStacked.begin(), mStacked.end(),
                                 [](const vl_CAttributeReference& ref) { return ref.IsBound(); });
    out = it != mStacked.end() ? *it : vl_CAttributeReference();
}

void vl_CStackedAttributesNode::EndStackingIfTooFew()
{
    if (mStacked.size() >= 2)
        return;
    // The remaining attribute is copied out before the list is cleared, because the notification
    // has to carry it. With A and B stacked and B removed, the list ends empty and 'STOf' carries
    // A. A quiet owner still loses the list; only the announcement is left out.
    vl_CAttributeReference left;
    GetFirstBoundStacked(left);
    mStacked.clear();
    if (!IsQuiet()) {
        vl_CThingNotification off(qel_FourChar("STOf"), left);
        Broadcast(off);
    }
}

void vl_CStackedAttributesNode::RemoveStackedAttributeAt(int32_t position)
{
    if (position < 0 || position >= GetStackedCount())
        return;
    // Unbinding marks the entry for the compaction, which also drops entries that were unbound
    // before. It must run before EndStackingIfTooFew, which goes by the length of the list.
    mStacked[static_cast<size_t>(position)].Unbind();
    CompactStackedAttributes();
    if (!IsQuiet())
        Notify(kNotifyCasesRemoved);
    EndStackingIfTooFew();
}

void vl_CStackedAttributesNode::RemoveStackedAttributeNamed(const vl_CThingNotification& notification)
{
    const qel_CString& name = notification.GetAttribute().GetName();
    // Only the first entry with the name is erased. The check for too few entries runs even when
    // none matched.
    const auto it = std::find_if(mStacked.begin(), mStacked.end(),
                                 [&](const vl_CAttributeReference& ref) { return ref.GetName() == name; });
    if (it != mStacked.end()) {
        mStacked.erase(it);
        if (!IsQuiet())
            Notify(kNotifyCasesRemoved);
    }
    EndStackingIfTooFew();
}

// --- Numbering

int32_t vl_CStackedAttributesNode::GetCaseCount() const
{
    // With 10 upstream cases and three bound entries this answers 30. The call names the base
    // class because an unqualified one would come back here.
    return GetStackFactor() * vl_CLocalAttributesNode::GetCaseCount();
}

int32_t vl_CStackedAttributesNode::ToUpstreamIndex(int32_t i) const
{
    if (!IsStacking())
        return i;
    if (i < 0)
        return -1;
    const int32_t n = vl_CLocalAttributesNode::GetCaseCount();
    // Takes one block length off for each bound entry passed. With n = 10 and three bound entries,
    // 23 becomes 13, then 3, and 3 is the answer; 30 is used up to 0 after the third entry and the
    // loop ends with -1.
    for (const vl_CAttributeReference& ref : mStacked) {
        if (i < n)
            return i;
        if (ref.IsBound())
            i -= n;
    }
    return -1;
}

vl_SCaseReference vl_CStackedAttributesNode::GetRootCase(int32_t i) const
{
    // A stacked case is its own root: the upstream index alone would lose which block, and so
    // which attribute, it belongs to. The cast is needed because this method is const and the case
    // reference takes a non-const node.
    if (IsStacking())
        return {const_cast<vl_CStackedAttributesNode*>(this), i};
    return vl_CLocalAttributesNode::GetRootCase(i);
}

std::unique_ptr<vl_CCaseIterator> vl_CStackedAttributesNode::NewCaseIterator(
    const vl_CAttributeReference& attribute) const
{
    return std::make_unique<vl_CGenClientCaseIterator>(*this, attribute);
}

void vl_CStackedAttributesNode::SetSelection(const qel_CIndexSet& selection)
{
    if (!IsStacking() || GetUpstream() == nullptr) {
        vl_CLocalAttributesNode::SetSelection(selection);
        return;
    }
    qel_CIndexSet upstream;
    upstream.SetEndValue(-1);
    const int32_t count = GetCaseCount();
    // Several stacked cases can stand for one upstream case: with n = 10, both 3 and 13 add 3.
    // Indices at or past the count are skipped, as they stand for no upstream case.
    vl_UIndexSetWalk::ForEachAscending(selection, [&](int32_t i) {
        if (i < count)
            upstream.Add(ToUpstreamIndex(i));
    });
    GetUpstream()->SetSelection(upstream);
}

// --- Attributes

bool vl_CStackedAttributesNode::IsStackAttribute(const vl_CAttributeReference& ref) const
{
    // Answers false while the node does not stack, even for the node's own two attributes, so the
    // methods that branch on it then fall through to the local node.
    return IsStacking() && ref.IsBound() && ref.IsOwnedBy(&mStackAttributes);
}

bool vl_CStackedAttributesNode::IsOwnAttributeName(const qel_CString& name) const
{
    return name == kGroupName || name == kValueName;
}

bool vl_CStackedAttributesNode::FindAttribute(const qel_CString& name, vl_CAttributeReference& out, bool deep) const
{
    // Both names are answered before the local node is asked and whether or not the node stacks,
    // so they can be found before a second attribute is stacked, and they hide an upstream
    // attribute of the same name.
    if (name == kGroupName) {
        out = mGroupReference;
        return true;
    }
    if (name == kValueName) {
        out = mValueReference;
        return true;
    }
    return vl_CLocalAttributesNode::FindAttribute(name, out, deep);
}

bool vl_CStackedAttributesNode::ValidateReference(vl_CAttributeReference& ref) const
{
    // The match is by name and the whole reference is replaced, so one that carries just the name
    // comes back referring to this node's attribute.
    if (ref.GetName() == kGroupName) {
        ref = mGroupReference;
        return true;
    }
    if (ref.GetName() == kValueName) {
        ref = mValueReference;
        return true;
    }
    return vl_CLocalAttributesNode::ValidateReference(ref);
}

bool vl_CStackedAttributesNode::OwnsAttribute(const vl_CAttributeReference& ref) const
{
    if (IsStackAttribute(ref))
        return true;
    return vl_CLocalAttributesNode::OwnsAttribute(ref);
}

bool vl_CStackedAttributesNode::HasCaseAttribute(const vl_CAttributeReference& ref) const
{
    return IsStackAttribute(ref) || vl_CLocalAttributesNode::HasCaseAttribute(ref);
}

bool vl_CStackedAttributesNode::HasValue(int32_t i, const vl_CAttributeReference& attribute) const
{
    // Only the index is checked. A stacked case counts as having a value even where the stacked
    // attribute behind it has none.
    if (IsStackAttribute(attribute))
        return IsValidCaseIndex(i);
    return vl_CLocalAttributesNode::HasValue(i, attribute);
}

void vl_CStackedAttributesNode::GetValue(int32_t i, const vl_CAttributeReference& attribute, vl_CDataElement& value,
                                         int32_t unitMode) const
{
    // The stack attributes are handed the stacked index as it is, and unitMode plays no part for
    // them.
    if (IsStackAttribute(attribute))
        attribute.GetAttribute()->AsCaseAttribute()->GetValue(i, value);
    else
        vl_CLocalAttributesNode::GetValue(i, attribute, value, unitMode);
}

double vl_CStackedAttributesNode::GetNumber(int32_t i, const vl_CAttributeReference& attribute) const
{
    if (IsStackAttribute(attribute))
        return attribute.GetAttribute()->AsCaseAttribute()->GetReal(i);
    return vl_CLocalAttributesNode::GetNumber(i, attribute);
}

bool vl_CStackedAttributesNode::ReadPlainNumbers(int32_t first, int32_t count, const vl_CAttributeReference& attribute,
                                                 double* numbers) const
{
    return !IsStackAttribute(attribute) && vl_CLocalAttributesNode::ReadPlainNumbers(first, count, attribute, numbers);
}

// Changes i as it goes: with n = 10 and A, B, C bound, 23 answers C and leaves i at 3. Past the
// blocks i has been reduced as well, 30 ending at 0, so callers may use i only when the answer is
// bound. A negative i is left alone and answers unbound.
vl_CAttributeReference vl_CStackedAttributesNode::BlockAttribute(int32_t& i) const
{
    const int32_t n = vl_CLocalAttributesNode::GetCaseCount();
    if (i >= 0) {
        for (const vl_CAttributeReference& ref : mStacked) {
            if (!ref.IsBound())
                continue;
            if (i < n)
                return ref;
            i -= n;
        }
    }
    vl_CAttributeReference none;
    none.Unbind();
    return none;
}

void vl_CStackedAttributesNode::SetValue(int32_t i, const vl_CAttributeReference& attribute,
                                         const vl_CDataElement& value)
{
    // This test must come before the one for stack attributes, which would drop the write.
    // BlockAttribute needs a statement of its own because it changes i, which the write then uses.
    // The reduced i is below n, where stacked and upstream numbers are the same, so mapping it
    // again does not move it.
    if (IsStacking() && attribute.GetName() == kValueName) {
        const vl_CAttributeReference target = BlockAttribute(i);
        if (target.IsBound())
            vl_CLocalAttributesNode::SetValue(i, target, value);
        return;
    }
    // What reaches this point as a stack attribute is the group attribute, whose text is derived,
    // so the write is ignored.
    if (IsStackAttribute(attribute))
        return;
    vl_CLocalAttributesNode::SetValue(i, attribute, value);
}

void vl_CStackedAttributesNode::SetNumber(int32_t i, const vl_CAttributeReference& attribute, double x)
{
    // Same route as SetValue: with n = 10, a number written at stacked case 23 goes to the third
    // bound attribute at case 3.
    if (IsStacking() && attribute.GetName() == kValueName) {
        const vl_CAttributeReference target = BlockAttribute(i);
        if (target.IsBound())
            vl_CLocalAttributesNode::SetNumber(i, target, x);
        return;
    }
    if (IsStackAttribute(attribute))
        return;
    vl_CLocalAttributesNode::SetNumber(i, attribute, x);
}

void vl_CStackedAttributesNode::SetUnit(const vl_CAttributeReference& ref, uint16_t unit)
{
    // The unit of a stack attribute is derived in GetUnit, so there is nothing to store.
    if (!IsStackAttribute(ref))
        vl_CLocalAttributesNode::SetUnit(ref, unit);
}

void vl_CStackedAttributesNode::GetAttributeCategorization(const vl_CAttributeReference& attribute,
                                                           vl_CCategoryReference& out) const
{
    if (IsStackAttribute(attribute))
        vl_CCaseDataNode::GetAttributeCategorization(attribute, out);
    else
        vl_CLocalAttributesNode::GetAttributeCategorization(attribute, out);
}

bool vl_CStackedAttributesNode::AttributeHasFormula(const vl_CAttributeReference& ref) const
{
    // Tested by name, so it holds whether or not the node stacks. One bound entry with a formula
    // is enough to mark the whole value column.
    if (ref.GetName() == kValueName) {
        return std::any_of(mStacked.begin(), mStacked.end(), [&](const vl_CAttributeReference& stacked) {
            return stacked.IsBound() && vl_CLocalAttributesNode::AttributeHasFormula(stacked);
        });
    }
    return vl_CLocalAttributesNode::AttributeHasFormula(ref);
}

uint16_t vl_CStackedAttributesNode::GetUnit(const vl_CAttributeReference& ref) const
{
    // Ownership is tested directly, not through IsStackAttribute, so that a node that does not
    // stack answers 0 for its own attributes and does not pass them to the local node.
    if (!ref.IsOwnedBy(&mStackAttributes))
        return vl_CLocalAttributesNode::GetUnit(ref);
    if (!IsStacking() || ref.GetAttribute() == mGroupReference.GetAttribute())
        return 0;
    const vl_CUnitRegistry registry = vl_CUnitRegistry::Instance();
    uint16_t first = 0;
    // Metres followed by centimetres gives metres; metres followed by kilograms, or by an
    // attribute without a unit, gives 0. Here 0 in first means that no bound entry has been seen
    // yet.
    for (const vl_CAttributeReference& stacked : mStacked) {
        if (!stacked.IsBound())
            continue;
        const uint16_t unit = vl_CLocalAttributesNode::GetUnit(stacked);
        if (unit == 0)
            return 0;
        if (first == 0)
            first = unit;
        else if (!registry.AreUnitsCompatible(unit, first))
            return 0;
    }
    return first;
}

void vl_CStackedAttributesNode::SetUpstream(vl_CCaseDataNode* node)
{
    // The stack attributes have an upstream node of their own to set, which must change together
    // with this node's. They are set first, so they already refer to the new node while the base
    // class does its part.
    StackAttributeOf(mGroupReference).SetUpstreamNode(node);
    StackAttributeOf(mValueReference).SetUpstreamNode(node);
    vl_CLocalAttributesNode::SetUpstream(node);
}

void vl_CStackedAttributesNode::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    const bool fromUpstream = GetUpstream() != nullptr && notification.GetSender() == GetUpstream()->AsNotifier();
    // Clears the pointers of both stack attributes, so neither is left with a node that is being
    // destroyed.
    if (code == kNotifyNotifierDying && fromUpstream) {
        StackAttributeOf(mGroupReference).SetUpstreamNode(nullptr);
        StackAttributeOf(mValueReference).SetUpstreamNode(nullptr);
    }
    if (code == kNotifySourceAttached || code == kNotifySourceDetached || code == kNotifySourcesChanged) {
        // Done before the base class handles the change, since the case count depends on which
        // entries are bound. An entry that cannot be bound stays in the list, keeps its place and
        // is tried again at the next change of source.
        for (vl_CAttributeReference& ref : mStacked) {
            if (!BindByName(ref, false))
                ref.Unbind();
        }
    }
    vl_CLocalAttributesNode::ReceiveNotification(notification);
    if (code != kNotifyAttributeRenamed)
        return;
    const auto* renamed = dynamic_cast<const vl_CThingNotification*>(&notification);
    if (renamed == nullptr)
        return;
    // The stacked reference still carries the old name while the notification's carries
    // the new one; the attribute itself tells them apart.
    const vl_CAttributeReference& attribute = renamed->GetAttribute();
    const bool concerned = std::any_of(mStacked.begin(), mStacked.end(), [&](const vl_CAttributeReference& ref) {
        return ref.GetName() == attribute.GetName() ||
               (ref.IsBound() && ref.GetAttribute() == attribute.GetAttribute());
    });
    if (!concerned)
        return;
    for (vl_CAttributeReference& ref : mStacked) {
        if (!ValidateReference(ref))
            ref.Unbind();
    }
    // No number has changed, but the group attribute shows the stacked attributes' names, so a
    // whole block reads differently after a rename.
    if (!IsQuiet())
        Notify(kNotifyCaseValuesChanged);
}

bool vl_CStackedAttributesNode::AnnounceInEveryBlock(const vl_CCaseDataNotification& notification,
                                                     int32_t blockSize, bool descending)
{
    if (!IsStacking())
        return false;
    const int32_t blocks = GetStackFactor();
    COwnBatch batch(*this);
    // With three blocks of 10, a change of 2 cases at 4 is announced at 4, 14 and 24, or at 24, 14
    // and 4 when descending.
    for (int32_t k = 0; k < blocks; ++k) {
        const int32_t b = descending ? blocks - 1 - k : k;
        BroadcastCaseDataChange(notification.GetCode(), notification.GetFirst() + b * blockSize,
                                notification.GetCount(), notification.GetExtra2());
    }
    return true;
}

void vl_CStackedAttributesNode::HandleCasesInserted(vl_CCaseDataNotification& notification)
{
    // Block b starts at b * n once the blocks before it have grown.
    if (!AnnounceInEveryBlock(notification, vl_CLocalAttributesNode::GetCaseCount(), false))
        vl_CLocalAttributesNode::HandleCasesInserted(notification);
}

void vl_CStackedAttributesNode::HandleCasesRemoved(vl_CCaseDataNotification& notification)
{
    // Indices before the removal: the blocks were as long as before it.
    const int32_t before = vl_CLocalAttributesNode::GetCaseCount() + notification.GetCount();
    if (!AnnounceInEveryBlock(notification, before, true))
        vl_CLocalAttributesNode::HandleCasesRemoved(notification);
}

void vl_CStackedAttributesNode::HandleValuesChanged(vl_CCaseDataNotification& notification)
{
    // Nothing moves when values change, so the order of the blocks does not matter.
    if (!AnnounceInEveryBlock(notification, vl_CLocalAttributesNode::GetCaseCount(), false))
        vl_CLocalAttributesNode::HandleValuesChanged(notification);
}

void vl_CStackedAttributesNode::HandleSelectionChanged(vl_CCaseDataNotification& notification)
{
    if (!AnnounceInEveryBlock(notification, vl_CLocalAttributesNode::GetCaseCount(), false))
        vl_CLocalAttributesNode::HandleSelectionChanged(notification);
}

// --- Stream layer

int32_t vl_CStackedAttributesNode::GetLayerSize() const
{
    // Four bytes for the count, then every entry, bound or not, exactly as WriteLayer puts them
    // out.
    int32_t size = 4;
    for (const vl_CAttributeReference& ref : mStacked)
        size += ref.GetStreamedSize();
    return size;
}

void vl_CStackedAttributesNode::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteInt32(static_cast<int32_t>(mStacked.size()));
    for (const vl_CAttributeReference& ref : mStacked)
        ref.Write(stream);
}

void vl_CStackedAttributesNode::ReadLayer(qel_CReadStream& stream)
{
    // The old entries go first, so after a failed read the list holds at most the references read
    // so far.
    mStacked.clear();
    const int32_t count = stream.ReadInt32();
    // Each reference is a nested object of at least its 4-byte header.
    const int32_t left = stream.GetBytesLeft();
    // Dividing the bytes left avoids the overflow that multiplying the count could cause. With 16
    // bytes left, 4 references pass and 5 are refused. A stream that does not know its length
    // skips that half of the test.
    if (count < 0 || (left != qel_CSink::kUnknownCount && count > left / 4)) {
        throw qel_XFormatError("Stacked attributes: " + std::to_string(count) + " references in " +
                               std::to_string(left) + " bytes");
    }
    // The references are stored as read; RebindStackedAttributes is the step that validates them.
    for (int32_t k = 0; k < count; ++k) {
        vl_CAttributeReference ref;
        ref.Read(stream);
        mStacked.push_back(ref);
    }
}
