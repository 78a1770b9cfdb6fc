// qel_MMFSPort: the drawing port through which the styled math-text engine measures and
// draws: text and symbol metrics, scaled brackets, lines, fills, the caret and highlight.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// A point and a rectangle in port pixels (vertical grows downward; half-open rectangles).
struct qel_SMFSPoint {
    int32_t h = 0;
    int32_t v = 0;
    bool operator==(const qel_SMFSPoint&) const = default;
};

struct qel_SMFSRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const qel_SMFSRect&) const = default;
};

// The face a style gives the port.
inline constexpr int32_t kMFSFaceBold = 1;
inline constexpr int32_t kMFSFaceItalic = 2;
inline constexpr int32_t kMFSFaceUnderline = 4;
inline constexpr int32_t kMFSFaceCondensed = 0x20;
inline constexpr int32_t kMFSFaceExtended = 0x40;

// What a style sets on the port: font number, pixel size, face and, when hasColor, the
// foreground colour in 16-bit channels.
struct qel_SMFSPortStyle {
    int32_t font = 0;
    int32_t size = 12;
    int32_t face = 0;
    bool hasColor = false;
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
};

// The widths of an opening and closing bracket stretched to a height, and the glyphs'
// ascent and descent above and below the baseline they are drawn on.
struct qel_SMFSBracketMetrics {
    int32_t openWidth = 0;
    int32_t closeWidth = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
};

// The port. Text is UTF-8; offsets are bytes. The engine sets the style before it measures
// or draws text and sets the pen size back to 1 x 1 after it changes it. Implementations:
// the framework port over a graphics port (qel_CMFSGraphicsPort) and the tests' fake.
// Main thread only.
class qel_MMFSPort {
public:
    virtual ~qel_MMFSPort() = default;

    virtual void SetStyle(const qel_SMFSPortStyle& style) = 0;
    // Font ascent and descent of the current style, in whole pixels.
    virtual void GetFontInfo(int32_t& ascent, int32_t& descent) = 0;
    virtual int32_t TextWidth(std::string_view text) = 0;
    // Draws text with its baseline starting at the point.
    virtual void DrawText(qel_SMFSPoint point, std::string_view text) = 0;
    // The byte offset nearest to x pixels into text (on a character boundary), and whether
    // x lies on the trailing half of the character before that offset.
    virtual size_t PixelToChar(std::string_view text, int32_t x, bool& trailing) = 0;

    // Symbols: 0-255 characters of the symbol set, 256 circled dot, 257 parallel sign,
    // 258 triangle; any other code as '?'. Size is the caret ascent the symbol stands in.
    virtual int32_t SymbolWidth(int32_t code, int32_t size) = 0;
    virtual void DrawSymbol(qel_SMFSPoint point, int32_t code, int32_t size) = 0;

    // A pair of brackets ('(' ')', '[' ']', '{' '}') stretched to height.
    virtual qel_SMFSBracketMetrics MeasureScaledBracketPair(char opening, char closing, int32_t height) = 0;
    // Draws the pair on the baseline point: the opening one there, the closing one
    // distance to the right.
    virtual void DrawScaledBracketPair(qel_SMFSPoint point, char opening, char closing, int32_t height,
                                       int32_t distance) = 0;

    // Lines and fills, in the style's colour.
    virtual void SetPenSize(int32_t width, int32_t height) = 0;
    virtual void DrawLine(qel_SMFSPoint from, qel_SMFSPoint to) = 0;
    virtual void FillRect(const qel_SMFSRect& rect) = 0;
    virtual void FramePolygon(std::span<const qel_SMFSPoint> points) = 0;
    virtual void PaintPolygon(std::span<const qel_SMFSPoint> points) = 0;
    // An arc of the oval in rect from startAngle (degrees, 0 at twelve o'clock, clockwise)
    // through arcAngle.
    virtual void FrameArc(const qel_SMFSRect& rect, int32_t startAngle, int32_t arcAngle) = 0;
    // Erases to the background.
    virtual void EraseRect(const qel_SMFSRect& rect) = 0;

    // The caret: a line in exclusive-or (drawing it twice leaves nothing).
    virtual void XorLine(qel_SMFSPoint from, qel_SMFSPoint to) = 0;
    // The selection highlight over a rectangle.
    virtual void HiliteRect(const qel_SMFSRect& rect) = 0;

    // The part of the port that drawing can reach (its clip), for skipping lines outside
    // it; false when everything may be drawn.
    virtual bool GetDrawBounds(qel_SMFSRect& bounds)
    {
        (void)bounds;
        return false;
    }

    // Ticks of 1/60 s for caret blinking; the system beep.
    virtual uint32_t TickCount() = 0;
    virtual void Beep() = 0;
};
