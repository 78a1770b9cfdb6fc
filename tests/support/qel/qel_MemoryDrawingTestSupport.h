// Drawing without a platform, for the tests of what the framework draws itself (shapes,
// masks, turned and copied pixels, animations): offscreen ports are white surfaces in
// memory, so their pixels are the framework's alone. Text measures 6 pixels a byte, a line
// 12 high, and draws nothing. With the pixel checks of qel_PixelTestSupport.h.
#pragma once

#include "qel_CGraphicsPort.h"
#include "qel_PixelTestSupport.h"
#include "qel_UServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// A surface of white pixels in memory of the depth asked for (stored as 32-bit pixels, as
// the platform's offscreen ports store theirs).
class CMemoryDrawingPort : public qel_CGraphicsPort {
public:
    CMemoryDrawingPort(int32_t width, int32_t height, int32_t depth = 32)
        : qel_CGraphicsPort(width, height, depth), mWidth(std::max(width, 1)),
          mPixels(static_cast<size_t>(std::max(width, 1)) * std::max(height, 1), 0xFFFFFFFFu)
    {
    }

protected:
    uint32_t* GetScanLine(int32_t row) override { return mPixels.data() + static_cast<size_t>(row) * mWidth; }
    const uint32_t* GetScanLine(int32_t row) const override
    {
        return mPixels.data() + static_cast<size_t>(row) * mWidth;
    }
    int32_t MeasureText(std::string_view text, const qel_STextState&) override
    {
        return static_cast<int32_t>(text.size()) * 6;
    }
    qel_CFontMetrics MeasureFont(const qel_STextState&) override
    {
        qel_CFontMetrics metrics;
        metrics.ascent = 9 << 16;
        metrics.descent = 3 << 16;
        metrics.widMax = 6 << 16;
        return metrics;
    }
    void RenderText(std::string_view, const qel_STextState&, qel_STextMask& mask) override { mask = {}; }

private:
    int32_t mWidth;
    std::vector<uint32_t> mPixels;
};

// Makes the offscreen ports in memory while installed.
class CMemoryPortFactory : public qel_MPortFactory {
public:
    std::unique_ptr<qel_CGraphicsPort> MakeOffscreenPort(int32_t width, int32_t height, int32_t depth) override
    {
        return std::make_unique<CMemoryDrawingPort>(width, height, depth);
    }

private:
    qel_StInstalled<qel_MPortFactory> mInstalled{this};
};

// A fixture for the tests that draw: the memory ports are installed for each test.
class CDrawingTest : public ::testing::Test {
protected:
    CMemoryPortFactory mPorts;
};
