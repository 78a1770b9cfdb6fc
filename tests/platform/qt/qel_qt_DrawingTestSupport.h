// Support for the drawing tests: the Qt application, the bundled fonts, the port factory,
// and pixel pictures of ports.
#pragma once

#include "qel_CColor.h"
#include "qel_CGraphicsPort.h"
#include "qel_qt_CImagePort.h"
#include "qel_qt_UFonts.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

// Starts one QApplication (windows need one) for the whole run (headless unless QT_QPA_PLATFORM says
// otherwise), loads the bundled fonts and installs the Qt port factory.
inline void EnsureDrawingPlatform()
{
    static bool ready = false;
    if (ready) {
        return;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "platform_qt_tests";
    static char* argv[] = {name, nullptr};
    // Kept for the whole run on purpose: Qt cannot end its application during static
    // destruction, and the fonts' caches must not outlive it.
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
    const QStringList missing = qel_qt_UFonts::InstallBundledFonts();
    ASSERT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
    static qel_qt_CPortFactory factory;
    qel_MPortFactory::Install(&factory);
    ready = true;
}

// A fixture for the tests that draw.
class CDrawingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureDrawingPlatform(); }
};

// The pixels of rect (local coordinates) as text, one line a row: '.' white, '#' black,
// 'r' red, 'b' blue, and '+' any other colour.
inline std::string Picture(const qel_CGraphicsPort& port, const qel_SPixelRect& rect)
{
    std::string text;
    for (int32_t v = rect.top; v < rect.bottom; ++v) {
        for (int32_t h = rect.left; h < rect.right; ++h) {
            const qel_CColor c = port.GetPixel(h, v);
            char mark = '+';
            if (c == qel_CColor::From8Bit(255, 255, 255)) {
                mark = '.';
            } else if (c == qel_CColor::From8Bit(0, 0, 0)) {
                mark = '#';
            } else if (c == qel_CColor::From8Bit(255, 0, 0)) {
                mark = 'r';
            } else if (c == qel_CColor::From8Bit(0, 0, 255)) {
                mark = 'b';
            }
            text += mark;
        }
        text += '\n';
    }
    return text;
}

inline qel_SPixelRect PixelRect(int left, int top, int right, int bottom)
{
    return qel_SPixelRect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                          static_cast<int16_t>(right)};
}

// The bounding box of the pixels in rect that are not white; empty (all 0) when all are.
inline qel_SPixelRect InkBoundsIn(const qel_CGraphicsPort& port, const qel_SPixelRect& rect)
{
    int left = rect.right;
    int top = rect.bottom;
    int right = rect.left;
    int bottom = rect.top;
    for (int v = rect.top; v < rect.bottom; ++v) {
        for (int h = rect.left; h < rect.right; ++h) {
            if (!(port.GetPixel(h, v) == qel_CColor::From8Bit(255, 255, 255))) {
                left = std::min(left, h);
                right = std::max(right, h + 1);
                top = std::min(top, v);
                bottom = std::max(bottom, v + 1);
            }
        }
    }
    return left < right ? PixelRect(left, top, right, bottom) : qel_SPixelRect{};
}

// The bounding box of the pixels that are not white; empty when all are.
inline qel_SPixelRect InkBounds(const qel_CGraphicsPort& port)
{
    return InkBoundsIn(port, port.GetBounds());
}

// Every pixel of two ports of the same size compares equal.
inline bool SamePixels(const qel_CGraphicsPort& a, const qel_CGraphicsPort& b)
{
    const qel_SPixelRect bounds = a.GetBounds();
    for (int v = bounds.top; v < bounds.bottom; ++v) {
        for (int h = bounds.left; h < bounds.right; ++h) {
            const qel_CColor ca = a.GetPixel(h, v);
            const qel_CColor cb = b.GetPixel(h, v);
            if (!(ca == cb)) {
                return false;
            }
        }
    }
    return true;
}

inline std::ostream& operator<<(std::ostream& out, const qel_SPixelRect& r)
{
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
