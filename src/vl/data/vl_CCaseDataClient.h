// vl_CCaseDataClient: the node that reads its cases from one upstream node and presents
// them in a numbering of its own.
#pragma once

#include "qel_CIndexSet.h"
#include "vl_CCaseDataNode.h"

class vl_CCaseDataNotification;

// Everything a client needs except its index mapping: forwarding of every question to the
// upstream node, translation of case indices on the way up (ToUpstreamIndex) and of
// notifications on the way down (FromUpstreamIndex), mirroring of change batches, a cached
// selection for mapped clients, attaching and detaching. A client without a mapping of its
// own is transparent.
//
// The upstream node is not owned; when it is destroyed the client becomes detached (no
// cases, not connected) and announces 'Csrm'. When the client's numbering equals its
// upstream node's (IsIndexMapped false), range operations go upstream unchanged; when it
// does not, they go case by case, scattered cases from the highest index down. A change
// batch opened on an attached client is opened on its upstream node, whose 'NSbg' and
// 'NSen' come back and are mirrored to the client's receivers.
//
// Answers without an upstream node: no cases, no attributes, not connected, empty name;
// changes are dropped. Main thread only.
//
// Streamed after 'CDNd' with an empty 'CDcl' layer; the upstream node is not streamed.
class vl_CCaseDataClient : public vl_CCaseDataNode, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("CDcl");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CCaseDataClient, vl_CCaseDataNode>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CCaseDataClient();
    ~vl_CCaseDataClient() override;

    vl_CCaseDataNode* GetUpstream() const { return mUpstream; }

    // --- Change batches, opened on the upstream node while there is one
    void BeginChangeBatch() override;
    void EndChangeBatch() override;

    // --- Receiving
    void ReceiveNotification(qel_CNotification& notification) override;
    // The client's index of an upstream case; -1 when the client does not show it. The
    // same index here.
    virtual int32_t FromUpstreamIndex(int32_t upstreamIndex) const { return upstreamIndex; }
    // Runs whenever the upstream node changes or disappears; nothing here.
    virtual void UpstreamChanged() {}
    // Invalidates the selection cache, then 'Ccin', 'Ccrm', 'Ccvl' and 'Tslc' go to their
    // handlers and every other code is announced again from this client.
    virtual void HandleCaseDataNotification(vl_CCaseDataNotification& notification);
    // Announces the insertion at FromUpstreamIndex(first).
    virtual void HandleCasesInserted(vl_CCaseDataNotification& notification);
    // These three: unmapped, announced again unchanged; mapped, the shown cases of the
    // range announced run by run in one change batch.
    virtual void HandleCasesRemoved(vl_CCaseDataNotification& notification);
    virtual void HandleValuesChanged(vl_CCaseDataNotification& notification);
    virtual void HandleSelectionChanged(vl_CCaseDataNotification& notification);

    // --- Attribute owner: asked upstream
    int32_t GetAttributeCount() const override;
    bool OwnsAttribute(const vl_CAttributeReference& ref) const override;
    void RenameAttribute(const vl_CAttributeReference& ref, const qel_CString& name) override;
    bool FindAttribute(const qel_CString& name, vl_CAttributeReference& out, bool deep) const override;
    bool FindAttributeLike(const vl_CAttributeReference& model, vl_CAttributeReference& out, bool deep) const override;
    std::unique_ptr<vl_CAttributeIterator> NewAttributeIterator() const override;
    void AddAttributeProperties(const vl_CAttributeReference& ref, const qel_CPropertyList& properties) override;
    bool AttributeHasFormula(const vl_CAttributeReference& ref) const override;
    bool HasUnit(const vl_CAttributeReference& ref) const override;
    uint16_t GetUnit(const vl_CAttributeReference& ref) const override;
    void SetUnit(const vl_CAttributeReference& ref, uint16_t unit) override;
    void AddAttribute(vl_CAttributeReference& out, const qel_CString& name, uint32_t flags) override;
    void InsertAttribute(const vl_CAttributeReference& before, vl_CAttributeReference& out, const qel_CString& name,
                         uint32_t flags) override;
    void RemoveAttribute(const vl_CAttributeReference& ref) override;
    void GetName(qel_CString& name) const override;

    // --- Node
    void SetName(const qel_CString& name) override;
    vl_CComplexThing* GetThing() override;
    vl_CComplexThing* GetConstThing() const override;
    vl_CCaseDataNode* NextUpstream(const vl_CCaseDataNode* previous) const override;
    // Attaching the current node again does nothing. Otherwise the old node is left
    // ('Csrm'), UpstreamChanged runs, and the new one is listened to ('Csin'). Throws
    // std::invalid_argument for this client or a node that reads from it.
    void SetUpstream(vl_CCaseDataNode* node) override;
    bool IsLocked(uint32_t mask) const override;
    uint32_t GetLockFlags() const override;
    void SetLockFlags(uint32_t flags) override;
    int32_t GetCaseCount() const override;
    bool IsComplete() const override;
    int32_t GetRootIndex(int32_t i) const override;
    vl_SCaseReference GetRootCase(int32_t i) const override;
    vl_SCaseReference GetValueCase(const vl_CAttributeReference& attribute, int32_t i) const override;
    vl_SCaseReference GetStorageCase(int32_t i) const override;
    bool HasCaseAttribute(const vl_CAttributeReference& attribute) const override;
    bool IsAttributeComplete(const vl_CAttributeReference& attribute) const override;
    bool AcceptsValue(const vl_CAttributeReference& attribute, const vl_CDataElement& value) const override;
    std::unique_ptr<vl_CAttributeIterator> NewCaseAttributeIterator(int32_t i) const override;
    // The upstream node's iterator; without one, an iterator over this client's (no) cases.
    std::unique_ptr<vl_CCaseIterator> NewCaseIterator(const vl_CAttributeReference& attribute) const override;
    bool HasValue(int32_t i, const vl_CAttributeReference& attribute) const override;
    void GetValue(int32_t i, const vl_CAttributeReference& attribute, vl_CDataElement& value,
                  int32_t unitMode) const override;
    void SetValue(int32_t i, const vl_CAttributeReference& attribute, const vl_CDataElement& value) override;
    double GetNumber(int32_t i, const vl_CAttributeReference& attribute) const override;
    void SetNumber(int32_t i, const vl_CAttributeReference& attribute, double x) override;
    void SetNumbers(int32_t i, const vl_CAttributeReference& a, double x, const vl_CAttributeReference& b,
                    double y) override;
    void GetCaseCaption(int32_t i, qel_CString& caption) const override;
    bool IsFiltered() const override;
    int32_t CountSelected() const override;
    bool IsSelected(int32_t i) const override;
    void SelectCases(int32_t first, bool select, int32_t count) override;
    void ClearSelection() override;
    // Mapped: the cache, rebuilt from IsSelected when a notification has invalidated it.
    const qel_CIndexSet* GetSelection() const override;
    void GetAttributeCategorization(const vl_CAttributeReference& attribute, vl_CCategoryReference& out) const override;
    vl_CAttrFormulaRegistry* GetFormulaRegistry() const override;
    bool MoveAttribute(const vl_CAttributeReference& attribute, const vl_CAttributeReference& before,
                       vl_CAttributeReference& out) override;
    void AddAttributeForCase(int32_t i, vl_CAttributeReference& out, const qel_CString& name, int32_t kind) override;
    void InsertAttributeForCase(int32_t i, const vl_CAttributeReference& before, vl_CAttributeReference& out,
                                const qel_CString& name, int32_t kind) override;
    void CopyValues(const vl_CCaseDataNode& from, const vl_CAttributeReference& fromAttribute, int32_t fromFirst,
                    const vl_CAttributeReference& toAttribute, int32_t toFirst, int32_t count) override;
    void CopyValuesBySets(const vl_CCaseDataNode& from, const vl_CAttributeReference& fromAttribute,
                          const qel_CIndexSet& fromSet, const vl_CAttributeReference& toAttribute,
                          const qel_CIndexSet& toSet) override;
    // Before own case at; at an index that is not a case of this client (its count, for
    // one), at the end of the upstream node.
    void InsertCases(int32_t at, int32_t count, int32_t tag) override;
    void InsertCasesAtSet(const qel_CIndexSet& set, int32_t tag) override;
    void InsertCasesFrom(const vl_CCaseDataNode& other, int32_t otherFirst, int32_t at, int32_t count,
                         int32_t tag) override;
    void AdoptCases(std::unique_ptr<vl_CCaseDataNode>& other, int32_t tag) override;
    void CopyCases(const vl_CCaseDataNode& other, int32_t otherFirst, int32_t first, int32_t count) override;
    void CopyCasesBySets(const vl_CCaseDataNode& other, const qel_CIndexSet& otherSet,
                         const qel_CIndexSet& set) override;
    void RemoveCases(int32_t first, int32_t count) override;
    void RemoveCasesInSet(const qel_CIndexSet& set) override;
    void Clear() override;

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}

protected:
    // A change batch on this client's own notifier only, for what the client announces
    // while it handles an upstream notification: opening it upstream would announce an
    // empty batch from the upstream node in the middle of its own broadcast, to every
    // receiver there, once per client and change. Nothing when a batch is open already.
    class COwnBatch {
    public:
        explicit COwnBatch(vl_CCaseDataClient& client);
        ~COwnBatch() noexcept(false);
        COwnBatch(const COwnBatch&) = delete;
        COwnBatch& operator=(const COwnBatch&) = delete;

    private:
        vl_CCaseDataClient& mClient;
        bool mBegan = false;
        int mUncaught;
    };

    void InvalidateSelectionCache() { mSelectionCacheValid = false; }
    // A copy of the notification announced from this client.
    void Rebroadcast(const vl_CCaseDataNotification& notification);
    // The upstream position for an insertion before own case at.
    int32_t UpstreamInsertionIndex(int32_t at) const;

private:
    // Maps the upstream range of the notification to own cases and announces them by runs;
    // nothing while no receiver listens.
    void AnnounceMappedRange(const vl_CCaseDataNotification& notification);

    vl_CCaseDataNode* mUpstream = nullptr;
    mutable qel_CIndexSet mSelectionCache;
    mutable bool mSelectionCacheValid = false;
    // This client opened the batch that is open on its upstream node.
    bool mOpenedUpstreamBatch = false;
};
