// The formula-value nugget: a typed value stays until a formula is set, a formula set
// elsewhere reformats and colours it, typing drops the formula and undo brings both the
// value and the formula back; and the stored layers of the operand nuggets.
#include "vl_CFormulaValueNugget.h"

#include "qel_ObjectTestSupport.h"
#include "qel_PinnedLocale.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_CFormulaValue.h"
#include "vl_CPValueNugget.h"
#include "vl_NotificationRecorder.h"
#include "vl_ResultTextFixtures.h"
#include "vl_StatTestFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Returned by value; the tests keep the result in a local variable, because SetFormula takes its
// address.
vl_CFormula Typed(const char* text)
{
    vl_CFormula formula;
    formula.TypeTextClassic(text);
    return formula;
}

// Each test starts with a value of 95 and no formula, with the nugget classes registered
// beforehand.
class VlFormulaValueNugget : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterStatTestNuggets();
        level.SetNumericValue(95);
    }

    qel_CPinnedLocale locale;
    vl_CFormulaValue level{"level", "level", vl_CFormula()};
};

} // namespace

TEST_F(VlFormulaValueNugget, ATypedValueStaysUntilAFormulaGivesIt)
{
    vl_CFormulaValueNugget nugget(&level, true);
    EXPECT_EQ(nugget.GetText(), "95");
    EXPECT_FALSE(level.HasFormula());
    EXPECT_EQ(nugget.GetTextColor(), qel_CColor::From8Bit(0, 0, 255));

    // The recorder is attached after the nugget is built and before the formula is set, so what it
    // logs comes from the formula change and not from construction.
    vl_CNotificationRecorder heard(&nugget, {"NUcO"});
    const vl_CFormula product = Typed("2*3");
    level.SetFormula(&product);
    EXPECT_EQ(nugget.GetText(), "6");
    EXPECT_FALSE(heard.log.empty());
    EXPECT_EQ(nugget.GetTextColor(), vl_CFormulaValueNugget::kFormulaColor);
    // Read-only, a formula value is drawn as any other read-only value.
    const vl_CFormulaValueNugget shown(&level, false);
    // The level still has its formula at this point, so black shows that being read-only outweighs
    // the formula colour.
    EXPECT_EQ(shown.GetTextColor(), qel_CColor::From8Bit(0, 0, 0));
}

TEST_F(VlFormulaValueNugget, TypingDropsTheFormulaAndUndoBringsItBack)
{
    const vl_CFormula product = Typed("2*3");
    level.SetFormula(&product);
    vl_CTextOwner owner;
    owner.text.AppendStaticText("with ");
    auto made = std::make_unique<vl_CFormulaValueNugget>(&level, true);
    // The raw pointer is taken before the move, since the text owns the nugget from then on; it
    // stays usable while the owner keeps the nugget.
    vl_CFormulaValueNugget* nugget = made.get();
    owner.text.AppendNugget(std::move(made));
    owner.text.AppendStaticText("% confidence");

    // Typing the value it already shows is still typing: the formula goes.
    for (const char* typed : {"7", "6"}) {
        SCOPED_TRACE(typed);
        // One past the nugget's offset lies inside it, not on its border with the static text in
        // front.
        owner.text.SelectNuggetAt(owner.text.GetNuggetOffset(nugget) + 1);
        ASSERT_TRUE(owner.text.ReplaceSelection(typed, true));
        // Replacing the selection changes the text; the commit carries it into the value, drops
        // the formula and clears the modified flag.
        owner.text.CommitNuggetEdit(nugget);
        EXPECT_EQ(level.GetNumericValue(), std::stod(typed));
        EXPECT_FALSE(level.HasFormula());
        EXPECT_FALSE(nugget->IsModified());
        EXPECT_EQ(nugget->GetTextColor(), qel_CColor::From8Bit(0, 0, 255));

        owner.history.Undo();
        EXPECT_EQ(level.GetNumericValue(), 6);
        // In the round that types "6" the value is 6 before and after, so this check is the one
        // that proves the undo.
        EXPECT_TRUE(level.HasFormula());
        EXPECT_EQ(nugget->GetText(), "6");
        owner.history.Redo();
        EXPECT_EQ(level.GetNumericValue(), std::stod(typed));
        EXPECT_FALSE(level.HasFormula());
        // The redo has left the value without a formula, so the next round needs it set again.
        level.SetFormula(&product);
    }
}

TEST_F(VlFormulaValueNugget, WithoutValueItDoesNothing)
{
    vl_CFormulaValueNugget nugget;
    EXPECT_EQ(nugget.GetFormulaValue(), nullptr);
    EXPECT_EQ(nugget.CreateState(), nullptr);
    nugget.SetText("3");
    nugget.SetModified(true);
    // Even when marked as modified, a nugget without a value has nowhere to put its text and keeps
    // it unchanged.
    nugget.ApplyText();
    EXPECT_EQ(nugget.GetText(), "3");
}

TEST(VlOperandNuggetLayers, EachStoresItsEmptyLayerAboveTheOperandNugget)
{
    vl_RegisterStatTestNuggets();
    // Rows: the operand, P-value and formula-value nuggets, each made by the archiver.
    struct SRow {
        qel_FourCC id;
        const char* hex;
    };
    // The leading number matches the tagged layers that follow: two for the operand nugget, three
    // for the other two, which add their own layer after 'Oper'.
    const SRow rows[] = {
        {vl_COperandNugget::kClassID, "0000 0002 'TxNg' 0000 'Oper' 0000"},
        {vl_CPValueNugget::kClassID, "0000 0003 'TxNg' 0000 'Oper' 0000 'pVal' 0000"},
        {vl_CFormulaValueNugget::kClassID, "0000 0003 'TxNg' 0000 'Oper' 0000 'FrmV' 0000"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.hex);
        // Each call gives a new object, so a read never starts from one that was already filled.
        const auto make = [&] { return qel_CNuggetArchiver::Instance().CreateObject(row.id); };
        const std::unique_ptr<qel_CTextNugget> nugget = make();
        ASSERT_NE(nugget, nullptr);
        EXPECT_EQ(nugget->GetArchiveID(), row.id);
        const qel_Bytes expected = qel_HexBytes(row.hex);
        EXPECT_EQ(qel_WrittenBytes(*nugget), expected);
        // The returned count must equal the full size, which shows that the read leaves no bytes
        // over.
        EXPECT_EQ(qel_ReadObject(*make(), expected, EReadVariant::kByteAtATime), static_cast<int32_t>(expected.size()));
        vl_ExpectEveryCutFails<qel_CTextNugget>(expected, make);
    }
}
