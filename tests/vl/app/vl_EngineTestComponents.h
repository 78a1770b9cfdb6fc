// Helpers of the engine component tests: a component and content whose answers a test
// sets, a document that holds them, and the container interface they are found through.
#pragma once

#include "bdl_CComponentContainer.h"
#include "bdl_CContainerInterface.h"
#include "bdl_MDocument.h"
#include "qel_CUndoHistory.h"
#include "vl_AppTestSupport.h"
#include "vl_CEngineComponent.h"
#include "vl_CEngineContent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A content whose nodes and source rule the test sets; it writes down every change of its
// sources as "old>new" (component ids) and every propagation that reaches it.
class vl_CTestContent : public vl_CContent {
public:
    vl_CCaseDataNode* GetCaseDataNode() const override { return own; }
    vl_CCaseDataNode* GetOutputNode() const override { return output; }
    vl_CCaseDataNode* GetInputNode() const override { return input; }
    bool AcceptsSeveralSources() const override { return several; }
    void SourceChanged(const bdl_CComponentReference& oldSource, const bdl_CComponentReference& newSource) override
    {
        changes.push_back(std::to_string(oldSource.GetComponentID()) + ">" + std::to_string(newSource.GetComponentID()));
    }
    bool QuerySources() const override { return answersQuery || vl_CContent::QuerySources(); }
    void PropagateToSources(void* a, void* b, bool first) override
    {
        reached.push_back(std::string(first ? "first" : "passed") + (IsBusy() ? " busy" : " idle") +
                          (IsBusyUpstream() ? " upstream-busy" : ""));
        vl_CContent::PropagateToSources(a, b, first);
    }
    // The ids of the sources, in order.
    std::vector<uint32_t> SourceIDs() const
    {
        std::vector<uint32_t> ids;
        for (const bdl_CComponentReference& source : GetSources())
            ids.push_back(source.GetComponentID());
        return ids;
    }

    vl_CCaseDataNode* own = nullptr;
    vl_CCaseDataNode* output = nullptr;
    vl_CCaseDataNode* input = nullptr;
    bool several = false;
    bool answersQuery = false;
    std::vector<std::string> changes;
    mutable std::vector<std::string> reached;
};

// An engine component with a vl_CTestContent.
class vl_CTestComponent : public vl_CComponent {
public:
    static constexpr qel_FourCC kTestClassID = qel_FourChar("tCmp");
    using vl_CComponent::vl_CComponent;

    qel_FourCC GetArchiveID() const override { return kTestClassID; }
    qel_FourCC GetFrameClassID() const override { return qel_FourChar("tFrm"); }
    vl_CCaseDataNode* GetOutputNode() const override
    {
        const auto* content = dynamic_cast<const vl_CTestContent*>(GetContent());
        return content == nullptr ? nullptr : content->output;
    }
    vl_CTestContent& TestContent() const { return dynamic_cast<vl_CTestContent&>(*GetContent()); }

protected:
    std::unique_ptr<bdl_CContent> MakeContent() override { return std::make_unique<vl_CTestContent>(); }
};

// A document with the default container interface installed, making test components.
class vl_CEngineTestDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_InstallProgramResources();
        if (!bdl_CContainerInterface::HasContainerInterface())
            bdl_CContainerInterface::SetGlobal(std::make_unique<bdl_CDefContainerInterface>());
    }

    // A new component in the document, initialised; its id is the next one.
    vl_CTestComponent& Add(bdl_MDocument& document)
    {
        auto component = std::make_unique<vl_CTestComponent>(&document);
        component->Initialize();
        return static_cast<vl_CTestComponent&>(*document.AddNewComponent(std::move(component)));
    }
    vl_CTestComponent& Add() { return Add(mDocument); }
    static bdl_CComponentReference Ref(const bdl_CComponent& component)
    {
        bdl_CComponentReference reference;
        component.GetReference(reference);
        return reference;
    }

    bdl_MDocument mDocument{bdl_CComponentContainer::AllocateOwnerID()};
};
