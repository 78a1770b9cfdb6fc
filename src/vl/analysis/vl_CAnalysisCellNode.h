// vl_CAnalysisCellNode: the case-data node that presents an analysis engine's node to what
// is evaluated per cell; vl_CCaseValueNode, which presents only the cases an engine uses.
#pragma once

#include "vl_CCaseDataClient.h"

#include <cstdint>
#include <vector>

class vl_CAnalysisEngine;
class vl_CAttributeReference;

// A client whose upstream node is the engine's node; it follows the engine to another node
// ('Csin') and lets go of an engine that is destroyed. Owns neither the engine nor the
// node; owned by whoever makes it. Main thread only.
class vl_CAnalysisCellNode : public vl_CCaseDataClient {
public:
    explicit vl_CAnalysisCellNode(vl_CAnalysisEngine* engine);
    ~vl_CAnalysisCellNode() override;

    // Null once the engine is destroyed.
    vl_CAnalysisEngine* GetEngine() const { return mEngine; }
    void ReceiveNotification(qel_CNotification& notification) override;

private:
    vl_CAnalysisEngine* mEngine;
    qel_MNotifier* mEngineNotifier;
};

// Presents a list of upstream case indices, in the upstream order, as its cases: position i
// is upstream case i of the list. The list is rebuilt lazily, when the count or an index is
// read after a change of the engine ('Aech', 'Csin') or of the upstream data. It reports no
// selection and makes no case iterator; values are read through the upstream node. A
// subclass decides which cases enter the list.
class vl_CCaseValueNode : public vl_CAnalysisCellNode {
public:
    explicit vl_CCaseValueNode(vl_CAnalysisEngine* engine);
    ~vl_CCaseValueNode() override;

    int32_t GetCaseCount() const override;
    bool IsIndexMapped() const override { return true; }
    // The upstream case at position i; -1 outside the positions.
    int32_t ToUpstreamIndex(int32_t i) const override;
    // The position of an upstream case; -1 when the list does not hold it.
    int32_t FromUpstreamIndex(int32_t upstreamIndex) const override;
    // None: callers go through the upstream node.
    std::unique_ptr<vl_CCaseIterator> NewCaseIterator(const vl_CAttributeReference& attribute) const override;
    int32_t CountSelected() const override { return 0; }
    bool IsSelected(int32_t /*i*/) const override { return false; }
    const qel_CIndexSet* GetSelection() const override { return nullptr; }

    void ReceiveNotification(qel_CNotification& notification) override;
    void HandleCaseDataNotification(vl_CCaseDataNotification& notification) override;

    bool IsStale() const { return mStale; }

protected:
    // Refills the list in upstream order when stale and clears the stale mark (a subclass
    // may leave it set when it has nothing to list).
    virtual void RebuildCases() const = 0;
    void MarkStale() const { mStale = true; }
    std::vector<int32_t>& CaseIndices() const { return mCaseIndices; }
    void SetFresh() const { mStale = false; }
    // The engine's bound references at index 0 of roles 0 to 4, in role order, each with its
    // role.
    static void GetBoundReferences(vl_CAnalysisEngine& engine, std::vector<vl_CAttributeReference>& references,
                                   std::vector<int32_t>& roles);

private:
    mutable std::vector<int32_t> mCaseIndices;
    mutable bool mStale = true;
};
