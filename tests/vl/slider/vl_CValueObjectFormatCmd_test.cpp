// "Format Value...": the number format dialog's choice, the undoable format change, and
// what undo and redo give back.
#include "vl_CValueObjectFormatCmd.h"

#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CPropertyList.h"
#include "qel_CSystemEvent.h"
#include "qel_UFormatProperties.h"
#include "qel_HistoryOwner.h"
#include "vl_CSliderModel.h"
#include "vl_CValueObjectMenuH.h"
#include "vl_FakeNumberFormatDialog.h"
#include "vl_NotificationRecorder.h"
#include "vl_ValueObjectTestSupport.h"

#include <string>
#include <vector>

namespace {

namespace fmt = qel_UFormatProperties;

// Members are built in the order declared and destroyed in reverse, so the slider and target exist
// before the handler gets them and outlive it. The dialog is not passed to the handler: a test
// sets its answer first, then runs the command.
class VlValueObjectFormat : public vl_ValueObjectTest::CValueObjectTest {
protected:
    vl_CSliderModel slider{&document};
    CHistoryOwner target;
    vl_CFakeNumberFormatDialog dialog;
    vl_CValueObjectMenuH handler{nullptr, &target, slider};

    // True means the command was the handler's own, not that the format changed: a cancelled
    // dialog gives true as well.
    bool Choose()
    {
        return handler.ObeyCommand(qel_CMenuEvent(vl_CValueObjectMenuH::kFormatValueCommand, 0, 0, nullptr));
    }
};

TEST_F(VlValueObjectFormat, UndoRestoresFormatAndDigits)
{
    qel_CSimplePropertyList fixed;
    fmt::SetFormatBsFr(fixed, fmt::kNotationFixed);
    fmt::SetFormatDigits(fixed, 2);
    // Notation and digits both change, yet one "VOFc" is expected for the whole command.
    vl_CNotificationRecorder heard(&slider, {"VOFc"});
    (new vl_CValueObjectFormatCmd(&target, slider, fixed))->Do(true);
    EXPECT_EQ(fmt::GetFormatBsFr(slider.GetFormat()), fmt::kNotationFixed);
    EXPECT_EQ(slider.GetDigits(), 2);
    EXPECT_EQ(heard.log, std::vector<std::string>{"VOFc"});

    // The test does not delete the command it made with new: the history still undoes and redoes
    // it after Do has returned.
    ASSERT_TRUE(target.history.CanUndo());
    target.history.Undo();
    // The list had no notation before: none now either.
    EXPECT_EQ(slider.GetFormat().GetCount(), 0);
    EXPECT_EQ(slider.GetDigits(), fmt::kDefaultDigits);

    target.history.Redo();
    EXPECT_EQ(fmt::GetFormatDigits(slider.GetFormat()), 2);
    EXPECT_EQ(slider.GetDigits(), 2);
}

// The 4 is set on the model directly, not through a format list, so the command has to remember
// the digits as well as the list it replaces: 4, then 1, then 4 again.
TEST_F(VlValueObjectFormat, DigitsTheViewSetAreRestoredByUndo)
{
    slider.SetDigits(4);
    qel_CSimplePropertyList fixed;
    fmt::SetFormatDigits(fixed, 1);
    (new vl_CValueObjectFormatCmd(&target, slider, fixed))->Do(true);
    EXPECT_EQ(slider.GetDigits(), 1);
    target.history.Undo();
    EXPECT_EQ(slider.GetDigits(), 4);
}

// The dialog shows the model's format with the digits the value is shown with; its choice
// is one step.
TEST_F(VlValueObjectFormat, MenuRunsTheDialogAndRecordsTheChange)
{
    auto edit = std::make_unique<qel_CMenu>(3842, qel_CString("Slider"));
    edit->AppendItem("Format Value...", vl_CValueObjectMenuH::kFormatValueCommand);
    // Disabled first, so that the enabled state checked below can only come from UpdateMenus.
    edit->EnableItem(0, false);
    // Taken before the move, which leaves edit null and the bar owning the menu.
    qel_CMenu* menu = edit.get();
    qel_CMenuBar bar;
    bar.AppendMenu(std::move(edit));
    EXPECT_FALSE(handler.UpdateMenus(&bar, true));
    EXPECT_TRUE(menu->IsItemEnabled(0));

    slider.SetDigits(4);
    dialog.Choose(fmt::kNotationScientific, 3);
    EXPECT_TRUE(Choose());
    ASSERT_EQ(dialog.shown.size(), 1u);
    EXPECT_EQ(fmt::GetFormatDigits(dialog.shown[0]), 4) << "the digits shown, not the list's default";
    EXPECT_EQ(fmt::GetFormatBsFr(slider.GetFormat()), fmt::kNotationScientific);
    EXPECT_EQ(fmt::GetFormatDigits(slider.GetFormat()), 3);
    EXPECT_EQ(slider.GetDigits(), 3);
    ASSERT_TRUE(target.history.CanUndo());
    target.history.Undo();
    EXPECT_EQ(slider.GetDigits(), 4);
    // The earlier list held no notation, and GetFormatBsFr answers kNotationDynamic for such a
    // list.
    EXPECT_EQ(fmt::GetFormatBsFr(slider.GetFormat()), fmt::kNotationDynamic);

    // Other commands are not the handler's.
    EXPECT_FALSE(handler.ObeyCommand(qel_CMenuEvent(11753, 0, 0, nullptr)));
}

// Cancel, and OK with the format the value has, record nothing.
TEST_F(VlValueObjectFormat, NothingRecordedWithoutAChange)
{
    dialog.Choose(fmt::kNotationFixed, 2);
    ASSERT_TRUE(Choose());
    // The first choice did record a step. Clearing it lets CanUndo speak for the later choices
    // alone.
    target.history.Clear();

    dialog.Cancel();
    EXPECT_TRUE(Choose());
    EXPECT_FALSE(target.history.CanUndo()) << "cancelled";
    dialog.Choose(fmt::kNotationFixed, 2);
    EXPECT_TRUE(Choose());
    EXPECT_FALSE(target.history.CanUndo()) << "the same format";
    EXPECT_EQ(slider.GetDigits(), 2);
}

} // namespace
