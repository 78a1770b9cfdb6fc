// The label of a slider: its name, " = " and its value; a name that another global value of
// the document bears is refused, and the value's digits follow the view until a format is
// chosen.
#include "vl_CSliderControlText.h"

#include "qel_CPropertyList.h"
#include "qel_UFormatProperties.h"
#include "qel_CTextNugget.h"
#include "vl_CFormulaValue.h"
#include "vl_CFormulaValueNugget.h"
#include "vl_CGlobalNameNugget.h"
#include "vl_CGlobalValueScope.h"
#include "vl_COperand.h"
#include "qel_ObjectTestSupport.h"
#include "vl_USliderClasses.h"
#include "vl_CSliderModel.h"
#include "vl_ValueObjectTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class VlSliderControlText : public vl_ValueObjectTest::CValueObjectTest {
protected:
    // The base's lists and the label's own texts (901), installed over them.
    vl_CStringListsScope names{{775, 898, 900, 901, 1169, 1408}, {21510, 21511}};
};

}  // namespace

TEST_F(VlSliderControlText, ShowsNameEqualsValue)
{
    vl_CSliderModel model(&document);
    model.Initialize();
    vl_CSliderControlText text(model, true);
    ASSERT_EQ(text.GetNuggetCount(), 3);
    text.SetDigitsNotifying(2);
    // An editable value keeps a blank after it for the caret.
    EXPECT_EQ(text.GetText(), "V1 = 5.00 ");
    model.SetValueChecked(7.126);
    EXPECT_EQ(text.GetText(), "V1 = 7.13 ");
    model.GetFormulaValue().SetName("speed");
    EXPECT_EQ(text.GetText().substr(0, 8), "speed = ");
    // Only a slider's value can be typed in.
    EXPECT_TRUE(text.GetValueNugget().IsEditable());
    vl_CSliderControlText meterLike(model, false);
    EXPECT_FALSE(meterLike.GetValueNugget().IsEditable());
}

TEST_F(VlSliderControlText, RefusesANameAnotherValueBears)
{
    vl_CSliderModel first(&document);
    first.Initialize();
    first.RegisterGlobal();
    vl_CSliderModel second(&document);
    second.Initialize();
    second.RegisterGlobal();
    ASSERT_EQ(second.GetFormulaValue().GetName(), "V2");
    vl_CSliderControlText text(second, true);
    qel_CTextNugget& name = *text.GetNuggetAt(0);

    ASSERT_NE(dynamic_cast<vl_CGlobalNameNugget*>(&name), nullptr);

    // Rows: the name typed, whether it is taken, the start of the refusal, the name the
    // value has afterwards and the name the nugget shows.
    struct SRow {
        const char* typed;
        bool accepted;
        const char* refusal;
        const char* after;
        const char* shown;
    };
    const char* taken = "Slider and meter names must be unique.";
    const char* illegal = "Slider and meter names begin with a letter";
    const SRow rows[] = {
        {"v1", false, taken, "V2", "V2"},     // another slider's name, in other letter case
        {"V1", false, taken, "V2", "V2"},
        {"width", true, "", "width", "width"},
        {"WIDTH", true, "", "WIDTH", "WIDTH"},  // its own name in other letters
        {"", false, illegal, "WIDTH", "WIDTH"},   // empty: the old name stays
        {"top speed", false, illegal, "WIDTH", "top_speed"},  // corrected, for the next commit
        {"top_speed", true, "", "top_speed", "top_speed"},
        {"9", false, illegal, "top_speed", "top_speed"},  // nothing legal is left
        {"v 1", false, illegal, "top_speed", "v_1"},  // corrected, to be taken or mended
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.typed);
        name.SetText(row.typed);
        qel_CString message;
        EXPECT_EQ(name.Validate(message), row.accepted);
        if (row.accepted)
            name.ApplyText();
        EXPECT_EQ(message.substr(0, std::string(row.refusal).size()), row.refusal);
        EXPECT_EQ(second.GetFormulaValue().GetName(), row.after);
        EXPECT_EQ(name.GetText(), row.shown);
    }
    second.UnregisterGlobal();
    first.UnregisterGlobal();
}

TEST_F(VlSliderControlText, DigitsFollowTheViewUntilAFormatIsChosen)
{
    vl_CSliderModel model(&document);
    model.Initialize();
    vl_CSliderControlText text(model, true);
    text.SetDigitsNotifying(3);
    EXPECT_EQ(text.GetDigits(), 3);
    EXPECT_FALSE(text.HasModelFormat());

    qel_CSimplePropertyList format;
    qel_UFormatProperties::SetFormatBsFr(format, qel_UFormatProperties::kNotationFixed);
    qel_UFormatProperties::SetFormatDigits(format, 1);
    model.ApplyFormat(format);
    ASSERT_TRUE(text.HasModelFormat());
    EXPECT_EQ(text.GetDigits(), model.GetDigits());
    // The view's digits no longer count.
    text.SetDigitsNotifying(4);
    EXPECT_EQ(text.GetDigits(), model.GetDigits());

    // The format taken back: the view's digits show again.
    model.ReplaceFormat(qel_CSimplePropertyList());
    EXPECT_FALSE(text.HasModelFormat());
    EXPECT_EQ(text.GetDigits(), 4);
}

// The name nugget is stored as 'GNNg' holding the value's name; read back by the archiver it
// keeps the name until attached to the document's values, then shows and renames that value.
// A nugget stored without a value reads as none and stays without one.
TEST_F(VlSliderControlText, NameNuggetIsStoredAndReadBackAsItsOwnClass)
{
    vl_RegisterSliderClasses();
    vl_CSliderModel model(&document);
    model.Initialize();
    model.RegisterGlobal();
    model.GetFormulaValue().SetName("rate");
    vl_CSliderControlText text(model, true);
    auto& name = dynamic_cast<vl_CGlobalNameNugget&>(*text.GetNuggetAt(0));
    EXPECT_EQ(name.GetArchiveID(), qel_FourChar("GNNg"));
    EXPECT_EQ(name.GetTextColor(), qel_CColor::From8Bit(153, 102, 102));

    // Rows: the nugget, the bytes it is stored as, and the name it shows once attached.
    vl_CGlobalNameNugget empty;
    struct SRow {
        const char* name;
        const vl_CGlobalNameNugget* nugget;
        const char* hex;
        const char* attached;
        bool bound;
    };
    const SRow rows[] = {
        {"with value", &name, "0000 0002 'TxNg' 0000 'GNNg' 0005 04 'rate'", "rate", true},
        {"without value", &empty, "0000 0002 'TxNg' 0000 'GNNg' 0000", "", false},
    };
    const uint32_t key = name.GetScopeKey();
    ASSERT_NE(vl_CGlobalValueScope::GetScopeFor(key), nullptr);
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_Bytes expected = qel_HexBytes(row.hex);
        EXPECT_EQ(qel_WrittenBytes(*row.nugget), expected);
        const auto make = [] { return qel_CNuggetArchiver::Instance().CreateObject(qel_FourChar("GNNg")); };
        for (const EReadVariant variant : {EReadVariant::kMemory, EReadVariant::kByteAtATime}) {
            std::unique_ptr<qel_CTextNugget> made = make();
            auto* read = dynamic_cast<vl_CGlobalNameNugget*>(made.get());
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(qel_ReadObject(*read, expected, variant), static_cast<int32_t>(expected.size()));
            EXPECT_EQ(read->GetOperand(), nullptr);
            EXPECT_EQ(read->GetPendingName().has_value(), row.bound);
            read->AttachToScope(key);
            EXPECT_EQ(read->GetOperand() != nullptr, row.bound);
            EXPECT_FALSE(read->GetPendingName().has_value());
            if (row.bound) {
                EXPECT_EQ(read->GetOperand(), &model.GetFormulaValue());
                EXPECT_EQ(read->GetText(), row.attached);
                // It follows the value from now on.
                model.GetFormulaValue().SetName("pace");
                EXPECT_EQ(read->GetText(), "pace");
                model.GetFormulaValue().SetName("rate");
            }
        }
        // Every shorter cut of the bytes is refused.
        for (size_t length = 0; length < expected.size(); ++length) {
            SCOPED_TRACE(length);
            const qel_Bytes cut(expected.begin(), expected.begin() + static_cast<long>(length));
            std::unique_ptr<qel_CTextNugget> cutRead = make();
            EXPECT_ANY_THROW(qel_ReadObject(*cutRead, cut, EReadVariant::kMemory));
        }
    }

    // A stored name that no value of the document bears binds to nothing.
    std::unique_ptr<qel_CTextNugget> made = qel_CNuggetArchiver::Instance().CreateObject(qel_FourChar("GNNg"));
    auto& stray = dynamic_cast<vl_CGlobalNameNugget&>(*made);
    qel_ReadObject(stray, qel_HexBytes("0000 0002 'TxNg' 0000 'GNNg' 0005 04 'gone'"), EReadVariant::kMemory);
    stray.AttachToScope(key);
    EXPECT_EQ(stray.GetOperand(), nullptr);
    model.UnregisterGlobal();
}

// The nugget follows its value: a rename made elsewhere shows, undoing an edit gives the old
// name back, and once the value is gone it shows "<>".
TEST_F(VlSliderControlText, NameNuggetFollowsItsValueToTheEnd)
{
    auto value = std::make_unique<vl_COperand>("", "speed", 1.0);
    vl_CGlobalNameNugget nugget(value.get(), 0);
    EXPECT_EQ(nugget.GetText(), "speed");
    const std::unique_ptr<qel_CNuggetState> before = nugget.CreateState();
    nugget.SetText("pace");
    qel_CString message;
    ASSERT_TRUE(nugget.Validate(message));
    nugget.ApplyText();
    EXPECT_EQ(value->GetName(), "pace");
    before->Restore();
    EXPECT_EQ(value->GetName(), "speed");
    EXPECT_EQ(nugget.GetText(), "speed");
    value.reset();
    EXPECT_EQ(nugget.GetOperand(), nullptr);
    EXPECT_EQ(nugget.GetText(), "<>");
    nugget.SetText("other");
    EXPECT_TRUE(nugget.Validate(message));
    nugget.ApplyText();
}
