// The label of a slider: its name, " = " and its value; a name that another global value of
// the document bears is refused, and the value's digits follow the view until a format is
// chosen.
#include "vl_CSliderControlText.h"

#include "qel_CPropertyList.h"
#include "qel_UFormatProperties.h"
#include "qel_CTextNugget.h"
#include "vl_CFormulaValue.h"
#include "vl_CFormulaValueNugget.h"
#include "vl_CSliderModel.h"
#include "vl_ValueObjectTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class VlSliderControlText : public vl_ValueObjectTest::CValueObjectTest {
protected:
    // The base's lists and the label's own texts (901), installed over them.
    vl_CStringListsScope names{{775, 898, 900, 901, 1169, 1408}};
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

    // Rows: the name typed, whether it is taken, and the name the value has afterwards.
    struct SRow {
        const char* typed;
        bool accepted;
        const char* after;
    };
    const SRow rows[] = {
        {"v1", false, "V2"},     // another slider's name, in other letter case
        {"V1", false, "V2"},
        {"width", true, "width"},
        {"WIDTH", true, "WIDTH"},  // its own name in other letters
        {"", true, "WIDTH"},     // empty: the old name stays
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.typed);
        name.SetText(row.typed);
        qel_CString message;
        EXPECT_EQ(name.Validate(message), row.accepted);
        if (row.accepted)
            name.ApplyText();
        else
            EXPECT_EQ(message.substr(0, 38), "Slider and meter names must be unique.");
        EXPECT_EQ(second.GetFormulaValue().GetName(), row.after);
        EXPECT_EQ(name.GetText(), row.after);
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
