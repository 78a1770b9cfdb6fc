#include "qel_UPercentEncoding.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace qel_UPercentEncoding;

namespace {

// A plain model: the bytes each set lets through, written out.
const std::string kWord = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789*-.@_";

std::string ModelEncode(unsigned char byte, uint32_t rules)
{
    std::string passes;
    if ((rules & (kWordSet | kPlusSet | kPathSet)) != 0)
        passes = kWord;
    if ((rules & (kPlusSet | kPathSet)) != 0)
        passes += '+';
    if ((rules & kPathSet) != 0)
        passes += '/';
    if ((rules & kFormSpaces) != 0) {
        if (byte == ' ')
            return "+";
        if (byte == '+')
            return "%2B";
    }
    if (byte != 0 && passes.find(static_cast<char>(byte)) != std::string::npos)
        return std::string(1, static_cast<char>(byte));
    char escaped[4];
    std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
    return escaped;
}

} // namespace

// Every byte but zero under every combination of the four rule bits (and one bit above
// them, which changes nothing), against the model; the predicted length matches.
TEST(QelPercentEncoding, EncodesEveryByteUnderEveryRule)
{
    for (uint32_t rules = 0; rules < 32; ++rules) {
        for (unsigned byte = 1; byte < 256; ++byte) {
            SCOPED_TRACE("rules " + std::to_string(rules) + ", byte " + std::to_string(byte));
            const std::string text(1, static_cast<char>(byte));
            std::string out;
            PercentEncode(text, out, rules);
            EXPECT_EQ(out, ModelEncode(static_cast<unsigned char>(byte), rules & 15));
            EXPECT_EQ(EncodedLength(text, rules), out.size());
        }
    }
}

// Whole texts: the output is appended to, the text ends at its first zero byte, and the
// space depends on the form bit.
TEST(QelPercentEncoding, AppendsTheTextUpToItsFirstZeroByte)
{
    struct Row {
        const char* name;
        std::string text;
        uint32_t rules;
        const char* expected;
    };
    using namespace std::string_literals;
    const Row rows[] = {
        {"path rules escape the space", "a b/c", kPathSet, "prefix:a%20b/c"},
        {"form rules write it as a plus", "a b/c", kFormRules, "prefix:a+b/c"},
        {"form rules escape a plus", "1+1=2", kFormRules, "prefix:1%2B1%3D2"},
        {"path rules keep a plus", "1+1=2", kPathSet, "prefix:1+1%3D2"},
        {"word rules escape plus and slash", "a+b/c", kWordSet, "prefix:a%2Bb%2Fc"},
        {"stops at a zero byte", "ab\0cd"s, kFormRules, "prefix:ab"},
        {"zero byte first", "\0cd"s, kFormRules, "prefix:"},
        {"empty", "", kFormRules, "prefix:"},
        {"UTF-8 byte by byte", "\xC3\xA9t\xC3\xA9", kFormRules, "prefix:%C3%A9t%C3%A9"},
        {"control bytes and DEL", "\t\r\n\x7F", kFormRules, "prefix:%09%0D%0A%7F"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string out = "prefix:";
        PercentEncode(row.text, out, row.rules);
        EXPECT_EQ(out, row.expected);
        EXPECT_EQ(EncodedLength(row.text, row.rules), out.size() - 7);
    }
}
