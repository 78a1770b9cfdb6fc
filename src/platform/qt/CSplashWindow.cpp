#include "CSplashWindow.h"

#include "qel_UStringLists.h"
#include "vl_CAppInfo.h"
#include "vl_UAboutBox.h"
#include "vl_UResourceIDs.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <utility>

namespace {

constexpr int16_t kFolderNames = vl_UResourceIDs::kFolderNamesList;
constexpr int16_t kAboutTexts = vl_UResourceIDs::kAboutTextsList;
constexpr int32_t kNoticeItem = 4;

// The text eight times in the halo colour around its place, then in black on it.
void DrawHaloText(QPainter& painter, const QRectF& box, int flags, const QString& text)
{
    painter.setPen(QColor(204, 204, 255));
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx != 0 || dy != 0)
                painter.drawText(box.translated(dx, dy), flags, text);
    painter.setPen(Qt::black);
    painter.drawText(box, flags, text);
}

} // namespace

CSplashWindow::CSplashWindow(std::function<void(int32_t)> openHelpItem)
    : qel_qt_CSplashWindow(QSize(kWidth, kHeight)), mOpenHelpItem(std::move(openHelpItem))
{
    setWindowTitle(QStringLiteral("Quarlo"));
}

int32_t CSplashWindow::FindHotSpot(const QPoint& point)
{
    const qel_CPoint at(point.x(), point.y());
    const struct {
        int32_t listItem;
        int32_t helpItem;
    } spots[] = {{1, 0}, {2, 2}};
    for (const auto& spot : spots) {
        const qel_CRect rect = vl_UAboutBox::ReadHotSpot(qel_CStringListItem(kFolderNames, spot.listItem).GetString());
        if (vl_UAboutBox::HotSpotContains(rect, at))
            return spot.helpItem;
    }
    return -1;
}

void CSplashWindow::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(70, 82, 150));
    painter.fillRect(QRect(0, 150, kWidth, kHeight - 150), QColor(238, 238, 250));
    painter.setPen(QColor(40, 40, 90));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    QFont title = font();
    title.setPixelSize(56);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(10, 20, kWidth - 20, 80), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quarlo"));

    // The version and notice lines sit at the baseline 125, as in the about box.
    QFont bold = font();
    bold.setPixelSize(11);
    bold.setBold(true);
    painter.setFont(bold);
    const QFontMetricsF metrics(bold);
    const QRectF line(10, 125 - metrics.ascent(), 270, metrics.height());
    DrawHaloText(painter, line, Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(GetAppInfo().GetVersionText()));
    const QString notice = QString::fromStdString(
        vl_UAboutBox::ReplaceSignMarkers(qel_CStringListItem(kAboutTexts, kNoticeItem).GetString()));
    DrawHaloText(painter, line, Qt::AlignRight | Qt::AlignTop, notice);

    // The first hot spot reads as a link to the tutorials.
    const qel_CRect spot = vl_UAboutBox::ReadHotSpot(qel_CStringListItem(kFolderNames, 1).GetString());
    if (spot.right > spot.left && spot.bottom > spot.top) {
        QFont link = font();
        link.setPixelSize(12);
        link.setUnderline(true);
        painter.setFont(link);
        painter.setPen(QColor(0, 0, 200));
        painter.drawText(QRectF(spot.left, spot.top, spot.right - spot.left, spot.bottom - spot.top),
                         Qt::AlignCenter, QStringLiteral("Tutorials"));
    }
}

void CSplashWindow::mousePressEvent(QMouseEvent* event)
{
    const int32_t item = FindHotSpot(event->position().toPoint());
    if (item >= 0 && mOpenHelpItem) {
        // Opening may show an alert with its own event loop, in which the splash goes
        // away: it runs after this window's handling of the click is over.
        QTimer::singleShot(0, qApp, [open = mOpenHelpItem, item] { open(item); });
    }
    event->accept();
}
