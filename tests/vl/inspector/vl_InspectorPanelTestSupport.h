// The fixture of the inspector panel tests: a document of collections (the simulation
// fixture's), the inspector's panel creators registered as at start-up, the program's texts,
// and a framework window in memory whose root holds the panel views under test.
#pragma once

#include "../app/vl_MemoryPorts.h"
#include "../simulation/vl_SimulationLayerTestSupport.h"
#include "ViewTestSupport.h"
#include "bdl_CContainerInterface.h"
#include "qel_CDequeSink.h"
#include "qel_CFrameView.h"
#include "qel_CPushButtonView.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_IconTestSupport.h"
#include "qel_PlainTextEngine.h"
#include "vl_CCommentsPanelModel.h"
#include "vl_CInspectorPanelModel.h"
#include "vl_CInspectorState.h"
#include "vl_COriginPanelModel.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class vl_CInspectorPanelTest : public vl_CSimulationLayerTest {
protected:
    void SetUp() override
    {
        vl_CSimulationLayerTest::SetUp();
        // Component references resolve through the program's container interface.
        if (!bdl_CContainerInterface::HasContainerInterface())
            bdl_CContainerInterface::SetGlobal(std::make_unique<bdl_CDefContainerInterface>());
        document.ResetContentRoot();
        vl_RegisterOriginPanels();
        vl_RegisterCommentsPanel();
        lists.reset();
        lists.emplace(std::initializer_list<int16_t>{519, 1024, 1026, 1088});
        icons.source.known[qel_CPushButtonView::kNormalFaceIcon] = 0xC0C0C0;
        icons.source.known[qel_CPushButtonView::kPressedFaceIcon] = 0x808080;
        window.position = qel_CPoint(0, 0);
        auto frame = std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 400, 400));
        root = frame.get();
        window.AdoptFrameView(std::move(frame));
    }
    void TearDown() override { window.DeleteFrameView(); }

    static vl_CInspectorState& StateOf(vl_CCollectionComponent& component)
    {
        return *component.GetCollectionContent()->GetInspectorState();
    }

    // The panel model the registered creator of the id makes on the component's state.
    template <class Model>
    std::unique_ptr<Model> MakeModel(qel_FourCC id, vl_CCollectionComponent& component)
    {
        std::unique_ptr<vl_CInspectorPanelModel> made = vl_UInspectorPanels::MakeInspectorPanelModel(id, StateOf(component));
        auto* typed = dynamic_cast<Model*>(made.get());
        EXPECT_NE(typed, nullptr);
        if (typed == nullptr)
            return nullptr;
        made.release();
        return std::unique_ptr<Model>(typed);
    }

    // The registered creator's view of the model in the window's root at the bounds, built
    // as the inspector's tab view builds its panels; the root owns it.
    template <class View>
    View& MakeView(vl_CInspectorPanelModel& model, const qel_CRect& bounds, qel_CFrameView* owner = nullptr)
    {
        std::unique_ptr<qel_CView> made =
            vl_UInspectorPanels::MakeInspectorPanelView(model.GetPanelID(), root, bounds, model, owner);
        auto* view = dynamic_cast<View*>(made.release());
        EXPECT_NE(view, nullptr);
        view->BuildContents();
        return *view;
    }

    // The model written as one object, as the inspector model saves a panel.
    static std::vector<uint8_t> Written(const vl_CInspectorPanelModel& model)
    {
        qel_CDequeSink sink;
        qel_CWriteStream out(sink, true);
        model.Write(out);
        const std::span<const unsigned char> bytes = sink.GetBytes();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }
    static void ReadInto(vl_CInspectorPanelModel& model, const std::vector<uint8_t>& bytes)
    {
        qel_CDequeSink sink;
        sink.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
        sink.SetPosition(0);
        qel_CReadStream in(sink, true);
        model.Read(in);
    }

    static std::string RectText(const qel_CRect& r)
    {
        char text[96];
        std::snprintf(text, sizeof text, "%g,%g,%g,%g", r.left, r.top, r.right, r.bottom);
        return text;
    }

    // The button views draw their faces from icons; edit fields edit plain text.
    vl_CMemoryPortFactory ports;
    CInstalledIconSource icons;
    CPlainEngine engine;
    CTestWindow window{400, 400};
    qel_CFrameView* root = nullptr;
};

#include "qel_CSystemEvent.h"

// A click at the centre of the view as the user makes it: the mouse goes down there through
// the window's dispatcher and comes up at the same place.
inline void ClickInWindow(CTestWindow& window, const qel_CView& view)
{
    const qel_CPoint at = view.GetFrameInCanvas().GetCenter();
    const qel_CPoint global = window.LocalToGlobal(at);
    CScriptedMouse mouse({at});
    window.DispatchEvent(kEventMouseDown,
                         MouseRecord(static_cast<int16_t>(global.x), static_cast<int16_t>(global.y)));
}
