/*
 * Checks the way data takes between the program's formats and Qt's MIME data, both through the
 * system clipboard and in drags. Copies are gathered as flavors in a drag reference, which is
 * either put on the clipboard or turned into MIME data directly. A client reads them back as
 * numbered items with formats. Other tests place foreign MIME data there to see how text, images
 * and file URLs are taken in or refused. The clipboard is shared by the whole process, so it is
 * cleared before and after each test.
 */
#include "qel_qt_CClipboardService.h"
#include "qel_qt_CMimeDataClient.h"
#include "qel_qt_DrawingTestSupport.h"
#include "qel_qt_UMimeData.h"

#include "qel_CDragReference.h"
#include "qel_CDroppedFileList.h"
#include "qel_CFileSpec.h"
#include "qel_CInterchangeClient.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_CInterchangeStream.h"
#include "qel_CPicture.h"
#include "qel_CPlatformPicture.h"
#include "qel_Exceptions.h"
#include "qel_SDragSourceRecord.h"
#include "qel_UInterchangeFormats.h"
#include "qel_UServices.h"
#include "qel_ExpectThrow.h"

#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>

using namespace qel_UInterchangeFormats;

namespace {

constexpr qel_FourCC kCollection = qel_FourChar("DCOb");

std::string Bytes(const qel_CInterchangeFormatData* holder)
{
    // Keeps missing data apart from data that is present but empty.
    if (holder == nullptr)
        return "<none>";
    // Built from pointer and size, since the bytes may contain zeros and need no terminator.
    return std::string(static_cast<const char*>(holder->GetData()), static_cast<size_t>(holder->GetSize()));
}

std::string Bytes(const QByteArray& bytes)
{
    return bytes.toStdString();
}

QByteArray EncodeImage(const QImage& image, const char* kind)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, kind);
    return bytes;
}

// The bytes of a picture from another build: a size word, the frame (top, left, bottom,
// right) and a drawing opcode this build does not decode.
qel_CHandleHolder::Block ForeignPicture(int16_t width, int16_t height)
{
    // The cast to unsigned comes before the shift, so a negative number can't bring its sign
    // along.
    const auto hi = [](int16_t v) { return static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8); };
    const auto lo = [](int16_t v) { return static_cast<uint8_t>(v & 0xFF); };
    // Numbers are big-endian and height precedes width, because bottom comes before right: for 8 x
    // 5 the frame's last four bytes are 0, 5, 0, 8.
    return {0, 0, 0, 0, 0, 0, hi(height), lo(height), hi(width), lo(width), 0x11, 0x01, 0x31, 0, 0, 0, 0, 0, 5, 0, 5, 0xFF};
}

QImage MakeImage()
{
    // Unequal sides and one differing pixel in the lower row make swapped dimensions, a vertical
    // flip or exchanged red and blue show up in a comparison.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    image.setPixelColor(1, 1, QColor(250, 0, 0));
    return image;
}

// The clipboard service installed over the offscreen platform's clipboard.
class QelQtClipboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first, because the clipboard can't be used without a running Qt application.
        EnsureDrawingPlatform();
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }

    // A copy as a case table would make it: text with two lines, a private format of
    // big-endian numbers, and the drag-source record of view 30 in frame 20 of window 10.
    static void FillCopy(qel_CDragReference& drag)
    {
        drag.AddFlavor(*MakeTextFormatData("Name\tHeight\r\xC3\x89milie\t1,62\r"));
        // Written high byte first, 0x01020304 and -2 give the six bytes 01 02 03 04 FF FE that
        // CheckCopy expects.
        drag.AddFlavor(*MakeWrittenFormatData(kCollection, [](qel_CWriteStream& out) {
            out.WriteUInt32(0x01020304);
            out.WriteInt16(-2);
        }));
        qel_SDragSourceRecord record;
        InitDragSourceRecord(record, 10);
        record.frame = 20;
        record.view = 30;
        drag.AddDragSourceRecord(record);
    }

    // Expects exactly what FillCopy put in. The clipboard and the drag test share it, so both ways
    // must give the same result.
    static void CheckCopy(qel_CInterchangeClient& client)
    {
        EXPECT_EQ(client.GetItemCount(), 1);
        EXPECT_TRUE(client.HasFormat(kTextFormat, 0));
        EXPECT_TRUE(client.HasFormat(kCollection, 0));
        EXPECT_TRUE(client.HasFormat(kDragSourceFormat, 0));
        EXPECT_FALSE(client.HasFormat(kPictureFormat, 0));
        EXPECT_EQ(Bytes(client.GetFormatData(kTextFormat, 0)), "Name\tHeight\r\xC3\x89milie\t1,62\r");
        EXPECT_EQ(Bytes(client.GetFormatData(kCollection, 0)), std::string("\x01\x02\x03\x04\xFF\xFE", 6));
        const auto record = qel_SDragSourceRecord::FromHolder(client.GetFormatData(kDragSourceFormat, 0));
        ASSERT_TRUE(record.has_value());
        // A second record with the same window, frame and view numbers, to compare by meaning and
        // not byte for byte.
        qel_SDragSourceRecord target;
        InitDragSourceRecord(target, 10);
        target.frame = 20;
        target.view = 30;
        EXPECT_TRUE(record->IsSameView(target));
        // A format that was not copied gives null instead of an error.
        EXPECT_EQ(client.GetFormatData(kPictureFormat, 0), nullptr);
    }

    qel_qt_CClipboardService mClipboard;
    // Holds a pointer to mClipboard and so is declared after it: members are destroyed in reverse
    // order, and the installation ends first.
    qel_StInstalled<qel_MClipboardService> mInstalled{&mClipboard};
};

} // namespace

TEST_F(QelQtClipboard, CopyAndPasteKeepEveryFormat)
{
    qel_CDragReference drag;
    FillCopy(drag);
    drag.CopyToScrap();

    // What other programs see: UTF-8 text with LF line ends, and the private formats
    // under their own types with their bytes as they are.
    const QMimeData* held = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(held, nullptr);
    // The program's CR line ends went out as LF; CheckCopy below sees CR again, so reading
    // converts them back.
    EXPECT_EQ(Bytes(held->data("text/plain;charset=utf-8")), "Name\tHeight\n\xC3\x89milie\t1,62\n");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Name\tHeight\n\u00C9milie\t1,62\n"));
    // The private type's name ends in the four characters of the format code.
    EXPECT_EQ(Bytes(held->data("application/x-quarlo-DCOb")), std::string("\x01\x02\x03\x04\xFF\xFE", 6));
    EXPECT_EQ(held->data("application/x-quarlo-Qdrg").size(), 40);

    auto client = qel_MClipboardService::Get().MakeClipboardClient();
    ASSERT_NE(client, nullptr);
    CheckCopy(*client);
}

TEST_F(QelQtClipboard, DragDataCarriesEveryFormat)
{
    qel_CDragReference drag;
    FillCopy(drag);
    // Skips the clipboard: the flavors become MIME data, and the client reads that object, which
    // must outlive it.
    const std::unique_ptr<QMimeData> data = qel_qt_UMimeData::MakeMimeData(drag.GetFlavors());
    qel_qt_CMimeDataClient client(*data);
    CheckCopy(client);
    EXPECT_TRUE(client.GetDropResult());
}

TEST_F(QelQtClipboard, ReadsPastedTextAsUtf8OrWindows1252)
{
    // Text from other programs: UTF-8 with and without a byte order mark, Windows-1252
    // bytes, CR LF line ends, and text offered only as text/plain.
    struct SRow {
        const char* name;
        const char* type;
        std::string bytes;
        std::string text;
    } rows[] = {
        {"utf-8 with mark", "text/plain;charset=utf-8", "\xEF\xBB\xBF" "caf\xC3\xA9\r\nx", "caf\xC3\xA9\rx"},
        {"utf-8", "text/plain", "\xE2\x82\xAC 5\n", "\xE2\x82\xAC 5\r"},
        {"windows-1252", "text/plain", "caf\xE9 \x80\r\n\x93q\x94", "caf\xC3\xA9 \xE2\x82\xAC\r\xE2\x80\x9Cq\xE2\x80\x9D"},
        {"windows-1252 labelled utf-8", "text/plain;charset=utf-8", "na\xEFve", "na\xC3\xAFve"},
        {"empty", "text/plain", "", ""},
    };
    // The bytes decide, not the label: "na\xEFve" is no valid UTF-8, so it is read as Windows-1252
    // even when labelled utf-8, and EF becomes C3 AF. Likewise 80 becomes the euro sign and 93 and
    // 94 curly quotes. A byte order mark is dropped, CR LF and LF both become one CR, and empty
    // text still counts as present.
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto data = new QMimeData;
        data->setData(row.type, QByteArray::fromStdString(row.bytes));
        // The clipboard takes ownership of the data, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
        auto client = qel_MClipboardService::Get().MakeClipboardClient();
        EXPECT_TRUE(client->HasFormat(kTextFormat, 0));
        EXPECT_EQ(Bytes(client->GetFormatData(kTextFormat, 0)), row.text);
    }
}

TEST_F(QelQtClipboard, APartialCopyFailsAndLeavesTheClipboardAsItWas)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("copied before"));

    // The text would convert; the picture and the file record cannot.
    struct SRow {
        const char* name;
        // Four bytes are too short for the size word and frame, which take ten. 30000 x 30000
        // stays under 32767 each way but makes 900,000,000 pixels, so the total is what refuses
        // it. The file record contains zero bytes, hence its explicit length of 19.
        std::unique_ptr<qel_CInterchangeFormatData> bad;
        const char* message;
    } rows[] = {
        {"picture without a frame", MakeFormatDataCopy(kPictureFormat, "tiny", 4),
         "The picture to copy (4 bytes) has no frame to draw it in."},
        {"picture of too many pixels", MakeHandleFormatData(kPictureFormat, ForeignPicture(30000, 30000)),
         "The picture to copy of 30000 x 30000 pixels is larger than the clipboard takes (33554432 pixels, "
         "32767 each way)."},
        {"file record with a relative path", MakeFormatDataCopy(kFileFormat, "TEXTQrlo\0\0notes.txt", 19),
         "The dropped file reference names \"notes.txt\", which is not an absolute path."},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CDragReference drag;
        // The good text is added first, so a copy that published flavors one at a time would
        // already have replaced the old text when the bad one throws.
        drag.AddFlavor(*MakeTextFormatData("new text"));
        drag.AddFlavor(*row.bad);
        QEL_EXPECT_THROW_MSG(drag.CopyToScrap(), qel_XFormatError, row.message);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("copied before"));
    }
}

TEST_F(QelQtClipboard, CopyWithoutFormatsClearsTheClipboard)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    qel_CDragReference().CopyToScrap();
    const QMimeData* held = QGuiApplication::clipboard()->mimeData();
    // A cleared clipboard may give no data object or one without formats; both count as empty.
    EXPECT_TRUE(held == nullptr || held->formats().isEmpty());
    EXPECT_FALSE(qel_MClipboardService::Get().MakeClipboardClient()->HasFormat(kTextFormat, 0));
}

TEST_F(QelQtClipboard, PicturesTravelAsPng)
{
    // A PNG from another program comes in as a picture of this build...
    const QImage image = MakeImage();
    auto data = new QMimeData;
    data->setData("image/png", EncodeImage(image, "PNG"));
    QGuiApplication::clipboard()->setMimeData(data);
    auto client = qel_MClipboardService::Get().MakeClipboardClient();
    ASSERT_TRUE(client->HasFormat(kPictureFormat, 0));
    // Taking hands the data over to the caller, so it can be added to a drag further down.
    std::unique_ptr<qel_CInterchangeFormatData> pasted = client->TakeFormatData(kPictureFormat, 0);
    ASSERT_NE(pasted, nullptr);
    ASSERT_TRUE(pasted->IsPicture());
    const qel_CPlatformPicture* picture = pasted->GetPicture()->GetHandle();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->CanDraw());
    // The order is top, left, bottom, right, so an image 3 wide and 2 high ends in 2, 3.
    EXPECT_EQ(picture->GetBounds(), (qel_SPixelRect{0, 0, 2, 3}));

    // ...and goes out again as the same pixels.
    qel_CDragReference drag;
    drag.AddFlavor(*pasted);
    drag.CopyToScrap();
    const QByteArray png = QGuiApplication::clipboard()->mimeData()->data("image/png");
    // Decoding may choose another pixel format, and images of different formats don't compare
    // equal, so it is converted back first.
    EXPECT_EQ(QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32), image);
}

TEST_F(QelQtClipboard, PictureThisBuildCannotDrawLeavesAsItsPlaceholder)
{
    qel_CDragReference drag;
    drag.AddFlavor(*MakeHandleFormatData(kPictureFormat, ForeignPicture(8, 5)));
    drag.CopyToScrap();
    // The drawing can't be decoded, but the frame can: the image that goes out keeps its 8 x 5
    // pixels.
    const QImage copied = QImage::fromData(QGuiApplication::clipboard()->mimeData()->data("image/png"), "PNG");
    EXPECT_EQ(copied.size(), QSize(8, 5));
}

TEST_F(QelQtClipboard, RefusesPastedPicturesItCannotRead)
{
    struct SRow {
        const char* name;
        // 6000 x 6000 makes 36,000,000 pixels, over the limit of 33,554,432 although each side is
        // well within 32767. One bit per pixel keeps the test image small.
        QByteArray png;
        const char* message;
    } rows[] = {
        {"no image", QByteArray("not an image"), "The pasted picture (12 bytes) is not an image that can be read."},
        {"too many pixels", EncodeImage(QImage(6000, 6000, QImage::Format_Mono), "PNG"),
         "The pasted picture of 6000 x 6000 pixels is larger than the clipboard takes (33554432 pixels, 32767 "
         "each way)."},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        QMimeData data;
        data.setData("image/png", row.png);
        qel_qt_CMimeDataClient client(data);
        // An unreadable picture throws with its reason; null is kept for formats that are not
        // there.
        QEL_EXPECT_THROW_MSG(client.GetFormatData(kPictureFormat, 0), qel_XFormatError, row.message);
    }
}

TEST_F(QelQtClipboard, EachDroppedLocalFileIsAnItem)
{
    QMimeData data;
    // The web address between the two files is passed over and leaves no gap, so second.csv is
    // item 1.
    data.setUrls({QUrl::fromLocalFile("/tmp/first data.txt"), QUrl("https://example.org/page"),
                  QUrl::fromLocalFile("/tmp/second.csv")});
    data.setData("application/x-quarlo-DCOb", "x");
    qel_qt_CMimeDataClient client(data);
    ASSERT_EQ(client.GetItemCount(), 2);
    EXPECT_TRUE(client.HasFormat(kCollection, 0));
    // Data that is not a file belongs to the first item alone.
    EXPECT_FALSE(client.HasFormat(kCollection, 1));
    const char* const paths[] = {"/tmp/first data.txt", "/tmp/second.csv"};
    for (int32_t item = 0; item < 2; ++item) {
        SCOPED_TRACE(item);
        EXPECT_TRUE(client.HasFormat(kFileFormat, item));
        const qel_CInterchangeFormatData* holder = client.GetFormatData(kFileFormat, item);
        ASSERT_NE(holder, nullptr);
        qel_CFileSpec file;
        // Start at 1, so that the zeros checked below must have been written by GetFile.
        qel_FourCC creator = 1;
        qel_FourCC type = 1;
        qel_CDroppedFileList(*holder).GetFile(0, file, creator, type);
        // The folder comes back with symbolic links resolved, which matters where /tmp is itself a
        // link. The test resolves just the folder, since the files need not exist.
        EXPECT_EQ(file.GetPath(), std::filesystem::canonical("/tmp") / std::filesystem::path(paths[item]).filename());
        EXPECT_EQ(creator, 0u);
        EXPECT_EQ(type, 0u);
    }
    EXPECT_EQ(client.GetFormatData(kFileFormat, 2), nullptr);

    // A web address alone is no file.
    QMimeData web;
    web.setUrls({QUrl("https://example.org/page")});
    qel_qt_CMimeDataClient webClient(web);
    // Without a local file there is still one item, which stands for the data as a whole.
    EXPECT_EQ(webClient.GetItemCount(), 1);
    EXPECT_FALSE(webClient.HasFormat(kFileFormat, 0));

    // Going out, a file reference becomes a file URL.
    qel_CDragReference drag;
    drag.AddFlavor(*MakeFileFormatData("/tmp/first data.txt", 0, 0));
    const std::unique_ptr<QMimeData> out = qel_qt_UMimeData::MakeMimeData(drag.GetFlavors());
    ASSERT_EQ(out->urls().size(), 1);
    EXPECT_EQ(out->urls().front(), QUrl::fromLocalFile(QString::fromStdString(
                                       (std::filesystem::canonical("/tmp") / "first data.txt").string())));
}

TEST_F(QelQtClipboard, ClipboardClientKeepsWhatItSaw)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("first"));
    auto client = qel_MClipboardService::Get().MakeClipboardClient();
    QGuiApplication::clipboard()->setText(QStringLiteral("second"));
    // The client was made before the second text was set, so it must answer from what it took then
    // and not from the live clipboard.
    EXPECT_EQ(Bytes(client->GetFormatData(kTextFormat, 0)), "first");
}
