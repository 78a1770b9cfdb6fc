// qel_qt_CImagePort: a graphics port whose pixels are a QImage and whose text is drawn
// and measured with QFont; qel_qt_CPortFactory makes such ports for offscreen surfaces.
#pragma once

#include "qel_CGraphicsPort.h"

#include <QFont>
#include <QImage>

#include <memory>

// The surface is a QImage in Format_RGB32 (0xFFRRGGBB, which the framework paints
// directly), white when made. Text goes through QPainter on a coverage mask, in the
// family the font registry names for the text state's number (its bold, italic and
// underline faces), at the state's size in pixels (1 point = 1 pixel; size 0 means 12).
// Texts once shaped keep their advance and coverage in a bounded cache shared by all
// ports, so that redrawing the same texts does not shape them again.
// Needs a QGuiApplication for text. Throws qel_XPlatformError with
// kOffscreenAllocationError when the image cannot be allocated. Main thread only.
class qel_qt_CImagePort : public qel_CGraphicsPort {
public:
    qel_qt_CImagePort(int32_t width, int32_t height, int32_t depth = 32);
    ~qel_qt_CImagePort() override;

    // The pixels. A copy of the image shares them and sees later drawing; take
    // QImage::copy() for a snapshot.
    const QImage& GetImage() const { return mImage; }
    // A new size, keeping the pixels that stay inside (new pixels white). Same errors as
    // construction; the port is unchanged when it throws.
    void Resize(int32_t width, int32_t height);
    // The surface becomes the local rectangle (left, top) by width x height: its origin
    // moves there, and the pixels of the old surface that lie inside it stay where they
    // are in local coordinates (new pixels white). Same errors as construction.
    void Reframe(int16_t left, int16_t top, int32_t width, int32_t height);
    // The font this port draws and measures a text state's text in (shared with the text
    // engine of edit views, so that its layout matches what the port draws).
    static QFont GetFont(const qel_STextState& state);

protected:
    uint32_t* GetScanLine(int32_t row) override;
    const uint32_t* GetScanLine(int32_t row) const override;
    int32_t MeasureText(std::string_view text, const qel_STextState& state) override;
    qel_CFontMetrics MeasureFont(const qel_STextState& state) override;
    void RenderText(std::string_view text, const qel_STextState& state, qel_STextMask& mask) override;

private:
    void TakePixels(QImage image);

    QImage mImage;
    // Rows are reached through the image's memory directly: QImage::scanLine would check
    // for sharing on every row of every shape.
    uchar* mBits = nullptr;
    qsizetype mStride = 0;
};

class qel_qt_CPortFactory : public qel_MPortFactory {
public:
    std::unique_ptr<qel_CGraphicsPort> MakeOffscreenPort(int32_t width, int32_t height, int32_t depth) override;
};
