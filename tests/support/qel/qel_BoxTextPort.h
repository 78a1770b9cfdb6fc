// A drawing surface in memory whose text is a solid box, and the factory that makes them:
// for tests and fuzz targets that draw or measure text without the platform's fonts.
#pragma once

#include "qel_CGraphicsPort.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// White pixels at first; every byte of text is 6 pixels wide, a line 12 high (ascent 9,
// descent 3), and text draws as a box covering its whole extent, so that the colour text
// is drawn in can be read back.
class qel_CBoxTextPort : public qel_CGraphicsPort {
public:
    qel_CBoxTextPort(int32_t width, int32_t height)
        : qel_CGraphicsPort(width, height, 32), mWidth(width), mPixels(static_cast<size_t>(width) * height, 0xFFFFFFFFu)
    {
    }

protected:
    uint32_t* GetScanLine(int32_t row) override { return mPixels.data() + static_cast<size_t>(row) * mWidth; }
    const uint32_t* GetScanLine(int32_t row) const override { return mPixels.data() + static_cast<size_t>(row) * mWidth; }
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
    void RenderText(std::string_view text, const qel_STextState&, qel_STextMask& mask) override
    {
        mask.left = 0;
        mask.top = -9;
        mask.width = static_cast<int32_t>(text.size()) * 6;
        mask.height = 12;
        mask.coverage.assign(static_cast<size_t>(mask.width) * 12, 255);
    }

private:
    int32_t mWidth;
    std::vector<uint32_t> mPixels;
};

// Makes box-text surfaces; install it as the offscreen surface factory (qel_MPortFactory).
class qel_CBoxTextPortFactory : public qel_MPortFactory {
public:
    std::unique_ptr<qel_CGraphicsPort> MakeOffscreenPort(int32_t width, int32_t height, int32_t) override
    {
        return std::make_unique<qel_CBoxTextPort>(width, height);
    }
};
