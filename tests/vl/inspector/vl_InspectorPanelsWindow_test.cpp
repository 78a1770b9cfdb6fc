// The origin and comments panels in the inspector window as the user meets them: Inspect a
// sample's collection, choose its Sample tab and click the run button; type a comment and
// switch tabs.
#include "vl_InspectorPanelTestSupport.h"
#include "vl_InspectorTestSupport.h"

#include "qel_CEditView.h"
#include "qel_CTabView.h"
#include "vl_CCommentsPanelView.h"
#include "vl_CComplexThing.h"
#include "qel_UDeferredCalls.h"
#include "vl_CInspectorFrame.h"
#include "vl_CInspectorTabView.h"
#include "vl_CSamplerModel.h"
#include "vl_CSimulationPanelView.h"
#include "vl_UInspectorWindows.h"

namespace {

class VlInspectorPanelsWindow : public vl_CInspectorPanelTest {
protected:
    void SetUp() override
    {
        vl_CInspectorPanelTest::SetUp();
        vl_RegisterInspectorLayer();
        RunDeferredCallbacks();
        dice = &AddCollection("Dice", Range(10));
        sampler = &Derive<vl_CSamplerModel>(*dice, &sample);
        sampler->SetCount(4);
        sampler->SetAnimate(false);
    }
    void TearDown() override
    {
        vl_UInspectorWindows::CloseAllInspectorWindows();
        RunDeferredCallbacks();
        vl_CInspectorPanelTest::TearDown();
    }

    // Inspects the component from the event loop and answers the window's tab view.
    vl_CInspectorTabView& Inspect(const bdl_CComponent& component)
    {
        vl_UInspectorWindows::PostOpenInspector(component);
        RunDeferredCallbacks();
        vl_CInspectorWindow* window = vl_UInspectorWindows::FindInspectorWindow(&component);
        EXPECT_NE(window, nullptr);
        // The window comes to the front, as the platform reports it.
        window->TargetGained();
        return *window->GetInspectorFrame()->GetTabView();
    }
    static std::vector<std::string> Titles(vl_CInspectorTabView& tabs)
    {
        std::vector<std::string> titles;
        for (int32_t i = 0; i < tabs.GetTabCount(); ++i)
            titles.push_back(tabs.GetTabControl()->GetTab(i).label);
        return titles;
    }
    CTestWindow& InspectorWindow() { return factory.live.at(0)->Window(); }

    CTestInspectorFactory factory;
    vl_CCollectionComponent* dice = nullptr;
    vl_CCollectionComponent* sample = nullptr;
    vl_CSamplerModel* sampler = nullptr;
};

} // namespace

// The sample's inspector ends with the Sample tab; its run button, clicked in the inspector
// window, samples the source, and does nothing while the sample's data are locked.
TEST_F(VlInspectorPanelsWindow, RunButtonOfTheSampleTabRunsTheSample)
{
    vl_CInspectorTabView& tabs = Inspect(*sample);
    const std::vector<std::string> titles = Titles(tabs);
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.back(), "Sample");
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Comments"), 1);
    tabs.SelectTab(tabs.GetTabCount() - 1);
    auto* wrapper = dynamic_cast<vl_COriginPanelWrapper*>(tabs.GetCurrentPanelView());
    ASSERT_NE(wrapper, nullptr);
    auto* panel = dynamic_cast<vl_CSamplePanelView*>(wrapper->GetPanelView());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetSize().x, wrapper->GetSize().x);
    EXPECT_EQ(panel->GetSize().y, wrapper->GetSize().y);

    vl_CCollection& cases = Cases(*sample);
    cases.SetLockFlags(vl_CCaseDataNode::kLockValues);
    ClickInWindow(InspectorWindow(), *panel->GetRunButton());
    EXPECT_EQ(cases.GetCaseCount(), 0);
    cases.SetLockFlags(0);
    ClickInWindow(InspectorWindow(), *panel->GetRunButton());
    EXPECT_EQ(cases.GetCaseCount(), 4);
}

// Tab in the Comments tab puts the focus into the text; what is typed there becomes the
// collection's comment when the user switches to another tab.
TEST_F(VlInspectorPanelsWindow, CommentTypedInTheWindowSurvivesSwitchingTabs)
{
    vl_CInspectorTabView& tabs = Inspect(*sample);
    const std::vector<std::string> titles = Titles(tabs);
    const auto comments = std::find(titles.begin(), titles.end(), "Comments");
    ASSERT_NE(comments, titles.end());
    tabs.SelectTab(static_cast<int32_t>(comments - titles.begin()));
    auto* panel = dynamic_cast<vl_CCommentsPanelView*>(tabs.GetCurrentPanelView());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(tabs.HandleTabKey());
    ASSERT_TRUE(panel->GetEditor()->IsTarget());
    for (const char c : std::string("Seeded"))
        InspectorWindow().DispatchEvent(kEventCharKey, KeyRecord(0, static_cast<uint8_t>(c)));

    tabs.SelectTab(tabs.GetTabCount() - 1);
    qel_CString comment;
    Cases(*sample).GetThing()->GetComment(comment);
    EXPECT_EQ(Text(comment), "Seeded");
}
