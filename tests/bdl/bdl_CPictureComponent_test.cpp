/*
 * Runs picture frames through their whole round: paste, draw, undo, fit, save and reopen. Pictures
 * of one colour are recorded first, a clipboard class hands them to a frame, the frame answers
 * with an undoable paste command, and the tests then look at one drawn pixel, the content's image
 * and the undo history. The stored form is tested on contents without a document, with layers put
 * together by hand in the order picture flag, picture record, image count, image records. The last
 * test goes through an installed clipboard service and the menu handlers instead of a clipboard
 * passed to the frame.
 */
#include "bdl_CPictureComponent.h"
#include "qel_UServices.h"

#include "BdlTestSupport.h"

#include "bdl_UBitmapRecord.h"
#include "bdl_CNewComponentCommand.h"

#include "qel_CGraphicsPort.h"
#include "qel_CInterchangeClient.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_COffscreenBitmap.h"
#include "qel_CPlatformPicture.h"
#include "qel_CUndoHistory.h"
#include "qel_Exceptions.h"
#include "qel_CSystemEvent.h"
#include "qel_CMenu.h"
#include "qel_MEventHandler.h"
#include "qel_MClipboardService.h"
#include "qel_UInterchangeFormats.h"

#include <gtest/gtest.h>

namespace {

// A picture of this build, w x h pixels of one colour.
std::unique_ptr<qel_CPicture> Solid(int32_t w, int32_t h, const qel_CColor& colour)
{
    // The recording port is asked for after BeginRecording and used only until EndRecording, so
    // all the drawing falls between the two calls.
    auto picture = std::make_unique<qel_CPicture>(qel_CRect(0, 0, w, h));
    picture->BeginRecording(nullptr);
    qel_CGraphicsPort* port = picture->GetHandle()->GetRecordingPort();
    const qel_SPixelRect bounds = port->GetBounds();
    // Pixels are set from the top left corner of the port's bounds, so the loops do not rely on
    // the bounds starting at 0, 0. With a width or height of 0 nothing is drawn.
    for (int32_t v = 0; v < h; ++v)
        for (int32_t x = 0; x < w; ++x)
            port->SetPixel(bounds.left + x, bounds.top + v, colour);
    picture->EndRecording();
    return picture;
}

// A clipboard holding one picture.
class CPictureClipboard : public qel_CInterchangeClient {
public:
    // Copies the picture. Tests pass a temporary, as in *Solid(10, 10, ...), which is gone at the
    // end of that statement, while the clipboard is read later.
    explicit CPictureClipboard(const qel_CPicture& picture) : mPicture(picture) {}
    int32_t GetItemCount() const override { return 1; }
    bool HasFormat(qel_FourCC code, int32_t item) const override
    {
        return item == 0 && code == qel_UInterchangeFormats::kPictureFormat;
    }
    int32_t GetPlatformTypeCount(int32_t) const override { return 1; }
    std::string GetPlatformType(int32_t, int32_t) const override { return "image/png"; }
    std::unique_ptr<qel_CInterchangeFormatData> ReadFormatData(qel_FourCC code, int32_t item) override
    {
        // Null is the answer for another format or an item other than 0, so a read agrees with
        // HasFormat.
        if (!HasFormat(code, item))
            return nullptr;
        // Each read makes a new copy that the caller owns, so the same clipboard can be read
        // again, first for the size and then for the paste.
        return std::make_unique<qel_CPictureFormatData>(std::make_unique<qel_CPicture>(mPicture));
    }

private:
    qel_CPicture mPicture;
};

// The bytes of WriteLayer by itself, which are what ReadLayer takes back. GetLayerSize has to
// agree with their number.
Bytes Layer(const bdl_CPictureContent& content)
{
    return WriteBytes([&](qel_CWriteStream& s) { content.WriteLayer(s); });
}

class BdlPictureComponent : public ::testing::Test {
protected:
    STestDocument doc;

    // Makes the frame by running the command for a new component, so the frame exists only after
    // Do(true). The result is null if the command made no picture frame, which is why callers
    // check it before use.
    bdl_CPictureFrame* NewPicture(const qel_CRect& rect)
    {
        auto* command = new bdl_CNewComponentCommand(doc.document.get(), doc.document.get(), &doc.Page(),
                                                     bdl_CPictureComponent::kClassID, rect, 0);
        command->Do(true);
        return dynamic_cast<bdl_CPictureFrame*>(command->GetFrame());
    }
    // Updates the window before reading, so that the letter shows the document as it is now and
    // not as it was last drawn. The document is a parameter because some tests look at a second
    // one beside the fixture's.
    char Pixel(STestDocument& d, int32_t x, int32_t y)
    {
        d.window.UpdateNow();
        return Picture(d.window.Port(), x, y, x + 1, y + 1)[0];
    }
};

// A clipboard holding a bitmap ('Qbit', packed DIB bytes) and a picture, either of
// them optional.
class CImageClipboard : public qel_CInterchangeClient {
public:
    // An empty vector means no bitmap and a null pointer means no picture. A picture given is
    // copied, so the caller's may be used again for the next row.
    CImageClipboard(std::vector<uint8_t> bitmap, const qel_CPicture* picture)
        : mBitmap(std::move(bitmap)), mPicture(picture != nullptr ? std::make_unique<qel_CPicture>(*picture) : nullptr)
    {
    }
    int32_t GetItemCount() const override { return 1; }
    bool HasFormat(qel_FourCC code, int32_t item) const override
    {
        // Only the presence of data counts here. Five bytes of junk are still announced as a
        // bitmap, and that they do not decode comes out only when the data is read.
        return item == 0 && ((code == qel_UInterchangeFormats::kBitmapFormat && !mBitmap.empty()) ||
                             (code == qel_UInterchangeFormats::kPictureFormat && mPicture != nullptr));
    }
    int32_t GetPlatformTypeCount(int32_t) const override { return 1; }
    std::string GetPlatformType(int32_t, int32_t) const override { return "application/x-quarlo-Qbit"; }
    std::unique_ptr<qel_CInterchangeFormatData> ReadFormatData(qel_FourCC code, int32_t item) override
    {
        if (!HasFormat(code, item))
            return nullptr;
        if (code == qel_UInterchangeFormats::kBitmapFormat)
            return MakeFormatDataCopy(code, mBitmap.data(), static_cast<int32_t>(mBitmap.size()));
        return std::make_unique<qel_CPictureFormatData>(std::make_unique<qel_CPicture>(*mPicture));
    }

private:
    std::vector<uint8_t> mBitmap;
    std::unique_ptr<qel_CPicture> mPicture;
};

// Pastes with a bitmap, a picture, both, and a bitmap whose bytes are no DIB: the bitmap
// wins and stays a bitmap; bytes that do not decode leave the picture to paste.
TEST_F(BdlPictureComponent, PastesTheClipboardsBitmapBeforeItsPicture)
{
    // The bitmap is blue and 8 wide, the picture below red and 10 wide, so both the pixel and the
    // width tell which of them was pasted.
    qel_COffscreenBitmap blue(qel_CRect(0, 0, 8, 6), 32);
    blue.GetPort().EraseAll(qel_CColor::From8Bit(0, 0, 255));
    const std::vector<uint8_t> dib = bdl_UBitmapRecord::MakePackedDIB(blue, 24);
    const std::vector<uint8_t> junk = {1, 2, 3, 4, 5};
    const std::unique_ptr<qel_CPicture> red = Solid(10, 10, qel_CColor::From8Bit(255, 0, 0));
    const struct {
        const char* name;
        std::vector<uint8_t> bitmap;
        bool picture;
        char shown;  // the frame's middle pixel after the paste; 0 for no paste
        // Expected twice: as the size the clipboard gives before the paste and as the content's
        // image size after it. It is 0 where nothing can be pasted.
        double width;
    } rows[] = {
        {"bitmap alone", dib, false, 'b', 8},
        {"bitmap and picture", dib, true, 'b', 8},
        {"picture alone", {}, true, 'r', 10},
        {"bitmap that does not decode, and a picture", junk, true, 'r', 10},
        {"bitmap that does not decode", junk, false, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A document for each row, so that no image or undo step of the row before is left over.
        STestDocument page;
        auto* command = new bdl_CNewComponentCommand(page.document.get(), page.document.get(), &page.Page(),
                                                     bdl_CPictureComponent::kClassID, qel_CRect(20, 20, 80, 60), 0);
        command->Do(true);
        auto* frame = dynamic_cast<bdl_CPictureFrame*>(command->GetFrame());
        ASSERT_NE(frame, nullptr);
        CImageClipboard clipboard(row.bitmap, row.picture ? red.get() : nullptr);
        // The size has to follow the same choice as the paste. With bitmap and picture both there
        // it is 8, the bitmap's width, and with junk beside the picture it is 10.
        EXPECT_EQ(bdl_CPictureFrame::GetClipboardImageSize(clipboard).x, row.width);
        std::unique_ptr<qel_CCommand> paste = frame->MakePasteCommand(clipboard);
        // The clipboard says it has a bitmap, yet there is no command, so callers must expect null
        // even when HasFormat is true.
        if (row.shown == 0) {
            EXPECT_EQ(paste, nullptr);
            continue;
        }
        ASSERT_NE(paste, nullptr);
        // The command is undone further down, so it must outlive this statement. The unique_ptr
        // therefore gives it up before it runs.
        paste.release()->Do(true);
        // The frame spans 20 to 80 across and 20 to 60 down, which puts its middle at 50, 40.
        EXPECT_EQ(Pixel(page, 50, 40), row.shown);
        EXPECT_EQ(frame->GetContent()->HasBitmap(), row.shown == 'b');
        EXPECT_EQ(frame->GetContent()->GetImageSize().x, row.width);
        page.document->GetUndoHistory().Undo();
        EXPECT_EQ(Pixel(page, 50, 40), '.');
    }
}

TEST_F(BdlPictureComponent, ContextMenuOffersThePictureCommands)
{
    bdl_CPictureFrame* frame = NewPicture(qel_CRect(20, 20, 80, 60));
    ASSERT_NE(frame, nullptr);
    const qel_CMouseEvent click(kEventContextClick, qel_SEventRecord(), &doc.window, 1);
    std::unique_ptr<qel_CPopupMenu> menu = frame->CreateContextMenu(click);
    ASSERT_NE(menu, nullptr);
    std::string items;
    for (int32_t i = 0; i < menu->CountItems(); ++i) {
        qel_CString text;
        menu->GetItemText(i, text);
        // Each item becomes its text, a space and its command number, with "|" between items and
        // "-" for a separator. One comparison thus covers order, texts and numbers.
        items += (i == 0 ? "" : "|") + (menu->IsSeparator(i) ? std::string("-") : text + " " +
                                        std::to_string(menu->GetItemCommand(i)));
    }
    EXPECT_EQ(items, "Fit Picture Size 4840|-|Copy Picture 13|Paste Picture 14|-|View In Window 2576|"
                     "Duplicate Picture 2537|Delete Picture 2538");
    // Fit Picture Size through the menu's command once there is an image of another size.
    CPictureClipboard clipboard(*Solid(10, 10, qel_CColor::From8Bit(255, 0, 0)));
    // The image is 10 wide and the frame 60. Without that difference the fit command would have
    // nothing to do.
    frame->MakePasteCommand(clipboard).release()->Do(true);
    EXPECT_TRUE(DeliverCommand(frame, qel_CMenuEvent(4840, 0, 0, &doc.window)));
    EXPECT_EQ(frame->GetSize().x, 10.0);
}

TEST_F(BdlPictureComponent, EmptyContentsWriteTheirFewBytes)
{
    bdl_CPictureContent content;
    EXPECT_EQ(Hex(Layer(content)), Hex(CBytes().U8(0).U16(0).Get()));  // no holder, no image record
    // The size is worked out apart from the writing, so it is checked against the same bytes: 1
    // for the flag and 2 for the image count.
    EXPECT_EQ(content.GetLayerSize(), 3);
    content.SetPicture(std::make_unique<qel_CPicture>());
    // A holder without a picture: three zero integers for the record, still no image.
    EXPECT_EQ(Hex(Layer(content)), Hex(CBytes().U8(1).U32(0).U32(0).U32(0).U16(0).Get()));
    // 1 for the flag, three integers of 4 bytes and 2 for the image count make 15.
    EXPECT_EQ(content.GetLayerSize(), 15);
}

TEST_F(BdlPictureComponent, PastedPictureShowsSavesAndReopens)
{
    bdl_CPictureFrame* frame = NewPicture(qel_CRect(20, 20, 80, 60));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Pixel(doc, 50, 40), '.');
    // Without an image there is no size to fit to.
    EXPECT_FALSE(frame->CanFitPictureSize());

    CPictureClipboard clipboard(*Solid(10, 10, qel_CColor::From8Bit(255, 0, 0)));
    std::unique_ptr<qel_CCommand> paste = frame->MakePasteCommand(clipboard);
    ASSERT_NE(paste, nullptr);
    paste.release()->Do(true);
    EXPECT_EQ(Pixel(doc, 50, 40), 'r');  // stretched over the frame
    // A point near the bottom right corner at 80, 60. Drawn at its own size from the frame's
    // corner, the 10 x 10 image would end at 30, 30, so red here means it was stretched.
    EXPECT_EQ(Pixel(doc, 78, 58), 'r');
    qel_CString undo;
    qel_CString redo;
    doc.document->GetUndoHistory().GetUndoRedoTexts(undo, redo);
    EXPECT_EQ(undo, "&Undo Paste Picture");
    doc.document->GetUndoHistory().Undo();
    EXPECT_EQ(Pixel(doc, 50, 40), '.');
    doc.document->GetUndoHistory().Redo();
    EXPECT_EQ(Pixel(doc, 50, 40), 'r');

    // Save and reopen in another document and window.
    const bdl_CStorageSpec storageSpec(1, bdl_CStorageSpec::kDocumentKind);
    const Bytes saved = WriteBytes([&](qel_CWriteStream& s) {
        // The document content goes before the frames, and the reading below has to keep that
        // order, since both share one stream.
        doc.document->WriteDocumentContent(s, storageSpec);
        bdl_CStreamableFrames(doc.Page()).Write(s);
    });
    STestDocument other;
    CByteReader reader(saved);
    other.document->ReadDocumentContent(reader.Stream(),
                                        bdl_CStorageSpec(1, bdl_CStorageSpec::kDocumentKind, other.document.get()));
    bdl_CStreamableFrames(other.Page()).Read(reader.Stream());
    // Nothing may be left over: a reader that takes fewer bytes than the writer put out would show
    // here.
    EXPECT_EQ(reader.Left(), 0);
    EXPECT_EQ(Pixel(other, 50, 40), 'r');
    const auto* reopened = dynamic_cast<bdl_CPictureComponent*>(other.document->FindComponent(1));
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->GetPictureContent()->HasPicture());
    EXPECT_EQ(reopened->GetPictureContent()->GetImageSize().x, 10.0);

    // Fit Picture Size, undoable.
    auto* reopenedFrame = dynamic_cast<bdl_CPictureFrame*>(other.Page().GetFirstFrame());
    ASSERT_NE(reopenedFrame, nullptr);
    EXPECT_TRUE(reopenedFrame->CanFitPictureSize());
    reopenedFrame->FitPictureSize();
    EXPECT_EQ(reopenedFrame->GetSize().x, 10.0);
    EXPECT_FALSE(reopenedFrame->CanFitPictureSize());
    // The history of the second document is asked, since the frame fitted belongs to it. Undoing
    // brings back the width 60, which is 80 less 20.
    other.document->GetUndoHistory().Undo();
    EXPECT_EQ(reopenedFrame->GetSize().x, 60.0);
}

TEST_F(BdlPictureComponent, BmpRecordAloneGivesTheImage)
{
    // What a reader gets from a file whose picture it cannot use: only the BMP record.
    bdl_CPictureContent written;
    written.SetPicture(Solid(4, 3, qel_CColor::From8Bit(0, 0, 255)));
    const Bytes layer = Layer(written);
    const Bytes picture = WriteBytes([&](qel_CWriteStream& s) { WritePicture(*written.GetPicture(), s); });
    // Cuts the layer behind the flag byte, the picture record and the 2-byte image count. What is
    // left starts with the image record's code and length, followed by its bytes.
    const Bytes bmpRecord(layer.begin() + 1 + static_cast<long>(picture.size()) + 2, layer.end());
    // The same image record behind a flag of 0 and a count of 1 makes a complete layer without a
    // picture.
    CByteReader reader(CBytes().U8(0).U16(1).Raw(bmpRecord).Get());
    bdl_CPictureContent read;
    read.ReadLayer(reader.Stream());
    EXPECT_FALSE(read.HasPicture());
    ASSERT_TRUE(read.HasBitmap());
    EXPECT_EQ(read.GetImageSize().x, 4.0);
    EXPECT_EQ(read.GetImageSize().y, 3.0);
    // The last column and row of a 4 x 3 image are 3 and 2, counted from the top left corner of
    // the bitmap's bounds.
    EXPECT_EQ(read.GetBitmap()->GetPort().GetPixel(read.GetBitmap()->GetPort().GetBounds().left + 3,
                                                    read.GetBitmap()->GetPort().GetBounds().top + 2),
              qel_CColor::From8Bit(0, 0, 255));
}

// Pictures of the other builds: a Mac picture and an enhanced metafile are kept with
// their BMP record and written back byte for byte; a metafile of a newer version is
// skipped, and the BMP record after it still gives the image.
TEST_F(BdlPictureComponent, PictureOfAnotherBuildIsKeptByteForByte)
{
    // A version 1 picture with a drawing opcode: this build keeps it but cannot draw it.
    const Bytes macPicture = CBytes().U16(20).U16(0).U16(0).U16(10).U16(10).U8(0x11).U8(0x01).U8(0xA0).U8(0x00).U8(0xFF).Get();
    // A metafile's header record (type 1, size, bounds 0, 0, 9, 9 little-endian), then padding.
    const Bytes metafile = CBytes().Raw(Bytes{1, 0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 9, 0, 0, 0})
                               .Raw(Bytes(16, 0x5A)).Get();
    // Decoding the BMP bytes and encoding them again gives the form that EncodeBitmap makes. The
    // rows kept are compared byte for byte, so the stored record must already have the form that
    // is written back.
    const Bytes bmp = bdl_UBitmapRecord::EncodeBitmap(*bdl_UBitmapRecord::DecodeBitmap(
        bdl_UBitmapRecord::EncodePicture(*Solid(2, 2, qel_CColor::From8Bit(0, 255, 0)))));
    struct SRow {
        const char* name;
        uint32_t kind;
        uint32_t version;
        Bytes picture;
        bool kept;
    };
    // The two metafile rows hold the same bytes and differ only in the version, 0x00010000 against
    // 0x00010001, so the version alone decides whether the picture is kept.
    const SRow rows[] = {
        {"Mac picture", kPictureRecordType, 2, macPicture, true},
        {"metafile", kMetafileRecordType, 0x00010000, metafile, true},
        {"metafile of a newer version", kMetafileRecordType, 0x00010001, metafile, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The picture's length stands before its bytes, which lets a reader step over a picture it
        // does not keep. For the metafile that is 40 bytes, after which the image count must be
        // found.
        const Bytes stored = CBytes()
                                 .U8(1)
                                 .U32(row.kind).U32(row.version).U32(static_cast<uint32_t>(row.picture.size())).Raw(row.picture)
                                 .U16(1)
                                 .Code("BMP ").U32(static_cast<uint32_t>(bmp.size())).Raw(bmp)
                                 .Get();
        CByteReader reader(stored);
        bdl_CPictureContent content;
        content.ReadLayer(reader.Stream());
        EXPECT_EQ(content.HasPicture(), row.kept);
        // A picture that is kept hides the image record: HasBitmap is false although the record is
        // in the layer and is written out again. Only when the picture is skipped does the record
        // become the content's bitmap.
        EXPECT_EQ(content.HasBitmap(), !row.kept);
        if (row.kept) {
            EXPECT_EQ(Hex(Layer(content)), Hex(stored));
            EXPECT_EQ(content.GetLayerSize(), static_cast<int32_t>(stored.size()));
        } else {
            // The width of the 2 x 2 image in the BMP record. The skipped metafile has no part in
            // it.
            EXPECT_EQ(content.GetImageSize().x, 2);
        }
    }
}

TEST_F(BdlPictureComponent, BadImageRecordsAreRefused)
{
    // Each row: the layer after the picture flag, and the error.
    const struct {
        const char* name;
        Bytes bytes;
        // Offsets in the text count from the start of the layer. In the first row the flag takes 1
        // byte, the count 2, the code 4 and the length 4, so the missing data would begin at byte
        // 11. The second row has all 54 bytes it claims, so reading gets as far as the signature.
        const char* message;
    } rows[] = {
        {"a record longer than the bytes", CBytes().U8(0).U16(1).Code("BMP ").U32(100).Get(),
         "BMP image record: 100 bytes claimed at byte 11, but only 0 bytes remain"},
        {"no signature", CBytes().U8(0).U16(1).Code("BMP ").U32(54).Raw(Bytes(54, 0)).Get(),
         "BMP image record: no BM signature"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CByteReader reader(row.bytes);
        bdl_CPictureContent content;
        try {
            content.ReadLayer(reader.Stream());
            // ADD_FAILURE does not throw, so it cannot end up in the catch below. An exception of
            // another type is not caught here and fails the test.
            ADD_FAILURE() << "no error";
        } catch (const qel_XFormatError& error) {
            EXPECT_STREQ(error.what(), row.message);
        }
    }
}

}  // namespace

namespace {

// A clipboard that keeps the last picture put on it.
class CPictureClipboardService : public qel_MClipboardService {
public:
    // Other formats are passed over, and of several pictures the last one stays. A call without a
    // picture leaves the earlier one in place. The picture is copied, so the formats remain the
    // caller's.
    void PutFormats(const std::vector<const qel_CInterchangeFormatData*>& formats) override
    {
        for (const qel_CInterchangeFormatData* format : formats)
            if (format->GetFormatCode() == qel_UInterchangeFormats::kPictureFormat)
                picture = std::make_unique<qel_CPicture>(*const_cast<qel_CInterchangeFormatData*>(format)->GetPicture());
    }
    // Gives null until a picture has been put, so whoever asks for a client must check it. Each
    // client has its own copy and does not change with later puts.
    std::unique_ptr<qel_CInterchangeClient> MakeClipboardClient() const override
    {
        return picture ? std::make_unique<CPictureClipboard>(*picture) : nullptr;
    }
    std::unique_ptr<qel_CPicture> picture;
};

TEST_F(BdlPictureComponent, EditMenuCopiesAndPastesPictures)
{
    CPictureClipboardService service;
    CPictureClipboardService* clipboard = &service;
    // Declared after the service and therefore destroyed before it, so the installed pointer does
    // not outlast the object it points to.
    const qel_StInstalled<qel_MClipboardService> installed(&service);
    bdl_CPictureFrame* source = NewPicture(qel_CRect(20, 20, 80, 60));
    // The frames lie side by side, 20 to 80 and 120 to 180 across, so a pixel at 150, 40 can only
    // come from the target.
    bdl_CPictureFrame* target = NewPicture(qel_CRect(120, 20, 180, 60));
    // Set on the content directly and not by a command, so that copying is tested without a paste
    // before it.
    source->GetContent()->SetPicture(Solid(12, 12, qel_CColor::From8Bit(0, 255, 0)));
    bdl_CPictureMenuHandler sourceMenu(*source);
    bdl_CPictureMenuHandler targetMenu(*target);
    EXPECT_FALSE(targetMenu.CanCopy());
    // The service has no picture yet and gives a null client, which has to count as nothing to
    // paste.
    EXPECT_FALSE(targetMenu.HasPasteData());
    // Cutting and clearing are refused even though the source holds an image that can be copied.
    EXPECT_FALSE(sourceMenu.CanCut());
    EXPECT_FALSE(sourceMenu.CanClear());
    ASSERT_TRUE(sourceMenu.ObeyCommand(qel_CMenuEvent(kCommandCopy, 0, 0, &doc.window)));
    ASSERT_NE(clipboard->picture, nullptr);
    // Nothing was done to the target in between. The answer changes because the handler asks the
    // installed service each time.
    EXPECT_TRUE(targetMenu.HasPasteData());
    ASSERT_TRUE(targetMenu.ObeyCommand(qel_CMenuEvent(kCommandPaste, 0, 0, &doc.window)));
    EXPECT_EQ(Pixel(doc, 150, 40), 'g');
    // Fit Picture Size through the menu; a frame at the image's size cannot fit again.
    ASSERT_TRUE(targetMenu.ObeyCommand(qel_CMenuEvent(bdl_CPictureMenuHandler::kCommandFitPictureSize, 0, 0, &doc.window)));
    // The frame goes from 60 wide to the image's 12, which leaves nothing to fit, so the same
    // command is then turned down.
    EXPECT_EQ(target->GetSize().x, 12.0);
    EXPECT_FALSE(targetMenu.ObeyCommand(qel_CMenuEvent(bdl_CPictureMenuHandler::kCommandFitPictureSize, 0, 0, &doc.window)));
}

}  // namespace
