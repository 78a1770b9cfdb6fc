// Fixtures of the graph component tests: a document with a collection-like source
// component and a graph component on it, and the bytes of layered objects.
#pragma once

#include "bdl_CComponentContainer.h"
#include "bdl_CContainerInterface.h"
#include "bdl_MDocument.h"
#include "bdl_RegisterContainerClasses.h"
#include "qel_ObjectTestSupport.h"
#include "vl_CEngineComponent.h"
#include "vl_CEngineContent.h"
#include "vl_CGraphComponent.h"
#include "vl_CGraphContent.h"
#include "vl_ChainTestSupport.h"
#include "vl_GraphTestSupport.h"
#include "vl_UAppClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A content whose output is a small source of cases ("x" and "y"), as a collection's is.
class vl_CCasesContent : public vl_CContent {
public:
    vl_CCasesContent() { source.AddAttribute(y, "y", 0); }
    vl_CCaseDataNode* GetCaseDataNode() const override { return &source; }
    vl_CCaseDataNode* GetOutputNode() const override { return &source; }

    mutable vl_CTestSource source{{1, 2, 3}};
    vl_CAttributeReference y;
};

// 'tCas': the component of a vl_CCasesContent.
class vl_CCasesComponent : public vl_CComponent {
public:
    using vl_CComponent::vl_CComponent;
    qel_FourCC GetArchiveID() const override { return qel_FourChar("tCas"); }
    qel_FourCC GetFrameClassID() const override { return qel_FourChar("tCaF"); }
    vl_CCaseDataNode* GetOutputNode() const override { return &Cases().source; }
    vl_CCasesContent& Cases() const { return static_cast<vl_CCasesContent&>(*GetContent()); }

protected:
    std::unique_ptr<bdl_CContent> MakeContent() override { return std::make_unique<vl_CCasesContent>(); }
};

// Builds bytes field by field, big-endian.
class vl_CByteBuilder {
public:
    vl_CByteBuilder& U8(uint8_t v)
    {
        mBytes.push_back(v);
        return *this;
    }
    vl_CByteBuilder& U16(uint16_t v) { return U8(static_cast<uint8_t>(v >> 8)).U8(static_cast<uint8_t>(v)); }
    vl_CByteBuilder& Tag(const char* code)
    {
        mBytes.insert(mBytes.end(), code, code + 4);
        return *this;
    }
    vl_CByteBuilder& Add(const qel_Bytes& bytes)
    {
        mBytes.insert(mBytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    size_t Size() const { return mBytes.size(); }
    const qel_Bytes& Get() const { return mBytes; }

private:
    qel_Bytes mBytes;
};

// A document holding a source of cases and a graph, with the program's classes and texts.
class vl_CGraphDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel_RegisterCoreClasses();
        bdl_RegisterContainerClasses();
        vl_RegisterEngineClasses();
        vl_RegisterAppClasses();
        vl_RegisterGraphClasses();
        vl_InstallProgramTexts();
        if (!bdl_CContainerInterface::HasContainerInterface())
            bdl_CContainerInterface::SetGlobal(std::make_unique<bdl_CDefContainerInterface>());
        auto cases = std::make_unique<vl_CCasesComponent>(&mDocument);
        cases->Initialize();
        mCases = static_cast<vl_CCasesComponent*>(mDocument.AddNewComponent(std::move(cases)));
        mGraph = &AddGraph();
    }

    vl_CGraphComponent& AddGraph()
    {
        auto graph = std::make_unique<vl_CGraphComponent>(&mDocument);
        graph->Initialize();
        return static_cast<vl_CGraphComponent&>(*mDocument.AddNewComponent(std::move(graph)));
    }
    static bdl_CComponentReference Ref(const bdl_CComponent& component)
    {
        bdl_CComponentReference reference;
        component.GetReference(reference);
        return reference;
    }
    vl_CGraphContent& Content() const { return *mGraph->GetGraphContent(); }
    // The source's x, bound through the graph's node.
    vl_CAttributeReference X() const { return Cases().source.x; }
    vl_CCasesContent& Cases() const { return mCases->Cases(); }

    bdl_MDocument mDocument{bdl_CComponentContainer::AllocateOwnerID()};
    vl_CCasesComponent* mCases = nullptr;
    vl_CGraphComponent* mGraph = nullptr;
};
