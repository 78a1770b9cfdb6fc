#include "qel_qt_UMimeData.h"

#include "qel_CDroppedFileList.h"
#include "qel_CFileSpec.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_Exceptions.h"
#include "qel_CPlatformPicture.h"
#include "qel_UInterchangeFormats.h"
#include "qel_UPictureFormat.h"
#include "qel_qt_CImagePort.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QPainter>
#include <QString>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>

using namespace qel_UInterchangeFormats;

namespace qel_qt_UMimeData {

namespace {

const QString kPlainText = QStringLiteral("text/plain");

QString ToQString(const std::string& s)
{
    return QString::fromStdString(s);
}

QByteArray BytesOf(const qel_CInterchangeFormatData& format)
{
    if (format.GetData() == nullptr || format.GetSize() <= 0)
        return QByteArray();
    return QByteArray(static_cast<const char*>(format.GetData()), format.GetSize());
}

// The largest picture that goes through the clipboard as pixels, either way.
void CheckPictureSize(int64_t width, int64_t height, const char* what)
{
    if (width > 32767 || height > 32767 || width * height > qel_UPictureFormat::kMaxPixels)
        throw qel_XFormatError(std::string(what) + " of " + std::to_string(width) + " x " + std::to_string(height)
                               + " pixels is larger than the clipboard takes ("
                               + std::to_string(qel_UPictureFormat::kMaxPixels) + " pixels, 32767 each way).");
}

// Pictures leave as PNG: the picture drawn at its own size (one this build cannot draw
// shows as its placeholder).
QByteArray PictureToPng(const qel_CInterchangeFormatData& format)
{
    const auto* data = static_cast<const uint8_t*>(format.GetData());
    qel_CPlatformPicture picture(std::vector<uint8_t>(data, data + (data != nullptr ? format.GetSize() : 0)));
    const qel_SPixelRect& bounds = picture.GetBounds();
    const int32_t width = int32_t{bounds.right} - bounds.left;
    const int32_t height = int32_t{bounds.bottom} - bounds.top;
    if (width <= 0 || height <= 0)
        throw qel_XFormatError("The picture to copy (" + std::to_string(format.GetSize())
                               + " bytes) has no frame to draw it in.");
    CheckPictureSize(width, height, "The picture to copy");
    qel_qt_CImagePort port(width, height);
    picture.Draw(port, qel_SPixelRect{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)});
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!port.GetImage().save(&buffer, "PNG"))
        throw qel_XFormatError("The picture to copy could not be converted to PNG.");
    return png;
}

// A port showing an image's pixels, for recording them as a picture.
class CImageCopyPort : public qel_qt_CImagePort {
public:
    explicit CImageCopyPort(const QImage& image) : qel_qt_CImagePort(image.width(), image.height())
    {
        for (int row = 0; row < image.height(); ++row)
            std::memcpy(GetScanLine(row), image.constScanLine(row), static_cast<size_t>(image.width()) * 4);
    }
};

// Pictures come in as PNG and become pictures of this build, transparent parts on white.
std::unique_ptr<qel_CInterchangeFormatData> PngToPicture(const QByteArray& png)
{
    const auto unreadable = [&png] {
        return qel_XFormatError("The pasted picture (" + std::to_string(png.size())
                                + " bytes) is not an image that can be read.");
    };
    static const QByteArray kSignature("\x89PNG\r\n\x1A\n", 8);
    if (!png.startsWith(kSignature))
        throw unreadable();
    QBuffer source;
    source.setData(png);
    source.open(QIODevice::ReadOnly);
    QImageReader reader(&source, "PNG");
    // The size comes from the header, before any pixel is allocated.
    const QSize size = reader.size();
    if (!size.isValid())
        throw unreadable();
    CheckPictureSize(size.width(), size.height(), "The pasted picture");
    const QImage image = reader.read();
    if (image.isNull())
        throw unreadable();
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    {
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
    }
    const CImageCopyPort port(opaque);
    std::vector<uint8_t> bytes = qel_UPictureFormat::Encode(
        port, qel_SPixelRect{0, 0, static_cast<int16_t>(opaque.height()), static_cast<int16_t>(opaque.width())});
    return MakeHandleFormatData(kPictureFormat, std::move(bytes));
}

QUrl FileToUrl(const qel_CInterchangeFormatData& format)
{
    qel_CFileSpec file;
    qel_FourCC creator = 0;
    qel_FourCC type = 0;
    qel_CDroppedFileList(format).GetFile(0, file, creator, type);
    return QUrl::fromLocalFile(QString::fromStdString(file.GetPath().string()));
}

std::vector<std::string> LocalFiles(const QMimeData& data)
{
    std::vector<std::string> files;
    if (!data.hasUrls())
        return files;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile())
            files.push_back(url.toLocalFile().toStdString());
    }
    return files;
}

// The data's format that names the same type, preferring an exact match.
bool FindFormat(const QMimeData& data, const std::string& type, QString& found)
{
    const QStringList formats = data.formats();
    const QString wanted = ToQString(type);
    if (formats.contains(wanted)) {
        found = wanted;
        return true;
    }
    for (const QString& format : formats) {
        if (SameFlavorType(format.toStdString(), type)) {
            found = format;
            return true;
        }
    }
    return false;
}

std::unique_ptr<qel_CInterchangeFormatData> HolderOf(qel_FourCC code, std::string_view bytes)
{
    if (bytes.size() > qel_CHandleHolder::kMaxBlockSize)
        throw qel_XMemoryError("The '" + qel_FourCharText(code) + "' data of " + std::to_string(bytes.size())
                               + " bytes is larger than the " + std::to_string(qel_CHandleHolder::kMaxBlockSize)
                               + " bytes that can be held.");
    return MakeFormatDataCopy(code, bytes.data(), static_cast<int32_t>(bytes.size()));
}

} // namespace

std::unique_ptr<QMimeData> MakeMimeData(const std::vector<const qel_CInterchangeFormatData*>& formats)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const qel_CInterchangeFormatData* format : formats) {
        const qel_FourCC code = format->GetFormatCode();
        switch (code) {
        case kTextFormat: {
            const std::string bytes(static_cast<const char*>(format->GetData()),
                                    format->GetData() != nullptr ? static_cast<size_t>(format->GetSize()) : 0);
            const QByteArray text = QByteArray::fromStdString(TextToPlatform(bytes));
            data->setData(ToQString(kTextMimeType), text);
            data->setData(kPlainText, text);
            break;
        }
        case kPictureFormat:
            data->setData(ToQString(kPictureMimeType), PictureToPng(*format));
            break;
        case kFileFormat:
            urls.append(FileToUrl(*format));
            break;
        default:
            data->setData(ToQString(MapFormatToFlavorType(code)), BytesOf(*format));
            break;
        }
    }
    if (!urls.isEmpty())
        data->setUrls(urls);
    return data;
}

std::unique_ptr<QMimeData> CopyMimeData(const QMimeData& data)
{
    auto copy = std::make_unique<QMimeData>();
    for (const QString& format : data.formats())
        copy->setData(format, data.data(format));
    return copy;
}

int32_t GetItemCount(const QMimeData& data)
{
    const size_t files = LocalFiles(data).size();
    return files > 1 ? static_cast<int32_t>(std::min<size_t>(files, INT32_MAX)) : 1;
}

std::vector<std::string> GetPlatformTypes(const QMimeData& data, int32_t item)
{
    std::vector<std::string> types;
    if (item < 0 || item >= GetItemCount(data))
        return types;
    const bool hasFiles = !LocalFiles(data).empty();
    if (item > 0) {
        types.emplace_back(kFileListMimeType);
        return types;
    }
    for (const QString& format : data.formats()) {
        const std::string type = format.toStdString();
        if (hasFiles || !SameFlavorType(type, kFileListMimeType))
            types.push_back(type);
    }
    return types;
}

std::unique_ptr<qel_CInterchangeFormatData> ReadFormatData(const QMimeData& data, qel_FourCC code, int32_t item)
{
    if (item < 0 || item >= GetItemCount(data))
        return nullptr;
    if (code == kFileFormat) {
        const std::vector<std::string> files = LocalFiles(data);
        if (static_cast<size_t>(item) >= files.size())
            return nullptr;
        return MakeFileFormatData(files[static_cast<size_t>(item)], 0, 0);
    }
    if (item > 0)
        return nullptr;
    QString format;
    if (!FindFormat(data, MapFormatToFlavorType(code), format))
        return nullptr;
    const QByteArray bytes = data.data(format);
    const std::string_view view(bytes.constData(), static_cast<size_t>(bytes.size()));
    if (code == kTextFormat)
        return HolderOf(code, TextFromPlatform(view));
    if (code == kPictureFormat)
        return PngToPicture(bytes);
    return HolderOf(code, view);
}

} // namespace qel_qt_UMimeData
