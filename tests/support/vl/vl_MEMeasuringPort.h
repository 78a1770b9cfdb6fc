// A formula-engine port with simple, exact metrics that records what is drawn on it: for
// tests, benchmarks and fuzz targets that lay formulas out and draw them without the
// platform's fonts.
#pragma once

#include "vl_MEPrimitives.h"

#include "qel_UUtf8.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Every character is half the text size wide; the font's ascent is 0.8 and its descent 0.2
// of the size (all in whole points, so that the layout's Fixed values are exact). The pen
// and modes are kept; characters, texts, lines and highlights are recorded with the pixel
// where they start and the colour, font and size they were drawn in. Nothing is recorded
// outside the clip.
class MEMeasuringPort : public MEPlatform {
public:
    enum class EKind { kChar, kText, kLine, kHighlight, kErase };
    struct SItem {
        EKind kind = EKind::kChar;
        int32_t h = 0, v = 0;   // where it starts (a line's first end, a box's top-left)
        int32_t h2 = 0, v2 = 0; // a line's other end, a box's bottom-right
        char32_t c = 0;
        std::string text;
        int16_t font = 0;
        int32_t size = 0;
        bool bold = false, italic = false;
        MERGB colour;
        int32_t penMode = 8;
    };

    MEFixed CharAdvance() const { return mSize * kMEFixedOne / 2; }

    void MoveTo(int32_t h, int32_t v) override { mH = h, mV = v; }
    void Move(int32_t dh, int32_t dv) override { mH += dh, mV += dv; }
    void Line(int32_t dh, int32_t dv) override { LineTo(mH + dh, mV + dv); }
    void LineTo(int32_t h, int32_t v) override
    {
        SItem item = Make(EKind::kLine);
        item.h2 = h;
        item.v2 = v;
        Record(item);
        mH = h, mV = v;
    }
    void PenSize(int32_t width, int32_t height) override { penWidth = width, penHeight = height; }
    int32_t SetPenMode(int32_t mode) override
    {
        const int32_t previous = mPenMode;
        mPenMode = mode;
        return previous;
    }
    void SetTextMode(int32_t mode) override { textMode = mode; }
    void DrawChar(char32_t c) override
    {
        SItem item = Make(EKind::kChar);
        item.c = c;
        Record(item);
        mH += CharAdvance() >> 16;
    }
    MEFixed CharWidth(char32_t) override { return CharAdvance(); }
    void DrawString(std::string_view text) override
    {
        SItem item = Make(EKind::kText);
        item.text = std::string(text);
        Record(item);
        mH += StringWidth(text) >> 16;
    }
    MEFixed StringWidth(std::string_view text) override
    {
        return static_cast<MEFixed>(qel_UUtf8::CountChars(text)) * CharAdvance();
    }
    int32_t OffsetAtPixel(std::string_view text, MEFixed x) override
    {
        const int32_t count = static_cast<int32_t>(qel_UUtf8::CountChars(text));
        if (x <= 0 || CharAdvance() == 0)
            return 0;
        const int32_t nearest = static_cast<int32_t>((int64_t{x} + CharAdvance() / 2) / CharAdvance());
        return nearest > count ? count : nearest;
    }
    MEFixed FontAscent() override { return mSize * kMEFixedOne * 4 / 5; }
    MEFixed FontDescent() override { return mSize * kMEFixedOne / 5; }
    void SetFont(int16_t font) override { mFont = font; }
    void SetTextSize(int32_t points) override { mSize = points; }
    void SetFace(bool bold, bool italic) override { mBold = bold, mItalic = italic; }
    MERGB SetForeColor(MERGB colour) override
    {
        const MERGB previous = mColour;
        mColour = colour;
        return previous;
    }
    void PaintRoundRect(int32_t top, int32_t left, int32_t bottom, int32_t right, int32_t) override
    {
        SItem item = Make(EKind::kHighlight);
        item.h = left, item.v = top, item.h2 = right, item.v2 = bottom;
        Record(item);
    }
    void PushClip(int32_t top, int32_t left, int32_t bottom, int32_t right) override
    {
        SClip clip{top, left, bottom, right};
        if (!mClips.empty()) {
            const SClip& outer = mClips.back();
            clip = SClip{std::max(top, outer.top), std::max(left, outer.left), std::min(bottom, outer.bottom),
                std::min(right, outer.right)};
        }
        mClips.push_back(clip);
    }
    void PopClip() override
    {
        if (!mClips.empty())
            mClips.pop_back();
    }
    void EraseRect(int32_t top, int32_t left, int32_t bottom, int32_t right) override
    {
        SItem item = Make(EKind::kErase);
        item.h = left, item.v = top, item.h2 = right, item.v2 = bottom;
        Record(item);
    }

    // What was drawn, in order; texts of characters and strings joined, for a quick look.
    std::vector<SItem> items;
    std::string DrawnText() const
    {
        std::string text;
        for (const SItem& item : items) {
            if (item.kind == EKind::kChar)
                qel_UUtf8::Append(text, item.c);
            else if (item.kind == EKind::kText)
                text += item.text;
        }
        return text;
    }
    // The characters and texts as they read: left to right by where they start (stable, so
    // that a text's own order stays).
    std::string ShownText() const
    {
        std::vector<SItem> shown;
        for (const SItem& item : items)
            if (item.kind == EKind::kChar || item.kind == EKind::kText)
                shown.push_back(item);
        std::stable_sort(shown.begin(), shown.end(), [](const SItem& a, const SItem& b) { return a.h < b.h; });
        std::string text;
        for (const SItem& item : shown) {
            if (item.kind == EKind::kChar)
                qel_UUtf8::Append(text, item.c);
            else
                text += item.text;
        }
        return text;
    }
    bool IsClipped() const { return !mClips.empty(); }
    int32_t penWidth = 1, penHeight = 1, textMode = 1;

private:
    struct SClip {
        int32_t top, left, bottom, right;
    };
    SItem Make(EKind kind) const
    {
        SItem item;
        item.kind = kind;
        item.h = mH, item.v = mV;
        item.font = mFont;
        item.size = mSize;
        item.bold = mBold, item.italic = mItalic;
        item.colour = mColour;
        item.penMode = mPenMode;
        return item;
    }
    void Record(const SItem& item)
    {
        if (!mClips.empty()) {
            const SClip& c = mClips.back();
            if (item.h < c.left || item.h >= c.right || item.v < c.top || item.v > c.bottom)
                return;
        }
        items.push_back(item);
    }

    int32_t mH = 0, mV = 0;
    int32_t mPenMode = 8;
    int16_t mFont = kMETextFont;
    int32_t mSize = 12;
    bool mBold = false, mItalic = false;
    MERGB mColour;
    std::vector<SClip> mClips;
};
