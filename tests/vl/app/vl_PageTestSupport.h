// Helpers of the component command tests: an engine component class with a frame whose
// state streams, a document page on a test window, and the document's bytes.
#pragma once

#include "ViewTestSupport.h"
#include "bdl_CComponentArchiver.h"
#include "bdl_CComponentFrame.h"
#include "bdl_CContainerInterface.h"
#include "bdl_CFrameArchiver.h"
#include "bdl_CFrameContainerView.h"
#include "bdl_COverlapFrameContainer.h"
#include "bdl_MDocument.h"
#include "bdl_RegisterContainerClasses.h"
#include "qel_CDequeSink.h"
#include "qel_CWriteStream.h"
#include "qel_LStreamableClass.h"
#include "vl_AppTestSupport.h"
#include "vl_CEngineComponent.h"
#include "vl_CEngineContent.h"
#include "vl_UAppClasses.h"

#include <memory>
#include <vector>

// 'tPgF': a frame with one streamed value of its own, so that a frame read back shows
// whether its state came with it.
class vl_CPageTestFrame : public bdl_CComponentFrame {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("tPgF");
    explicit vl_CPageTestFrame(qel_CHostWindow* window) : bdl_CComponentFrame(window) {}
    vl_CPageTestFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& rect)
        : bdl_CComponentFrame(component, window, rect, 0)
    {
    }
    static std::unique_ptr<bdl_CComponentFrame> Create(qel_CHostWindow* window)
    {
        return std::make_unique<vl_CPageTestFrame>(window);
    }
    static const qel_MStreamable::CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CPageTestFrame, bdl_CComponentFrame>::Instance();
    }
    const qel_MStreamable::CClassNode& GetFrameClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const { stream.WriteInt32(state); }
    void ReadLayer(qel_CReadStream& stream) { state = stream.ReadInt32(); }
    int32_t GetLayerSize() const { return 4; }
    qel_FourCC GetArchiveID() const override { return kClassID; }

    int32_t state = 0;
};

// 'tPgC': an engine component with an engine content, shown by 'tPgF'; its display names
// are those of string list 132.
template <qel_FourCC ClassID>
class vl_LPageTestComponent : public vl_CComponent {
public:
    static constexpr qel_FourCC kClassID = ClassID;
    using vl_CComponent::vl_CComponent;
    static std::unique_ptr<bdl_CComponent> Create(const bdl_CStorageSpec& storageSpec)
    {
        auto component = std::make_unique<vl_LPageTestComponent>(storageSpec.GetContainer());
        component->Initialize();
        return component;
    }
    qel_FourCC GetArchiveID() const override { return kClassID; }
    qel_FourCC GetFrameClassID() const override { return vl_CPageTestFrame::kClassID; }

protected:
    std::unique_ptr<bdl_CContent> MakeContent() override { return std::make_unique<vl_CContent>(); }
};

using vl_CPageTestComponent = vl_LPageTestComponent<qel_FourChar("tPgC")>;
// Stands in for sliders, which have no class in this layer.
using vl_CPageTestSlider = vl_LPageTestComponent<qel_FourChar("slid")>;

// A document with its page on a test window (bound to the document), the program's
// texts and classes, the test component classes and the default container interface.
class vl_CPageTest : public ::testing::Test {
protected:
    vl_CPageTest()
    {
        vl_InstallProgramResources();
        bdl_RegisterContainerClasses();
        vl_RegisterAppClasses();
        if (!bdl_CContainerInterface::HasContainerInterface())
            bdl_CContainerInterface::SetGlobal(std::make_unique<bdl_CDefContainerInterface>());
        bdl_CComponentArchiver::Get().Register(vl_CPageTestComponent::kClassID, &vl_CPageTestComponent::Create);
        bdl_CComponentArchiver::Get().Register(vl_CPageTestSlider::kClassID, &vl_CPageTestSlider::Create);
        bdl_CFrameArchiver::Get().Register(vl_CPageTestFrame::kClassID, &vl_CPageTestFrame::Create);
        if (GetFrameCreator(vl_CPageTestFrame::kClassID) == nullptr)
            RegisterFrameCreator(vl_CPageTestFrame::kClassID,
                                 std::make_unique<bdl_CStdFrameCreator<vl_CPageTestComponent, vl_CPageTestFrame>>());
        mDocument.ResetContentRoot();
        auto root = std::make_unique<bdl_CFrameContainerView>(&mWindow, qel_CRect(0, 0, 600, 400),
                                                              bdl_CFrameContainerView::kOverlap);
        mView = root.get();
        mWindow.AdoptFrameView(std::move(root));
        bdl_CDefContainerInterface::GetInstalled()->BindWindow(&mWindow, mDocument.GetOwnerID());
    }
    ~vl_CPageTest() override
    {
        bdl_CDefContainerInterface::GetInstalled()->BindWindow(&mWindow, 0);
        mDocument.GetUndoHistory().Clear();
        mWindow.DeleteFrameView();
    }

    bdl_COverlapFrameContainer& Page() const { return static_cast<bdl_COverlapFrameContainer&>(mView->GetContainer()); }

    // The document as a file holds it: content root and components, then the frames.
    std::vector<uint8_t> DocumentBytes()
    {
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        mDocument.WriteDocumentContent(stream, bdl_CStorageSpec(1, bdl_CStorageSpec::kDocumentKind));
        bdl_CStreamableFrames(Page()).Write(stream);
        std::vector<uint8_t> bytes(static_cast<size_t>(sink.GetLength()));
        sink.SetPosition(0);
        sink.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
        return bytes;
    }

    // The ids of the page's frames' components, back to front.
    std::vector<uint32_t> FrameOrder() const
    {
        std::vector<uint32_t> ids;
        for (bdl_CComponentFrame* f = Page().GetFirstFrame(); f != nullptr; f = Page().GetFrameAfter(f))
            ids.push_back(f->GetComponentReference().GetComponentID());
        return ids;
    }

    CTestWindow mWindow{600, 400};
    bdl_MDocument mDocument{bdl_CComponentContainer::AllocateOwnerID()};
    bdl_CFrameContainerView* mView = nullptr;
};
