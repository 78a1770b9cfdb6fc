// vl_CCaseDataSorter: the client node through which a case table reads its collection.
#pragma once

#include "vl_CCaseDataClient.h"

#include <memory>

class vl_CCollectionOrder;

// Presents the upstream node's cases in its order, or in a stored order that differs from
// it: then it keeps one entry (upstream node, index) per upstream case. The entries follow
// the upstream insertions and removals, so that a table's rows stay attached to the same
// cases; new cases appear together before the case they were inserted before. In the
// upstream order it keeps only the number of cases it follows. The sorter has no sort
// keys: a sort reorders the collection itself, which announces 'Ccmv', and the sorter then
// returns to the upstream order. It presents an order of its own only after reading one.
//
// Owns its order; the component that made it owns the sorter. In a stored order
// FromUpstreamIndex is a linear search. Main thread only.
//
// Streamed after 'CDcl' with a 'CDSr' layer: whether the order is its own (one byte),
// then only if so the entries' indices as an index list.
class vl_CCaseDataSorter : public vl_CCaseDataClient {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("CDSr");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CCaseDataSorter, vl_CCaseDataClient>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CCaseDataSorter();
    ~vl_CCaseDataSorter() override;

    // The stored order; empty while it presents the upstream order.
    const vl_CCollectionOrder& GetOrder() const { return *mOrder; }

    int32_t GetCaseCount() const override;
    bool IsIndexMapped() const override { return mReordered; }
    int32_t ToUpstreamIndex(int32_t i) const override;
    int32_t FromUpstreamIndex(int32_t upstreamIndex) const override;
    // In the upstream order the upstream node's answer.
    bool HasRootIndices(int32_t first, int32_t count) const override;
    std::unique_ptr<vl_CCaseIterator> NewCaseIterator(const vl_CAttributeReference& attribute) const override;
    void SetUpstream(vl_CCaseDataNode* node) override;
    void UpstreamChanged() override;
    void HandleCaseDataNotification(vl_CCaseDataNotification& notification) override;
    void HandleCasesInserted(vl_CCaseDataNotification& notification) override;
    void HandleCasesRemoved(vl_CCaseDataNotification& notification) override;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Throws qel_XFormatError for an index list the upstream node's cases cannot back.
    void ReadLayer(qel_CReadStream& stream);

private:
    // One entry per upstream case in upstream order.
    void Refill();

    std::unique_ptr<vl_CCollectionOrder> mOrder;
    // The cases it follows while it presents the upstream order (mOrder empty then).
    int32_t mCount = 0;
    bool mReordered = false;
};
