/*
 * Runs the text helpers over tables of UTF-8 strings and compares their results with exact bytes,
 * numbers or truth values. The edit helpers change a string in place, so most of them go through
 * ExpectEdits, which hands a fresh copy to the operation for each row. Tests whose results may
 * hang on collation, case or number punctuation first build a qel_CPinnedLocale and keep it in
 * scope while they call the helpers. Positions and counts are given in characters, and ill-formed
 * bytes appear among the inputs to fix how they are treated.
 */
#include "qel_UTextUtilities.h"

#include "qel_PinnedLocale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace qel_UTextUtilities;

namespace {

// A text operation applied in place, for tables of (input, expected) rows.
template <typename Operation>
void ExpectEdits(const char* what, Operation operation,
                 std::initializer_list<std::pair<std::string, std::string>> rows)
{
    for (const auto& [input, expected] : rows) {
        SCOPED_TRACE(std::string(what) + " of '" + input + "'");
        // The rows of an initializer list are const, so the operation needs a copy of its own. The
        // trace above still shows the input after the edit.
        std::string text = input;
        operation(text);
        EXPECT_EQ(text, expected);
    }
}

} // namespace

// Comparison with the built-in collation pinned: case ignored or not, the code-point
// order without the collation, prefixes, accented letters (Latin-1 and beyond), and
// ill-formed bytes, which compare as U+FFFD instead of being equal to every text.
TEST(QelTextUtilities, CompareStrings)
{
    qel_CPinnedLocale pinned;
    struct SRow {
        const char* a;
        const char* b;
        uint32_t options;
        int32_t expected;
    };
    const uint32_t both = kCompareLocalized | kCompareIgnoreCase;
    // Without the collation the code points decide: 'a' (0x61) is above 'B' (0x42), so "apple"
    // against "Banana" gives 1, while the collation gives -1. The bytes FF and FE both count as
    // U+FFFD, which makes those two texts equal and puts them after "ab".
    const SRow rows[] = {
        {"apple", "APPLE", both, 0},
        {"apple", "APPLE", kCompareLocalized, 1},
        {"apple", "APPLE", kCompareIgnoreCase, 0},
        {"apple", "APPLE", 0, 1},
        {"apple", "Banana", both, -1},
        {"apple", "Banana", 0, 1},
        {"ab", "abc", both, -1},
        {"", "", both, 0},
        {"\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\x89", both, 0},
        {"\xC5\x92uvre", "\xC5\x93UVRE", both, 0},
        {"\xD0\x90", "\xD0\xB0", kCompareIgnoreCase, 0},
        {"a\xFF", "a\xFE", both, 0},
        {"a\xFF", "ab", both, 1},
        {"a\xFF", "a", both, 1},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " / " + row.b);
        EXPECT_EQ(CompareStrings(row.a, row.b, row.options), row.expected);
        // Swapping the arguments must negate the result, or a sort built on the comparison would
        // have no consistent order. This also fixes the results as exactly -1, 0 and 1.
        EXPECT_EQ(CompareStrings(row.b, row.a, row.options), -row.expected);
    }
    EXPECT_EQ(CompareLocalized("a", "B"), 1);
    // The literal is split before the "e" because a hex escape takes in all hex digits that
    // follow: "\x9Fe" would be read as one escape. The sharp s is the same character on both
    // sides, so the match needs no expansion to "SS".
    EXPECT_TRUE(StringEqualNoCase("Stra\xC3\x9F" "e", "STRA\xC3\x9F" "E"));
    EXPECT_TRUE(StringLessNoCase("apple", "Banana"));
    // Texts that differ in case alone are equal here, so neither is less than the other, as a
    // strict ordering for sorting requires.
    EXPECT_FALSE(StringLessNoCase("APPLE", "apple"));
    EXPECT_TRUE(TextIdentical("\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"));
    EXPECT_FALSE(TextIdentical("\xC3\xA9t\xC3\xA9", "\xC3\x89t\xC3\xA9"));
}

TEST(QelTextUtilities, NumericAwareOrderInBothPunctuations)
{
    {
        // The inner block destroys this pin before the second one, with other punctuation, is
        // built.
        qel_CPinnedLocale pinned;
        std::vector<std::string> texts = {"apple", "10", "2", "Banana", "-1", "b", "2.5", "1e1"};
        std::stable_sort(texts.begin(), texts.end(), StringLessNumericAware);
        // Numbers come before words and go by value, so "2.5" precedes "10". "10" and "1e1" are
        // both worth ten, and a stable sort leaves such a tie in input order. "b" precedes
        // "Banana" as its prefix once case is ignored.
        EXPECT_EQ(texts, (std::vector<std::string>{"-1", "2", "2.5", "10", "1e1", "apple", "b", "Banana"}));
    }
    // With a decimal comma and a grouping point, "2,5" is two and a half and "1.000" is one
    // thousand, so it sorts after "3". Read with a decimal point it would be 1 and come first.
    qel_CPinnedLocale pinned(U',', U'.');
    std::vector<std::string> texts = {"3", "2,5", "x", "1.000"};
    std::stable_sort(texts.begin(), texts.end(), StringLessNumericAware);
    EXPECT_EQ(texts, (std::vector<std::string>{"2,5", "3", "1.000", "x"}));
}

TEST(QelTextUtilities, CaseAndCharacters)
{
    qel_CPinnedLocale pinned;
    // The sharp s is already lowercase and stays, and the lone byte FF passes through unchanged
    // rather than being replaced by U+FFFD.
    ExpectEdits("LowercaseString", LowercaseString,
                {{"\xC3\x89T\xC3\x89 Stra\xC3\x9F" "e \xFF", "\xC3\xA9t\xC3\xA9 stra\xC3\x9F" "e \xFF"}, {"", ""}});
    ExpectEdits("UppercaseString", UppercaseString,
                {{"\xC3\xA9t\xC3\xA9 \xCF\x89", "\xC3\x89T\xC3\x89 \xCE\xA9"}, {"", ""}});

    // The letters that may begin a name, at each edge of the table.
    struct SLetter {
        char32_t c;
        bool letter;
    };
    // The false rows next to true ones catch a range that is one too wide: '@' and '[' enclose the
    // capitals, and 0xD7 and 0xF7 are signs amid the accented letters. Being a letter in Unicode
    // is not enough, as 0x0100 and 0x03B1 show.
    const SLetter letters[] = {
        {U'A', true},    {U'z', true},    {U'@', false},   {U'[', false},  {U'0', false},
        {0x00BF, false}, {0x00C0, true},  {0x00CF, true},  {0x00D0, false}, {0x00D1, true},
        {0x00D7, false}, {0x00DD, true},  {0x00DE, false}, {0x00DF, true},  {0x00F0, false},
        {0x00F7, false}, {0x00FD, true},  {0x00FE, false}, {0x00FF, true},  {0x0152, true},
        {0x0153, true},  {0x0178, true},  {0x0100, false}, {0x03B1, false},
    };
    for (const SLetter& row : letters)
        EXPECT_EQ(IsLetterChar(row.c), row.letter) << std::hex << static_cast<uint32_t>(row.c);

    // The row type is reused, so "letter" here means printable. Both control ranges are probed at
    // their edges: 0x1F and 0x7F are out, 0x9F is out, and 0xA0 is in again.
    const SLetter printable[] = {{U' ', true}, {U'~', true}, {0x1F, false}, {0x7F, false},
                                 {0x85, false}, {0x9F, false}, {0xA0, true}, {0x20AC, true}};
    for (const SLetter& row : printable)
        EXPECT_EQ(IsPrintableChar(row.c), row.letter) << std::hex << static_cast<uint32_t>(row.c);

    // U+0085 goes as a whole character, both its bytes C2 85, whereas the ill-formed FF is kept.
    ExpectEdits("RemoveUnprintable", RemoveUnprintable,
                {{"a\x01" "b\x7F\xC2\x85" "c\xFF\xE2\x82\xAC", "abc\xFF\xE2\x82\xAC"}, {"", ""}});
    // A lone C2 is the first byte of the searched character but not a match, so it must stay.
    ExpectEdits("ReplaceChar", [](std::string& t) { ReplaceChar(t, 0x00B7, U'-'); },
                {{"a\xC2\xB7" "b\xC2\xB7", "a-b-"}, {"\xC2", "\xC2"}});
    // The replacement is longer than what it replaces: "ete" grows from three bytes to five, and
    // the second "e" must still be found.
    ExpectEdits("ReplaceChar", [](std::string& t) { ReplaceChar(t, U'e', 0x00E9); }, {{"ete", "\xC3\xA9t\xC3\xA9"}});
}

// Positions are characters: every row has multi-byte letters before the match, so a byte
// position would differ. Start at the end, past it, negative; empty needle; case folding
// that changes byte lengths (I with dot above folds to a one-byte i).
TEST(QelTextUtilities, FindSubstringCountsCharacters)
{
    qel_CPinnedLocale pinned;
    struct SRow {
        const char* name;
        std::string text;
        std::string needle;
        int32_t start;
        int32_t exact;
        int32_t noCase;
    };
    // In the first row "w" is character 6 but byte 7, because the accented e takes two bytes. In
    // the row whose fold changes length, the match is character 9 but byte 10 of the original
    // text.
    const SRow rows[] = {
        {"after accents", "h\xC3\xA9llo w\xC3\xB6rld", "w\xC3\xB6", 0, 6, 6},
        {"case differs", "h\xC3\xA9LLo", "ll", 0, -1, 2},
        {"from a start", "abcabc", "bc", 2, 4, 4},
        {"start at the match", "abcabc", "bc", 4, 4, 4},
        {"start past the match", "abcabc", "bc", 5, -1, -1},
        {"start at the end", "abc", "c", 3, -1, -1},
        {"start far past", "abc", "c", 99, -1, -1},
        {"negative start", "abc", "a", -1, -1, -1},
        {"empty needle", "abc", "", 0, -1, -1},
        {"empty text", "", "a", 0, -1, -1},
        {"accented capitals", "x\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9", 0, -1, 1},
        {"fold changes length", "\xC4\xB0stanbul \xC4\xB0zmir", "izmir", 0, -1, 9},
        {"needle longer than rest", "ab", "abc", 0, -1, -1},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FindSubstring(row.text, row.needle, row.start), row.exact);
        EXPECT_EQ(FindSubstringNoCase(row.text, row.needle, row.start), row.noCase);
    }
    // An empty needle counts as contained, even in an empty text, although FindSubstring returns
    // -1 for it. The two answers must not be derived from each other without that special case.
    EXPECT_TRUE(ContainsSubstring("", ""));
    EXPECT_TRUE(ContainsSubstring("abc", ""));
    EXPECT_FALSE(ContainsSubstring("", "a"));
    EXPECT_FALSE(ContainsSubstring("abc", "B"));
    EXPECT_TRUE(ContainsSubstringNoCase("abc", "B"));
    EXPECT_TRUE(ContainsSubstringNoCase("\xC3\x89T\xC3\x89", "\xC3\xA9t"));
}

TEST(QelTextUtilities, ReplacingAndPositions)
{
    qel_CPinnedLocale pinned;
    // Start 1 and count 3 cover the accented e and both l's, which are four bytes. A range that
    // runs past the end is cut short, so "h" only gains the new text.
    ExpectEdits("ReplaceRange", [](std::string& t) { ReplaceRange(t, 1, 3, "EY"); },
                {{"h\xC3\xA9llo", "hEYo"}, {"h", "hEY"}, {"", "EY"}});
    ExpectEdits("ReplaceRange past the end", [](std::string& t) { ReplaceRange(t, 9, 2, "!"); }, {{"abc", "abc!"}});
    // A negative start acts as the front and a negative count as 0, so the text is inserted and
    // nothing is removed.
    ExpectEdits("ReplaceRange negative", [](std::string& t) { ReplaceRange(t, -2, -1, "<"); }, {{"abc", "<abc"}});

    // The search ignores case, so the capital X is replaced as well.
    ExpectEdits("ReplaceAllSubstrings x by yy", [](std::string& t) { ReplaceAllSubstrings(t, "x", "yy"); },
                {{"aXbxc", "ayybyyc"}, {"", ""}, {"xxx", "yyyyyy"}});
    // The replacement contains the searched text. The search must go on after what it inserted, or
    // it would never end.
    ExpectEdits("ReplaceAllSubstrings x by xx", [](std::string& t) { ReplaceAllSubstrings(t, "x", "xx"); },
                {{"aXbxc", "axxbxxc"}});
    ExpectEdits("ReplaceAllSubstrings empty find", [](std::string& t) { ReplaceAllSubstrings(t, "", "z"); },
                {{"abc", "abc"}});
    ExpectEdits("ReplaceAllSubstrings accents", [](std::string& t) { ReplaceAllSubstrings(t, "\xC3\xA9", "e"); },
                {{"\xC3\x89t\xC3\xA9", "ete"}});
    // The match covers the two bytes of the capital, not one byte of the folded copy.
    ExpectEdits("ReplaceAllSubstrings length-changing fold", [](std::string& t) { ReplaceAllSubstrings(t, "i", "-"); },
                {{"x\xC4\xB0x\xC4\xB0", "x-x-"}});

    struct SMiddle {
        std::string text;
        int32_t start;
        int32_t count;
        std::string expected;
    };
    // A start too near the end is pulled back until count characters fit: in "hello", start 3 with
    // count 5 becomes 0 and gives the whole word, and INT32_MAX with count 2 becomes 3 and gives
    // "lo". Adding a count to INT32_MAX would overflow, so the limit has to be found by
    // subtracting.
    const SMiddle middles[] = {
        {"hello", 1, 3, "ell"},  {"hello", 3, 5, "hello"}, {"hello", 0, 0, ""},
        {"h\xC3\xA4" "agen", 1, 2, "\xC3\xA4" "a"}, {"hello", 2, -1, ""}, {"hello", INT32_MAX, 2, "lo"},
    };
    for (const SMiddle& row : middles) {
        SCOPED_TRACE(row.text + " " + std::to_string(row.start) + " " + std::to_string(row.count));
        std::string text = row.text;
        MiddleChars(text, row.start, row.count);
        EXPECT_EQ(text, row.expected);
    }
    ExpectEdits("KeepFirstChars 2", [](std::string& t) { KeepFirstChars(t, 2); },
                {{"h\xC3\xA4" "agen", "h\xC3\xA4"}, {"a", "a"}, {"", ""}});
    // A negative count keeps nothing, just as 0 would.
    ExpectEdits("KeepFirstChars -1", [](std::string& t) { KeepFirstChars(t, -1); }, {{"abc", ""}});
    ExpectEdits("KeepLastChars 2", [](std::string& t) { KeepLastChars(t, 2); },
                {{"hag\xC3\xA4", "g\xC3\xA4"}, {"a", "a"}, {"", ""}});
    ExpectEdits("KeepLastChars -1", [](std::string& t) { KeepLastChars(t, -1); }, {{"abc", ""}});
}

TEST(QelTextUtilities, Cleaning)
{
    // The no-break space C2 A0 is not trimmed.
    ExpectEdits("TrimWhitespace", TrimWhitespace,
                {{"  a b \t\n", "a b"}, {" \t ", ""}, {"", ""}, {"x", "x"}, {"\xC2\xA0x", "\xC2\xA0x"}});
    // A leading run is dropped, and any other run shrinks to its first character: blank, blank,
    // tab, blank becomes one blank, and two tabs at the end leave one tab.
    ExpectEdits("CollapseWhitespace", CollapseWhitespace,
                {{"  a  \t b\t\t", "a b\t"}, {"a\n\nb", "a\nb"}, {"   ", ""}, {"", ""}});
    // Quotes go only as a pair. A single quote character is both first and last, yet it stays
    // because one character cannot be two quotes.
    ExpectEdits("StripQuotes", [](std::string& t) { StripQuotes(t, U'"'); },
                {{"\"abc\"", "abc"}, {"\"\"", ""}, {"\"", "\""}, {"\"abc", "\"abc"}, {"abc\"", "abc\""},
                 {"\"\xC3\xA9\"", "\xC3\xA9"}});
    // The same character must stand at both ends, so an opening guillemet closed by its mirror
    // image is left alone.
    ExpectEdits("StripQuotes guillemet", [](std::string& t) { StripQuotes(t, 0x00AB); },
                {{"\xC2\xAB" "a\xC2\xAB", "a"}, {"\xC2\xAB", "\xC2\xAB"}, {"\xC2\xAB\xC2\xBB", "\xC2\xAB\xC2\xBB"}});
    // CR LF and a lone LF each become one CR, while LF CR is two line ends. Tabs stay, other
    // control characters such as 01 and U+0085 are removed, and a CR at the very end has no
    // following character to look at.
    ExpectEdits("NormalizeLineEnds", NormalizeLineEnds,
                {{"a\r\nb\nc\rd\te\x01" "f\xC2\x85g\xFF", "a\rb\rc\rd\tefg\xFF"},
                 {"\r\n\r\n", "\r\r"},
                 {"x\r", "x\r"},
                 {"\n\r", "\r\r"}});
}

TEST(QelTextUtilities, IncrementNameSuffix)
{
    // A name without a number counts as the first, so its successor gets 2. Leading zeros keep
    // their width ("Case09" to "Case10"), and a carry may add a digit ("x99" to "x100"). The long
    // run of nines exceeds a 64-bit integer, so the digits cannot go through one.
    ExpectEdits("IncrementNameSuffix", [](std::string& t) { IncrementNameSuffix(t, ""); },
                {{"Attribute", "Attribute2"},
                 {"Attribute2", "Attribute3"},
                 {"Case09", "Case10"},
                 {"x99", "x100"},
                 {"Box 7", "Box 8"},
                 {"99", "100"},
                 {"", "2"},
                 {"a99999999999999999999", "a100000000000000000000"},
                 {"v0", "v1"}});
    // The separator is added only along with a first number: "Attr_2" becomes "Attr_3" without a
    // second underscore.
    ExpectEdits("IncrementNameSuffix with separator", [](std::string& t) { IncrementNameSuffix(t, "_"); },
                {{"Attr", "Attr_2"}, {"Attr_2", "Attr_3"}});
}
