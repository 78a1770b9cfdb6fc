#include "bdl_UBitmapRecord.h"

#include "qel_CColor.h"
#include "qel_CDequeSink.h"
#include "qel_CGraphicsPort.h"
#include "qel_CIcon.h"
#include "qel_IconTestSupport.h"
#include "qel_COffscreenBitmap.h"
#include "qel_CPicture.h"
#include "qel_CPlatformPicture.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_TestSinks.h"
#include "qel_UPackedDIB.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The 2x2 24-bit packed DIB of four distinct pixels.
Bytes TwoByTwo()
{
    const std::vector<uint32_t> pixels = {0x112233, 0x445566, 0x778899, 0xAABBCC};
    return qel_UPackedDIB::MakePackedDIB({2, 2, pixels.data(), 2}, 24);
}

template <typename Write>
Bytes Written(bool swap, Write write)
{
    qel_CDequeSink sink;
    qel_CWriteStream out(sink, swap);
    write(out);
    return Bytes(sink.GetBytes().begin(), sink.GetBytes().end());
}

// A w x h bitmap whose pixel (h, v) is colour(h, v) (0x00RRGGBB).
template <typename Colour>
std::unique_ptr<qel_COffscreenBitmap> MakeBitmap(int32_t w, int32_t h, Colour colour)
{
    auto bitmap = std::make_unique<qel_COffscreenBitmap>(qel_CRect(0, 0, w, h), 32);
    qel_CGraphicsPort& port = bitmap->GetPort();
    const qel_SPixelRect b = port.GetBounds();
    for (int32_t v = 0; v < h; ++v)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t rgb = colour(x, v);
            port.SetPixel(b.left + x, b.top + v,
                          qel_CColor::From8Bit(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                               static_cast<uint8_t>(rgb)));
        }
    return bitmap;
}

uint32_t PixelOf(const qel_COffscreenBitmap& bitmap, int32_t h, int32_t v)
{
    const qel_CGraphicsPort& port = bitmap.GetPort();
    const qel_CColor c = port.GetPixel(port.GetBounds().left + h, port.GetBounds().top + v);
    return (uint32_t{static_cast<uint8_t>(c.red >> 8)} << 16) | (uint32_t{static_cast<uint8_t>(c.green >> 8)} << 8) |
           static_cast<uint8_t>(c.blue >> 8);
}

Bytes Header(uint32_t type, uint32_t version, int32_t n)
{
    return Written(true, [&](qel_CWriteStream& out) {
        out.WriteUInt32(type);
        out.WriteUInt32(version);
        out.WriteInt32(n);
    });
}

} // namespace

// The record of a 2x2 24-bit DIB: 12 + 40 + 2 x 8 bytes, its three words in the stream's
// byte order, the DIB's own fields little-endian either way.
TEST(BdlBitmapRecord, WritesDIBRecordInEitherByteOrder)
{
    const Bytes dib = TwoByTwo();
    for (const bool swap : {true, false}) {
        SCOPED_TRACE(swap ? "big-endian" : "little-endian");
        const Bytes record = Written(swap, [&](qel_CWriteStream& out) { bdl_UBitmapRecord::WriteDIBRecord(out, dib); });
        ASSERT_EQ(record.size(), 68u);
        const Bytes words = swap ? Bytes{' ', 'D', 'I', 'B', 0, 0, 0, 2, 0, 0, 0, 56}
                                 : Bytes{'B', 'I', 'D', ' ', 2, 0, 0, 0, 56, 0, 0, 0};
        EXPECT_EQ(Bytes(record.begin(), record.begin() + 12), words);
        EXPECT_EQ(Bytes(record.begin() + 12, record.end()), dib);
        EXPECT_EQ(bdl_UBitmapRecord::GetDIBRecordSize(dib), 68u);
        qel_CDequeSink sink;
        qel_CWriteStream(sink, swap).WriteBytes(record.data(), 68);
        sink.SetPosition(0);
        qel_CReadStream in(sink, swap);
        EXPECT_EQ(bdl_UBitmapRecord::ReadDIBRecord(in), dib);
    }
    EXPECT_EQ(bdl_UBitmapRecord::MakeDIBRecordBytes(dib),
              Written(true, [&](qel_CWriteStream& out) { bdl_UBitmapRecord::WriteDIBRecord(out, dib); }));
}

// Only the bytes the DIB's header accounts for are written; a block shorter than its
// header says writes nothing and reports the platform's not-enough-storage code.
TEST(BdlBitmapRecord, WritesOnlyTheBytesTheHeaderNeeds)
{
    Bytes dib = TwoByTwo();
    dib.push_back(0xEE); // slack at the end of the block
    EXPECT_EQ(Written(true, [&](qel_CWriteStream& out) { bdl_UBitmapRecord::WriteDIBRecord(out, dib); }).size(), 68u);
    dib.resize(55);
    qel_CDequeSink sink;
    qel_CWriteStream out(sink, true);
    try {
        bdl_UBitmapRecord::WriteDIBRecord(out, dib);
        ADD_FAILURE() << "no error";
    } catch (const qel_XPlatformError& e) {
        EXPECT_EQ(e.GetCode(), qel_UPackedDIB::kBlockTooSmallError);
        EXPECT_STREQ(e.what(), "packed bitmap: its header needs 56 bytes, the block has 55");
    }
    EXPECT_EQ(sink.GetLength(), 0);
    EXPECT_EQ(Written(true, [](qel_CWriteStream& o) { bdl_UBitmapRecord::WriteDIBRecord(o, {}); }), Header(0x20444942, 2, 0));
}

// Records the reader does not take answer no bitmap, and the stream stays after them.
TEST(BdlBitmapRecord, SkipsRecordsItDoesNotRead)
{
    struct SRow {
        const char* name;
        uint32_t type;
        uint32_t version;
        int32_t n;
    };
    const SRow rows[] = {
        {"newer version", bdl_UBitmapRecord::kDIBRecordType, 3, 9},
        {"another kind", 0x50494354, 2, 5}, // 'PICT'
        {"no bytes", bdl_UBitmapRecord::kDIBRecordType, 2, 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Bytes bytes = Header(row.type, row.version, row.n);
        bytes.insert(bytes.end(), static_cast<size_t>(row.n), 0xAB);
        bytes.insert(bytes.end(), {0x12, 0x34, 0x56, 0x78});
        for (const bool knowsCount : {true, false}) {
            qel_CTestReadSink sink(bytes, knowsCount);
            qel_CReadStream in(sink, true);
            EXPECT_TRUE(bdl_UBitmapRecord::ReadDIBRecord(in).empty());
            EXPECT_EQ(in.ReadUInt32(), 0x12345678u);
        }
    }
}

// A record cut anywhere: inside its three words the stream underflows; inside the bytes
// the count is refused before anything is read, or, where the stream cannot tell its
// length, the read underflows.
TEST(BdlBitmapRecord, RecordCutAtEveryLengthIsRefused)
{
    const Bytes record = bdl_UBitmapRecord::MakeDIBRecordBytes(TwoByTwo());
    for (size_t n = 0; n < record.size(); ++n) {
        SCOPED_TRACE(n);
        const Bytes cut(record.begin(), record.begin() + static_cast<ptrdiff_t>(n));
        {
            qel_CTestReadSink sink(cut, true);
            qel_CReadStream in(sink, true);
            if (n < 12)
                EXPECT_THROW(bdl_UBitmapRecord::ReadDIBRecord(in), qel_XUnderflowError);
            else
                QEL_EXPECT_THROW_MSG(bdl_UBitmapRecord::ReadDIBRecord(in), qel_XFormatError,
                                     "DIB record: 56 bytes claimed at byte 12, but only " + std::to_string(n - 12) +
                                         " bytes remain");
        }
        qel_CTestReadSink sink(cut, false, true);
        qel_CReadStream in(sink, true);
        EXPECT_THROW(bdl_UBitmapRecord::ReadDIBRecord(in), qel_XUnderflowError);
    }
    qel_CTestReadSink sink(Header(bdl_UBitmapRecord::kDIBRecordType, 2, -4), true);
    qel_CReadStream in(sink, true);
    QEL_EXPECT_THROW_MSG(bdl_UBitmapRecord::ReadDIBRecord(in), qel_XFormatError, "DIB record: negative count -4 at byte 12");
}

// Any record read as bytes and written back is the same record, in either byte order.
TEST(BdlBitmapRecord, RecordBytesRoundTripWhateverTheKind)
{
    const Bytes dibRecord = bdl_UBitmapRecord::MakeDIBRecordBytes(TwoByTwo());
    Bytes picture = Header(0x50494354, 2, 3); // 'PICT'
    picture.insert(picture.end(), {1, 2, 3});
    const Bytes empty = Header(0, 0, 0);
    for (const Bytes* record : std::initializer_list<const Bytes*>{&dibRecord, &picture, &empty}) {
        for (const bool swap : {true, false}) {
            SCOPED_TRACE(std::to_string(record->size()) + (swap ? " big-endian" : " little-endian"));
            Bytes source = *record;
            if (!swap) // the same record as a little-endian stream holds it
                for (size_t w = 0; w < 12; w += 4)
                    std::reverse(source.begin() + static_cast<ptrdiff_t>(w), source.begin() + static_cast<ptrdiff_t>(w + 4));
            source.push_back(0x99);
            qel_CTestReadSink sink(source, true);
            qel_CReadStream in(sink, swap);
            const Bytes read = bdl_UBitmapRecord::ReadRecordBytes(in);
            EXPECT_EQ(in.ReadUInt8(), 0x99);
            EXPECT_EQ(Written(swap, [&](qel_CWriteStream& out) { bdl_UBitmapRecord::WriteRecordBytes(out, read); }),
                      Bytes(source.begin(), source.end() - 1));
        }
    }
}

// An icon is a colour record and a mask record: transparent pixels are black with mask
// bit 1. Read back, its art has the same opaque pixels and it keeps both records, so it
// writes back byte for byte.
TEST(BdlBitmapRecord, IconRecordHoldsColoursAndMask)
{
    const qel_CIcon icon = qel_CIcon::FromPlatformIcon(std::make_shared<CHalfIcon>(0x3366CC), 7, kIconSizeSmall);
    const Bytes record = Written(true, [&](qel_CWriteStream& out) { bdl_UBitmapRecord::WriteIconRecord(out, icon); });
    // Colours: 16 x 16 at 24 bits, rows of 48 bytes; mask: 1 bit, rows of 4 bytes.
    ASSERT_EQ(record.size(), (12u + 40 + 16 * 48) + (12u + 40 + 8 + 16 * 4));
    const size_t colours = 12 + 40;
    EXPECT_EQ(Bytes(record.begin() + colours, record.begin() + colours + 6), (Bytes{0xCC, 0x66, 0x33, 0xCC, 0x66, 0x33}));
    EXPECT_EQ(Bytes(record.begin() + colours + 45, record.begin() + colours + 48), (Bytes{0, 0, 0})) << "pixel 15 is black";
    const size_t mask = 12 + 40 + 16 * 48 + 12;
    EXPECT_EQ(Bytes(record.begin() + mask + 40, record.begin() + mask + 48), (Bytes{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0}));
    EXPECT_EQ(Bytes(record.begin() + mask + 48, record.begin() + mask + 52), (Bytes{0x00, 0xFF, 0, 0})) << "right half transparent";

    for (const bool knowsCount : {true, false}) {
        SCOPED_TRACE(knowsCount ? "known length" : "hidden length");
        Bytes stream = record;
        stream.push_back(0x42);
        qel_CTestReadSink sink(stream, knowsCount);
        qel_CReadStream in(sink, true);
        const qel_CIcon read = bdl_UBitmapRecord::ReadIconRecord(in, 7, kIconSizeSmall);
        EXPECT_EQ(in.ReadUInt8(), 0x42);
        ASSERT_TRUE(read.HasIcon());
        EXPECT_EQ(read.GetResourceID(), 7);
        EXPECT_EQ(read.GetRep().RenderAt(16, 16), icon.GetRep().RenderAt(16, 16));
        EXPECT_EQ(Written(true, [&](qel_CWriteStream& out) { bdl_UBitmapRecord::WriteIconRecord(out, read); }), record);
    }

    // No art: two records of no bytes, read back as an icon without art.
    const Bytes none = Written(true, [](qel_CWriteStream& out) { bdl_UBitmapRecord::WriteIconRecord(out, qel_CIcon()); });
    Bytes twoEmpty = Header(bdl_UBitmapRecord::kDIBRecordType, 2, 0);
    twoEmpty.insert(twoEmpty.end(), twoEmpty.begin(), twoEmpty.end());
    EXPECT_EQ(none, twoEmpty);
    qel_CTestReadSink sink(none, true);
    qel_CReadStream in(sink, true);
    EXPECT_FALSE(bdl_UBitmapRecord::ReadIconRecord(in).HasIcon());
}

// A skipped mask leaves the icon opaque; a bad bitmap or a mask of another size is
// refused after both records, naming what is wrong.
TEST(BdlBitmapRecord, IconRecordMasksAndRefusals)
{
    const std::vector<uint32_t> red(4, 0xFF0000);
    const Bytes colours = bdl_UBitmapRecord::MakeDIBRecordBytes(qel_UPackedDIB::MakePackedDIB({2, 2, red.data(), 2}, 24));
    const Bytes skippedMask = Header(0x50494354, 2, 0); // 'PICT': not a DIB record
    const Bytes wideMask = bdl_UBitmapRecord::MakeDIBRecordBytes(qel_UPackedDIB::MakePackedDIB({4, 1, red.data(), 4}, 1));
    Bytes badColours = colours;
    badColours[12 + 14] = 7; // bit count 7
    // A side of 1025, every byte there: refused before its pixels are allocated.
    Bytes tooLarge = bdl_UBitmapRecord::MakeDIBRecordBytes(qel_UPackedDIB::MakePackedDIB({1, 1, red.data(), 1}, 24));
    tooLarge[12 + 4] = 0x01;
    tooLarge[12 + 5] = 0x04; // width 1025: one row of 3076 bytes
    tooLarge.resize(12 + 40 + 3076);
    tooLarge[11] = static_cast<uint8_t>(40 + 3076);
    tooLarge[10] = static_cast<uint8_t>((40 + 3076) >> 8);
    struct SRow {
        const char* name;
        Bytes first, second;
        std::string message; // empty: read
    };
    const SRow rows[] = {
        {"skipped mask: opaque", colours, skippedMask, ""},
        {"mask of another size", colours, wideMask, "icon record: a mask of 4 x 1 for colours of 2 x 2"},
        {"bad colours", badColours, skippedMask, "packed bitmap: depth of 7 bits"},
        {"larger than an icon", tooLarge, skippedMask, "packed bitmap: size 1025 x 1"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Bytes bytes = row.first;
        bytes.insert(bytes.end(), row.second.begin(), row.second.end());
        bytes.push_back(0x42);
        qel_CTestReadSink sink(bytes, true);
        qel_CReadStream in(sink, true);
        if (row.message.empty()) {
            const qel_CIcon icon = bdl_UBitmapRecord::ReadIconRecord(in);
            EXPECT_EQ(icon.GetRep().RenderAt(2, 2), std::vector<uint32_t>(4, 0xFFFF0000));
        } else {
            QEL_EXPECT_THROW_MSG(bdl_UBitmapRecord::ReadIconRecord(in), qel_XFormatError, row.message);
        }
        EXPECT_EQ(in.ReadUInt8(), 0x42);
    }
}

// The length before a background's record is the length of the record written, and the
// block reads back the DIB it holds; a longer block is read to its end.
TEST(BdlBitmapRecord, BackgroundBlockLengthIsWhatFollows)
{
    const auto bitmap = MakeBitmap(3, 2, [](int32_t h, int32_t v) { return h == v ? 0xFF0000u : 0x00FF00u; });
    const Bytes block = Written(true, [&](qel_CWriteStream& out) {
        bdl_UBitmapRecord::WriteBackgroundBlock(out, nullptr, bitmap.get());
    });
    ASSERT_GE(block.size(), 8u);
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 4), (Bytes{'B', 'M', 'P', ' '}));
    const uint32_t length = (uint32_t{block[4]} << 24) | (uint32_t{block[5]} << 16) | (uint32_t{block[6]} << 8) | block[7];
    EXPECT_EQ(length, block.size() - 8);
    EXPECT_EQ(length, 12u + 40 + 2 * 12);

    Bytes longer = block;
    longer[7] = static_cast<uint8_t>(longer[7] + 5);
    longer.insert(longer.end(), {9, 9, 9, 9, 9, 0x42});
    qel_CTestReadSink sink(longer, true);
    qel_CReadStream in(sink, true);
    const Bytes dib = bdl_UBitmapRecord::ReadBackgroundBlock(in);
    EXPECT_EQ(in.ReadUInt8(), 0x42);
    const std::unique_ptr<qel_COffscreenBitmap> read = bdl_UBitmapRecord::DecodePackedDIB(dib);
    EXPECT_EQ(PixelOf(*read, 0, 0), 0xFF0000u);
    EXPECT_EQ(PixelOf(*read, 2, 1), 0x00FF00u);
}

// A picture background is drawn at 8 bits: its table holds its colours, and the length
// again counts the record written.
TEST(BdlBitmapRecord, BackgroundOfAPictureIsEightBits)
{
    qel_CPicture picture(qel_CRect(0, 0, 4, 2));
    picture.BeginRecording(nullptr);
    qel_CGraphicsPort* port = picture.GetHandle()->GetRecordingPort();
    port->SetPixel(port->GetBounds().left + 1, port->GetBounds().top, qel_CColor::From8Bit(0, 0, 0xFF));
    picture.EndRecording();
    const Bytes block = Written(true, [&](qel_CWriteStream& out) { bdl_UBitmapRecord::WriteBackgroundBlock(out, &picture, nullptr); });
    EXPECT_EQ(block.size(), 8u + 12 + 40 + 1024 + 2 * 4);
    qel_CTestReadSink sink(block, true);
    qel_CReadStream in(sink, true);
    const qel_SDIBImage image = qel_UPackedDIB::DecodePackedDIB(bdl_UBitmapRecord::ReadBackgroundBlock(in));
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0xFFFFFF, 0x0000FF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                                   0xFFFFFF, 0xFFFFFF}));
    // The same pixels at any depth; a holder without a picture has none.
    for (const int32_t bits : {1, 4, 24, 32}) {
        SCOPED_TRACE(bits);
        EXPECT_EQ(qel_UPackedDIB::DecodePackedDIB(bdl_UBitmapRecord::RenderPictureToDIB(picture, bits)).pixels, image.pixels);
    }
    EXPECT_TRUE(bdl_UBitmapRecord::RenderPictureToDIB(qel_CPicture(), 8).empty());

    qel_CDequeSink none;
    qel_CWriteStream out(none, true);
    QEL_EXPECT_THROW_MSG(bdl_UBitmapRecord::WriteBackgroundBlock(out, nullptr, nullptr), qel_XFormatError,
                         "graph background: neither a picture nor a bitmap to store");
    EXPECT_EQ(none.GetLength(), 0);
}

// Blocks whose length cannot hold what they claim are refused, naming the numbers.
TEST(BdlBitmapRecord, RefusesBadBackgroundBlocks)
{
    struct SRow {
        const char* name;
        Bytes bytes;
        std::string message;
    };
    auto block = [](uint32_t type, int32_t length, const Bytes& rest) {
        Bytes b = Header(type, 0, 0);
        b.resize(4);
        const Bytes l = Header(static_cast<uint32_t>(length), 0, 0);
        b.insert(b.end(), l.begin(), l.begin() + 4);
        b.insert(b.end(), rest.begin(), rest.end());
        return b;
    };
    const Bytes record = Header(bdl_UBitmapRecord::kDIBRecordType, 2, 20);
    const SRow rows[] = {
        {"another code", block(0x50494354, 12, record), "graph background: code 1346978644 where 'BMP ' was expected"},
        {"too short for a record", block(0x424D5020, 8, Bytes(8, 0)), "graph background: a block of 8 bytes cannot hold a DIB record"},
        {"record longer than the block", block(0x424D5020, 16, [&] { Bytes r = record; r.resize(16); return r; }()),
         "graph background: a DIB record of 20 bytes in a block of 16"},
        {"block past the end", block(0x424D5020, 40, record), "graph background: 40 bytes claimed at byte 8, but only 12 bytes remain"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CTestReadSink sink(row.bytes, true);
        qel_CReadStream in(sink, true);
        QEL_EXPECT_THROW_MSG(bdl_UBitmapRecord::ReadBackgroundBlock(in), qel_XFormatError, row.message);
    }
}
