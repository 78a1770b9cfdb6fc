// vl_CCollectionComponent: the component behind a collection box on the page.
#pragma once

#include "vl_CEngineComponent.h"
#include "vl_UResourceIDs.h"

#include <memory>

class vl_CCollectionContent;

// A collection is its own data source: its output node is its content's filter, and its
// reference is its own. The component's name and the collection's name are one: SetName
// renames both. Its display names come from string list 576 (the base uses 132). Layer
// 'DCol' is empty.
// The content (vl_CCollectionContent) is made by Initialize and owned as every content.
// Main thread only.
class vl_CCollectionComponent : public vl_CComponent {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("DCol");
    static constexpr int16_t kNameListID = vl_UResourceIDs::kCollectionNamesList;
    static constexpr qel_FourCC kFrameClassID = qel_FourChar("ColF");

    explicit vl_CCollectionComponent(bdl_MComponentOwner* owner);
    ~vl_CCollectionComponent() override;

    // The archiver's creator: owner from the storage kind, initialised at once.
    static std::unique_ptr<bdl_CComponent> Create(const bdl_CStorageSpec& storageSpec);

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    qel_FourCC GetArchiveID() const override { return kClassID; }
    qel_FourCC GetFrameClassID() const override { return kFrameClassID; }
    void Initialize() override;
    // The base's, then the collection's name.
    void SetName(const qel_CString& name) override;
    // After a restore or paste: a derived collection whose source is gone becomes an
    // ordinary one, and a name another component of the owner bears gets a suffix ("_2",
    // or its trailing number incremented) until no other bears it.
    void ReconnectContent() override;

    bool GetSourceReference(bdl_CComponentReference& reference) const override;
    bool HoldsCaseData() const override { return true; }
    vl_CCaseDataNode* GetCasesNode() const override;
    vl_CCaseDataNode* GetOutputNode() const override;
    // The content's IsUserEditable; false before Initialize.
    bool CanEditData() const;

    // Null before Initialize.
    vl_CCollectionContent* GetCollectionContent() const { return mContent; }
    void EnsureUniqueName();
    // Pasted and duplicated collections: EnsureUniqueName.
    void TakeUnusedName() override { EnsureUniqueName(); }
    // Pasted and duplicated collections: the origin's after-paste hook.
    void AfterCopied() override;

protected:
    std::unique_ptr<bdl_CContent> MakeContent() override;

private:
    vl_CCollectionContent* mContent = nullptr;
};
