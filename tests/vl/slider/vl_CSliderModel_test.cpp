// The slider model as formulas, views and the inspector meet it: a global name that
// formulas use, unique without regard to case, restricted to multiples, following its axis,
// and playing by animation or by re-evaluating its formula on the idle-task list.
#include "vl_CSliderModel.h"

#include "qel_CTask.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CFormula.h"
#include "vl_CFormulaValue.h"
#include "vl_COperandList.h"
#include "vl_COperandThing.h"
#include "vl_CValueAnimator.h"
#include "vl_NotificationRecorder.h"
#include "vl_TallyFunction.h"
#include "vl_ValueObjectTestSupport.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using vl_ValueObjectTest::GlobalFormulaValue;

class VlSliderModel : public vl_ValueObjectTest::CValueObjectTest {
protected:
    // A slider as its content makes it: built, initialised and on the page.
    std::unique_ptr<vl_CSliderModel> PlaceSlider()
    {
        auto slider = std::make_unique<vl_CSliderModel>(&document);
        slider->Initialize();
        slider->RegisterGlobal();
        return slider;
    }
    static std::string NameOf(const vl_CValueObjectModel& model) { return std::string(model.GetFormulaValue().GetName()); }
    static void SetFormula(vl_CSliderModel& slider, const std::string& typed)
    {
        vl_CFormula formula(slider.MakeNamespace());
        formula.TypeTextClassic(typed);
        slider.SetFormula(0, formula, false);
    }
    static void ClearFormula(vl_CSliderModel& slider) { slider.SetFormula(0, vl_CFormula(), false); }
};

TEST_F(VlSliderModel, NewSliderIsV1HoldingFiveOnZeroToTen)
{
    auto slider = PlaceSlider();
    EXPECT_EQ(NameOf(*slider), "V1");
    EXPECT_EQ(slider->GetValue(), 5);
    EXPECT_EQ(slider->GetLinearAxis().GetLowerBound(), 0);
    EXPECT_EQ(slider->GetLinearAxis().GetUpperBound(), 10);
    EXPECT_TRUE(slider->GetMultiplesOperand().IsEmpty());
    EXPECT_TRUE(slider->GetMaxUpdatesOperand().IsEmpty());
    EXPECT_EQ(slider->GetUpdateInterval(), 0);
    EXPECT_TRUE(slider->CanDrag());
    EXPECT_FALSE(slider->IsRunning());
    EXPECT_EQ(document.scope->FindValueByName("v1"), &slider->GetFormulaValue());

    // The inspector's properties: the value, the rate, the bounds, the restriction and the
    // reverse flag, the bounds and the flag marked for their groups.
    const vl_COperandList& list = slider->GetOperandList();
    EXPECT_EQ(list.GetCount(), 6);
    for (const char* name : {"V1", "Max_updates_per_second", "Lower_bound", "Upper_bound",
                             "Restrict_to_multiples_of", "Reverse_scale"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(list.FindOperand(name, true), nullptr);
    }
    EXPECT_EQ(slider->GetOperandCategory(slider->GetLinearAxis().GetLowerOperand()), 2);
    EXPECT_EQ(slider->GetOperandCategory(slider->GetLinearAxis().GetReverseScaleOperand()), 5);
    EXPECT_EQ(slider->GetOperandCategory(slider->GetFormulaValue()), 0);
    EXPECT_TRUE(slider->GetThing().IsMainValue("V1"));
}

TEST_F(VlSliderModel, FormulaUsingTheNameFollowsTheValue)
{
    auto slider = PlaceSlider();
    auto level = GlobalFormulaValue(document, "V1*2");
    EXPECT_DOUBLE_EQ(level->GetNumericValue(), 10);

    slider->SetValueChecked(3.5);
    EXPECT_DOUBLE_EQ(level->GetNumericValue(), 7);
    // Another letter case names the same value.
    auto shouted = GlobalFormulaValue(document, "v1+1");
    EXPECT_DOUBLE_EQ(shouted->GetNumericValue(), 4.5);

    // Off the page the name no longer resolves; changes reach no formula.
    slider->UnregisterGlobal();
    EXPECT_EQ(document.scope->FindValueByName("V1"), nullptr);
    slider->SetValueChecked(1);
    EXPECT_NE(level->GetNumericValue(), 2);
}

// Names the document holds already, and the name a new slider takes.
TEST_F(VlSliderModel, NewNamesAreUniqueWithoutRegardToCase)
{
    const struct {
        const char* name;
        std::vector<std::string> taken;
        const char* expected;
    } rows[] = {
        {"empty document", {}, "V1"},
        {"same name", {"V1"}, "V2"},
        {"other case", {"v1"}, "V2"},
        {"run of names", {"V1", "v2", "V3"}, "V4"},
        {"gap", {"V2"}, "V1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        vl_ValueObjectTest::CDocument other(4200);
        vl_CGlobalValueScopeLookup::Instance().BindKey(&other, other.GetOwnerID());
        std::vector<std::unique_ptr<vl_COperand>> values;
        for (const std::string& name : row.taken) {
            values.push_back(std::make_unique<vl_COperand>("", name, 1.0));
            other.scope->AddValue(*values.back());
        }
        vl_CSliderModel slider(&other);
        EXPECT_EQ(NameOf(slider), row.expected);
    }
    // Two sliders placed one after the other.
    auto first = PlaceSlider();
    auto second = PlaceSlider();
    EXPECT_EQ(NameOf(*first), "V1");
    EXPECT_EQ(NameOf(*second), "V2");
}

// Non-finite numbers are refused, and the views hear the old value again.
TEST_F(VlSliderModel, NonFiniteValueIsRefused)
{
    auto slider = PlaceSlider();
    vl_CNotificationRecorder heard(&slider->GetFormulaValue(), {"NVvc"});
    for (const double x : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(x);
        heard.Clear();
        slider->SetValueChecked(x);
        EXPECT_EQ(slider->GetValue(), 5);
        EXPECT_EQ(heard.log, std::vector<std::string>{"NVvc"});
    }
}

// RoundToRestriction over (restriction, bounds, x, keepInBounds): inside, above and below
// the bounds, a restriction with no multiple inside them, and none at all.
TEST_F(VlSliderModel, RoundsToMultiplesInsideTheBounds)
{
    const struct {
        const char* name;
        double multiple;  // 0: none
        double lower, upper, x;
        bool keep;
        double expected;
    } rows[] = {
        {"half inside", 0.5, 0, 10, 3.26, true, 3.5},
        {"half above", 0.5, 0, 10, 10.3, true, 10.0},
        {"half above, bounds free", 0.5, 0, 10, 10.3, false, 10.5},
        {"half away from zero", 0.5, -10, 10, -3.25, true, -3.5},
        {"three above", 3, 1, 10, 10.4, true, 9},
        {"three below", 3, 1, 10, 0.2, true, 3},
        {"five, none inside", 5, 1, 4, 2, true, 0},
        {"five, none inside, up", 5, 1, 4, 3, true, 5},
        {"no restriction", 0, 0, 10, 3.26, true, 3.26},
    };
    auto slider = PlaceSlider();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        slider->GetLinearAxis().SetBoundsSilently(row.lower, row.upper);
        if (row.multiple > 0)
            slider->GetMultiplesOperand().SetNumericValue(row.multiple);
        else
            slider->GetMultiplesOperand().SetValue(vl_CDataElement());
        EXPECT_DOUBLE_EQ(slider->RoundToRestriction(row.x, row.keep), row.expected);
    }
}

TEST_F(VlSliderModel, RestrictionHoldsTheValueToMultiples)
{
    auto slider = PlaceSlider();
    auto level = GlobalFormulaValue(document, "V1*10");
    slider->SetValueChecked(3.26);
    slider->GetMultiplesOperand().SetNumericValue(0.5);
    EXPECT_DOUBLE_EQ(slider->GetValue(), 3.5);
    EXPECT_DOUBLE_EQ(level->GetNumericValue(), 35);
    slider->SetValueChecked(7.3);
    EXPECT_DOUBLE_EQ(slider->GetValue(), 7.5);
    EXPECT_DOUBLE_EQ(level->GetNumericValue(), 75);

    // Only numbers above zero restrict; anything else empties the restriction.
    for (const double bad : {0.0, -2.0}) {
        SCOPED_TRACE(bad);
        slider->GetMultiplesOperand().SetNumericValue(0.5);
        slider->GetMultiplesOperand().SetNumericValue(bad);
        EXPECT_TRUE(slider->GetMultiplesOperand().IsEmpty());
        slider->SetValueChecked(7.3);
        EXPECT_DOUBLE_EQ(slider->GetValue(), 7.3);
    }
}

TEST_F(VlSliderModel, NewBoundsBringAnOutsideValueToTheirMiddle)
{
    auto slider = PlaceSlider();
    slider->SetValueChecked(7);
    slider->GetLinearAxis().SetBoundsSilently(2, 4);
    EXPECT_DOUBLE_EQ(slider->GetValue(), 3);
    // A value inside the new bounds stays.
    slider->SetValueChecked(3.5);
    slider->GetLinearAxis().SetBoundsSilently(0, 10);
    EXPECT_DOUBLE_EQ(slider->GetValue(), 3.5);
    // A formula's value is the formula's.
    SetFormula(*slider, "8");
    slider->GetLinearAxis().SetBoundsSilently(0, 5);
    EXPECT_DOUBLE_EQ(slider->GetValue(), 8);
}

TEST_F(VlSliderModel, RemembersTheDirectionOfTheLastChange)
{
    auto slider = PlaceSlider();
    vl_CNotificationRecorder heard(slider.get(), {"AxBF", "NVvc"});
    // The first change has nothing to compare with: it counts as going down.
    slider->SetValueChecked(6);
    EXPECT_FALSE(slider->IsIncreasing());
    slider->SetValueChecked(7);
    EXPECT_TRUE(slider->IsIncreasing());
    slider->SetValueChecked(2);
    EXPECT_FALSE(slider->IsIncreasing());
    EXPECT_EQ(heard.log, (std::vector<std::string>{"AxBF", "NVvc", "AxBF", "NVvc", "AxBF", "NVvc"}));
    // An equal value passes nothing on.
    heard.Clear();
    slider->SetValueChecked(2);
    EXPECT_TRUE(heard.log.empty());
}

TEST_F(VlSliderModel, PlayingAnimatesATickPerPixelEveryFiftyMilliseconds)
{
    auto slider = PlaceSlider();
    // The tick interval of 0..10 is 1, at 20 pixels per interval: 0.05 a step. A new
    // slider has not moved yet and plays downward.
    ASSERT_DOUBLE_EQ(slider->GetLinearAxis().GetTickInterval(), 1);
    vl_CNotificationRecorder heard(slider.get(), {"USCh"});
    slider->StartAnimation();
    EXPECT_TRUE(slider->IsRunning());
    EXPECT_EQ(heard.log, std::vector<std::string>{"USCh"});
    const struct {
        double after;
        double value;
    } ticks[] = {{0, 4.95}, {49, 4.95}, {1, 4.9}, {50, 4.85}, {20, 4.85}, {30, 4.8}};
    for (const auto& tick : ticks) {
        RunIdleAfter(tick.after);
        EXPECT_NEAR(slider->GetValue(), tick.value, 1e-12);
    }
    // Finer ticks on the screen make finer steps.
    slider->SetPixelsPerInterval(40);
    RunIdleAfter(50);
    EXPECT_NEAR(slider->GetValue(), 4.775, 1e-12);

    slider->StopAnimation();
    EXPECT_FALSE(slider->IsRunning());
    EXPECT_EQ(qel_CIdleTaskList::Instance().CountTasks(), 0);
    RunIdleAfter(100);
    EXPECT_NEAR(slider->GetValue(), 4.775, 1e-12);
}

TEST_F(VlSliderModel, PlayingGoesOnInTheDirectionOfTheLastDrag)
{
    auto slider = PlaceSlider();
    slider->SetValueChecked(4);
    slider->SetValueChecked(6);
    slider->StartAnimation();
    RunIdleAfter(0);
    EXPECT_NEAR(slider->GetValue(), 6.05, 1e-12);
    slider->StopAnimation();

    slider->SetValueChecked(3);
    slider->StartAnimation();
    RunIdleAfter(100);
    EXPECT_NEAR(slider->GetValue(), 2.95, 1e-12);
}

TEST_F(VlSliderModel, AnimationStepsByTheRestrictionAtTheChosenRate)
{
    auto slider = PlaceSlider();
    slider->GetMultiplesOperand().SetNumericValue(2);
    slider->GetMaxUpdatesOperand().SetNumericValue(4);
    slider->SetValueChecked(4);
    slider->SetValueChecked(6);
    slider->StartAnimation();
    ASSERT_NE(slider->GetAnimator(), nullptr);
    EXPECT_DOUBLE_EQ(slider->GetAnimator()->GetInterval(), 250);
    RunIdleAfter(0);
    EXPECT_DOUBLE_EQ(slider->GetValue(), 8);
    RunIdleAfter(249);
    EXPECT_DOUBLE_EQ(slider->GetValue(), 8);
    // 8 + 2 reaches the upper bound: the step turns first.
    RunIdleAfter(1);
    EXPECT_DOUBLE_EQ(slider->GetValue(), 6);
    // It keeps going down after the turn, and turns again before the lower bound.
    for (const double expected : {4, 2, 4, 6, 8, 6}) {
        RunIdleAfter(250);
        EXPECT_DOUBLE_EQ(slider->GetValue(), expected);
    }
    // A faster rate than the animator's floor is held at 50 ms.
    slider->GetMaxUpdatesOperand().SetNumericValue(100);
    EXPECT_DOUBLE_EQ(slider->GetAnimator()->GetInterval(), 50);
}

// Pressing play twice, or starting the updates twice, leaves one task, and none outlives
// the slider.
TEST_F(VlSliderModel, SecondStartReplacesTheRunningTask)
{
    auto slider = PlaceSlider();
    slider->StartAnimation();
    slider->StartAnimation();
    slider->StartUpdating();
    slider->StartUpdating();
    EXPECT_EQ(qel_CIdleTaskList::Instance().CountTasks(), 2);
    RunIdleAfter(0);
    EXPECT_NEAR(slider->GetValue(), 4.95, 1e-12);
    slider.reset();
    EXPECT_EQ(qel_CIdleTaskList::Instance().CountTasks(), 0);
    RunIdleAfter(100);
}

TEST_F(VlSliderModel, AFormulaTurnsAnimationIntoUpdatesAndBack)
{
    auto slider = PlaceSlider();
    slider->GetMaxUpdatesOperand().SetNumericValue(4);
    slider->StartAnimation();
    vl_TestSupport::TallyCalls() = 0;
    SetFormula(*slider, "tally(7)");
    EXPECT_EQ(slider->GetAnimator(), nullptr);
    ASSERT_NE(slider->GetUpdateTask(), nullptr);
    EXPECT_DOUBLE_EQ(slider->GetUpdateTask()->GetInterval(), 250);
    EXPECT_FALSE(slider->CanDrag());
    EXPECT_DOUBLE_EQ(slider->GetValue(), 7);

    // Each due run evaluates the formula once.
    vl_TestSupport::TallyCalls() = 0;
    RunIdleAfter(0);
    RunIdleAfter(100);
    RunIdleAfter(150);
    EXPECT_EQ(vl_TestSupport::TallyCalls(), 2);

    // Without the formula it animates again.
    ClearFormula(*slider);
    EXPECT_EQ(slider->GetUpdateTask(), nullptr);
    EXPECT_NE(slider->GetAnimator(), nullptr);
    EXPECT_TRUE(slider->CanDrag());
}

TEST_F(VlSliderModel, AFormulaStopsAnAnimationWithoutRate)
{
    auto slider = PlaceSlider();
    slider->StartAnimation();
    SetFormula(*slider, "3");
    EXPECT_FALSE(slider->IsRunning());
    EXPECT_EQ(qel_CIdleTaskList::Instance().CountTasks(), 0);
}

TEST_F(VlSliderModel, RunOnceIfNoRateEndsTheTaskWithoutRate)
{
    auto slider = PlaceSlider();
    SetFormula(*slider, "tally(2)");
    slider->StartUpdating();
    vl_TestSupport::TallyCalls() = 0;
    EXPECT_TRUE(slider->RunOnceIfNoRate());
    EXPECT_EQ(vl_TestSupport::TallyCalls(), 1);
    EXPECT_EQ(slider->GetUpdateTask(), nullptr);
    EXPECT_FALSE(slider->IsRunning());

    slider->GetMaxUpdatesOperand().SetNumericValue(2);
    slider->StartUpdating();
    EXPECT_FALSE(slider->RunOnceIfNoRate());
    EXPECT_NE(slider->GetUpdateTask(), nullptr);
    EXPECT_DOUBLE_EQ(slider->GetUpdateTask()->GetInterval(), 500);
}

TEST_F(VlSliderModel, SourceChangesInABatchEvaluateTheFormulaOnce)
{
    vl_CollectionTest::CNode node(3);
    const vl_CAttributeReference x = node.Add("x", {1, 2, 3});
    auto slider = PlaceSlider();
    vl_CNotificationRecorder heard(slider.get(), {"Csin", "Csrm"});
    slider->SetSource(&node);
    EXPECT_EQ(heard.log, std::vector<std::string>{"Csin"});
    SetFormula(*slider, "tally(mean(x))");
    EXPECT_DOUBLE_EQ(slider->GetValue(), 2);

    vl_TestSupport::TallyCalls() = 0;
    node.SetNumber(0, x, 4);
    EXPECT_DOUBLE_EQ(slider->GetValue(), 3);
    EXPECT_EQ(vl_TestSupport::TallyCalls(), 1);

    vl_TestSupport::TallyCalls() = 0;
    node.BeginChangeBatch();
    node.SetNumber(1, x, 5);
    node.SetNumber(2, x, 6);
    EXPECT_TRUE(slider->IsUpdatePending());
    node.EndChangeBatch();
    EXPECT_FALSE(slider->IsUpdatePending());
    EXPECT_EQ(vl_TestSupport::TallyCalls(), 1);
    EXPECT_DOUBLE_EQ(slider->GetValue(), 5);

    // Without the source the formula sees only global names again.
    heard.Clear();
    slider->SetSource(nullptr);
    EXPECT_EQ(heard.log, std::vector<std::string>{"Csrm"});
    EXPECT_EQ(slider->GetThing().GetCaseDataNode(), nullptr);
}

TEST_F(VlSliderModel, SourceThatGoesAwayIsForgotten)
{
    auto slider = PlaceSlider();
    {
        vl_CollectionTest::CNode node(2);
        node.Add("x", {1, 3});
        slider->SetSource(&node);
        SetFormula(*slider, "mean(x)");
        EXPECT_DOUBLE_EQ(slider->GetValue(), 2);
    }
    EXPECT_EQ(slider->GetSource(), nullptr);
    EXPECT_EQ(slider->GetThing().GetCaseDataNode(), nullptr);
}

TEST_F(VlSliderModel, OffersItsFormulaToTheFormulaEditor)
{
    auto slider = PlaceSlider();
    EXPECT_EQ(slider->GetFormulaList(0), slider.get());
    EXPECT_EQ(slider->GetFormulaList(1), nullptr);
    EXPECT_FALSE(slider->IsNoneSelected());
    EXPECT_FALSE(slider->HasFormula());
    qel_CString text;
    slider->GetFormulaName(0, text);
    EXPECT_EQ(std::string(text), "Formula for V1");
    slider->GetFormulaPrompt(0, text);
    EXPECT_EQ(std::string(text), "V1 =");
    SetFormula(*slider, "1+1");
    EXPECT_TRUE(slider->HasFormula());
    EXPECT_EQ(slider->GetFormulaAt(0), slider->GetFormulaValue().GetFormula());
    EXPECT_DOUBLE_EQ(slider->GetValue(), 2);
}

} // namespace
