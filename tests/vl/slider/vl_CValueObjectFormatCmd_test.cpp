// "Format Value...": the question for decimal places, the undoable format change, and what
// undo and redo give back.
#include "vl_CValueObjectFormatCmd.h"

#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CPropertyList.h"
#include "qel_CSystemEvent.h"
#include "qel_UAlerts.h"
#include "qel_UFormatProperties.h"
#include "qel_HistoryOwner.h"
#include "vl_CSliderModel.h"
#include "vl_CValueObjectMenuH.h"
#include "vl_NotificationRecorder.h"
#include "vl_ValueObjectTestSupport.h"

#include <optional>
#include <string>
#include <vector>

namespace {

namespace fmt = qel_UFormatProperties;

// Answers the text question with the reply (nothing: Cancel) and records notes.
class CAnswering : public qel_MAlertPresenter {
public:
    void ShowAlert(qel_EAlertKind, const qel_CString& text) override { notes.emplace_back(text); }
    bool AskForText(const qel_CString& prompt, qel_CString& text, int32_t) override
    {
        asked.emplace_back(prompt);
        shown = std::string(text);
        if (!reply)
            return false;
        text = *reply;
        return true;
    }
    std::optional<std::string> reply;
    std::string shown;
    std::vector<std::string> asked;
    std::vector<std::string> notes;

private:
    qel_StInstalled<qel_MAlertPresenter> mInstalled{this};
};

class VlValueObjectFormat : public vl_ValueObjectTest::CValueObjectTest {
protected:
    vl_CSliderModel slider{&document};
    CHistoryOwner target;
    CAnswering answers;
    vl_CValueObjectMenuH handler{nullptr, &target, slider};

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
    vl_CNotificationRecorder heard(&slider, {"VOFc"});
    (new vl_CValueObjectFormatCmd(&target, slider, fixed))->Do(true);
    EXPECT_EQ(fmt::GetFormatBsFr(slider.GetFormat()), fmt::kNotationFixed);
    EXPECT_EQ(slider.GetDigits(), 2);
    EXPECT_EQ(heard.log, std::vector<std::string>{"VOFc"});

    ASSERT_TRUE(target.history.CanUndo());
    target.history.Undo();
    // The list had no notation before: none now either.
    EXPECT_EQ(slider.GetFormat().GetCount(), 0);
    EXPECT_EQ(slider.GetDigits(), fmt::kDefaultDigits);

    target.history.Redo();
    EXPECT_EQ(fmt::GetFormatDigits(slider.GetFormat()), 2);
    EXPECT_EQ(slider.GetDigits(), 2);
}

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

TEST_F(VlValueObjectFormat, MenuAsksForDecimalPlacesAndRecordsTheChange)
{
    auto edit = std::make_unique<qel_CMenu>(3842, qel_CString("Slider"));
    edit->AppendItem("Format Value...", vl_CValueObjectMenuH::kFormatValueCommand);
    edit->EnableItem(0, false);
    qel_CMenu* menu = edit.get();
    qel_CMenuBar bar;
    bar.AppendMenu(std::move(edit));
    EXPECT_FALSE(handler.UpdateMenus(&bar, true));
    EXPECT_TRUE(menu->IsItemEnabled(0));

    answers.reply = "3";
    EXPECT_TRUE(Choose());
    EXPECT_EQ(answers.shown, "6");
    EXPECT_EQ(answers.asked, std::vector<std::string>{"Decimal places for the numbers (0 to 15):"});
    EXPECT_EQ(fmt::GetFormatBsFr(slider.GetFormat()), fmt::kNotationFixed);
    EXPECT_EQ(fmt::GetFormatDigits(slider.GetFormat()), 3);
    EXPECT_EQ(slider.GetDigits(), 3);
    EXPECT_TRUE(target.history.CanUndo());

    // Other commands are not the handler's.
    EXPECT_FALSE(handler.ObeyCommand(qel_CMenuEvent(11753, 0, 0, nullptr)));
}

// Answers that change nothing: Cancel, the same places again, and numbers out of range.
TEST_F(VlValueObjectFormat, NothingRecordedWithoutAChange)
{
    answers.reply = "2";
    ASSERT_TRUE(Choose());
    target.history.Clear();
    const struct {
        const char* name;
        std::optional<std::string> reply;
        size_t notes;
    } rows[] = {
        {"cancel", std::nullopt, 0},
        {"same places", "2", 0},
        {"too many", "16", 1},
        {"negative", "-1", 1},
        {"not a number", "two", 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        answers.notes.clear();
        answers.reply = row.reply;
        EXPECT_TRUE(Choose());
        EXPECT_FALSE(target.history.CanUndo());
        EXPECT_EQ(slider.GetDigits(), 2);
        EXPECT_EQ(answers.notes.size(), row.notes);
    }
}

} // namespace
