// The inspector's tabs: one per panel of the state's list with a registered creator, the
// panel the state names shown, the choice of a tab recorded in the state, rebuilding when
// the panel set changes, the Tab key and the window's title following a rename.
#include "vl_CInspectorTabView.h"

#include "qel_CStdFonts.h"
#include "qel_CTabView.h"
#include "qel_MTabKeyHandler.h"
#include "vl_CInspectorFrame.h"
#include "vl_CInspectorModel.h"
#include "vl_InspectorTestSupport.h"

namespace {

class VlInspectorTabView : public vl_CInspectorTest {
protected:
    vl_CInspectorTabView& TabsOf(const bdl_CComponent& component)
    {
        vl_CInspectorWindow* window = vl_UInspectorWindows::FindInspectorWindow(&component);
        EXPECT_NE(window, nullptr);
        return *window->GetInspectorFrame()->GetTabView();
    }
    // The user clicks the tab.
    static void Choose(vl_CInspectorTabView& tabs, int32_t index)
    {
        tabs.GetTabControl()->SelectTab(index);
        tabs.GetTabControl()->Notify(qel_FourChar("VwCh"));
    }
    static std::vector<std::string> Titles(vl_CInspectorTabView& tabs)
    {
        std::vector<std::string> titles;
        for (int32_t i = 0; i < tabs.GetTabCount(); ++i)
            titles.push_back(tabs.GetTabControl()->GetTab(i).label);
        return titles;
    }
    // The indexes of the tabs whose panel is shown.
    static std::vector<int32_t> Shown(vl_CInspectorTabView& tabs)
    {
        std::vector<int32_t> shown;
        for (int32_t i = 0; i < tabs.GetTabCount(); ++i)
            if (tabs.GetPanelView(i) != nullptr && tabs.GetPanelView(i)->IsShown())
                shown.push_back(i);
        return shown;
    }
};

// A panel that takes the focus when the user tabs into it.
class CFocusPanelView : public qel_CView, public qel_MTabKeyHandler {
public:
    using qel_CView::qel_CView;
    bool TakeTabFocus() override
    {
        ++taken;
        return true;
    }
    int taken = 0;
};

class CFocusPanelCreator : public CTestPanelCreator {
public:
    using CTestPanelCreator::CTestPanelCreator;
    std::unique_ptr<qel_CView> MakeView(qel_CView* superView, const qel_CRect& bounds, vl_CInspectorPanelModel&,
                                        void*) override
    {
        return std::make_unique<CFocusPanelView>(dynamic_cast<qel_CSuperView*>(superView), bounds,
                                                 qel_FourChar("fpnl"));
    }
};

TEST_F(VlInspectorTabView, ShowsOnePanelPerTabBelowTheStrip)
{
    Inspect(*heights);
    vl_CInspectorTabView& tabs = TabsOf(*heights);
    EXPECT_EQ(Titles(tabs), (std::vector<std::string>{"Cases", "Measures", "Comments", "Display", "Categories"}));
    EXPECT_EQ(tabs.GetCurrentTab(), 0);
    EXPECT_EQ(Shown(tabs), (std::vector<int32_t>{0}));
    const qel_CRect panel = tabs.GetPanelView(3)->GetFrameInSuper();
    EXPECT_EQ(panel.top, qel_CTabbedSuperView::GetStripHeight());
    EXPECT_EQ(panel.GetWidth(), tabs.GetSize().x);
    EXPECT_EQ(panel.bottom, tabs.GetSize().y);
    auto* view = dynamic_cast<CTestPanelView*>(tabs.GetPanelView(1));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->model, tabs.GetInspectorModel()->GetPanel(1));
    EXPECT_EQ(tabs.GetCurrentPanelModel()->GetPanelID(), kCases);
}

// The frame fills the window, the tab view the frame, the panels follow it.
TEST_F(VlInspectorTabView, PanelsFollowTheWindowsSize)
{
    Inspect(*heights);
    vl_CInspectorTabView& tabs = TabsOf(*heights);
    vl_CInspectorFrame* frame = vl_UInspectorWindows::FindInspectorWindow(heights)->GetInspectorFrame();
    frame->RequestSize(qel_CPoint(500, 400));
    EXPECT_EQ(tabs.GetSize().x, 500);
    EXPECT_EQ(tabs.GetSize().y, 400);
    EXPECT_EQ(tabs.GetPanelView(0)->GetSize().y, 400 - qel_CTabbedSuperView::GetStripHeight());
    EXPECT_EQ(tabs.GetTabControl()->GetSize().x, 500);
}

// Choosing a tab records its index and id in the state, silently, without new panels.
TEST_F(VlInspectorTabView, ChoosingATabRecordsItWithoutRebuilding)
{
    Inspect(*heights);
    vl_CInspectorTabView& tabs = TabsOf(*heights);
    vl_CInspectorPanelModel* display = tabs.GetInspectorModel()->GetPanel(3);
    qel_CView* displayView = tabs.GetPanelView(3);
    Choose(tabs, 3);
    EXPECT_EQ(StateOf(*heights).GetCurrentPanelIndex(), 3);
    EXPECT_EQ(StateOf(*heights).GetCurrentPanel(), kDisplay);
    EXPECT_EQ(Shown(tabs), (std::vector<int32_t>{3}));
    EXPECT_EQ(tabs.GetInspectorModel()->GetPanel(3), display);
    EXPECT_EQ(tabs.GetPanelView(3), displayView);
    EXPECT_TRUE(displayView->IsTarget());
}

// When the panel set changes the tabs are made again and the panel shown before stays
// shown while its id is still offered.
TEST_F(VlInspectorTabView, ARebuildKeepsThePanelThatWasShown)
{
    Inspect(*heights);
    Choose(TabsOf(*heights), 3);
    vl_UInspectorPanels::RegisterInspectorPanelCreator(kMeasures, nullptr);
    StateOf(*heights).Refresh();
    vl_CInspectorTabView& tabs = TabsOf(*heights);
    EXPECT_EQ(Titles(tabs), (std::vector<std::string>{"Cases", "Comments", "Display", "Categories"}));
    EXPECT_EQ(tabs.GetCurrentTab(), 2);
    EXPECT_EQ(Shown(tabs), (std::vector<int32_t>{2}));
    EXPECT_EQ(tabs.GetCurrentPanelModel()->GetPanelID(), kDisplay);
}

// A state whose panel id is no longer offered opens on its stored index, or on the last
// panel when the index is past the end.
TEST_F(VlInspectorTabView, OpensOnTheStoredIndexWhenThePanelIsGone)
{
    struct SRow {
        const char* name;
        qel_FourCC panel;
        int32_t index;
        int32_t expected;
    };
    const SRow rows[] = {
        {"by id", kCategories, 1, 4},
        {"id gone: by index", qel_FourChar("Gone"), 3, 3},
        {"index past the end: the last", qel_FourChar("Gone"), 9, 4},
        {"no id: by index", vl_CInspectorState::kNoPanel, 1, 1},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CInspectorState& state = StateOf(*heights);
        state.StoreCurrentPanel(row.panel);
        state.SetCurrentPanelIndex(row.index);
        Inspect(*heights);
        EXPECT_EQ(TabsOf(*heights).GetCurrentTab(), row.expected);
        EXPECT_EQ(Shown(TabsOf(*heights)), (std::vector<int32_t>{row.expected}));
        vl_UInspectorWindows::CloseInspectorWindow(heights);
    }
}

// A panel id without a creator gets no tab; a creator that makes no view gives a tab with
// its title and nothing below it.
TEST_F(VlInspectorTabView, PanelsWithoutCreatorOrViewAreSkipped)
{
    vl_UInspectorPanels::RegisterInspectorPanelCreator(kMeasures, nullptr);
    RegisterPanels({{kComments, "Comments", {275, 245}, false}});
    Inspect(*heights);
    vl_CInspectorTabView& tabs = TabsOf(*heights);
    EXPECT_EQ(Titles(tabs), (std::vector<std::string>{"Cases", "Comments", "Display", "Categories"}));
    EXPECT_EQ(tabs.GetPanelView(1), nullptr);
    Choose(tabs, 1);
    EXPECT_TRUE(Shown(tabs).empty());
    EXPECT_EQ(tabs.GetCurrentPanelView(), nullptr);
    EXPECT_EQ(StateOf(*heights).GetCurrentPanel(), kComments);
}

// A graph without cases upstream has its object panel only; one that draws a collection's
// cases has the Cases panel first, and says which collection in its title.
TEST_F(VlInspectorTabView, AnObjectHasItsCasesWhenItHasASource)
{
    Inspect(*graph);
    EXPECT_EQ(Titles(TabsOf(*graph)), (std::vector<std::string>{"Properties"}));
    vl_UInspectorWindows::CloseInspectorWindow(graph);
    dynamic_cast<vl_CContent&>(*graph->GetContent()).SetSourceComponent(bdl_CComponentReference(heights));
    Inspect(*graph);
    EXPECT_EQ(Titles(TabsOf(*graph)), (std::vector<std::string>{"Cases", "Properties"}));
    EXPECT_NE(Host().GetTitle().find("of Heights"), std::string::npos) << Host().GetTitle();
}

TEST_F(VlInspectorTabView, TheTabKeyGoesToAPanelThatTakesTheFocus)
{
    vl_UInspectorPanels::RegisterInspectorPanelCreator(
        kComments, std::make_unique<CFocusPanelCreator>(kComments, "Comments", qel_CPoint(275, 245), true));
    Inspect(*heights);
    vl_CInspectorTabView& tabs = TabsOf(*heights);
    EXPECT_FALSE(tabs.HandleTabKey());
    Choose(tabs, 2);
    EXPECT_TRUE(tabs.HandleTabKey());
    EXPECT_EQ(dynamic_cast<CFocusPanelView*>(tabs.GetCurrentPanelView())->taken, 1);
}

TEST_F(VlInspectorTabView, RenamingTheCollectionRetitlesTheWindow)
{
    Inspect(*heights);
    heights->GetCollectionContent()->GetCollection().SetName("Tall");
    EXPECT_EQ(Host().GetTitle(), "Inspect Tall");
}

// A larger standard font makes the strip taller by its scale, and the panels start below it.
TEST_F(VlInspectorTabView, ThePreferredFontSizeLaysTheStripOutAgain)
{
    Inspect(*heights);
    vl_CInspectorTabView& tabs = TabsOf(*heights);
    qel_CStdFonts& fonts = GetStandardFonts();
    const double before = fonts.GetStyle(qel_CStdFonts::kProportionalStyle).GetSize();
    fonts.SetSize(22);
    tabs.PreferencesChanged();
    fonts.SetSize(before);
    EXPECT_EQ(tabs.GetTabControl()->GetSize().y, 40);
    EXPECT_EQ(tabs.GetPanelView(0)->GetFrameInSuper().top, 40);
}

} // namespace
