// Fixtures of the inspector tests: documents with collections and graphs, inspector
// windows over framework windows in memory, and panels of test kinds registered by id.
#pragma once

#include "ViewTestSupport.h"
#include "bdl_CComponentContainer.h"
#include "bdl_CContainerInterface.h"
#include "bdl_MDocument.h"
#include "bdl_RegisterContainerClasses.h"
#include "qel_CString.h"
#include "qel_UDeferredCalls.h"
#include "qel_Exceptions.h"
#include "qel_UServices.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CGraphComponent.h"
#include "vl_CInspectorPanelModel.h"
#include "vl_CInspectorState.h"
#include "vl_CInspectorWindow.h"
#include "vl_StringListsTestSupport.h"
#include "vl_TestPanels.h"
#include "vl_UAppClasses.h"
#include "vl_UCollectionRegistration.h"
#include "vl_UEngineRegistration.h"
#include "vl_UGraphClasses.h"
#include "vl_UInspectorWindows.h"

// The application layer's memory ports serve the views here too.
#include "../app/vl_MemoryPorts.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// An inspector's platform window in memory: a framework window of the bounds' size, the
// bounds and title as set, and the user's moves and closing as calls.
class CTestInspectorHost : public vl_MInspectorWindowHost {
public:
    CTestInspectorHost(const qel_CRect& bounds, const qel_CString& title, std::vector<CTestInspectorHost*>& live)
        : mWindow(static_cast<int32_t>(bounds.GetWidth()), static_cast<int32_t>(bounds.GetHeight())),
          mBounds(bounds), mTitle(title), mLive(live)
    {
        mWindow.position = qel_CPoint(bounds.left, bounds.top);
        mLive.push_back(this);
    }
    ~CTestInspectorHost() override
    {
        mWindow.DeleteFrameView();
        std::erase(mLive, this);
    }

    qel_CHostWindow& GetHostWindow() override { return mWindow; }
    CTestWindow& Window() { return mWindow; }
    void SetTitle(const qel_CString& title) override { mTitle = title; }
    qel_CString GetTitle() const override { return mTitle; }
    qel_CRect GetGlobalBounds() const override { return mBounds; }
    void SetGlobalBounds(const qel_CRect& bounds) override { mBounds = bounds; }
    void Show() override { shown = true; }
    void Hide() override { shown = false; }
    bool IsShown() const override { return shown; }
    void Select() override { ++selected; }
    void SetOwner(vl_CInspectorWindow* owner) override { mOwner = owner; }

    // The user drags the window to the bounds.
    void MoveTo(const qel_CRect& bounds)
    {
        mBounds = bounds;
        if (mOwner != nullptr)
            mOwner->BoundsChanged();
    }
    // The user clicks the close box.
    void CloseBox()
    {
        if (mOwner != nullptr)
            mOwner->CloseRequested();
    }

    bool shown = false;
    int selected = 0;

private:
    CTestWindow mWindow;
    qel_CRect mBounds;
    qel_CString mTitle;
    std::vector<CTestInspectorHost*>& mLive;
    vl_CInspectorWindow* mOwner = nullptr;
};

// Makes memory hosts on one 1280 x 900 screen (whose top 25 pixels a menu bar takes), and
// notes the bounds each window was made at. Installed while it lives.
class CTestInspectorFactory : public vl_MInspectorWindowFactory {
public:
    std::unique_ptr<vl_MInspectorWindowHost> MakeWindow(qel_CHostWindow*, const qel_CRect& bounds,
                                                        const qel_CString& title) override
    {
        if (failing)
            throw qel_XPlatformError(-108, "no window");
        made.push_back(bounds);
        return std::make_unique<CTestInspectorHost>(bounds, title, live);
    }
    qel_CRect GetScreenBoundsAt(const qel_CPoint&) const override { return screen; }
    qel_CPoint GetMinimumSize() const override { return minimum; }

    qel_CRect screen{0, 25, 1280, 900};
    qel_CPoint minimum{0, 0};
    bool failing = false;
    std::vector<qel_CRect> made;
    std::vector<CTestInspectorHost*> live;

private:
    qel_StInstalled<vl_MInspectorWindowFactory> mInstalled{this};
};

// Two documents, the first with two collections ("Heights", "Weights") and a graph whose
// source is the first; the panels of a collection and of an object registered as test
// kinds; the program's inspector titles and Inspect texts.
class vl_CInspectorTest : public ::testing::Test {
protected:
    static constexpr qel_FourCC kCases = qel_FourChar("CsPn");
    static constexpr qel_FourCC kMeasures = qel_FourChar("MsPn");
    static constexpr qel_FourCC kComments = qel_FourChar("CmPn");
    static constexpr qel_FourCC kDisplay = qel_FourChar("DsPn");
    static constexpr qel_FourCC kCategories = qel_FourChar("CtPn");
    static constexpr qel_FourCC kObject = qel_FourChar("ObPn");

    void SetUp() override
    {
        vl_RegisterEngineClasses();
        bdl_RegisterContainerClasses();
        vl_RegisterAppClasses();
        vl_RegisterCollectionLayer();
        vl_RegisterGraphClasses();
        vl_RegisterInspectorLayer();
        if (!bdl_CContainerInterface::HasContainerInterface())
            bdl_CContainerInterface::SetGlobal(std::make_unique<bdl_CDefContainerInterface>());
        RunDeferredCallbacks();
        RegisterPanels({{kCases, "Cases"}, {kMeasures, "Measures"}, {kComments, "Comments"}, {kDisplay, "Display"},
                        {kCategories, "Categories"}, {kObject, "Properties"}});
        heights = AddCollection(document, "Heights");
        weights = AddCollection(document, "Weights");
        other = AddCollection(otherDocument, "Other");
        auto made = std::make_unique<vl_CGraphComponent>(&document);
        made->Initialize();
        graph = static_cast<vl_CGraphComponent*>(document.AddNewComponent(std::move(made)));
    }
    void TearDown() override
    {
        vl_UInspectorWindows::CloseAllInspectorWindows();
        RunDeferredCallbacks();
        for (const qel_FourCC id : registered)
            vl_UInspectorPanels::RegisterInspectorPanelCreator(id, nullptr);
    }

    struct SPanel {
        qel_FourCC id;
        std::string title;
        qel_CPoint size{275, 245};
        bool withView = true;
    };
    void RegisterPanels(const std::vector<SPanel>& panels)
    {
        for (const SPanel& panel : panels) {
            vl_UInspectorPanels::RegisterInspectorPanelCreator(
                panel.id, std::make_unique<CTestPanelCreator>(panel.id, panel.title, panel.size, panel.withView));
            registered.push_back(panel.id);
        }
    }
    static vl_CCollectionComponent* AddCollection(bdl_MDocument& owner, const char* name)
    {
        auto made = std::make_unique<vl_CCollectionComponent>(&owner);
        made->Initialize();
        auto* component = static_cast<vl_CCollectionComponent*>(owner.AddNewComponent(std::move(made)));
        component->GetCollectionContent()->GetCollection().SetName(name);
        return component;
    }
    static vl_CInspectorState& StateOf(const bdl_CComponent& component)
    {
        return *dynamic_cast<vl_CContent&>(*component.GetContent()).GetInspectorState();
    }
    // Posts the opening and lets the event loop run it.
    static void Inspect(const bdl_CComponent& component)
    {
        vl_UInspectorWindows::PostOpenInspector(component);
        RunDeferredCallbacks();
    }
    CTestInspectorHost& Host(size_t i = 0) const { return *factory.live.at(i); }

    vl_CMemoryPortFactory ports;
    mutable CTestInspectorFactory factory;
    // "Inspect <1>" and the Inspect items' texts.
    vl_CStringListsScope texts{{1088, 514, 132, 704, 576}};
    bdl_MDocument document{bdl_CComponentContainer::AllocateOwnerID()};
    bdl_MDocument otherDocument{bdl_CComponentContainer::AllocateOwnerID()};
    vl_CCollectionComponent* heights = nullptr;
    vl_CCollectionComponent* weights = nullptr;
    vl_CCollectionComponent* other = nullptr;
    vl_CGraphComponent* graph = nullptr;
    std::vector<qel_FourCC> registered;
};
