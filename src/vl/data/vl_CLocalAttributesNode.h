// vl_CLocalAttributesNode: a client that adds attributes of its own (a graph's or a test's)
// after those of its upstream node, and the attribute iterator that walks both.
#pragma once

#include "vl_CAttributeList.h"
#include "vl_CCaseDataClient.h"
#include "vl_CHomoCaseArray.h"

#include <memory>

// Shows the upstream node's cases and attributes and adds local attributes after them,
// so that readers see one attribute owner. The local values live in a homogeneous case
// array, the local store, whose case i belongs to upstream case i; the store follows the
// upstream node's insertions and removals where they happen, so that local values stay
// with their cases, and is brought to the upstream node's case count after every
// notification (a collection that held its notifications back is caught up at the end).
// Local attributes are announced from this node ('Tain', 'Tarm', 'Tanc', 'Tarc', and
// 'Ccvl' for their values); everything else is the upstream node's.
//
// Owns the local store, and through it the local attributes and their values; the
// component that made the node owns the node. Main thread only.
//
// Streamed after 'CDcl' with an 'LANd' layer: the local store as one nested object. A store
// that is refused when read is left empty, with a case for each upstream case.
class vl_CLocalAttributesNode : public vl_CCaseDataClient {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("LANd");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CLocalAttributesNode, vl_CCaseDataClient>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CLocalAttributesNode();
    ~vl_CLocalAttributesNode() override;

    vl_CHomoCaseArray& GetLocalStore() { return mLocalStore; }
    const vl_CHomoCaseArray& GetLocalStore() const { return mLocalStore; }
    bool IsLocalAttribute(const vl_CAttributeReference& ref) const { return mLocalStore.OwnsAttribute(ref); }
    // Removes every local attribute, each announced with 'Tarm'.
    void RemoveLocalAttributes();

    // In a batch when this node's notifier or the upstream node's is.
    bool IsInChangeBatch() const override;

    // --- Attribute owner
    int32_t GetAttributeCount() const override;
    bool OwnsAttribute(const vl_CAttributeReference& ref) const override;
    bool FindAttribute(const qel_CString& name, vl_CAttributeReference& out, bool deep) const override;
    bool FindAttributeLike(const vl_CAttributeReference& model, vl_CAttributeReference& out, bool deep) const override;
    // The local store first; when it fails, the reference as it was, bound by this node.
    bool ValidateReference(vl_CAttributeReference& ref) const override;
    // The upstream node's attributes (while connected), then the local ones.
    std::unique_ptr<vl_CAttributeIterator> NewAttributeIterator() const override;
    void RenameAttribute(const vl_CAttributeReference& ref, const qel_CString& name) override;
    void AddAttributeProperties(const vl_CAttributeReference& ref, const qel_CPropertyList& properties) override;
    bool AttributeHasFormula(const vl_CAttributeReference& ref) const override;
    bool HasUnit(const vl_CAttributeReference& ref) const override;
    uint16_t GetUnit(const vl_CAttributeReference& ref) const override;
    void SetUnit(const vl_CAttributeReference& ref, uint16_t unit) override;
    // New attributes always go into the local store.
    void AddAttribute(vl_CAttributeReference& out, const qel_CString& name, uint32_t flags) override;
    void AddAttributeLike(const vl_CAttributeReference& model, vl_CAttributeReference& out) override;
    void InsertAttribute(const vl_CAttributeReference& before, vl_CAttributeReference& out, const qel_CString& name,
                         uint32_t flags) override;
    void InsertAttributeLike(const vl_CAttributeReference& model, const vl_CAttributeReference& before,
                             vl_CAttributeReference& out) override;
    void RemoveAttribute(const vl_CAttributeReference& ref) override;

    // --- Node
    // A local attribute has none.
    void GetAttributeCategorization(const vl_CAttributeReference& attribute, vl_CCategoryReference& out) const override;
    bool HasCaseAttribute(const vl_CAttributeReference& attribute) const override;
    bool IsAttributeComplete(const vl_CAttributeReference& attribute) const override;
    bool AcceptsValue(const vl_CAttributeReference& attribute, const vl_CDataElement& value) const override;
    std::unique_ptr<vl_CAttributeIterator> NewCaseAttributeIterator(int32_t i) const override;
    std::unique_ptr<vl_CCaseIterator> NewCaseIterator(const vl_CAttributeReference& attribute) const override;
    vl_SCaseReference GetValueCase(const vl_CAttributeReference& attribute, int32_t i) const override;
    // True for every valid case for a local attribute, also where its value is missing.
    bool HasValue(int32_t i, const vl_CAttributeReference& attribute) const override;
    void GetValue(int32_t i, const vl_CAttributeReference& attribute, vl_CDataElement& value,
                  int32_t unitMode) const override;
    double GetNumber(int32_t i, const vl_CAttributeReference& attribute) const override;
    // For an upstream attribute, the upstream node's read while the numbering is the
    // upstream node's; false for a local attribute, for mapped cases and without an
    // upstream node.
    bool ReadPlainNumbers(int32_t first, int32_t count, const vl_CAttributeReference& attribute,
                          double* numbers) const override;
    void SetValue(int32_t i, const vl_CAttributeReference& attribute, const vl_CDataElement& value) override;
    void SetNumber(int32_t i, const vl_CAttributeReference& attribute, double x) override;
    void SetNumbers(int32_t i, const vl_CAttributeReference& a, double x, const vl_CAttributeReference& b,
                    double y) override;
    void AddAttributeForCase(int32_t i, vl_CAttributeReference& out, const qel_CString& name, int32_t kind) override;
    void InsertAttributeForCase(int32_t i, const vl_CAttributeReference& before, vl_CAttributeReference& out,
                                const qel_CString& name, int32_t kind) override;
    void CopyValues(const vl_CCaseDataNode& from, const vl_CAttributeReference& fromAttribute, int32_t fromFirst,
                    const vl_CAttributeReference& toAttribute, int32_t toFirst, int32_t count) override;
    void CopyValuesBySets(const vl_CCaseDataNode& from, const vl_CAttributeReference& fromAttribute,
                          const qel_CIndexSet& fromSet, const vl_CAttributeReference& toAttribute,
                          const qel_CIndexSet& toSet) override;
    // Removes the local attributes too, then asks upstream.
    void Clear() override;

    void SetUpstream(vl_CCaseDataNode* node) override;
    void ReceiveNotification(qel_CNotification& notification) override;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

protected:
    // The local store's case for own case i.
    int32_t LocalIndex(int32_t i) const { return ToUpstreamIndex(i); }
    // Brings the store to the upstream node's case count at its end.
    void ResizeLocalStore();

private:
    // Follows an upstream insertion or removal inside the store.
    void FollowStructure(const vl_CCaseDataNotification& notification);

    vl_CHomoCaseArray mLocalStore;
};

// Walks the upstream node's attributes first (when given), then the local ones. Owns both
// inner iterators.
class vl_CLocalAttributesIterator final : public vl_CAttributeIterator {
public:
    vl_CLocalAttributesIterator(std::unique_ptr<vl_CAttributeIterator> upstreamAttributes,
                                std::unique_ptr<vl_CAttributeIterator> localAttributes);

    bool IsDone() const override;
    bool GetCurrent(vl_CAttributeReference& out) const override;
    void First(vl_CAttributeReference& out) override;
    void Next(vl_CAttributeReference& out) override;

private:
    std::unique_ptr<vl_CAttributeIterator> mUpstream;
    std::unique_ptr<vl_CAttributeIterator> mLocal;
    vl_CAttributeIterator* mCurrent;
};
