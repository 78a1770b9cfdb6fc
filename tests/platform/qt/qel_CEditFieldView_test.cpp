#include "qel_CEditFieldView.h"

#include "qel_qt_ControlTestSupport.h"

#include "qel_CEditView.h"
#include "qel_CNotifierView.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_UServices.h"
#include "qel_qt_CEditHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class QelEditFieldView : public CControlWindowTest {
protected:
    QelEditFieldView()
    {
        field = new qel_CEditFieldView(Root(), qel_CRect(10, 10, 150, 40), qel_FourChar("wdth"), "Width:", 8, false, 0);
        field->BuildContents();
        log.ListenTo(field, kNotifyViewChanged);
        log.ListenTo(field, kNotifyEditTextChanged);
        Redraw();
    }
    ~QelEditFieldView() override { Root()->DeleteAllSubviews(); }

    qel_qt_CEditHelperFactory factory;
    qel_StInstalled<qel_MEditHelperFactory> installedFactory{&factory};
    qel_CEditFieldView* field = nullptr;
    CNotificationLog log;
};

} // namespace

// Values go in as text: integers in decimal, reals with 4 significant digits and no
// trailing zeros.
TEST_F(QelEditFieldView, WritesValuesAsText)
{
    struct SRow {
        const char* name;
        double value;
        const char* text;
    };
    const SRow rows[] = {
        {"whole", 3, "3"}, {"fraction", 2.5, "2.5"}, {"third", 1.0 / 3, "0.3333"}, {"large", 123456.7, "123500"},
        {"negative", -0.125, "-0.125"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        field->SetRealValue(row.value);
        EXPECT_EQ(field->GetText(), row.text);
    }
    field->SetIntegerValue(-42);
    EXPECT_EQ(field->GetText(), "-42");
    EXPECT_EQ(field->GetIntegerValue(), -42);
    // Every change of the text passes on from the field.
    EXPECT_FALSE(log.entries.empty());
    EXPECT_EQ(log.entries.back(), "EDch");
}

// Text that is not a number is reported with the text and the label; it is never read
// as 0, and the Try forms leave their output alone.
TEST_F(QelEditFieldView, ReportsTextThatIsNotANumber)
{
    struct SRow {
        const char* name;
        const char* text;
        bool isInteger;
        bool isReal;
    };
    const SRow rows[] = {
        {"integer", "17", true, true},     {"real", "2.75", false, true},  {"letters", "abc", false, false},
        {"empty", "", false, false},       {"trailing", "12x", false, false}, {"blank after", "5 ", false, false},
        {"exponent", "1e3", false, true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        field->SetText(row.text);
        int32_t integer = -1;
        double real = -1.0;
        EXPECT_EQ(field->TryGetIntegerValue(integer), row.isInteger);
        EXPECT_EQ(field->TryGetRealValue(real), row.isReal);
        if (!row.isInteger) {
            EXPECT_EQ(integer, -1);
            QEL_EXPECT_THROW_MSG(field->GetIntegerValue(), qel_XErrorReport,
                                 "\"" + std::string(row.text) + "\" is not a whole number (Width:).");
        }
        if (!row.isReal) {
            EXPECT_EQ(real, -1.0);
            QEL_EXPECT_THROW_MSG(field->GetRealValue(), qel_XErrorReport,
                                 "\"" + std::string(row.text) + "\" is not a number (Width:).");
        }
    }
    field->SetText("2.75");
    EXPECT_EQ(field->GetRealValue(), 2.75);
}

// The edit view sits right of the label, 8 letters wide, cut at the field's right edge;
// with the label on the right it starts at the left edge.
TEST_F(QelEditFieldView, LaysOutTheLabelAndTheField)
{
    const qel_CPoint chars = qel_CEditFieldView::GetCharsSize(8);
    const qel_CRect edit = field->GetEditView()->GetFrameInSuper();
    EXPECT_GT(edit.left, 5);
    EXPECT_EQ(edit.right, std::min(edit.left + chars.x, 140.0));
    EXPECT_EQ(edit.bottom - edit.top, chars.y);
    EXPECT_EQ(field->GetPreferredSize().x, edit.left + chars.x);

    field->SetSize(qel_CPoint(edit.left + 20, 30));
    EXPECT_EQ(field->GetEditView()->GetFrameInSuper().right, edit.left + 20);

    field->SetLabelPosition(1);
    EXPECT_EQ(field->GetEditView()->GetFrameInSuper().left, 0);
}
