// vl_CAttrFormulaRegistry: invalidation and the announcements gathered to the end of a
// change batch.
#include "vl_CAttrFormulaRegistry.h"

#include "vl_CAttribute.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCaseIterator.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_CNotifyingNamespace.h"

namespace {
// Answers null when the attribute has no formula or when the formula's namespace is not a
// notifier, so RemoveAttribute tests the result before it stops listening.
qel_MNotifier* NamespaceNotifier(const vl_CAttribute& attribute)
{
    const vl_CFormula* formula = attribute.GetFormulaConst();
    return formula ? dynamic_cast<qel_MNotifier*>(&formula->GetNamespace()) : nullptr;
}
} // namespace

vl_CAttrFormulaRegistry::vl_CAttrFormulaRegistry(void* owner, vl_CCaseDataNode& node, qel_MNotifier* thingHolder)
    : mOwner(owner), mNode(node), mThingHolder(thingHolder)
{
    for (const qel_FourCC code : {kNotifyChangeBatchEnds, kNotifyAttributeFormula, kNotifyCasesInserted,
                                  kNotifyCasesRemoved, kNotifyCaseValuesChanged, kNotifyCasesMoved})
        ListenTo(mNode.AsNotifier(), code);
    ListenTo(mThingHolder, kNotifyChangeBatchEnds);
    ListenTo(mThingHolder, kNotifyThingValues);
}

vl_CAttrFormulaRegistry::~vl_CAttrFormulaRegistry()
{
    // An attribute of another node can outlive this one's owner (a local column over a
    // collection that a closing document drops first): it must not leave a freed registry
    // when it goes.
    const Records records = std::move(mRecords);
    // The loop walks a local map, so an attribute that calls back into RemoveAttribute cannot
    // erase an entry from under it.
    for (const auto& [owner, record] : records)
        record.attribute->FormulaRegistryGone(*this);
}

vl_CAttrFormulaRegistry::Records::iterator vl_CAttrFormulaRegistry::Find(const vl_CAttribute& attribute)
{
    // Records are keyed by owner, and several attributes may share one, so the range is searched
    // by address. The key is the owner at the time of recording: an attribute given another owner
    // while recorded is no longer found.
    auto [first, last] = mRecords.equal_range(attribute.GetOwner());
    for (auto it = first; it != last; ++it)
        if (it->second.attribute == &attribute)
            return it;
    return mRecords.end();
}

vl_CAttrFormulaRegistry::Records::const_iterator vl_CAttrFormulaRegistry::Find(const vl_CAttribute& attribute) const
{
    return const_cast<vl_CAttrFormulaRegistry*>(this)->Find(attribute);
}

void vl_CAttrFormulaRegistry::WidenValueChange(int32_t& first, int32_t& count) const
{
    if (mRecords.empty() || mNode.IsInChangeBatch())
        return;
    // With 10 cases, a change of case 3 alone (first 3, count 1) becomes first 0, count 10.
    // ReceiveNotification sees a change of the whole range and adds no second announcement.
    first = 0;
    count = mNode.GetCaseCount();
}

bool vl_CAttrFormulaRegistry::IsRecorded(const vl_CAttribute& attribute) const
{
    return Find(attribute) != mRecords.end();
}

bool vl_CAttrFormulaRegistry::UsesAggregates(const vl_CAttribute& attribute) const
{
    const auto it = Find(attribute);
    return it != mRecords.end() && it->second.usesAggregates;
}

void vl_CAttrFormulaRegistry::AddAttribute(vl_CAttribute& attribute)
{
    vl_CFormula* formula = attribute.GetFormula();
    // The map would accept a second entry for the same attribute, so the IsRecorded test is what
    // keeps one record for each.
    if (formula == nullptr || formula->IsEmpty() || IsRecorded(attribute))
        return;
    formula->PrepareForEvaluation();
    // UsesAggregates is asked once, after the preparation, and stored. A formula replaced later is
    // answered for by the old value until the attribute is removed and added again.
    mRecords.emplace(attribute.GetOwner(), SRecord{&attribute, formula->UsesAggregates()});
    if (attribute.AsCaseAttribute() != nullptr)
        ListenTo(NamespaceNotifier(attribute), kNotifyNamespaceChanged);
}

void vl_CAttrFormulaRegistry::RemoveAttribute(vl_CAttribute& attribute)
{
    const auto it = Find(attribute);
    if (it == mRecords.end())
        return;
    // The namespace is reached through the attribute's present formula, so this has to run while
    // the attribute still has the formula it was recorded with.
    if (qel_MNotifier* ns = NamespaceNotifier(attribute))
        StopListening(ns);
    mRecords.erase(it);
}

void vl_CAttrFormulaRegistry::ClearCachedValues()
{
    for (auto& [owner, record] : mRecords)
        if (vl_CFormula* formula = record.attribute->GetFormula())
            formula->ClearCachedValues();
}

void vl_CAttrFormulaRegistry::InvalidateAllValues()
{
    ++mWholeMarkings;
    ClearCachedValues();
    // Thing attributes answer null here: for them only the formula's cached aggregates are
    // dropped, by the call above.
    for (auto& [owner, record] : mRecords)
        if (vl_CCaseAttribute* caseAttribute = record.attribute->AsCaseAttribute())
            caseAttribute->InvalidateAllValues();
}

void vl_CAttrFormulaRegistry::RecomputeAll()
{
    for (auto& [owner, record] : mRecords)
        if (vl_CFormula* formula = record.attribute->GetFormula())
            formula->SetChanged();
    InvalidateAllValues();
    // Sent last, so a receiver that reads values during the notice finds them already stale.
    // Unlike AnnounceCaseValues, this goes out inside a change batch too.
    mNode.BroadcastCaseDataChange(kNotifyCaseValuesChanged, 0, mNode.GetCaseCount());
}

void vl_CAttrFormulaRegistry::InvalidateCase(const void* holder, int32_t index)
{
    // The keys are compared as untyped addresses, so holder must be the very pointer the
    // attributes give as GetOwner, not the same object seen through another base class.
    auto [first, last] = mRecords.equal_range(holder);
    for (auto it = first; it != last; ++it)
        if (vl_CCaseAttribute* caseAttribute = it->second.attribute->AsCaseAttribute())
            caseAttribute->InvalidateValues(index, 1);
}

void vl_CAttrFormulaRegistry::BeginNameWalk()
{
    for (auto& [owner, record] : mRecords)
        record.walked = false;
}

bool vl_CAttrFormulaRegistry::MarkStaleByName(vl_CAttribute& attribute)
{
    const auto it = Find(attribute);
    if (it == mRecords.end())
        return false;
    if (vl_CFormula* formula = attribute.GetFormula())
        formula->ClearCachedValues();
    if (vl_CCaseAttribute* caseAttribute = attribute.AsCaseAttribute())
        caseAttribute->InvalidateAllValues();
    it->second.walked = true;
    return true;
}

bool vl_CAttrFormulaRegistry::AnnounceCaseValues()
{
    if (mNode.IsInChangeBatch())
        return false;
    // The registry hears this broadcast itself. Because it covers all cases, ReceiveNotification
    // marks the values stale and stops there, which keeps the announcement from calling itself
    // forever.
    mNode.BroadcastCaseDataChange(kNotifyCaseValuesChanged, 0, mNode.GetCaseCount());
    return true;
}

bool vl_CAttrFormulaRegistry::AnnounceThingValues()
{
    if (mNode.IsInChangeBatch())
        return false;
    mNode.BroadcastCaseDataChange(kNotifyThingValues, 0, 1);
    return true;
}

void vl_CAttrFormulaRegistry::UpdateAfterChange(bool thingValues)
{
    // The holder's batch is looked at first: while it is open nothing goes out, and its 'NSen'
    // sends what is pending. A pending thing notice is kept when a later call passes false.
    if (mThingHolder != nullptr && mThingHolder->IsInChangeBatch()) {
        mThingValuesPending = mThingValuesPending || thingValues;
        mCaseValuesPending = true;
        return;
    }
    if (thingValues && !AnnounceThingValues())
        mThingValuesPending = true;
    if (!AnnounceCaseValues())
        mCaseValuesPending = true;
}

void vl_CAttrFormulaRegistry::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    // Without formula attributes no case value is computed, so a case change has nothing
    // to announce: every value change of a plain collection would otherwise go out twice.
    const bool caseChange = code == kNotifyCasesInserted || code == kNotifyCasesMoved ||
                            code == kNotifyCaseValuesChanged || code == kNotifyCasesRemoved;
    if (mRecords.empty() && caseChange)
        return;
    switch (code) {
    case kNotifyCasesInserted:
    case kNotifyCasesMoved:
    case kNotifyCaseValuesChanged: {
        // Every case change invalidates every formula value: a formula may summarize all
        // cases (a mean), read other cases (a previous value) or number them (caseIndex).
        // That includes 'Ccvl' for all cases, which is also how the registry's own
        // announcement after a change of bindings reaches the cached values.
        // The notice of a typed value whose walk marked every recorded attribute already.
        bool walked = code == kNotifyCaseValuesChanged && mWalkedNotice && !mRecords.empty();
        mWalkedNotice = false;
        // One record the walk did not reach is enough to make walked false: with two of three
        // reached, all three are marked again. The marks are cleared in the same pass, so they
        // serve a single notice.
        for (auto& [owner, record] : mRecords) {
            walked = walked && record.walked;
            record.walked = false;
        }
        if (mRecomputeAll && !walked)
            InvalidateAllValues();
        const auto* change = dynamic_cast<const vl_CCaseDataNotification*>(&notification);
        // A notice of all cases needs no further one, and neither does a notification that carries
        // no range. With 10 cases, a change of case 3 goes on to announce 0 to 10, and that notice
        // ends here.
        if (change == nullptr || (change->GetFirst() <= 0 && change->GetCount() >= mNode.GetCaseCount()))
            break;
        if (code == kNotifyCasesInserted)
            mCaseValuesPending = true;
        else if (!AnnounceCaseValues())
            mCaseValuesPending = true;
        break;
    }
    case kNotifyCasesRemoved:
        InvalidateAllValues();
        // No range is tested for a removal: the announcement waits for the next 'NSen', whatever
        // was removed.
        mCaseValuesPending = true;
        break;
    case kNotifyChangeBatchEnds:
        // The end may be the node's or the holder's. If the node is still inside its own batch,
        // the announcement fails and the flag stays set for the node's own end. Thing values go
        // out before case values.
        if (mThingValuesPending && AnnounceThingValues())
            mThingValuesPending = false;
        if (mCaseValuesPending && AnnounceCaseValues())
            mCaseValuesPending = false;
        break;
    case kNotifyAttributeFormula:
        InvalidateAllValues();
        UpdateAfterChange(false);
        break;
    case kNotifyNamespaceChanged:
        // Nothing is marked stale here directly: the 'Ccvl' that follows does it on its way back
        // through this method. Inside a batch the cached values therefore stay until the batch
        // ends.
        UpdateAfterChange(false);
        break;
    case kNotifyThingValues:
        UpdateAfterChange(true);
        break;
    default:
        break;
    }
}
