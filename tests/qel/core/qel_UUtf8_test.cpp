/*
 * Checks UTF-8 decoding, encoding and the mapping from character positions to byte offsets. One
 * table drives both decoders over each text, then encodes the plain decoder's characters again to
 * compare lengths and, for valid texts, the bytes. A second test fixes what happens at and past
 * the end of a text and for values that are no characters.
 */
#include "qel_UUtf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Decoding: one row per kind of sequence, well-formed ones at each length boundary and the
// ill-formed kinds (stray continuation, truncation, overlong, surrogate, above U+10FFFF),
// each ill-formed byte counting as one character U+FFFD. Repairing decodes one U+FFFD per
// maximal ill-formed subpart instead (a lead byte with the continuations it could take).
TEST(QelUtf8, DecodesEachCharacterAndEachIllFormedByte)
{
    struct SRow {
        const char* name;
        std::string text;
        std::vector<char32_t> characters;
        std::vector<char32_t> repaired;
    };
    // The decoders differ only on truncated sequences: E2 82 before "A" gives two U+FFFD in one
    // and a single one in the other. They agree on the overlong, surrogate and too-high rows,
    // where the second byte is not one the lead byte could take.
    const SRow rows[] = {
        {"empty", "", {}, {}},
        {"ASCII", "aZ\x7F", {U'a', U'Z', 0x7F}, {U'a', U'Z', 0x7F}},
        {"two bytes", "\xC2\x80\xDF\xBF", {0x80, 0x7FF}, {0x80, 0x7FF}},
        {"three bytes", "\xE0\xA0\x80\xEF\xBF\xBF", {0x800, 0xFFFF}, {0x800, 0xFFFF}},
        {"four bytes", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", {0x10000, 0x10FFFF}, {0x10000, 0x10FFFF}},
        {"stray continuation", "a\x80" "b", {U'a', 0xFFFD, U'b'}, {U'a', 0xFFFD, U'b'}},
        {"truncated at end", "a\xE2\x82", {U'a', 0xFFFD, 0xFFFD}, {U'a', 0xFFFD}},
        {"truncated inside", "\xE2\x82" "A\xF0\x9F\x98" "b",
         {0xFFFD, 0xFFFD, U'A', 0xFFFD, 0xFFFD, 0xFFFD, U'b'}, {0xFFFD, U'A', 0xFFFD, U'b'}},
        {"overlong", "\xC0\xAF\xE0\x80\xAF", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD},
         {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
        {"surrogate", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}, {0xFFFD, 0xFFFD, 0xFFFD}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}, {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<char32_t> decoded;
        // The loop has no step of its own: the decoder advances pos, and must do so by at least
        // one byte even on ill-formed input, or the loop would not end.
        for (size_t pos = 0; pos < row.text.size();)
            decoded.push_back(qel_UUtf8::DecodeNext(row.text, pos));
        EXPECT_EQ(decoded, row.characters);
        std::vector<char32_t> repaired;
        for (size_t pos = 0; pos < row.text.size();)
            repaired.push_back(qel_UUtf8::DecodeNextRepairing(row.text, pos));
        EXPECT_EQ(repaired, row.repaired);
        // The count follows the plain decoder, one per ill-formed byte, and not the repairing one.
        EXPECT_EQ(qel_UUtf8::CountChars(row.text), row.characters.size());
        std::string encoded;
        size_t encodedLength = 0;
        for (const char32_t c : row.characters) {
            qel_UUtf8::Append(encoded, c);
            encodedLength += qel_UUtf8::EncodedLength(c);
        }
        EXPECT_EQ(encodedLength, encoded.size());
        // Only valid text comes back byte for byte, since an ill-formed byte is encoded as the
        // three bytes of U+FFFD.
        if (qel_UUtf8::IsValid(row.text)) {
            EXPECT_EQ(encoded, row.text);
        }
    }
    EXPECT_TRUE(qel_UUtf8::IsValid("\xC3\xA9t\xC3\xA9"));
    EXPECT_FALSE(qel_UUtf8::IsValid("\xC3"));
}

TEST(QelUtf8, OffsetsAndEncodingLimits)
{
    // The characters start at bytes 0, 1, 3, 6 and 7, and the text has 8 bytes. The stray FF is a
    // character of length 1, so "b" is character 4 at byte 7, and any position from 5 on gives the
    // size.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xFF" "b";
    EXPECT_EQ(qel_UUtf8::ByteOffsetOfChar(text, 0), 0u);
    EXPECT_EQ(qel_UUtf8::ByteOffsetOfChar(text, 2), 3u);
    EXPECT_EQ(qel_UUtf8::ByteOffsetOfChar(text, 4), 7u);
    EXPECT_EQ(qel_UUtf8::ByteOffsetOfChar(text, 5), text.size());
    EXPECT_EQ(qel_UUtf8::ByteOffsetOfChar(text, 99), text.size());
    EXPECT_EQ(qel_UUtf8::CharLengthAt(text, 3), 3u);
    EXPECT_EQ(qel_UUtf8::CharLengthAt(text, 6), 1u);
    std::string encoded;
    // A surrogate and a value above U+10FFFF are both written as U+FFFD. EncodedLength must then
    // say 3 for 0x110000, although its neighbour 0x10FFFF takes four bytes.
    qel_UUtf8::Append(encoded, 0xD800);
    qel_UUtf8::Append(encoded, 0x110000);
    EXPECT_EQ(encoded, "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(qel_UUtf8::EncodedLength(0xD800), 3u);
    EXPECT_EQ(qel_UUtf8::EncodedLength(0x110000), 3u);
}
