#include "bdl_CTextComponent.h"

#include "BdlTestSupport.h"

#include "bdl_CFrameArchiver.h"
#include "bdl_CNewComponentCommand.h"

#include "qel_CEditView.h"
#include "qel_CEditViewHelper.h"
#include "qel_PlainTextEngine.h"
#include "qel_CSystemEvent.h"
#include "qel_CUndoHistory.h"
#include "qel_UDeferredCalls.h"

#include <gtest/gtest.h>

#include <limits>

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
    (new bdl_CTextChangeCommand(doc.document.get(), *frame->GetContent(), "Hello"))->Do(true);
    EXPECT_EQ(Pixel(6, 30), '.');
    doc.document->GetUndoHistory().Undo();
    EXPECT_TRUE(frame->GetContent()->GetText().empty());
    EXPECT_EQ(Pixel(6, 30), '+');
    doc.document->GetUndoHistory().Redo();
    EXPECT_EQ(frame->GetContent()->GetText(), "Hello");
    qel_CPoint size(10, 10);
    doc.Page().ResizeFrame(frame, size);
    EXPECT_EQ(size.x, 50.0);
    EXPECT_EQ(size.y, 25.0);
}

TEST_F(BdlTextComponent, EditingEndsInOneUndoableTextCommand)
{
    CPlainEngine engine;
    bdl_CTextFrame* frame = NewTextBox();
    // Command 2539 through the frame's menu chain starts editing in an edit view.
    // The new text box hears command 2539 after the current event, and starts editing.
    EXPECT_FALSE(frame->IsEditing());
    RunDeferredCallbacks();
    ASSERT_TRUE(frame->IsEditing());
    // Through the menu chain the command keeps the edit going.
    EXPECT_TRUE(frame->ObeyCommand(qel_CMenuEvent(kCommandBeginTextEditing, 0, 0, &doc.window)));
    auto* edit = dynamic_cast<qel_CEditView*>(frame->FindSubviewByID(qel_FourChar("edit")));
    ASSERT_NE(edit, nullptr);
    edit->SetText("Typed");
    // Leaving the frame accepts the edit; one undo takes the text back, redo brings it.
    doc.Page().ClearTarget();
    EXPECT_FALSE(frame->IsEditing());
    EXPECT_EQ(frame->GetContent()->GetText(), "Typed");
    doc.document->GetUndoHistory().Undo();
    EXPECT_TRUE(frame->GetContent()->GetText().empty());
    EXPECT_EQ(doc.Page().CountFrames(), 1);
    doc.document->GetUndoHistory().Redo();
    EXPECT_EQ(frame->GetContent()->GetText(), "Typed");
}

TEST_F(BdlTextComponent, PlainTextIsWrittenInTheFormEveryReaderTakes)
{
    bdl_CTextContent content;
    content.SetText("Hi");
    const Bytes layer = Layer(content);
    EXPECT_EQ(Hex(layer), Hex(CBytes().U32(0).U8(2).U8('H').U8('i').Get()));
    // Read back, the text waits for the frames, then becomes the text.
    bdl_CTextContent read;
    ReadLayer(read, layer);
    EXPECT_TRUE(read.GetText().empty());
    EXPECT_EQ(read.GetPendingText(), "Hi");
    read.CommitPendingText();
    EXPECT_EQ(read.GetText(), "Hi");
    EXPECT_TRUE(read.GetPendingText().empty());
}

TEST_F(BdlTextComponent, EncodedFormsAreKeptOrSkipped)
{
    // Each row: the encoded form and whether its bytes are kept for writing back.
    const struct {
        const char* name;
        int32_t form;
        bool kept;
    } rows[] = {{"form 1, kept", 1, true}, {"form 2, skipped", 2, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Bytes layer = CBytes()
                                .U32(0)
                                .U8(2).U8('O').U8('k')  // the plain text
                                .U32(static_cast<uint32_t>(row.form))
                                .U32(3).U8(7).U8(8).U8(9)  // the encoded expression
                                .U8(1)                     // standard style
                                .Header({{qel_FourChar("MfsS"), 1}}).U8(0)
                                .Get();
        bdl_CTextContent content;
        ReadLayer(content, layer);
        if (row.kept) {
            EXPECT_EQ(content.GetText(), "Ok");
            EXPECT_EQ(Hex(Layer(content)), Hex(layer));
            content.SetText("New");
            EXPECT_EQ(Hex(Layer(content)), Hex(CBytes().U32(0).U8(3).U8('N').U8('e').U8('w').Get()));
        } else {
            EXPECT_TRUE(content.GetText().empty());
            EXPECT_EQ(content.GetPendingText(), "Ok");
        }
    }
}

TEST_F(BdlTextComponent, DocumentWithTextBoxCarriesItsFontAndReopensTheText)
{
    bdl_CTextFrame* frame = NewTextBox();
    frame->GetContent()->SetText("Notes");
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
}

}  // namespace
