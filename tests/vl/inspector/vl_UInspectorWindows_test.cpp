// Opening, reusing, closing and placing inspector windows: requests run from the event
// loop, one window per document that moves from component to component, the state kept
// across closing and reopening, and the placement rules.
#include "vl_UInspectorWindows.h"

#include "qel_CTabView.h"
#include "vl_CCollectionContent.h"
#include "vl_CInspectorFrame.h"
#include "vl_CInspectorHelperAttach.h"
#include "vl_CInspectorModel.h"
#include "vl_CInspectorTabView.h"
#include "vl_CInspectorWindow.h"
#include "vl_InspectorTestSupport.h"
#include "vl_MInspectorWindows.h"

#include <cmath>
#include <limits>

namespace {

using VlInspectorWindows = vl_CInspectorTest;

std::string Text(const qel_CRect& r)
{
    return std::to_string(std::lround(r.left)) + "," + std::to_string(std::lround(r.top)) + "," +
           std::to_string(std::lround(r.right)) + "," + std::to_string(std::lround(r.bottom));
}

std::vector<std::string> TabTitles(const vl_CInspectorWindow& window)
{
    std::vector<std::string> titles;
    vl_CInspectorModel* model = window.GetInspectorFrame()->GetInspectorModel();
    for (int32_t i = 0; i < model->GetPanelCount(); ++i) {
        qel_CString title;
        model->GetPanel(i)->GetTitle(title);
        titles.push_back(title);
    }
    return titles;
}

TEST_F(VlInspectorWindows, OpensFromTheEventLoopWithTheCollectionsTabs)
{
    EXPECT_TRUE(vl_UInspectorWindows::PostOpenInspector(*heights));
    EXPECT_EQ(vl_UInspectorWindows::CountInspectorWindows(), 0);
    RunDeferredCallbacks();
    vl_CInspectorWindow* window = vl_UInspectorWindows::FindInspectorWindow(heights);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Host().shown);
    EXPECT_EQ(Host().GetTitle(), "Inspect Heights");
    EXPECT_TRUE(StateOf(*heights).IsInspectorOpen());
    EXPECT_EQ(TabTitles(*window), (std::vector<std::string>{"Cases", "Measures", "Comments", "Display", "Categories"}));
    EXPECT_EQ(window->GetInspectorFrame()->GetTabView()->GetTabCount(), 5);
    EXPECT_EQ(window->GetInspectorFrame()->GetInspectedComponent(), heights);
}

// The request slot holds the last reference: both posted calls open the second component.
TEST_F(VlInspectorWindows, OfTwoRequestsPostedTogetherOnlyTheSecondOpens)
{
    vl_UInspectorWindows::PostOpenInspector(*heights);
    vl_UInspectorWindows::PostOpenInspector(*other);
    RunDeferredCallbacks();
    EXPECT_FALSE(vl_UInspectorWindows::HasInspectorWindow(heights));
    EXPECT_TRUE(vl_UInspectorWindows::HasInspectorWindow(other));
    EXPECT_EQ(factory.made.size(), 1u);
    EXPECT_EQ(Host().selected, 1);
}

TEST_F(VlInspectorWindows, InspectingAnOpenComponentBringsItsWindowForward)
{
    Inspect(*heights);
    const vl_CInspectorModel* model = vl_UInspectorWindows::FindInspectorWindow(heights)->GetInspectorFrame()->GetInspectorModel();
    Inspect(*heights);
    EXPECT_EQ(Host().selected, 1);
    EXPECT_EQ(factory.made.size(), 1u);
    EXPECT_EQ(vl_UInspectorWindows::FindInspectorWindow(heights)->GetInspectorFrame()->GetInspectorModel(), model);
}

// A document keeps one window: inspecting another of its components moves the window, at
// its place, to that component; the first one's state says closed.
TEST_F(VlInspectorWindows, ASecondComponentOfTheDocumentTakesOverTheWindow)
{
    Inspect(*heights);
    vl_CInspectorWindow* window = vl_UInspectorWindows::FindInspectorWindow(heights);
    Host().MoveTo(qel_CRect(100, 120, 400, 420));
    Inspect(*weights);
    EXPECT_EQ(factory.made.size(), 1u);
    EXPECT_EQ(factory.live.size(), 1u);
    EXPECT_EQ(vl_UInspectorWindows::FindInspectorWindow(weights), window);
    EXPECT_FALSE(vl_UInspectorWindows::HasInspectorWindow(heights));
    EXPECT_EQ(Host().GetTitle(), "Inspect Weights");
    EXPECT_FALSE(StateOf(*heights).IsInspectorOpen());
    EXPECT_TRUE(StateOf(*weights).IsInspectorOpen());
    EXPECT_EQ(Text(StateOf(*weights).GetWindowBounds()), "100,120,400,420");
    EXPECT_EQ(Text(StateOf(*heights).GetWindowBounds()), "100,120,400,420");
    EXPECT_EQ(window->GetInspectorFrame()->GetInspectedComponent(), weights);
}

TEST_F(VlInspectorWindows, EachDocumentKeepsItsOwnWindow)
{
    Inspect(*heights);
    Inspect(*other);
    EXPECT_EQ(vl_UInspectorWindows::CountInspectorWindows(), 2);
    EXPECT_NE(vl_UInspectorWindows::FindInspectorWindow(heights), vl_UInspectorWindows::FindInspectorWindow(other));
    EXPECT_TRUE(StateOf(*heights).IsInspectorOpen());
    EXPECT_TRUE(StateOf(*other).IsInspectorOpen());
}

// The close box hides the window at once; it goes from the event loop, leaving its
// bounds and panel in the state, where the next opening finds them.
TEST_F(VlInspectorWindows, ClosingAndReopeningKeepsBoundsAndPanel)
{
    Inspect(*heights);
    vl_CInspectorTabView* tabs = vl_UInspectorWindows::FindInspectorWindow(heights)->GetInspectorFrame()->GetTabView();
    tabs->GetTabControl()->SelectTab(2);
    tabs->GetTabControl()->Notify(qel_FourChar("VwCh"));
    Host().MoveTo(qel_CRect(300, 200, 620, 480));
    Host().CloseBox();
    EXPECT_FALSE(Host().shown);
    EXPECT_TRUE(vl_UInspectorWindows::HasInspectorWindow(heights));
    RunDeferredCallbacks();
    EXPECT_FALSE(vl_UInspectorWindows::HasInspectorWindow(heights));
    EXPECT_TRUE(factory.live.empty());
    const vl_CInspectorState& state = StateOf(*heights);
    EXPECT_FALSE(state.IsInspectorOpen());
    EXPECT_EQ(Text(state.GetWindowBounds()), "300,200,620,480");
    EXPECT_EQ(state.GetCurrentPanel(), kComments);

    Inspect(*heights);
    ASSERT_EQ(factory.made.size(), 2u);
    EXPECT_EQ(Text(factory.made.back()), "300,200,620,480");
    EXPECT_EQ(vl_UInspectorWindows::FindInspectorWindow(heights)->GetInspectorFrame()->GetTabView()->GetCurrentTab(), 2);
}

// Undefined bounds: the largest preferred width and height of the panels, beside the
// component's frame (none here: the zero rectangle), then kept below the menu bar.
TEST_F(VlInspectorWindows, ANewWindowIsSizedToItsPanelsAndPlacedAnew)
{
    RegisterPanels({{kMeasures, "Measures", {400, 100}}, {kDisplay, "Display", {100, 300}}});
    StateOf(*heights).SetWindowBounds(qel_CRect(std::numeric_limits<double>::quiet_NaN(), 10, 20, 30));
    Inspect(*heights);
    ASSERT_EQ(factory.made.size(), 1u);
    // Right of the zero frame at (2, 0); its title strip misses the screen below the menu
    // bar, so 20 inside the screen's corner.
    EXPECT_EQ(Text(factory.made[0]), "20,45,420,345");
}

// Panels that ask for less than the least window (or no panels at all) get the least
// window, placed at that size.
TEST_F(VlInspectorWindows, ANewWindowIsNeverPlacedSmallerThanTheLeastWindow)
{
    for (const qel_FourCC id : registered)
        vl_UInspectorPanels::RegisterInspectorPanelCreator(id, nullptr);
    factory.minimum = qel_CPoint(100, 120);
    factory.screen = qel_CRect(0, 0, 1280, 900);
    StateOf(*heights).SetWindowBounds(qel_CRect(0, 0, 0, std::numeric_limits<double>::infinity()));
    Inspect(*heights);
    ASSERT_EQ(factory.made.size(), 1u);
    // Right of the zero frame at (2, 0), then below the title strip: 20 inside the corner.
    EXPECT_EQ(Text(factory.made[0]), "20,20,120,140");
}

TEST_F(VlInspectorWindows, StoredBoundsAreUsedAsTheyStand)
{
    StateOf(*heights).SetWindowBounds(qel_CRect(300, 200, 600, 500));
    Inspect(*heights);
    ASSERT_EQ(factory.made.size(), 1u);
    EXPECT_EQ(Text(factory.made[0]), "300,200,600,500");
}

TEST_F(VlInspectorWindows, NothingOpensForAComponentWithoutStateOrGoneBeforeTheCall)
{
    dynamic_cast<vl_CContent&>(*weights->GetContent()).SetInspectorState(nullptr);
    vl_UInspectorWindows::PostOpenInspector(*weights);
    EXPECT_FALSE(vl_UInspectorWindows::OpenInspectorCallback());

    vl_UInspectorWindows::PostOpenInspector(*heights);
    std::unique_ptr<bdl_CComponent> removed = document.RemoveComponent(heights);
    RunDeferredCallbacks();
    EXPECT_EQ(vl_UInspectorWindows::CountInspectorWindows(), 0);
    EXPECT_TRUE(factory.made.empty());
}

// A window that cannot be made leaves the map and the open flag as they were, also the
// flag of a state that says open (a document reopening its inspectors).
TEST_F(VlInspectorWindows, AFailedOpeningChangesNothing)
{
    factory.failing = true;
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open);
        StateOf(*heights).SetInspectorOpen(open);
        vl_UInspectorWindows::PostOpenInspector(*heights);
        EXPECT_THROW(RunDeferredCallbacks(), qel_XPlatformError);
        EXPECT_EQ(vl_UInspectorWindows::CountInspectorWindows(), 0);
        EXPECT_EQ(StateOf(*heights).IsInspectorOpen(), open);
        EXPECT_EQ(StateOf(*heights).GetInspectorModel(), nullptr);
    }
}

// Removing a component closes its inspector and those of components derived from it;
// removing an unrelated one leaves the window open.
TEST_F(VlInspectorWindows, ClosesTheInspectorsOfAComponentAndOfThoseDerivedFromIt)
{
    dynamic_cast<vl_CContent&>(*graph->GetContent()).SetSourceComponent(bdl_CComponentReference(heights));
    Inspect(*graph);
    ASSERT_TRUE(vl_UInspectorWindows::HasInspectorWindow(graph));
    vl_MInspectorWindows::Get().CloseDerivedInspectors(*weights);
    EXPECT_TRUE(vl_UInspectorWindows::HasInspectorWindow(graph));
    vl_MInspectorWindows::Get().CloseDerivedInspectors(*heights);
    EXPECT_FALSE(vl_UInspectorWindows::HasInspectorWindow(graph));
    EXPECT_FALSE(StateOf(*graph).IsInspectorOpen());

    Inspect(*heights);
    vl_MInspectorWindows::Get().CloseDerivedInspectors(*heights);
    EXPECT_EQ(vl_UInspectorWindows::CountInspectorWindows(), 0);
}

// Before the document is written the open inspectors' panels are saved into the states
// that the document streams; another document's are left alone.
TEST_F(VlInspectorWindows, CommittingEditsSavesTheDocumentsPanels)
{
    Inspect(*heights);
    Inspect(*other);
    ASSERT_FALSE(StateOf(*heights).HasPanelData(kCases));
    vl_MInspectorWindows::Get().CommitInspectorEdits(document.GetOwnerID());
    EXPECT_TRUE(StateOf(*heights).HasPanelData(kCategories));
    EXPECT_FALSE(StateOf(*other).HasPanelData(kCases));
}

TEST_F(VlInspectorWindows, TheDocumentsInspectorsShowAndHideWithItsPage)
{
    Inspect(*heights);
    Inspect(*other);
    vl_CInspectorHelperAttach attachment(document.GetOwnerID());
    attachment.Deactivate();
    EXPECT_FALSE(vl_UInspectorWindows::FindInspectorWindow(heights)->IsShown());
    EXPECT_TRUE(vl_UInspectorWindows::FindInspectorWindow(other)->IsShown());
    attachment.Activate();
    EXPECT_TRUE(vl_UInspectorWindows::FindInspectorWindow(heights)->IsShown());
}

// A document that was saved with its inspector open opens it again, from the event loop.
TEST_F(VlInspectorWindows, ReopensTheInspectorsThatWereOpen)
{
    StateOf(*weights).SetInspectorOpen(true);
    StateOf(*weights).SetWindowBounds(qel_CRect(40, 60, 340, 360));
    vl_UInspectorWindows::ReopenDocumentInspectors(document.GetOwnerID());
    EXPECT_EQ(vl_UInspectorWindows::CountInspectorWindows(), 0);
    RunDeferredCallbacks();
    EXPECT_TRUE(vl_UInspectorWindows::HasInspectorWindow(weights));
    EXPECT_FALSE(vl_UInspectorWindows::HasInspectorWindow(heights));
    EXPECT_EQ(Text(factory.made.at(0)), "40,60,340,360");
}

TEST_F(VlInspectorWindows, MovingTheWindowStoresItsBoundsAtOnce)
{
    Inspect(*heights);
    Host().MoveTo(qel_CRect(5, 50, 305, 350));
    EXPECT_EQ(Text(StateOf(*heights).GetWindowBounds()), "5,50,305,350");
    Host().MoveTo(qel_CRect(15, 60, 415, 460));
    EXPECT_EQ(Text(StateOf(*heights).GetWindowBounds()), "15,60,415,460");
}

// Placement of a 200 x 150 window on a 1600 x 1000 screen beside frames everywhere on it:
// left, right, below and above in that order when one fits; the roomiest side otherwise;
// never above the least top.
TEST(VlInspectorPlacement, PlacesTheWindowOnTheFirstSideThatFits)
{
    const double none = -std::numeric_limits<double>::infinity();
    struct SRow {
        const char* name;
        qel_CRect frame;
        double minimumTop;
        const char* expected;
    };
    const SRow rows[] = {
        {"room on the left", {500, 300, 700, 500}, none, "298,300,498,450"},
        {"at the left edge", {100, 300, 300, 500}, none, "302,300,502,450"},
        {"left fits by exactly 2", {202, 300, 400, 500}, none, "402,300,602,450"},
        {"left fits by 3", {203, 300, 400, 500}, none, "1,300,201,450"},
        {"as wide as the screen", {50, 100, 1550, 300}, none, "50,320,250,470"},
        {"only above has room", {50, 400, 1550, 990}, none, "50,230,250,380"},
        {"no side fits: the roomiest", {0, 0, 1600, 1000}, none, "0,1020,200,1170"},
        {"kept below the least top", {500, 5, 700, 100}, 40, "298,40,498,190"},
        {"no frame: the zero rectangle", {0, 0, 0, 0}, none, "2,0,202,150"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Text(vl_UInspectorWindows::PlaceBesideFrame(row.frame, qel_CRect(0, 0, 1600, 1000),
                                                               qel_CPoint(200, 150), row.minimumTop)),
                  row.expected);
    }
}

// The 20-pixel strip above the window must meet the screen (whose top is below the menu
// bar); otherwise the window goes 20 inside the screen's top-left corner, keeping its size.
TEST(VlInspectorPlacement, KeepsTheTitleBarOnTheScreen)
{
    struct SRow {
        const char* name;
        qel_CRect bounds;
        const char* expected;
    };
    const SRow rows[] = {
        {"well inside", {100, 100, 300, 300}, "100,100,300,300"},
        {"strip just meets the top", {100, 46, 300, 300}, "100,46,300,300"},
        {"strip ends at the top", {100, 45, 300, 300}, "100,45,300,300"},
        {"under the menu bar", {100, 20, 300, 200}, "20,45,220,225"},
        {"off to the right", {1400, 100, 1600, 300}, "20,45,220,245"},
        {"below the screen", {100, 930, 300, 1000}, "20,45,220,115"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Text(vl_UInspectorWindows::KeepTitleBarOnScreen(row.bounds, qel_CRect(0, 25, 1280, 900))),
                  row.expected);
    }
}

} // namespace
