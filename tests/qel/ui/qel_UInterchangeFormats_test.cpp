/*
 * Checks how data formats are translated between the program and the platform: four-character
 * codes to MIME types, MIME types against each other, and text in both directions. The tests are
 * tables run through free functions and share no state. Lines end in a carriage return inside the
 * program and in a line feed on the platform; the text tests pin this down from each side, then
 * for both conversions chained.
 */
#include "qel_UInterchangeFormats.h"

#include <gtest/gtest.h>

#include <string>

using namespace qel_UInterchangeFormats;

TEST(QelInterchangeFormats, MapsFormatsToMimeTypes)
{
    // The three shared types, then private codes: framework codes, a subsystem's code, and
    // a code with a byte that a MIME token cannot hold.
    struct SRow {
        const char* name;
        qel_FourCC code;
        const char* type;
    } rows[] = {
        {"text", kTextFormat, "text/plain;charset=utf-8"},
        {"picture", kPictureFormat, "image/png"},
        {"file", kFileFormat, "text/uri-list"},
        {"drag record", kDragSourceFormat, "application/x-quarlo-Qdrg"},
        {"bitmap", kBitmapFormat, "application/x-quarlo-Qbit"},
        {"styles", kStyleFormat, "application/x-quarlo-Qsty"},
        {"collection", qel_FourChar("DCOb"), "application/x-quarlo-DCOb"},
        {"space", qel_FourChar("hfs "), "application/x-quarlo-hfs%20"},
        {"slash and high byte", qel_FourChar("a/\xE9z"), "application/x-quarlo-a%2F%E9z"},
    };
    // A private code follows a fixed prefix byte by byte with its case kept. A byte that does not
    // fit becomes a percent sign and two upper-case hex digits, so the trailing blank of "hfs "
    // survives as %20.
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(MapFormatToFlavorType(row.code), row.type);
    }
}

TEST(QelInterchangeFormats, ComparesMimeTypesByEssenceAndCharset)
{
    // The charset decides only when both sides name one: utf-16 against utf-8 differs, but a
    // missing charset still matches. Case is ignored throughout, so Qdrg and qdrg compare equal
    // although they are different codes.
    struct SRow {
        const char* a;
        const char* b;
        bool same;
    } rows[] = {
        {"text/plain", "text/plain;charset=utf-8", true},
        {"TEXT/Plain; charset=\"UTF-8\"", "text/plain;charset=utf-8", true},
        {"text/plain;charset=utf-16", "text/plain;charset=utf-8", false},
        {"text/plain;format=flowed", "text/plain;charset=utf-8", true},
        {"text/html", "text/plain", false},
        {"application/x-quarlo-Qdrg", "application/x-quarlo-Qdrg", true},
        {"application/x-quarlo-Qdrg", "application/x-quarlo-qdrg", true},
        {"application/x-quarlo-Qdrg", "application/x-quarlo-Qdr", false},
        {"", "text/plain", false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " | " + row.b);
        EXPECT_EQ(SameFlavorType(row.a, row.b), row.same);
        EXPECT_EQ(SameFlavorType(row.b, row.a), row.same);
    }
}

TEST(QelInterchangeFormats, ReadsIncomingTextAsUtf8OrWindows1252)
{
    // Plain ASCII, UTF-8 with and without a byte order mark, Windows-1252 bytes (which are
    // not valid UTF-8), marked text with a bad sequence, line ends, and the empty cases.
    struct SRow {
        // Literals are split where a letter after a hex escape is itself a hex digit; otherwise
        // the "caf" after \xBF would be read as part of the escape.
        const char* name;
        std::string in;
        std::string out;
    } rows[] = {
        {"ascii", "abc", "abc"},
        {"utf-8", "caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"utf-8 with mark", "\xEF\xBB\xBF" "caf\xC3\xA9", "caf\xC3\xA9"},
        {"mark only", "\xEF\xBB\xBF", ""},
        {"empty", "", ""},
        {"windows-1252", "caf\xE9 \x80 \x93q\x94", "caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D"},
        {"windows-1252 line ends", "a\xE9\r\nb\nc", "a\xC3\xA9\rb\rc"},
        {"marked with bad byte", "\xEF\xBB\xBF" "a\xFF" "b", "a\xEF\xBF\xBD" "b"},
        {"utf-8 line ends", "one\r\ntwo\nthree\rfour", "one\rtwo\rthree\rfour"},
        {"mark inside is text", "a\xEF\xBB\xBF", "a\xEF\xBB\xBF"},
    };
    // A leading mark settles the encoding, so a bad FF after it becomes U+FFFD. Without a mark,
    // one invalid byte makes the whole text Windows-1252, where 80 is the euro sign.
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TextFromPlatform(row.in), row.out);
    }
}

TEST(QelInterchangeFormats, WritesOutgoingTextAsUtf8WithLineFeeds)
{
    struct SRow {
        const char* name;
        std::string in;
        std::string out;
    } rows[] = {
        {"empty", "", ""},
        {"lines", "a\rb\r\nc\nd\r", "a\nb\nc\nd\n"},
        {"utf-8 kept", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"invalid bytes replaced", "a\xE9z", "a\xEF\xBF\xBDz"},
        {"cut sequence at end", "a\xE2\x82", "a\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    // The cut sequence E2 82 yields two replacement characters, one for each byte, while the z
    // after E9 is kept because it is no continuation byte.
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TextToPlatform(row.in), row.out);
    }
}

TEST(QelInterchangeFormats, TextSurvivesTheRoundTripThroughThePlatform)
{
    // Only bare carriage returns are used here, because a line feed would come back as a carriage
    // return and the texts would differ.
    const std::string text = "Name\tHeight\r\xC3\x89milie\t1,62\r";
    EXPECT_EQ(TextFromPlatform(TextToPlatform(text)), text);
}
