/*
 * Loads an icon's PNGs and renders them as packed 32-bit pixels at the size asked for. LoadIcon
 * keeps the sides that decode, and the platform icon then holds them in one format and sorted by
 * area. Render relies on both: the order makes its first fit the smallest, and the format lets it
 * copy rows raw.
 */
#include "qel_qt_CIconSource.h"

#include <algorithm>
#include <cstring>

qel_qt_CPlatformIcon::qel_qt_CPlatformIcon(const std::vector<QImage>& images)
{
    for (const QImage& image : images) {
        mImages.push_back(image.convertToFormat(QImage::Format_ARGB32));
    }
    std::sort(mImages.begin(), mImages.end(),
              [](const QImage& a, const QImage& b) { return a.width() * a.height() < b.width() * b.height(); });
}

std::vector<uint32_t> qel_qt_CPlatformIcon::Render(int32_t width, int32_t height) const
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    if (mImages.empty() || width <= 0 || height <= 0) {
        return pixels;
    }
    // With sides 16, 32 and 48, a request for 20 x 20 scales 32 down, while 64 x 64 finds no fit
    // and scales 48 up.
    const auto fits = std::find_if(mImages.begin(), mImages.end(),
                                   [&](const QImage& image) { return image.width() >= width && image.height() >= height; });
    const QImage& best = fits != mImages.end() ? *fits : mImages.back();
    QImage image = best;
    if (best.width() != width || best.height() != height) {
        // Smooth scaling may return another pixel format, so the result is converted again before
        // its rows are copied as 32-bit words.
        image = best.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_ARGB32);
    }
    for (int32_t y = 0; y < height; ++y) {
        std::memcpy(&pixels[static_cast<size_t>(y) * static_cast<size_t>(width)], image.constScanLine(y),
                    static_cast<size_t>(width) * sizeof(uint32_t));
    }
    return pixels;
}

QString qel_qt_CIconSource::IconPath(int32_t id, int32_t side)
{
    return QStringLiteral(":/icons/%1-%2.png").arg(id).arg(side);
}

std::shared_ptr<const qel_MPlatformIcon> qel_qt_CIconSource::LoadIcon(int32_t id)
{
    std::vector<QImage> images;
    for (const int32_t side : {16, 32, 48}) {
        QImage image(IconPath(id, side));
        // A resource that is absent or does not decode gives a null image; that side is skipped.
        if (!image.isNull()) {
            images.push_back(image);
        }
    }
    if (images.empty()) {
        return nullptr;
    }
    return std::make_shared<qel_qt_CPlatformIcon>(images);
}
