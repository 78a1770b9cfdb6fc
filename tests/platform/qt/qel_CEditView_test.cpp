/*
 * Drives single-line and multi-line edit views through a real window and checks their text,
 * selection, notifications, undo records and pixels. The fixture places two fields in a small
 * document view that owns the undo history, and sends clicks, keys and menu commands through the
 * window's event dispatch. A click on a field begins an edit, which puts a mark in the document's
 * history, and the typing lands after that mark. Notifications of the first field are logged with
 * its text, and the tests empty that log between steps, so the order of the steps matters.
 */
#include "qel_CEditView.h"

#include "qel_qt_CClipboardService.h"
#include "qel_qt_CEditHelper.h"
#include "qel_qt_ControlTestSupport.h"

#include "qel_CCommand.h"
#include "qel_CInterchangeClient.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_CStdColors.h"
#include "qel_CStdFonts.h"
#include "qel_CUndoHistory.h"
#include "qel_Exceptions.h"
#include "qel_MClipboardService.h"
#include "qel_StandardColors.h"
#include "qel_UInterchangeFormats.h"
#include "qel_UServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The document's content: records the commands of the views inside it and serves Undo
// and Redo, as the document's content view does.
class CDocumentView : public qel_CSuperView, public qel_MCommandOwner {
public:
    CDocumentView(qel_CSuperView* superView, const qel_CRect& frame)
        : qel_CSuperView(superView, frame, qel_FourChar("doc "))
    {
    }
    // The subviews go here, while history and commands still exist; the base class destructor runs
    // only after those members are gone.
    ~CDocumentView() override { DeleteAllSubviews(); }

    qel_CUndoHistory& GetUndoHistory() override { return history; }
    // The view is its own command owner. The const_cast is needed because this const method hands
    // out a pointer that can be written through.
    qel_MCommandOwner* GetCommandOwner() const override { return const_cast<CDocumentView*>(this); }
    bool CanBeTarget() const override { return true; }
    bool ObeyCommand(const qel_CMenuEvent& event) override
    {
        // Recorded before it is acted on, so Undo and Redo show up in the list like any other
        // command.
        commands.push_back(event.GetCommand());
        if (event.GetCommand() == kCommandUndo) {
            history.Undo();
        } else if (event.GetCommand() == kCommandRedo) {
            history.Redo();
        }
        // Every command counts as obeyed, even one that is merely recorded, such as 2000.
        return true;
    }

    qel_CUndoHistory history;
    std::vector<int32_t> commands;
};

// A document command that sets a name.
class CNameCommand : public qel_CCommand {
public:
    // The name is held by reference, so the string must be alive whenever the command is done,
    // undone or redone.
    CNameCommand(CDocumentView& document, std::string& name, std::string value)
        : qel_CCommand(&document, kUndoSingleAction, true, true), mName(name), mValue(std::move(value))
    {
    }
    void DoIt() override
    {
        // The old value has to be saved before it is overwritten. With "old" and "new", UndoIt
        // then gives back "old", and RedoIt sets "new" again without touching mOld.
        mOld = mName;
        mName = mValue;
    }
    void UndoIt() override { mName = mOld; }
    void RedoIt() override { mName = mValue; }

private:
    std::string& mName;
    std::string mValue;
    std::string mOld;
};

// The factory and clipboard members are set up before the constructor's body makes the first
// field, and are torn down after the destructor's body has deleted the views. A field therefore
// has a text engine for its whole life.
class QelEditView : public CControlWindowTest {
protected:
    QelEditView()
    {
        document = new CDocumentView(Root(), qel_CRect(0, 0, 160, 100));
        field = MakeField(qel_CRect(10, 10, 110, 30), "", kEditFramed);
        // The log does not listen to this field, so what its own edits send stays out of the
        // expected entries.
        other = MakeField(qel_CRect(10, 50, 110, 70), "", 0);
        log.ListenTo(field, kNotifyEditTextChanged);
        log.ListenTo(field, kNotifyEditAccepted);
        log.ListenTo(field, kNotifyEditCancelled);
        // The text is read when the notification arrives, so an entry such as "EDch ab" shows the
        // field as it was at that moment, not at the end of the test.
        log.describe = [this](qel_CNotification& n) {
            return qel_FourCharText(n.GetCode()) + " " + std::string(field->GetText());
        };
        Redraw();
    }
    ~QelEditView() override
    {
        Root()->DeleteAllSubviews();
    }

    // The field is made inside the document view and goes with it when the fixture deletes all
    // subviews; tests must not delete it themselves.
    qel_CSimpleEditView* MakeField(const qel_CRect& frame, const qel_CString& text, uint16_t flags,
                                   int32_t maxLength = kEditMaxLength)
    {
        return new qel_CSimpleEditView(document, frame, text, GetStandardFonts().GetProportionalStyle(), 0,
                                       qel_FourChar("edit"), maxLength, flags);
    }

    void Click(const qel_CPoint& point, uint16_t modifiers = 0)
    {
        // The empty script gives the press no mouse moves, so it stays a click and does not become
        // a drag.
        CScriptedMouse mouse({});
        // Event times only grow: the first click is pressed at 100 and released at 101, the next
        // at 201 and 202.
        Press(point, mWhen += 100, modifiers);
        window.DispatchEvent(kEventMouseUp, Record(point, ++mWhen, modifiers));
    }
    bool Key(uint8_t keyCode, char32_t character = 0, uint16_t modifiers = 0)
    {
        // Returns whether the window found a taker for the key, which the tests use to tell a
        // handled key from one left to others.
        return window.DispatchEvent(kEventVirtualKeyDown, TypedKeyRecord(keyCode, character, modifiers));
    }
    void Type(const std::u32string& text)
    {
        for (const char32_t c : text) {
            // Key code 0 leaves the character alone to say what is typed. Each code point is one
            // key press, so a two-letter text gives two change notifications.
            Key(0, c);
        }
    }
    bool Command(int32_t command)
    {
        qel_SEventRecord record;
        record.message = static_cast<uint32_t>(command);
        // Goes through the window like a menu choice, so the field sees the command before the
        // document does. Calling DoEditCommand on a field skips that route.
        return window.DispatchEvent(kEventMenuCommand, record);
    }
    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> entries;
        // The swap leaves the log empty, so each check sees just the entries since the call
        // before.
        entries.swap(log.entries);
        return entries;
    }
    qel_CUndoHistory& History() { return document->history; }
    // Gives "start-end" in characters; equal numbers, as in "2-2", mean a caret with nothing
    // selected.
    std::string Selection(const qel_CEditView& view) const
    {
        int32_t start = 0;
        int32_t end = 0;
        view.GetSelection(start, end);
        return std::to_string(start) + "-" + std::to_string(end);
    }

    CDocumentView* document = nullptr;
    qel_CSimpleEditView* field = nullptr;
    qel_CSimpleEditView* other = nullptr;
    CNotificationLog log;

private:
    // Each service is declared before the object that installs it. Members are destroyed in
    // reverse, so a service is uninstalled before it dies.
    qel_qt_CEditHelperFactory mFactory;
    qel_StInstalled<qel_MEditHelperFactory> mInstalledFactory{&mFactory};
    qel_qt_CClipboardService mClipboard;
    qel_StInstalled<qel_MClipboardService> mInstalledClipboard{&mClipboard};
    uint32_t mWhen = 0;
};

} // namespace

// An edit begins when the field takes the keyboard (a mark in the history) and ends with
// Return, Tab, Escape or the loss of the keyboard; the mark and the typing go with it.
TEST_F(QelEditView, CommitsAndCancelsEditsAndDropsTheirMarks)
{
    Click(qel_CPoint(50, 20));
    ASSERT_TRUE(field->IsTarget());
    EXPECT_EQ(History().GetMarkCount(), 1);
    Type(U"ab");
    EXPECT_EQ(History().CountDoneAfterLastMark(), 1) << "one typing command for the edit";
    EXPECT_TRUE(Key(kKeyReturn, '\r'));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"EDch a", "EDch ab", "EDac ab"}));
    EXPECT_EQ(History().GetMarkCount(), 0);
    // Ending the edit takes both the mark and the typing command out of the history, so a later
    // Undo cannot reach into a finished edit.
    EXPECT_EQ(History().CountRecords(), 0);
    EXPECT_TRUE(field->IsTarget()) << "Return keeps the keyboard";

    // Typing after Return starts a new edit, whose text reaches the owner when it ends.
    Type(U"c");
    EXPECT_EQ(History().GetMarkCount(), 1);
    EXPECT_TRUE(Key(kKeyTab, '\t'));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"EDch abc", "EDac abc"}));
    EXPECT_EQ(History().CountRecords(), 0);

    Type(U"d");
    EXPECT_TRUE(Key(kKeyEscape, 0x1B));
    // Escape first puts back the text this edit began with, "abc" and not the empty text of the
    // first edit, and then reports the cancel.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"EDch abcd", "EDch abc", "EDcn abc"}));
    EXPECT_EQ(History().GetMarkCount(), 0);

    // Leaving a cancelled field accepts nothing; leaving one without a change is 'EDcn'.
    Click(qel_CPoint(50, 60));
    EXPECT_TRUE(other->IsTarget());
    EXPECT_TRUE(TakeLog().empty());
    Click(qel_CPoint(50, 20));
    Click(qel_CPoint(50, 60));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"EDcn abc"}));

    Click(qel_CPoint(50, 20));
    Type(U"é€");
    Click(qel_CPoint(50, 60));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"EDch abcé", "EDch abcé€", "EDac abcé€"}));
    // The length counts characters, not bytes: "abcé€" is 5 characters but 3 + 2 + 3 = 8 bytes in
    // UTF-8.
    EXPECT_EQ(field->GetTextLength(), 5);
    EXPECT_EQ(History().CountRecords(), 1) << "only the mark of the other field's edit";
}

// Undo and Redo during an edit work on its typing and leave the field in its edit; the
// next Undo, with no typing left, ends the edit and undoes the document's own command.
TEST_F(QelEditView, UndoInsideAnEditUndoesTheTypingWithoutEndingIt)
{
    std::string name = "old";
    (new CNameCommand(*document, name, "new"))->Do(true);
    Click(qel_CPoint(50, 20));
    Type(U"hi");
    // The three records are the name command, the mark of the edit and one typing command for both
    // letters.
    EXPECT_EQ(History().CountRecords(), 3);

    Command(kCommandUndo);
    EXPECT_EQ(field->GetText(), "");
    EXPECT_TRUE(field->IsTarget());
    EXPECT_FALSE(field->IsCommitted());
    EXPECT_EQ(name, "new");
    Command(kCommandRedo);
    EXPECT_EQ(field->GetText(), "hi");
    EXPECT_TRUE(field->IsTarget());
    Command(kCommandUndo);
    // The entries so far are thrown away, so the next check shows just what ending the edit sends.
    TakeLog();

    Command(kCommandUndo);
    EXPECT_FALSE(field->IsTarget()) << "the edit ended first";
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"EDcn "}));
    EXPECT_EQ(name, "old");
    EXPECT_EQ(History().GetMarkCount(), 0);
    // The name command stays in the history after its undo, ready for a redo; the mark is gone.
    EXPECT_EQ(History().CountRecords(), 1);
    // All four commands reached the document, those that worked on the field's typing included.
    EXPECT_EQ(document->commands, (std::vector<int32_t>{kCommandUndo, kCommandRedo, kCommandUndo, kCommandUndo}));

    // Any other command commits the field before it travels on.
    Click(qel_CPoint(50, 20));
    Type(U"x");
    Command(2000);
    EXPECT_FALSE(field->IsTarget());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"EDch x", "EDac x"}));
    EXPECT_EQ(document->commands.back(), 2000);
    EXPECT_FALSE(field->EndsEdit(kCommandBeginTextEditing));
    EXPECT_TRUE(field->EndsEdit(kCommandRedo)) << "no edit, nothing to redo in it";
}

// Keys that edit. Rows start from the text with the caret at a position (or a selection).
TEST_F(QelEditView, DeleteKeysRemoveOneCharacterOrTheSelection)
{
    struct SRow {
        const char* name;
        int32_t start;
        int32_t end;
        uint8_t key;
        uint16_t modifiers;
        // What the dispatch returns: true even when there was nothing to delete, since the field
        // still takes the key.
        bool handled;
        const char* text;
    };
    const SRow rows[] = {
        {"backspace at 0 does nothing", 0, 0, kKeyBackspace, 0, true, "abc"},
        {"backspace in the middle", 2, 2, kKeyBackspace, 0, true, "ac"},
        {"forward delete at the end does nothing", 3, 3, kKeyForwardDelete, 0, true, "abc"},
        {"forward delete at 0", 0, 0, kKeyForwardDelete, 0, true, "bc"},
        {"backspace with a selection", 0, 2, kKeyBackspace, 0, true, "c"},
        {"command-backspace is left to others", 2, 2, kKeyBackspace, kCommandKey, false, "abc"},
    };
    field->SetText("abc");
    Click(qel_CPoint(50, 20));
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // All rows run in the edit begun by the one click above, so each must put back the text
        // and then the selection that the row before changed.
        field->SetText("abc");
        field->SetSelection(row.start, row.end);
        // The character is 8 for both keys, so it is the key code that tells backspace from
        // forward delete.
        EXPECT_EQ(Key(row.key, 8, row.modifiers), row.handled);
        EXPECT_EQ(field->GetText(), row.text);
    }
}

TEST_F(QelEditView, MultiLineFieldsBreakLinesWithReturnAndLeaveTab)
{
    auto* comment = MakeField(qel_CRect(10, 40, 60, 90), "", kEditFramed | kEditMultiLine | kEditAutoScroll);
    // The new field overlaps the fixture's second one at this point; the assertion below makes
    // sure that the new one took the click.
    Click(qel_CPoint(30, 50));
    ASSERT_TRUE(comment->IsTarget());
    Type(U"a");
    EXPECT_TRUE(Key(kKeyReturn, '\r'));
    Type(U"b");
    EXPECT_EQ(comment->GetText(), "a\rb");
    EXPECT_TRUE(comment->IsTarget());
    EXPECT_EQ(comment->GetHelper().GetLineCount(), 2);
    // Handed straight to the field to get its own answer: false means that it leaves Tab to
    // whoever comes next.
    qel_CVirtualKeyEvent tab(kEventVirtualKeyDown, TypedKeyRecord(kKeyTab, '\t'), &window);
    EXPECT_FALSE(comment->HandleVirtualKeyDown(tab));

    // Long text wraps at the right edge in a multi-line field and never in a single one.
    comment->SetText("one two three four five six seven");
    EXPECT_GT(comment->GetHelper().GetLineCount(), 2);
    field->SetText("one two three four five six seven eight nine ten");
    EXPECT_EQ(field->GetHelper().GetLineCount(), 1);
}

TEST_F(QelEditView, KeepsTheTextWithinItsMaxLength)
{
    auto* shortField = MakeField(qel_CRect(10, 40, 60, 60), "abcdefgh", 0, 5);
    // The limit already holds for the text given at creation: 8 letters are cut to 5.
    EXPECT_EQ(shortField->GetText(), "abcde");
    Click(qel_CPoint(30, 50));
    shortField->SetSelection(2, 2);
    // The field is full and nothing is selected, so there is no room and the typed letters are
    // dropped.
    Type(U"xyz");
    EXPECT_EQ(shortField->GetText(), "abcde");
    shortField->SetSelection(1, 3);
    // Replacing "bc" leaves 3 of 5 characters, so there is room for 2: "WX" goes in and "YZ" is
    // lost.
    shortField->InsertText("WXYZ");
    EXPECT_EQ(shortField->GetText(), "aWXde") << "only the room left after the selection";
    EXPECT_TRUE(shortField->HasRoomFor(0));
    EXPECT_FALSE(shortField->HasRoomFor(1));
}

// Cut, Copy, Paste and Clear go through the clipboard and the undo history while the
// field is in its edit; Select All makes no command.
TEST_F(QelEditView, EditMenuCommandsActOnTheSelection)
{
    field->SetText("alpha");
    Click(qel_CPoint(50, 20));
    field->SetSelection(1, 1);
    EXPECT_FALSE(field->DoEditCommand(kCommandCut)) << "nothing selected";
    EXPECT_FALSE(field->DoEditCommand(kCommandClear));

    EXPECT_TRUE(Command(kCommandSelectAll));
    EXPECT_EQ(Selection(*field), "0-5");
    EXPECT_EQ(field->GetSelectedText(), "alpha");
    field->SetSelection(0, 2);
    EXPECT_TRUE(Command(kCommandCut));
    EXPECT_EQ(field->GetText(), "pha");
    {
        const auto client = qel_MClipboardService::Get().MakeClipboardClient();
        const qel_CInterchangeFormatData* text = client->GetFormatData(qel_UInterchangeFormats::kTextFormat, 0);
        ASSERT_NE(text, nullptr);
        // The string is built from the data's size, so the check does not depend on a terminating
        // zero.
        EXPECT_EQ(std::string(static_cast<const char*>(text->GetData()), static_cast<size_t>(text->GetSize())), "al");
    }
    field->SetSelection(3, 3);
    EXPECT_TRUE(Command(kCommandPaste));
    EXPECT_EQ(field->GetText(), "phaal");
    // Cut and Paste count as one command each; Select All added none.
    EXPECT_EQ(History().CountDoneAfterLastMark(), 2);
    Command(kCommandUndo);
    EXPECT_EQ(field->GetText(), "pha");
    Command(kCommandUndo);
    EXPECT_EQ(field->GetText(), "alpha");
    EXPECT_TRUE(field->IsTarget());

    field->SetSelection(0, 1);
    EXPECT_TRUE(Command(kCommandClear));
    EXPECT_EQ(field->GetText(), "lpha");

    auto* readOnly = MakeField(qel_CRect(10, 40, 60, 60), "fixed", kEditReadOnly);
    Click(qel_CPoint(30, 50));
    readOnly->SelectAll();
    EXPECT_FALSE(readOnly->DoEditCommand(kCommandCut));
    EXPECT_FALSE(readOnly->DoEditCommand(kCommandPaste));
    // Copy changes nothing in the text, so a read-only field allows it while it refuses Cut and
    // Paste.
    EXPECT_TRUE(readOnly->DoEditCommand(kCommandCopy));
    EXPECT_EQ(readOnly->GetText(), "fixed");
}

// The field draws itself into the backing store: its border, its text, the selection
// highlight and the caret while it has the keyboard.
TEST_F(QelEditView, DrawsTextSelectionAndCaretIntoTheBackingStore)
{
    // The field's frame moved in by one pixel on each side, so that the border does not count as
    // ink.
    const qel_SPixelRect textArea = PixelRect(11, 11, 109, 29);
    EXPECT_EQ(At(10, 20), BlackColor) << "the border";
    EXPECT_EQ(InkBoundsIn(window.GetWindowPort(), textArea).right, 0) << "nothing drawn in the empty field";

    Click(qel_CPoint(50, 20));
    // The pixels are read from the window's port, so pending drawing has to be done before each
    // look.
    window.UpdateNow();
    const qel_SPixelRect caret = InkBoundsIn(window.GetWindowPort(), textArea);
    EXPECT_EQ(caret.right - caret.left, 1) << "a caret one pixel wide";
    EXPECT_EQ(caret.left, 11);

    Type(U"Hello");
    window.UpdateNow();
    const qel_SPixelRect ink = InkBoundsIn(window.GetWindowPort(), textArea);
    EXPECT_GT(ink.right - ink.left, 20);
    EXPECT_LE(ink.left, 12);

    // Counts the pixels that have exactly the highlight color. The count of 0 before the selection
    // shows that neither text nor caret uses it.
    const auto highlighted = [this, textArea] {
        int count = 0;
        for (int x = textArea.left; x < textArea.right; ++x) {
            for (int y = textArea.top; y < textArea.bottom; ++y) {
                count += At(x, y) == GetColorScheme().GetHiliteColor() ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_EQ(highlighted(), 0);
    field->SelectAll();
    window.UpdateNow();
    EXPECT_GT(highlighted(), 50);

    // Return keeps the keyboard in the field, so the highlight must go because the edit ended, not
    // because the field lost its place as target.
    Key(kKeyReturn, '\r');
    window.UpdateNow();
    EXPECT_EQ(highlighted(), 0) << "no highlight once the edit ended";
}

TEST_F(QelEditView, ViewsDrawnAfterAFieldAreNotClippedToIt)
{
    // A field clips to its text while it draws; the views drawn after it in the same super
    // view (here a framed field made last) must still draw where they are.
    MakeField(qel_CRect(10, 75, 110, 95), "", kEditFramed);
    Redraw();
    EXPECT_EQ(At(10, 85), BlackColor) << "the last field's border";
    // The frame ends at 95, so 94 is the row of the bottom border.
    EXPECT_EQ(At(60, 94), BlackColor);
}

TEST_F(QelEditView, ClicksPlaceTheCaretAndDragsSelect)
{
    field->SetText("abcdef");
    Click(qel_CPoint(105, 20));
    EXPECT_EQ(Selection(*field), "6-6") << "past the end of the text";
    Click(qel_CPoint(12, 20));
    EXPECT_EQ(Selection(*field), "0-0");
    // Letter widths depend on the font, so the helper is asked where an offset lies instead of
    // using fixed coordinates.
    const qel_CPoint end = field->GetHelper().PointAtOffset(3);
    // Shift keeps the end set by the click before, offset 0, and moves the other to 3.
    Click(qel_CPoint(end.x, 20), kShiftKey);
    EXPECT_EQ(Selection(*field), "0-3");

    const qel_CPoint from = field->GetHelper().PointAtOffset(1);
    const qel_CPoint to = field->GetHelper().PointAtOffset(4);
    CScriptedMouse mouse({{from.x + 2, 20}, {to.x, 20}});
    // The press runs the scripted moves itself, so the selection is complete when it returns. The
    // time 5000 lies well after the clicks above.
    Press(qel_CPoint(from.x, 20), 5000);
    EXPECT_EQ(Selection(*field), "1-4");

    // Without Shift an arrow drops the selection and leaves the caret at its edge, here the start
    // of 1-4. Shift with the right arrow then extends from that caret.
    EXPECT_TRUE(Key(kKeyLeftArrow));
    EXPECT_EQ(Selection(*field), "1-1");
    EXPECT_TRUE(Key(kKeyRightArrow, 0, kShiftKey));
    EXPECT_EQ(Selection(*field), "1-2");
    EXPECT_TRUE(Key(kKeyEnd));
    EXPECT_EQ(Selection(*field), "6-6");
}

TEST_F(QelEditView, RefusesToMakeAFieldWithoutATextEngine)
{
    {
        // Hides the fixture's factory within this block, so the field finds no text engine while
        // it is being made.
        const qel_StInstalled<qel_MEditHelperFactory> none(nullptr);
        try {
            MakeField(qel_CRect(0, 0, 10, 10), "x", 0);
            ADD_FAILURE() << "no exception";
        } catch (const qel_XPlatformError& error) {
            EXPECT_EQ(error.GetCode(), qel_MEditHelperFactory::kNoTextEngineError);
            EXPECT_STREQ(error.what(), "No text engine is available.");
        }
    }
    // The two are the fixture's own fields. A constructor that throws must not leave a half-made
    // view in the document, where later drawing or deletion would meet it.
    EXPECT_EQ(document->CountSubviews(), 2u) << "the failed field left its super view";
}
