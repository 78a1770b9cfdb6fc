// The Cases, Display and Categories panels in an inspector window: stepping through the
// cases and the selected cases with the option key, the counter and the buttons' states,
// the case kept in the collection's state, a value typed through a command, the selection
// followed, the display table's first case, the category sets' page, and the Edit menu of
// the cases table.
#include "vl_CCasesPanelModel.h"

#include "vl_AttributePanelsTestSupport.h"

#include "qel_CIndexSet.h"
#include "qel_CPushButtonView.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableView.h"
#include "qel_CUndoHistory.h"
#include "vl_CAttribute.h"
#include "vl_CAttributePaneView.h"
#include "vl_CAttributeTableLayout.h"
#include "vl_CAttributeTableModel.h"
#include "vl_CCasesPanelView.h"
#include "qel_CSpecialViews.h"
#include "vl_CCategorizationCommands.h"
#include "vl_CCategorizationList.h"
#include "vl_CCategoryPanelModel.h"
#include "vl_CCategoryPanelView.h"
#include "vl_CCategoryTableModel.h"
#include "vl_CDisplayPanelModel.h"
#include "vl_CInspectAttrHandler.h"
#include "vl_CInspectCaseHandler.h"
#include "vl_UCasePanelBar.h"

namespace {

// Cases 1 and 3 of five are selected, so plain steps and option steps give different results. The
// rows form one walk: a row starts from the case the row before it left, so reordering or dropping
// one changes what the later rows should show.
TEST_F(VlAttributePanels, CasesPanelStepsThroughCasesAndSelectedCases)
{
    // Selecting comes before the panel is opened, because the opening itself has to pick the first
    // selected case. Without a selection the panel opens on case 0, as the next test shows.
    Heights().SelectCases(1, true, 1);
    Heights().SelectCases(3, true, 1);
    vl_CCasesPanelView& view = Open<vl_CCasesPanelView>(qel_FourChar("CsPn"));
    vl_CAttributeTableModel& table = view.GetPanelModel().GetTableModel();
    // The first selected case comes first.
    EXPECT_EQ(table.GetInspectedCaseIndex(), 1);
    EXPECT_EQ(view.GetCounterText(), qel_CString("2/5"));
    // Rows: the button, the option key, the case shown after, the buttons' states.
    struct SRow {
        const char* name;
        bool next;
        bool option;
        // Zero-based index, so 3 here reads as "4/5" in the counter.
        int32_t shown;
        // These follow the position among all cases, not the selection: at case 3 an option step
        // finds no later selected case, yet the next button stays enabled because case 4 exists.
        bool previousEnabled, nextEnabled;
    };
    const SRow rows[] = {
        {"next", true, false, 2, true, true},
        {"next selected", true, true, 3, true, true},
        {"no later selected case: stays", true, true, 3, true, true},
        {"next to the last", true, false, 4, true, false},
        {"at the end: stays", true, false, 4, true, false},
        {"previous selected", false, true, 3, true, true},
        {"previous selected again", false, true, 1, true, true},
        {"previous", false, false, 0, false, true},
        {"at the start: stays", false, false, 0, false, true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Press(row.next ? *view.GetNextButton() : *view.GetPreviousButton(), row.option);
        EXPECT_EQ(table.GetInspectedCaseIndex(), row.shown);
        // The collection's state has to follow along on the same press, also when the press moves
        // nothing.
        EXPECT_EQ(Kept(StateOf(*heights)), row.shown);
        EXPECT_EQ(view.GetCounterText(), qel_CString(std::to_string(row.shown + 1) + "/5"));
        EXPECT_EQ(view.GetPreviousButton()->IsButtonEnabled(), row.previousEnabled);
        EXPECT_EQ(view.GetNextButton()->IsButtonEnabled(), row.nextEnabled);
    }
    // The value row of the case shown.
    EXPECT_EQ(std::string(table.GetAttributeLayout()->GetCellText({1, 0})), "10");
}

// Selecting a case moves the panel to it, and the value then typed must land in that case. The
// case shown is therefore settled at 4 first, and the edit is checked in the collection's own
// data.
TEST_F(VlAttributePanels, CasesPanelFollowsTheSelectionAndTypesValuesUndoably)
{
    vl_CCasesPanelView& view = Open<vl_CCasesPanelView>(qel_FourChar("CsPn"));
    vl_CAttributeTableModel& table = view.GetPanelModel().GetTableModel();
    EXPECT_EQ(table.GetInspectedCaseIndex(), 0);
    Heights().SelectCases(4, true, 1);
    EXPECT_EQ(table.GetInspectedCaseIndex(), 4);
    Heights().ClearSelection();
    EXPECT_EQ(table.GetInspectedCaseIndex(), 4) << "clearing the selection leaves the case alone";

    // Column 1 is the value column and row 0 the height attribute. With case 4 shown, the text
    // replaces 50, and the document's undo history brings 50 back and then 99 again.
    table.GetAttributeLayout()->SetCellText({1, 0}, "99");
    EXPECT_EQ(Heights().GetNumber(4, height), 99);
    heights->GetUndoHistory().Undo();
    EXPECT_EQ(Heights().GetNumber(4, height), 50);
    heights->GetUndoHistory().Redo();
    EXPECT_EQ(Heights().GetNumber(4, height), 99);
}

// The handler deletes the case the panel shows, with no case selected.
TEST_F(VlAttributePanels, DeleteInspectedCaseFollowsTheCaseAndTheLock)
{
    vl_CCasesPanelView& view = Open<vl_CCasesPanelView>(qel_FourChar("CsPn"));
    // Stepping to case 1 first makes a wrong target visible: case 1 holds 20, and once it is gone
    // the 30 of case 2 moves up to index 1.
    Press(*view.GetNextButton(), false);
    vl_CInspectCaseHandler handler(view);
    ASSERT_TRUE(handler.CanDeleteInspectedCase());
    EXPECT_TRUE(handler.DeleteInspectedCase());
    EXPECT_EQ(Heights().GetCaseCount(), 4);
    EXPECT_EQ(Heights().GetNumber(1, height), 30);
    // Undo must put the case back at its old index with its value, not append it at the end.
    heights->GetUndoHistory().Undo();
    EXPECT_EQ(Heights().GetCaseCount(), 5);
    EXPECT_EQ(Heights().GetNumber(1, height), 20);
    // The same handler is asked again after the lock is set, so the lock has to be read at the
    // time of the call. The action refuses by itself, even if a caller skips the query.
    Heights().SetLockFlags(vl_CCollection::kLockValuesFlag);
    EXPECT_FALSE(handler.CanDeleteInspectedCase());
    EXPECT_FALSE(handler.DeleteInspectedCase());
}

// The cases go before the panel opens, so it starts with nothing to inspect. The counter must then
// show 0 for the position as well as for the total.
TEST_F(VlAttributePanels, AnEmptyCollectionShowsNoCase)
{
    Heights().RemoveCases(0, 5);
    vl_CCasesPanelView& view = Open<vl_CCasesPanelView>(qel_FourChar("CsPn"));
    EXPECT_EQ(view.GetCounterText(), qel_CString("0/0"));
    EXPECT_FALSE(view.GetPreviousButton()->IsButtonEnabled());
    EXPECT_FALSE(view.GetNextButton()->IsButtonEnabled());
    EXPECT_FALSE(vl_CInspectCaseHandler(view).CanDeleteInspectedCase());
}

TEST_F(VlAttributePanels, DetailsToggleShowsThePaneAndIsKept)
{
    vl_CCasesPanelView& view = Open<vl_CCasesPanelView>(qel_FourChar("CsPn"));
    // The pane is dereferenced from here on, so these two checks end the test instead of letting
    // it run into a null pointer.
    ASSERT_TRUE(view.AreDetailsAllowed());
    ASSERT_NE(view.GetPane(), nullptr);
    EXPECT_FALSE(view.GetPane()->IsShown());
    EXPECT_EQ(view.GetDetailsButton()->GetTitle(), qel_CString("Show Details"));
    view.ButtonClicked(vl_CCasesPanelView::kDetailsID, false);
    EXPECT_TRUE(view.GetPane()->IsShown());
    EXPECT_EQ(view.GetDetailsButton()->GetTitle(), qel_CString("Hide Details"));
    EXPECT_EQ(dynamic_cast<vl_CCollInspectorState&>(StateOf(*heights)).GetCasesFlag(), 1);
    // The divider stops 20 units from the top and the pane's height above the bar.
    const qel_CRect bounds = view.GetLocalBounds();
    view.MoveDivider(bounds.top);
    EXPECT_EQ(view.GetDividerBand().top, 20);
    // The band's bottom ends 39 units above the bar's top, since 42 is added on one side and 3 on
    // the other: a bar starting at 200 gives a band ending at 161.
    view.MoveDivider(bounds.bottom);
    EXPECT_EQ(view.GetDividerBand().bottom + 42, view.GetButtonBarBounds().top + 3);
}

// The popup must follow both the row selection and a later change of the attribute's set, with the
// panel open and no refresh called by the test.
TEST_F(VlAttributePanels, PaneShowsTheFirstSelectedAttributesSet)
{
    // The set must exist before it can be assigned by name, and both steps precede the opening of
    // the panel.
    Heights().GetCategorizations().NewCategorization("Size");
    (new vl_CAssignCategorizationCmd(heights, Heights(), height, "Size"))->Do(true);
    vl_CCasesPanelView& view = Open<vl_CCasesPanelView>(qel_FourChar("CsPn"));
    view.ButtonClicked(vl_CCasesPanelView::kDetailsID, false);
    vl_CAttributePaneView& pane = *view.GetPane();
    // No attribute selected: an empty popup.
    EXPECT_EQ(pane.GetPopup()->GetCurrentText(), qel_CString());
    view.GetPanelModel().GetTableModel().GetAttributeLayout()->SelectRow(0);
    EXPECT_EQ(pane.GetPopup()->GetCurrentText(), qel_CString("Size"));
    // "None", "Generate From Values", "Define New Category Set...", a separator, "Size".
    EXPECT_EQ(pane.GetPopup()->CountItems(), 5);
    vl_CAttributeReference current;
    EXPECT_TRUE(pane.GetCurrentAttribute(current));
    // The underlying attributes are compared, since the two references are separate objects.
    EXPECT_EQ(current.GetAttribute(), height.GetAttribute());
    // Taking the set away shows "None".
    (new vl_CAssignCategorizationCmd(heights, Heights(), height, ""))->Do(true);
    EXPECT_EQ(pane.GetPopup()->GetCurrentText(), qel_CString("None"));
}

TEST_F(VlAttributePanels, DisplayPanelShowsTheFirstCase)
{
    vl_CDisplayPanelView& view = Open<vl_CDisplayPanelView>(qel_FourChar("DsPn"));
    EXPECT_EQ(view.GetCounterText(), qel_CString("1/5"));
    EXPECT_FALSE(view.GetPreviousButton()->IsButtonEnabled());
    EXPECT_TRUE(view.GetNextButton()->IsButtonEnabled());
    Press(*view.GetNextButton(), false);
    EXPECT_EQ(view.GetCounterText(), qel_CString("2/5"));
}

// One set exists before the panel opens, yet two rows are expected, so the table has a row beyond
// the set made here.
TEST_F(VlAttributePanels, CategoryPanelShowsTheSetsAcrossTheWidth)
{
    vl_CCollection& collection = Heights();
    collection.GetCategorizations().NewCategorization("Size");
    vl_CCategoryPanelView& view = Open<vl_CCategoryPanelView>(qel_FourChar("CtPn"));
    ASSERT_NE(view.GetTableView(), nullptr);
    qel_CTable& table = *view.GetTableView()->GetTable();
    EXPECT_EQ(table.GetRowCount(), 2);
    // The last column reaches the panel's right edge; a band of 12 is left under the table.
    EXPECT_EQ(table.GetGeometry()->GetTotalWidth(), view.GetLocalBounds().GetWidth());
    // The table view's parent is measured, not the table view itself. A panel 200 high would have
    // it end at 188.
    const qel_CRect scroller = view.GetTableView()->GetSuperView()->GetFrameInSuper();
    EXPECT_EQ(scroller.bottom, view.GetLocalBounds().bottom - 12);
}

// The handler is made before anything is selected and kept throughout, so its answers must come
// from the selection and the lock as they are at each call.
TEST_F(VlAttributePanels, EditMenuCopiesAndDeletesSelectedAttributes)
{
    vl_CCasesPanelView& view = Open<vl_CCasesPanelView>(qel_FourChar("CsPn"));
    vl_CAttributeTableModel& table = view.GetPanelModel().GetTableModel();
    vl_CInspectAttrHandler handler(heights, &TabView());
    EXPECT_FALSE(handler.CanCopy()) << "nothing selected";
    EXPECT_FALSE(handler.CanClear());
    table.GetAttributeLayout()->SelectRow(0);
    EXPECT_TRUE(handler.CanCopy());
    EXPECT_TRUE(handler.CanClear());
    qel_CString noun;
    handler.GetItemName(kCommandCopy, noun);
    EXPECT_EQ(noun, qel_CString("Attribute"));
    handler.Clear();
    vl_CAttributeReference found;
    EXPECT_FALSE(Heights().FindAttribute("height", found, false));
    heights->GetUndoHistory().Undo();
    // The attribute is looked up again after the undo, and a failure stops the test because the
    // next line reads through the reference. Finding 30 in case 2 shows that the values came back
    // along with the name.
    ASSERT_TRUE(Heights().FindAttribute("height", found, false));
    EXPECT_EQ(Heights().GetNumber(2, found), 30);
    // A locked collection's panel is read-only.
    Heights().SetLockFlags(vl_CCollection::kLockValuesFlag);
    // Selecting the row again makes sure the refusal to clear comes from the lock and not from an
    // empty selection.
    table.GetAttributeLayout()->SelectRow(0);
    EXPECT_TRUE(handler.IsReadOnly());
    EXPECT_FALSE(handler.CanClear());
}

} // namespace
