// The frame of a test object on a page: the registered creators build its title bar and
// result text, the text follows the model's test and verbose choice, and the tool shelf's
// makers put a framed object on a page.
#include "vl_CStatFrame.h"

#include "ViewTestSupport.h"
#include "bdl_CComponentContainer.h"
#include "bdl_CContainerInterface.h"
#include "bdl_CFrameArchiver.h"
#include "bdl_MDocument.h"
#include "bdl_RegisterContainerClasses.h"
#include "qel_CControlTextView.h"
#include "qel_CTableControlText.h"
#include "qel_BoxTextPort.h"
#include "qel_CTextNugget.h"
#include "qel_UServices.h"
#include "qel_PlainTextEngine.h"
#include "qel_UClassRegistry.h"
#include "vl_CStatComponent.h"
#include "vl_CStatContent.h"
#include "vl_CStatModel.h"
#include "vl_CStatTest.h"
#include "vl_CStatTestNode.h"
#include "vl_CTitleBarView.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CSpecialViews.h"
#include "qel_CSystemEvent.h"
#include "qel_CUndoHistory.h"
#include "vl_CAttributePanel.h"
#include "vl_CCollection.h"
#include "vl_CDataElement.h"
#include "vl_CStatView.h"
#include "qel_CEditView.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableView.h"
#include "vl_CAnova.h"
#include "vl_CAnovaTableView.h"
#include "vl_CChiSquare.h"
#include "vl_CChiSquareTableModel.h"
#include "vl_CSpecPanelView.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UAppClasses.h"
#include "vl_UEngineRegistration.h"
#include "vl_UStatTestClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Joins the texts of the nuggets with nothing between them. A null text gives "", because the loop
// tests the pointer before it asks for the count.
std::string TextOf(const qel_CControlText* text)
{
    std::string all;
    for (int32_t i = 0; text != nullptr && i < text->GetNuggetCount(); ++i)
        all += text->GetNuggetAt(i)->GetText();
    return all;
}

class VlStatFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel_RegisterCoreClasses();
        bdl_RegisterContainerClasses();
        vl_RegisterEngineClasses();
        vl_RegisterAppClasses();
        vl_RegisterStatTestClasses();
        if (!bdl_CContainerInterface::HasContainerInterface())
            bdl_CContainerInterface::SetGlobal(std::make_unique<bdl_CDefContainerInterface>());
    }
    // The members of a derived fixture, such as its collection, are destroyed before those of this
    // class. Letting the window go here takes the frame and its views down while the data they
    // show still exists.
    void TearDown() override { window.reset(); }

    // The frame the registered creator makes for the component, at its default size.
    vl_CStatFrame& MakeFrame(vl_CStatComponent& component)
    {
        // The component names its own frame class, so the same helper makes the frame of a test
        // and that of an estimate. The checks are EXPECT because ASSERT cannot be used in a
        // function that returns a value.
        const bdl_CFrameCreator* creator = GetFrameCreator(component.GetFrameClassID());
        EXPECT_NE(creator, nullptr);
        const qel_CPoint size = creator->GetDefaultSize();
        std::unique_ptr<bdl_CComponentFrame> frame =
            creator->CreateFrame(&component, window.get(), qel_CRect(0, 0, size.x, size.y));
        auto* made = dynamic_cast<vl_CStatFrame*>(frame.get());
        EXPECT_NE(made, nullptr);
        // The window takes the frame over; release and the new unique_ptr just change the
        // pointer's type to the base class. The returned reference holds until TearDown resets the
        // window.
        window->AdoptFrameView(std::unique_ptr<qel_CFrameView>(frame.release()));
        return *made;
    }

    // Offscreen surfaces for the views, as the platform layer installs them.
    qel_CBoxTextPortFactory ports;
    // Declared after the factory it points to, so it is taken out again before the factory is
    // destroyed.
    qel_StInstalled<qel_MPortFactory> installedPorts{&ports};
    vl_CStringListsScope strings{{136, 772, 773, 832, 833, 834, 842, 843, 845, 846, 850, 855, 857, 1170},
                                 {13315, 13338, 13339}};
    bdl_MDocument document{bdl_CComponentContainer::AllocateOwnerID()};
    CPlainEngine engine;
    // Somewhat larger than a frame at its default size of 280 by 310, which therefore fits in
    // whole.
    std::unique_ptr<CTestWindow> window = std::make_unique<CTestWindow>(300, 330);
};

// A test object on its frame, reading from a collection of two numeric attributes,
// height and weight, of three cases.
class VlStatView : public VlStatFrame {
protected:
    void SetUp() override
    {
        // The base class comes first: it registers the classes without which neither the component
        // nor its frame could be made.
        VlStatFrame::SetUp();
        collection.AddAttribute(height, "height", 0);
        collection.AddAttribute(weight, "weight", 0);
        // The group attribute is given texts below, which makes it the categorical one next to the
        // two numeric attributes.
        collection.AddAttribute(group, "group", 0);
        collection.InsertCases(0, 3, 0);
        const char* groups[] = {"a", "b", "a"};
        for (int32_t i = 0; i < 3; ++i) {
            vl_CDataElement value;
            // The three cases are (160, 60, a), (170, 65, b) and (180, 70, a) for height, weight
            // and group.
            value.SetReal(160 + 10 * i);
            collection.SetValue(i, height, value);
            value.SetReal(60 + 5 * i);
            collection.SetValue(i, weight, value);
            value.SetString(groups[i]);
            collection.SetValue(i, group, value);
        }
        component = static_cast<vl_CStatTestComponent*>(
            document.AddNewComponent(std::make_unique<vl_CStatTestComponent>(&document)));
        // The collection is set on the test node directly. It is a member of the fixture and not a
        // component of the document, so there is no source reference to go through.
        component->GetStatContent()->GetTestNode().SetUpstream(&collection);
        frame = &MakeFrame(*component);
        frame->BuildContents();
        view = frame->GetStatView();
    }
    vl_CStatModel& Model() const { return component->GetStatContent()->GetModel(); }
    // The pop-up item's command, 0 when it has no item of the name.
    int32_t PopupCommand(const qel_CString& name) const
    {
        // The result 0 cannot be mistaken for a test's command, since those start at 11004;
        // separators carry 0 as well.
        int32_t index = -1;
        return view->GetKindPopup()->GetMenu().FindItemByText(name, index)
                   ? view->GetKindPopup()->GetMenu().GetItemCommand(index)
                   : 0;
    }
    // Reads the frame's object menu anew on each call, because its items change with the current
    // test. A separator comes out as "-", whatever text it has.
    std::vector<std::string> ObjectMenuTexts() const
    {
        std::vector<std::string> texts;
        const qel_CMenu& menu = frame->GetObjectMenu();
        for (int32_t i = 0; i < menu.CountItems(); ++i) {
            qel_CString text;
            menu.GetItemText(i, text);
            texts.push_back(menu.IsSeparator(i) ? "-" : text);
        }
        return texts;
    }

    vl_CCollection collection;
    vl_CAttributeReference height, weight, group;
    // The three pointers own nothing: the component belongs to the document, the frame and its
    // view to the window. The last two are not to be used once TearDown has run.
    vl_CStatTestComponent* component = nullptr;
    vl_CStatFrame* frame = nullptr;
    vl_CStatView* view = nullptr;
};

} // namespace

TEST_F(VlStatFrame, CreatorBuildsTheTitleBarAndTheResultText)
{
    auto* component = static_cast<vl_CStatTestComponent*>(
        document.AddNewComponent(std::make_unique<vl_CStatTestComponent>(&document)));
    vl_CStatFrame& frame = MakeFrame(*component);
    EXPECT_EQ(GetFrameCreator(vl_CStatTestFrame::kClassID)->GetDefaultSize().x, 280);
    EXPECT_EQ(GetFrameCreator(vl_CStatTestFrame::kClassID)->GetDefaultSize().y, 310);
    EXPECT_EQ(frame.GetArchiveID(), vl_CStatTestFrame::kClassID);
    ASSERT_NE(frame.GetTitleBar(), nullptr);
    ASSERT_NE(frame.GetTextView(), nullptr);
    EXPECT_EQ(frame.FindSubviewByID(vl_CStatFrame::kTitleBarID), frame.GetTitleBar());
    EXPECT_EQ(frame.GetFilter(), &component->GetStatContent()->GetTestNode());
    // With the default size of 280 by 310 and a border of one pixel, the text runs from 1 to 280 -
    // 1 = 279 across and ends at 310 - 1 = 309. Its top is where the title bar ends.
    const qel_CRect text = frame.GetTextRect();
    EXPECT_EQ(text.top, vl_CTitleBarView::GetStdHeight());
    EXPECT_EQ(text.left, 1);
    EXPECT_EQ(text.right, 279);
    EXPECT_EQ(text.bottom, 309) << "no filter bar: only the border pixel below";

    vl_CStatModel& model = component->GetStatContent()->GetModel();
    // The addresses are compared: the view shows the model's own text object, not a copy that
    // could fall behind.
    EXPECT_EQ(frame.GetTextView()->GetControlText(), &model.GetResultText());
    // Calling rfind with position 0 matches at the very start or not at all, so this is a test for
    // a prefix; the rest of the text is left open.
    EXPECT_EQ(TextOf(frame.GetTextView()->GetControlText()).rfind("Use this object to test hypotheses.", 0), 0u);
}

TEST_F(VlStatFrame, ShowsTheTextOfTheCurrentTestAndForm)
{
    auto* component = static_cast<vl_CStatTestComponent*>(
        document.AddNewComponent(std::make_unique<vl_CStatTestComponent>(&document)));
    vl_CStatFrame& frame = MakeFrame(*component);
    vl_CStatModel& model = component->GetStatContent()->GetModel();
    model.SwitchTestByName("Test Mean");
    EXPECT_EQ(frame.GetTextView()->GetControlText(), &model.GetResultText());
    // Kept as an address to compare with. The verbose and the short form are two text objects, so
    // after the toggle the view must have changed to the other one.
    const qel_CControlText* shown = frame.GetTextView()->GetControlText();
    model.ToggleVerbose();
    EXPECT_EQ(frame.GetTextView()->GetControlText(), &model.GetResultText());
    EXPECT_NE(frame.GetTextView()->GetControlText(), shown);
}

TEST_F(VlStatFrame, EstimatesAndModelsGetTheEstimateFrame)
{
    // Both kinds use the same component class and the same frame class; the opening words of the
    // text are what tells them apart here.
    for (const int32_t kind : {kStatEstimate, kStatLinearModel}) {
        SCOPED_TRACE(kind);
        auto* component = static_cast<vl_CStatEstimateComponent*>(
            document.AddNewComponent(std::make_unique<vl_CStatEstimateComponent>(&document, kind)));
        vl_CStatFrame& frame = MakeFrame(*component);
        EXPECT_EQ(frame.GetArchiveID(), vl_CStatEstimateFrame::kClassID);
        const std::string text = TextOf(frame.GetTextView()->GetControlText());
        EXPECT_EQ(text.rfind(kind == kStatEstimate ? "Use this object to estimate" : "Use this object to build", 0), 0u)
            << text;
    }
}

TEST_F(VlStatView, ThePanelHasARowPerRoleAndHidesForTheEmptyTest)
{
    ASSERT_NE(view, nullptr);
    vl_CAttributePanel& panel = *view->GetAttributePanel();
    EXPECT_FALSE(panel.IsShown()) << "the empty test has no roles to show";
    // The text view sits inside another view that scrolls it, so its place in the frame is read
    // from that parent. The 1 is the border pixel.
    EXPECT_EQ(frame->GetTextView()->GetSuperView()->GetFrameInSuper().top, 1) << "the text starts at the top";

    Model().SwitchTestByName("Compare Means");
    ASSERT_TRUE(panel.IsShown());
    // The height depends on the font, so the places below are reckoned from it. A height of 0
    // would let the two rows' points fall together with the margins, hence the check.
    const double h = panel.GetRowTextHeight();
    ASSERT_GT(h, 0);
    // Each row takes the text height plus 4, and the panel 4 more. With h = 12 that is 2 * 16 + 4
    // = 36; placed at top 4 the panel ends at 40 and the text starts at 41.
    EXPECT_EQ(panel.GetPreferredHeight(), 2 * (h + 4) + 4);
    const qel_CRect place = panel.GetFrameInSuper();
    EXPECT_EQ(place.left, 4);
    EXPECT_EQ(place.top, 4);
    EXPECT_EQ(place.right, view->GetSize().x - 4);
    EXPECT_EQ(place.bottom, 4 + 2 * (h + 4) + 4);
    EXPECT_EQ(frame->GetTextView()->GetSuperView()->GetFrameInSuper().top, panel.GetFrameInSuper().bottom + 1);
    qel_CString text;
    panel.GetRowText(0, text);
    EXPECT_EQ(text, "First attribute (numeric): unassigned");
    panel.GetRowText(1, text);
    EXPECT_EQ(text, "Second attribute (numeric or categorical): unassigned");

    // The row under a point: the top margin belongs to the first row, the space below the
    // last row to the last; outside the panel there is none.
    struct SRow {
        const char* name;
        qel_CPoint point;
        // The value -1 means that no row is there. With h = 12 the second row starts at 4 + 16 =
        // 20, so 19.5 still gives role 0 and 20 gives role 1. The panel's right and bottom edges
        // themselves already count as outside.
        int32_t role;
    };
    const double width = panel.GetSize().x;
    const SRow rows[] = {
        {"top margin", qel_CPoint(10, 0), 0},
        {"first row's last pixel", qel_CPoint(10, 4 + h + 4 - 0.5), 0},
        {"second row's first pixel", qel_CPoint(10, 4 + h + 4), 1},
        {"bottom margin", qel_CPoint(10, panel.GetSize().y - 1), 1},
        {"left of the panel", qel_CPoint(-1, 10), -1},
        {"right of the panel", qel_CPoint(width, 10), -1},
        {"below the panel", qel_CPoint(10, panel.GetSize().y), -1},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(panel.GetRoleAt(row.point), row.role);
    }

    // An assigned attribute's name takes the place of "unassigned", while the row's caption stays.
    Model().AssignAttribute(0, height, -1, -1, 0);
    Model().AssignAttribute(1, weight, -1, -1, 0);
    panel.GetRowText(1, text);
    EXPECT_EQ(text, "Second attribute (numeric or categorical): weight");
}

// A test of slope lists the response above the predictor: the first row shows role 1 and
// takes what is dropped or clicked there, the second role 0.
TEST_F(VlStatView, ThePanelListsTheResponseOfASlopeTestFirst)
{
    Model().SwitchTestByName("Test Slope");
    vl_CAttributePanel& panel = *view->GetAttributePanel();
    ASSERT_TRUE(panel.IsShown());
    const double h = panel.GetRowTextHeight();
    EXPECT_EQ(panel.GetPreferredHeight(), 2 * (h + 4) + 4);
    Model().AssignAttribute(0, height, -1, -1, 0);
    Model().AssignAttribute(1, weight, -1, -1, 0);
    // Rows: the point in the row, the role it shows, that role's row rectangle's top.
    struct SRow {
        const char* name;
        // A point halfway down the row. With h = 12 these are 10 and 26, in rows that start at 4
        // and 20.
        double y;
        int32_t role;
        double top;
    };
    const SRow rows[] = {
        {"first row", 4 + h / 2, 1, 4},
        {"second row", 4 + h + 4 + h / 2, 0, 4 + h + 4},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(panel.GetRoleAt(qel_CPoint(10, row.y)), row.role);
        // GetRowRect takes a role, not the number of the row. For this test the two differ: role 1
        // has its rectangle at the top, role 0 below it. Code that mixes them up would pass with
        // "Compare Means", where both orders agree.
        EXPECT_EQ(panel.GetRowRect(row.role).top, row.top);
    }
    qel_CString text;
    // The text is asked for by role too, so role 1 gives the response although it stands in the
    // first row.
    panel.GetRowText(1, text);
    EXPECT_EQ(text.find("Response attribute"), 0u) << text;
    EXPECT_NE(text.find("weight"), std::string::npos) << text;
}

TEST_F(VlStatView, ThePopUpListsTheTestsAndSwitchesAsOneUndoStep)
{
    qel_CPopupMenuView* popup = view->GetKindPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetCurrentText(), "Empty Test");
    // Separators take no command number.
    const std::vector<std::pair<const char*, int32_t>> items = {
        {"Empty Test", 11004}, {"-", 0}, {"Test Mean", 11005}, {"Compare Means", 11006},
        {"Analysis of Variance", 11007}, {"-", 0}, {"Test Proportion", 11008}, {"Compare Proportions", 11009},
        {"Goodness of Fit", 11010}, {"Test for Independence", 11011}, {"-", 0}, {"Test Slope", 11012},
        {"Test Correlation", 11013}};
    // The loop indexes the list with the pop-up's positions, so the counts must agree before it
    // starts.
    ASSERT_EQ(popup->CountItems(), static_cast<int32_t>(items.size()));
    for (int32_t i = 0; i < popup->CountItems(); ++i) {
        SCOPED_TRACE(items[i].first);
        qel_CString text;
        popup->GetMenu().GetItemText(i, text);
        EXPECT_EQ(popup->GetMenu().IsSeparator(i) ? std::string("-") : std::string(text), items[i].first);
        // The numbers run on across the separators, so a command is not the first number plus the
        // position: "Test Proportion" stands at position 6 but has 11008, the fourth after 11004.
        EXPECT_EQ(popup->GetMenu().GetItemCommand(i), items[i].second);
    }
    EXPECT_EQ(ObjectMenuTexts(), (std::vector<std::string>{"Verbose", "Remove Attribute", "Collect Results As Measures"}));

    Model().SwitchTestByName("Compare Means");
    Model().AssignAttribute(0, height, -1, -1, 0);
    Model().AssignAttribute(1, weight, -1, -1, 0);
    // Choosing an item is played by sending its command to the frame, which must pass it on to the
    // view. The ASSERT makes sure that somebody took it.
    ASSERT_TRUE(DeliverCommand(frame, qel_CMenuEvent(PopupCommand("Test Mean"), 1, 1, nullptr)));
    EXPECT_EQ(popup->GetCurrentText(), "Test Mean");
    qel_CString undo, redo;
    component->GetUndoHistory().GetUndoRedoTexts(undo, redo);
    EXPECT_EQ(undo, "&Undo Test Change");
    qel_CString names;
    Model().GetRoleAttributeNames(0, names);
    EXPECT_EQ(names, "height") << "switching keeps the attributes";
    // A hypothesis test adds its own item to the object menu.
    EXPECT_EQ(ObjectMenuTexts(), (std::vector<std::string>{"Verbose", "Remove Attribute", "Collect Results As Measures",
                                                           "-", "Show Test Statistic Distribution"}));

    component->GetUndoHistory().Undo();
    EXPECT_EQ(popup->GetCurrentText(), "Compare Means");
    // Undo restores the second role with its attribute as well as the name of the test.
    Model().GetRoleAttributeNames(1, names);
    EXPECT_EQ(names, "weight");

    // A number past the pop-up's items is left to the rest of the chain.
    qel_CMenuEvent beyond(vl_CStatView::kFirstPopupCommand + popup->CountItems(), 1, 1, nullptr);
    // CountItems includes the three separators, so adding all 13 items to the first number leads
    // past the ten commands in use. The view must then report the command as not handled and leave
    // the test alone.
    EXPECT_FALSE(DeliverCommand(frame, beyond));
    EXPECT_EQ(popup->GetCurrentText(), "Compare Means");
}

TEST_F(VlStatView, TheObjectMenuFollowsTheSelectionAndTheVerboseChoice)
{
    Model().SwitchTestByName("Compare Means");
    qel_CMenuBar bar;
    bar.AppendMenu(std::make_unique<qel_CMenu>(1, "Test"));
    qel_CMenu& menu = *bar.FindMenu(1);
    // The items are added once; after this, the tests below see changes just through the update of
    // the menus.
    Model().AddMenuItems(menu);
    // Sums up an item in one string, such as "Verbose on checked", so that a failure shows its
    // text, whether it is enabled and its mark together.
    const auto state = [&](int32_t command) {
        int32_t index = -1;
        EXPECT_TRUE(menu.FindCommand(command, index));
        qel_CString text;
        menu.GetItemText(index, text);
        return std::string(text) + (menu.IsItemEnabled(index) ? " on" : " off") +
               (menu.IsItemMarked(index) ? " checked" : "");
    };
    const auto update = [&] {
        // All items are switched off first, since the handlers switch on what applies. An item
        // that reads "on" was therefore enabled in this very update and not left over from the one
        // before.
        bar.DisableAllItems();
        DeliverUpdateMenus(frame, &bar, true);
    };

    update();
    // Whether a new model is verbose is not fixed here; the expected mark is taken from the model.
    EXPECT_EQ(state(10985), "Verbose on" + std::string(Model().IsVerbose() ? " checked" : ""));
    EXPECT_EQ(state(10986), "Remove Attribute off") << "nothing selected";
    EXPECT_EQ(state(10987), "Collect Results As Measures on") << "a real test has operands";

    Model().AssignAttribute(0, height, -1, -1, 0);
    Model().SelectRole(0);
    update();
    EXPECT_EQ(state(10986), "Remove Attribute on");

    // Verbose toggles as one undo step and the mark follows it.
    const bool verbose = Model().IsVerbose();
    ASSERT_TRUE(DeliverCommand(frame, qel_CMenuEvent(10985, 1, 1, nullptr)));
    EXPECT_NE(Model().IsVerbose(), verbose);
    update();
    // The mark must now be the opposite of the saved choice: an object that was verbose at the
    // start shows none.
    EXPECT_EQ(state(10985), std::string("Verbose on") + (verbose ? "" : " checked"));
    EXPECT_EQ(frame->GetTextView()->GetControlText(), &Model().GetResultText());
    component->GetUndoHistory().Undo();
    EXPECT_EQ(Model().IsVerbose(), verbose);

    // Remove takes the selected attribute out, undoably.
    ASSERT_TRUE(DeliverCommand(frame, qel_CMenuEvent(10986, 1, 1, nullptr)));
    qel_CString names;
    Model().GetRoleAttributeNames(0, names);
    // The role selected above is still the one the command acts on. An emptied role reads
    // "unassigned" instead of giving an empty text.
    EXPECT_EQ(names, "unassigned");
    update();
    // Removing also ends the selection, so there is nothing left for a second removal.
    EXPECT_EQ(state(10986), "Remove Attribute off");
    component->GetUndoHistory().Undo();
    Model().GetRoleAttributeNames(0, names);
    EXPECT_EQ(names, "height");

    // The empty test has no operands to collect.
    Model().SwitchTestByName("Empty Test");
    update();
    EXPECT_EQ(state(10987), "Collect Results As Measures off");
}

TEST_F(VlStatView, TheAnalysisOfVarianceShowsItsTableOnceItHasResults)
{
    Model().SwitchTestByName("Analysis of Variance");
    // The cast gives null both when there is no view and when it is of another class, so the one
    // check below covers both.
    auto* table = dynamic_cast<vl_CAnovaTableView*>(view->GetSpecificView());
    ASSERT_NE(table, nullptr) << "made by the registry for the test's class";
    EXPECT_EQ(table->GetViewID(), vl_CAnovaTableView::kViewID);
    // The view exists from the switch on and is hidden until there are results, so the same
    // pointer can be used after the attributes are assigned.
    EXPECT_FALSE(table->IsShown()) << "no attributes yet: the hint alone";

    // Heights 160 and 180 fall into group a and 170 into group b. Three cases less two groups
    // leave one degree of freedom within the groups.
    Model().AssignAttribute(0, height, -1, -1, 0);
    Model().AssignAttribute(1, group, -1, -1, 0);
    ASSERT_TRUE(Model().GetTest().HasResults());
    ASSERT_TRUE(table->IsShown());
    auto& anova = dynamic_cast<vl_CAnova&>(Model().GetTest());
    ASSERT_NE(table->GetTableView(), nullptr);
    EXPECT_EQ(table->GetTableView()->GetTable(), &anova.GetTable());
    const qel_CTableGeometry& geometry = *anova.GetTable().GetGeometry();
    // The 4 is a margin of 2 on either side of the table, the same 2 that the inset check below
    // finds on all four sides.
    EXPECT_EQ(table->GetPreferredSize().x, geometry.GetTotalWidth() + 4);
    EXPECT_EQ(table->GetPreferredSize().y, geometry.GetTotalHeight() + 4);
    // Stacked under the panel, the text below it.
    const qel_CRect panel = view->GetAttributePanel()->GetFrameInSuper();
    const qel_CRect place = table->GetFrameInSuper();
    EXPECT_EQ(place.left, 2);
    EXPECT_EQ(place.top, panel.bottom + 1);
    // The table view is stretched to the width of its parent, even where the columns need less.
    EXPECT_GE(place.right - place.left, view->GetSize().x - 2);
    EXPECT_EQ(frame->GetTextView()->GetSuperView()->GetFrameInSuper().top, place.bottom + 1);
    // Gives the distances of a view to its parent's left, top, right and bottom edges as one
    // string, in whole pixels, so a failure shows all four at once.
    const auto inset = [](const qel_CView& view) {
        const qel_CRect f = view.GetFrameInSuper();
        const qel_CPoint size = view.GetSuperView()->GetSize();
        return std::to_string(int(f.left)) + " " + std::to_string(int(f.top)) + " " +
               std::to_string(int(size.x - f.right)) + " " + std::to_string(int(size.y - f.bottom));
    };
    EXPECT_EQ(inset(*table->GetTableView()), "2 2 2 2") << "the table inside the table view's frame";

    // The frame grows: each part is placed once, not moved again by a binding.
    const qel_CPoint size = frame->GetSize();
    // The expectations that follow are distances to the edges of the enlarged view: 4 to the right
    // of the panel, 1 to the right of and below the scrolled text. The added 60 and 80 must go
    // into the parts and not into these gaps.
    frame->SetSize(qel_CPoint(size.x + 60, size.y + 80));
    EXPECT_EQ(inset(*table->GetTableView()), "2 2 2 2");
    EXPECT_EQ(view->GetAttributePanel()->GetFrameInSuper().right, view->GetSize().x - 4);
    const qel_CRect scroller = frame->GetTextView()->GetSuperView()->GetFrameInSuper();
    EXPECT_EQ(scroller.right, view->GetSize().x - 1);
    EXPECT_EQ(scroller.bottom, view->GetSize().y - 1);
    EXPECT_EQ(scroller.top, table->GetFrameInSuper().bottom + 1);

    // Another test has no table: the view goes and the text moves up.
    Model().SwitchTestByName("Test Mean");
    // The table view is gone from here on, so the pointer to it is not used again; the search by
    // ID shows that it has also left the tree of subviews.
    EXPECT_EQ(view->GetSpecificView(), nullptr);
    EXPECT_EQ(view->FindSubviewByID(vl_CAnovaTableView::kViewID), nullptr);
    EXPECT_EQ(frame->GetTextView()->GetSuperView()->GetFrameInSuper().top, view->GetAttributePanel()->GetFrameInSuper().bottom + 1);
}

TEST_F(VlStatView, AProportionTypedIntoTheGoodnessOfFitTableRebalancesAsOneUndoStep)
{
    Model().SwitchTestByName("Goodness of Fit");
    auto* panel = dynamic_cast<vl_CSpecPanelView*>(view->GetSpecificView());
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsShown()) << "no attribute yet";
    // The groups a and b, with the probabilities given.
    Model().AssignAttribute(0, group, -1, -1, 0);
    auto& goodness = dynamic_cast<vl_CChiSquareGoodness&>(Model().GetTest());
    vl_CChiSquareTableAnalysis& analysis = *goodness.GetChiSquareTableModel()->GetChiSquareAnalysis();
    // Called after the attribute is assigned, when the two groups exist. Their proportions then
    // start from the equal shares of 1 / 2 = 0.5 each.
    analysis.SetEquallyLikely(false);
    // The panel made with the test is kept when the attribute arrives; it is shown and not built
    // again.
    ASSERT_EQ(view->GetSpecificView(), panel);
    ASSERT_TRUE(panel->IsShown());
    ASSERT_NE(panel->GetBody(), nullptr);
    EXPECT_EQ(panel->GetBody()->GetTable(), &goodness.GetTableModel()->GetCellTable());
    EXPECT_GT(panel->GetPreferredSize().y, 0);

    // The cell is given as column and row: column 1 holds the proportions, with group a in row 0
    // and b in row 1.
    const auto proportion = [&](int32_t row) { return analysis.GetCellNumber(qel_STableCell(1, row)); };
    // Plays the user's typing: editing the cell brings up an editor, its text is replaced, and
    // ending the edit hands the text over. An ASSERT in here leaves just the lambda, not the test.
    const auto type = [&](const qel_STableCell& cell, const char* text) {
        qel_CTableView& body = *panel->GetBody();
        body.BeginEditing(cell);
        ASSERT_NE(body.GetEditor(), nullptr);
        body.GetEditor()->SetText(text);
        body.EndEditing();
    };
    EXPECT_NEAR(proportion(0), 0.5, 1e-15);
    type(qel_STableCell(1, 0), "0.7");
    EXPECT_NEAR(proportion(0), 0.7, 1e-15);
    // The proportions keep a sum of 1. In doubles 1 - 0.7 is not exactly 0.3 but
    // 0.30000000000000004, hence a small tolerance and not an exact comparison.
    EXPECT_NEAR(proportion(1), 0.3, 1e-15) << "the last one takes up the rest";
    qel_CString undo, redo;
    component->GetUndoHistory().GetUndoRedoTexts(undo, redo);
    EXPECT_EQ(undo, "&Undo Frequency Change");
    type(qel_STableCell(1, 1), "0.4");
    // With two groups there is one other cell to give way: 0.4 in row 1 leaves 1 - 0.4 = 0.6 for
    // row 0, and the 0.7 typed before is given up.
    EXPECT_NEAR(proportion(0), 0.6, 1e-15) << "the last edited stays, the one before it gives way";

    // Each typed number is a step of its own. The first undo leads from 0.4 back to 0.3 in row 1,
    // the second from 0.7 back to 0.5 in row 0.
    component->GetUndoHistory().Undo();
    EXPECT_NEAR(proportion(1), 0.3, 1e-15);
    component->GetUndoHistory().Undo();
    EXPECT_NEAR(proportion(0), 0.5, 1e-15);
    // Text that is not a number changes nothing.
    type(qel_STableCell(1, 0), "half");
    EXPECT_NEAR(proportion(0), 0.5, 1e-15);
}

TEST_F(VlStatView, InsideABatchOfTheModelTheViewCatchesUpOnceAtItsEnd)
{
    Model().BeginChangeBatch();
    Model().SwitchTestByName("Analysis of Variance");
    // The model has switched already, while the view still shows the state of the empty test,
    // which has no view of its own.
    EXPECT_EQ(view->GetSpecificView(), nullptr) << "the new test's view waits for the batch to end";
    EXPECT_EQ(view->GetKindPopup()->GetCurrentText(), "Empty Test");
    Model().EndChangeBatch();
    // Ending the batch is enough: no further call is made to bring the view, the pop-up and the
    // text up to date.
    EXPECT_NE(dynamic_cast<vl_CAnovaTableView*>(view->GetSpecificView()), nullptr);
    EXPECT_EQ(view->GetKindPopup()->GetCurrentText(), "Analysis of Variance");
    EXPECT_EQ(frame->GetTextView()->GetControlText(), &Model().GetResultText());
    EXPECT_TRUE(view->GetAttributePanel()->IsShown()) << "laid out for the new test";
}

TEST_F(VlStatView, TheContextMenuSelectsTheRoleUnderTheClickAndOffersTheObjectMenu)
{
    Model().SwitchTestByName("Compare Means");
    Model().AssignAttribute(1, weight, -1, -1, 0);
    vl_CAttributePanel& panel = *view->GetAttributePanel();
    // The rectangle is in the panel's own coordinates. It is taken to the canvas here and to the
    // screen in the next step, because the event record holds screen positions.
    const qel_CRect row = panel.LocalToCanvas(panel.GetRowRect(1));
    // The click as the platform sends it: in screen coordinates of the window.
    const qel_CPoint global = window->LocalToGlobal(qel_CPoint(row.left + 10, (row.top + row.bottom) / 2));
    qel_SEventRecord record{};
    // The record holds whole numbers of 16 bits, so fractions are cut off. A point in the middle
    // of the row stays inside it even so.
    record.whereH = static_cast<int16_t>(global.x);
    record.whereV = static_cast<int16_t>(global.y);
    const std::unique_ptr<qel_CPopupMenu> menu =
        frame->CreateContextMenu(qel_CMouseEvent(kEventMouseDown, record, window.get(), 1));
    ASSERT_NE(menu, nullptr);
    // The role is selected while the menu is being made, so its items already act on the row under
    // the click.
    EXPECT_EQ(Model().GetSelectedRole(), 1);
    std::vector<std::string> texts;
    for (int32_t i = 0; i < menu->CountItems(); ++i) {
        qel_CString text;
        menu->GetItemText(i, text);
        // Each item is written as its text and command number, which pins both along with the
        // order: the object's items, then those for text, then those for formulas.
        texts.push_back(menu->IsSeparator(i) ? std::string("-") : text + " " + std::to_string(menu->GetItemCommand(i)));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Verbose 10985", "Remove Attribute 10986",
                                               "Collect Results As Measures 10987", "-",
                                               "Show Test Statistic Distribution 10984", "-", "Cut Text 12",
                                               "Copy Text 13", "Paste Text 14", "Delete Text 15", "-",
                                               "Edit Formula 7164", "Cut Formula 7165", "Copy Formula 7168",
                                               "Paste Formula 7166", "Clear Formula 7167"}));
}

#include "qel_UMFSClipboard.h"
#include "vl_CFormula.h"
#include "vl_CFormulaValue.h"
#include "vl_CNamespace.h"
#include "vl_CTestMean.h"
#include "vl_ResultTextFixtures.h"
#include "vl_TestClipboard.h"
#include "../formulaeditor/views/vl_ScriptedFormulaEditor.h"

namespace {

using Step = CScriptedFormulaEditor::Step;

// A test of a mean on its frame over the heights 160, 170 and 180, the scripted formula
// editor, a clipboard and the alerts; the formula items go through the frame's handlers.
class VlStatViewFormulas : public VlStatView {
protected:
    void SetUp() override
    {
        VlStatView::SetUp();
        Model().SwitchTestByName("Test Mean");
        // Taken after the switch, because the switch is what makes the test of a mean the current
        // one. The tests of this fixture do not switch again, so the pointer holds.
        test = dynamic_cast<vl_CTestMean*>(&Model().GetTest());
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the
        // pointer without a check.
        ASSERT_NE(test, nullptr);
        Model().AssignAttribute(0, height, -1, -1, 0);
        for (const int32_t command : {7164, 7165, 7168, 7166, 7167})
            menu.AppendItem(qel_CString("item"), command);
    }
    // Asked for anew on each call, since the view can change to another text object.
    qel_CControlText& Text() const { return *frame->GetTextView()->GetControlText(); }
    // Makes the nugget of the operand the text's current one (none: the first nugget).
    void Select(const vl_COperand* operand)
    {
        qel_CTextNugget* nugget = operand != nullptr ? vl_NuggetOf(Text(), *operand) : Text().GetNuggetAt(0);
        ASSERT_NE(nugget, nullptr);
        // One past the offset lands inside the nugget and not on the border it shares with the one
        // before.
        Text().SelectNuggetAt(Text().GetNuggetOffset(nugget) + 1);
    }
    vl_CFormulaValue& Mu0() const { return test->GetNullMean(); }
    // An empty string stands for a value without a formula.
    std::string Mu0Formula() const { return Mu0().HasFormula() ? std::string(Mu0().GetFormula()->GetText()) : ""; }
    // Gives typed text in the form a formula hands it back. Expected formulas go through it, so
    // the tests do not depend on how the text is kept inside.
    static std::string Typed(const char* typed)
    {
        vl_CFormula formula;
        formula.TypeText(typed);
        return formula.GetText();
    }
    // The items the frame's handlers enable, as "E", "X", "C", "P", "L" in menu order
    // (Edit, Cut, Copy, Paste, Clear); "-" for one left off.
    std::string Enabled()
    {
        menu.DisableAllItems();
        DeliverUpdateMenus(frame, &bar, true);
        std::string shown;
        // The letters are matched by position with the items SetUp appends: 7164, 7165, 7168,
        // 7166, 7167. A change in that order needs the same change here.
        const char letters[] = "EXCPL";
        for (int32_t i = 0; i < menu.CountItems(); ++i)
            shown += menu.IsItemEnabled(i) ? letters[i] : '-';
        return shown;
    }
    bool Choose(int32_t command) { return DeliverCommand(frame, qel_CMenuEvent(command, 1, 1, nullptr)); }
    qel_CUndoHistory& History() { return document.GetUndoHistory(); }
    std::string UndoText()
    {
        qel_CString undo, redo;
        History().GetUndoRedoTexts(undo, redo);
        return undo;
    }

    // Holds the base fixture's numbers again and adds 1156, 1169, 1408, 21506 and 21580 for the
    // formula tests.
    vl_CStringListsScope formulaTexts{{136, 772, 773, 832, 833, 834, 842, 843, 845, 846, 850, 855, 857, 1156, 1169,
                                       1170, 1408},
                                      {13315, 13338, 13339, 21506, 21580}};
    vl_CTestMean* test = nullptr;
    CScriptedFormulaEditor editor;
    CTestClipboard clipboard;
    CAlertRecorder alerts;
    qel_CMenu menu{0, qel_CString("Edit")};
    // Refers to the menu above and must be declared after it.
    qel_CTempMenuBar bar{menu};
};

} // namespace

// Only a formula value that is not read-only takes the items: mu0 does, a plain run of the
// text does not; Cut, Copy and Clear wait for a formula, Paste for one on the clipboard.
TEST_F(VlStatViewFormulas, TheCurrentNuggetsFormulaValueTakesTheItems)
{
    Select(nullptr);
    EXPECT_EQ(Enabled(), "-----");
    // The command is not just greyed out: sent all the same, it finds no handler that takes it.
    EXPECT_FALSE(Choose(7164));
    Select(&Mu0());
    EXPECT_EQ(Enabled(), "E----");
    // The clipboard is filled directly in the formula format, so Paste comes on while Cut and Copy
    // stay off: mu0 itself has no formula yet.
    clipboard.formatsHeld[qel_UMFSClipboard::kFormulaFormat] = Typed("150+5");
    EXPECT_EQ(Enabled(), "E--P-");
    ASSERT_TRUE(Choose(7166));
    // Pasting also works the formula out at once: 150 + 5 gives 155.
    EXPECT_EQ(Mu0().GetNumericValue(), 155);
    EXPECT_EQ(UndoText(), "&Undo Paste Formula");
    EXPECT_EQ(Enabled(), "EXCPL");
    // The value still has its formula and the clipboard still holds one, yet all five items go
    // off. Not accepting formulas outweighs both.
    Mu0().SetAcceptsFormula(false);
    EXPECT_EQ(Enabled(), "-----") << "a value that takes no formula";
    // Neither the refused Edit command nor the paste has opened the editor.
    EXPECT_TRUE(editor.runs.empty());
}

// Edit Formula opens the editor on mu0's formula; OK, and Apply then Cancel, each record
// one change whose undo brings back the typed value.
TEST_F(VlStatViewFormulas, EditsTheFormulaOfTheValueAsOneUndoableChange)
{
    struct SRow {
        const char* name;
        // The steps the scripted editor plays when it is opened. In the last row Apply takes 165
        // into the value, and the 1 typed after it is dropped by Cancel.
        std::deque<Step> script;
        const char* formula;
        double value;
    };
    const SRow rows[] = {
        {"OK", {Step::Type("2*3"), Step::OK()}, "2*3", 6},
        {"a function", {Step::Type("sqrt(16)+1"), Step::OK()}, "sqrt(16)+1", 5},
        {"Apply, then Cancel", {Step::Type("165"), Step::Apply(), Step::Type("1"), Step::Cancel()}, "165", 165},
    };
    Select(&Mu0());
    // The plain value each undo has to come back to.
    Mu0().SetNumericValue(150);
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        editor.script = row.script;
        // The runs of earlier rows stay in the list, so the new one is found at the count taken
        // before the command.
        const size_t run = editor.runs.size();
        ASSERT_TRUE(Choose(7164));
        ASSERT_EQ(editor.runs.size(), run + 1);
        EXPECT_EQ(editor.runs[run].title, "Formula for " + std::string(Mu0().GetName()));
        EXPECT_EQ(editor.runs[run].prompt, "");
        // Empty on each pass, because the row before ended with an undo that took its formula off.
        EXPECT_EQ(editor.runs[run].openedText, "");
        EXPECT_EQ(Mu0Formula(), Typed(row.formula));
        EXPECT_DOUBLE_EQ(Mu0().GetNumericValue(), row.value);
        EXPECT_EQ(UndoText(), "&Undo Formula Change");
        History().Undo();
        EXPECT_EQ(Mu0Formula(), "");
        EXPECT_EQ(Mu0().GetNumericValue(), 150) << "the typed value is back";
        History().Redo();
        EXPECT_DOUBLE_EQ(Mu0().GetNumericValue(), row.value);
        // The redo above put the formula back; this second undo gives the next row the same start,
        // 150 without a formula.
        History().Undo();
    }
    EXPECT_TRUE(alerts.alerts.empty());
}

// What does not read as a formula is refused in the editor with the reason and a cancel
// after nothing applied changes nothing; Clear takes the formula off, keeping its value,
// and undo puts it back.
TEST_F(VlStatViewFormulas, RefusesWhatDoesNotReadAndClears)
{
    Select(&Mu0());
    Mu0().SetNumericValue(150);
    // Counted after the value is set, so that whatever the following edit records would show as a
    // difference.
    const int32_t records = History().CountRecords();
    editor.script = {Step::Type("2$3"), Step::OK(), Step::Apply(), Step::Cancel()};
    ASSERT_TRUE(Choose(7164));
    ASSERT_EQ(editor.refusals.size(), 1u);
    // Just the beginning is fixed; the reason that follows it is left open and printed on failure.
    EXPECT_EQ(editor.refusals[0].rfind("This formula could not be read.", 0), 0u) << editor.refusals[0];
    EXPECT_EQ(Mu0Formula(), "");
    EXPECT_EQ(Mu0().GetNumericValue(), 150);
    EXPECT_EQ(History().CountRecords(), records);

    editor.script = {Step::Type("170+10"), Step::OK()};
    ASSERT_TRUE(Choose(7164));
    EXPECT_EQ(Mu0().GetNumericValue(), 180);
    ASSERT_TRUE(Choose(7167));
    EXPECT_EQ(Mu0Formula(), "");
    EXPECT_EQ(Mu0().GetNumericValue(), 180) << "a cleared formula keeps the value it gave";
    EXPECT_EQ(UndoText(), "&Undo Clear Formula");
    // Clearing and editing are two steps. The first undo puts the formula 170+10 back, the second
    // takes it off again and returns the 150 set at the start.
    History().Undo();
    EXPECT_EQ(Mu0Formula(), Typed("170+10"));
    History().Undo();
    EXPECT_EQ(Mu0().GetNumericValue(), 150);
    EXPECT_TRUE(alerts.alerts.empty());
}
