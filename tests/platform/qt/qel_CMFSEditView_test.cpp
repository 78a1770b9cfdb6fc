#include "qel_CMFSView.h"

#include "qel_qt_CClipboardService.h"
#include "qel_qt_ControlTestSupport.h"

#include "qel_CDequeSink.h"
#include "qel_CIdleTaskList.h"
#include "qel_UClock.h"
#include "qel_CMFSEditCommand.h"
#include "qel_CMFSEditHandlers.h"
#include "qel_CSystemEvent.h"
#include "qel_CReadStream.h"
#include "qel_CScrollerView.h"
#include "qel_CUndoHistory.h"
#include "qel_CWriteStream.h"
#include "qel_MClipboardService.h"
#include "qel_UMFSClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

// The text box's place: a super view that owns an undo history, as a component does.
class CBox : public qel_CSuperView, public qel_MCommandOwner {
public:
    CBox(qel_CSuperView* superView, const qel_CRect& frame) : qel_CSuperView(superView, frame, qel_FourChar("box ")) {}
    ~CBox() override { DeleteAllSubviews(); }
    qel_CUndoHistory& GetUndoHistory() override { return history; }
    qel_MCommandOwner* GetCommandOwner() const override { return const_cast<CBox*>(this); }
    qel_CUndoHistory history;
};

class QelMFSEditView : public CControlWindowTest {
protected:
    QelMFSEditView()
    {
        previous = qel_MClipboardService::Install(&clipboard);
        style[qel_SMFSStyle::kFont] = 0;
        style[qel_SMFSStyle::kSize] = 14;
        box = new CBox(Root(), qel_CRect(0, 0, 160, 100));
        view = new qel_CMFSEditView(box, qel_CRect(10, 10, 150, 90), &style, &expression, qel_FourChar("text"));
    }
    ~QelMFSEditView() override
    {
        // The views go with the window, after the expression: end the editing first, as
        // the text box does when it goes.
        if (view->IsEditing())
            view->ResignTarget();
        qel_MClipboardService::Install(previous);
    }

    std::string Text() { return EncodeMFS(view->GetRoot()); }
    // Whether any pixel of the view's text area is dark.
    bool InkIn(int left, int top, int right, int bottom)
    {
        Redraw();
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (At(x, y).red < 0x4000)
                    return true;
        return false;
    }

    qel_qt_CClipboardService clipboard;
    qel_MClipboardService* previous = nullptr;
    qel_SMFSStyle style;
    qel_CMFSExpression expression;
    CBox* box = nullptr;
    qel_CMFSEditView* view = nullptr;
};

TEST_F(QelMFSEditView, ATextBoxEditedOffscreen)
{
    EXPECT_FALSE(InkIn(10, 10, 150, 90));
    ASSERT_TRUE(view->BecomeTarget(false));
    ASSERT_TRUE(view->IsEditing());

    // Typed as one typing command.
    StartMFSTyping(box, *view);
    view->EditInsertText("ab");
    StartMFSTyping(box, *view);
    view->EditInsertText("c");
    EXPECT_EQ(Text(), "<VL<T3xabc>>");
    EXPECT_TRUE(InkIn(10, 10, 60, 40));

    // Styled: bold over "ab".
    SetSelection(*view->GetSession().GetRecord(), 0, 2);
    view->SetTypingOpen(false);
    qel_SMFSStyle bold;
    bold[qel_SMFSStyle::kBold] = 2;
    (new qel_CMFSStyleCommand(box, *view, bold))->Do(true);
    EXPECT_EQ(Text(), "<VL<H<SW2<T2xab>><T1xc>>>");

    // A fraction inserted at the end, its numerator typed.
    view->EditKey(kMFSKeyEnd, false);
    view->EditKey(kMFSKeyFraction, false);
    view->EditInsertText("1");
    EXPECT_EQ(Text(), "<VL<H<SW2<T2xab>><T1xc></<T1x1><T1x?>>>>");
    EXPECT_TRUE(InkIn(10, 10, 150, 90));

    // Copied in both forms; the clipboard holds the styled form and plain text.
    view->EditSelectAll();
    std::string encoded;
    std::string plain;
    view->EditCopy(encoded, plain);
    qel_UMFSClipboard::WriteMFSClipboard(encoded, plain);
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->hasFormat(QString::fromStdString(qel_UMFSClipboard::GetMFSClipboardMimeType())));
    EXPECT_EQ(qel_UMFSClipboard::GetMFSClipboardMimeType(), "application/x-quarlo-gMFS");
    EXPECT_EQ(mime->text().toStdString(), "abc(1/?)");
    EXPECT_TRUE(qel_UMFSClipboard::ClipboardHasMFSData());

    // Pasted at the end: the styled form wins.
    view->EditKey(kMFSKeyEnd, false);
    (new qel_CMFSPasteCommand(box, *view))->Do(true);
    EXPECT_EQ(Text(), "<VL<H<SW2<T2xab>><T1xc></<T1x1><T1x?>><SW2<T2xab>><T1xc></<T1x1><T1x?>>>>");
    box->history.Undo();
    EXPECT_EQ(Text(), "<VL<H<SW2<T2xab>><T1xc></<T1x1><T1x?>>>>");
    box->history.Redo();
    EXPECT_EQ(Text(), "<VL<H<SW2<T2xab>><T1xc></<T1x1><T1x?>><SW2<T2xab>><T1xc></<T1x1><T1x?>>>>");

    // Plain text only: it comes in as text.
    QGuiApplication::clipboard()->setText("x");
    view->EditKey(kMFSKeyHome, false);
    (new qel_CMFSPasteCommand(box, *view))->Do(true);
    EXPECT_EQ(Text().substr(0, 12), "<VL<H<T1xx><");

    // Editing ends: the expression receives the edited text, saved and reopened equal.
    view->ResignTarget();
    ASSERT_FALSE(view->IsEditing());
    const std::string saved = EncodeMFS(expression.GetRoot());
    qel_CDequeSink sink;
    qel_CWriteStream out(sink, true);
    qel_SMFSExpressionWriter writer{&expression};
    writer.Write(out);
    sink.SetPosition(0);
    qel_CReadStream in(sink, true);
    qel_CMFSExpression reopened;
    qel_SMFSExpressionReader{&reopened}.Read(in, writer.GetSize());
    EXPECT_EQ(EncodeMFS(reopened.GetRoot()), saved);

    // Undo after the edit still restores the state before the last command.
    box->history.Undo();
    EXPECT_NE(EncodeMFS(expression.GetRoot()), saved);
    EXPECT_EQ(Text().substr(0, 12), "<VL<H<SW2<T2");
}

TEST_F(QelMFSEditView, ShowsTheExpressionWrappedToItsWidth)
{
    expression.SetPlainText("a long line of text that wraps inside the box");
    view->SetExpression(&expression);
    Redraw();
    int32_t width = 0;
    int32_t alignment = 0;
    GetLinesInfo(expression.GetRoot(), width, alignment);
    EXPECT_EQ(width, 140);
    EXPECT_GT(CountChildren(FindRootLines(expression.GetRoot())), 1);
    EXPECT_TRUE(InkIn(10, 10, 150, 90));
    EXPECT_FALSE(InkIn(151, 0, 160, 100));
}

// The rows of the window's column band [left, right) that hold dark pixels, as text:
// '#' for a row with ink, '.' without.
std::string InkRows(const QImage& image, int left, int right, int top, int bottom)
{
    std::string rows;
    for (int y = top; y < bottom; ++y) {
        bool ink = false;
        for (int x = left; x < right && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < 128;
        rows += ink ? '#' : '.';
    }
    return rows;
}

TEST_F(QelMFSEditView, InsideAScrollerTheTextScrollsToTheCaretAndStaysInside)
{
    // A scroller of 40 rows on the left half of the box, holding a second edit view; the
    // first view is hidden, so only the scroller draws there.
    view->SetShown(false);
    qel_SMFSStyle small;
    small[qel_SMFSStyle::kFont] = 0;
    small[qel_SMFSStyle::kSize] = 12;
    qel_CMFSExpression text;
    auto* scroller = new qel_CScrollerView(box, qel_CRect(10, 20, 80, 60), qel_FourChar("ScVw"), kWantVerticalBar);
    auto* edit = new qel_CMFSEditView(scroller, qel_CRect(0, 0, 70, 40), &small, &text, qel_FourChar("edit"));
    scroller->SetScrolledView(edit);
    scroller->BuildContents();
    ASSERT_TRUE(edit->BecomeTarget(false));
    // Six lines, the caret on the last: the scroller follows it down.
    for (const char* line : {"a", "b", "c", "d", "e"}) {
        edit->EditInsertText(line);
        edit->EditKey(kMFSKeyNewLine, false);
    }
    edit->EditInsertText("f");
    ASSERT_NE(scroller->GetScroller(), nullptr);
    const double scrolled = scroller->GetScroller()->GetPositions().y;
    EXPECT_GT(scrolled, 20.0);
    EXPECT_TRUE(scroller->HasVerticalScrollBar());
    Redraw();
    const QImage image = window.GetBackingStore();
    // Ink in the scroller, the last line at its bottom; none above or below it, nor right
    // of it where the hidden view was.
    const std::string rows = InkRows(image, 10, 69, 0, 100);
    EXPECT_EQ(rows.substr(0, 20), std::string(20, '.'));
    EXPECT_EQ(rows.substr(60), std::string(40, '.'));
    EXPECT_NE(rows.substr(40, 20).find('#'), std::string::npos) << rows;
    EXPECT_EQ(InkRows(image, 81, 150, 0, 100), std::string(100, '.'));
    // Back to the top: the first line shows at the top of the scroller.
    edit->EditKey(kMFSKeyHome, false);
    for (int i = 0; i < 5; ++i)
        edit->EditKey(kMFSKeyUp, false);
    EXPECT_LT(scroller->GetScroller()->GetPositions().y, scrolled);
    Redraw();
    EXPECT_NE(InkRows(window.GetBackingStore(), 10, 69, 20, 35).find('#'), std::string::npos);
    edit->ResignTarget();
}

TEST_F(QelMFSEditView, InsideAScrollerALineMadeTallerMovesDownWhole)
{
    view->SetShown(false);
    qel_CMFSExpression text;
    auto* scroller = new qel_CScrollerView(box, qel_CRect(10, 20, 150, 80), qel_FourChar("ScVw"), kWantVerticalBar);
    auto* edit = new qel_CMFSEditView(scroller, qel_CRect(0, 0, 140, 60), &style, &text, qel_FourChar("edit"));
    scroller->SetScrolledView(edit);
    scroller->BuildContents();
    ASSERT_TRUE(edit->BecomeTarget(false));
    edit->EditInsertText("hello");
    // The rows of the first glyph, away from the caret after the text.
    Redraw();
    const std::string small = InkRows(window.GetBackingStore(), 12, 20, 20, 80);
    // Made 30 points: the line's baseline moves down by the taller ascent, so the glyphs
    // start below the scroller's top instead of being cut by it.
    edit->EditSelectAll();
    qel_SMFSStyle big;
    big[qel_SMFSStyle::kSize] = 30;
    edit->EditApplyStyle(big);
    edit->EditKey(kMFSKeyEnd, false);
    Redraw();
    const std::string large = InkRows(window.GetBackingStore(), 12, 20, 20, 80);
    EXPECT_EQ(large[0], '.') << large;
    const auto height = [](const std::string& rows) {
        return static_cast<int>(rows.find_last_of('#') - rows.find('#')) + 1;
    };
    EXPECT_GT(height(large), height(small) + 8) << small << "\n" << large;
    edit->ResignTarget();
}

// Rows: the text box's frame at the page's top left, and away from it (where the mouse's
// place on the page is not its place in the frame).
TEST_F(QelMFSEditView, ClicksPlaceTheCaretAndDragsSelect)
{
    expression.SetPlainText("abcdefghij");
    view->SetExpression(&expression);
    uint32_t when = 0;
    for (const qel_CPoint corner : {qel_CPoint(0, 0), qel_CPoint(40, 20)}) {
        SCOPED_TRACE(corner.x);
        Root()->SetCanvasLocation(corner);
        const auto onPage = [&](double x, double y) { return qel_CPoint(corner.x + x, corner.y + y); };
        {
            // A press in the middle that the mouse leaves at once: a caret there.
            CScriptedMouse still({});
            EXPECT_TRUE(Press(onPage(50, 20), when += 5000));
        }
        ASSERT_TRUE(view->IsEditing());
        EXPECT_TRUE(view->GetSession().IsSelectionEmpty());
        const int32_t middle = view->GetSession().GetRecord()->start;
        EXPECT_GT(middle, 0);
        EXPECT_LT(middle, 10);
        {
            // A press at the start: a caret at the start.
            CScriptedMouse still({});
            EXPECT_TRUE(Press(onPage(11, 20), when += 5000));
        }
        EXPECT_TRUE(view->GetSession().IsSelectionEmpty());
        EXPECT_EQ(view->GetSession().GetRecord()->start, 0);
        {
            // A press dragged to the right end selects everything it passed.
            CScriptedMouse drag({onPage(40, 20), onPage(149, 20)});
            EXPECT_TRUE(Press(onPage(11, 20), when += 5000));
        }
        EXPECT_EQ(view->GetSession().GetRecord()->start, 0);
        EXPECT_EQ(view->GetSession().GetRecord()->end, 10);
    }
}

TEST_F(QelMFSEditView, MenuCommandsStyleAlignAndEndTheEditing)
{
    expression.SetPlainText("ab");
    view->SetExpression(&expression);
    ASSERT_TRUE(view->BecomeTarget(true)); // everything selected
    qel_CMFSEditMenuHandler menus(box, view);
    const auto obey = [&menus](int32_t command) { return menus.ObeyCommand(qel_CMenuEvent(command, 0, 0, nullptr)); };

    // Bold on an all-plain selection sets it; again, with it all bold, takes it off.
    EXPECT_TRUE(obey(kMFSCommandBold));
    EXPECT_EQ(view->GetSelectionStyle()[qel_SMFSStyle::kBold], 2);
    EXPECT_TRUE(obey(kMFSCommandBold));
    EXPECT_EQ(view->GetSelectionStyle()[qel_SMFSStyle::kBold], 1);
    EXPECT_TRUE(obey(kMFSCommandAlignRight));
    EXPECT_EQ(view->GetAlignment(), kMFSAlignRight);
    // Undo and Redo keep the editing; another command ends it and goes on.
    EXPECT_FALSE(obey(kCommandUndo));
    EXPECT_TRUE(view->IsEditing());
    EXPECT_FALSE(obey(9999));
    EXPECT_FALSE(view->IsEditing());
}

// A clock the test moves by hand.
class CHandClock : public qel_MClock {
public:
    double GetMilliseconds() const override { return now; }
    double now = 1000.0;
};

TEST_F(QelMFSEditView, TheCaretBlinksEveryHalfSecond)
{
    CHandClock clock;
    qel_MClock* previousClock = qel_MClock::Install(&clock);
    ASSERT_TRUE(view->BecomeTarget(false));
    view->EditInsertText("a");
    const auto caretColumn = [this] {
        Redraw();
        int dark = 0;
        for (int y = 10; y < 40; ++y)
            for (int x = 10; x < 40; ++x)
                dark += At(x, y).red < 0x4000 ? 1 : 0;
        return dark;
    };
    const int shown = caretColumn();
    view->BlinkStep(); // not yet half a second
    EXPECT_EQ(caretColumn(), shown);
    clock.now += 600;
    qel_CIdleTaskList::Instance().RunTasks(); // the caret task's pass
    EXPECT_LT(caretColumn(), shown);
    clock.now += 600;
    view->BlinkStep();
    EXPECT_EQ(caretColumn(), shown);
    view->ResignTarget();
    qel_MClock::Install(previousClock);
}

TEST_F(QelMFSEditView, ARotatedViewWrapsAlongItsHeight)
{
    // With margins (4, 2, 4, 2) on a 100 x 20 view the text rectangle is 92 x 16; a
    // rotated view of the same bounds wraps at 16.
    auto* plain = new qel_CMFSView(box, qel_CRect(0, 0, 100, 20), &style, &expression, true, qel_FourChar("plan"));
    plain->SetMargins(4, 2, 4, 2);
    EXPECT_EQ(plain->GetWrapWidth(), 92);
    plain->SetShown(false);
    auto* rotated = new qel_CRotatedMFSView(box, qel_CRect(10, 0, 30, 100), &style, &expression, qel_FourChar("turn"));
    rotated->SetMargins(2, 4, 2, 4);
    EXPECT_EQ(rotated->GetWrapWidth(), 92);
    expression.SetPlainText("Count");
    rotated->SetExpression(&expression);
    Redraw();
    // The turned text lies inside the view, taller than wide.
    int top = 100, bottom = -1, left = 160, right = -1;
    const QImage image = window.GetBackingStore();
    for (int y = 0; y < 100; ++y)
        for (int x = 10; x < 30; ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(bottom, top);
    EXPECT_GT(bottom - top, right - left);
}

} // namespace
