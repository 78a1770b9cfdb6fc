// Copying offscreen images onto a context's canvas: scaling, placement, transfer modes by
// pen, the natural-width caps with and without a mask; and the modifier bits.
#include "vl_UOffscreenImages.h"

#include "ViewTestSupport.h"
#include "qel_CBitmapMask.h"
#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CGraphicsContext.h"
#include "qel_COffscreenBitmap.h"
#include "qel_CPen.h"
#include "qel_CPoint.h"
#include "qel_CRect.h"
#include "qel_PixelTestSupport.h"
#include "qel_UEventServices.h"
#include "qel_UServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace vl_UOffscreenImages;

// Offscreen bitmaps made while this object lives get ports in memory, which lets the tests count
// and compare single pixels.
class CMemoryPorts : public qel_MPortFactory {
public:
    std::unique_ptr<qel_CGraphicsPort> MakeOffscreenPort(int32_t width, int32_t height, int32_t /*depth*/) override
    {
        return std::make_unique<CMemoryPort>(width, height);
    }

private:
    qel_StInstalled<qel_MPortFactory> mInstalled{this};
};

const qel_CColor kBlack = qel_CColor::From8Bit(0, 0, 0);
const qel_CColor kRed = qel_CColor::From8Bit(255, 0, 0);

bool IsBlack(const qel_CColor& c)
{
    return c == kBlack;
}

class VlOffscreenImages : public ::testing::Test {
protected:
    // The surface drawn on, and a 40 x 30 image: black but for a white right column.
    void SetUp() override
    {
        // The loop stops at 39, so column 39 keeps the colour a new port starts with. The tests
        // need that to be white.
        for (int32_t v = 0; v < 30; ++v)
            for (int32_t h = 0; h < 39; ++h)
                image.SetPixel(h, v, kBlack);
    }
    qel_CGraphicsPort& Target() { return target.GetPort(); }

    // Members are built in this order and destroyed in reverse. The factory has to come first
    // because the target asks for a port when it is built; the canvas then needs the target, and
    // the context needs the canvas.
    CMemoryPorts ports;
    qel_COffscreenBitmap target{qel_CRect(0, 0, 320, 120), 32};
    qel_CDeviceBitmapCanvas canvas{target};
    qel_CGraphicsContext context{canvas};
    CMemoryPort image{40, 30};
};

TEST_F(VlOffscreenImages, ScalesIntoARectangleOrPlacesAtItsOwnSize)
{
    // 40 x 30 drawn into 80 x 60 doubles each pixel, so the 39 black columns end at 78 and the
    // white one covers 78 to 80.
    DrawOffscreenPixMap(context, qel_CRect(0, 0, 80, 60), image, qel_CPenColors(), kDrawImage);
    EXPECT_EQ(BoundsWhere(Target(), IsBlack), PixelRect(0, 0, 78, 60)) << "doubled: the white column too";

    Target().EraseAll(qel_CColor::From8Bit(255, 255, 255));
    // Only a point is given, so the image keeps its size: black runs from 10 to 10 + 39 = 49 and
    // from 20 to 20 + 30 = 50.
    DrawOffscreenPixMapAt(context, qel_CPoint(10, 20), image, qel_CPenColors(), kDrawImage);
    EXPECT_EQ(BoundsWhere(Target(), IsBlack), PixelRect(10, 20, 49, 50));
    // Column 49 is where the image's white column 39 lands.
    EXPECT_FALSE(IsBlack(Target().GetPixel(49, 20)));

    Target().EraseAll(qel_CColor::From8Bit(255, 255, 255));
    DrawOffscreenPixMap(context, qel_CRect(0, 0, 80, 60), image, qel_CPenColors(), 0);
    DrawOffscreenPixMapAt(context, qel_CPoint(0, 0), image, qel_CPenColors(), 0);
    // An empty rectangle is the answer of BoundsWhere when no pixel matches.
    EXPECT_EQ(BoundsWhere(Target(), IsBlack), qel_SPixelRect{}) << "flag 0 draws nothing";
}

TEST_F(VlOffscreenImages, PenModeChoosesTheTransfer)
{
    // Rows: pen mode, then what a black and a white source pixel leave on red.
    struct Row {
        int32_t mode;
        const char* blackOnRed;
        const char* whiteOnRed;
    };
    // Copy and bit clear replace the red with the source pixel, white included. Under Or and Xor a
    // white source pixel leaves the red as it was, and only black ones have an effect.
    const Row rows[] = {
        {kTransferCopy, "#", "."},
        {kTransferOr, "#", "r"},
        {kTransferXor, "+", "r"},
        {kTransferBitClear, "#", "."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        // Each mode must meet plain red, since Or and Xor depend on what is already there.
        Target().EraseAll(kRed);
        qel_CPenColors pen;
        pen.mode = row.mode;
        DrawOffscreenPixMapAt(context, qel_CPoint(0, 0), image, pen, kDrawImage);
        // Column 0 of the image is black and column 39 white, so one drawing gives both answers.
        // Picture ends each row with a line break.
        EXPECT_EQ(Picture(Target(), 0, 0, 1, 1), std::string(row.blackOnRed) + "\n");
        EXPECT_EQ(Picture(Target(), 39, 0, 40, 1), std::string(row.whiteOnRed) + "\n");
    }
}

TEST_F(VlOffscreenImages, DestinationIsMappedThroughTheContext)
{
    // A second context on the same canvas, so the drawing lands in the same target and only the
    // origin differs.
    qel_CGraphicsContext shifted(canvas, qel_CPoint(5, 7));
    DrawOffscreenPixMapAt(shifted, qel_CPoint(0, 0), image, qel_CPenColors(), kDrawImage);
    const qel_SPixelRect bounds = BoundsWhere(Target(), IsBlack);
    // The full 39 x 30 shows that nothing was clipped or scaled. The position is then compared
    // with the context's own mapping, not with fixed numbers.
    EXPECT_EQ(bounds.right - bounds.left, 39);
    EXPECT_EQ(bounds.bottom - bounds.top, 30);
    EXPECT_EQ(shifted.MapRect(qel_CRect(0, 0, 39, 30)).ToMacRect(), bounds);
}

TEST_F(VlOffscreenImages, CapsKeepTheirWidthAndFollowTheMask)
{
    // The cap is 12 wide and 10 high, the rectangle 200 by 40. Width stays at 12, giving 100 to
    // 112, while the height stretches to 40.
    qel_COffscreenBitmap cap(qel_CRect(0, 0, 12, 10), 32);
    cap.GetPort().EraseAll(kBlack);
    DrawOffscreenBitmapNaturalWidth(context, qel_CRect(100, 0, 300, 40), &cap, nullptr);
    EXPECT_EQ(BoundsWhere(Target(), IsBlack), PixelRect(100, 0, 112, 40));

    Target().EraseAll(qel_CColor::From8Bit(255, 255, 255));
    DrawOffscreenBitmapNaturalWidth(context, qel_CRect(100, 0, 300, 40), nullptr, nullptr);
    EXPECT_EQ(BoundsWhere(Target(), IsBlack), qel_SPixelRect{}) << "no bitmap, nothing";

    // A mask opaque in its left half lets only that half through.
    qel_CBitmapMask mask(qel_CRect(0, 0, 12, 10));
    // Black is opaque in a mask. Columns 0 to 5 are set, half of the 12.
    for (int32_t v = 0; v < 10; ++v)
        for (int32_t h = 0; h < 6; ++h)
            mask.GetBaseBitmap().GetPort().SetPixel(h, v, kBlack);
    // The pixels were written directly through the port, so the mask has to be told that its
    // region no longer matches them.
    mask.InvalidateRegion();
    DrawOffscreenBitmapNaturalWidth(context, qel_CRect(100, 0, 300, 40), &cap, &mask);
    // The mask is placed with the cap: 6 opaque columns from 100 end at 106, and its rows stretch
    // to 40 as well.
    EXPECT_EQ(BoundsWhere(Target(), IsBlack), PixelRect(100, 0, 106, 40));

    qel_COffscreenBitmap middle(qel_CRect(0, 0, 4, 4), 32);
    middle.GetPort().EraseAll(kBlack);
    Target().EraseAll(qel_CColor::From8Bit(255, 255, 255));
    // Unlike a cap, this call scales both ways: 4 x 4 fills the whole 40 x 20.
    DrawOffscreenBitmap(context, qel_CRect(20, 10, 60, 30), middle, qel_CPenColors(), kDrawImage);
    EXPECT_EQ(BoundsWhere(Target(), IsBlack), PixelRect(20, 10, 60, 30));
}

TEST(VlModifierBits, KeepsTheFourModifierKeysOnly)
{
    // Rows: keys held (event modifier bits), the bits answered.
    struct Row {
        uint16_t held;
        uint32_t bits;
    };
    // The expected bits are the key bits themselves, unshifted: all four give 0x300 + 0x800 +
    // 0x1000 = 0x1B00. The bit 0x0400 and the activate flag are dropped, alone or beside a key.
    const Row rows[] = {
        {0, 0},
        {kCommandKey | kShiftKey, 0x300},
        {0x0400, 0},
        {kOptionKey, 0x800},
        {kControlKey | 0x0400 | kActivateFlag, 0x1000},
        {kCommandKey | kShiftKey | kOptionKey | kControlKey, 0x1B00},
    };
    CTestEventServices events;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.held);
        events.modifiers = row.held;
        // Starting with all bits set shows that the call overwrites the whole value, also when the
        // answer is 0.
        uint32_t bits = 0xFFFFFFFF;
        GetCurrentModifierBits(bits);
        EXPECT_EQ(bits, row.bits);
    }
}

} // namespace
