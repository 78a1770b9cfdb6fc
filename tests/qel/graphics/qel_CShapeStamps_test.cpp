// Point symbols drawn from stamps of their pixels against the same symbols drawn as
// themselves: every pixel and the painted area agree, for sizes, pens, places between
// pixels, overlaps, the surface's edges and a clip; what cannot be stamped draws anyway.
#include "qel_CShapeStamps.h"

#include "qel_BoxTextPort.h"
#include "qel_CBoundedShape.h"
#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CGraphicsContext.h"
#include "qel_CGraphicsPort.h"
#include "qel_COffscreenBitmap.h"
#include "qel_CPen.h"
#include "qel_CPolygonShape.h"
#include "qel_CRegion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const qel_CColor kWhite = qel_CColor::From8Bit(255, 255, 255);
const qel_CColor kGrey = qel_CColor::From8Bit(160, 160, 164);
const qel_CColor kRed = qel_CColor::From8Bit(255, 0, 0);

class QelShapeStamps : public ::testing::Test {
protected:
    void SetUp() override { mPrevious = qel_MPortFactory::Install(&mPorts); }
    void TearDown() override { qel_MPortFactory::Install(mPrevious); }

    // The shape drawn at each centre on a 40 x 30 surface (clipped to the region when
    // given), as itself or through stamps; answers the surface and its painted area.
    struct SDrawn {
        std::unique_ptr<qel_COffscreenBitmap> bitmap;
        qel_SPixelRect dirty;
        size_t stamps = 0;
    };
    SDrawn DrawAll(qel_CShape& shape, const std::vector<qel_CPoint>& centres, bool stamped, const qel_CRegion* clip)
    {
        SDrawn drawn;
        drawn.bitmap = std::make_unique<qel_COffscreenBitmap>(qel_CRect(0, 0, 40, 30), 32);
        qel_CGraphicsPort& port = drawn.bitmap->GetPort();
        if (clip != nullptr)
            port.SetClip(*clip);
        port.TakeDirtyRect();
        qel_CDeviceBitmapCanvas canvas(*drawn.bitmap);
        qel_CGraphicsContext context(canvas);
        qel_CShapeStamps stamps;
        for (const qel_CPoint& centre : centres) {
            shape.MoveTo(centre.x, centre.y);
            if (stamped)
                stamps.Draw(context, shape);
            else
                shape.Draw(context);
        }
        drawn.dirty = port.TakeDirtyRect();
        drawn.stamps = stamps.CountStamps();
        return drawn;
    }
    void ExpectSame(const SDrawn& stamped, const SDrawn& plain)
    {
        int differing = 0;
        for (int32_t y = 0; y < 30; ++y)
            for (int32_t x = 0; x < 40; ++x)
                if (!(stamped.bitmap->GetPort().GetPixel(x, y) == plain.bitmap->GetPort().GetPixel(x, y)))
                    ++differing;
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(stamped.dirty, plain.dirty);
    }

    qel_CBoxTextPortFactory mPorts;
    qel_MPortFactory* mPrevious = nullptr;
};

qel_CPen Pen(double width, const qel_CColor& colour, int32_t patternIndex = 0)
{
    qel_CPen pen;
    pen.width = width;
    pen.colour = colour;
    pen.patternIndex = patternIndex;
    return pen;
}

qel_CPenColors Colours(const qel_CColor& foreground, int32_t mode = kTransferCopy)
{
    qel_CPenColors colours;
    InitPenColors(colours, foreground, kWhite, mode);
    return colours;
}

// Centres on whole pixels, halves and other fractions, overlapping each other, and past
// every edge of the surface.
std::vector<qel_CPoint> Centres()
{
    std::vector<qel_CPoint> centres;
    for (double y : {-1.0, 3.25, 3.5, 4.0, 12.75, 15.5, 29.6, 31.0})
        for (double x : {-2.0, 0.5, 6.0, 6.4, 7.5, 20.1, 20.5, 39.5, 41.0})
            centres.emplace_back(x, y);
    return centres;
}

} // namespace

// Plain, selected and framed symbols of the sizes dots take (2, 4 and 7 pixels, odd and
// even, a wide pen) match their own drawing, without and with a clip region, from a
// stamp per pixel size.
TEST_F(QelShapeStamps, StampedSymbolsMatchTheirOwnDrawing)
{
    struct SRow {
        const char* name;
        bool oval;
        double size;
        int32_t flags;
        qel_CColor fill;
        qel_CPen pen;
    };
    const SRow rows[] = {
        {"oval 2", true, 2, kDrawFrameAndFill, kGrey, Pen(1, kGrey)},
        {"oval 4", true, 4, kDrawFrameAndFill, kGrey, Pen(1, qel_CColor::From8Bit(0, 0, 0))},
        {"oval 7", true, 7, kDrawFrameAndFill, kRed, Pen(1, kRed)},
        {"oval 7, pen 2", true, 7, kDrawFrameAndFill, kGrey, Pen(2, kRed)},
        {"oval 5, frame only", true, 5, kDrawFrame, kRed, Pen(1, kRed)},
        {"oval 6, fill only", true, 6, kDrawFill, kGrey, Pen(1, kRed)},
        {"square 4", false, 4, kDrawFrameAndFill, qel_CColor::From8Bit(0, 0, 255), Pen(1, kGrey)},
        {"square 3.4", false, 3.4, kDrawFrameAndFill, kGrey, Pen(1, kRed)},
    };
    qel_CRegion clip;
    clip.SetPixelRect(qel_SPixelRect{5, 3, 25, 33});
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_CRect square(0, 0, row.size, row.size);
        std::unique_ptr<qel_CShape> shape;
        if (row.oval)
            shape = std::make_unique<qel_COvalShape>(square, row.flags, Colours(row.fill), row.pen, kShapeAlignCentered);
        else
            shape = std::make_unique<qel_CRectangleShape>(square, row.flags, Colours(row.fill), row.pen,
                                                          kShapeAlignCentered);
        for (const qel_CRegion* region : {static_cast<const qel_CRegion*>(nullptr), static_cast<const qel_CRegion*>(&clip)}) {
            SCOPED_TRACE(region == nullptr ? "whole surface" : "clipped");
            const SDrawn stamped = DrawAll(*shape, Centres(), true, region);
            ExpectSame(stamped, DrawAll(*shape, Centres(), false, region));
            // Halves round away from zero, so left of the surface's edge a centred
            // symbol can come out a pixel wider: two sizes at most.
            EXPECT_GE(stamped.stamps, 1u);
            EXPECT_LE(stamped.stamps, 2u);
        }
    }
}

// Patterned fills (aligned to the surface), paints that mix with what lies under them
// and shapes other than ovals and rectangles draw as themselves, so still match.
TEST_F(QelShapeStamps, WhatCannotBeStampedDrawsAsItself)
{
    struct SRow {
        const char* name;
        std::unique_ptr<qel_CShape> shape;
    };
    const std::vector<qel_CPoint> triangle = {{0, 0}, {6, 0}, {3, 5}};
    std::vector<SRow> rows;
    rows.push_back({"grey pattern", std::make_unique<qel_COvalShape>(qel_CRect(0, 0, 7, 7), kDrawFrameAndFill,
                                                                      Colours(kRed), Pen(1, kRed, 2),
                                                                      kShapeAlignCentered)});
    rows.push_back({"exclusive-or", std::make_unique<qel_COvalShape>(qel_CRect(0, 0, 6, 6), kDrawFill,
                                                                      Colours(kRed, kTransferXor), Pen(1, kRed),
                                                                      kShapeAlignCentered)});
    rows.push_back({"or", std::make_unique<qel_CRectangleShape>(qel_CRect(0, 0, 5, 5), kDrawFill,
                                                                 Colours(kGrey, kTransferOr), Pen(1, kGrey),
                                                                 kShapeAlignCentered)});
    rows.push_back({"triangle", std::make_unique<qel_CPolygonShape>(std::span<const qel_CPoint>(triangle),
                                                                     kDrawFrameAndFill, Colours(kGrey), Pen(1, kRed),
                                                                     kShapeAlignCentered)});
    rows.push_back({"top-left oval", std::make_unique<qel_COvalShape>(qel_CRect(0, 0, 4, 4), kDrawFrameAndFill,
                                                                       Colours(kGrey), Pen(1, kGrey),
                                                                       kShapeAlignTopLeft)});
    for (SRow& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectSame(DrawAll(*row.shape, Centres(), true, nullptr), DrawAll(*row.shape, Centres(), false, nullptr));
    }
}

// A stamp keeps exactly the pixels painted, also those painted white or black, and
// refuses a drawing whose pixels depend on what was under them.
TEST_F(QelShapeStamps, CaptureKeepsEveryPaintedPixel)
{
    qel_CPixelStamp stamp;
    ASSERT_TRUE(stamp.Capture(4, 3, [](qel_CGraphicsContext& context) {
        context.GetPort()->SetPixel(1, 0, kWhite);
        context.GetPort()->SetPixel(2, 0, qel_CColor::From8Bit(0, 0, 0));
        context.GetPort()->SetPixel(3, 2, kRed);
    }));
    ASSERT_EQ(stamp.GetRuns().size(), 2u);
    EXPECT_EQ(stamp.GetRuns()[0].y, 0);
    EXPECT_EQ(stamp.GetRuns()[0].x0, 1);
    EXPECT_EQ(stamp.GetRuns()[0].x1, 3);
    EXPECT_EQ(stamp.GetRuns()[1].y, 2);
    EXPECT_EQ(stamp.GetRuns()[1].x0, 3);
    ASSERT_EQ(stamp.GetColours().size(), 3u);
    EXPECT_EQ(stamp.GetColours()[0], kWhite);
    EXPECT_EQ(stamp.GetColours()[2], kRed);

    EXPECT_FALSE(stamp.Capture(4, 3, [](qel_CGraphicsContext& context) {
        qel_CGraphicsPort& port = *context.GetPort();
        port.SetPixel(0, 0, port.GetPixel(0, 0) == kWhite ? kRed : kGrey);
    }));
    EXPECT_TRUE(stamp.IsEmpty());
    EXPECT_FALSE(stamp.Capture(0, 3, [](qel_CGraphicsContext&) {}));
}
