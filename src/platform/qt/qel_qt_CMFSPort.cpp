/*
 * Draws styled math text into a borrowed QImage through one QPainter that stays open for the
 * port's whole life. SetStyle and SetPenSize leave state that later calls use: measuring takes the
 * same font as drawing, so widths match what is painted. Brackets are measured and drawn from the
 * same 24-pixel outlines and the same scale. Drawing calls either set the pen and brush they need
 * or restore the painter afterwards, so their order does not leak settings from one to the next.
 */
#include "qel_qt_CMFSPort.h"

#include "qel_CFontFamilyRegistry.h"
#include "qel_CStdColors.h"
#include "qel_UClock.h"
#include "qel_UMFSSymbols.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <vector>

namespace {

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QPolygon ToPolygon(std::span<const qel_SMFSPoint> points)
{
    QPolygon polygon;
    for (const qel_SMFSPoint& p : points)
        polygon << QPoint(p.h, p.v);
    return polygon;
}

} // namespace

qel_qt_CMFSPort::qel_qt_CMFSPort(QImage& image) : mImage(image), mPainter(&image)
{
    // Lines and shapes keep hard pixel edges while glyphs are smoothed.
    mPainter.setRenderHint(QPainter::Antialiasing, false);
    mPainter.setRenderHint(QPainter::TextAntialiasing, true);
}

qel_qt_CMFSPort::~qel_qt_CMFSPort() { mPainter.end(); }

void qel_qt_CMFSPort::SetStyle(const qel_SMFSPortStyle& style)
{
    const qel_CString name = GetFontFamilyRegistry().GetFontName(static_cast<qel_FontFamily>(style.font));
    // A family number without a name falls back to the default font, and the name then passes
    // through the substitution.
    const std::string family = name.empty() ? std::string(kDefaultFontName) : std::string(name);
    QFont font(QString::fromStdString(SubstituteFontFamilyName(family)));
    font.setPixelSize(std::max(1, style.size));
    font.setBold((style.face & kMFSFaceBold) != 0);
    font.setItalic((style.face & kMFSFaceItalic) != 0);
    font.setUnderline((style.face & kMFSFaceUnderline) != 0);
    // Condensed wins when both bits are set.
    if (style.face & kMFSFaceCondensed)
        font.setStretch(QFont::Condensed);
    else if (style.face & kMFSFaceExtended)
        font.setStretch(QFont::Expanded);
    // The font is kept twice: mFont serves the measuring calls, the painter's copy the drawing.
    // Changing only one would make widths disagree with the text.
    mFont = font;
    mPainter.setFont(font);
    // Keeps the high byte of each 16-bit component, so 0x8000 becomes 128. A style without colour
    // leaves the previous colour in force.
    if (style.hasColor)
        mColor = QColor(style.red >> 8, style.green >> 8, style.blue >> 8);
}

void qel_qt_CMFSPort::GetFontInfo(int32_t& ascent, int32_t& descent)
{
    const QFontMetrics metrics(mFont);
    ascent = metrics.ascent();
    descent = metrics.descent();
}

int32_t qel_qt_CMFSPort::TextWidth(std::string_view text)
{
    return QFontMetrics(mFont).horizontalAdvance(FromUtf8(text));
}

void qel_qt_CMFSPort::DrawText(qel_SMFSPoint point, std::string_view text)
{
    mPainter.setPen(mColor);
    mPainter.drawText(QPoint(point.h, point.v), FromUtf8(text));
}

// Returns a byte offset into text. With three characters 10 wide each, x = 14 gives offset 1 with
// trailing false, and x = 17 gives offset 2 with trailing true, since x then lies in the right
// part of the character ending there. A tie keeps the earlier boundary, so x = 5 gives 0, as does
// a negative x.
size_t qel_qt_CMFSPort::PixelToChar(std::string_view text, int32_t x, bool& trailing)
{
    // Character boundaries of the UTF-8 text, the nearest one to x.
    trailing = false;
    size_t best = 0;
    int32_t bestDistance = x < 0 ? -x : x;
    int32_t previousWidth = 0;
    for (size_t i = 1; i <= text.size(); ++i) {
        // Skips offsets that fall on a UTF-8 continuation byte, which would cut a character in
        // two.
        if (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        // Measures the whole prefix instead of adding up characters, so kerning and shaping are
        // counted.
        const int32_t width = TextWidth(text.substr(0, i));
        const int32_t distance = std::abs(width - x);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
            trailing = x < width && x > previousWidth;
        }
        previousWidth = width;
        // Later prefixes are taken to be wider still and so farther from x.
        if (width > x)
            break;
    }
    return best;
}

int32_t qel_qt_CMFSPort::SymbolWidth(int32_t code, int32_t size)
{
    // These three codes are drawn as shapes by DrawSymbol, so their widths come from the size and
    // must match the geometry there. The rest are characters in the current font.
    if (code == 256 || code == 258)
        return size;
    if (code == 257)
        return size * 7 / 8;
    return TextWidth(MFSSymbolToUtf8(code));
}

void qel_qt_CMFSPort::DrawSymbol(qel_SMFSPoint point, int32_t code, int32_t size)
{
    // Stroke thickness: 2 at size 32, and never less than 1.
    const int32_t d = std::max(1, size / 16);
    mPainter.save();
    QPen pen(mColor);
    pen.setWidth(d);
    mPainter.setPen(pen);
    switch (code) {
    case 256:
        mPainter.setBrush(Qt::NoBrush);
        // The box is smaller by the stroke, which leaves room for the pen inside the symbol's
        // size.
        mPainter.drawEllipse(QRect(point.h, point.v - size, size - d, size - d));
        mPainter.setBrush(mColor);
        mPainter.drawEllipse(QPoint(point.h + size / 2, point.v - size / 2), d, d);
        break;
    case 257: {
        // At size 32 the symbol is 28 wide with an inset of 7, so the two strokes stand at 7 and
        // 21.
        const int32_t inset = size * 7 / 32;
        const int32_t w = size * 7 / 8;
        mPainter.drawLine(point.h + inset, point.v - size, point.h + inset, point.v);
        mPainter.drawLine(point.h + w - inset, point.v - size, point.h + w - inset, point.v);
        break;
    }
    case 258: {
        QPolygon triangle;
        triangle << QPoint(point.h, point.v) << QPoint(point.h + size / 2, point.v - size)
                 << QPoint(point.h + size, point.v);
        mPainter.setBrush(Qt::NoBrush);
        mPainter.drawPolygon(triangle);
        break;
    }
    default: mPainter.drawText(QPoint(point.h, point.v), FromUtf8(MFSSymbolToUtf8(code))); break;
    }
    mPainter.restore();
}

qel_qt_CMFSPort::SScale qel_qt_CMFSPort::BracketScale(int32_t height) const
{
    QFont base = mFont;
    base.setPixelSize(24);
    const QFontMetrics metrics(base);
    const double vertical = static_cast<double>(std::max(1, height)) / std::max(1, metrics.ascent() + metrics.descent());
    // If the 24-pixel font has a line height of 28, a height of 84 gives 3 down and 1.5 across. A
    // height of 28 gives 1 and 1, because the width is never shrunk below the glyph's own.
    return SScale{std::max(1.0, vertical / 2), vertical};
}

qel_SMFSBracketMetrics qel_qt_CMFSPort::MeasureScaledBracketPair(char opening, char closing, int32_t height)
{
    // The glyphs at 24 pixels, stretched to the height (half as much across).
    QFont base = mFont;
    base.setPixelSize(24);
    const QFontMetrics metrics(base);
    const SScale scale = BracketScale(height);
    QPainterPath open;
    open.addText(0, 0, base, QString(QChar(opening)));
    QPainterPath close;
    close.addText(0, 0, base, QString(QChar(closing)));
    // Uniting both outlines gives the pair one common ascent and descent.
    const QRectF bounds = open.boundingRect().united(close.boundingRect());
    // Added before scaling, so the margin grows with the bracket: a line height of 28 gives 1.875
    // unscaled pixels.
    const double pad = (metrics.ascent() + metrics.descent()) / 32.0 + 1;
    qel_SMFSBracketMetrics m;
    m.openWidth = static_cast<int32_t>(std::ceil(metrics.horizontalAdvance(QChar(opening)) * scale.horizontal));
    m.closeWidth = static_cast<int32_t>(std::ceil(metrics.horizontalAdvance(QChar(closing)) * scale.horizontal));
    // Without an outline to measure, the font's own ascent and descent are stretched instead.
    if (bounds.isEmpty()) {
        m.ascent = static_cast<int32_t>(std::ceil(metrics.ascent() * scale.vertical));
        m.descent = static_cast<int32_t>(std::ceil(metrics.descent() * scale.vertical));
    } else {
        // Path coordinates grow downwards from the baseline, so the top is negative above it and
        // is negated for the ascent.
        m.ascent = static_cast<int32_t>(std::ceil((-bounds.top() + pad) * scale.vertical));
        m.descent = static_cast<int32_t>(std::ceil((bounds.bottom() + pad) * scale.vertical));
    }
    return m;
}

void qel_qt_CMFSPort::DrawScaledBracketPair(qel_SMFSPoint point, char opening, char closing, int32_t height,
                                            int32_t distance)
{
    QFont base = mFont;
    base.setPixelSize(24);
    const SScale scale = BracketScale(height);
    mPainter.save();
    mPainter.setRenderHint(QPainter::Antialiasing, true);
    mPainter.setPen(Qt::NoPen);
    mPainter.setBrush(mColor);
    // The distance runs from the origin of the opening glyph to that of the closing one.
    for (const auto& [c, h] : {std::pair{opening, point.h}, std::pair{closing, point.h + distance}}) {
        QPainterPath path;
        path.addText(0, 0, base, QString(QChar(c)));
        QTransform transform;
        // QTransform applies the later call first, so the outline is scaled about its baseline
        // origin and then moved. With scales 1.5 and 3 at (100, 50), the outline point (2, -10)
        // lands at (103, 20).
        transform.translate(h, point.v);
        transform.scale(scale.horizontal, scale.vertical);
        mPainter.drawPath(transform.map(path));
    }
    mPainter.restore();
}

void qel_qt_CMFSPort::SetPenSize(int32_t width, int32_t height)
{
    mPenWidth = std::max(1, width);
    mPenHeight = std::max(1, height);
}

void qel_qt_CMFSPort::DrawLine(qel_SMFSPoint from, qel_SMFSPoint to)
{
    // The pen hangs below and to the right of the path, as the framework's pen does.
    const int32_t left = std::min(from.h, to.h);
    const int32_t top = std::min(from.v, to.v);
    // Straight lines are filled as rectangles that include both end points plus the pen. From (10,
    // 5) to (20, 5) with a 1 x 1 pen, columns 10 to 20 are painted; equal points give one
    // pen-sized block.
    if (from.v == to.v || from.h == to.h) {
        mPainter.fillRect(QRect(left, top, std::abs(to.h - from.h) + mPenWidth, std::abs(to.v - from.v) + mPenHeight),
                          mColor);
        return;
    }
    QPen pen(mColor);
    // A slanted line has one thickness, the larger pen side, and Qt centres it on the path.
    pen.setWidth(std::max(mPenWidth, mPenHeight));
    pen.setCapStyle(Qt::FlatCap);
    mPainter.setPen(pen);
    mPainter.drawLine(QPoint(from.h, from.v), QPoint(to.h, to.v));
}

void qel_qt_CMFSPort::FillRect(const qel_SMFSRect& rect)
{
    // Right and bottom are exclusive, while a QRect made from two corners includes both, hence the
    // -1. A rectangle from (0, 0) to (10, 4) paints 10 x 4 pixels.
    mPainter.fillRect(QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)), mColor);
}

void qel_qt_CMFSPort::FramePolygon(std::span<const qel_SMFSPoint> points)
{
    mPainter.setPen(mColor);
    mPainter.setBrush(Qt::NoBrush);
    // A polyline is not closed, so an outline needs its first point repeated at the end.
    mPainter.drawPolyline(ToPolygon(points));
}

void qel_qt_CMFSPort::PaintPolygon(std::span<const qel_SMFSPoint> points)
{
    mPainter.setPen(Qt::NoPen);
    mPainter.setBrush(mColor);
    // Odd-even filling leaves areas enclosed twice unpainted.
    mPainter.drawPolygon(ToPolygon(points), Qt::OddEvenFill);
}

void qel_qt_CMFSPort::FrameArc(const qel_SMFSRect& rect, int32_t startAngle, int32_t arcAngle)
{
    // Qt counts from three o'clock anticlockwise in sixteenths of a degree.
    mPainter.setPen(QPen(mColor, mPenHeight));
    mPainter.setBrush(Qt::NoBrush);
    // Angles come in clockwise from twelve o'clock. Start 0 and arc 90 become 1440 and -1440, a
    // quarter turn from twelve to three.
    mPainter.drawArc(QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)),
                     (90 - startAngle) * 16, -arcAngle * 16);
}

void qel_qt_CMFSPort::EraseRect(const qel_SMFSRect& rect)
{
    mPainter.fillRect(QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)), Qt::white);
}

void qel_qt_CMFSPort::XorLine(qel_SMFSPoint from, qel_SMFSPoint to)
{
    mPainter.save();
    // XOR with white inverts the colours beneath, so drawing the same line again brings them back.
    mPainter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    mPainter.setPen(QPen(Qt::white, 1));
    mPainter.drawLine(QPoint(from.h, from.v), QPoint(to.h, to.v));
    mPainter.restore();
}

void qel_qt_CMFSPort::HiliteRect(const qel_SMFSRect& rect)
{
    const qel_CColor c = GetColorScheme().GetHiliteColor();
    // An opaque fill that covers what is there, so highlighted content has to be drawn after it.
    mPainter.fillRect(QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)),
                      QColor(c.red >> 8, c.green >> 8, c.blue >> 8));
}

bool qel_qt_CMFSPort::GetDrawBounds(qel_SMFSRect& bounds)
{
    bounds = qel_SMFSRect{0, 0, mImage.width(), mImage.height()};
    return true;
}

uint32_t qel_qt_CMFSPort::TickCount() { return static_cast<uint32_t>(qel_UClock::GetTicks()); }

void qel_qt_CMFSPort::Beep() { QApplication::beep(); }
