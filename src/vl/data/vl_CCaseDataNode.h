// vl_CCaseDataNode: the interface through which every reader and writer of cases works,
// and the case reference that names one case of one node.
#pragma once

#include "qel_LStreamableClass.h"
#include "qel_MNotifier.h"
#include "vl_MAttributeOwner.h"

#include <cstdint>
#include <memory>

class qel_CIndexSet;
class vl_CAttrFormulaRegistry;
class vl_CCategoryReference;
class vl_CAttributeIterator;
class vl_CCaseDataNode;
class vl_CCaseIterator;
class vl_CCategoryReference;
class vl_CComplexThing;
class vl_CDataElement;

// One case of one node: the node and the index in that node's numbering. The empty
// reference is (null, -1). Owns nothing.
struct vl_SCaseReference {
    vl_CCaseDataNode* node = nullptr;
    int32_t index = -1;

    bool IsEmpty() const { return node == nullptr; }
    bool operator==(const vl_SCaseReference&) const = default;
};

// How GetValue treats units.
enum vl_EUnitMode : int32_t {
    kUnitModeAsStored = 0,   // the value as stored
    kUnitModeConvertible = 1, // a number in the attribute's unit when it can be converted
    kUnitModeAlways = 2,      // a number always in the attribute's unit
};

// A node of a case-data chain: a collection, a holder of columns, or a client that
// filters, reorders or extends the cases of the node upstream of it. Every node has its
// own 0-based numbering of cases, and each operation that takes a case index takes it in
// the numbering of the node it is called on. A node announces every change to its cases,
// attributes or selection after making it (vl_CCaseDataNotification.h lists the codes);
// each client re-announces it in its own numbering. A node never owns its upstream nodes;
// the consumer that created a client owns it.
//
// The operations without a default are those each kind of node defines. The quiet flag of
// the attribute owner silences BroadcastCaseDataChange and BroadcastAttributeChange.
// Main thread only; notifications are delivered synchronously.
//
// Streamed with an empty 'CDNd' layer.
class vl_CCaseDataNode : public vl_MAttributeOwnerImp, public qel_MNotifier, public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("CDNd");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CCaseDataNode, qel_MStreamable>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CCaseDataNode() = default;
    ~vl_CCaseDataNode() override = default;

    // True when the node has no cases.
    bool IsEmpty() const override { return GetCaseCount() == 0; }

    virtual void SetName(const qel_CString& name) = 0;
    // The collection's thing; null here.
    virtual vl_CComplexThing* GetThing() { return nullptr; }
    virtual vl_CComplexThing* GetConstThing() const { return nullptr; }

    // --- Chain structure
    // Null gives the first upstream node, a node the one after it; null at the end.
    virtual vl_CCaseDataNode* NextUpstream(const vl_CCaseDataNode* previous) const = 0;
    // Attaches this node to a new upstream node; sources ignore it.
    virtual void SetUpstream(vl_CCaseDataNode* node) = 0;
    // True when an upstream node is the node or depends on it.
    virtual bool DependsOn(const vl_CCaseDataNode* node) const;
    // True when some upstream node is connected (sources are).
    virtual bool IsConnected() const;
    // The sources at the roots of the chain, over the upstream nodes in order: null gives
    // the first, a source the one after it; null at the end.
    virtual vl_CCaseDataNode* NextRootSource(const vl_CCaseDataNode* previous) const;
    // Walks this node and then first upstream nodes; the first one that other is or
    // depends on, or null.
    virtual vl_CCaseDataNode* FindCommonNode(const vl_CCaseDataNode* other) const;

    // --- Locks. Flag 2 guards case values.
    static constexpr uint32_t kLockValues = 2;
    virtual bool IsLocked(uint32_t mask) const = 0;
    virtual uint32_t GetLockFlags() const = 0;
    virtual void SetLockFlags(uint32_t flags) = 0;

    // --- Cases and their numbering
    virtual int32_t GetCaseCount() const = 0;
    // Every attribute holds a value for every case; true here.
    virtual bool IsComplete() const { return true; }
    // True when this node's case indices differ from its upstream node's: range
    // operations are then translated case by case; false here.
    virtual bool IsIndexMapped() const { return false; }
    bool IsValidCaseIndex(int32_t i) const { return i >= 0 && i < GetCaseCount(); }
    // The index of case i in the upstream node; -1 when there is none. i here.
    virtual int32_t ToUpstreamIndex(int32_t i) const { return i; }
    // The index of case i in the root source.
    virtual int32_t GetRootIndex(int32_t i) const = 0;
    // Whether each case of first .. first + count - 1 has an index in the root source
    // (GetRootIndex is not -1): asked case by case here.
    virtual bool HasRootIndices(int32_t first, int32_t count) const;
    virtual vl_SCaseReference GetRootCase(int32_t i) const = 0;
    // The node and index that store the attribute's value of case i: GetRootCase here.
    virtual vl_SCaseReference GetValueCase(const vl_CAttributeReference& attribute, int32_t i) const;
    // The holder and index that store case i.
    virtual vl_SCaseReference GetStorageCase(int32_t i) const = 0;

    // --- Attributes and values
    // The attribute belongs to this node or to one upstream.
    virtual bool HasCaseAttribute(const vl_CAttributeReference& attribute) const = 0;
    virtual bool IsAttributeComplete(const vl_CAttributeReference& attribute) const = 0;
    virtual bool AcceptsValue(const vl_CAttributeReference& attribute, const vl_CDataElement& value) const = 0;
    // A new iterator over the attributes of case i, owned by the caller.
    virtual std::unique_ptr<vl_CAttributeIterator> NewCaseAttributeIterator(int32_t i) const = 0;
    // A new iterator over this node's cases for the attribute, owned by the caller.
    virtual std::unique_ptr<vl_CCaseIterator> NewCaseIterator(const vl_CAttributeReference& attribute) const = 0;
    // i is valid and case i has a value slot for the attribute.
    virtual bool HasValue(int32_t i, const vl_CAttributeReference& attribute) const = 0;
    virtual void GetValue(int32_t i, const vl_CAttributeReference& attribute, vl_CDataElement& value,
                          int32_t unitMode) const = 0;
    // GetValue of cases first .. first + count - 1 into values[0 .. count - 1], as one read
    // where the node can make it one; a loop over GetValue here.
    virtual void ReadValues(int32_t first, int32_t count, const vl_CAttributeReference& attribute,
                            vl_CDataElement* values, int32_t unitMode) const;
    // The values ReadValues gives with kUnitModeAsStored, as doubles, when every one of
    // them is a plain number (a real without unit that is not a NaN); false otherwise and
    // where the node has no such read (here), with numbers left undefined. True only when
    // every case of the range has a value (HasValue). The cases must lie inside the node's
    // cases.
    virtual bool ReadPlainNumbers(int32_t first, int32_t count, const vl_CAttributeReference& attribute,
                                  double* numbers) const;
    // The numbers ReadPlainNumbers gives, in place where the node keeps them as doubles
    // (none a NaN); null otherwise and where the node has no such view (here). Valid until
    // the node's values or cases change. Same range rule as ReadPlainNumbers.
    virtual const double* ViewPlainNumbers(int32_t first, int32_t count, const vl_CAttributeReference& attribute) const;
    virtual void SetValue(int32_t i, const vl_CAttributeReference& attribute, const vl_CDataElement& value) = 0;
    // The value read with kUnitModeAlways, as a number.
    virtual double GetNumber(int32_t i, const vl_CAttributeReference& attribute) const = 0;
    virtual void SetNumber(int32_t i, const vl_CAttributeReference& attribute, double x) = 0;
    virtual void SetNumbers(int32_t i, const vl_CAttributeReference& a, double x, const vl_CAttributeReference& b,
                            double y) = 0;
    // The case's caption; empty here.
    virtual void GetCaseCaption(int32_t i, qel_CString& caption) const;

    // --- Selection
    // This node or one upstream hides cases by a filter formula.
    virtual bool IsFiltered() const = 0;
    virtual int32_t CountSelected() const = 0;
    virtual bool IsSelected(int32_t i) const = 0;
    virtual void SelectCases(int32_t first, bool select, int32_t count) = 0;
    virtual void ClearSelection() = 0;
    // Borrowed from the node; null for nodes without a selection.
    virtual const qel_CIndexSet* GetSelection() const = 0;
    // Here: every case whose selection differs from the set's membership is changed alone.
    virtual void SetSelection(const qel_CIndexSet& selection);

    // The categorization the attribute's values are grouped by; the empty reference (no
    // list, id -1) here: only a collection keeps categorizations.
    virtual void GetAttributeCategorization(const vl_CAttributeReference& attribute, vl_CCategoryReference& out) const;

    // The collection's attribute-formula registry; null here.
    virtual vl_CAttrFormulaRegistry* GetFormulaRegistry() const { return nullptr; }

    // --- Attribute structure
    // Moves the attribute before `before` (to the end when unbound); out receives the
    // attribute that followed it. False when nothing moved.
    virtual bool MoveAttribute(const vl_CAttributeReference& attribute, const vl_CAttributeReference& before,
                               vl_CAttributeReference& out) = 0;
    // Adds an attribute to the holder that stores case i.
    virtual void AddAttributeForCase(int32_t i, vl_CAttributeReference& out, const qel_CString& name,
                                     int32_t kind) = 0;
    virtual void InsertAttributeForCase(int32_t i, const vl_CAttributeReference& before, vl_CAttributeReference& out,
                                        const qel_CString& name, int32_t kind) = 0;

    // --- Values of several cases
    virtual void CopyValues(const vl_CCaseDataNode& from, const vl_CAttributeReference& fromAttribute,
                            int32_t fromFirst, const vl_CAttributeReference& toAttribute, int32_t toFirst,
                            int32_t count) = 0;
    // The k-th index of one set to the k-th of the other, until either ends.
    virtual void CopyValuesBySets(const vl_CCaseDataNode& from, const vl_CAttributeReference& fromAttribute,
                                  const qel_CIndexSet& fromSet, const vl_CAttributeReference& toAttribute,
                                  const qel_CIndexSet& toSet) = 0;

    // --- Case structure. Tags travel unchanged into 'Ccin' as extra2.
    void AppendCases(int32_t count, int32_t tag) { InsertCases(GetCaseCount(), count, tag); }
    void AppendCasesFrom(const vl_CCaseDataNode& other, int32_t otherFirst, int32_t count, int32_t tag)
    {
        InsertCasesFrom(other, otherFirst, GetCaseCount(), count, tag);
    }
    void AppendCasesFromSet(const vl_CCaseDataNode& other, const qel_CIndexSet& otherSet, int32_t tag)
    {
        InsertCasesFromSet(other, otherSet, GetCaseCount(), tag);
    }
    // count empty cases before case at (at = GetCaseCount appends).
    virtual void InsertCases(int32_t at, int32_t count, int32_t tag) = 0;
    // Empty cases at the positions of the set.
    virtual void InsertCasesAtSet(const qel_CIndexSet& set, int32_t tag) = 0;
    // count cases before at, with the values of other's cases from otherFirst on.
    virtual void InsertCasesFrom(const vl_CCaseDataNode& other, int32_t otherFirst, int32_t at, int32_t count,
                                 int32_t tag) = 0;
    // Each run of otherSet in order, inserted at at, at moving on by the run's length.
    virtual void InsertCasesFromSet(const vl_CCaseDataNode& other, const qel_CIndexSet& otherSet, int32_t at,
                                    int32_t tag);
    // Other's cases, in order, land at the positions of the set.
    virtual void PlaceCasesFrom(const vl_CCaseDataNode& other, const qel_CIndexSet& targets, int32_t tag);
    // Appends all cases of other and takes other over (other becomes null); a node that
    // cannot take them leaves other as it was.
    virtual void AdoptCases(std::unique_ptr<vl_CCaseDataNode>& other, int32_t tag) = 0;
    // Overwrites the values of count cases from other's cases.
    virtual void CopyCases(const vl_CCaseDataNode& other, int32_t otherFirst, int32_t first, int32_t count) = 0;
    virtual void CopyCasesBySets(const vl_CCaseDataNode& other, const qel_CIndexSet& otherSet,
                                 const qel_CIndexSet& set) = 0;
    virtual void RemoveCases(int32_t first, int32_t count) = 0;
    // Scattered cases go from the highest index down, so that lower indices stay valid.
    virtual void RemoveCasesInSet(const qel_CIndexSet& set) = 0;
    // Removes every case and attribute.
    virtual void Clear() = 0;

    // --- Announcing (nothing while the quiet flag is set)
    // A case-data notification (code, first, count, extra1 0, extra2) from this node. A
    // 'Ccvl' of a node with a formula registry covers what the registry widens it to
    // (vl_CAttrFormulaRegistry::WidenValueChange).
    void BroadcastCaseDataChange(uint32_t code, int32_t first, int32_t count, int32_t extra2 = 0);
    // The 'Ccvl' of a change that stored the values of one attribute for count cases from
    // first, as BroadcastCaseDataChange announces it, telling what was stored
    // (vl_CCaseDataNotification::SetValuesSet): a receiver that keeps something of another
    // attribute without a formula knows it still stands.
    void BroadcastValuesSet(const vl_CAttributeReference& attribute, int32_t first, int32_t count);
    // An attribute notification inside a change batch (opened here only if none is open).
    void BroadcastAttributeChange(uint32_t code, const vl_CAttributeReference& attribute);

    // This node as the notifier its receivers listen to.
    qel_MNotifier* AsNotifier() { return this; }
    const qel_MNotifier* AsNotifier() const { return this; }

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}
};
