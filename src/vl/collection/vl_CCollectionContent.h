// vl_CCollectionContent: the content of a collection component, which owns the collection,
// its origin and the filter every reader of its cases goes through; and the summary of its
// inspector state that documents keep.
#pragma once

#include "vl_CEngineContent.h"

#include "qel_CRect.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <memory>

class bdl_MComponentOwner;
class vl_CCaseDataFilter;
class vl_CCollection;
class vl_CCollectionAppearances;
class vl_CCollectionOrigin;

// The part of an inspector state that a document keeps, as the collection content
// streams it: layer 'AbIM' (36 bytes): panel index (int32), then the inspector window's
// frame left, top, right, bottom (doubles). A field a short layer lacks keeps its value.
// These summaries live only while the content's layer is written or read.
class CGhostInspectorState : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("AbIM");

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);
    int32_t GetLayerSize() const { return 36; }

    int32_t panelIndex = 0;
    qel_CRect frame;
};

// Adds layer 'INMd' (46 bytes): the 'AbIM' fields again, the shown flag (uint8) and the
// Cases panel's flag (uint8) and fraction (double). Reading the layer first resets shown
// and the flag to 0 and the fraction to 2/3, so a short layer leaves those at their
// defaults while the panel index and frame keep what 'AbIM' gave.
class CGhostCollInspectorState : public CGhostInspectorState {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("INMd");

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);
    int32_t GetLayerSize() const { return 46; }

    bool shown = false;
    uint8_t casesFlag = 0;
    double casesFraction = 2.0 / 3.0;
};

// Owns the collection, its origin (never null) and its filter, whose upstream node is the
// collection; they are deleted in the order filter, origin, collection. The content heads
// the filter (GetCaseDataNode, GetOutputNode): tables, graphs and the collection box read
// the cases through it. Adopts a vl_CCollInspectorState at construction.
//
// Layer 'ClCn', after 'VlCn': the collection and the filter as complete objects, the origin
// through the origin archiver (class id, then the object), then the inspector summary as a
// complete object. An origin that cannot be read (unknown class, bad structure, cut short)
// leaves the collection with a default origin; so does a layer that ends before it.
//
// Storage kinds: 'Qdoc' writes and reads the layered object; 'DCrf' writes the reference
// to the collection as a data source (vl_CDataSourceFormat: the component's reference and
// the filter node) and reads nothing; any other kind writes and reads nothing.
//
// Notifications: 'COch' when the origin changes (also after a read), and the origin's
// 'OSch' again from the content. Main thread only.
class vl_CCollectionContent : public vl_CContent, public qel_MNotifier, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("ClCn");
    static constexpr uint32_t kOriginChanged = qel_FourChar("COch");
    static constexpr uint32_t kOriginStateChanged = qel_FourChar("OSch");

    // The owner (not owned, may be null) is the key of the global values the collection's
    // formulas see.
    explicit vl_CCollectionContent(bdl_MComponentOwner* owner = nullptr);
    ~vl_CCollectionContent() override;

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);
    int32_t GetLayerSize() const;

    int32_t GetSizeForStorage(const bdl_CStorageSpec& storageSpec) const override;
    void WriteForStorage(qel_CWriteStream& stream, const bdl_CStorageSpec& storageSpec) const override;
    void ReadForStorage(qel_CReadStream& stream, const bdl_CStorageSpec& storageSpec) override;

    // The base's; then the collection's formulas are recomputed and 'Ccvl' goes out for
    // every case.
    void AttachToDocument(const bdl_CStorageSpec& storageSpec) override;
    // The base's; then 'Csch' in a change batch and the inspector state refreshed.
    void Reconnect() override;
    // Withdraws the origin (vl_CCollectionOrigin::Withdraw).
    void WillRemove() override;
    // A derived origin watches the new first source's output node (none when it is empty
    // or does not resolve; a simulation model the component itself), and 'OSch' follows.
    void SourceChanged(const bdl_CComponentReference& oldSource, const bdl_CComponentReference& newSource) override;

    vl_CCaseDataNode* GetCaseDataNode() const override;
    vl_CCaseDataNode* GetOutputNode() const override;
    // True when the origin can make the values again (a default origin: some attribute has
    // a formula), or a source answers true.
    bool QuerySources() const override;
    // As the origin says (an experiment records several meters).
    bool AcceptsSeveralSources() const override;
    // Regenerates through the origin; first clears the cancel flag.
    void PropagateToSources(void* a, void* b, bool first) override;

    // False for derived origins, whose cases the user does not edit.
    bool IsUserEditable() const;
    // After a restore or paste: a derived origin whose source is gone becomes a default one.
    void AfterRestore();

    // Takes the new origin (not null), attaches it to the collection (an appearances user,
    // vl_MAppearancesUser, gets the collection's appearances and the old one loses them)
    // and answers the old one for the caller to delete. The collection takes the origin's default name when it
    // offers one; 'COch' follows, and the inspector state is refreshed.
    std::unique_ptr<vl_CCollectionOrigin> SetOrigin(std::unique_ptr<vl_CCollectionOrigin> origin);

    vl_CCollection& GetCollection() const;
    vl_CCollectionOrigin& GetOrigin() const;
    vl_CCaseDataFilter& GetFilter() const;
    // The appearances of the collection's cases (places, icons, captions), owned here and
    // made with the collection, destroyed before it.
    vl_CCollectionAppearances& GetAppearances() const;

    void ReceiveNotification(qel_CNotification& notification) override;

private:
    // Brings computed appearance values up to date before they are written.
    void RefreshAppearances() const;
    // Gives a derived origin the source's output node (a simulation model the component
    // itself) to watch.
    void ConnectOrigin(const bdl_CComponentReference& source);
    void AdoptOrigin(std::unique_ptr<vl_CCollectionOrigin> origin);
    void BuildSummary(CGhostCollInspectorState& summary) const;
    void ApplySummary(const CGhostCollInspectorState& summary);

    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
