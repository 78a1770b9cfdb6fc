// A deterministic styled math-text port for tests: metrics follow from the pixel size
// alone, and every drawing call is recorded as a line of text.
#pragma once

#include "qel_MMFSPort.h"

#include <string>
#include <vector>

// Measuring depends on the style set last, so a test that measures text directly has to call
// SetStyle first. Style and pen changes are stored without a line of their own in calls; they show
// up through the sizes, positions and pen suffix of later drawing calls.
class MFSFakePort : public qel_MMFSPort {
public:
    // Ascent 3/4 of the size (rounded up), descent 1/4; every byte size/2 wide (one more
    // in bold); symbols size/2 wide; brackets stretched to h are h/4 + 1 wide, rising
    // h*3/4 + 1 above and h/4 + 1 below the baseline.
    static int32_t Ascent(int32_t size) { return (size * 3 + 3) / 4; }
    // Rounding the ascent up and the descent down makes the two add up to the size: 12 gives 9 +
    // 3, and 10 gives 8 + 2.
    static int32_t Descent(int32_t size) { return size / 4; }
    int32_t CharWidth() const { return style.size / 2 + ((style.face & kMFSFaceBold) ? 1 : 0); }

    void SetStyle(const qel_SMFSPortStyle& s) override
    {
        style = s;
        // Counts repeated styles too, so a test can tell how often the style was set.
        ++styleCalls;
    }
    void GetFontInfo(int32_t& ascent, int32_t& descent) override
    {
        ascent = Ascent(style.size);
        descent = Descent(style.size);
    }
    // Counts bytes, not characters: a two-byte UTF-8 character is twice as wide as an ASCII one.
    int32_t TextWidth(std::string_view text) override { return static_cast<int32_t>(text.size()) * CharWidth(); }
    void DrawText(qel_SMFSPoint p, std::string_view text) override
    {
        Record("text " + std::string(text) + " at " + Point(p) + " size " + std::to_string(style.size));
    }
    size_t PixelToChar(std::string_view text, int32_t x, bool& trailing) override
    {
        const int32_t w = CharWidth();
        // Besides placing points left of the text at index 0, this keeps a zero width out of the
        // division below.
        if (x <= 0 || w <= 0) {
            trailing = false;
            return 0;
        }
        // Rounds to the nearest boundary between characters. With a width of 6, x = 8 gives (8 +
        // 3) / 6 = 1 and x = 10 gives 2.
        size_t index = static_cast<size_t>((x + w / 2) / w);
        if (index > text.size())
            index = text.size();
        // True when the boundary lies to the right of x, meaning the point hit the right half of a
        // character: x = 10 is below 2 * 6, while x = 8 is not below 6. Past the end of the text
        // it is false.
        trailing = index > 0 && x < static_cast<int32_t>(index) * w;
        return index;
    }
    int32_t SymbolWidth(int32_t, int32_t size) override { return size / 2; }
    void DrawSymbol(qel_SMFSPoint p, int32_t code, int32_t size) override
    {
        Record("symbol " + std::to_string(code) + " at " + Point(p) + " size " + std::to_string(size));
    }
    qel_SMFSBracketMetrics MeasureScaledBracketPair(char, char, int32_t height) override
    {
        return qel_SMFSBracketMetrics{height / 4 + 1, height / 4 + 1, height * 3 / 4 + 1, height / 4 + 1};
    }
    void DrawScaledBracketPair(qel_SMFSPoint p, char open, char close, int32_t height, int32_t distance) override
    {
        Record(std::string("brackets ") + open + close + " at " + Point(p) + " height " + std::to_string(height) +
               " distance " + std::to_string(distance));
    }
    void SetPenSize(int32_t w, int32_t h) override
    {
        penWidth = w;
        penHeight = h;
    }
    void DrawLine(qel_SMFSPoint a, qel_SMFSPoint b) override { Record("line " + Point(a) + " " + Point(b) + Pen()); }
    void FillRect(const qel_SMFSRect& r) override { Record("fill " + Rect(r)); }
    void FramePolygon(std::span<const qel_SMFSPoint> points) override
    {
        // Only the number of points is kept, so a polygon that moves or changes shape still gives
        // the same line.
        Record("frame polygon " + std::to_string(points.size()));
    }
    void PaintPolygon(std::span<const qel_SMFSPoint> points) override
    {
        Record("paint polygon " + std::to_string(points.size()));
    }
    void FrameArc(const qel_SMFSRect& r, int32_t start, int32_t arc) override
    {
        Record("arc " + Rect(r) + " " + std::to_string(start) + " " + std::to_string(arc));
    }
    void EraseRect(const qel_SMFSRect& r) override { Record("erase " + Rect(r)); }
    void XorLine(qel_SMFSPoint a, qel_SMFSPoint b) override { Record("caret " + Point(a) + " " + Point(b)); }
    void HiliteRect(const qel_SMFSRect& r) override { Record("hilite " + Rect(r)); }
    uint32_t TickCount() override { return ticks; }
    void Beep() override { ++beeps; }

    // Horizontal comes first, then vertical; expected lines in tests must match this text exactly.
    static std::string Point(qel_SMFSPoint p) { return "(" + std::to_string(p.h) + "," + std::to_string(p.v) + ")"; }
    static std::string Rect(const qel_SMFSRect& r)
    {
        return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom) + "]";
    }
    std::string Pen() const
    {
        // A 1x1 pen adds nothing, so ordinary lines stay short and only DrawLine shows other pens,
        // as in " pen 2x1".
        return penWidth == 1 && penHeight == 1 ? std::string() : " pen " + std::to_string(penWidth) + "x" + std::to_string(penHeight);
    }
    void Record(std::string line) { calls.push_back(std::move(line)); }

    qel_SMFSPortStyle style;
    int32_t styleCalls = 0;
    int32_t penWidth = 1;
    int32_t penHeight = 1;
    // Stands still until a test changes it, so anything timed by ticks advances only under the
    // test's control.
    uint32_t ticks = 1000;
    int32_t beeps = 0;
    // In call order and not cleared by the port; a test that wants only later calls has to empty
    // it.
    std::vector<std::string> calls;
};
