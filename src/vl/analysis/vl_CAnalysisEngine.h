// vl_CAnalysisEngine: the base of the analysis engines, which compute statistics over the
// cases of one case-data node and follow every change of it; and the engine archiver.
#pragma once

#include "qel_CString.h"
#include "qel_LArchiver.h"
#include "qel_LStreamableClass.h"
#include "qel_MNotifier.h"
#include "vl_CAttributeSlotTable.h"
#include "vl_UAnalysis.h"

#include <cstdint>
#include <memory>
#include <vector>

class vl_CCaseDataNode;
class vl_CNominalAnalysisEngine;

// An engine knows its attributes by role and index (vl_CAttributeSlotTable), listens to
// one case-data node, and keeps per-slot statistics that it recomputes lazily: a
// notification only marks them stale, a query brings them up to date. Every code it hears
// from its node is passed on to its own receivers as a plain notification, so that the
// plots and tables that hold it redraw. Change batches of the node are mirrored: between
// 'NSbg' and 'NSen' codes are only passed on, and the deferred work happens at 'NSen'.
//
// The engine owns neither its node nor the nominal engines it is handed, nor its owner
// (the key under which the document's global values are registered; the engine only passes
// it on). When its node is destroyed the engine lets go of it, unbinds its references and
// announces 'Csrm'. The object that created the engine owns it.
//
// Sends: 'Aech' (attributes or results changed), 'Csin' (attached to another node), and
// every code of its node. Main thread only.
//
// Streamed as the layered object of its class chain; the 'anen' layer is 2 bytes: an
// always-empty string (one length byte 0) and a flag byte that the engine keeps for the
// document and otherwise ignores. Archived through vl_CAnalysisEngineArchiver.
class vl_CAnalysisEngine : public qel_LArchivable<vl_CAnalysisEngine>, public qel_MReceiver, public qel_MNotifier {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("anen");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CAnalysisEngine, qel_MStreamable>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    qel_FourCC GetArchiveID() const override { return GetClassID(); }

    // The context an engine is created for; never looked into.
    using Owner = const void*;

    // One entry of SetAttributes: the role, the attribute, and whether the attribute is to
    // be split into categories (the cell engines use the flag).
    struct SAttributeEntry {
        int32_t role = 0;
        vl_CAttributeReference reference;
        bool categorical = false;
    };

    explicit vl_CAnalysisEngine(Owner owner);
    ~vl_CAnalysisEngine() override;

    Owner GetOwner() const { return mOwner; }

    // The id that archivers know the engine's class by; every archived class answers its
    // own.
    virtual qel_FourCC GetClassID() const { return kClassID; }
    vl_CCaseDataNode* GetCaseDataNode() const { return mNode; }
    // After RefreshBindings, a copy of the slot's reference; a null reference for a slot
    // that does not exist.
    virtual void GetAttribute(int32_t role, vl_CAttributeReference& out, int32_t index = 0);
    // The name of the attribute GetAttribute gives when it is bound; else empty.
    virtual void GetAttributeName(int32_t role, qel_CString& name, int32_t index = 0);
    // The node's case count; 0 without a node.
    virtual int32_t GetCaseCount() const;
    // Attaches the engine to a node (null detaches it) and announces 'Csin'; the current
    // node again changes nothing and announces nothing.
    virtual void SetCaseDataNode(vl_CCaseDataNode* node);
    // Replaces the slot table: each entry's reference goes to the end of its role (a null
    // reference creates nothing). Announces nothing.
    virtual void SetAttributes(const std::vector<SAttributeEntry>& entries);
    // PutAttribute, Invalidate, then 'Aech'.
    virtual void SetAttribute(int32_t role, const vl_CAttributeReference& reference, int32_t index = 0);
    // The table's InsertReference, Invalidate, then 'Aech'.
    virtual void InsertAttribute(int32_t role, const vl_CAttributeReference& reference, int32_t position);
    // Copies the whole table (statistics and flags included), Invalidate, then 'Aech'.
    virtual void SetAttributeTable(const vl_CAttributeSlotTable& table);
    // Without a node nothing; otherwise each bound reference that does not resolve to a case
    // attribute of the node becomes null (name cleared). Unbound references stay.
    virtual void PurgeMissingAttributes();
    // Hands the engine a nominal engine for a role; nothing here (the cell engines keep
    // theirs).
    virtual void SetCategoryEngine(int32_t role, vl_CNominalAnalysisEngine* engine);
    // A hook for engines that derive settings from their attributes; nothing here.
    virtual void AttributesChanged() {}
    // The unit of the attribute at (role, 0): 0 for no slot, an unbound reference or no
    // node, else the node's unit for it.
    virtual uint16_t GetAttributeUnit(int32_t role);
    // The unit's name for the value 0 (plural) or its label; empty for no unit and for the
    // date-and-time unit.
    virtual void GetUnitName(int32_t role, bool plural, qel_CString& text);
    // The range over all slots of the role; minimum stays above maximum when there is none.
    virtual void GetRange(int32_t role, double& minimum, double& maximum, bool& allIntegers);
    // There is a node and it is connected to its source.
    virtual bool HasActiveNode();
    virtual bool HasSecondarySplit() { return false; }
    virtual vl_CNominalAnalysisEngine* GetSecondaryEngine() const { return nullptr; }
    // The cell the case falls in: 0 here (one cell holds every case); -1 for no cell.
    virtual int32_t GetCellOfCase(int32_t caseIndex);
    void ReceiveNotification(qel_CNotification& notification) override;
    // The table's PutReference, then 'Aech'.
    virtual void PutAttribute(const vl_CAttributeReference& reference, int32_t role, int32_t index);
    // Marks the statistics of every slot stale.
    virtual void Invalidate();

    // 0 <= role < the role count.
    bool HasRole(int32_t role) const;
    // 0 for a role that does not exist.
    int32_t GetAttributeCount(int32_t role) const { return mSlots.GetSlotCount(role); }
    // The first slot of the role with an equal reference; -1 when none.
    int32_t FindAttribute(int32_t role, const vl_CAttributeReference& reference) const;
    int32_t CountRolesWithAttributes() const;
    int32_t CountAssignedAttributes() const;
    bool IsNodeActive() const;
    // Without a node nothing; otherwise every slot's reference is resolved in the node
    // (bound again by name when its attribute left) and unbound, name kept, when that
    // fails or the attribute holds no case values.
    void RefreshBindings();
    // Brings the slot's statistics up to date and copies them out. unit and allIntegers
    // start as 0 and true; stats keeps what the caller passed for a slot that does not
    // exist. A reference the node cannot resolve leaves the slot stale and without values.
    void GetSlotStats(int32_t role, int32_t index, vl_SUnivariateStats& stats, uint16_t& unit, bool& allIntegers);
    void ComputeUnivariateStats(int32_t role, int32_t index, vl_SUnivariateStats& stats);
    uint16_t GetSlotUnit(int32_t role, int32_t index);
    // The slot's minimum and maximum, or (largest double, its negative) without values.
    void GetSlotRange(int32_t role, int32_t index, double& minimum, double& maximum, bool& allIntegers);
    const vl_CAttributeSlotTable& GetSlotTable() const { return mSlots; }

    // Calls the functor with the values of the references at each case the comparator
    // accepts and at which every bound reference has a value (nothing without an active
    // node). Values of unbound references are empty.
    void DoToEachCaseInCell(const std::vector<vl_CAttributeReference>& references, vl_UAnalysis::CDoToEachCaseFunc& func,
                            const vl_UAnalysis::CCellComparator& comparator);
    void DoToEachCase(const std::vector<vl_CAttributeReference>& references, vl_UAnalysis::CDoToEachCaseFunc& func);
    // Calls the functor for each case whose x and y (and numeric legend, when (4, 0) is
    // bound) are finite and whose cell is not -1 and passes the filter (-1: every cell).
    // GetCellOfCase is asked for those cases only, and not at all when HasOneCell holds; the
    // selection is the node's when the walk begins.
    void DoToEachValuePair(vl_UAnalysis::CDoToEachPairedValueFunc& func, int32_t cellFilter, int32_t extra,
                           const vl_CAttributeReference& x, const vl_CAttributeReference& y);
    // The same pairs in the same order, handed over a block at a time (without case, cell
    // or selection); GetCellOfCase is asked for each of them before its block is handed
    // over, and not at all when HasOneCell holds.
    void DoToEachBlockOfValuePairs(vl_UAnalysis::CDoToEachBlockOfPairsFunc& func, int32_t cellFilter,
                                   const vl_CAttributeReference& x, const vl_CAttributeReference& y);
    // Each finite value of the attribute at (role, 0), as (x, 0, 0, case, selected), with
    // the selection as it is when the walk begins.
    void DoToEachValueOfRole(int32_t role, vl_UAnalysis::CDoToEachValueFunc& func);
    // The reference at (4, 0) is bound.
    bool HasNumericLegend() const;
    // The reference at (4, 0) when it is bound, else null.
    const vl_CAttributeReference* NumericLegend() const;
    // The role-4 number of the case; NaN without an active node.
    double GetNumericLegendValue(int32_t caseIndex);

    int32_t GetLayerSize() const { return 2; }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

protected:
    vl_CAttributeSlotTable& Slots() { return mSlots; }
    // Whether the case is in the node's selection.
    bool IsCaseSelected(int32_t caseIndex) const;
    // Called when a notifier the engine listens to is destroyed, before anything else; the
    // base lets go of its node. Cell engines let go of their nominal engines too.
    virtual void NotifierDying(qel_MNotifier* notifier);
    // Has the nominal engines whose categories this engine's answers rest on (its cells,
    // its legend's split) hear a notification of this engine's node now, when they are
    // still due to hear it: a receiver of this engine that asks for cells when told of a
    // change must get the cells after the change, whichever engine the node reached first.
    // Each still hears it once. The base receiving calls it first, for every code but -102;
    // nothing here. An override calls HearFirst for each engine it reads.
    virtual void LetCategoryEnginesHearFirst(qel_CNotification& notification);
    // The engine hears the notification of this engine's node now if it is still due to
    // (qel_MNotifier::DeliverAhead); nothing for a null engine, this engine, or a
    // notification from another notifier.
    void HearFirst(qel_CNotification& notification, vl_CNominalAnalysisEngine* engine);
    // Whether GetCellOfCase answers the same cell for every case, and then that cell: the
    // block walks need not ask case by case. True with 0 here; an engine that overrides
    // GetCellOfCase overrides this too.
    virtual bool HasOneCell(int32_t& cell);
    // Called when the engine is attached to another node or loses its node: what it
    // computed belongs to the former node. The base marks its statistics stale.
    virtual void NodeChanged();

private:
    Owner mOwner;
    vl_CCaseDataNode* mNode = nullptr;
    qel_MNotifier* mNodeNotifier = nullptr;
    uint8_t mFlag = 0;
    vl_CAttributeSlotTable mSlots;
};

// Writes and reads engines whose class the reader learns from the stream. Creators are
// registered for the archived classes only: an engine of another class ('anen', 'Acel')
// cannot be written, and Write and GetSize throw qel_XFormatError for it rather than leave
// it out of the document. Creators receive the owner. Main thread.
class vl_CAnalysisEngineArchiver {
public:
    using Creator = std::unique_ptr<vl_CAnalysisEngine> (*)(vl_CAnalysisEngine::Owner owner);

    static void Register(qel_FourCC id, Creator creator);
    static bool IsRegistered(qel_FourCC id);
    // The class id and the engine; qel_XFormatError for an unregistered class, with
    // nothing written.
    static void Write(qel_CWriteStream& stream, const vl_CAnalysisEngine& engine);
    // 4 and the engine's streamed size; qel_XFormatError for an unregistered class.
    static int32_t GetSize(const vl_CAnalysisEngine& engine);
    // The engine of the id read, made by its creator (or the fallback's); null, with the
    // stored object skipped, when neither exists. Errors of the object format pass through.
    static std::unique_ptr<vl_CAnalysisEngine> Read(qel_CReadStream& stream, vl_CAnalysisEngine::Owner owner);

private:
    using Archiver = qel_LArchiverEx<vl_CAnalysisEngine, vl_CAnalysisEngine::Owner>;
};
