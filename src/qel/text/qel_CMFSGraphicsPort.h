// qel_CMFSGraphicsPort: the styled math-text port over a framework graphics port, so that
// styled text draws into window backing stores and offscreen canvases.
#pragma once

#include "qel_MMFSPort.h"

class qel_CGraphicsPort;

// Font numbers of styles are family numbers of the font registry; a number without a
// family draws in the default font. Symbols draw as their Unicode characters (the symbol
// mapping) in the style's font; brackets stretched beyond the font's height are drawn as
// strokes. The highlight paints the scheme's highlight colour (the engine paints it before
// the text). Does not own the graphics port, which must outlive it. Main thread only.
class qel_CMFSGraphicsPort : public qel_MMFSPort {
public:
    explicit qel_CMFSGraphicsPort(qel_CGraphicsPort& port);
    ~qel_CMFSGraphicsPort() override;

    qel_CGraphicsPort& GetGraphicsPort() const { return *mPort; }

    void SetStyle(const qel_SMFSPortStyle& style) override;
    void GetFontInfo(int32_t& ascent, int32_t& descent) override;
    int32_t TextWidth(std::string_view text) override;
    void DrawText(qel_SMFSPoint point, std::string_view text) override;
    size_t PixelToChar(std::string_view text, int32_t x, bool& trailing) override;
    int32_t SymbolWidth(int32_t code, int32_t size) override;
    void DrawSymbol(qel_SMFSPoint point, int32_t code, int32_t size) override;
    qel_SMFSBracketMetrics MeasureScaledBracketPair(char opening, char closing, int32_t height) override;
    void DrawScaledBracketPair(qel_SMFSPoint point, char opening, char closing, int32_t height, int32_t distance) override;
    void SetPenSize(int32_t width, int32_t height) override;
    void DrawLine(qel_SMFSPoint from, qel_SMFSPoint to) override;
    void FillRect(const qel_SMFSRect& rect) override;
    void FramePolygon(std::span<const qel_SMFSPoint> points) override;
    void PaintPolygon(std::span<const qel_SMFSPoint> points) override;
    void FrameArc(const qel_SMFSRect& rect, int32_t startAngle, int32_t arcAngle) override;
    void EraseRect(const qel_SMFSRect& rect) override;
    void XorLine(qel_SMFSPoint from, qel_SMFSPoint to) override;
    void HiliteRect(const qel_SMFSRect& rect) override;
    bool GetDrawBounds(qel_SMFSRect& bounds) override;
    uint32_t TickCount() override;
    void Beep() override;

private:
    void DrawBracket(char c, int32_t left, int32_t width, int32_t top, int32_t bottom);

    qel_CGraphicsPort* mPort;
    qel_SMFSPortStyle mStyle;
};
