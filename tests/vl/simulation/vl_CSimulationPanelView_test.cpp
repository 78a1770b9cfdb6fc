// The simulation panels: finding each by its model's class, their texts, the controls
// driving the model's settings (count, replacement, replacing existing cases, stop mode and
// its condition, animation, re-run), the controls following the model, the lock, and the
// scrambler's attribute menu.
#include "vl_CSimulationPanelView.h"

#include "vl_SimulationLayerTestSupport.h"

#include "../app/vl_MemoryPorts.h"
#include "../formulaeditor/views/vl_ScriptedFormulaEditor.h"
#include "qel_CButtonView.h"
#include "qel_CEditFieldView.h"
#include "qel_CEditView.h"
#include "qel_CMenu.h"
#include "qel_CPushButtonView.h"
#include "qel_CRadioClusterView.h"
#include "qel_CSpecialViews.h"
#include "qel_CStaticTextView.h"
#include "qel_CTextButtonView.h"
#include "qel_IconTestSupport.h"
#include "qel_PlainTextEngine.h"
#include "vl_CMeasuresModel.h"
#include "vl_CFormula.h"
#include "vl_CFormulaBarView.h"
#include "vl_CNamespace.h"
#include "vl_COriginViewCreator.h"
#include "vl_CSamplerModel.h"
#include "vl_CScramblerModel.h"
#include "vl_CSimulationSpec.h"

namespace {

class VlSimulationPanelView : public vl_CSimulationLayerTest {
protected:
    void SetUp() override
    {
        vl_CSimulationLayerTest::SetUp();
        lists.reset();
        lists.emplace(std::initializer_list<int16_t>{519, 1024, 1026});
        icons.source.known[qel_CPushButtonView::kNormalFaceIcon] = 0xC0C0C0;
        icons.source.known[qel_CPushButtonView::kPressedFaceIcon] = 0x808080;
        dice = &AddCollection("Dice", Range(10));
    }

    template <class Panel>
    Panel& MakePanel(vl_CCollectionOrigin& origin)
    {
        vl_COriginPanelView* made = vl_UOriginPanels::CreatePanelView(origin, &root, qel_CRect(0, 0, 270, 245));
        auto* panel = dynamic_cast<Panel*>(made);
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    // A click as the button reports it: a check box has toggled first.
    static void Click(qel_CButtonView& button)
    {
        if (button.Toggles())
            button.ToggleValue();
        qel_CButtonNotification click(button.GetViewID(), 0);
        button.Broadcast(click);
    }
    static void Type(qel_CEditFieldView& field, const char* text)
    {
        field.SetText(text);
        qel_CNotification accepted(kNotifyEditAccepted);
        field.Broadcast(accepted);
    }

    // The buttons' faces and the texts are drawn offscreen.
    vl_CMemoryPortFactory ports;
    CInstalledIconSource icons;
    // The fields edit through plain text.
    CPlainEngine engine;
    qel_CSuperView root{nullptr, qel_CRect(0, 0, 400, 400), 0};
    vl_CCollectionComponent* dice = nullptr;
};

} // namespace

// Each model's class finds its panel, titled for the kind; the collecting panels show the
// limit that ends a run whose condition never holds.
TEST_F(VlSimulationPanelView, FindsEachPanelTitledForItsKind)
{
    vl_CSamplerModel& sampler = Derive<vl_CSamplerModel>(*dice);
    vl_CMeasuresModel& measures = Derive<vl_CMeasuresModel>(*dice);
    vl_CScramblerModel& scrambler = Derive<vl_CScramblerModel>(*dice);
    const std::string limit =
        "A run until a condition stops after " + std::to_string(vl_CSimulationSpec::kConditionItemLimit) +
        " items if the condition never holds.";

    vl_CSamplePanelView& sample = MakePanel<vl_CSamplePanelView>(sampler);
    EXPECT_EQ(sample.GetRunButton()->GetTitle(), "Sample More Cases");
    EXPECT_EQ(sample.GetRerunBox()->GetTitle(), "Collect new sample when source changes");
    EXPECT_EQ(sample.GetReplacementBox()->GetTitle(), "With replacement");
    EXPECT_EQ(sample.GetAnimateBox()->GetTitle(), "Animation on");
    EXPECT_EQ(sample.GetReplaceBox()->GetTitle(), "Replace existing cases");
    EXPECT_EQ(sample.GetCountField()->GetLabel(), "cases");
    ASSERT_EQ(sample.GetStopModeCluster()->CountButtons(), 2);
    EXPECT_EQ(sample.GetStopModeCluster()->GetButton(1)->GetTitle(), "Until condition");
    EXPECT_EQ(sample.GetLimitNote()->GetText(), limit);

    vl_CCollectMeasuresPanelView& collect = MakePanel<vl_CCollectMeasuresPanelView>(measures);
    EXPECT_EQ(collect.GetRunButton()->GetTitle(), "Collect More Measures");
    EXPECT_EQ(collect.GetRerunBox()->GetTitle(), "Re-collect measures when source changes");
    EXPECT_EQ(collect.GetCountField()->GetLabel(), "measures");
    EXPECT_EQ(collect.GetStopModeCluster()->CountButtons(), 2);
    EXPECT_EQ(collect.GetLimitNote()->GetText(), limit);

    vl_CScramblerPanelView& scramble = MakePanel<vl_CScramblerPanelView>(scrambler);
    EXPECT_EQ(scramble.GetRunButton()->GetTitle(), "Scramble Attribute Values Again");
    EXPECT_EQ(scramble.GetRerunBox()->GetTitle(), "Re-scramble attribute values when source changes");
}

// The sample panel's controls set the settings; the run button runs it with the typed count.
TEST_F(VlSimulationPanelView, SampleControlsSetTheSettingsAndRun)
{
    vl_CCollectionComponent* made = nullptr;
    vl_CSamplerModel& sampler = Derive<vl_CSamplerModel>(*dice, &made);
    sampler.SetWithReplacement(false);
    vl_CSamplePanelView& panel = MakePanel<vl_CSamplePanelView>(sampler);
    EXPECT_FALSE(panel.GetReplacementBox()->GetValue()) << "loaded from the model";
    EXPECT_EQ(panel.GetCountField()->GetText(), std::to_string(sampler.GetCount()));

    Click(*panel.GetReplacementBox());
    EXPECT_TRUE(sampler.GetWithReplacement());
    Click(*panel.GetRerunBox());
    EXPECT_EQ(sampler.GetRerunOnSourceChange(), panel.GetRerunBox()->GetValue());
    const bool animate = sampler.GetAnimate();
    Click(*panel.GetAnimateBox());
    EXPECT_EQ(sampler.GetAnimate(), !animate);
    Click(*panel.GetAnimateBox());
    // Without a condition the until mode asks for one.
    CScriptedFormulaEditor editor;
    editor.script = {CScriptedFormulaEditor::Step::Type("x>2"), CScriptedFormulaEditor::Step::OK()};
    panel.GetStopModeCluster()->SetSelectedIndex(1);
    EXPECT_EQ(sampler.GetStopMode(), vl_CSimulationSpec::kStopOnCondition);
    panel.GetStopModeCluster()->SetSelectedIndex(0);
    EXPECT_EQ(sampler.GetStopMode(), vl_CSimulationSpec::kStopAtCount);

    // Typed but not accepted: the run button stores it first. With replacement, 12 of 10.
    panel.GetCountField()->SetText("12");
    Click(*panel.GetRunButton());
    EXPECT_EQ(sampler.GetCount(), 12);
    EXPECT_EQ(Cases(*made).GetCaseCount(), 12);
}

// Accepted typing in the count field: a whole number is stored, a negative one stores 0,
// anything else leaves the count; the field then shows the model's count.
TEST_F(VlSimulationPanelView, TypedCountsAreCheckedAndShownBack)
{
    vl_CMeasuresModel& measures = Derive<vl_CMeasuresModel>(*dice);
    measures.SetCount(40);
    vl_CCollectMeasuresPanelView& panel = MakePanel<vl_CCollectMeasuresPanelView>(measures);
    // Rows: a count, zero, a negative count, text, a fraction.
    struct SRow {
        const char* typed;
        int32_t count;
        const char* shown;
    };
    const SRow rows[] = {
        {"25", 25, "25"}, {"0", 0, "0"}, {"-3", 0, "0"}, {"many", 0, "0"}, {"7", 7, "7"}, {"2.5", 7, "7"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.typed);
        Type(*panel.GetCountField(), row.typed);
        EXPECT_EQ(measures.GetCount(), row.count);
        EXPECT_EQ(panel.GetCountField()->GetText(), row.shown);
    }
    // And the model's own changes reach the controls.
    measures.SetCount(99);
    EXPECT_EQ(panel.GetCountField()->GetText(), "99");
    measures.SetAnimate(!measures.GetAnimate());
    EXPECT_EQ(panel.GetAnimateBox()->GetValue(), measures.GetAnimate());
}

// Locking the collection disables each panel's run button at once and a click changes
// nothing; unlocking enables it again.
TEST_F(VlSimulationPanelView, TheLockDisablesTheRunButton)
{
    struct SRow {
        const char* name;
        vl_CSimulationPanelView* panel;
        vl_CCollectionComponent* made;
    };
    std::vector<SRow> rows;
    vl_CCollectionComponent* made = nullptr;
    rows.push_back({"sample", &MakePanel<vl_CSamplePanelView>(Derive<vl_CSamplerModel>(*dice, &made)), made});
    rows.push_back({"scramble", &MakePanel<vl_CScramblerPanelView>(Derive<vl_CScramblerModel>(*dice, &made)), made});
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CCollection& cases = Cases(*row.made);
        EXPECT_TRUE(row.panel->GetRunButton()->IsButtonEnabled());
        cases.SetLockFlags(vl_CCaseDataNode::kLockValues);
        EXPECT_FALSE(row.panel->GetRunButton()->IsButtonEnabled());
        Click(*row.panel->GetRunButton());
        EXPECT_EQ(cases.GetCaseCount(), 0);
        cases.SetLockFlags(0);
        EXPECT_TRUE(row.panel->GetRunButton()->IsButtonEnabled());
        Click(*row.panel->GetRunButton());
        EXPECT_EQ(cases.GetCaseCount(), 10);
    }
}

// The menu lists the scramblable attributes, each with its place among all of the source's
// attributes counted from 13308; choosing one makes it the scrambled one without a run, and
// the menu is filled again when the source's attributes change.
TEST_F(VlSimulationPanelView, ScramblerMenuListsTheScramblableAttributes)
{
    vl_CCollectionComponent& source = AddCollection("Trial");
    vl_CAttributeReference ref;
    Cases(source).AddAttribute(ref, "A", 0);
    Cases(source).AddAttribute(ref, "B", 0x01);
    Cases(source).AddAttribute(ref, "C", 0);
    Cases(source).InsertCases(0, 3, 0);
    vl_CCollectionComponent* made = nullptr;
    vl_CScramblerModel& scrambler = Derive<vl_CScramblerModel>(source, &made);
    scrambler.SetScrambledAttribute("A");
    vl_CScramblerPanelView& panel = MakePanel<vl_CScramblerPanelView>(scrambler);
    qel_CPopupMenu& menu = panel.GetAttributeMenu()->GetMenu();
    ASSERT_EQ(menu.CountItems(), 2);
    qel_CString text;
    menu.GetItemText(0, text);
    EXPECT_EQ(Text(text), "A");
    EXPECT_EQ(menu.GetItemCommand(0), 13308);
    menu.GetItemText(1, text);
    EXPECT_EQ(Text(text), "C");
    EXPECT_EQ(menu.GetItemCommand(1), 13310);
    EXPECT_EQ(panel.GetAttributeMenu()->GetCurrentText(), "A");

    panel.GetAttributeMenu()->SetCurrentText("C");
    EXPECT_EQ(scrambler.GetScrambledAttribute(), "C");
    EXPECT_EQ(Cases(*made).GetCaseCount(), 0) << "no run";

    // The source loses the attribute: the model chooses again and the menu follows.
    vl_CAttributeReference c;
    ASSERT_TRUE(Cases(source).FindAttribute("C", c, false));
    Cases(source).RemoveAttribute(c);
    ASSERT_EQ(scrambler.GetScrambledAttribute(), "A");
    ASSERT_EQ(menu.CountItems(), 1);
    menu.GetItemText(0, text);
    EXPECT_EQ(Text(text), "A");
    EXPECT_EQ(panel.GetAttributeMenu()->GetCurrentText(), "A");
}

// The "Replace existing cases" box shows and sets the origin's option: a sample replaces its
// cases by default; with the box off each run adds to them. A measures collection keeps
// them from the start.
TEST_F(VlSimulationPanelView, ReplaceBoxSetsWhetherRunsKeepTheCases)
{
    vl_CCollectionComponent* made = nullptr;
    vl_CSamplerModel& sampler = Derive<vl_CSamplerModel>(*dice, &made);
    sampler.SetCount(3);
    sampler.SetAnimate(false);
    vl_CSamplePanelView& panel = MakePanel<vl_CSamplePanelView>(sampler);
    EXPECT_TRUE(panel.GetReplaceBox()->GetValue());
    Click(*panel.GetRunButton());
    Click(*panel.GetRunButton());
    EXPECT_EQ(Cases(*made).GetCaseCount(), 3);

    Click(*panel.GetReplaceBox());
    EXPECT_FALSE(sampler.GetReplaceExistingCases());
    Click(*panel.GetRunButton());
    EXPECT_EQ(Cases(*made).GetCaseCount(), 6);
    Click(*panel.GetReplaceBox());
    EXPECT_TRUE(sampler.GetReplaceExistingCases());

    vl_CCollectMeasuresPanelView& measures = MakePanel<vl_CCollectMeasuresPanelView>(Derive<vl_CMeasuresModel>(*dice));
    EXPECT_FALSE(measures.GetReplaceBox()->GetValue());
}

// Choosing "Until condition" without a condition opens the editor titled "Until
// Condition": an accepted formula becomes the condition and the bar shows it; cancelling
// with the condition still empty sets the mode back to the count. With a condition, the
// mode is chosen without the editor; the bar's command chooses the mode and edits it.
TEST_F(VlSimulationPanelView, UntilModeAsksForItsCondition)
{
    using Step = CScriptedFormulaEditor::Step;
    CScriptedFormulaEditor editor;
    vl_CSamplerModel& sampler = Derive<vl_CSamplerModel>(*dice);
    vl_CSamplePanelView& panel = MakePanel<vl_CSamplePanelView>(sampler);
    qel_CRadioClusterView& mode = *panel.GetStopModeCluster();

    editor.script = {Step::Cancel()};
    mode.SetSelectedIndex(1);
    ASSERT_EQ(editor.runs.size(), 1u);
    EXPECT_EQ(editor.runs[0].title, "Until Condition");
    EXPECT_EQ(mode.GetSelectedIndex(), 0);
    EXPECT_EQ(sampler.GetStopMode(), vl_CSimulationSpec::kStopAtCount);

    editor.script = {Step::Type("x>5"), Step::OK()};
    mode.SetSelectedIndex(1);
    ASSERT_EQ(editor.runs.size(), 2u);
    EXPECT_EQ(mode.GetSelectedIndex(), 1);
    EXPECT_EQ(sampler.GetStopMode(), vl_CSimulationSpec::kStopOnCondition);
    vl_CFormula condition;
    sampler.GetCondition(condition);
    const std::string stored = Text(condition.GetText());
    EXPECT_NE(stored.find("greaterthan"), std::string::npos) << stored;
    EXPECT_EQ(Text(panel.GetConditionBar()->GetFormula().GetText()), stored);

    // Back to the count and to the condition again: no editor this time.
    mode.SetSelectedIndex(0);
    mode.SetSelectedIndex(1);
    EXPECT_EQ(editor.runs.size(), 2u);
    EXPECT_EQ(sampler.GetStopMode(), vl_CSimulationSpec::kStopOnCondition);

    // The bar's command from the count mode: the until mode, and the editor on the formula;
    // cancelling keeps the formula and the mode.
    mode.SetSelectedIndex(0);
    editor.script = {Step::Cancel()};
    panel.EditCondition();
    ASSERT_EQ(editor.runs.size(), 3u);
    EXPECT_EQ(editor.runs[2].openedText, stored);
    EXPECT_EQ(mode.GetSelectedIndex(), 1);
    EXPECT_EQ(sampler.GetStopMode(), vl_CSimulationSpec::kStopOnCondition);

    // A condition emptied in the editor sets the mode back.
    editor.script = {Step::Type(""), Step::OK()};
    panel.EditCondition();
    EXPECT_EQ(mode.GetSelectedIndex(), 0);
    EXPECT_EQ(sampler.GetStopMode(), vl_CSimulationSpec::kStopAtCount);
}
