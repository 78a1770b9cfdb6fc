// Quarter turns of a port's pixels, as rotated text is drawn: where the corners go, the
// two directions half a turn apart, and four turns back to the start.
#include "qel_CGraphicsPort.h"

#include "qel_COffscreenBitmap.h"
#include "qel_MemoryDrawingTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class QelGraphicsPortTurn : public CDrawingTest {
protected:
    // A 5 x 3 picture whose every pixel has its own colour.
    QelGraphicsPortTurn() : source(qel_CRect(0, 0, 5, 3), 32)
    {
        for (int32_t v = 0; v < 3; ++v)
            for (int32_t h = 0; h < 5; ++h)
                source.GetPort().SetPixel(h, v, Colour(h, v));
    }
    static qel_CColor Colour(int32_t h, int32_t v)
    {
        return qel_CColor::From8Bit(static_cast<uint8_t>(40 * h + 10), static_cast<uint8_t>(60 * v + 20), 200);
    }
    static std::unique_ptr<qel_COffscreenBitmap> Turned(const qel_COffscreenBitmap& from, bool clockwise)
    {
        const qel_CGraphicsPort& port = from.GetPort();
        auto to = std::make_unique<qel_COffscreenBitmap>(
            qel_CRect(0, 0, port.GetPixelHeight(), port.GetPixelWidth()), 32);
        to->GetPort().CopyTurned(port, clockwise);
        return to;
    }

    qel_COffscreenBitmap source;
};

} // namespace

// On the screen, with y pointing down: clockwise, the top-left corner goes to the top
// right and the bottom-left to the top-left; anticlockwise, the top-left goes to the
// bottom-left and the top-right to the top-left.
TEST_F(QelGraphicsPortTurn, TurnsTheCornersAQuarter)
{
    const auto cw = Turned(source, true);
    const auto ccw = Turned(source, false);
    const qel_CGraphicsPort& c = cw->GetPort();
    const qel_CGraphicsPort& a = ccw->GetPort();
    ASSERT_EQ(c.GetPixelWidth(), 3);
    ASSERT_EQ(c.GetPixelHeight(), 5);
    EXPECT_EQ(c.GetPixel(2, 0), Colour(0, 0));
    EXPECT_EQ(c.GetPixel(0, 0), Colour(0, 2));
    EXPECT_EQ(c.GetPixel(0, 4), Colour(4, 2));
    EXPECT_EQ(a.GetPixel(0, 4), Colour(0, 0));
    EXPECT_EQ(a.GetPixel(0, 0), Colour(4, 0));
    EXPECT_EQ(a.GetPixel(2, 0), Colour(4, 2));
}

// The two directions give pictures half a turn apart, and four turns either way give
// the picture back.
TEST_F(QelGraphicsPortTurn, TurnsBothWaysHalfATurnApartAndFourTimesRound)
{
    const auto cw = Turned(source, true);
    const auto ccw = Turned(source, false);
    for (int32_t v = 0; v < 5; ++v)
        for (int32_t h = 0; h < 3; ++h)
            EXPECT_EQ(cw->GetPort().GetPixel(h, v), ccw->GetPort().GetPixel(2 - h, 4 - v)) << h << " " << v;

    for (const bool clockwise : {true, false}) {
        SCOPED_TRACE(clockwise);
        auto turned = Turned(source, clockwise);
        for (int i = 0; i < 3; ++i)
            turned = Turned(*turned, clockwise);
        for (int32_t v = 0; v < 3; ++v)
            for (int32_t h = 0; h < 5; ++h)
                EXPECT_EQ(turned->GetPort().GetPixel(h, v), Colour(h, v)) << h << " " << v;
    }
}
