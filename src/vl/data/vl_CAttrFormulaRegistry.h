// vl_CAttrFormulaRegistry: the formula attributes of one case-data node, kept current as
// the node's cases change.
#pragma once

#include "qel_MNotifier.h"

#include <cstdint>
#include <map>

class vl_CAttribute;
class vl_CCaseDataNode;

// A collection's node keeps one registry: the attributes of the node (and of its thing)
// that formulas define. When cases are inserted, moved, removed or changed, or a formula's
// bindings or a thing value change, the registry drops every recorded formula's cached
// aggregates, marks the case attributes' values stale, and sees to it that the node
// announces 'Ccvl' for all its cases (and 'Tvch' for thing values) once: at once outside a
// change batch, at its end ('NSen') inside one. So a burst of changes ends with one
// recomputation of each formula value, when readers next ask for it. While it records no
// attribute, case changes pass unanswered: no case value is computed.
//
// A typed value reaches the formulas by one road: the collection's name dependency walk
// marks the recorded attributes whose formulas use the changed name (MarkStaleByName), and
// when that walk marked every recorded attribute, the 'Ccvl' the collection announces for
// the same change (ExpectWalkedNotice) marks nothing again. A walk that left some
// attribute unmarked (a formula that reads no changed name, a thing attribute) leaves the
// notice to mark them all, as any other case change does.
//
// Owns its records, not the attributes: an attribute leaves the registry before it is
// destroyed, and a registry destroyed first tells the attributes it still records. Neither the owner nor the node is owned; the node must outlive the registry.
// Main thread only.
class vl_CAttrFormulaRegistry : public qel_MReceiver {
public:
    // thingHolder: the notifier of the node's thing attributes, or null. Listens to the
    // node for 'NSen', 'Tafc', 'Ccin', 'Ccrm', 'Ccvl', 'Ccmv' and to the holder for 'NSen'
    // and 'Tvch'.
    vl_CAttrFormulaRegistry(void* owner, vl_CCaseDataNode& node, qel_MNotifier* thingHolder = nullptr);
    ~vl_CAttrFormulaRegistry() override;
    vl_CAttrFormulaRegistry(const vl_CAttrFormulaRegistry&) = delete;
    vl_CAttrFormulaRegistry& operator=(const vl_CAttrFormulaRegistry&) = delete;

    void ReceiveNotification(qel_CNotification& notification) override;

    // Nothing when the attribute has no formula or an empty one; otherwise prepares the
    // formula, records the attribute under its owner with whether the formula uses
    // aggregates, and (unless it is a thing attribute) listens to the formula's namespace
    // for 'NSdc'. An attribute already recorded is recorded once.
    void AddAttribute(vl_CAttribute& attribute);
    // Forgets the attribute and stops listening to its formula's namespace; nothing for an
    // attribute that is not recorded.
    void RemoveAttribute(vl_CAttribute& attribute);
    // Every recorded formula drops its cached aggregate values.
    void ClearCachedValues();
    // ClearCachedValues, and every recorded case attribute marks all its values stale.
    void InvalidateAllValues();
    // Every recorded formula recompiles on next use; InvalidateAllValues; the node
    // announces 'Ccvl' for all its cases.
    void RecomputeAll();
    // The recorded case attributes whose owner is holder mark value index stale.
    void InvalidateCase(const void* holder, int32_t index);

    // A name dependency walk for one change of values begins: the marks of the last one are
    // forgotten.
    void BeginNameWalk();
    // The walk reached the attribute: a recorded one drops its cached aggregates, marks all
    // its values stale and is marked as reached; false (nothing done) for another.
    bool MarkStaleByName(vl_CAttribute& attribute);
    // Set while the node announces the 'Ccvl' of the change the last walk was for; the
    // first 'Ccvl' heard meanwhile is that one.
    void ExpectWalkedNotice(bool expect) { mWalkedNotice = expect; }
    // How often every recorded attribute was marked stale (InvalidateAllValues).
    int64_t CountWholeMarkings() const { return mWholeMarkings; }

    // The cases the node announces for a change of the values of count cases from first,
    // outside a change batch: all of them while the registry records a formula (any formula
    // may read any case: a mean, a previous value), so that the one notice also stands for
    // the registry's own and the change reaches each receiver once; the range itself while
    // it records none, and inside a batch (whose end brings the notice of all cases).
    void WidenValueChange(int32_t& first, int32_t& count) const;
    bool IsRecorded(const vl_CAttribute& attribute) const;
    int32_t GetRecordCount() const { return static_cast<int32_t>(mRecords.size()); }
    bool UsesAggregates(const vl_CAttribute& attribute) const;
    bool AreCaseValuesPending() const { return mCaseValuesPending; }
    bool AreThingValuesPending() const { return mThingValuesPending; }
    void* GetOwner() const { return mOwner; }

private:
    struct SRecord {
        vl_CAttribute* attribute;
        bool usesAggregates;
        // Reached by the current name walk.
        bool walked = false;
    };
    using Records = std::multimap<const void*, SRecord>;

    Records::iterator Find(const vl_CAttribute& attribute);
    Records::const_iterator Find(const vl_CAttribute& attribute) const;
    // An announcement: unless the node is inside a change batch, the node broadcasts the
    // change; answers whether it did.
    bool AnnounceCaseValues();
    bool AnnounceThingValues();
    void UpdateAfterChange(bool thingValues);

    void* mOwner;
    vl_CCaseDataNode& mNode;
    qel_MNotifier* mThingHolder;
    Records mRecords;
    bool mRecomputeAll = true;
    bool mWalkedNotice = false;
    int64_t mWholeMarkings = 0;
    bool mCaseValuesPending = false;
    bool mThingValuesPending = false;
};
