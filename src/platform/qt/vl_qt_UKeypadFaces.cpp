/*
 * Looks a key number up in a fixed table and paints the key into a new image. HasFace and Paint
 * share one rule: a number is tried as it stands, then with 185 taken off as the held-down form.
 * Paint draws the key's body and hands the painter to DrawSign, which adds the sign for the plain
 * code. The painter's state carries over, so the brush set for the body is still in force when a
 * sign is drawn.
 */
#include "vl_qt_UKeypadFaces.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <optional>

namespace {

// What a face shows: a text in the key's font, or one of the drawn signs.
enum class ESign { kText, kLeft, kRight, kUp, kDown, kRoot, kPower, kPoint, kComma };

struct SFace {
    ESign sign;
    // Read only for kText, where null means a digit worked out from the code. Points at a string
    // literal, so nothing frees it.
    const char* text;
};

// Plain and held-down numbers must not overlap, since Paint tries the plain meaning first. They do
// not now: 268 to 298 become 453 to 483, and 370 to 372 become 555 to 557.
std::optional<SFace> FaceOf(int32_t code)
{
    if (code >= 268 && code <= 277)
        return SFace{ESign::kText, nullptr};
    switch (code) {
    case 278: return SFace{ESign::kText, "+"};
    case 279: return SFace{ESign::kText, "\u2212"};
    case 280: return SFace{ESign::kText, "\u00d7"};
    case 281: return SFace{ESign::kText, "\u00f7"};
    case 282: return SFace{ESign::kText, "|x|"};
    case 283: return SFace{ESign::kText, "( )"};
    case 284: return SFace{ESign::kText, "1/x"};
    case 285: return SFace{ESign::kRoot, "x"};
    case 286: return SFace{ESign::kPoint, nullptr};
    case 287: return SFace{ESign::kPower, "x"};
    case 288: return SFace{ESign::kLeft, nullptr};
    case 289: return SFace{ESign::kRight, nullptr};
    case 290: return SFace{ESign::kUp, nullptr};
    case 291: return SFace{ESign::kDown, nullptr};
    case 292: return SFace{ESign::kText, "="};
    case 293: return SFace{ESign::kText, "<"};
    case 294: return SFace{ESign::kText, ">"};
    case 295: return SFace{ESign::kText, "\u2260"};
    case 296: return SFace{ESign::kText, "and"};
    case 297: return SFace{ESign::kText, "or"};
    case 298: return SFace{ESign::kText, "not"};
    case 370: return SFace{ESign::kText, "\u2265"};
    case 371: return SFace{ESign::kText, "\u2264"};
    case 372: return SFace{ESign::kComma, nullptr};
    default: return std::nullopt;
    }
}

const QColor kInk(32, 32, 32);

// An arrow across the rectangle's middle, pointing by (dx, dy).
void DrawArrow(QPainter& painter, const QRectF& box, int dx, int dy)
{
    const QPointF c = box.center();
    // Half the shaft's length, taken from the shorter side so that the arrow fits: a box of 21 by
    // 17 gives 17 * 0.32 = 5.44.
    const qreal half = std::min(box.width(), box.height()) * 0.32;
    const QPointF tip(c.x() + dx * half, c.y() + dy * half);
    const QPointF tail(c.x() - dx * half, c.y() - dy * half);
    painter.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(tail, tip);
    const qreal head = half * 0.6;
    // The two barbs, back from the tip and out to either side.
    const QPointF back(tip.x() - dx * head, tip.y() - dy * head);
    // One of dx and dy is 0, so swapping them gives the direction across the shaft. For an arrow
    // to the right (1, 0) the barbs end below and above the line.
    painter.drawLine(tip, QPointF(back.x() + dy * head, back.y() + dx * head));
    painter.drawLine(tip, QPointF(back.x() - dy * head, back.y() - dx * head));
}

void DrawSign(QPainter& painter, const QRectF& box, int32_t code, const SFace& face)
{
    QFont font = painter.font();
    // At least 8 pixels, to stay legible on small keys: a height of 17 gives 9, a height of 10
    // gives 5 and so 8.
    font.setPixelSize(std::max(8, static_cast<int>(box.height() * 0.55)));
    painter.setFont(font);
    painter.setPen(kInk);
    switch (face.sign) {
    case ESign::kText: {
        // Code 270, for instance, gives '0' + 2, the digit 2.
        const QString text = face.text != nullptr ? QString::fromUtf8(face.text) : QString(QChar('0' + (code - 268)));
        painter.drawText(box, Qt::AlignCenter, text);
        break;
    }
    case ESign::kLeft: DrawArrow(painter, box, -1, 0); break;
    case ESign::kRight: DrawArrow(painter, box, 1, 0); break;
    case ESign::kUp: DrawArrow(painter, box, 0, -1); break;
    case ESign::kDown: DrawArrow(painter, box, 0, 1); break;
    case ESign::kRoot: {
        // The radical: a short rise, the long stroke up and the bar over the x.
        const qreal w = box.width(), h = box.height();
        QPainterPath radical;
        radical.moveTo(box.left() + w * 0.22, box.top() + h * 0.58);
        radical.lineTo(box.left() + w * 0.30, box.top() + h * 0.52);
        radical.lineTo(box.left() + w * 0.40, box.top() + h * 0.78);
        radical.lineTo(box.left() + w * 0.50, box.top() + h * 0.24);
        radical.lineTo(box.left() + w * 0.80, box.top() + h * 0.24);
        painter.setPen(QPen(kInk, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The path is filled as well as stroked, but with the body's colour, so the fill does not
        // show. The x is drawn afterwards, or the fill could cover part of it.
        painter.drawPath(radical);
        painter.setPen(kInk);
        painter.drawText(QRectF(box.left() + w * 0.48, box.top() + h * 0.26, w * 0.34, h * 0.56), Qt::AlignCenter,
                         QStringLiteral("x"));
        break;
    }
    case ESign::kPoint:
    case ESign::kComma: {
        // A round dot on the baseline, big enough to read at a glance; the comma adds its
        // tail below.
        const qreal r = std::max(1.6, box.height() * 0.09);
        const QPointF dot(box.center().x(), box.top() + box.height() * 0.66);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kInk);
        painter.drawEllipse(dot, r, r);
        if (face.sign == ESign::kComma) {
            painter.setPen(QPen(kInk, r * 0.9, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(dot.x() + r * 0.6, dot.y()), QPointF(dot.x() - r * 0.8, dot.y() + r * 2.6));
        }
        break;
    }
    case ESign::kPower: {
        // x with an empty box raised at its right: the exponent to come.
        const qreal w = box.width(), h = box.height();
        painter.drawText(QRectF(box.left() + w * 0.18, box.top() + h * 0.25, w * 0.4, h * 0.6), Qt::AlignCenter,
                         QStringLiteral("x"));
        painter.setPen(QPen(kInk, 1.0));
        // The brush still has the body's colour, so the box looks empty.
        painter.drawRect(QRectF(box.left() + w * 0.58, box.top() + h * 0.18, w * 0.2, h * 0.26));
        break;
    }
    }
}

} // namespace

bool vl_qt_UKeypadFaces::HasFace(int32_t number)
{
    return FaceOf(number).has_value() || FaceOf(number - kPressedOffset).has_value();
}

QImage vl_qt_UKeypadFaces::Paint(int32_t number, QSize size, qreal pixelRatio)
{
    // A number without any face counts as pressed too, until the second look-up settles it: 453
    // gives code 268, a held-down 0, while 300 gives 115 and so a null image.
    const bool pressed = !FaceOf(number).has_value();
    const int32_t code = pressed ? number - kPressedOffset : number;
    const std::optional<SFace> face = FaceOf(code);
    if (!face || size.isEmpty())
        return QImage();
    QImage image(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so that all drawing below is in device-independent units: 24
    // by 20 at ratio 2 has 48 by 40 pixels, but the key is still drawn as 24 by 20.
    image.setDevicePixelRatio(pixelRatio);
    // A new QImage has undefined pixels, and the corners outside the rounded outline stay
    // unpainted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The half-unit inset puts the one-wide rim on whole pixels at ratio 1 and keeps it inside the
    // image.
    const QRectF key = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
    // A raised key: light face, a brighter top edge and a grey rim; sunken: darker, no
    // highlight, a darker rim.
    painter.setPen(QPen(pressed ? QColor(96, 96, 96) : QColor(150, 150, 150), 1.0));
    painter.setBrush(pressed ? QColor(196, 196, 200) : QColor(244, 244, 246));
    painter.drawRoundedRect(key, 3, 3);
    if (!pressed) {
        painter.setPen(QPen(QColor(255, 255, 255), 1.0));
        painter.drawLine(QPointF(key.left() + 3, key.top() + 1.5), QPointF(key.right() - 3, key.top() + 1.5));
    }
    QRectF inner = key.adjusted(1, 1, -1, -1);
    if (pressed)
        inner.translate(1, 1);
    DrawSign(painter, inner, code, *face);
    return image;
}
