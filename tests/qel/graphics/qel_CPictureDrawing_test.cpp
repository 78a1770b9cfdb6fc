/*
 * Records drawing into pictures, plays them back onto white in-memory bitmaps and compares the
 * pixels, so recording, stored bytes, streaming and playback are checked together. Record turns a
 * drawing callback into a picture, Deserialize rebuilds one from its streamed record, and each
 * SSurface supplies a fresh bitmap to draw on. Recording ends when the picture canvas is
 * destroyed, so canvases sit in inner blocks and the pictures are examined after those blocks
 * close. Expected pixels come from letter maps, single pixels, the bounds of the painted area, or
 * a second surface drawn another way.
 */
#include "qel_CPicture.h"

#include "qel_CDequeSink.h"
#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CGraphicsContext.h"
#include "qel_CPictureCanvas.h"
#include "qel_CPlatformPicture.h"
#include "qel_CReadStream.h"
#include "qel_CRegion.h"
#include "qel_CWriteStream.h"
#include "qel_StandardColors.h"
#include "qel_UPictureFormat.h"
#include "qel_MemoryDrawingTestSupport.h"
#include "qel_PictureTestBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const qel_CPenColors kRed{RedColor, StdWhiteColor, kTransferCopy};
const qel_CPenColors kBlue{BlueColor, StdWhiteColor, kTransferCopy};
const qel_CPenColors kBlack{BlackColor, StdWhiteColor, kTransferCopy};

// Records whatever draw paints on a picture canvas over frame.
qel_CPicture Record(const qel_CRect& frame, const std::function<void(qel_CGraphicsContext&)>& draw)
{
    qel_CPicture picture(frame);
    {
        // The inner block destroys the context and then the canvas before the return, so the
        // caller receives a picture whose recording has ended.
        qel_CPictureCanvas canvas(picture, nullptr);
        qel_CGraphicsContext context(canvas);
        draw(context);
    }
    return picture;
}

// A white bitmap with a canvas and a context on it.
struct SSurface {
    explicit SSurface(const qel_CRect& rect)
        : bitmap(rect, 32), canvas(bitmap), context(canvas)
    {
    }
    qel_CGraphicsPort& Port() { return bitmap.GetPort(); }

    // The order of these members matters: the canvas is built from the bitmap and the context from
    // the canvas, so they must be initialised in this order and destroyed in reverse.
    qel_COffscreenBitmap bitmap;
    qel_CDeviceBitmapCanvas canvas;
    qel_CGraphicsContext context;
};

// Reads one picture from the bytes of a record. swap must be the value the record was serialised
// with: the bytes are copied in as they stand, and it is the reader that interprets the header
// fields in that order.
qel_CPicture Deserialize(const std::vector<uint8_t>& record, bool swap)
{
    qel_CDequeSink sink;
    qel_CWriteStream out(sink, swap);
    out.WriteBytes(record.data(), static_cast<int32_t>(record.size()));
    // Reading has to start at the record's first byte, so the position is moved back after the
    // write.
    sink.SetPosition(0);
    qel_CReadStream in(sink, swap);
    qel_CPicture picture;
    // The target only points at the picture, which is how ReadPicture fills the local that is
    // returned.
    qel_SPictureReadTarget target{&picture};
    ReadPicture(target, in);
    return picture;
}

// Red top-left quarter, blue bottom-right quarter, on white.
void DrawQuarters(qel_CGraphicsContext& context, const qel_CRect& frame)
{
    // The two filled quarters meet at this middle point: a frame of 10, 10, 18, 14 is split at x =
    // 14 and y = 12. The other two quarters are left unpainted.
    const double midX = (frame.left + frame.right) / 2;
    const double midY = (frame.top + frame.bottom) / 2;
    context.DrawRect(qel_CRect(frame.left, frame.top, midX, midY), kDrawFill, kRed);
    context.DrawRect(qel_CRect(midX, midY, frame.right, frame.bottom), kDrawFill, kBlue);
}

class QelPictureDrawing : public CDrawingTest {};

} // namespace

TEST_F(QelPictureDrawing, RecordsWhatIsDrawnOnItsCanvas)
{
    const qel_CRect frame(10, 10, 18, 14);
    qel_CPicture picture(frame);
    {
        qel_CPictureCanvas canvas(picture, nullptr);
        EXPECT_TRUE(canvas.IsPicture());
        EXPECT_FALSE(canvas.IsWindow() || canvas.IsOffscreen() || canvas.IsPrinting());
        EXPECT_EQ(canvas.GetSize().x, 8.0);
        EXPECT_EQ(canvas.GetSize().y, 4.0);
        EXPECT_TRUE(picture.IsRecording());
        EXPECT_TRUE(picture.GetFrame().Equals(frame));
        qel_CGraphicsContext context(canvas);
        EXPECT_TRUE(context.IsPictureOrPrinting());
        DrawQuarters(context, frame);
        // Drawn after the quarters, so it covers the blue in the frame's last row. It paints
        // columns 10 to 16 and leaves column 17, where the end point lies, blue.
        context.DrawLine(qel_CPoint(10, 13), qel_CPoint(17, 13), 1, kBlack);
    }
    EXPECT_FALSE(picture.IsRecording());
    // An assertion rather than an expectation, because the next line dereferences the handle.
    ASSERT_TRUE(picture.HasPicture());
    EXPECT_TRUE(picture.GetHandle()->CanDraw());
    EXPECT_TRUE(picture.GetFrame().Equals(frame));

    // Code 0x11 puts the frame's top-left on (1, 1), so every coordinate shifts by -9. The blue
    // quarter from (14, 12) starts at (5, 3), and the line in row 13 lands in row 4.
    SSurface surface(qel_CRect(0, 0, 10, 6));
    surface.context.DrawPictureAligned(picture, qel_CPoint(1, 1), 0x11);
    EXPECT_EQ(Picture(surface.Port(), PixelRect(0, 0, 10, 6)),
              "..........\n"
              ".rrrr.....\n"
              ".rrrr.....\n"
              ".....bbbb.\n"
              ".#######b.\n"
              "..........\n");
}

// Drawn into a rectangle of another size, each pixel of the picture covers its share of
// the rectangle (nearest pixel), on either axis.
TEST_F(QelPictureDrawing, DrawsScaledToTheRectangle)
{
    const qel_CRect frame(0, 0, 2, 2);
    const qel_CPicture picture = Record(frame, [&](qel_CGraphicsContext& c) { DrawQuarters(c, frame); });
    struct SRow {
        const char* name;
        qel_CRect rect;
        std::string pixels;
    };
    // The source is 2 x 2 with red at (0, 0) and blue at (1, 1). The third rectangle is three rows
    // high, and target row t shows source row t * 2 / 3 rounded down, so rows 0 and 1 are red and
    // row 2 is blue. By the same rule a single target pixel shows source pixel (0, 0).
    const SRow rows[] = {
        {"doubled", qel_CRect(0, 0, 4, 4), "rr....\nrr....\n..bb..\n..bb..\n"},
        {"wider", qel_CRect(0, 0, 6, 2), "rrr...\n...bbb\n......\n......\n"},
        {"moved and tripled in height", qel_CRect(2, 1, 4, 4), "......\n..r...\n..r...\n...b..\n"},
        {"one pixel", qel_CRect(5, 0, 6, 1), ".....r\n......\n......\n......\n"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A new surface for each row keeps the pixels of one case out of the next.
        SSurface surface(qel_CRect(0, 0, 6, 4));
        surface.context.DrawPicture(picture, row.rect);
        EXPECT_EQ(Picture(surface.Port(), PixelRect(0, 0, 6, 4)), row.pixels);
    }
}

// A recorded picture written and read back has the same bytes, frame and pixels, in both
// byte orders of the record; so has a picture wider than one pixel block.
TEST_F(QelPictureDrawing, RoundTripsThroughItsStreamedRecord)
{
    struct SRow {
        const char* name;
        qel_CRect frame;
        size_t blocks;
    };
    // The first frame has a negative left edge and a top other than zero, so a frame that lost its
    // origin or sign in the record would show. The second is 90 pixels wider than a block may be,
    // which forces a second block.
    const SRow rows[] = {
        {"small", qel_CRect(-3, 4, 37, 29), 1},
        {"wider than one block", qel_CRect(0, 0, qel_UPictureFormat::kMaxBandWidth + 90, 3), 2},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // One callback serves both the recording and the direct drawing below, so a difference
        // between their pixels can only come from the picture.
        const auto draw = [&](qel_CGraphicsContext& c) {
            DrawQuarters(c, row.frame);
            c.DrawOval(row.frame, kDrawFrame, kBlack);
            c.DrawLine(row.frame.TopLeft(), row.frame.BottomRight(), 1, kBlack);
        };
        const qel_CPicture picture = Record(row.frame, draw);
        // Decoding the stored bytes shows how the pixels were divided into blocks, which the drawn
        // result alone would not reveal.
        const auto contents = qel_UPictureFormat::Decode(picture.GetHandle()->GetBytes());
        ASSERT_TRUE(contents.has_value());
        EXPECT_EQ(contents->bits.size(), row.blocks);

        // The reference for the copies, drawn into the picture's own frame so that no scaling
        // takes part.
        SSurface original(row.frame);
        original.context.DrawPicture(picture, row.frame);
        for (const bool swap : {false, true}) {
            SCOPED_TRACE(swap ? "big-endian" : "host order");
            const std::vector<uint8_t> record = SerializePicture(picture, swap);
            EXPECT_EQ(static_cast<int32_t>(record.size()), GetPictureStreamedSize(picture));
            const qel_CPicture read = Deserialize(record, swap);
            ASSERT_TRUE(read.HasPicture());
            EXPECT_EQ(read.GetHandle()->GetBytes(), picture.GetHandle()->GetBytes());
            EXPECT_TRUE(read.GetFrame().Equals(row.frame));
            SSurface copy(row.frame);
            copy.context.DrawPicture(read, row.frame);
            EXPECT_TRUE(SamePixels(original.Port(), copy.Port()));
        }
        // The same drawing made straight on a bitmap.
        SSurface direct(row.frame);
        // Comparing copies with the original would still pass if recording itself had lost pixels;
        // this comparison catches that.
        draw(direct.context);
        EXPECT_TRUE(SamePixels(original.Port(), direct.Port()));
    }
}

// Another build's vector picture cannot be drawn here: it shows as a light grey
// rectangle framed in grey, scaled like any picture.
TEST_F(QelPictureDrawing, UndecodablePictureShowsAFramedPlaceholder)
{
    std::vector<uint8_t> bytes = {0, 0, 0, 0, 0, 0, 0, 20, 0, 40, 0x11, 0x01, 0x22, 0, 0, 0, 0, 0x10, 0x10, 0xFF};
    // Passing true lets the picture adopt the handle, so its last holder disposes of it and the
    // test must not delete it.
    const qel_CPicture picture(new qel_CPlatformPicture(bytes), true);
    EXPECT_FALSE(picture.GetHandle()->CanDraw());
    EXPECT_TRUE(picture.GetFrame().Equals(qel_CRect(0, 0, 40, 20)));
    SSurface surface(qel_CRect(0, 0, 8, 6));
    // The right and bottom edges are exclusive: the rectangle covers columns 1 to 6 and rows 1 to
    // 4. So (6, 4) is the last framed pixel and (7, 5) is already outside.
    surface.context.DrawPicture(picture, qel_CRect(1, 1, 7, 5));
    EXPECT_EQ(surface.Port().GetPixel(0, 0), StdWhiteColor);
    EXPECT_EQ(surface.Port().GetPixel(1, 1), GreyColor);
    EXPECT_EQ(surface.Port().GetPixel(6, 4), GreyColor);
    EXPECT_EQ(surface.Port().GetPixel(3, 3), LightGreyColor);
    EXPECT_EQ(surface.Port().GetPixel(7, 5), StdWhiteColor);
    EXPECT_EQ(InkBounds(surface.Port()), PixelRect(1, 1, 7, 5));
    // The port's state is as it was.
    EXPECT_EQ(surface.Port().GetState(), qel_SPortState());
}

TEST_F(QelPictureDrawing, DrawsNothingInTooLargeARectangleOrOutsideTheClip)
{
    const qel_CRect frame(0, 0, 4, 4);
    const qel_CPicture picture = Record(frame, [&](qel_CGraphicsContext& c) { c.DrawRect(frame, kDrawFill, kRed); });
    {
        SSurface surface(qel_CRect(0, 0, 8, 8));
        // This call must leave the surface blank, because the next one reuses it. At 16000 wide
        // the picture is drawn and cut off at the bitmap's edge, so the limit lies between the two
        // widths, and the test does not pin it closer.
        surface.context.DrawPicture(picture, qel_CRect(0, 0, 20000, 8));
        EXPECT_EQ(InkBounds(surface.Port()), qel_SPixelRect{});
        surface.context.DrawPicture(picture, qel_CRect(0, 0, 16000, 8));
        EXPECT_EQ(InkBounds(surface.Port()), PixelRect(0, 0, 8, 8));
    }
    {
        SSurface surface(qel_CRect(0, 0, 8, 8));
        // The solid red picture would fill all 64 pixels, so the painted area must come out
        // exactly as the clip: columns 2 to 4, rows 2 and 3.
        surface.canvas.IntersectClipRect(qel_CRect(2, 2, 5, 4));
        surface.context.DrawPicture(picture, qel_CRect(0, 0, 8, 8));
        EXPECT_EQ(InkBounds(surface.Port()), PixelRect(2, 2, 5, 4));
    }
    {
        SSurface surface(qel_CRect(0, 0, 8, 8));
        // This holder has a frame but no handle, so drawing has to cope with a picture that was
        // never recorded.
        surface.context.DrawPicture(qel_CPicture(frame), frame); // no picture
        EXPECT_EQ(InkBounds(surface.Port()), qel_SPixelRect{});
    }
}

TEST_F(QelPictureDrawing, RendersToABitmapAtItsOwnSize)
{
    const qel_CRect frame(10, 10, 60, 40);
    const qel_CPicture picture = Record(frame, [&](qel_CGraphicsContext& c) { DrawQuarters(c, frame); });
    const std::unique_ptr<qel_CGraphicsPort> bitmap = RenderPictureToBitmap(picture, 32);
    // The bitmap starts at (0, 0) whatever the frame's origin. The frame's middle (35, 25)
    // therefore falls at (25, 15): (24, 14) is the last red pixel and (25, 14) is in the white
    // quarter.
    EXPECT_EQ(bitmap->GetBounds(), PixelRect(0, 0, 50, 30));
    EXPECT_EQ(bitmap->GetPixel(0, 0), RedColor);
    EXPECT_EQ(bitmap->GetPixel(24, 14), RedColor);
    EXPECT_EQ(bitmap->GetPixel(25, 14), StdWhiteColor);
    EXPECT_EQ(bitmap->GetPixel(49, 29), BlueColor);
}

// A picture recorded over an empty frame holds no pixels; it streams and draws nothing.
TEST_F(QelPictureDrawing, EmptyFrameRecordsAnEmptyPicture)
{
    const qel_CRect frame(5, 5, 5, 9);
    const qel_CPicture picture = Record(frame, [&](qel_CGraphicsContext& c) { c.DrawRect(qel_CRect(0, 0, 9, 9), kDrawFill, kRed); });
    // An empty recording still counts as a picture, unlike a holder that was only given a frame.
    // The frame keeps its height of 4 although its width is 0.
    ASSERT_TRUE(picture.HasPicture());
    EXPECT_TRUE(picture.GetHandle()->CanDraw());
    EXPECT_TRUE(picture.GetFrame().Equals(frame));
    const qel_CPicture read = Deserialize(SerializePicture(picture, true), true);
    ASSERT_TRUE(read.HasPicture());
    EXPECT_TRUE(read.GetFrame().Equals(frame));
    SSurface surface(qel_CRect(0, 0, 10, 10));
    // The target is not empty, so scaling has to handle a source that is zero pixels wide.
    surface.context.DrawPicture(read, qel_CRect(0, 0, 10, 10));
    EXPECT_EQ(InkBounds(surface.Port()), qel_SPixelRect{});
}

// Recording again replaces the held picture; its other holders keep the old one.
TEST_F(QelPictureDrawing, RecordingAgainReleasesTheHeldPicture)
{
    const qel_CRect frame(0, 0, 2, 2);
    qel_CPicture first = Record(frame, [&](qel_CGraphicsContext& c) { c.DrawRect(frame, kDrawFill, kRed); });
    // This second holder keeps the first picture alive. Without it the old handle could be freed
    // during the new recording and its address reused, and comparing with old would prove nothing.
    const qel_CPicture keep(first);
    qel_CPlatformPicture* const old = first.GetHandle();
    {
        qel_CPictureCanvas canvas(first, nullptr);
        qel_CGraphicsContext context(canvas);
        context.DrawRect(frame, kDrawFill, kBlue);
    }
    EXPECT_NE(first.GetHandle(), old);
    EXPECT_EQ(keep.GetHandle(), old);
    // The count was 2 before the new recording; only keep still holds the old picture.
    EXPECT_EQ(qel_UPictureRegistry::GetHolderCount(old), 1);
    SSurface surface(frame);
    surface.context.DrawPicture(first, frame);
    EXPECT_EQ(surface.Port().GetPixel(0, 0), BlueColor);
    // Both pictures fill the whole surface, so the second drawing replaces the first and the same
    // pixel can be read again.
    surface.context.DrawPicture(keep, frame);
    EXPECT_EQ(surface.Port().GetPixel(0, 0), RedColor);
}
