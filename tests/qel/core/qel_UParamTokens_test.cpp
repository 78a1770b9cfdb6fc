/*
 * Checks the text operations on numbered placeholders such as <1>: finding the next one, finding
 * the highest number, and replacing one number with text or a formatted value. Finding uses its
 * start argument for both input and output, while replacing edits the text in place and returns
 * how many spots it changed. A last test covers copying part of a string with bounds that don't
 * fit it.
 */
#include "qel_UParamTokens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

// Finding placeholders: valid ones, every kind of bracket that is not one, and the start.
TEST(QelParamTokens, FindsThePlaceholderAfterStart)
{
    struct Row {
        const char* name;
        const char* text;
        int32_t from;
        int number;
        int32_t start;
        int32_t length;
    };
    // The length includes both brackets, so <007> gives number 7 and length 5. The number must fit
    // a positive int32: <2147483648> is skipped with its 12 characters, which puts the next match
    // at 12. Searching from the start of a placeholder finds that same one again, so a walk over
    // the text must move past it.
    const Row rows[] = {
        {"simple", "Error Code: <1>", 0, 1, 12, 3},
        {"several digits", "x<12>y", 0, 12, 1, 4},
        {"leading zero", "<007>", 0, 7, 0, 5},
        {"doubled opening bracket", "<<1>", 0, 1, 1, 3},
        {"empty brackets skipped", "<><2>", 0, 2, 2, 3},
        {"zero skipped", "<0> <3>", 0, 3, 4, 3},
        {"non-digit skipped", "<a1> <1a> <4>", 0, 4, 10, 3},
        {"blank skipped", "< 1><5>", 0, 5, 4, 3},
        {"negative skipped", "<-1>", 0, -1, -1, -1},
        {"too large skipped", "<2147483648><2147483647>", 0, 2147483647, 12, 12},
        {"start past the first", "<1> <2>", 1, 2, 4, 3},
        {"start at a placeholder", "<1> <2>", 4, 2, 4, 3},
        {"negative start", "<1>", -5, 1, 0, 3},
        {"start past the end", "<1>", 9, -1, -1, -1},
        {"no closing bracket", "<1", 0, -1, -1, -1},
        {"closing before opening", "1> <", 0, -1, -1, -1},
        {"empty text", "", 0, -1, -1, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int32_t start = row.from;
        int32_t length = 99;
        EXPECT_EQ(FindParamToken(qel_CString(row.text), start, length), row.number);
        EXPECT_EQ(start, row.start);
        EXPECT_EQ(length, row.length);
    }
}

TEST(QelParamTokens, MaxParamToken)
{
    // The result is the highest number, not how many there are. As <0> is no placeholder, 0 can
    // only mean that none was found.
    EXPECT_EQ(MaxParamToken(qel_CString("<1> and <3>")), 3);
    EXPECT_EQ(MaxParamToken(qel_CString("<3><1><2>")), 3);
    EXPECT_EQ(MaxParamToken(qel_CString("no placeholders <> <0> <x>")), 0);
    EXPECT_EQ(MaxParamToken(qel_CString("")), 0);
}

TEST(QelParamTokens, ReplacesEveryMatchingPlaceholderOnce)
{
    struct Row {
        const char* name;
        const char* text;
        int n;
        const char* value;
        const char* result;
        int count;
    };
    // Inserted values are not searched again, so <1> replaced by <1> counts once. A <2> brought in
    // for <1> is an ordinary placeholder to a later call, which makes the order of calls matter.
    const Row rows[] = {
        {"one", "Error Code: <1>", 1, "-43", "Error Code: -43", 1},
        {"none of that number", "Error Code: <1>", 2, "x", "Error Code: <1>", 0},
        {"every one", "<1>+<1>=<2>", 1, "a", "a+a=<2>", 2},
        {"value holding the placeholder", "<1>", 1, "<1>", "<1>", 1},
        {"value holding another", "<1> <2>", 1, "<2>", "<2> <2>", 1},
        {"empty value", "[<1>]", 1, "", "[]", 1},
        {"doubled bracket", "<<1>>", 1, "v", "<v>", 1},
        {"n zero", "<0>", 0, "v", "<0>", 0},
        {"non-ASCII value", "<1> \xC2\xB0", 1, "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9 \xC2\xB0", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CString text(row.text);
        EXPECT_EQ(ReplaceParamToken(text, row.n, qel_CString(row.value)), row.count);
        EXPECT_EQ(text, row.result);
        qel_CString viaCString(row.text);
        EXPECT_EQ(ReplaceParamToken(viaCString, row.n, row.value), row.count);
        EXPECT_EQ(viaCString, row.result);
    }
    qel_CString text("[<1>]");
    // The cast gives the null the type const char*; it acts as an empty value and still counts as
    // a replacement.
    EXPECT_EQ(ReplaceParamToken(text, 1, static_cast<const char*>(nullptr)), 1);
    EXPECT_EQ(text, "[]");
}

TEST(QelParamTokens, FormatsNumbersAsAStreamDoes)
{
    struct Row {
        const char* name;
        double value;
        const char* text;
    };
    // Six significant digits are kept; 0.0001 stays plain, while 0.00001 takes an exponent.
    const Row reals[] = {
        {"third", 1.0 / 3.0, "0.333333"},
        {"integral", 42.0, "42"},
        {"large", 1234567.0, "1.23457e+06"},
        {"small", 0.0001, "0.0001"},
        {"smaller", 0.00001, "1e-05"},
        {"negative", -2.5, "-2.5"},
        {"NaN", std::nan(""), "nan"},
        {"infinity", -std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (const Row& row : reals) {
        SCOPED_TRACE(row.name);
        qel_CString text("v=<1>");
        EXPECT_EQ(ReplaceParamToken(text, 1, row.value), 1);
        EXPECT_EQ(text, std::string("v=") + row.text);
    }
    qel_CString text("<1> <2> <3>");
    EXPECT_EQ(ReplaceParamToken(text, 1, int32_t{-192}), 1);
    // This value needs more than 32 bits, so it shows that the 64-bit argument is not cut.
    EXPECT_EQ(ReplaceParamToken(text, 2, int64_t{-9000000000}), 1);
    EXPECT_EQ(ReplaceParamToken(text, 3, 7), 1);
    EXPECT_EQ(text, "-192 -9000000000 7");
}

TEST(QelParamTokens, CopySubstring)
{
    const qel_CString text("Error Code: <1>");
    qel_CString out("old");
    CopySubstring(text, 6, 4, out);
    EXPECT_EQ(out, "Code");
    CopySubstring(text, 12, 100, out);
    EXPECT_EQ(out, "<1>");
    CopySubstring(text, 0, 0, out);
    EXPECT_EQ(out, "");
    out = "old";
    CopySubstring(text, 15, 1, out);
    EXPECT_EQ(out, "");
    out = "old";
    // A negative start empties the result and is not clipped to 0: length 3 does not give Er.
    CopySubstring(text, -1, 3, out);
    EXPECT_EQ(out, "");
    out = "old";
    CopySubstring(text, 2, -3, out);
    EXPECT_EQ(out, "");
}
