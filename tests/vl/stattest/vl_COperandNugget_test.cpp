// The operand nugget of result texts: it follows its operand, hands typed values to it,
// splits the unit off into a run of its own, keeps its value for undo and outlives the
// operand; and the P-value nugget built on it.
#include "vl_COperandNugget.h"

#include "qel_CControlText.h"
#include "qel_CPropertyList.h"
#include "qel_PinnedLocale.h"
#include "qel_UFormatProperties.h"
#include "vl_CPValueNugget.h"
#include "vl_CaseDataTestSupport.h"
#include "vl_EngineConstants.h"
#include "vl_COperand.h"
#include "vl_NotificationRecorder.h"
#include "vl_StringListsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

class VlOperandNugget : public ::testing::Test {
protected:
    qel_CPinnedLocale locale;
    vl_COperand mu{"mu0", "mu0", 2.5};
};

} // namespace

TEST_F(VlOperandNugget, FollowsItsOperand)
{
    vl_COperandNugget nugget(&mu, false);
    EXPECT_EQ(nugget.GetText(), "2.5");
    EXPECT_TRUE(nugget.IsReadOnly());
    vl_CNotificationRecorder heard(&nugget, {"NUcO", "NUds"});
    mu.SetNumericValue(4);
    EXPECT_EQ(nugget.GetText(), "4");
    EXPECT_EQ(heard.log, (Log{"NUcO", "NUds"}));
}

// Told to, a nugget shows the plain missing number as no text, live, in both kinds of
// nugget; an error value of another kind, a number and a word show as before. Rows: the
// missing number, another error value, a number, a text; each kind of nugget.
TEST_F(VlOperandNugget, ShowsTheMissingNumberAsBlankWhenTold)
{
    vl_COperandNugget plain(&mu, false);
    vl_CPValueNugget p(&mu, false);
    plain.ShowMissingAsBlank();
    p.ShowMissingAsBlank();
    vl_COperandNugget untold(&mu, false);
    const struct {
        const char* name;
        std::function<void()> set;
        std::string shown;
        std::string untold;
    } rows[] = {
        {"missing", [&] { mu.SetNumericValue(kMissingReal); }, "", "#Evaluation error#"},
        {"domain error", [&] { mu.SetNumericValue(kNaN7); }, "#Domain error#", "#Domain error#"},
        {"number", [&] { mu.SetNumericValue(0.25); }, "0.25", "0.25"},
        {"text", [&] { mu.SetStringValue("none"); }, "none", "none"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.set();
        EXPECT_EQ(std::string(plain.GetText()), row.shown);
        EXPECT_EQ(std::string(p.GetText()), row.shown);
        EXPECT_EQ(std::string(untold.GetText()), row.untold);
    }
}

TEST_F(VlOperandNugget, HandsTypedTextToTheOperand)
{
    vl_COperandNugget nugget(&mu, true);
    EXPECT_TRUE(nugget.IsEditableValue());
    nugget.SetText("0.75");
    nugget.ApplyText();
    EXPECT_DOUBLE_EQ(mu.GetNumericValue(), 0.75);
    EXPECT_EQ(nugget.GetText(), "0.75");

    // A number-required operand refuses a word; the nugget shows the old value again.
    mu.SetNumberRequired(true);
    vl_CNotificationRecorder heard(&nugget, {"NUcO"});
    nugget.SetText("abc");
    nugget.ApplyText();
    EXPECT_DOUBLE_EQ(mu.GetNumericValue(), 0.75);
    EXPECT_EQ(nugget.GetText(), "0.75");
    EXPECT_EQ(heard.log, Log{"NUcO"});
}

TEST_F(VlOperandNugget, ShowsDeletedOnceItsOperandIsGone)
{
    vl_CStringListsScope strings({512});
    auto doomed = std::make_unique<vl_COperand>("t", "t", 1.5);
    vl_COperandNugget nugget(doomed.get(), true);
    doomed.reset();
    EXPECT_EQ(nugget.GetOperand(), nullptr);
    EXPECT_EQ(nugget.GetText(), "<deleted>");
    EXPECT_EQ(nugget.CreateState(), nullptr);
    nugget.SetText("3");
    nugget.ApplyText();
    nugget.UpdateText();
    EXPECT_EQ(nugget.GetText(), "");
}

TEST_F(VlOperandNugget, AControlTextTakesItWithoutRoundingTheValue)
{
    // A control text applies each nugget it adopts; the shown "2.24" must not become the
    // value.
    mu.SetNumericValue(2.2360679774997898);
    qel_CControlText text;
    auto made = std::make_unique<vl_COperandNugget>(&mu, true);
    made->SetDigits(3);
    vl_COperandNugget* nugget = made.get();
    text.AppendNugget(std::move(made));
    EXPECT_EQ(nugget->GetText(), "2.24");
    EXPECT_EQ(mu.GetNumericValue(), 2.2360679774997898);
    // Typed, the same text is taken.
    nugget->SetText("2.25");
    nugget->SetModified(true);
    text.CommitNuggetEdit(nugget);
    EXPECT_EQ(mu.GetNumericValue(), 2.25);
}

TEST_F(VlOperandNugget, FormatsByItsDigitsUntilAFormatLocksThem)
{
    mu.SetNumericValue(3.14159265);
    vl_COperandNugget nugget(&mu, false);
    vl_CNotificationRecorder heard(&nugget, {"NUcO"});
    nugget.SetDigits(3);
    EXPECT_EQ(nugget.GetText(), "3.14");
    EXPECT_EQ(heard.log, Log{"NUcO"});
    nugget.SetDigits(3);
    EXPECT_EQ(heard.log, Log{"NUcO"});

    qel_CSimplePropertyList fixed;
    qel_UFormatProperties::SetFormatBsFr(fixed, qel_UFormatProperties::kNotationFixed);
    nugget.ApplyFormat(fixed);
    // The digits it had stay (the format lacked them), the notation comes from the format.
    EXPECT_EQ(nugget.GetText(), "3.142");
    EXPECT_EQ(heard.log, (Log{"NUcO", "NUcO"}));
    nugget.SetDigits(1);
    EXPECT_EQ(nugget.GetDigits(), 3);
    EXPECT_EQ(nugget.GetText(), "3.142");
}

TEST_F(VlOperandNugget, DrawsTheUnitAsARunOfItsOwn)
{
    const vl_SColumnUnits units;
    // Rows: a number with a unit, a missing value with a unit, a number without unit. No
    // runs listed: one run holding the whole text.
    struct SRow {
        const char* name;
        double x;
        uint16_t unit;
        Log runs;
    };
    const SRow rows[] = {
        {"metres", 2, units.m, Log{"2", " m"}},
        {"missing", kMissingReal, units.m, Log{}},
        {"plain", 2, 0, Log{"2"}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_COperand length("length", "length", 0.0);
        length.SetValue(vl_RealCell(row.x, row.unit));
        vl_COperandNugget nugget(&length, false);
        Log runs;
        qel_STextRun run;
        for (int32_t part = 0; nugget.GetRun(part, run); ++part) {
            runs.push_back(run.text);
            if (part == 1)
                EXPECT_EQ(run.color, qel_CColor::From8Bit(0, 128, 0));
            else
                EXPECT_EQ(run.color, nugget.GetTextColor());
        }
        EXPECT_EQ(runs, row.runs.empty() ? Log{nugget.GetText()} : row.runs);
    }
}

TEST_F(VlOperandNugget, RestoresTheValueItSaved)
{
    vl_COperandNugget nugget(&mu, true);
    std::unique_ptr<qel_CNuggetState> before = nugget.CreateState();
    ASSERT_NE(before, nullptr);
    mu.SetNumericValue(9);
    before->Restore();
    EXPECT_DOUBLE_EQ(mu.GetNumericValue(), 2.5);
    EXPECT_EQ(nugget.GetText(), "2.5");
    // Found again after undo: a state that lost its nugget restores nothing.
    before->SetNugget(nullptr);
    mu.SetNumericValue(9);
    before->Restore();
    EXPECT_DOUBLE_EQ(mu.GetNumericValue(), 9);
}

TEST_F(VlOperandNugget, TakesAColourOfItsOwn)
{
    vl_COperandNugget nugget(&mu, true);
    EXPECT_EQ(nugget.GetTextColor(), qel_CColor::From8Bit(0, 0, 255));
    nugget.SetTextColor(qel_CColor::From8Bit(200, 0, 0));
    EXPECT_EQ(nugget.GetTextColor(), qel_CColor::From8Bit(200, 0, 0));
}

TEST(VlPValueNugget, ShowsTinyPValuesAsABound)
{
    // Rows: below the bound, zero, the bound itself, an ordinary value, missing (shown as
    // the operand nugget shows it), each with both decimal separators.
    struct SRow {
        const char* name;
        double p;
        const char* point;
        const char* comma;
    };
    const double missing = kMissingReal;
    const SRow rows[] = {
        {"below", 0.00009, "< 0.0001", "< 0,0001"}, {"zero", 0, "< 0.0001", "< 0,0001"},
        {"bound", 0.0001, "0.0001", "0,0001"},      {"ordinary", 0.25, "0.25", "0,25"},
        {"missing", missing, nullptr, nullptr},
    };
    for (const char32_t separator : {U'.', U','}) {
        const qel_CPinnedLocale locale(separator, separator == U'.' ? U',' : U'.');
        for (const SRow& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (separator == U'.' ? " point" : " comma"));
            vl_COperand pValue("pValue", "pValue", row.p);
            vl_CPValueNugget nugget(&pValue, false);
            nugget.SetDigits(2);
            const char* expected = separator == U'.' ? row.point : row.comma;
            if (expected == nullptr)
                EXPECT_EQ(nugget.GetText(), vl_COperandNugget(&pValue, false).GetText());
            else
                EXPECT_EQ(nugget.GetText(), expected);
        }
    }
}

TEST(VlPValueNugget, FollowsItsOperandAndRefusesTyping)
{
    const qel_CPinnedLocale locale;
    vl_COperand pValue("pValue", "pValue", 0.0375);
    vl_CPValueNugget nugget(&pValue, true);
    nugget.SetDigits(3);
    EXPECT_EQ(nugget.GetText(), "0.0375");
    pValue.SetNumericValue(0.00001);
    EXPECT_EQ(nugget.GetText(), "< 0.0001");
    nugget.SetText("0.5");
    nugget.ApplyText();
    EXPECT_DOUBLE_EQ(pValue.GetNumericValue(), 0.00001);
}
