#include "vl_CComponentFrame.h"

#include "ViewTestSupport.h"
#include "vl_MemoryPorts.h"
#include "qel_CDequeSink.h"
#include "qel_CWriteStream.h"
#include "qel_MEventHandler.h"
#include "qel_UServices.h"
#include "vl_ChainTestSupport.h"
#include "vl_EngineTestComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {
// A handler that only says which maker made it and for which node.
class CNamedHandler : public qel_MEventHandler {
public:
    explicit CNamedHandler(std::string inName) : name(std::move(inName)) {}
    std::string name;
};

// Makes named handlers and writes down what each maker was given.
class CDataHandlers : public vl_MFrameDataHandlers {
public:
    std::unique_ptr<qel_MEventHandler> MakeRenameDataSourceHandler(vl_CComponentFrame&, qel_MCommandOwner* owner,
                                                                   vl_CCaseDataNode* node) override
    {
        return Make("rename", owner, node);
    }
    std::unique_ptr<qel_MEventHandler> MakeLockDataHandler(qel_MCommandOwner* owner, vl_CCaseDataNode* node) override
    {
        return Make("lock", owner, node);
    }
    std::unique_ptr<qel_MEventHandler> MakeUpdateDynamHandler(vl_CComponentFrame&, vl_CCaseDataNode* node) override
    {
        return Make("update", nullptr, node);
    }
    std::unique_ptr<qel_MEventHandler> MakeNewCasesHandler(vl_CComponentFrame&, qel_MCommandOwner* owner,
                                                           vl_CCaseDataNode* node) override
    {
        return Make("new cases", owner, node);
    }
    std::unique_ptr<qel_MEventHandler> Make(const char* name, qel_MCommandOwner* owner, vl_CCaseDataNode* node)
    {
        EXPECT_EQ(node, expectedNode);
        if (owner != nullptr) {
            EXPECT_EQ(owner, expectedOwner);
        }
        return std::make_unique<CNamedHandler>(name);
    }
    vl_CCaseDataNode* expectedNode = nullptr;
    qel_MCommandOwner* expectedOwner = nullptr;
};

// A test component that says whether it holds cases.
class CHoldingComponent : public vl_CTestComponent {
public:
    using vl_CTestComponent::vl_CTestComponent;
    bool HoldsCaseData() const override { return holds; }
    bool holds = true;
};

// A concrete frame: the base with an archive id.
class CTestFrame : public vl_CComponentFrame {
public:
    using vl_CComponentFrame::vl_CComponentFrame;
    qel_FourCC GetArchiveID() const override { return qel_FourChar("tFrm"); }
};

class VlComponentFrame : public vl_CEngineTestDocument {
protected:
    void SetUp() override
    {
        vl_CEngineTestDocument::SetUp();
        mWindow = std::make_unique<CTestWindow>(300, 200);
    }
    void TearDown() override
    {
        mWindow.reset();
    }
    CHoldingComponent& AddHolding()
    {
        auto component = std::make_unique<CHoldingComponent>(&mDocument);
        component->Initialize();
        return static_cast<CHoldingComponent&>(*mDocument.AddNewComponent(std::move(component)));
    }
    // The names of the frame's named handlers, in order.
    static std::vector<std::string> Handlers(const vl_CComponentFrame& frame)
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < frame.CountHandlers(); ++i) {
            if (const auto* named = dynamic_cast<const CNamedHandler*>(frame.GetHandler(i)))
                names.push_back(named->name);
        }
        return names;
    }

    vl_CMemoryPortFactory mPorts;
    std::unique_ptr<CTestWindow> mWindow;
    CDataHandlers mHandlers;
    qel_StInstalled<vl_MFrameDataHandlers> mInstalled{&mHandlers};
};
}  // namespace

// A component that holds cases gets the four data handlers on its output node, in order;
// one that holds none, or a frame without an engine component, gets none.
TEST_F(VlComponentFrame, InstallsTheDataHandlersOfACaseHoldingComponent)
{
    vl_CTestSource cases({1, 2, 3});
    CHoldingComponent& holding = AddHolding();
    holding.TestContent().output = &cases;
    mHandlers.expectedNode = &cases;
    mHandlers.expectedOwner = &holding;
    CTestFrame frame(&holding, mWindow.get(), qel_CRect(10, 10, 110, 90));
    frame.FinishCreate();
    EXPECT_EQ(Handlers(frame), (std::vector<std::string>{"rename", "lock", "update", "new cases"}));

    CHoldingComponent& other = AddHolding();
    other.holds = false;
    mHandlers.expectedNode = nullptr;
    CTestFrame without(&other, mWindow.get(), qel_CRect(120, 10, 220, 90));
    without.FinishCreate();
    EXPECT_TRUE(Handlers(without).empty());

    CTestFrame empty(mWindow.get());
    empty.FinishCreate();
    EXPECT_TRUE(Handlers(empty).empty());
    EXPECT_FALSE(empty.HasSourceQuery());
}

TEST_F(VlComponentFrame, AsksItsComponentWhetherItsSourcesAreDynamic)
{
    CHoldingComponent& holding = AddHolding();
    vl_CTestComponent& source = Add();
    holding.TestContent().SetSourceComponent(Ref(source));
    CTestFrame frame(&holding, mWindow.get(), qel_CRect(10, 10, 110, 90));
    EXPECT_FALSE(frame.HasSourceQuery());
    source.TestContent().answersQuery = true;
    EXPECT_TRUE(frame.HasSourceQuery());
    qel_CString title;
    EXPECT_FALSE(frame.GetActionTitle(title));
}

// The frame streams the container frame's layer and its own empty 'vlpF' layer, and no
// layer of the offscreen frame between them.
TEST_F(VlComponentFrame, StreamsAnEmptyLayerAfterTheContainerFrames)
{
    EXPECT_EQ(vl_CComponentFrame::ClassNode().GetClassID(), qel_FourChar("vlpF"));
    ASSERT_NE(vl_CComponentFrame::ClassNode().GetParent(), nullptr);
    EXPECT_EQ(vl_CComponentFrame::ClassNode().GetParent()->GetClassID(), qel_FourChar("CmpF"));

    CHoldingComponent& holding = AddHolding();
    CTestFrame frame(&holding, mWindow.get(), qel_CRect(10, 10, 110, 90));
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    frame.Write(stream);
    const std::vector<uint8_t> bytes(sink.GetBytes().begin(), sink.GetBytes().end());
    // Header: reserved 0, two layers, then the entries 'CmpF' (its length) and 'vlpF' 0.
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{0, 0, 0, 2}));
    EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 8), "CmpF");
    EXPECT_EQ(std::string(bytes.begin() + 10, bytes.begin() + 14), "vlpF");
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 14, bytes.begin() + 16), (std::vector<uint8_t>{0, 0}));
}
