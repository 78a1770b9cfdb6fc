// The fixture of the attribute panels' tests: an inspector over the collection "Heights"
// with five cases of "height" (10 to 50), the program's attribute panels registered, the
// case buttons' art and a plain text engine installed.
#pragma once

#include "vl_InspectorTestSupport.h"

#include "qel_CButtonView.h"
#include "qel_CIconButtonView.h"
#include "qel_IconTestSupport.h"
#include "qel_UEventServices.h"
#include "vl_CCollInspectorState.h"
#include "vl_CInspectorFrame.h"
#include "vl_CInspectorTabView.h"
#include "vl_UAttributePanels.h"

#include <algorithm>
#include <memory>

// Installs the plain text engine of the tests while the answer lives (kept apart from the
// Edit menu's command names, which the text engine's header names too).
std::shared_ptr<void> InstallPlainTextEngine();


// The art of the case buttons and the push button faces, loaded when the buttons are made.
struct CCaseButtonIcons : CInstalledIconSource {
    CCaseButtonIcons()
    {
        source.known = {{299, 0x202020}, {300, 0x404040}, {301, 0xA0A0A0},
                        {302, 0x202020}, {303, 0x404040}, {304, 0xA0A0A0}, {1793, 0xE0E0E0}, {1794, 0xC0C0C0}};
    }
};

class VlAttributePanels : public vl_CInspectorTest {
protected:
    void SetUp() override
    {
        vl_CInspectorTest::SetUp();
        vl_RegisterAttributePanels();
        vl_CCollection& collection = Heights();
        collection.AddAttribute(height, "height", 0);
        collection.InsertCases(0, 5, 0);
        for (int32_t i = 0; i < 5; ++i)
            collection.SetNumber(i, height, 10.0 * (i + 1));
    }
    vl_CCollection& Heights() const { return heights->GetCollectionContent()->GetCollection(); }
    vl_CInspectorTabView& TabView() const
    {
        return *vl_UInspectorWindows::FindInspectorWindow(heights)->GetInspectorFrame()->GetTabView();
    }
    // Opens the inspector on the panel with the id.
    template <class View>
    View& Open(qel_FourCC id)
    {
        Inspect(*heights);
        vl_CInspectorTabView& tabs = TabView();
        std::vector<qel_FourCC> ids;
        StateOf(*heights).GetPanelIDs(ids);
        const auto at = std::find(ids.begin(), ids.end(), id);
        EXPECT_NE(at, ids.end());
        tabs.SelectTab(static_cast<int32_t>(at - ids.begin()));
        auto* view = dynamic_cast<View*>(tabs.GetCurrentPanelView());
        EXPECT_NE(view, nullptr);
        return *view;
    }
    // What a completed click on the button broadcasts.
    static void Press(qel_CIconButtonView& button, bool option)
    {
        qel_CButtonNotification click(button.GetViewID(), option ? kOptionKey : 0);
        button.Broadcast(click);
    }
    static int32_t Kept(vl_CInspectorState& state)
    {
        return dynamic_cast<vl_CCollInspectorState&>(state).GetCurrentCase();
    }

    vl_CAttributeReference height;
    CCaseButtonIcons icons;
    std::shared_ptr<void> engine = InstallPlainTextEngine();
    vl_CStringListsScope panelTexts{{1088, 1090, 1092, 641, 644}};
};

