/*
 * Checks conversions between UTF-8, UTF-16, Mac OS Roman and Windows-1252, the reading of other
 * character sets by name, and the form in which text is stored. Many of the functions return a
 * bool, and what a false leaves in the string depends on the call: converted text, nothing or the
 * old text. ConvertForeignPlatformText also depends on the source platform, state shared between
 * calls that SetSourcePlatform changes. For storing, ChooseStoredForm comes first, and its answer
 * goes to both AppendStored and StoredLength.
 */
#include "qel_UTextEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel_UTextEncoding;

namespace {

class SourcePlatform : public ::testing::Test {
protected:
    void Use(qel_FourCC code) { SetSourcePlatform(mPrevious, code); }
    void TearDown() override { RestoreSourcePlatform(mPrevious); }

private:
    qel_FourCC mPrevious = kOwnPlatform;
};

// Takes its own copy because the conversion works in place, and drops the bool, so it suits checks
// of the text alone. The current source platform decides how high bytes are read.
qel_CString Converted(qel_CString text)
{
    ConvertForeignPlatformText(text);
    return text;
}

} // namespace

// Every byte of both 8-bit sets: decoding gives one valid UTF-8 character, and encoding
// that character gives the byte back. ASCII maps to itself.
TEST(QelTextEncoding, EveryByteOfBothSetsRoundTrips)
{
    for (const ETextEncoding set : {ETextEncoding::kMacRoman, ETextEncoding::kWindowsLatin1}) {
        for (int b = 1; b < 256; ++b) {
            SCOPED_TRACE(std::to_string(static_cast<uint32_t>(set)) + " byte " + std::to_string(b));
            qel_CString text(1, static_cast<char>(b));
            // The result is not checked, as it is false for bytes that Windows-1252 leaves
            // unassigned, such as 0x81; these still become a character, here C2 81, and must come
            // back as the same byte.
            EncodingToUTF8(text, set);
            ASSERT_TRUE(IsValidUTF8(text));
            EXPECT_EQ(b < 0x80, text.size() == 1);
            ASSERT_TRUE(UTF8ToEncoding(text, set));
            EXPECT_EQ(text, std::string(1, static_cast<char>(b)));
        }
    }
}

TEST(QelTextEncoding, KnownCharactersOfBothSets)
{
    struct Row {
        ETextEncoding set;
        unsigned char byte;
        const char* utf8;
        // What EncodingToUTF8 returns: false for an unassigned byte, which still turns into the
        // control character of the same number, 0x9D into U+009D.
        bool exact;
    };
    const Row rows[] = {
        {ETextEncoding::kMacRoman, 0x8E, "\xC3\xA9", true},        // e acute
        {ETextEncoding::kMacRoman, 0xA1, "\xC2\xB0", true},        // degree sign
        {ETextEncoding::kMacRoman, 0xC9, "\xE2\x80\xA6", true},    // ellipsis
        {ETextEncoding::kMacRoman, 0xCA, "\xC2\xA0", true},        // no-break space
        {ETextEncoding::kMacRoman, 0xDB, "\xE2\x82\xAC", true},    // euro sign
        {ETextEncoding::kMacRoman, 0xF0, "\xEF\xA3\xBF", true},    // private-use logo
        {ETextEncoding::kMacRoman, 0xFF, "\xCB\x87", true},        // caron
        {ETextEncoding::kWindowsLatin1, 0x80, "\xE2\x82\xAC", true}, // euro sign
        {ETextEncoding::kWindowsLatin1, 0x8A, "\xC5\xA0", true},   // S caron
        {ETextEncoding::kWindowsLatin1, 0x9F, "\xC5\xB8", true},   // Y diaeresis
        {ETextEncoding::kWindowsLatin1, 0xBD, "\xC2\xBD", true},   // one half
        {ETextEncoding::kWindowsLatin1, 0x81, "\xC2\x81", false},  // unassigned
        {ETextEncoding::kWindowsLatin1, 0x9D, "\xC2\x9D", false},  // unassigned
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.byte);
        qel_CString text(1, static_cast<char>(row.byte));
        EXPECT_EQ(EncodingToUTF8(text, row.set), row.exact);
        EXPECT_EQ(text, row.utf8);
    }
    qel_CString text("x");
    EXPECT_FALSE(EncodingToUTF8(text, ETextEncoding::kUnicodeUTF8));
}

TEST_F(SourcePlatform, SetAndRestore)
{
    EXPECT_EQ(GetSourcePlatform(), kOwnPlatform);
    Use(kMacPlatform);
    EXPECT_FALSE(IsReadingWindowsDocument());
    EXPECT_FALSE(HasHighCharactersFromWindows("\xE9", 1));
    qel_FourCC previous = 0;
    SetSourcePlatform(previous, kWindowsPlatform);
    EXPECT_EQ(previous, kMacPlatform);
    EXPECT_TRUE(IsReadingWindowsDocument());
    // The second argument limits how many bytes are looked at: with 1 only the "a" is seen, with 0
    // nothing.
    EXPECT_TRUE(HasHighCharactersFromWindows("a\xE9", 2));
    EXPECT_FALSE(HasHighCharactersFromWindows("a\xE9", 1));
    EXPECT_FALSE(HasHighCharactersFromWindows("a\xE9", 0));
    // Goes back by one change, to the Mac platform that was set before Windows, not to
    // kOwnPlatform.
    RestoreSourcePlatform(previous);
    EXPECT_EQ(GetSourcePlatform(), kMacPlatform);
}

TEST_F(SourcePlatform, ForeignTextBecomesUTF8WithCRLineEnds)
{
    Use(kWindowsPlatform);
    qel_CString text("caf\xE9");
    EXPECT_TRUE(ConvertForeignPlatformText(text));
    EXPECT_EQ(text, "caf\xC3\xA9");
    text = "\x81";
    EXPECT_FALSE(ConvertForeignPlatformText(text));

    // Line ends: CR LF CR LF gives CR CR, LF alone CR, a final CR stays.
    EXPECT_EQ(Converted("a\r\n\r\nb"), "a\r\rb");
    EXPECT_EQ(Converted("a\nb\n\n"), "a\rb\r\r");
    EXPECT_EQ(Converted("a\r"), "a\r");
    EXPECT_EQ(Converted("\n\r\n"), "\r\r");

    Use(kMacPlatform);
    EXPECT_EQ(Converted("caf\x8E"), "caf\xC3\xA9");
    EXPECT_EQ(Converted("a\r\nb"), "a\rb");
}

// UTF-8 checking: each maximal invalid run becomes one U+FFFD; valid text passes as is.
TEST(QelTextEncoding, UTF8IsCheckedAndRepaired)
{
    const std::string fffd = "\xEF\xBF\xBD";
    struct Row {
        const char* name;
        std::string in;
        std::string out;
    };
    // A byte that cannot follow the one before it starts a new run: 80 is not allowed after E0, so
    // E0 80 AF gives three marks, while E2 82 is a proper beginning cut short and gives one.
    // Literals such as "a\x80" "b" are split because the hex escape would otherwise take in the b.
    const Row rows[] = {
        {"valid, all lengths", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"lone continuation", "a\x80" "b", "a" + fffd + "b"},
        {"overlong", "\xC0\xAF", fffd + fffd},
        {"overlong three-byte", "\xE0\x80\xAF", fffd + fffd + fffd},
        {"surrogate", "\xED\xA0\x80", fffd + fffd + fffd},
        {"past U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
        {"cut at the end", "ab\xE2\x82", "ab" + fffd},
        {"cut by ASCII", "\xF0\x9F" "a", fffd + "a"},
        {"line ends", "a\r\nb\nc", "a\rb\rc"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CString text(row.in);
        // Compared with row.in, since the call changes text. The result tells whether the input
        // was valid; turning line ends into CR does not make it false.
        EXPECT_EQ(ConvertUTF8ToPlatformText(text), IsValidUTF8(row.in));
        EXPECT_EQ(text, row.out);
        EXPECT_TRUE(IsValidUTF8(text));
    }
}

TEST(QelTextEncoding, UTF8ToEightBitSets)
{
    qel_CString ascii("plain");
    EXPECT_TRUE(UTF8ToMacRoman(ascii));
    EXPECT_EQ(ascii, "plain");

    qel_CString text("\xC3\xA9\xE2\x80\xA6");
    EXPECT_TRUE(UTF8ToMacRoman(text));
    EXPECT_EQ(text, "\x8E\xC9");

    qel_CString ideograph("a\xE4\xB8\xAD");
    // The input is valid, but the set lacks the character: the call fails and empties the string,
    // so the original is gone.
    EXPECT_FALSE(UTF8ToMacRoman(ideograph));
    EXPECT_TRUE(ideograph.empty());

    qel_CString invalid("a\xFF");
    // Input that is not UTF-8 fails too, but is left as it was.
    EXPECT_FALSE(UTF8ToEncoding(invalid, ETextEncoding::kWindowsLatin1));
    EXPECT_EQ(invalid, "a\xFF");

    qel_CString same("\xC3\xA9");
    EXPECT_TRUE(UTF8ToEncoding(same, ETextEncoding::kUnicodeUTF8));
    EXPECT_EQ(same, "\xC3\xA9");

    qel_CString wide("a\xF0\x9F\x98\x80");
    EXPECT_TRUE(UTF8ToEncoding(wide, ETextEncoding::kUnicodeUTF16));
    const std::u16string units = u"a\U0001F600";
    // UTF-16 comes as raw bytes in the machine's own byte order, without a byte order mark: one
    // unit for the letter and two for the emoji make 6 bytes.
    EXPECT_EQ(wide, std::string(reinterpret_cast<const char*>(units.data()), units.size() * 2));
}

TEST(QelTextEncoding, UnicodeToEncodings)
{
    const std::u16string text = u"\u00E9\u2026";
    qel_CString out("old");
    // The length counts UTF-16 units, not characters, so the x and emoji below need 3. What out
    // held before is replaced.
    EXPECT_TRUE(UnicodeToMacRoman(text.data(), static_cast<int32_t>(text.size()), out));
    EXPECT_EQ(out, "\x8E\xC9");
    EXPECT_TRUE(UnicodeToEncoding(text.data(), 2, ETextEncoding::kWindowsLatin1, out));
    EXPECT_EQ(out, "\xE9\x85");

    const std::u16string emoji = u"x\U0001F600";
    EXPECT_TRUE(UnicodeToEncoding(emoji.data(), 3, ETextEncoding::kUnicodeUTF8, out));
    EXPECT_EQ(out, "x\xF0\x9F\x98\x80");
    EXPECT_FALSE(UnicodeToEncoding(emoji.data(), 3, ETextEncoding::kMacRoman, out));
    EXPECT_TRUE(out.empty());

    const char16_t lone[] = {u'a', 0xD800, u'b'};
    out = "old";
    EXPECT_FALSE(UnicodeToEncoding(lone, 3, ETextEncoding::kUnicodeUTF8, out));
    EXPECT_TRUE(out.empty());

    out = "kept";
    // With UTF-16 as the target the call returns true yet leaves out as it was, so true here does
    // not mean that out was filled.
    EXPECT_TRUE(UnicodeToEncoding(lone, 3, ETextEncoding::kUnicodeUTF16, out));
    EXPECT_EQ(out, "kept");
}

// The form and size of stored text without writing it: what fits Windows-1252, what needs
// UTF-8, and bytes that are not text.
TEST(QelTextEncoding, StoredFormAndLength)
{
    struct Row {
        const char* name;
        std::string text;
        EStoredForm form;
        std::string stored;
    };
    // U+0081 fits Windows-1252 because the unassigned byte 0x81 stands for it; U+0080 does not,
    // since byte 0x80 is the euro sign. Line ends are stored as CR LF: the row "\r\n\n\r" holds
    // three of them, so 4 bytes become 6.
    const Row rows[] = {
        {"ASCII", "abc", EStoredForm::kWindows1252, "abc"},
        {"Windows-1252", "\xC5\xA0\xE2\x80\x9C", EStoredForm::kWindows1252, "\x8A\x93"},
        {"C1 control of an unassigned byte", "\xC2\x81", EStoredForm::kWindows1252, "\x81"},
        {"other C1 control", "\xC2\x80", EStoredForm::kUTF8, "\xC2\x80"},
        {"Greek", "\xCE\xB1\r", EStoredForm::kUTF8, "\xCE\xB1\r\n"},
        {"line ends", "\r\n\n\r", EStoredForm::kWindows1252, "\r\n\r\n\r\n"},
        {"not UTF-8", "\xC3", EStoredForm::kRawBytes, "\xC3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const EStoredForm form = ChooseStoredForm(row.text);
        EXPECT_EQ(form, row.form);
        std::string out = "x";
        AppendStored(row.text, form, out);
        EXPECT_EQ(out, "x" + row.stored);
        // Must equal the number of bytes AppendStored adds, which leaves out the "x" that was
        // there before.
        EXPECT_EQ(StoredLength(row.text, form), static_cast<int64_t>(row.stored.size()));
    }
}

TEST(QelTextEncoding, CharacterSetsByName)
{
    // Rows: bytes, the name a page gives their set, and the UTF-8 they read as (empty for a
    // name that is refused). Latin-1 and ASCII read as Windows-1252, as browsers read them;
    // other sets through the system's converters, letter case of the name ignored; bytes a
    // set does not define become U+FFFD; UTF-8 and UTF-16 are not read by name, nor a name
    // that carries more than a name.
    struct SRow {
        const char* name;
        std::string bytes;
        const char* charset;
        bool read;
        std::string text;
    };
    // The first three rows spell the same letters in three sets, so a name that picked the wrong
    // set would show. In Shift_JIS, 96 7B is one character although 7B alone is an ASCII byte. A
    // byte that the set lacks does not make the read fail.
    const std::vector<SRow> rows = {
        {"Windows-1251", "\xCC\xEE\xF1", "windows-1251", true, "\xD0\x9C\xD0\xBE\xD1\x81"},
        {"KOI8-R in capitals", "\xED\xCF\xD3", "KOI8-R", true, "\xD0\x9C\xD0\xBE\xD1\x81"},
        {"ISO-8859-5", "\xBC\xDE\xE1", "ISO-8859-5", true, "\xD0\x9C\xD0\xBE\xD1\x81"},
        {"Latin-1 as Windows-1252", "caf\xE9 \x80", "iso-8859-1", true, "caf\xC3\xA9 \xE2\x82\xAC"},
        {"ASCII as Windows-1252", "\x93q\x94", "us-ascii", true, "\xE2\x80\x9Cq\xE2\x80\x9D"},
        {"Mac OS Roman", "\x8E", "macintosh", true, "\xC3\xA9"},
        {"Shift_JIS", "\x93\xFA\x96\x7B", "Shift_JIS", true, "\xE6\x97\xA5\xE6\x9C\xAC"},
        {"a byte the set lacks", "a\x80z", "shift_jis", true, "a\xEF\xBF\xBDz"},
        {"UTF-8 by name", "caf\xE9", "utf-8", false, ""},
        {"UTF-16 by name", "ab", "UTF-16", false, ""},
        {"an unknown set", "abc", "x-no-such-set", false, ""},
        {"a conversion suffix", "abc", "koi8-r//TRANSLIT", false, ""},
        {"empty", "abc", "", false, ""},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::string out = "untouched";
        EXPECT_EQ(qel_UTextEncoding::CharsetToUTF8(row.bytes, row.charset, out), row.read);
        EXPECT_EQ(out, row.read ? row.text : std::string("untouched"));
    }
}
