/*
 * Converts format records to QMimeData for the clipboard and drags, and back. Outgoing,
 * MakeMimeData treats each record by its format code and gathers the files into one URL list.
 * Incoming, GetItemCount, GetPlatformTypes and ReadFormatData all number items by the list
 * LocalFiles builds, so an index means the same file in each as long as the data does not change.
 * Formats other than files belong to item 0 alone.
 */
#include "qel_qt_UMimeData.h"

#include "qel_CDroppedFileList.h"
#include "qel_CFileSpec.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_Exceptions.h"
#include "qel_UInterchangeFormats.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>

#include <algorithm>
#include <climits>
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

// The result is a deep copy that does not depend on the holder; null data or a size of 0 or less
// gives an empty array.
QByteArray BytesOf(const qel_CInterchangeFormatData& format)
{
    if (format.GetData() == nullptr || format.GetSize() <= 0)
        return QByteArray();
    return QByteArray(static_cast<const char*>(format.GetData()), format.GetSize());
}

bool IsPng(const QByteArray& bytes)
{
    static const QByteArray kSignature("\x89PNG\r\n\x1A\n", 8);
    return bytes.startsWith(kSignature);
}

// Pictures leave as PNG: PNG bytes as they are, any other image Qt reads re-encoded.
QByteArray PictureToPng(const qel_CInterchangeFormatData& format)
{
    const QByteArray bytes = BytesOf(format);
    QImage image;
    // Even PNG bytes are decoded first, so that a damaged file with a good signature is refused
    // instead of being passed on.
    if (!image.loadFromData(bytes))
        throw qel_XFormatError("The picture to copy (" + std::to_string(bytes.size())
                               + " bytes) is not an image that can be put on the clipboard.");
    if (IsPng(bytes))
        return bytes;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw qel_XFormatError("The picture to copy could not be converted to PNG.");
    return png;
}

QUrl FileToUrl(const qel_CInterchangeFormatData& format)
{
    qel_CFileSpec file;
    qel_FourCC creator = 0;
    qel_FourCC type = 0;
    // Takes only the record's first file. The creator and type are read because the call fills
    // them in, but a URL has no place for them.
    qel_CDroppedFileList(format).GetFile(0, file, creator, type);
    return QUrl::fromLocalFile(QString::fromStdString(file.GetPath().string()));
}

std::vector<std::string> LocalFiles(const QMimeData& data)
{
    std::vector<std::string> files;
    if (!data.hasUrls())
        return files;
    for (const QUrl& url : data.urls()) {
        // Other URLs are skipped and do not count: for a web address followed by files A and B,
        // item 0 is A and item 1 is B.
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
    // The whole list is searched for the exact name before any looser match, so that an earlier
    // near match cannot win over it.
    if (formats.contains(wanted)) {
        found = wanted;
        return true;
    }
    for (const QString& format : formats) {
        if (SameFlavorType(format.toStdString(), type)) {
            // Answers the data's own spelling, which is the name its bytes are stored under.
            found = format;
            return true;
        }
    }
    return false;
}

std::unique_ptr<qel_CInterchangeFormatData> HolderOf(qel_FourCC code, std::string_view bytes)
{
    // The size is tested before it is narrowed to int32_t below.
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
            // Null data gets length 0 whatever GetSize answers, so nothing is read through the
            // pointer.
            const std::string bytes(static_cast<const char*>(format->GetData()),
                                    format->GetData() != nullptr ? static_cast<size_t>(format->GetSize()) : 0);
            const QByteArray text = QByteArray::fromStdString(TextToPlatform(bytes));
            // The same bytes go out under both names, so that a reader asking for bare text/plain
            // finds them too.
            data->setData(ToQString(kTextMimeType), text);
            data->setData(kPlainText, text);
            break;
        }
        case kPictureFormat:
            data->setData(ToQString(kPictureMimeType), PictureToPng(*format));
            break;
        case kFileFormat:
            // Collected and set once after the loop, because each setUrls replaces the list before
            // it.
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
    // No local file and one local file both make a single item; three files make three.
    return files > 1 ? static_cast<int32_t>(std::min<size_t>(files, INT32_MAX)) : 1;
}

std::vector<std::string> GetPlatformTypes(const QMimeData& data, int32_t item)
{
    std::vector<std::string> types;
    if (item < 0 || item >= GetItemCount(data))
        return types;
    const bool hasFiles = !LocalFiles(data).empty();
    // A later item exists only when there are several local files, and a file is all it offers.
    if (item > 0) {
        types.emplace_back(kFileListMimeType);
        return types;
    }
    for (const QString& format : data.formats()) {
        const std::string type = format.toStdString();
        // A list holding only web addresses, say, is not offered, since ReadFormatData would find
        // no file in it.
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
        // Data without local files still counts as one item, so item 0 passes the first test and
        // is stopped here.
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
    // The view points into bytes, which must stay alive until the holder is made.
    const std::string_view view(bytes.constData(), static_cast<size_t>(bytes.size()));
    // Text is converted first, so the size limit applies to the converted text rather than to the
    // incoming bytes.
    if (code == kTextFormat)
        return HolderOf(code, TextFromPlatform(view));
    return HolderOf(code, view);
}

} // namespace qel_qt_UMimeData
