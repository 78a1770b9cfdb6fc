#include "qel_CStringTokenizer.h"

#include "qel_PinnedLocale.h"
#include "qel_UTextUtilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Collects the items a walk visits, stopping after a limit.
class FCollect : public qel_CStringTokenizer::FDoForToken {
public:
    explicit FCollect(size_t limit = 1000) : mLimit(limit) {}
    bool operator()(std::string_view text, size_t start, size_t length) override
    {
        items.emplace_back(text.substr(start, length));
        return items.size() < mLimit;
    }
    std::vector<std::string> items;

private:
    size_t mLimit;
};

using CItems = std::vector<std::string>;

} // namespace

// The three walks over one table: items in a date, empty items at both ends and in the
// middle, an empty text, delimiters only, no delimiters at all, and multi-byte delimiters
// (including one that shares its first byte with a letter of the text).
TEST(QelStringTokenizer, WalksTokensAndFields)
{
    struct SRow {
        const char* name;
        std::string text;
        std::string delimiters;
        CItems tokens;
        CItems fields;
    };
    const SRow rows[] = {
        {"date", "January 1, 2006", ", ", {"January", "1", "2006"}, {"January", "1", "", "2006"}},
        {"empty at the ends", ",a,,b,", ",", {"a", "b"}, {"", "a", "", "b", ""}},
        {"empty text", "", ",", {}, {""}},
        {"delimiters only", ",,,", ",", {}, {"", "", "", ""}},
        {"no delimiter set", "a;b", "", {"a;b"}, {"a;b"}},
        {"multi-byte delimiter", "a\xC2\xB7" "b\xC2\xB7\xC2\xB7" "c", "\xC2\xB7",
         {"a", "b", "c"}, {"a", "b", "", "c"}},
        {"shared first byte", "\xC3\xA8t\xC3\xA9" "x\xC3\xA8", "\xC3\xA9",
         {"\xC3\xA8t", "x\xC3\xA8"}, {"\xC3\xA8t", "x\xC3\xA8"}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_CStringTokenizer tokenizer(row.delimiters);
        FCollect tokens;
        tokenizer.ForEachToken(row.text, tokens);
        EXPECT_EQ(tokens.items, row.tokens);
        FCollect fields;
        tokenizer.ForEachField(row.text, fields);
        EXPECT_EQ(fields.items, row.fields);
        FCollect backwards;
        tokenizer.ForEachFieldFromEnd(row.text, backwards);
        CItems reversed = row.fields;
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(backwards.items, reversed);
    }
}

TEST(QelStringTokenizer, AFalseAnswerStopsEachWalk)
{
    const qel_CStringTokenizer tokenizer(",");
    FCollect tokens(2);
    tokenizer.ForEachToken("a,b,c", tokens);
    EXPECT_EQ(tokens.items, (CItems{"a", "b"}));
    FCollect fields(2);
    tokenizer.ForEachField("a,,c", fields);
    EXPECT_EQ(fields.items, (CItems{"a", ""}));
    FCollect backwards(1);
    tokenizer.ForEachFieldFromEnd("a,b,", backwards);
    EXPECT_EQ(backwards.items, (CItems{""}));
}

// The item functions: counts, case-insensitive matches, and the n-th item of each walk
// for the first, a middle, the last, one past the last and a negative index.
TEST(QelStringTokenizer, ItemFunctions)
{
    using namespace qel_UTextUtilities;
    qel_CPinnedLocale pinned;
    EXPECT_EQ(CountItems(",a,,b,", ","), 2);
    EXPECT_EQ(CountItems("", ","), 0);
    EXPECT_EQ(CountMatchesNoCase("H;h;T", ";", "H"), 2);
    EXPECT_EQ(CountMatchesNoCase("\xC3\x89t\xC3\xA9;\xC3\xA9T\xC3\x89;ete", ";", "\xC3\xA9t\xC3\xA9"), 2);

    struct SRow {
        int32_t n;
        const char* item;
        const char* field;
        const char* fieldFromEnd;
    };
    const SRow rows[] = {
        {0, "a", "", ""}, {1, "b", "a", "b"}, {2, "", "", ""}, {3, "", "b", "a"}, {4, "", "", ""},
        {5, "", "", ""},  {-1, "", "", ""},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.n);
        std::string out = "stale";
        NthItem(",a,,b,", ",", row.n, out);
        EXPECT_EQ(out, row.item);
        out = "stale";
        NthField(",a,,b,", ",", row.n, out);
        EXPECT_EQ(out, row.field);
        out = "stale";
        NthFieldFromEnd(",a,,b,", ",", row.n, out);
        EXPECT_EQ(out, row.fieldFromEnd);
    }
}
