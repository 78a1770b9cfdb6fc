// vl_qt_CFormulaPort: the formula engine's port on the framework's graphics ports, its
// fonts measured with Qt, and the factory the program installs.
#pragma once

#include "vl_MEPrimitives.h"

#include "qel_CRegion.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class qel_CGraphicsPort;

// The engine's three fonts on the bundled families: the text and accent fonts and the
// symbol font all draw in DejaVu Sans, which carries the Greek letters, operators, arrows
// and bracket pieces that the symbol set's codes stand for (the primitives hand the port
// their Unicode characters). Text is drawn through the graphics port in the same QFont it
// is measured with (qel_qt_CImagePort::GetFont), widths in fractions of a pixel.
//
// Drawing goes to the target port (borrowed; it must outlive this port), inside the
// target's clip narrowed by PushClip and given back by PopClip; without a target the port
// only measures. The target's drawing state is left as it was found after each call. The
// highlight (pen mode 50) turns the white pixels of its rectangle into the colour scheme's
// highlight colour, so that what is drawn stays readable. Main thread only.
class vl_qt_CFormulaPort : public MEPlatform {
public:
    explicit vl_qt_CFormulaPort(qel_CGraphicsPort* target);
    ~vl_qt_CFormulaPort() override;
    vl_qt_CFormulaPort(const vl_qt_CFormulaPort&) = delete;
    vl_qt_CFormulaPort& operator=(const vl_qt_CFormulaPort&) = delete;

    void MoveTo(int32_t h, int32_t v) override;
    void Move(int32_t dh, int32_t dv) override;
    void Line(int32_t dh, int32_t dv) override;
    void LineTo(int32_t h, int32_t v) override;
    void PenSize(int32_t width, int32_t height) override;
    int32_t SetPenMode(int32_t mode) override;
    void SetTextMode(int32_t mode) override;
    void DrawChar(char32_t c) override;
    MEFixed CharWidth(char32_t c) override;
    void DrawString(std::string_view text) override;
    MEFixed StringWidth(std::string_view text) override;
    int32_t OffsetAtPixel(std::string_view text, MEFixed x) override;
    MEFixed FontAscent() override;
    MEFixed FontDescent() override;
    void SetFont(int16_t font) override;
    void SetTextSize(int32_t points) override;
    void SetFace(bool bold, bool italic) override;
    MERGB SetForeColor(MERGB colour) override;
    void PaintRoundRect(int32_t top, int32_t left, int32_t bottom, int32_t right, int32_t radius) override;
    void PushClip(int32_t top, int32_t left, int32_t bottom, int32_t right) override;
    void PopClip() override;
    void EraseRect(int32_t top, int32_t left, int32_t bottom, int32_t right) override;

    struct SFontRecord;

private:
    SFontRecord& Font();
    void Text(std::string_view text);

    qel_CGraphicsPort* mTarget;
    int16_t mFont = kMETextFont;
    int32_t mSize = 12;
    bool mBold = false;
    bool mItalic = false;
    SFontRecord* mRecord = nullptr;
    uint64_t mRecordDrops = 0;
    int32_t mH = 0, mV = 0;
    int32_t mPenWidth = 1, mPenHeight = 1;
    int32_t mPenMode = 8;
    int32_t mTextMode = 1;
    MERGB mColour;
    std::vector<qel_CRegion> mSavedClips;
};

class vl_qt_CFormulaPortFactory : public MEPortFactory {
public:
    std::unique_ptr<MEPlatform> MakePort(qel_CGraphicsPort* target) override;
};

namespace vl_qt_UFormulaFonts {
// The family every engine font draws in.
inline constexpr std::string_view kFamily = "DejaVu Sans";
// The fonts the port has made, at most kTableSize records shared by all ports (the least
// recently used one makes room for a new one); released at program exit.
inline constexpr size_t kTableSize = 36;
size_t GetRecordCount();
void ReleaseTable();
} // namespace vl_qt_UFormulaFonts
