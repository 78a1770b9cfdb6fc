#include "qel_CPicture.h"

#include "qel_TestSinks.h"
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CPlatformPicture.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_PictureTestBytes.h"
#include "qel_UImageServices.h"
#include "qel_ExpectThrow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A picture drawn with vector opcodes, as another build records one: kept, not drawn.
std::vector<uint8_t> ForeignPictureBytes()
{
    CPictBytes p;
    p.Header(10, 20, 50, 80).U16(0x0020).Rect(10, 20, 50, 80).End();
    return p.bytes;
}

} // namespace

// Holders of a picture they adopted dispose of it once, when the last one goes (the leak
// and double-free checks of the sanitiser build watch this).
TEST(QelPicture, LastHolderOfAnAdoptedPictureDisposesOfIt)
{
    auto* handle = new qel_CPlatformPicture(ForeignPictureBytes());
    {
        const qel_CPicture first(handle, true);
        EXPECT_EQ(qel_UPictureRegistry::GetHolderCount(handle), 1);
        EXPECT_FALSE(qel_UPictureRegistry::IsKept(handle));
        {
            const qel_CPicture second(first);
            EXPECT_EQ(second.GetHandle(), handle);
            EXPECT_EQ(qel_UPictureRegistry::GetHolderCount(handle), 2);
        }
        EXPECT_EQ(qel_UPictureRegistry::GetHolderCount(handle), 1);
    }
    EXPECT_EQ(qel_UPictureRegistry::GetHolderCount(handle), 0);
}

TEST(QelPicture, PictureGivenWithoutAdoptingIsNeverDisposed)
{
    const auto owned = std::make_unique<qel_CPlatformPicture>(ForeignPictureBytes());
    {
        const qel_CPicture first(owned.get(), false);
        const qel_CPicture second(first);
        EXPECT_TRUE(qel_UPictureRegistry::IsKept(owned.get()));
        EXPECT_EQ(qel_UPictureRegistry::GetHolderCount(owned.get()), 2);
    }
    EXPECT_EQ(qel_UPictureRegistry::GetHolderCount(owned.get()), 0);
    EXPECT_EQ(owned->GetBytes(), ForeignPictureBytes());
}

TEST(QelPicture, ReleaseHandsThePictureOverAndLeavesOtherHolders)
{
    auto* handle = new qel_CPlatformPicture(ForeignPictureBytes());
    std::unique_ptr<qel_CPlatformPicture> released;
    {
        qel_CPicture first(handle, true);
        const qel_CPicture second(first);
        released.reset(first.Release());
        EXPECT_EQ(released.get(), handle);
        EXPECT_FALSE(first.HasPicture());
        EXPECT_EQ(second.GetHandle(), handle);
        EXPECT_EQ(qel_UPictureRegistry::GetHolderCount(handle), 1);
        EXPECT_TRUE(qel_UPictureRegistry::IsKept(handle));
    }
    EXPECT_EQ(qel_UPictureRegistry::GetHolderCount(handle), 0);
    EXPECT_EQ(released->GetBytes(), ForeignPictureBytes());
    EXPECT_EQ(qel_CPicture().Release(), nullptr);
}

TEST(QelPicture, AssignmentSharesAndReleases)
{
    auto* a = new qel_CPlatformPicture(ForeignPictureBytes());
    auto* b = new qel_CPlatformPicture(ForeignPictureBytes());
    qel_CPicture holder(a, true);
    qel_CPicture& self = holder;
    holder = self;
    EXPECT_EQ(holder.GetHandle(), a);
    EXPECT_EQ(qel_UPictureRegistry::GetHolderCount(a), 1);

    const qel_CPicture other(b, true);
    holder = other;
    EXPECT_EQ(qel_UPictureRegistry::GetHolderCount(a), 0); // disposed of by its last holder
    EXPECT_EQ(holder.GetHandle(), b);
    EXPECT_EQ(qel_UPictureRegistry::GetHolderCount(b), 2);

    holder = qel_CPicture(qel_CRect(1, 2, 3, 4));
    EXPECT_FALSE(holder.HasPicture());
    EXPECT_TRUE(holder.GetFrame().Equals(qel_CRect(1, 2, 3, 4)));
    EXPECT_EQ(qel_UPictureRegistry::GetHolderCount(b), 1);
}

TEST(QelPicture, FrameComesFromThePicture)
{
    const qel_CPicture held(new qel_CPlatformPicture(ForeignPictureBytes()), true);
    EXPECT_TRUE(held.GetFrame().Equals(qel_CRect(20, 10, 80, 50)));
    EXPECT_EQ(held.GetSize().x, 60.0);
    EXPECT_EQ(held.GetSize().y, 40.0);
    const qel_CPicture copy(held);
    EXPECT_TRUE(copy.GetFrame().Equals(qel_CRect(20, 10, 80, 50)));
    // An idle holder's copy has the null frame, not the holder's.
    const qel_CPicture idle(qel_CRect(1, 1, 5, 5));
    EXPECT_TRUE(qel_CPicture(idle).GetFrame().IsNull());
}

// A picture this build cannot draw is written back exactly as it was read, in either byte
// order of the record, and its record's size is 12 + its bytes.
TEST(QelPicture, ForeignPictureRoundTripsByteForByte)
{
    const std::vector<uint8_t> bytes = ForeignPictureBytes();
    for (const bool swap : {false, true}) {
        SCOPED_TRACE(swap ? "big-endian" : "host order");
        const qel_CPicture picture(new qel_CPlatformPicture(bytes), true);
        EXPECT_FALSE(picture.GetHandle()->CanDraw());
        const std::vector<uint8_t> record = SerializePicture(picture, swap);
        EXPECT_EQ(static_cast<int32_t>(record.size()), GetPictureStreamedSize(picture));
        ASSERT_EQ(record.size(), 12 + bytes.size());
        EXPECT_EQ(std::vector<uint8_t>(record.begin() + 12, record.end()), bytes);

        // Read back through a sink that cannot tell its length, a byte per call.
        qel_CTestReadSink sink(std::vector<unsigned char>(record.begin(), record.end()), false, true);
        qel_CReadStream in(sink, swap);
        qel_CPicture read;
        qel_SPictureReadTarget target{&read};
        ReadPicture(target, in);
        EXPECT_EQ(target.type, kPictureRecordType);
        EXPECT_EQ(target.version, 2u);
        ASSERT_TRUE(read.HasPicture());
        EXPECT_EQ(read.GetHandle()->GetBytes(), bytes);
        EXPECT_TRUE(read.GetFrame().Equals(picture.GetFrame()));
        EXPECT_EQ(SerializePicture(read, swap), record);
        // The reader's holder owns what it read.
        EXPECT_FALSE(qel_UPictureRegistry::IsKept(read.GetHandle()));
    }
}

// An enhanced metafile stored by another build is kept as its bytes, framed by its
// header's bounds, never drawn, and written back as the same record in either byte order.
TEST(QelPicture, MetafileRecordRoundTripsAsItsBytes)
{
    // Header record: type 1, size 108, bounds (left 3, top 4, right 40, bottom 30) as
    // little-endian 32-bit values; the rest of the bytes do not matter here.
    std::vector<uint8_t> bytes = {1, 0, 0, 0, 108, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 40, 0, 0, 0, 30, 0, 0, 0};
    bytes.resize(108, 0x5A);
    for (const bool swap : {true, false}) {
        SCOPED_TRACE(swap ? "big-endian" : "little-endian");
        qel_CDequeSink sink;
        qel_CWriteStream out(sink, swap);
        out.WriteUInt32(kMetafileRecordType);
        out.WriteUInt32(kMetafileRecordVersion);
        out.WriteInt32(static_cast<int32_t>(bytes.size()));
        out.WriteBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
        out.WriteInt32(0x12345678);
        const std::vector<uint8_t> record(sink.GetBytes().begin(), sink.GetBytes().end() - 4);
        sink.SetPosition(0);
        qel_CReadStream in(sink, swap);
        qel_CPicture read;
        qel_SPictureReadTarget target{&read};
        ReadPicture(target, in);
        EXPECT_EQ(in.ReadInt32(), 0x12345678);
        ASSERT_TRUE(read.HasPicture());
        EXPECT_EQ(read.GetHandle()->GetKind(), kMetafileRecordType);
        EXPECT_FALSE(read.GetHandle()->CanDraw());
        EXPECT_EQ(read.GetHandle()->GetBounds(), (qel_SPixelRect{4, 3, 30, 40}));
        EXPECT_EQ(SerializePicture(read, swap), record);
        EXPECT_EQ(GetPictureStreamedSize(read), static_cast<int32_t>(record.size()));
    }
    // Bytes without a metafile header give an empty frame.
    const qel_CPlatformPicture headless(std::vector<uint8_t>(30, 2), kMetafileRecordType, kMetafileRecordVersion);
    EXPECT_EQ(headless.GetBounds(), qel_SPixelRect{});
}

TEST(QelPicture, EmptyPictureWritesThreeZeros)
{
    const qel_CPicture empty;
    EXPECT_EQ(SerializePicture(empty, true), std::vector<uint8_t>(12, 0));
    EXPECT_EQ(GetPictureStreamedSize(empty), 12);
}

// Records that leave the holder empty: their bytes are skipped, and what follows them in
// the stream reads correctly.
TEST(QelPicture, SkipsRecordsItDoesNotRead)
{
    struct SRow {
        const char* name;
        uint32_t type;
        uint32_t version;
        int32_t length;
    };
    const SRow rows[] = {
        {"version above 2", kPictureRecordType, 3, 10},
        {"other type", 0x424D5020, 2, 7}, // 'BMP '
        {"no bytes", kPictureRecordType, 2, 0},
        {"no picture", 0, 0, 0},
        {"metafile of a newer version", kMetafileRecordType, 0x00010001, 6},
        {"metafile without bytes", kMetafileRecordType, 0x00010000, 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CDequeSink sink;
        qel_CWriteStream out(sink, true);
        out.WriteUInt32(row.type);
        out.WriteUInt32(row.version);
        out.WriteInt32(row.length);
        for (int32_t i = 0; i < row.length; ++i) {
            out.WriteUInt8(0xAB);
        }
        out.WriteInt32(0x12345678);
        sink.SetPosition(0);
        qel_CReadStream in(sink, true);
        qel_CPicture read(new qel_CPlatformPicture(ForeignPictureBytes()), true);
        qel_SPictureReadTarget target{&read};
        ReadPicture(target, in);
        EXPECT_FALSE(read.HasPicture());
        EXPECT_EQ(target.type, row.type);
        EXPECT_EQ(target.version, row.version);
        EXPECT_EQ(in.ReadInt32(), 0x12345678);
    }
}

// A length that cannot be right is refused before anything is allocated, and the holder
// is left empty.
TEST(QelPicture, RefusesImpossibleLengths)
{
    struct SRow {
        const char* name;
        int32_t length;
        std::string message;
    };
    const SRow rows[] = {
        {"negative", -1, "picture bytes: negative count -1 at byte 12"},
        {"past the end", 0x7FFFFFF0, "picture bytes: 2147483632 bytes claimed at byte 12, but only 4 bytes remain"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CDequeSink sink;
        qel_CWriteStream out(sink, true);
        out.WriteUInt32(kPictureRecordType);
        out.WriteUInt32(2);
        out.WriteInt32(row.length);
        out.WriteUInt32(0);
        sink.SetPosition(0);
        qel_CReadStream in(sink, true);
        qel_CPicture read(new qel_CPlatformPicture(ForeignPictureBytes()), true);
        qel_SPictureReadTarget target{&read};
        QEL_EXPECT_THROW_MSG(ReadPicture(target, in), qel_XFormatError, row.message);
        EXPECT_FALSE(read.HasPicture());
    }
}

TEST(QelPicture, StreamEndingInsideThePictureUnderflows)
{
    std::vector<unsigned char> record = {'P', 'I', 'C', 'T', 0, 0, 0, 2, 0, 0, 0, 50, 1, 2, 3};
    qel_CTestReadSink sink(record); // cannot tell its length: only the read finds the end
    qel_CReadStream in(sink, true);
    qel_CPicture read;
    qel_SPictureReadTarget target{&read};
    QEL_EXPECT_THROW_MSG(ReadPicture(target, in), qel_XUnderflowError, "");
    EXPECT_FALSE(read.HasPicture());
}

TEST(QelImageServices, SizeOfNoPictureIsZero)
{
    EXPECT_EQ(qel_UImageServices::GetHandleSizeChecked(nullptr), 0);
    const qel_CPlatformPicture picture(ForeignPictureBytes());
    EXPECT_EQ(qel_UImageServices::GetHandleSizeChecked(&picture), static_cast<int32_t>(ForeignPictureBytes().size()));
}
