/*
 * Drives the palette's helper against a real text box and compares the encoded expression, also
 * after undo and redo. The helper is given no target but finds the text box being edited, so the
 * first two tests rely on the fixture leaving one in editing. The last test checks the sizes and
 * colours offered by index.
 */
#include "bdl_CAppStyleHelper.h"

#include "BdlTestSupport.h"

#include "bdl_CNewComponentCommand.h"
#include "bdl_CTextComponent.h"

#include "qel_CMFSEditSession.h"
#include "qel_CMFSView.h"
#include "qel_CMenu.h"
#include "qel_CUndoHistory.h"
#include "qel_UDeferredCalls.h"
#include "qel_UFontMenus.h"
#include "qel_UMFSCodec.h"
#include "qel_UMFSEdit.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A page with one text box holding "ab", being edited with "ab" selected.
class BdlAppStyleHelper : public ::testing::Test {
protected:
    BdlAppStyleHelper()
    {
        const qel_CRect rect = doc.Page().PlaceNewFrame(qel_CPoint(kNaN, kNaN), qel_CPoint(175, 50), true);
        auto* command = new bdl_CNewComponentCommand(doc.document.get(), doc.document.get(), &doc.Page(),
                                                     bdl_CTextComponent::kClassID, rect, 0);
        // Keep this order: Do comes before GetFrame, and the deferred calls run before the edit
        // view is used.
        command->Do(true);
        frame = dynamic_cast<bdl_CTextFrame*>(command->GetFrame());
        RunDeferredCallbacks();
        frame->GetEditView()->EditInsertText("ab");
        frame->GetEditView()->EditSelectAll();
    }
    std::string Text() { return EncodeMFS(frame->GetEditView()->GetRoot()); }

    STestDocument doc;
    bdl_CTextFrame* frame = nullptr;
    bdl_CAppStyleHelper helper;
};

TEST_F(BdlAppStyleHelper, FindsTheTextBoxBeingEdited)
{
    EXPECT_EQ(bdl_CAppStyleHelper::FindActiveTextBox(), frame);
    EXPECT_TRUE(helper.IsEditingTextBox());
    qel_SMFSStyle style;
    ASSERT_TRUE(helper.GetSelectionStyle(style));
    EXPECT_EQ(style[qel_SMFSStyle::kSize], 11);
    // A window that is not in front still serves while its text box edits (the palette
    // may have taken the activation); once the editing ends, it does not.
    doc.window.front = false;
    EXPECT_EQ(bdl_CAppStyleHelper::FindActiveTextBox(), frame);
    frame->EndEditing();
    EXPECT_EQ(bdl_CAppStyleHelper::FindActiveTextBox(), nullptr);
    EXPECT_FALSE(helper.IsEditingTextBox());
    EXPECT_FALSE(helper.GetSelectionStyle(style));
    // Without an active text box styles and keys do nothing.
    qel_SMFSStyle bold;
    bold[qel_SMFSStyle::kBold] = 2;
    helper.ApplyStyle(bold);
    helper.SendKey(kMFSKeyFraction, false);
    // Editing is over, so this reads the frame's content instead of the edit view that Text()
    // uses.
    EXPECT_EQ(EncodeMFS(frame->GetContent()->GetExpression().GetRoot()), "<VL<T2xab>>");
}

TEST_F(BdlAppStyleHelper, StylesAndStructuresFromThePaletteUndoInTheDocument)
{
    qel_SMFSStyle red = MakeMFSColorStyle(0xFFFF, 0, 0);
    helper.ApplyStyle(red);
    EXPECT_EQ(Text(), "<VL<SR100G1L1<T2xab>>>");
    EXPECT_FALSE(frame->GetEditView()->GetTypingOpen());
    // Puts the caret behind "ab", so the fraction follows the letters instead of acting on the
    // selection.
    frame->GetEditView()->EditKey(kMFSKeyEnd, false);
    helper.SendKey(kMFSKeyFraction, false);
    helper.SendKey(kMFSKeySymbolBit | 0x70, false);  // pi in the numerator
    const std::string withFraction = Text();
    // The pi key, 0x70, shows as <!70> in the first slot; the second still holds its question
    // mark.
    EXPECT_EQ(withFraction, "<VL<SR100G1L1<H<T2xab></<!70><T1x?>>>>>");
    qel_CUndoHistory& history = doc.document->GetUndoHistory();
    // Both keys share one undo step: the first Undo removes fraction and pi together, the second
    // removes the colour.
    history.Undo();
    EXPECT_EQ(Text(), "<VL<SR100G1L1<T2xab>>>");
    history.Undo();
    EXPECT_EQ(Text(), "<VL<T2xab>>");
    history.Redo();
    history.Redo();
    EXPECT_EQ(Text(), withFraction);
}

TEST_F(BdlAppStyleHelper, OffersTheNumberedSizesAndTheEngineColours)
{
    qel_CMenu sizes(47, "Size");
    for (const char* item : {"9", "10", "12 Point", "Other..."})
        sizes.AppendItem(item, 0);
    // The helper is not given the menu, so it answers from what this call records. "12 Point"
    // counts as 12, while "Other..." has no number and gives -1.
    qel_UFontMenus::NumberSizeMenu(sizes);
    // Each row: the index and the size the helper answers for it.
    const struct {
        int32_t index;
        int32_t size;
    } rows[] = {{-1, -1}, {0, 9}, {1, 10}, {2, 12}, {3, -1}, {64, -1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(helper.GetSize(row.index), row.size);
    }
    EXPECT_EQ(helper.CountSizes(), 3);

    EXPECT_EQ(helper.CountColors(), 16);
    // Starting at 1 shows that the zeros expected below were really written.
    uint16_t r = 1, g = 1, b = 1;
    ASSERT_TRUE(helper.GetColor(1, r, g, b));
    EXPECT_EQ(r, 0xFFFF);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
    ASSERT_TRUE(helper.GetColor(8, r, g, b));
    // Times 257 widens an 8-bit level to 16 bits by repeating the byte: 138 is 0x8A and becomes
    // 0x8A8A.
    EXPECT_EQ(r, 138 * 257);
    EXPECT_EQ(g, 102 * 257);
    EXPECT_EQ(b, 217 * 257);
    EXPECT_FALSE(helper.GetColor(16, r, g, b));
    EXPECT_FALSE(helper.GetColor(-1, r, g, b));
    // A refused index leaves the outputs alone, so r keeps the value from index 8.
    EXPECT_EQ(r, 138 * 257);
}

} // namespace
