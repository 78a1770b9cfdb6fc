#include "bdl_CTextComponent.h"

#include "BdlTestSupport.h"

#include "bdl_CFrameArchiver.h"
#include "bdl_CNewComponentCommand.h"

#include "qel_CMFSEditCommand.h"
#include "qel_CMFSEditHandlers.h"
#include "qel_CMFSView.h"
#include "qel_CScrollerView.h"
#include "qel_CFontAndStyleInterface.h"
#include "qel_CFontFamilyRegistry.h"
#include "qel_CFontRegistryIOHelper.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CMenuHandler.h"
#include "qel_UFontMenus.h"
#include "qel_CSystemEvent.h"
#include "qel_UMFSCodec.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_MEventHandler.h"
#include "qel_CUndoHistory.h"
#include "qel_UDeferredCalls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

Bytes Layer(const bdl_CTextContent& content)
{
    return WriteBytes([&](qel_CWriteStream& s) { content.WriteLayer(s); });
}

// Reads a 'TxCn' layer body as the object format hands it over: bounded to its bytes.
void ReadLayer(bdl_CTextContent& content, const Bytes& layer)
{
    const Bytes object = CBytes()
                             .Header({{qel_FourChar("QCnt"), 0}, {bdl_CTextContent::kClassID, static_cast<uint16_t>(layer.size())}})
                             .Raw(layer)
                             .Get();
    CByteReader reader(object);
    content.Read(reader.Stream());
}

class BdlTextComponent : public ::testing::Test {
protected:
    STestDocument doc;

    bdl_CTextFrame* NewTextBox()
    {
        const qel_CPoint size = GetDefaultFrameSize(bdl_CTextFrame::kClassID);
        const qel_CRect rect = doc.Page().PlaceNewFrame(qel_CPoint(kNaN, kNaN), size, true);
        auto* command = new bdl_CNewComponentCommand(doc.document.get(), doc.document.get(), &doc.Page(),
                                                     bdl_CTextComponent::kClassID, rect, 0);
        command->Do(true);
        return dynamic_cast<bdl_CTextFrame*>(command->GetFrame());
    }
    char Pixel(int32_t x, int32_t y)
    {
        doc.window.UpdateNow();
        return Picture(doc.window.Port(), x, y, x + 1, y + 1)[0];
    }
};

TEST_F(BdlTextComponent, NewTextBoxIsOutlinedOnlyWhileEmptyAndInactive)
{
    EXPECT_EQ(GetDefaultFrameSize(bdl_CTextFrame::kClassID).x, 175.0);
    EXPECT_EQ(GetDefaultFrameSize(bdl_CTextFrame::kClassID).y, 50.0);
    bdl_CTextFrame* frame = NewTextBox();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->GetFrameInCanvas().Equals(qel_CRect(6, 15, 181, 65)));
    qel_CString name;
    frame->GetComponent()->GetDisplayName(name, 2);
    EXPECT_EQ(name, "Text Object");
    // Active (the new frame is the target): no outline.
    EXPECT_TRUE(frame->IsFrameActive());
    EXPECT_EQ(Pixel(6, 30), '.');
    doc.Page().ClearTarget();
    EXPECT_EQ(Pixel(6, 30), '+');
    // With text, no outline either; smallest size 50 x 25.
    frame->GetContent()->SetText("Hello");
    EXPECT_EQ(Pixel(6, 30), '.');
    frame->GetContent()->SetText("");
    EXPECT_EQ(Pixel(6, 30), '+');
    qel_CPoint size(10, 10);
    doc.Page().ResizeFrame(frame, size);
    EXPECT_EQ(size.x, 50.0);
    EXPECT_EQ(size.y, 25.0);
}

TEST_F(BdlTextComponent, TypingInTheEditViewIsUndoneInTheDocument)
{
    bdl_CTextFrame* frame = NewTextBox();
    // The new text box hears command 2539 after the current event, and starts editing in
    // its edit view, inside the scroller.
    EXPECT_FALSE(frame->IsEditing());
    RunDeferredCallbacks();
    ASSERT_TRUE(frame->IsEditing());
    qel_CMFSEditView* edit = frame->GetEditView();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(frame->FindSubviewByID(bdl_CTextFrame::kEditViewID), edit);
    EXPECT_EQ(edit->GetSuperView(), static_cast<qel_CSuperView*>(frame->GetScrollerView()));
    EXPECT_TRUE(frame->ObeyCommand(qel_CMenuEvent(2539, 0, 0, &doc.window)));
    EXPECT_TRUE(frame->IsEditing());

    // Typed through the edit view's key handler: one run of typing, one command.
    for (const char c : std::string("ab"))
        EXPECT_TRUE(DeliverCharKey(edit, qel_CCharKeyEvent(kEventCharKey, KeyRecord(0, static_cast<uint8_t>(c)), &doc.window)));
    EXPECT_EQ(EncodeMFS(edit->GetRoot()), "<VL<T2xab>>");
    // Bold over the whole text through the frame's menu handler, then a fraction.
    edit->EditSelectAll();
    EXPECT_TRUE(DeliverCommand(frame, qel_CMenuEvent(kMFSCommandBold, 0, 0, &doc.window)));
    edit->EditKey(kMFSKeyEnd, false);
    StartMFSTyping(frame->GetCommandOwner(), *edit);
    edit->EditKey(kMFSKeyFraction, false);
    edit->EditInsertText("1");
    const std::string typed = EncodeMFS(edit->GetRoot());
    EXPECT_EQ(typed, "<VL<SW2<H<T2xab></<T1x1><T1x?>>>>>");

    // Leaving the frame puts the edited text into the content; the history undoes it
    // step by step and redoes it.
    doc.Page().ClearTarget();
    EXPECT_FALSE(frame->IsEditing());
    EXPECT_EQ(EncodeMFS(frame->GetContent()->GetExpression().GetRoot()), typed);
    EXPECT_EQ(frame->GetContent()->GetText(), "ab(1/?)");
    qel_CUndoHistory& history = doc.document->GetUndoHistory();
    history.Undo();
    EXPECT_EQ(EncodeMFS(frame->GetContent()->GetExpression().GetRoot()), "<VL<SW2<T2xab>>>");
    EXPECT_EQ(frame->GetContent()->GetText(), "ab");
    history.Undo();
    EXPECT_EQ(frame->GetContent()->GetText(), "ab");
    EXPECT_EQ(EncodeMFS(frame->GetContent()->GetExpression().GetRoot()), "<VL<T2xab>>");
    history.Undo();
    EXPECT_TRUE(frame->GetContent()->GetText().empty());
    EXPECT_EQ(doc.Page().CountFrames(), 1);
    history.Redo();
    history.Redo();
    history.Redo();
    EXPECT_EQ(EncodeMFS(frame->GetContent()->GetExpression().GetRoot()), typed);
}

// Stands in for the document's page handlers: it serves Duplicate Object and Paste.
class CPageObjectCommands : public qel_CMenuHandler {
public:
    CPageObjectCommands() : qel_CMenuHandler(nullptr, 0) {}
    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override
    {
        if (update && menuBar != nullptr) {
            menuBar->EnableCommand(2537, true);
            menuBar->EnableCommand(14, true);
        }
        return false;
    }
    bool ObeyCommand(const qel_CMenuEvent&) override { return false; }
};

// The texts of a menu's items, separators as "-", submenus as "Text>".
std::string Items(const qel_CMenu& menu)
{
    std::string items;
    for (int32_t i = 0; i < menu.CountItems(); ++i) {
        qel_CString text;
        menu.GetItemText(i, text);
        items += (items.empty() ? "" : "|") + (menu.IsSeparator(i) ? std::string("-") : text) +
                 (menu.GetSubmenuOfItem(i) != nullptr ? ">" : "");
    }
    return items;
}

TEST_F(BdlTextComponent, ContextMenuOffersEditFontSizeAndStyleCommands)
{
    bdl_CTextFrame* frame = NewTextBox();
    RunDeferredCallbacks();
    qel_CMFSEditView* edit = frame->GetEditView();
    edit->EditInsertText("ab");
    edit->EditSelectAll();
    const qel_CMouseEvent click(kEventContextClick, qel_SEventRecord(), &doc.window, 1);
    std::unique_ptr<qel_CPopupMenu> menu = frame->CreateContextMenu(click);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Items(*menu), "Cut|Copy|Paste|Delete|Select All|-|Text Font>|Text Size>|Text Style>|"
                            "Show Text Palette|-|Duplicate Object|Delete Object");
    int32_t index = -1;
    ASSERT_TRUE(menu->FindCommand(kMFSCommandFontMenu, index));
    const qel_CMenu* fonts = menu->GetSubmenuOfItem(index);
    const std::vector<qel_CString>& families = GetFontFamilyRegistry().GetInstalledFamilies();
    ASSERT_EQ(fonts->CountItems(), static_cast<int32_t>(families.size()));
    ASSERT_TRUE(menu->FindCommand(kMFSCommandSizeMenu, index));
    const qel_CMenu* sizes = menu->GetSubmenuOfItem(index);
    EXPECT_EQ(Items(*sizes), "9|10|11|12|14|18|24|36");
    ASSERT_TRUE(menu->FindCommand(kMFSCommandStyleMenu, index));
    EXPECT_EQ(Items(*menu->GetSubmenuOfItem(index)), "Plain|Bold|Italic|Underline");

    // The update pass enables what the text box serves and marks its size.
    const int32_t size18 = sizes->GetItemCommand(5);
    const auto update = [&] {
        qel_CTempMenuBar bar(*menu);
        frame->UpdateContextMenu(click, bar, *menu);
    };
    const auto state = [&](int32_t command) {
        int32_t at = -1;
        qel_CTempMenuBar bar(*menu);
        const qel_CMenu* owner = bar.FindCommand(command, at);
        if (owner == nullptr)
            return std::string("missing");
        return std::string(owner->IsItemEnabled(at) ? "on" : "off") + (owner->IsItemMarked(at) ? " marked" : "");
    };
    update();
    for (const int32_t command : {12, 13, 15, 250, 251, 252, 402})
        EXPECT_EQ(state(command), "on") << command;
    EXPECT_EQ(state(401), "on marked");  // plain
    EXPECT_EQ(state(14), "off");         // no clipboard, nothing to paste
    EXPECT_EQ(state(16), "off");         // all selected already
    EXPECT_EQ(state(2543), "on");        // the text palette, not shown
    EXPECT_EQ(state(2537), "off");       // no page serves the object commands yet
    // The page's handlers serve the document's object commands, and nothing else of
    // theirs reaches the text box's menu.
    doc.view->AdoptHandler(new CPageObjectCommands);
    update();
    EXPECT_EQ(state(2537), "on");
    EXPECT_EQ(state(2538), "off");
    EXPECT_EQ(state(14), "off");
    EXPECT_EQ(state(size18), "on");
    EXPECT_EQ(state(sizes->GetItemCommand(2)), "on marked");  // 11 points, the text box's

    // Chosen items come back as commands: a size and a font, each undoable.
    EXPECT_TRUE(DeliverCommand(frame, qel_CMenuEvent(size18, 0, 0, &doc.window)));
    EXPECT_EQ(edit->GetSelectionStyle()[qel_SMFSStyle::kSize], 18);
    update();
    EXPECT_EQ(state(size18), "on marked");
    const int32_t secondFont = fonts->GetItemCommand(1);
    EXPECT_TRUE(DeliverCommand(frame, qel_CMenuEvent(secondFont, 0, 0, &doc.window)));
    int32_t kind = -1;
    int32_t font = -1;
    ASSERT_TRUE(qel_UFontMenus::LookupFontMenuCommand(secondFont, kind, font));
    EXPECT_EQ(edit->GetSelectionStyle()[qel_SMFSStyle::kFont], font);
    doc.document->GetUndoHistory().Undo();
    doc.document->GetUndoHistory().Undo();
    EXPECT_EQ(edit->GetSelectionStyle()[qel_SMFSStyle::kSize], 11);
}

TEST_F(BdlTextComponent, TypingUndoesInTheEditViewOfATextBoxMadeAnew)
{
    bdl_CTextFrame* frame = NewTextBox();
    RunDeferredCallbacks();
    for (const char c : std::string("ab"))
        DeliverCharKey(frame->GetEditView(), qel_CCharKeyEvent(kEventCharKey, KeyRecord(0, static_cast<uint8_t>(c)), &doc.window));
    doc.Page().ClearTarget();
    // Deleted and brought back: a new frame with a new edit view shows the text.
    (new bdl_CDeleteComponentsCommand(doc.document.get(), doc.document.get(), &doc.Page(), {frame}))->Do(true);
    EXPECT_EQ(doc.Page().CountFrames(), 0);
    qel_CUndoHistory& history = doc.document->GetUndoHistory();
    history.Undo();
    auto* again = dynamic_cast<bdl_CTextFrame*>(doc.Page().GetFirstFrame());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetContent()->GetText(), "ab");
    // While the new text box edits, undoing the typing takes the text out of its edit
    // view, which the typing command found through the component.
    again->BeginEditing();
    ASSERT_TRUE(again->IsEditing());
    history.Undo();
    EXPECT_EQ(EncodeMFS(again->GetEditView()->GetRoot()), "<VL<0>>");
    again->EndEditing();
    EXPECT_TRUE(again->GetContent()->GetText().empty());
    history.Redo();
    EXPECT_EQ(again->GetContent()->GetText(), "ab");
}

TEST_F(BdlTextComponent, TextIsWrittenWithItsEncodedFormAndStyle)
{
    bdl_CTextContent content;
    content.SetText("Hi");
    const std::string encoded = EncodeMFS(content.GetExpression().GetRoot());
    CBytes expected;
    expected.U32(0).U8(2).U8('H').U8('i').U32(1).U32(static_cast<uint32_t>(encoded.size() + 1));
    for (const char c : encoded)
        expected.U8(static_cast<uint8_t>(c));
    expected.U8(0)  // the encoded text ends in a NUL
        .U8(1)      // the standard 11-point style
        .Header({{qel_FourChar("MfsS"), 12}});
    expected.U8(11);
    const qel_SMFSStyle& style = content.GetStyle();
    for (int i = 0; i < qel_SMFSStyle::kFieldCount; ++i)
        expected.U8(static_cast<uint8_t>(style[i]));
    EXPECT_EQ(Hex(Layer(content)), Hex(expected.Get()));
    EXPECT_EQ(style[qel_SMFSStyle::kSize], 11);

    // Read back: the text and the style, nothing pending.
    bdl_CTextContent read;
    ReadLayer(read, Layer(content));
    EXPECT_EQ(read.GetText(), "Hi");
    EXPECT_TRUE(read.GetPendingText().empty());
    EXPECT_EQ(read.GetStyle(), style);
}

// The stored forms a text content meets: the plain text alone (text boxes stored before
// the styled form, this build's plain-run text boxes among them), the encoded form 1, an
// encoded form 1 that does not decode, and a form 2 this build does not know.
TEST_F(BdlTextComponent, StoredFormsAreReadOrKeptAsPlainText)
{
    const std::string good = "<VL<T5xstyle>>";
    const struct {
        const char* name;
        bool encodedPart;
        int32_t form;
        std::string encoded;
        std::string text;     // after reading
        std::string pending;  // after reading
        int16_t size;         // of the style read
    } rows[] = {
        {"plain text alone", false, 0, "", "", "Plain", 9},
        {"form 1", true, 1, good, "style", "", 14},
        {"form 1 that does not decode", true, 1, "<Q", "", "Plain", 14},
        {"form 2, skipped", true, 2, good, "", "Plain", 14},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CBytes layer;
        layer.U32(0).U8(5);
        for (const char c : std::string("Plain"))
            layer.U8(static_cast<uint8_t>(c));
        if (row.encodedPart) {
            layer.U32(static_cast<uint32_t>(row.form)).U32(static_cast<uint32_t>(row.encoded.size() + 1));
            for (const char c : row.encoded)
                layer.U8(static_cast<uint8_t>(c));
            layer.U8(0).U8(0).Header({{qel_FourChar("MfsS"), 3}}).U8(2).U8(1).U8(14);  // font 1, 14 points
        }
        bdl_CTextContent content;
        content.SetText("old");
        ReadLayer(content, layer.Get());
        EXPECT_EQ(content.GetText(), row.text);
        EXPECT_EQ(content.GetPendingText(), row.pending);
        EXPECT_EQ(content.GetStyle()[qel_SMFSStyle::kSize], row.size);
        // The frame turns what is pending into text after the frames are read.
        content.CommitPendingText();
        EXPECT_EQ(content.GetText(), row.pending.empty() ? row.text : row.pending);
        EXPECT_TRUE(content.GetPendingText().empty());
    }
}

// A layer cut at any length: where a fixed-size field is cut the object format ends the
// layer there (what was read so far stays: right after the plain text that is a complete
// older layer); where a length claims more than is left the read fails with the format
// error of that field; never a crash. The
// layer "Ok": int32 0 (0-3), the string (4-6), form (7-10), n = 8 (11-14), the encoded
// text "<T2xOk>" and its NUL (15-22), the bool (23), the 'MfsS' header (24-33) and its
// 12-byte layer (34-45). Offsets in messages count the 16-byte object header in front.
TEST_F(BdlTextComponent, LayerCutAtEveryLengthIsRefusedOrReadAsPlainText)
{
    bdl_CTextContent content;
    content.SetText("Ok");
    const Bytes layer = Layer(content);
    ASSERT_EQ(layer.size(), 46u);
    const auto remain = [](size_t n, size_t from) { return std::to_string(n - from) + " bytes remain"; };
    for (size_t n = 0; n < layer.size(); ++n) {
        SCOPED_TRACE(n);
        const Bytes cut(layer.begin(), layer.begin() + static_cast<ptrdiff_t>(n));
        bdl_CTextContent read;
        // The bool and the style's layer count (23-25) cut: the text is there, the style
        // stays the 9-point one a read starts from.
        const bool styleCut = n >= 23 && n <= 25;
        if (n <= 4 || (n >= 7 && n <= 14) || styleCut) {
            ReadLayer(read, cut);
            EXPECT_EQ(read.GetPendingText(), n <= 4 || styleCut ? "" : "Ok");
            EXPECT_EQ(read.GetText(), styleCut ? "Ok" : "");
            EXPECT_EQ(read.GetStyle()[qel_SMFSStyle::kSize], 9);
        } else if (n <= 6) {
            QEL_EXPECT_THROW_MSG(ReadLayer(read, cut), qel_XFormatError,
                                 "qel_CString: string length: 2 bytes claimed at byte 21, but only " + remain(n, 5));
        } else if (n <= 22) {
            QEL_EXPECT_THROW_MSG(ReadLayer(read, cut), qel_XFormatError,
                                 "styled text: 8 bytes claimed at byte 31, but only " + remain(n, 15));
        } else if (n <= 33) {
            QEL_EXPECT_THROW_MSG(ReadLayer(read, cut), qel_XFormatError,
                                 "qel_MStreamable: the object header that starts at byte 40 is cut short");
        } else {
            QEL_EXPECT_THROW_MSG(ReadLayer(read, cut), qel_XFormatError,
                                 "qel_MStreamable: layer 'MfsS': 12 bytes claimed at byte 50, but only " + remain(n, 34));
        }
    }
}

TEST_F(BdlTextComponent, DocumentWithTextBoxCarriesItsFontAndReopensTheText)
{
    bdl_CTextFrame* frame = NewTextBox();
    frame->GetContent()->SetText("Notes");
    RunDeferredCallbacks();
    const bdl_CStorageSpec storageSpec(1, bdl_CStorageSpec::kDocumentKind);
    const Bytes saved = WriteBytes([&](qel_CWriteStream& s) {
        doc.document->WriteDocumentContent(s, storageSpec);
        bdl_CStreamableFrames(doc.Page()).Write(s);
    });
    // The font table holds the text box's font ("Arial") by the family installed for it.
    const std::string family = "Liberation Sans";
    CBytes entry;
    entry.U8(static_cast<uint8_t>(family.size()));
    for (const char c : family)
        entry.U8(static_cast<uint8_t>(c));
    const Bytes name = entry.Get();
    CBytes table;
    table.Header({{qel_FourChar("FnTb"), static_cast<int32_t>(25 + name.size())}})
        .U8(1)
        .Header({{qel_FourChar("FnIO"), static_cast<int32_t>(name.size() + 14)}});
    for (const uint8_t b : name)
        table.U8(b);
    const Bytes fontTable = table.Header({{qel_FourChar("TxEn"), 4}}).U16(0).U16(1).Get();
    ASSERT_GT(saved.size(), 20u + fontTable.size());
    EXPECT_EQ(Hex(Bytes(saved.begin() + 20, saved.begin() + 20 + static_cast<long>(fontTable.size()))), Hex(fontTable));

    STestDocument other;
    CByteReader reader(saved);
    other.document->ReadDocumentContent(reader.Stream(),
                                        bdl_CStorageSpec(1, bdl_CStorageSpec::kDocumentKind, other.document.get()));
    bdl_CStreamableFrames(other.Page()).Read(reader.Stream());
    auto* reopened = dynamic_cast<bdl_CTextFrame*>(other.Page().GetFirstFrame());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetContent()->GetText(), "Notes");
    EXPECT_EQ(EncodeMFS(reopened->GetContent()->GetExpression().GetRoot()),
              EncodeMFS(frame->GetContent()->GetExpression().GetRoot()));
}

}  // namespace

namespace {

qel_CFontAndStyleInterface* FontAndStyleOf(bdl_CComponent* component)
{
    return static_cast<qel_CFontAndStyleInterface*>(component->QueryInterface(qel_CFontAndStyleInterface::kInterfaceID));
}

} // namespace

// The text box's font-and-style object reads and replaces the content's base style; a
// style of all zeros is no style, and the record handed in stays as it was.
TEST_F(BdlTextComponent, FontAndStyleObjectGivesAndTakesTheBaseStyle)
{
    bdl_CTextFrame* frame = NewTextBox();
    bdl_CComponent* component = frame->GetComponent();
    qel_CFontAndStyleInterface* fonts = FontAndStyleOf(component);
    ASSERT_NE(fonts, nullptr);
    EXPECT_EQ(component->QueryInterface(qel_FourChar("ThIn")), nullptr);

    qel_SMFSStyle style;
    ASSERT_TRUE(fonts->GetFontAndStyle(style));
    EXPECT_EQ(style, bdl_CTextContent::MakeStandardStyle(11));

    qel_SMFSStyle larger = style;
    larger[qel_SMFSStyle::kSize] = 18;
    larger[qel_SMFSStyle::kBold] = 2;
    fonts->SetFontAndStyle(larger);
    EXPECT_EQ(frame->GetContent()->GetStyle(), larger);
    qel_SMFSStyle back;
    ASSERT_TRUE(fonts->GetFontAndStyle(back));
    EXPECT_EQ(back, larger);

    fonts->SetFontAndStyle(qel_SMFSStyle{});
    qel_SMFSStyle untouched = larger;
    EXPECT_FALSE(fonts->GetFontAndStyle(untouched));
    EXPECT_EQ(untouched, larger);
}

// The fonts a text box reports: its base style's font (unless 0) and every font its
// styled runs set, each once, ascending; unset fonts (0) and unstyled text add nothing.
TEST_F(BdlTextComponent, FontAndStyleObjectReportsTheFontsOfStyleAndText)
{
    bdl_CTextFrame* frame = NewTextBox();
    qel_CFontAndStyleInterface* fonts = FontAndStyleOf(frame->GetComponent());
    ASSERT_NE(fonts, nullptr);
    struct SRow {
        const char* name;
        int16_t styleFont;
        const char* encoded;
        std::vector<int32_t> expected;
    };
    const SRow rows[] = {
        {"style font, plain text", 7, "<T2xab>", {7}},
        {"no style font, plain text", 0, "<T2xab>", {}},
        {"runs in two fonts (numbers in hex)", 7, "<H<SP1A<T1xa>><SP3W2<T1xb>>>", {3, 7, 26}},
        {"run in the style's font, nested", 5, "<H<SW2<SP5<T1xa>>><SP9<SP4<T1xb>>>>", {4, 5, 9}},
        {"style without a font", 0, "<H<SW2#14<T1xa>>>", {}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        bdl_CTextContent* content = frame->GetContent();
        content->GetStyle()[qel_SMFSStyle::kFont] = row.styleFont;
        ASSERT_EQ(content->GetExpression().SetEncodedText(row.encoded, nullptr), kMFSDecodeOK);
        qel_CFontRegistryIOHelper helper;
        fonts->AddFonts(helper);
        EXPECT_EQ(helper.GetUsedFonts(), row.expected);
    }
}

// A run set in another font puts that font in the document's font table beside the base
// style's, and comes back in it when the document is read.
TEST_F(BdlTextComponent, DocumentFontTableListsTheFontsOfStyledRuns)
{
    const qel_FontFamily serif = GetFontFamilyRegistry().FindFontByName("Liberation Serif");
    const qel_FontFamily sans = GetFontFamilyRegistry().FindFontByName("Liberation Sans");
    ASSERT_NE(serif, kNoFontFamily);
    ASSERT_NE(sans, kNoFontFamily);
    bdl_CTextFrame* frame = NewTextBox();
    char number[8];
    std::snprintf(number, sizeof number, "%X", static_cast<unsigned>(serif));
    const std::string encoded = std::string("<H<T2xab><SP") + number + "<T2xcd>>>";
    ASSERT_EQ(frame->GetContent()->GetExpression().SetEncodedText(encoded, nullptr), kMFSDecodeOK);
    const bdl_CStorageSpec storageSpec(1, bdl_CStorageSpec::kDocumentKind);
    const Bytes saved = WriteBytes([&](qel_CWriteStream& s) {
        doc.document->WriteDocumentContent(s, storageSpec);
        bdl_CStreamableFrames(doc.Page()).Write(s);
    });
    // The font table's object starts at byte 20: its header (10 bytes, the class id at 24),
    // then the count of fonts.
    ASSERT_GT(saved.size(), 31u);
    EXPECT_EQ(Hex(Bytes(saved.begin() + 24, saved.begin() + 28)), Hex(CBytes().U32(qel_FourChar("FnTb")).Get()));
    EXPECT_EQ(saved[30], 2);
    const std::string text(saved.begin(), saved.end());
    EXPECT_NE(text.find("Liberation Serif"), std::string::npos);
    EXPECT_NE(text.find("Liberation Sans"), std::string::npos);

    STestDocument other;
    CByteReader reader(saved);
    other.document->ReadDocumentContent(reader.Stream(),
                                        bdl_CStorageSpec(1, bdl_CStorageSpec::kDocumentKind, other.document.get()));
    bdl_CStreamableFrames(other.Page()).Read(reader.Stream());
    auto* reopened = dynamic_cast<bdl_CTextFrame*>(other.Page().GetFirstFrame());
    ASSERT_NE(reopened, nullptr);
    qel_CFontRegistryIOHelper helper;
    FontAndStyleOf(reopened->GetComponent())->AddFonts(helper);
    std::vector<int32_t> expected{serif, sans};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(helper.GetUsedFonts(), expected);
}
