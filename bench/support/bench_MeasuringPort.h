// A drawing surface in memory for the benchmarks, and the factory that makes them: every
// byte of text is 6 pixels wide and a line 12 high (ascent 9, descent 3); text is measured,
// never rendered, so the figures are the drawing code's own work plus pixel filling.
#pragma once

#include "qel_CGraphicsPort.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class bench_CMeasuringPort : public qel_CGraphicsPort {
public:
    bench_CMeasuringPort(int32_t width, int32_t height)
        : qel_CGraphicsPort(width, height, 32), mWidth(width), mPixels(static_cast<size_t>(width) * height, 0xFFFFFFFFu)
    {
    }
    // Every pixel, row after row.
    const std::vector<uint32_t>& GetPixels() const { return mPixels; }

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
    void RenderText(std::string_view, const qel_STextState&, qel_STextMask& mask) override { mask = {}; }

private:
    int32_t mWidth;
    std::vector<uint32_t> mPixels;
};

// Install it as the offscreen surface factory (qel_MPortFactory).
class bench_CMeasuringPortFactory : public qel_MPortFactory {
public:
    std::unique_ptr<qel_CGraphicsPort> MakeOffscreenPort(int32_t width, int32_t height, int32_t) override
    {
        return std::make_unique<bench_CMeasuringPort>(width, height);
    }
};
