// The Measures and Properties panels in an inspector window, and the inspector's formula,
// caption and context-menu handling: a collection with two measures shown, typed into,
// renamed, made, deleted and undone; measure and attribute formulas cleared and cut through
// the formula items; a graph's properties; Use As Caption of the cases table.
#include "vl_CMeasuresPanelModel.h"

#include "vl_AttributePanelsTestSupport.h"

#include "qel_CMenu.h"
#include "qel_CSystemEvent.h"
#include "qel_CTabView.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableView.h"
#include "qel_CUndoHistory.h"
#include "qel_MEventHandler.h"
#include "qel_PixelTestSupport.h"
#include "qel_UMFSClipboard.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeTableLayout.h"
#include "vl_CAttributeTableModel.h"
#include "vl_CCasesPanelModel.h"
#include "vl_CCasesPanelView.h"
#include "vl_CCollectionAppearances.h"
#include "vl_CCollectionContent.h"
#include "vl_CComplexThing.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CFormulaValue.h"
#include "vl_CGraphContent.h"
#include "vl_CGraphLayout.h"
#include "vl_CInspectAttrHandler.h"
#include "vl_CInspectEditFormulaHdlr.h"
#include "vl_CInspectorColumnLayout.h"
#include "vl_CNamespace.h"
#include "vl_CObjAttributeTableModel.h"
#include "vl_CObjInspectTableLayout.h"
#include "vl_CObjectPanelModel.h"
#include "vl_COperand.h"
#include "vl_COperandList.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_TestClipboard.h"
#include "vl_UStdColors.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int32_t kClearFormula = 7167;
constexpr int32_t kCutFormula = 7165;

class VlMeasuresPanel : public VlAttributePanels {
protected:
    void SetUp() override
    {
        VlAttributePanels::SetUp();
        vl_CollectionTest::RegisterFunctions();
        // "mean_height" = mean(height) (30 over the five cases), "k" = 3 typed.
        vl_CAttributeReference mean;
        Measures().AddAttribute(mean, "mean_height", 0);
        Measures().SetAttributeFormula(mean, vl_CollectionTest::TypedFormula("mean(height)"));
        vl_CAttributeReference k;
        Measures().AddAttribute(k, "k", 0);
        vl_CDataElement three;
        three.SetReal(3);
        Measures().SetValue(k, three);
        // The panels' and the formula items' texts together: a scope replaces the lists
        // installed before it.
        texts.emplace(std::initializer_list<int16_t>{1088, 1090, 1092, 641, 644, 514, 519, 132, 704, 576, 1169, 1170, 1408},
                      std::initializer_list<int32_t>{21506});
    }
    vl_CComplexThing& Measures() const { return *Heights().GetThing(); }
    vl_CAttributeReference FindMeasure(const char* name) const
    {
        vl_CAttributeReference ref;
        Measures().FindAttribute(name, ref, false);
        return ref;
    }
    // The measures' names and values as "name=value", and ":=formula" where they have one.
    std::vector<std::string> Listing() const
    {
        std::vector<std::string> out;
        for (auto it = Measures().GetAttributeList().Begin(); it != Measures().GetAttributeList().End(); ++it) {
            if (((*it)->GetFlags() & vl_CAttribute::kStandard) != 0)
                continue;
            const vl_CAttributeReference ref(&Measures().GetAttributeList(), *it);
            std::string row(ref.GetName());
            if (const vl_CFormula* formula = (*it)->GetFormulaConst(); formula != nullptr && !formula->IsEmpty())
                row += ":=" + std::string(formula->GetShownText());
            else if (const double x = Measures().GetNumber(ref); std::isfinite(x))
                row += "=" + std::to_string(static_cast<int>(x));
            else
                row += "=?";
            out.push_back(row);
        }
        return out;
    }
    // The table's rows as "name|value|formula".
    static std::vector<std::string> Rows(const vl_CInspectorTableLayout& layout)
    {
        std::vector<std::string> rows;
        for (int32_t row = 0; row < layout.GetRowCount(); ++row) {
            const vl_CFormula* formula = layout.GetCellFormula(qel_STableCell(2, row));
            rows.push_back(std::string(layout.GetCellText(qel_STableCell(0, row))) + "|" +
                           std::string(layout.GetCellText(qel_STableCell(1, row))) + "|" +
                           (formula != nullptr ? std::string(formula->GetShownText()) : std::string()));
        }
        return rows;
    }
    vl_CAttributeTableLayout& Layout(vl_CMeasuresPanelView& view) const
    {
        return static_cast<vl_CAttributeTableLayout&>(*view.GetListView()->GetModel()->GetAttributeLayout());
    }
    static bool Obey(qel_MEventHandler& handler, int32_t command)
    {
        return DeliverCommand(&handler, qel_CMenuEvent(command, 0, 0, nullptr));
    }
    qel_MEventHandler& Frame() const
    {
        return *vl_UInspectorWindows::FindInspectorWindow(heights)->GetInspectorFrame();
    }

    std::optional<vl_CStringListsScope> texts;
};

// The second tab lists the collection's measures (not its built-in comment) with their
// values and formulas, over the "<new>" row, and the panel shows the measures' green under
// the table.
TEST_F(VlMeasuresPanel, ListsTheMeasuresInTheSecondTab)
{
    vl_CMeasuresPanelView& view = Open<vl_CMeasuresPanelView>(qel_FourChar("MsPn"));
    EXPECT_EQ(TabView().GetTabControl()->GetTab(1).label, "Measures");
    vl_CAttributeTableLayout& layout = Layout(view);
    EXPECT_EQ(Rows(layout), (std::vector<std::string>{"mean_height|30|mean(height)", "k|3|", "<new>||"}));
    vl_CAttributeTableModel& table = static_cast<vl_CAttributeTableModel&>(*view.GetListView()->GetModel());
    EXPECT_TRUE(table.IsMeasuresTable());
    EXPECT_EQ(table.GetHeaderLayout()->GetCellText(qel_STableCell(0, 0)), qel_CString("Measure"));

    // A value typed into a case changes the measure's formula value.
    Heights().SetNumber(4, height, 100);
    EXPECT_EQ(Rows(layout)[0], "mean_height|40|mean(height)");

    CTestWindow& window = Host().Window();
    window.UpdateNow();
    const qel_CRect frame = view.GetFrameInCanvas();
    const qel_CColor green = qel_CColor::From8Bit(221, 232, 205);
    EXPECT_EQ(window.Port().GetPixel(static_cast<int32_t>(frame.left) + 10, static_cast<int32_t>(frame.bottom) - 5),
              green)
        << "the band under the table";
    EXPECT_EQ(window.Port().GetPixel(static_cast<int32_t>(frame.right) - 10, static_cast<int32_t>(frame.bottom) - 15),
              green);
}

// A collection without measures shows only the "<new>" row; the collection's data lock
// does not lock the measures.
TEST_F(VlMeasuresPanel, WithoutMeasuresOnlyTheNewRowAndNoLock)
{
    for (const char* name : {"mean_height", "k"}) {
        vl_CAttributeReference ref;
        ASSERT_TRUE(Measures().FindAttribute(name, ref, false));
        Measures().RemoveAttribute(ref);
    }
    Heights().SetLockFlags(vl_CCollection::kLockValuesFlag);
    vl_CMeasuresPanelView& view = Open<vl_CMeasuresPanelView>(qel_FourChar("MsPn"));
    vl_CAttributeTableLayout& layout = Layout(view);
    EXPECT_EQ(Rows(layout), (std::vector<std::string>{"<new>||"}));
    EXPECT_TRUE(layout.CanEditCell(qel_STableCell(0, 0)));
    layout.SetCellText(qel_STableCell(0, 0), "n");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"n=?"}));
}

// Typing into the table changes, renames and makes measures through commands of the
// collection's undo history.
TEST_F(VlMeasuresPanel, TypedValuesNamesAndNewMeasuresUndo)
{
    vl_CMeasuresPanelView& view = Open<vl_CMeasuresPanelView>(qel_FourChar("MsPn"));
    vl_CAttributeTableLayout& layout = Layout(view);
    qel_CUndoHistory& history = heights->GetUndoHistory();
    EXPECT_FALSE(layout.CanEditCell(qel_STableCell(1, 0))) << "a value computed by a formula";
    ASSERT_TRUE(layout.CanEditCell(qel_STableCell(1, 1)));

    layout.SetCellText(qel_STableCell(1, 1), "7");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"mean_height:=mean(height)", "k=7"}));
    layout.SetCellText(qel_STableCell(0, 1), "factor");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"mean_height:=mean(height)", "factor=7"}));
    layout.SetCellText(qel_STableCell(0, 2), "extra");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"mean_height:=mean(height)", "factor=7", "extra=?"}));
    EXPECT_EQ(Rows(layout).size(), 4u);

    history.Undo();
    EXPECT_EQ(Listing(), (std::vector<std::string>{"mean_height:=mean(height)", "factor=7"}));
    history.Undo();
    history.Undo();
    EXPECT_EQ(Listing(), (std::vector<std::string>{"mean_height:=mean(height)", "k=3"}));
    EXPECT_EQ(Rows(layout), (std::vector<std::string>{"mean_height|30|mean(height)", "k|3|", "<new>||"}));
    history.Redo();
    EXPECT_EQ(Listing(), (std::vector<std::string>{"mean_height:=mean(height)", "k=7"}));
}

// The Edit menu deletes the selected measures ("Measure" in its items) and undo brings them
// back in their place.
TEST_F(VlMeasuresPanel, EditMenuDeletesSelectedMeasures)
{
    vl_CMeasuresPanelView& view = Open<vl_CMeasuresPanelView>(qel_FourChar("MsPn"));
    vl_CAttributeTableLayout& layout = Layout(view);
    vl_CInspectAttrHandler handler(heights, &TabView());
    EXPECT_FALSE(handler.CanClear()) << "nothing selected";
    layout.SelectRow(0);
    ASSERT_TRUE(handler.CanClear());
    EXPECT_FALSE(handler.CanCopy()) << "measures are not copied";
    qel_CString noun;
    handler.GetItemName(kCommandClear, noun);
    EXPECT_EQ(noun, qel_CString("Measure"));
    handler.Clear();
    EXPECT_EQ(Listing(), (std::vector<std::string>{"k=3"}));
    EXPECT_EQ(Rows(layout), (std::vector<std::string>{"k|3|", "<new>||"}));
    heights->GetUndoHistory().Undo();
    EXPECT_EQ(Listing(), (std::vector<std::string>{"mean_height:=mean(height)", "k=3"}));
    EXPECT_EQ(Rows(layout)[0], "mean_height|30|mean(height)");
}

// The formula items act on the selected row's measure: Clear and Cut take the formula
// (leaving the last value) and undo gives it back; the "<new>" row and an unselected table
// offer nothing; a measure formula must be over aggregates.
TEST_F(VlMeasuresPanel, FormulaItemsActOnTheSelectedMeasure)
{
    vl_CMeasuresPanelView& view = Open<vl_CMeasuresPanelView>(qel_FourChar("MsPn"));
    vl_CAttributeTableLayout& layout = Layout(view);
    vl_CInspectEditFormulaHdlr handler(TabView());
    handler.PrepareTarget();
    EXPECT_FALSE(handler.CanEditFormula()) << "nothing selected";
    layout.SelectRow(2);
    handler.PrepareTarget();
    EXPECT_EQ(handler.GetTargetRow(), kTableNone) << "the <new> row";
    EXPECT_FALSE(handler.CanEditFormula());
    layout.ClearSelection();
    layout.SelectRow(0);
    handler.PrepareTarget();
    ASSERT_TRUE(handler.CanEditFormula());
    EXPECT_EQ(handler.GetFormula()->GetShownText(), qel_CString("mean(height)"));
    const qel_CString stored = handler.GetFormula()->GetText();
    qel_CString title;
    handler.GetEditorTitle(title);
    EXPECT_EQ(title, qel_CString("Formula for mean_height"));
    qel_CString prompt;
    handler.GetEditorPrompt(prompt);
    EXPECT_EQ(prompt, qel_CString("mean_height ="));

    // Through the inspector frame's own handler, as the menu delivers the command.
    EXPECT_TRUE(Obey(Frame(), kClearFormula));
    EXPECT_EQ(Listing()[0].rfind("mean_height=", 0), 0u) << Listing()[0];
    qel_CString undo;
    qel_CString redo;
    heights->GetUndoHistory().GetUndoRedoTexts(undo, redo);
    EXPECT_EQ(undo, qel_CString("&Undo Clear Formula"));
    heights->GetUndoHistory().Undo();
    EXPECT_EQ(Listing(), (std::vector<std::string>{"mean_height:=mean(height)", "k=3"}));
    EXPECT_EQ(Rows(layout)[0], "mean_height|30|mean(height)");

    CTestClipboard clipboard;
    EXPECT_TRUE(Obey(Frame(), kCutFormula));
    std::string cut;
    ASSERT_TRUE(qel_UMFSClipboard::ReadFormulaClipboard(cut));
    EXPECT_EQ(qel_CString(cut), stored);
    EXPECT_FALSE(Measures().AttributeHasFormula(FindMeasure("mean_height")));
    heights->GetUndoHistory().Undo();
    EXPECT_EQ(Listing()[0], "mean_height:=mean(height)");

    qel_CString message;
    handler.PrepareTarget();
    std::unique_ptr<vl_CFormula> perCase = vl_CollectionTest::TypedFormula("height + 1");
    perCase->SetNamespace(handler.GetNamespace());
    EXPECT_FALSE(handler.CheckFormula(*perCase, message)) << "a measure is over aggregates";
    EXPECT_EQ(message.rfind("Case attributes here must occur inside", 0), 0u) << message;
    std::unique_ptr<vl_CFormula> aggregate = vl_CollectionTest::TypedFormula("max(height) + 1");
    aggregate->SetNamespace(handler.GetNamespace());
    EXPECT_TRUE(handler.CheckFormula(*aggregate, message));
}

// In the cases table the formula items act on the selected attribute, as long as the
// collection's data are not locked; the case formula takes every formula.
TEST_F(VlMeasuresPanel, FormulaItemsOfTheCasesTableFollowTheLock)
{
    vl_CAttributeReference twice;
    Heights().AddAttribute(twice, "twice", 0);
    Heights().SetAttributeFormula(twice, vl_CollectionTest::TypedFormula("2 * height"));
    vl_CCasesPanelView& view = Open<vl_CCasesPanelView>(qel_FourChar("CsPn"));
    vl_CAttributeTableModel& table = view.GetPanelModel().GetTableModel();
    table.GetAttributeLayout()->SelectRow(1);
    vl_CInspectEditFormulaHdlr handler(TabView());
    handler.PrepareTarget();
    ASSERT_TRUE(handler.CanEditFormula());
    EXPECT_EQ(handler.GetFormula()->GetShownText(), vl_CollectionTest::TypedFormula("2 * height")->GetShownText());
    qel_CString message;
    std::unique_ptr<vl_CFormula> perCase = vl_CollectionTest::TypedFormula("height + 1");
    EXPECT_TRUE(handler.CheckFormula(*perCase, message));

    EXPECT_TRUE(Obey(Frame(), kClearFormula));
    EXPECT_FALSE(Heights().AttributeHasFormula(twice));
    heights->GetUndoHistory().Undo();
    EXPECT_TRUE(Heights().AttributeHasFormula(twice));
    EXPECT_EQ(Heights().GetNumber(2, twice), 60);

    Heights().SetLockFlags(vl_CCollection::kLockValuesFlag);
    handler.PrepareTarget();
    EXPECT_FALSE(handler.CanEditFormula()) << "locked data";
    EXPECT_FALSE(Obey(Frame(), kClearFormula));
    EXPECT_TRUE(Heights().AttributeHasFormula(twice));
}

// Use As Caption of the cases panel makes the selected attribute the collection's caption,
// in one undoable step; nothing is offered in another panel.
TEST_F(VlMeasuresPanel, UseAsCaptionSetsTheCaptionFormula)
{
    vl_CCasesPanelView& view = Open<vl_CCasesPanelView>(qel_FourChar("CsPn"));
    vl_CCollectionAppearances& appearances = heights->GetCollectionContent()->GetAppearances();
    const std::unique_ptr<vl_CFormula> before = appearances.GetCaptionFormula();
    const qel_CString old = before != nullptr ? before->GetShownText() : qel_CString();
    EXPECT_FALSE(Obey(TabView(), 7249)) << "nothing selected";
    view.GetPanelModel().GetTableModel().GetAttributeLayout()->SelectRow(0);
    EXPECT_TRUE(Obey(TabView(), 7249));
    std::unique_ptr<vl_CFormula> caption = appearances.GetCaptionFormula();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetShownText(), qel_CString("height"));
    heights->GetUndoHistory().Undo();
    caption = appearances.GetCaptionFormula();
    EXPECT_EQ(caption != nullptr ? caption->GetShownText() : qel_CString(), old);

    TabView().SelectTab(1);
    EXPECT_FALSE(Obey(TabView(), 7249)) << "the measures panel is current";
}

// A graph's inspector shows its properties in the Properties tab: names and values of its
// operands, a formula column for the one that takes a formula; typed values and cleared
// formulas undo; 'GObS' from the graph brings the tab forward.
class VlObjectPanel : public VlMeasuresPanel {
protected:
    void SetUp() override
    {
        VlMeasuresPanel::SetUp();
        vl_CGraphLayout& graphLayout = dynamic_cast<vl_CGraphContent&>(*graph->GetContent()).GetLayout();
        speed = std::make_unique<vl_COperand>("", "Speed", 3.0, 0, true);
        speed->SetEditable(true);
        graphLayout.GetOperandList().Add(*speed);
        std::unique_ptr<vl_CFormula> five = vl_CollectionTest::TypedFormula("2 + 3");
        scale = std::make_unique<vl_CFormulaValue>("", "Scale", *five);
        scale->SetAcceptsFormula(true);
        graphLayout.GetOperandList().Add(*scale);
    }
    void TearDown() override
    {
        VlMeasuresPanel::TearDown();
        vl_CGraphLayout& graphLayout = dynamic_cast<vl_CGraphContent&>(*graph->GetContent()).GetLayout();
        graphLayout.GetOperandList().Remove(*speed);
        graphLayout.GetOperandList().Remove(*scale);
    }
    vl_CObjectPanelView& OpenObject()
    {
        Inspect(*graph);
        vl_CInspectorTabView& tabs =
            *vl_UInspectorWindows::FindInspectorWindow(graph)->GetInspectorFrame()->GetTabView();
        tabs.SelectTab(tabs.GetTabCount() - 1);
        auto* view = dynamic_cast<vl_CObjectPanelView*>(tabs.GetCurrentPanelView());
        EXPECT_NE(view, nullptr);
        return *view;
    }
    std::unique_ptr<vl_COperand> speed;
    std::unique_ptr<vl_CFormulaValue> scale;
};

TEST_F(VlObjectPanel, ShowsTheGraphsPropertiesAndUndoesTheirChanges)
{
    vl_CObjectPanelView& view = OpenObject();
    vl_CInspectorTabView& tabs = *vl_UInspectorWindows::FindInspectorWindow(graph)->GetInspectorFrame()->GetTabView();
    EXPECT_EQ(tabs.GetTabControl()->GetTab(tabs.GetCurrentTab()).label, "Properties");
    auto& model = static_cast<vl_CObjAttributeTableModel&>(*view.GetModel());
    vl_CObjInspectTableLayout& layout = *model.GetObjectLayout();
    // The operands in their list's order (formula values first).
    EXPECT_EQ(Rows(layout), (std::vector<std::string>{"Scale|5|2+3", "Speed|3|"}));
    EXPECT_EQ(model.GetTable()->GetColumnCount(), 3);
    EXPECT_EQ(model.GetHeaderLayout()->GetCellText(qel_STableCell(0, 0)), qel_CString("Property"));

    layout.SetCellText(qel_STableCell(1, 1), "4");
    EXPECT_EQ(speed->GetValue().GetReal(), 4);
    graph->GetUndoHistory().Undo();
    EXPECT_EQ(speed->GetValue().GetReal(), 3);

    layout.SelectRow(0);
    vl_CInspectEditFormulaHdlr handler(tabs);
    handler.PrepareTarget();
    ASSERT_TRUE(handler.CanEditFormula());
    EXPECT_EQ(handler.GetFormula()->GetShownText(), qel_CString("2+3"));
    handler.ClearFormula(kClearFormula);
    EXPECT_FALSE(scale->HasFormula());
    graph->GetUndoHistory().Undo();
    ASSERT_TRUE(scale->HasFormula());
    EXPECT_EQ(Rows(layout)[0], "Scale|5|2+3");
    layout.ClearSelection();
    layout.SelectRow(1);
    handler.PrepareTarget();
    EXPECT_FALSE(handler.CanEditFormula()) << "Speed takes no formula";
}

// Without a property that takes a formula the table has two columns, the value column
// taking what the name column leaves of the page.
TEST_F(VlObjectPanel, WithoutFormulasTwoColumnsFillThePage)
{
    dynamic_cast<vl_CGraphContent&>(*graph->GetContent()).GetLayout().GetOperandList().Remove(*scale);
    vl_CObjectPanelView& view = OpenObject();
    auto& model = static_cast<vl_CObjAttributeTableModel&>(*view.GetModel());
    EXPECT_EQ(Rows(*model.GetObjectLayout()), (std::vector<std::string>{"Speed|3|"}));
    ASSERT_EQ(model.GetTable()->GetColumnCount(), 2);
    const qel_CTableGeometry& geometry = *model.GetTable()->GetGeometry();
    EXPECT_DOUBLE_EQ(geometry.GetTotalWidth(), view.GetLocalBounds().GetWidth());
    EXPECT_DOUBLE_EQ(geometry.GetColumnWidth(0), vl_CObjAttributeTableModel::kValueColumnWidth);

    // Drawn: the header row in the inspector's blue, the value cell white.
    CTestWindow& window = Host().Window();
    window.UpdateNow();
    const qel_CRect frame = view.GetFrameInCanvas();
    const int32_t valueX = static_cast<int32_t>(frame.left + geometry.GetColumnWidth(0)) + 20;
    EXPECT_EQ(window.Port().GetPixel(valueX, static_cast<int32_t>(frame.top) + 3), qel_CColor::From8Bit(205, 221, 232));
    EXPECT_EQ(window.Port().GetPixel(valueX, static_cast<int32_t>(frame.top) + 20 + 3),
              qel_CColor::From8Bit(255, 255, 255));
}

// The formula column comes and goes with the properties that can have a formula.
TEST_F(VlObjectPanel, TheFormulaColumnFollowsTheProperties)
{
    vl_CObjectPanelView& view = OpenObject();
    auto& model = static_cast<vl_CObjAttributeTableModel&>(*view.GetModel());
    ASSERT_EQ(model.GetTable()->GetColumnCount(), 3);
    vl_COperandList& operands = dynamic_cast<vl_CGraphContent&>(*graph->GetContent()).GetLayout().GetOperandList();
    operands.Remove(*scale);
    EXPECT_EQ(Rows(*model.GetObjectLayout()), (std::vector<std::string>{"Speed|3|"}));
    EXPECT_EQ(model.GetTable()->GetColumnCount(), 2);
    EXPECT_EQ(model.GetHeaderTable()->GetColumnCount(), 2);
    operands.Add(*scale);
    EXPECT_EQ(model.GetTable()->GetColumnCount(), 3);
    EXPECT_EQ(model.GetHeaderTable()->GetColumnCount(), 3);
}

TEST_F(VlObjectPanel, TheGraphsObjectNotificationShowsTheProperties)
{
    dynamic_cast<vl_CContent&>(*graph->GetContent()).SetSourceComponent(bdl_CComponentReference(heights));
    Inspect(*graph);
    vl_CInspectorTabView& tabs = *vl_UInspectorWindows::FindInspectorWindow(graph)->GetInspectorFrame()->GetTabView();
    ASSERT_EQ(tabs.GetTabCount(), 2);
    tabs.SelectTab(0);
    ASSERT_NE(dynamic_cast<vl_CCasesPanelView*>(tabs.GetCurrentPanelView()), nullptr);
    dynamic_cast<vl_CGraphContent&>(*graph->GetContent()).GetLayout().Notify(kNotifyShowObjectPanel);
    RunDeferredCallbacks();
    EXPECT_NE(dynamic_cast<vl_CObjectPanelView*>(
                  vl_UInspectorWindows::FindInspectorWindow(graph)->GetInspectorFrame()->GetTabView()->GetCurrentPanelView()),
              nullptr);
}

} // namespace
