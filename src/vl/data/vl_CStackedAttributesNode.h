// vl_CStackedAttributesNode: the local-attribute node of a graph that stacks several
// attributes of its collection into one.
#pragma once

#include "vl_CAttributeList.h"
#include "vl_CLocalAttributesNode.h"

#include <vector>

class vl_CThingNotification;

// With bound stacked attributes A, B, C over n upstream cases the node shows 3n cases:
// the first n with A's values, then B's, then C's, through two attributes of its own,
// "__group__" (the name of the stacked attribute a case comes from) and "__value__" (that
// attribute's value; numbers written to it go back upstream). Stacked case i stands for
// upstream case i mod n. With fewer than two bound stacked attributes it does not stack
// and is an ordinary local-attribute node.
//
// Announces, besides what a local-attribute node does, a plain 'Ccrm' when a stacked
// attribute is removed, a plain 'Ccvl' when a stacked attribute is renamed, and a thing
// notification 'STOf' with the attribute left when stacking ends. Owns the stack record;
// the graph that made the node owns it. Main thread only.
//
// Streamed after 'LANd' with a 'CDSA' layer: int32 count, then each stacked reference as
// one nested object.
class vl_CStackedAttributesNode : public vl_CLocalAttributesNode {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("CDSA");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CStackedAttributesNode, vl_CLocalAttributesNode>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    static constexpr const char* kGroupName = "__group__";
    static constexpr const char* kValueName = "__value__";

    vl_CStackedAttributesNode();
    ~vl_CStackedAttributesNode() override;

    // --- The stack
    bool IsStacking() const { return GetStackFactor() > 1; }
    // The number of bound stacked attributes when two or more, else 1.
    int32_t GetStackFactor() const;
    const vl_CAttributeReference& GetGroupReference() const { return mGroupReference; }
    const vl_CAttributeReference& GetValueReference() const { return mValueReference; }
    bool IsStackedAttribute(const vl_CAttributeReference& ref) const;
    bool HasStackedAttributeNamed(const qel_CString& name) const;
    int32_t GetStackedCount() const { return static_cast<int32_t>(mStacked.size()); }
    void GetStackedAttribute(int32_t position, vl_CAttributeReference& out) const;
    void AddStackedAttribute(const vl_CAttributeReference& ref);
    void ClearStackedAttributes() { mStacked.clear(); }
    // Drops the unbound entries, keeping the order of the others.
    void CompactStackedAttributes();
    // Validates every entry through this node, then compacts.
    void RebindStackedAttributes();
    // Announces 'Ccrm', and 'STOf' (emptying the list) when fewer than two are left.
    void RemoveStackedAttributeAt(int32_t position);
    // Erases the entry named as the notification's attribute ('Ccrm'); then, as above,
    // 'STOf' when fewer than two remain.
    void RemoveStackedAttributeNamed(const vl_CThingNotification& notification);
    void GetFirstBoundStacked(vl_CAttributeReference& out) const;

    // --- Numbering
    int32_t GetCaseCount() const override;
    bool IsIndexMapped() const override { return IsStacking(); }
    int32_t ToUpstreamIndex(int32_t i) const override;
    int32_t FromUpstreamIndex(int32_t upstreamIndex) const override { return upstreamIndex; }
    vl_SCaseReference GetRootCase(int32_t i) const override;
    std::unique_ptr<vl_CCaseIterator> NewCaseIterator(const vl_CAttributeReference& attribute) const override;
    // Stacking: the upstream node gets the cases the selected stacked cases stand for.
    void SetSelection(const qel_CIndexSet& selection) override;

    // --- Attributes
    bool FindAttribute(const qel_CString& name, vl_CAttributeReference& out, bool deep) const override;
    bool ValidateReference(vl_CAttributeReference& ref) const override;
    bool OwnsAttribute(const vl_CAttributeReference& ref) const override;
    // "__group__" and "__value__" are case attributes of the node, so that a graph keeps
    // them placed while it stacks.
    bool HasCaseAttribute(const vl_CAttributeReference& ref) const override;
    bool HasValue(int32_t i, const vl_CAttributeReference& attribute) const override;
    void GetValue(int32_t i, const vl_CAttributeReference& attribute, vl_CDataElement& value,
                  int32_t unitMode) const override;
    double GetNumber(int32_t i, const vl_CAttributeReference& attribute) const override;
    // The local node's read for an attribute that is not a stack attribute (stacking maps
    // the cases, so that read answers false then).
    bool ReadPlainNumbers(int32_t first, int32_t count, const vl_CAttributeReference& attribute,
                          double* numbers) const override;
    // For "__value__": the stacked attribute of the block that holds i, at its case.
    void SetValue(int32_t i, const vl_CAttributeReference& attribute, const vl_CDataElement& value) override;
    void SetNumber(int32_t i, const vl_CAttributeReference& attribute, double x) override;
    void SetUnit(const vl_CAttributeReference& ref, uint16_t unit) override;
    // A stack attribute has none.
    void GetAttributeCategorization(const vl_CAttributeReference& attribute, vl_CCategoryReference& out) const override;
    bool AttributeHasFormula(const vl_CAttributeReference& ref) const override;
    // Stacking: "__group__" has none; "__value__" the first bound stacked attribute's unit
    // when every bound one has a unit convertible to it. Not stacking, both have none.
    uint16_t GetUnit(const vl_CAttributeReference& ref) const override;
    bool HasUnit(const vl_CAttributeReference& ref) const override { return GetUnit(ref) != 0; }

    void SetUpstream(vl_CCaseDataNode* node) override;
    void ReceiveNotification(qel_CNotification& notification) override;
    // While stacking, an upstream case stands for one case in every block, so each change
    // is announced in every block: insertions block by block from the first, removals
    // from the last, so that each announced index is right when its turn comes.
    void HandleCasesInserted(vl_CCaseDataNotification& notification) override;
    void HandleCasesRemoved(vl_CCaseDataNotification& notification) override;
    void HandleValuesChanged(vl_CCaseDataNotification& notification) override;
    void HandleSelectionChanged(vl_CCaseDataNotification& notification) override;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Throws qel_XFormatError for a count the layer's bytes cannot hold.
    void ReadLayer(qel_CReadStream& stream);

private:
    bool IsStackAttribute(const vl_CAttributeReference& ref) const;
    bool IsOwnAttributeName(const qel_CString& name) const;
    // The stacked attribute whose block holds i, and i inside it; unbound past the blocks.
    vl_CAttributeReference BlockAttribute(int32_t& i) const;
    void EndStackingIfTooFew();
    // While stacking, announces (first + b * blockSize, count) for every block b, in the
    // order given, and answers true; false, announcing nothing, when not stacking.
    bool AnnounceInEveryBlock(const vl_CCaseDataNotification& notification, int32_t blockSize, bool descending);

    std::vector<vl_CAttributeReference> mStacked;
    vl_CAttributeReference mGroupReference;
    vl_CAttributeReference mValueReference;
    vl_CAttributeList mStackAttributes;
};

// Names that begin with "__": the stacked node's own attributes.
bool vl_IsInternalAttributeName(const qel_CString& name);
