// A document for the case table component tests: the fixture's collection offered by a
// source component, and tables added to the document.
#pragma once

#include "bdl_CComponentContainer.h"
#include "bdl_CContainerInterface.h"
#include "bdl_MDocument.h"
#include "vl_CEngineComponent.h"
#include "vl_CEngineContent.h"
#include "vl_CTableComponent.h"
#include "vl_CaseTableTestSupport.h"

#include <memory>

// A component that offers the fixture's collection as its cases, as a collection
// component does.
class CSourceContent : public vl_CContent {
public:
    explicit CSourceContent(vl_CCaseDataNode* node) : mNode(node) {}
    vl_CCaseDataNode* GetCaseDataNode() const override { return mNode; }
    vl_CCaseDataNode* GetOutputNode() const override { return mNode; }

private:
    vl_CCaseDataNode* mNode;
};

// Gives out one node by two routes, from the component itself and through the content it makes, so
// both lead to the same cases. The node is a plain pointer that is never freed here, so it must
// outlive the component.
class CSourceComponent : public vl_CComponent {
public:
    CSourceComponent(bdl_MComponentOwner* owner, vl_CCaseDataNode* node) : vl_CComponent(owner), mNode(node) {}
    qel_FourCC GetArchiveID() const override { return qel_FourChar("tSrc"); }
    qel_FourCC GetFrameClassID() const override { return qel_FourChar("tSrF"); }
    vl_CCaseDataNode* GetOutputNode() const override { return mNode; }

protected:
    std::unique_ptr<bdl_CContent> MakeContent() override { return std::make_unique<CSourceContent>(mNode); }

private:
    vl_CCaseDataNode* mNode;
};

inline bdl_CComponentReference Ref(const bdl_CComponent& component)
{
    bdl_CComponentReference reference;
    component.GetReference(reference);
    return reference;
}

inline const bdl_CStorageSpec kDocumentRead(1, bdl_CStorageSpec::kDocumentKind);

class CTableDocumentFixture : public CCaseTableFixture {
protected:
    // Runs once per test, while the container interface is global to the process. The check keeps
    // the one already installed instead of replacing it for each test.
    void SetUp() override
    {
        CCaseTableFixture::SetUp();
        if (!bdl_CContainerInterface::HasContainerInterface())
            bdl_CContainerInterface::SetGlobal(std::make_unique<bdl_CDefContainerInterface>());
    }

    CSourceComponent& AddSource() { return AddSource(collection); }
    // Initialize runs while the component is still held here, before the document takes it over.
    // The cast back to CSourceComponent relies on AddNewComponent returning the component it was
    // handed.
    CSourceComponent& AddSource(vl_CCaseDataNode& cases)
    {
        auto component = std::make_unique<CSourceComponent>(&document, &cases);
        component->Initialize();
        return static_cast<CSourceComponent&>(*document.AddNewComponent(std::move(component)));
    }
    vl_CTableComponent& AddTable()
    {
        return static_cast<vl_CTableComponent&>(
            *document.AddNewComponent(std::make_unique<vl_CTableComponent>(&document)));
    }

    // As a member of the derived class it is destroyed before the base fixture's members, so the
    // components go before the collection they point to.
    bdl_MDocument document{bdl_CComponentContainer::AllocateOwnerID()};
};

