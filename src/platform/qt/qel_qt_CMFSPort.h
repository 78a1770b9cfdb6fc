// qel_qt_CMFSPort: the styled math-text port drawn with Qt straight into an image: fonts
// by family number, symbols through the Unicode mapping, brackets as the font's glyph
// outlines stretched to their content.
#pragma once

#include "qel_MMFSPort.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <memory>

// Draws into the image it is given (not owned; it must outlive the port) with its own
// painter. Used for pictures and printing of styled text, where the framework's backing
// stores are not involved. Main thread only.
class qel_qt_CMFSPort : public qel_MMFSPort {
public:
    explicit qel_qt_CMFSPort(QImage& image);
    ~qel_qt_CMFSPort() override;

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
    struct SScale {
        double horizontal;
        double vertical;
    };
    SScale BracketScale(int32_t height) const;

    QImage& mImage;
    QPainter mPainter;
    QFont mFont;
    QColor mColor = Qt::black;
    int32_t mPenWidth = 1;
    int32_t mPenHeight = 1;
};
