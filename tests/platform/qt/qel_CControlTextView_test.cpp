// A control text shown and edited in a real window: typing into a value, committing it
// with Return, undoing it through the document, and Tab between tab stops.
#include "qel_CControlTextView.h"

#include "qel_qt_CEditHelper.h"
#include "qel_qt_ControlTestSupport.h"

#include "qel_CCommand.h"
#include "qel_CControlText.h"
#include "qel_CNotifyingValueNugget.h"
#include "qel_CStdFonts.h"
#include "qel_CUndoHistory.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The document that shows the control text: the command owner of the view.
class CTextDocumentView : public qel_CSuperView, public qel_MCommandOwner, public qel_MControlTextOwner {
public:
    CTextDocumentView(qel_CSuperView* superView, const qel_CRect& frame)
        : qel_CSuperView(superView, frame, qel_FourChar("doc "))
    {
    }
    ~CTextDocumentView() override { DeleteAllSubviews(); }
    qel_CUndoHistory& GetUndoHistory() override { return history; }
    qel_MCommandOwner* GetCommandOwner() const override { return const_cast<CTextDocumentView*>(this); }
    qel_CControlText* GetControlText() override { return &text; }

    qel_CUndoHistory history;
    qel_CControlText text;
};

class QelControlTextView : public CControlWindowTest {
protected:
    QelControlTextView()
    {
        mPreviousFactory = qel_MEditHelperFactory::Install(&mFactory);
        document = new CTextDocumentView(Root(), qel_CRect(0, 0, 160, 100));
        document->text.AppendStaticText("n = ");
        document->text.AppendNugget(std::make_unique<qel_CNotifyingLongNugget>(&value, true));
        document->text.AppendStaticText("; note ");
        document->text.AppendNugget(std::make_unique<qel_CEditableTextNugget>());
        view = new qel_CControlTextView(document, qel_CRect(5, 5, 155, 60), qel_FourChar("ctxt"),
                                        GetStandardFonts().GetProportionalStyle());
        view->AttachControlText(&document->text, true);
        Redraw();
    }
    ~QelControlTextView() override
    {
        Root()->DeleteAllSubviews();
        qel_MEditHelperFactory::Install(mPreviousFactory);
    }
    bool Key(uint8_t keyCode, char32_t character = 0, uint16_t modifiers = 0)
    {
        return window.DispatchEvent(kEventVirtualKeyDown, TypedKeyRecord(keyCode, character, modifiers));
    }
    // Non-white pixels inside the view.
    int Inked()
    {
        Redraw();
        int inked = 0;
        for (int y = 6; y < 59; ++y)
            for (int x = 6; x < 154; ++x)
                if (!(At(x, y) == WhiteColor))
                    ++inked;
        return inked;
    }

    qel_LNotifyingValue<int32_t> value{qel_FourChar("Vchg"), 12};
    CTextDocumentView* document = nullptr;
    qel_CControlTextView* view = nullptr;

private:
    qel_qt_CEditHelperFactory mFactory;
    qel_MEditHelperFactory* mPreviousFactory = nullptr;
};

} // namespace

TEST_F(QelControlTextView, TypedValuesCommitWithReturnAndUndo)
{
    EXPECT_EQ(view->GetText(), "n = 12 ; note ");
    EXPECT_GT(Inked(), 0);
    ASSERT_TRUE(view->BecomeTarget(true));
    document->text.SelectNuggetAt(5); // the value
    ASSERT_TRUE(document->text.GetCurrentNugget()->IsEditableValue());
    const int before = Inked();
    EXPECT_TRUE(Key(0, U'7'));
    EXPECT_EQ(view->GetText(), "n = 7 ; note ");
    EXPECT_EQ(value.Get(), 12);
    EXPECT_TRUE(Key(kKeyReturn));
    EXPECT_EQ(value.Get(), 7);
    EXPECT_NE(Inked(), before);
    ASSERT_TRUE(document->history.CanUndo());
    document->history.Undo();
    EXPECT_EQ(value.Get(), 12);
    EXPECT_EQ(view->GetText(), "n = 12 ; note ");
    document->history.Redo();
    EXPECT_EQ(view->GetText(), "n = 7 ; note ");
}

TEST_F(QelControlTextView, TabMovesToTheFreeTextAndControlKeysTypeNothing)
{
    ASSERT_TRUE(view->BecomeTarget(true));
    EXPECT_TRUE(Key(kKeyTab));
    EXPECT_TRUE(document->text.GetCurrentNugget()->AcceptsTyping());
    Key(0, U'o');
    Key(0, U'k');
    EXPECT_EQ(view->GetText(), "n = 12 ; note ok");
    Key(kKeyBackspace);
    EXPECT_EQ(view->GetText(), "n = 12 ; note o");
    // Typing into a label is refused.
    document->text.SelectRange(1, 1);
    Key(0, U'x');
    EXPECT_EQ(view->GetText(), "n = 12 ; note o");
    // Escape puts back the free text as it was when it became current.
    document->text.SelectRange(15, 15);
    EXPECT_TRUE(Key(kKeyEscape));
    EXPECT_EQ(view->GetText(), "n = 12 ; note o");
}

#include "qel_CTableControlText.h"
#include "qel_CTableControlTextView.h"

namespace {

// A table control text: a bold value with a tab after it, then a tabbed line and a plain
// line, shown with the table blocks in the fixed-width style.
class QelTableControlTextView : public CControlWindowTest {
protected:
    QelTableControlTextView()
    {
        mPreviousFactory = qel_MEditHelperFactory::Install(&mFactory);
        document = new CTextDocumentView(Root(), qel_CRect(0, 0, 160, 100));
        view = new qel_CTableControlTextView(document, qel_CRect(5, 5, 155, 90), qel_FourChar("tctx"),
                                             GetStandardFonts().GetProportionalStyle());
    }
    ~QelTableControlTextView() override
    {
        Root()->DeleteAllSubviews();
        qel_MEditHelperFactory::Install(mPreviousFactory);
    }

    qel_CTableControlText text;
    qel_LNotifyingValue<int32_t> value{qel_FourChar("Vchg"), 3};
    CTextDocumentView* document = nullptr;
    qel_CTableControlTextView* view = nullptr;

private:
    qel_qt_CEditHelperFactory mFactory;
    qel_MEditHelperFactory* mPreviousFactory = nullptr;
};

} // namespace

TEST_F(QelTableControlTextView, TableBlocksTakeTheFixedWidthStyleAndBoldRunsOnOverTabs)
{
    text.AppendStaticText("n\t");
    text.AppendNugget(std::make_unique<qel_CNotifyingLongNugget>(&value, false));
    text.AppendStaticText("\tx\rplain");
    view->AttachControlText(&text, true);
    EXPECT_EQ(view->GetText(), "n  3  x\rplain");
    const qel_CTextStyle& fixed = GetStandardFonts().GetFixedWidthStyle();
    // Rows: nugget index, font name, face.
    struct Row {
        int32_t index;
        qel_CString font;
        int32_t face;
    };
    const Row rows[] = {
        {0, fixed.GetFontName(), 0}, // "n"
        {1, fixed.GetFontName(), 0}, // the tab after a plain cell
        {2, fixed.GetFontName(), 1}, // the read-only value is bold
        {3, fixed.GetFontName(), 1}, // and so is the tab after it
        {4, fixed.GetFontName(), 0}, // "x"
        {6, GetStandardFonts().GetProportionalStyle().GetFontName(), 0}, // "plain", outside the block
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        const qel_CTextStyle style = view->GetNuggetStyle(text.GetNuggetAt(row.index));
        EXPECT_EQ(style.GetFontName(), row.font);
        EXPECT_EQ(style.GetFace(), row.face);
    }
    view->SetTextStyle(qel_CTextStyle(GetStandardFonts().GetProportionalStyle().GetFontName(), 0, 14));
    EXPECT_EQ(view->GetTableTextStyle().GetSize(), 14);
}

// A click inside the value makes it the current nugget with the caret where the click
// was, so that typing goes into the value (it went to the nugget current before).
TEST_F(QelControlTextView, ClickIntoAValueThenTypingEditsIt)
{
    const qel_CPoint at = view->GetHelper().PointAtOffset(5); // between "1" and "2"
    CScriptedMouse mouse({});
    Press(qel_CPoint(at.x, at.y - 3), 100);
    window.DispatchEvent(kEventMouseUp, Record(qel_CPoint(at.x, at.y - 3), 101));
    ASSERT_TRUE(view->IsTarget());
    ASSERT_TRUE(document->text.GetCurrentNugget()->IsEditableValue());
    EXPECT_TRUE(Key(0, U'7'));
    EXPECT_EQ(view->GetText(), "n = 172 ; note ");
    EXPECT_TRUE(Key(kKeyReturn));
    EXPECT_EQ(value.Get(), 172);
}
