/*
 * Checks the version number and the header that open a document file: as text, in comparisons and
 * as bytes. A header is two plain codes followed by one 'qDFH' layer with the version, the
 * platform code, a reserved number and a nested text encoding object. The tests write a header and
 * read it back, then read hand-made bytes whose layer ends early or names another platform. The
 * version tests work on values alone, while the header tests run under a fixture for the core
 * classes.
 */
#include "qel_CDocFileHeader.h"

#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr qel_FourCC kCreator = qel_FourChar("Qrlo");
constexpr qel_FourCC kType = qel_FourChar("QDoc");

TEST(QelVersion, FormatsItsText)
{
    // Each field's presence and absence: revision 0 and not, the development release at
    // 14 and 15, every stage letter and one without, stage numbers at 9 and 10.
    struct SRow {
        qel_CVersion version;
        uint32_t flags;
        const char* text;
    };
    // The numbers are major, minor, revision, development release, stage and stage number. {1, 0,
    // 0, 5, 1, 5} gives 1.0, then DR5 because 5 is below 15, then b for stage 1 and 05 padded to
    // two digits. Stages 0 to 3 give a, b, c and f; stage 7 has no letter, and its number 3 is
    // dropped with it.
    const SRow rows[] = {
        {{2, 4, 0, 15, 3, 1}, 0, "2.4f01"},
        {{1, 0, 0, 5, 1, 5}, 0, "1.0DR5b05"},
        {{0, 3, 4, 15, 0, 0}, 0, "0.3.4a00"},
        {{2, 4, 2, 15, 7, 3}, qel_CVersion::kNoRevisionDot, "2.42"},
        {{2, 4, 2, 15, 7, 3}, 0, "2.4.2"},
        {{3, 10, 0, 14, 2, 9}, 0, "3.10DR14c09"},
        {{3, 10, 0, 16, 2, 10}, 0, "3.10c10"},
        {{65535, 65535, 65535, 0, 3, 65535}, 0, "65535.65535.65535DR0f65535"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.text);
        // The earlier content must be replaced, not appended to.
        std::string text = "old";
        row.version.FormatVersion(row.flags, text);
        EXPECT_EQ(text, row.text);
    }
}

TEST(QelVersion, ComparesFieldByFieldWithoutTheTag)
{
    const qel_CVersion v1dr5b05(1, 0, 0, 5, 1, 5);
    const qel_CVersion v1f00(1, 0, 0, 15, 3, 0);
    const qel_CVersion v24f01(2, 4, 0, 15, 3, 1);
    const qel_CVersion v24dr3a00(2, 4, 0, 3, 0, 0);
    struct SRow {
        const char* name;
        qel_CVersion a;
        qel_CVersion b;
        bool atMost;
        bool earlier;
    };
    // The first differing field from the left decides: 1.0.9 is earlier than 1.1.0 although its
    // revision is larger. The two answers part only on equal versions, which are at most each
    // other but not earlier. 0x8000 counts as 32768; taken as a signed 16-bit number it would be
    // negative and sort before 1.
    const SRow rows[] = {
        {"development release before final", v1dr5b05, v1f00, true, true},
        {"itself", v1dr5b05, v1dr5b05, true, false},
        {"final after its development release", v24f01, v24dr3a00, false, false},
        {"tags differ only", {1, 1, 0, 15, 3, 0, qel_FourChar("MVT ")}, {1, 1, 0, 15, 3, 0, 0}, true, false},
        {"unsigned major", {0x8000, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, false, false},
        {"stage number decides last", {1, 1, 0, 15, 3, 1}, {1, 1, 0, 15, 3, 2}, true, true},
        {"old Windows file", {1, 0, 9, 15, 3, 9}, {1, 1, 0, 0, 0, 0}, true, true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.a.IsAtMost(row.b), row.atMost);
        EXPECT_EQ(row.a.IsEarlierThan(row.b), row.earlier);
    }
}

class QelDocFileHeader : public qel_CCoreClassesTest {};

TEST_F(QelDocFileHeader, WritesTheFiftySixByteHeader)
{
    const qel_CDocFileHeader header(kCreator, kType, 0, qel_CVersion(2, 4, 0, 15, 3, 1, qel_FourChar("MVT ")));
    const qel_Bytes bytes = qel_WrittenBytes(header);
    EXPECT_EQ(bytes, qel_HexBytes("'Qrlo' 'QDoc'"
                                  "00 00 00 01  'qDFH' 00 26"
                                  "00 02 00 04 00 00 00 0F 00 03 00 01 'MVT '"
                                  "'MWin'  00 00 00 00"
                                  "00 00 00 01  'TxEn' 00 04  05 00 00 01"));
    EXPECT_EQ(bytes.size(), 56u);
    // 38 is the 0x26 in the bytes: 16 for the version with its tag, 4 for the platform, 4 reserved
    // and 14 for the encoding object. The two codes and the layer's prefix add 18, which makes 56.
    EXPECT_EQ(header.GetLayerSize(), 38);

    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        qel_CDocFileHeader read;
        EXPECT_EQ(qel_ReadObject(read, bytes, variant), 56);
        EXPECT_TRUE(read.IsOfType(kCreator, kType));
        // Both codes have to match: the right creator with a wrong type is refused.
        EXPECT_FALSE(read.IsOfType(kCreator, kCreator));
        const qel_SDocFileKind kind = read.GetFileKind();
        EXPECT_EQ(kind.creator, kCreator);
        EXPECT_EQ(kind.type, kType);
        // Neither being earlier than the other means that the compared fields are equal. The tag
        // takes no part in that, so it is checked on its own below.
        EXPECT_FALSE(kind.version.IsEarlierThan(header.GetVersion()));
        EXPECT_FALSE(header.GetVersion().IsEarlierThan(kind.version));
        EXPECT_EQ(read.GetVersion().GetTag(), qel_FourChar("MVT "));
        EXPECT_EQ(read.GetPlatformCode(), qel_FourChar("MWin"));
        EXPECT_EQ(read.GetTextEncoding(), 0x0500);
        EXPECT_EQ(read.GetTextEncodingVariant(), 1);
    }
}

TEST_F(QelDocFileHeader, ReadsTheOtherBuildsHeaders)
{
    struct SRow {
        const char* name;
        // The layer lengths differ between rows: 0x26 is complete, 0x10 stops after the 16 version
        // bytes, and 0x24 carries an encoding object of only 2 bytes, so the variant stays at 1.
        const char* bytes;
        qel_FourCC platform;
        uint32_t reserved;
        int32_t encoding;
        int32_t variant;
    };
    // A Mac header with its encoding, and a header whose layer holds only the version: the
    // fields it lacks keep their defaults (platform 0, variant 1).
    const SRow rows[] = {
        {"Mac build",
         "'Qrlo' 'QDoc' 00 00 00 01 'qDFH' 00 26  00 01 00 00 00 00 00 05 00 01 00 05 00 00 00 00"
         "'AMac' 00 00 00 07  00 00 00 01 'TxEn' 00 04 00 00 00 02",
         qel_FourChar("AMac"), 7, 0, 2},
        {"version only",
         "'Qrlo' 'QDoc' 00 00 00 01 'qDFH' 00 10  00 01 00 00 00 00 00 05 00 01 00 05 00 00 00 00", 0, 0, 0, 1},
        {"encoding without variant",
         "'Qrlo' 'QDoc' 00 00 00 01 'qDFH' 00 24  00 01 00 00 00 00 00 05 00 01 00 05 00 00 00 00"
         "'MWin' 00 00 00 00  00 00 00 01 'TxEn' 00 02 05 00",
         qel_FourChar("MWin"), 0, 0x0500, 1},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_Bytes bytes = qel_HexBytes(row.bytes);
        qel_CDocFileHeader header;
        // The whole input must be consumed even when the layer ends early, so that whatever
        // follows a header in a file is read from the right byte.
        EXPECT_EQ(qel_ReadObject(header, bytes), static_cast<int32_t>(bytes.size()));
        std::string text;
        header.GetVersion().FormatVersion(0, text);
        EXPECT_EQ(text, "1.0DR5b05");
        EXPECT_EQ(header.GetPlatformCode(), row.platform);
        EXPECT_EQ(header.GetReserved(), row.reserved);
        EXPECT_EQ(header.GetTextEncoding(), row.encoding);
        EXPECT_EQ(header.GetTextEncodingVariant(), row.variant);
    }
    // The Mac build's platform code sits right after the 16 version bytes.
    const qel_Bytes mac = qel_HexBytes(rows[0].bytes);
    // Offset 34 is 8 bytes of codes, 10 of layer prefix and 16 of version.
    EXPECT_EQ(qel_Bytes(mac.begin() + 34, mac.begin() + 38), qel_HexBytes("41 4D 61 63"));
}

TEST_F(QelDocFileHeader, RewritesAReadHeaderWithItsOwnPlatform)
{
    // Text written after this header is this build's, whoever wrote the header read.
    qel_CDocFileHeader header;
    // This layer is 0x18, or 24, bytes long and ends after the reserved number, with no encoding
    // object.
    qel_ReadObject(header, qel_HexBytes("'Qrlo' 'QDoc' 00 00 00 01 'qDFH' 00 18  00 01 00 00 00 00 00 05 00 01 00 05"
                                        "00 00 00 00 'AMac' 00 00 00 00"));
    // Reading keeps the foreign platform code in the object. The change to 'MWin' shows in the
    // bytes written, which is why they are read back into a second header.
    ASSERT_EQ(header.GetPlatformCode(), qel_FourChar("AMac"));
    const qel_Bytes bytes = qel_WrittenBytes(header);
    qel_CDocFileHeader again;
    qel_ReadObject(again, bytes);
    EXPECT_EQ(again.GetPlatformCode(), qel_FourChar("MWin"));
}

TEST_F(QelDocFileHeader, HeaderShorterThanItsCodesUnderflows)
{
    qel_CDocFileHeader header;
    // Six bytes of the eight needed: the creator is whole, but the type stops after its first two
    // letters.
    QEL_EXPECT_THROW_MSG(qel_ReadObject(header, qel_HexBytes("'Qrlo' 51 44")), qel_XUnderflowError, "");
}

} // namespace
