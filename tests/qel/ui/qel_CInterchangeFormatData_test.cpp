/*
 * Checks the holders that carry one format's bytes, and the streams that write a format into a
 * holder and read it back. Holders come in a plain, a handle and a picture kind, and the tests
 * follow who owns the bytes after a release or a take. Writing calls the writer twice, first to
 * measure and then to fill a holder of that size, so a writer must produce the same bytes both
 * times. Reading is bounded by the holder's size.
 */
#include "qel_CDataFormat.h"

#include "qel_ExpectThrow.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_CInterchangeStream.h"
#include "qel_CPicture.h"
#include "qel_CPlatformPicture.h"
#include "qel_Exceptions.h"
#include "qel_UInterchangeFormats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Copies the bytes out, so the result stays usable after the holder is released. A null pointer
// with size 0 gives an empty vector.
std::vector<uint8_t> BytesOf(const qel_CInterchangeFormatData& holder)
{
    const auto* bytes = static_cast<const uint8_t*>(holder.GetData());
    return std::vector<uint8_t>(bytes, bytes + holder.GetSize());
}

// A format of a 16-bit count and that many 32-bit values.
class CNumbersFormat : public qel_CDataFormat {
public:
    void Read(qel_CReadStream& stream) override
    {
        const int32_t count = stream.ReadUInt16();
        // Refuses a count that the remaining bytes cannot satisfy before any value is read, so a
        // corrupt count cannot drive the loop.
        stream.CheckCount(count, 4, "numbers");
        values.clear();
        for (int32_t i = 0; i < count; ++i)
            values.push_back(stream.ReadInt32());
    }
    void Write(qel_CWriteStream& stream) const override
    {
        // The count field has 16 bits, so a format can hold at most 65535 values.
        stream.WriteUInt16(static_cast<uint16_t>(values.size()));
        for (int32_t v : values)
            stream.WriteInt32(v);
    }
    std::vector<int32_t> values;
};

} // namespace

TEST(QelInterchangeFormatData, MakesTextAndCopies)
{
    auto empty = MakeTextFormatData("");
    EXPECT_EQ(empty->GetFormatCode(), qel_UInterchangeFormats::kTextFormat);
    EXPECT_EQ(empty->GetSize(), 0);

    auto text = MakeTextFormatData("abc");
    EXPECT_EQ(text->GetFormatCode(), qel_FourChar("Qtxt"));
    // The size is 3: no terminating zero is stored.
    EXPECT_EQ(BytesOf(*text), (std::vector<uint8_t>{'a', 'b', 'c'}));
    EXPECT_FALSE(text->IsHandle());
    EXPECT_EQ(text->GetHandle(), nullptr);

    const uint8_t raw[] = {1, 2, 0, 4};
    auto copy = MakeFormatDataCopy(qel_FourChar("DCOb"), raw, 4);
    EXPECT_EQ(BytesOf(*copy), (std::vector<uint8_t>{1, 2, 0, 4}));
    const void* creation = nullptr;
    int32_t creationSize = -1;
    copy->GetCreationBytes(creation, creationSize);
    // The creation bytes are lent, not copied: the pointer is the holder's own data.
    EXPECT_EQ(creation, copy->GetData());
    EXPECT_EQ(creationSize, 4);
}

TEST(QelInterchangeFormatData, ReleaseEmptiesEveryKindOfHolder)
{
    // The factory called and the format code together select the kind: MakeHandleFormatData gives
    // a handle holder for 'DCOb' but a picture holder for 'Qpic'. Each row makes a fresh holder,
    // as the test empties it.
    struct SRow {
        const char* name;
        std::function<std::unique_ptr<qel_CInterchangeFormatData>()> make;
    } rows[] = {
        {"plain", [] { return MakeFormatDataCopy(qel_FourChar("DCOb"), "wxyz", 4); }},
        {"handle", [] { return MakeHandleFormatData(qel_FourChar("DCOb"), {'w', 'x', 'y', 'z'}); }},
        {"picture", [] { return MakeHandleFormatData(qel_FourChar("Qpic"), {'w', 'x', 'y', 'z'}); }},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto holder = row.make();
        ASSERT_EQ(BytesOf(*holder), (std::vector<uint8_t>{'w', 'x', 'y', 'z'}));
        holder->Release();
        EXPECT_EQ(holder->GetData(), nullptr);
        EXPECT_EQ(holder->GetSize(), 0);
        EXPECT_EQ(holder->GetHandle(), nullptr);
        EXPECT_EQ(holder->GetPicture(), nullptr);
        // Destroying it afterwards frees its memory once (the sanitizer would tell).
    }
}

TEST(QelInterchangeFormatData, TakenCreationBytesOutliveTheRelease)
{
    auto holder = MakeFormatDataCopy(qel_FourChar("DCOb"), "wxyz", 4);
    const void* bytes = nullptr;
    int32_t size = 0;
    // The holder lets go of the bytes here and has no data afterwards, yet the pointer stays valid
    // for the caller.
    holder->TakeCreationBytes(bytes, size);
    EXPECT_EQ(holder->GetData(), nullptr);
    ASSERT_EQ(size, 4);
    EXPECT_EQ(std::memcmp(bytes, "wxyz", 4), 0);

    auto handle = MakeHandleFormatData(qel_FourChar("DCOb"), {1, 2});
    EXPECT_TRUE(handle->IsHandle());
    ASSERT_NE(handle->GetHandle(), nullptr);
    EXPECT_EQ(handle->GetHandle()->GetHandleSizeOrZero(), 2u);
    // A handle holder has no creation bytes to give. It overwrites both outputs with null and 0,
    // so the values left from the plain holder do not linger.
    handle->TakeCreationBytes(bytes, size);
    EXPECT_EQ(bytes, nullptr);
    EXPECT_EQ(size, 0);
}

TEST(QelInterchangeFormatData, PictureHolderHandsItsPictureOver)
{
    // The bytes need not be a picture this build can draw: they are kept as they are.
    const qel_CHandleHolder::Block bytes = {0, 10, 0, 0, 0, 0, 0, 20, 0, 30, 0xFF};
    auto holder = MakeHandleFormatData(qel_FourChar("Qpic"), bytes);
    EXPECT_TRUE(holder->IsPicture());
    EXPECT_TRUE(holder->IsValid());
    // Although made by MakeHandleFormatData, a picture holder does not report itself as a handle.
    EXPECT_FALSE(holder->IsHandle());
    ASSERT_NE(holder->GetPicture(), nullptr);
    EXPECT_EQ(BytesOf(*holder), bytes);

    std::unique_ptr<qel_CPicture> picture = TakePicture(*holder);
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->HasPicture());
    EXPECT_EQ(picture->GetHandle()->GetBytes(), bytes);
    EXPECT_EQ(holder->GetPicture(), nullptr);
    EXPECT_EQ(holder->GetData(), nullptr);
    // A second take finds the holder empty and gives null instead of failing.
    EXPECT_EQ(TakePicture(*holder), nullptr);

    // The 'Qpic' code alone does not make a picture holder. Taking a picture from this plain copy
    // gives null and leaves its two bytes in place.
    auto plain = MakeFormatDataCopy(qel_FourChar("Qpic"), "ab", 2);
    EXPECT_FALSE(plain->IsPicture());
    EXPECT_EQ(TakePicture(*plain), nullptr);
    EXPECT_EQ(plain->GetSize(), 2);
}

TEST(QelInterchangeFormatData, RefusesSizesItCannotHold)
{
    QEL_EXPECT_THROW_MSG(MakeFormatData(qel_FourChar("DCOb"), -1), qel_XFormatError,
                         "The 'DCOb' data was given a negative size (-1).");
    try {
        // 0x7FFFFFFF is 2147483647, far past the limit of 268435456 bytes (256 * 1024 * 1024).
        // Excess size is reported as a memory error, while a negative size is a format error.
        MakeFormatData(qel_FourChar("Qpic"), 0x7FFFFFFF);
        FAIL() << "a size past the limit was accepted";
    } catch (const qel_XMemoryError& error) {
        EXPECT_STREQ(error.what(),
                     "The 'Qpic' data of 2147483647 bytes is larger than the 268435456 bytes that can be held.");
    }
}

TEST(QelInterchangeStream, WritesBigEndianIntoAHolderOfTheMeasuredSize)
{
    CNumbersFormat format;
    format.values = {1, -2};
    auto holder = MakeWrittenFormatData(qel_FourChar("Nums"), format);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetFormatCode(), qel_FourChar("Nums"));
    // Two bytes for the count 2, then four for each value, 10 in all; -2 is FF FF FF FE in two's
    // complement.
    EXPECT_EQ(BytesOf(*holder), (std::vector<uint8_t>{0, 2, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFE}));

    CNumbersFormat back;
    qel_CInterchangeReadStream in(*holder);
    back.Read(in);
    EXPECT_EQ(back.values, format.values);
    EXPECT_EQ(in.GetBytesLeft(), 0);
    // All 10 bytes have been read, so even a single byte more is an underflow.
    QEL_EXPECT_THROW_MSG(in.ReadUInt8(), qel_XUnderflowError, "");
}

TEST(QelInterchangeStream, OffersNothingForAnEmptyFormat)
{
    // A writer that writes nothing measures 0 bytes and yields null, not an empty holder.
    // MakeTextFormatData differs: for an empty text it returns a holder of size 0.
    EXPECT_EQ(MakeWrittenFormatData(qel_FourChar("None"), [](qel_CWriteStream&) {}), nullptr);
}

TEST(QelInterchangeStream, RefusesAWriterThatChangesBetweenPasses)
{
    // Captured by reference so that the count carries over between the two calls of the writer.
    // The measuring pass writes 4 + 4 = 8 bytes and the second just 4, which is noticed once the
    // writer has finished.
    int pass = 0;
    try {
        MakeWrittenFormatData(qel_FourChar("Less"), [&pass](qel_CWriteStream& out) {
            out.WriteUInt32(7);
            if (pass++ == 0)
                out.WriteUInt32(8);
        });
        FAIL() << "a short second pass was accepted";
    } catch (const qel_XFormatError& error) {
        EXPECT_STREQ(error.what(), "The 'Less' data measured 8 bytes but 4 were written.");
    }
    // Starts the count again for the opposite case: 4 bytes are measured, and the second pass
    // tries to write a fifth. The stream itself refuses that byte, hence an overflow error rather
    // than the mismatch message.
    pass = 0;
    QEL_EXPECT_THROW_MSG(MakeWrittenFormatData(qel_FourChar("More"),
                                               [&pass](qel_CWriteStream& out) {
                                                   out.WriteUInt32(7);
                                                   if (pass++ == 1)
                                                       out.WriteUInt8(8);
                                               }),
                         qel_XOverflowError, "");
}

TEST(QelInterchangeStream, ReaderChecksCountsAgainstTheBytesLeft)
{
    // A count of 3 values with room for one: refused before the loop.
    const uint8_t bytes[] = {0, 3, 0, 0, 0, 9};
    auto holder = MakeFormatDataCopy(qel_FourChar("Nums"), bytes, sizeof bytes);
    CNumbersFormat format;
    qel_CInterchangeReadStream in(*holder);
    // The count takes 2 of the 6 bytes. Three values would need 12 bytes and 4 are left, so the
    // check throws at byte 2.
    QEL_EXPECT_THROW_MSG(format.Read(in), qel_XFormatError,
                         "numbers: 3 items of 4 bytes claimed at byte 2, but only 4 bytes remain");

    // A released holder has nothing to read.
    holder->Release();
    qel_CInterchangeReadStream none(*holder);
    EXPECT_EQ(none.GetBytesLeft(), 0);
    QEL_EXPECT_THROW_MSG(none.ReadUInt16(), qel_XUnderflowError, "");
}
