// vl_CCollection: the data set the user sees as one collection: its cases and their
// attributes, its own attributes, categorizations, selection and lock.
#pragma once

#include "vl_CCaseDataSource.h"
#include "vl_CCollectionCases.h"
#include "vl_MCaseCollector.h"

#include <cstdint>
#include <memory>
#include <vector>

class vl_CCategorization;
class vl_CCategorizationList;
class vl_CCategoryReference;
class vl_CCollectionCases;
class vl_CCollectionSelection;
class vl_CAttrFormulaRegistry;
class vl_CCaseDataNamespace;
class vl_CComplexThing;
class vl_CFormula;
class vl_CNameDependencyRegistry;

// The root of a chain of case-data nodes. It stores no case itself: its case store
// (vl_CCollectionCases) holds the cases and the case attributes, and nearly every attribute
// and node operation forwards to it. The collection adds the notifications its receivers
// rely on, the lock flags (0x01: no value changes in graphs; 0x02: values protected, SetValue
// changes nothing), its complex thing with the collection's own attributes (among them the
// built-in Comment), its categorization list and its selection, all owned.
//
// Notifications (vl_CCaseDataNotification unless said otherwise), sent after each change:
// 'Ccin' (first, count, tag), 'Ccrm' (first, count), 'Cacr' (0, 1), 'Ccvl' (first, count),
// 'Csch' (0, 1), 'Tain', 'Tarm', 'Tafc', 'Tarc' (attribute, inside a change batch),
// 'Ccmv' (0, count) as vl_CCasesMovedNotification from SortCases; these are held back while
// the suspension depth is above 0, when the caller sends one summary afterwards. Sent also
// while suspended: 'Tanc', 'Cnnc' (0, 1), 'Tlkc' (0, 1), the selection's 'Tslc' (first,
// count), the categorization list's 'CStC' and 'CtSw' (plain; 'Ccvl' (0, count) follows
// unless suspended), 'Tarc' from AddAttributeProperties, and the 'Ccmv' of SortCases, whose
// permutation the selection and tracking cases need. While suspended the selection still
// follows inserted and removed cases.
//
// Formulas: the collection owns the formula registry of its attributes and of its thing's
// attributes (GetFormulaRegistry): an attribute formula is compiled against a case-data
// namespace of the collection (MakeNamespace), each holder computes the values of its own
// cases when they are read, and the registry gathers the recomputations of a change batch
// into one 'Ccvl' (0, count) at its end. The case store and the thing are the owners of the
// attribute names in the name dependency registry: value changes and renames are reported
// there, and a name whose formula uses a changed name drops its computed values.
//
// Created by the content of a collection component, which owns it; main thread only.
//
// Streamed after the source's layers with a 'Coll' layer: the case store (nested), the
// complex thing (nested), bool locked (flags & 1), the categorization list (nested), uint8
// lock flags. Older layers end after the bool or the list; what they lack stays cleared.
// The selection is not streamed: reading leaves nothing selected.
class vl_CCollection : public vl_CCaseDataSource, public vl_MCaseCollector, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Coll");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CCollection, vl_CCaseDataSource>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    static constexpr uint8_t kLockGraphs = 0x01;
    static constexpr uint8_t kLockValuesFlag = 0x02;

    // An empty collection whose thing holds the built-in Comment attribute. The namespace
    // owner (not owned, may be null) selects the global values its formulas see and the
    // name dependency registry of its document (bound to it before the collection is made).
    explicit vl_CCollection(void* namespaceOwner = nullptr);
    // Empties the store and announces 'Cacr' (unless suspended) before anything goes.
    ~vl_CCollection() override;

    // The collection that a node reads from: its first root source, when that is one.
    static vl_CCollection* CollectionOf(const vl_CCaseDataNode* node);

    vl_CCollectionCases& GetCases() { return *mCases; }
    const vl_CCollectionCases& GetCases() const { return *mCases; }
    vl_CCategorizationList& GetCategorizations() { return *mCategorizations; }
    const vl_CCategorizationList& GetCategorizations() const { return *mCategorizations; }
    const vl_CCollectionSelection& GetCollectionSelection() const { return *mSelection; }

    // The class id of the origin attached to the collection; 0 until one attaches. Not
    // streamed.
    uint32_t GetOriginClassID() const { return mOriginClassID; }
    void SetOriginClassID(uint32_t id) { mOriginClassID = id; }

    // --- Suspension: pairs; each returns the collection.
    vl_CCollection& SuspendNotifications();
    vl_CCollection& ResumeNotifications();
    bool IsSuspended() const { return mSuspension > 0; }

    // --- Attribute owner
    int32_t GetAttributeCount() const override;
    bool OwnsAttribute(const vl_CAttributeReference& ref) const override;
    // Renames, moves the name's dependencies to the new name, then 'Tanc' (also while
    // suspended); formulas using the attribute follow the new name.
    void RenameAttribute(const vl_CAttributeReference& ref, const qel_CString& name) override;
    bool FindAttribute(const qel_CString& name, vl_CAttributeReference& out, bool deep) const override;
    std::unique_ptr<vl_CAttributeIterator> NewAttributeIterator() const override;
    // Adds them, then 'Tarc' (also while suspended).
    void AddAttributeProperties(const vl_CAttributeReference& ref, const qel_CPropertyList& properties) override;
    bool AttributeHasFormula(const vl_CAttributeReference& ref) const override;
    bool HasUnit(const vl_CAttributeReference& ref) const override;
    // The store's unit; for a formula attribute without one, the first unit among the
    // values of its first three cases.
    uint16_t GetUnit(const vl_CAttributeReference& ref) const override;
    // Nothing for the current unit; otherwise sets it, resets the automatic number format
    // and announces 'Tarc'.
    void SetUnit(const vl_CAttributeReference& ref, uint16_t unit) override;
    void AddAttribute(vl_CAttributeReference& out, const qel_CString& name, uint32_t flags) override;
    void InsertAttribute(const vl_CAttributeReference& before, vl_CAttributeReference& out, const qel_CString& name,
                         uint32_t flags) override;
    // Removes it, then 'Tarm' with the reference unbound (the attribute is gone; the name
    // stays) in a change batch.
    void RemoveAttribute(const vl_CAttributeReference& ref) override;
    // Gives the formula (null or empty removes the attribute's formula, keeping the values
    // computed last) a new namespace of this collection and sets it on the case attribute;
    // an empty formula gives a unitless attribute the unit of its values; resets the
    // automatic number format; then, unless suspended, in one change batch 'Tafc' and 'Ccvl'
    // over every case.
    void SetAttributeFormula(const vl_CAttributeReference& ref, std::unique_ptr<vl_CFormula> formula);
    // A new case-data namespace over this collection for the namespace owner; the caller
    // owns it.
    std::unique_ptr<vl_CCaseDataNamespace> MakeNamespace();
    vl_CAttrFormulaRegistry* GetFormulaRegistry() const override { return mFormulaRegistry.get(); }
    void* GetNamespaceOwner() const { return mNamespaceOwner; }
    // The name dependency registry of the collection's document (the standalone one outside
    // any document).
    vl_CNameDependencyRegistry& GetNameDependencies() const { return *mNameDependencies; }
    // The property that names an attribute's categorization by id.
    static constexpr qel_FourCC kCategorizationKey = qel_FourChar("CSpr");
    // The categorization the attribute's 'CSpr' property names (its default, -1, without one).
    void GetAttributeCategorization(const vl_CAttributeReference& ref, vl_CCategoryReference& out) const override;
    // Gives the attribute a 'CSpr' property with the reference's id, then 'CStC' (plain) in a
    // change batch.
    void AssignCategorization(const vl_CAttributeReference& ref, const vl_CCategoryReference& category);
    void RemoveCategorization(const vl_CCategoryReference& category);
    vl_CCategorization* FindCategorization(const qel_CString& name);
    const vl_CCategorization* FindCategorizationConst(const qel_CString& name) const;

    // --- Source
    vl_CAttributeList* GetAttributeList() override;
    const vl_CAttributeList* GetConstAttributeList() const override;
    // Renames, then 'Cnnc' (also while suspended).
    void SetName(const qel_CString& name) override;
    vl_CComplexThing* GetThing() override { return mThing.get(); }
    vl_CComplexThing* GetConstThing() const override { return mThing.get(); }
    // The thing's attribute list.
    vl_CAttributeList& GetThingAttributeList();

    // --- Locks
    bool IsLocked(uint32_t mask) const override { return (mLockFlags & mask) != 0; }
    uint32_t GetLockFlags() const override { return mLockFlags; }
    // Nothing for the current flags; otherwise stores them, mirrors them into the thing and
    // announces 'Tlkc' (also while suspended).
    void SetLockFlags(uint32_t flags) override;

    // --- Cases
    int32_t GetCaseCount() const override;
    bool IsComplete() const override;
    vl_SCaseReference GetStorageCase(int32_t i) const override;
    bool IsAttributeComplete(const vl_CAttributeReference& ref) const override;
    // The store's answer, and the value's unit compatible with the attribute's (a number
    // without unit, or an attribute without one, always is), a date within the supported
    // range, and, when the attribute's categorization exists, the value's text one of its
    // categories.
    bool AcceptsValue(const vl_CAttributeReference& ref, const vl_CDataElement& value) const override;
    std::unique_ptr<vl_CAttributeIterator> NewCaseAttributeIterator(int32_t i) const override;
    std::unique_ptr<vl_CCaseIterator> NewCaseIterator(const vl_CAttributeReference& ref) const override;
    // False for an attribute of another owner or an index outside the cases.
    bool HasValue(int32_t i, const vl_CAttributeReference& ref) const override;
    void GetValue(int32_t i, const vl_CAttributeReference& ref, vl_CDataElement& value,
                  int32_t unitMode) const override;
    void ReadValues(int32_t first, int32_t count, const vl_CAttributeReference& ref, vl_CDataElement* values,
                    int32_t unitMode) const override;
    const double* ViewPlainNumbers(int32_t first, int32_t count, const vl_CAttributeReference& ref) const override;
    bool ReadPlainNumbers(int32_t first, int32_t count, const vl_CAttributeReference& ref,
                          double* numbers) const override;
    // Nothing under lock 0x02. Gives the case's holder a column when it lacks one, stores
    // the value, reports it to the name dependency registry, gives a unitless attribute the
    // value's unit, then 'Ccvl' (i, 1).
    void SetValue(int32_t i, const vl_CAttributeReference& ref, const vl_CDataElement& value) override;
    // SetValue of values[k] into case first + k for k from 0 to count − 1, one attribute:
    // the values and units count SetValue calls leave (a unit's 'Tarc' going out before
    // the values' notice), told to the name dependency registry once and announced once,
    // 'Ccvl' over the cases set. Indices outside the cases are passed over; nothing under
    // lock 0x02 or for count <= 0.
    void SetValues(int32_t first, int32_t count, const vl_CAttributeReference& ref, const vl_CDataElement* values);
    double GetNumber(int32_t i, const vl_CAttributeReference& ref) const override;
    // The current value's unit kept, the number replaced, through SetValue.
    void SetNumber(int32_t i, const vl_CAttributeReference& ref, double x) override;
    // Both numbers, then one 'Ccvl' (i, 1).
    void SetNumbers(int32_t i, const vl_CAttributeReference& a, double x, const vl_CAttributeReference& b,
                    double y) override;

    // --- Selection
    int32_t CountSelected() const override;
    bool IsSelected(int32_t i) const override;
    void SelectCases(int32_t first, bool select, int32_t count) override;
    void ClearSelection() override;
    const qel_CIndexSet* GetSelection() const override;
    void SetSelection(const qel_CIndexSet& selection) override;

    // --- Structure
    void AddAttributeForCase(int32_t i, vl_CAttributeReference& out, const qel_CString& name, int32_t kind) override;
    void InsertAttributeForCase(int32_t i, const vl_CAttributeReference& before, vl_CAttributeReference& out,
                                const qel_CString& name, int32_t kind) override;
    void CopyValues(const vl_CCaseDataNode& from, const vl_CAttributeReference& fromAttribute, int32_t fromFirst,
                    const vl_CAttributeReference& toAttribute, int32_t toFirst, int32_t count) override;
    void CopyValuesBySets(const vl_CCaseDataNode& from, const vl_CAttributeReference& fromAttribute,
                          const qel_CIndexSet& fromSet, const vl_CAttributeReference& toAttribute,
                          const qel_CIndexSet& toSet) override;
    void InsertCases(int32_t at, int32_t count, int32_t tag) override;
    // InsertCasesFromNode; the 'Ccin' goes out inside a change batch.
    void InsertCasesFrom(const vl_CCaseDataNode& other, int32_t otherFirst, int32_t at, int32_t count,
                         int32_t tag) override;
    // AddSourceNode with units assigned from the values.
    void AdoptCases(std::unique_ptr<vl_CCaseDataNode>& other, int32_t tag) override;
    // The store takes the node over (a homogeneous case array or another store; a plain
    // holder gives its attributes only); 'Ccin' (old count, cases added, tag), and 'Csch'
    // after units were assigned.
    void AddSourceNode(std::unique_ptr<vl_CCaseDataNode>& node, bool assignUnits, int32_t tag);
    void CopyCases(const vl_CCaseDataNode& other, int32_t otherFirst, int32_t first, int32_t count) override;
    void RemoveCases(int32_t first, int32_t count) override;
    // The cases leave the collection in a store of their own, moved rather than copied
    // where whole arrays go (vl_CCollectionCases::TakeCases), then 'Ccrm' (first, count)
    // as RemoveCases announces. The attributes stay. Adopting the store gives them back.
    std::unique_ptr<vl_CCollectionCases> TakeCases(int32_t first, int32_t count);
    // Gives back cases that TakeCases took (vl_CCollectionCases::PutBackTakenCases), their
    // arrays as they were and their order kept, then 'Ccin' (at, cases put back, tag).
    // Units are not assigned: the cases bring back the values the attributes had.
    void PutBackTakenCases(vl_CCollectionCases& taken, int32_t at, int32_t tag);
    // Removed from the store in one pass; then, in one change batch, 'Ccrm' for each run of
    // the set from the last to the first, as removing them run by run would announce.
    void RemoveCasesInSet(const qel_CIndexSet& set) override;
    // The same, handing the arrays that go whole over to taken
    // (vl_CCollectionCases::RemoveCasesInSet).
    void RemoveCasesInSet(const qel_CIndexSet& set, std::vector<std::unique_ptr<vl_CCaseDataHolder>>& taken);
    // Undoes RemoveCasesInSet with taken exactly (vl_CCollectionCases::PutBackCases), then
    // announces the cases inserted, run by run; false, with nothing changed or announced,
    // as it.
    bool PutBackCases(const vl_CCollectionCases& copy, const std::vector<vl_CCollectionCases::SPlace>& places,
                      int32_t tag, std::vector<std::unique_ptr<vl_CCaseDataHolder>>& taken);
    void Clear() override;
    // 'Csch' (0, 1) in a change batch (always).
    void NotifyStructureChanged();
    // Each case attribute without unit and formula gets the first unit among the values of
    // its first three cases.
    void AssignUnitsFromValues();

    // Sorts the cases stably by the attribute's values (in its unit; empty values first in
    // ascending order) by rewriting the order in place, then, in one change batch, 'Ccmv'
    // (0, count) with where each case went and, unless suspended, 'Ccvl' (0, count). The
    // selection and tracking cases stay on their cases. Nothing for fewer than 2 cases.
    void SortCases(const vl_CAttributeReference& ref, bool ascending);

    // --- Collector
    vl_CCollectionOrder& GetOrder() override;
    const vl_CCollectionOrder& GetConstOrder() const override;

    void ReceiveNotification(qel_CNotification& notification) override;

    // Both compute the stale values of the attributes with a formula first (Write with
    // them): the collection is stored with every computed value, read before or not.
    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    // Reads every value of the attributes that have a formula, which computes the stale ones.
    void ComputeStaleFormulaValues() const;
    // A range notification unless suspended; while suspended the selection alone is told.
    void Announce(uint32_t code, int32_t first, int32_t count, int32_t extra2 = 0);
    // 'Ccrm' for each run of the set, from the last to the first, in one change batch.
    void AnnounceRemovedSet(const qel_CIndexSet& set);
    void AnnounceAttribute(uint32_t code, const vl_CAttributeReference& ref);
    // The values of the attribute changed: the name dependency registry hears of it, and
    // its walk marks the formulas that use them.
    void ReportValuesChanged(const vl_CAttributeReference& ref) const;
    // The 'Ccvl' of the values of ref that ReportValuesChanged reported, telling what was
    // stored: the formula registry marks only when the walk left some formula unmarked.
    void AnnounceWalkedValues(const vl_CAttributeReference& ref, int32_t first, int32_t count);
    // After reading: every formula of the store and of the thing gets a namespace of this
    // collection.
    void GiveFormulasNamespaces();

    class CNameOwner;

    void* mNamespaceOwner;
    // Outlives the thing and the cases, which report to it.
    std::shared_ptr<vl_CNameDependencyRegistry> mNameDependencies;
    uint32_t mOriginClassID = 0;
    std::unique_ptr<vl_CComplexThing> mThing;
    std::unique_ptr<vl_CAttrFormulaRegistry> mFormulaRegistry;
    std::unique_ptr<CNameOwner> mNameOwner;
    std::unique_ptr<vl_CCollectionCases> mCases;
    std::unique_ptr<vl_CCollectionSelection> mSelection;
    std::unique_ptr<vl_CCategorizationList> mCategorizations;
    int32_t mSuspension = 0;
    uint8_t mLockFlags = 0;
};
