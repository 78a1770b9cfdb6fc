// The import tokenizer: line statistics of the pre-scan, keyword counts, reading through
// the window, and the decoding of the text's bytes.
#include "vl_CImportTokenizer.h"

#include "qel_CMemorySink.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_UTextEncoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

namespace {

std::vector<std::string> Lines(vl_CImportTokenizer& tokenizer)
{
    std::vector<std::string> out;
    vl_CTextToken token;
    for (int32_t i = 0; i < tokenizer.GetUsableLineCount(); ++i) {
        tokenizer.GetLine(i, token);
        out.push_back(token.GetText());
    }
    return out;
}

TEST(VlImportTokenizer, FoldsCarriageReturnLineFeedIntoOneLine)
{
    vl_CImportTokenizer tokenizer(std::string("a\r\nb"), true);
    tokenizer.Prescan();
    ASSERT_EQ(tokenizer.GetUsableLineCount(), 2);
    vl_CTextToken first;
    tokenizer.GetLine(0, first);
    EXPECT_EQ(first.GetText(), "a");
    EXPECT_EQ(first.GetCount(0), 3u);
    EXPECT_EQ(first.GetCount(4), 2u);
    EXPECT_EQ(first.GetCount(1), 1u);
    vl_CTextToken last;
    tokenizer.GetLine(1, last);
    EXPECT_EQ(last.GetText(), "b");
    EXPECT_EQ(last.GetCount(0), 1u) << "a last line without line end counts no end character";
    EXPECT_EQ(tokenizer.GetLongestLine(), 3u);
}

TEST(VlImportTokenizer, SplitsLinesAtEveryKindOfLineEnd)
{
    // Rows: text, folding, the lines expected.
    struct SRow {
        const char* name;
        std::string text;
        bool fold;
        std::vector<std::string> lines;
    };
    const std::vector<SRow> rows = {
        {"empty", "", true, {}},
        {"one line", "x", true, {"x"}},
        {"LF", "x\ny\n", true, {"x", "y"}},
        {"CR", "x\ry\r", true, {"x", "y"}},
        {"CR LF unfolded", "x\r\ny", false, {"x", "", "y"}},
        {"blank lines", "\n\nz", true, {"", "", "z"}},
        {"LF CR is two ends", "x\n\ry", true, {"x", "", "y"}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CImportTokenizer tokenizer(row.text, row.fold);
        tokenizer.Prescan();
        EXPECT_EQ(Lines(tokenizer), row.lines);
    }
}

TEST(VlImportTokenizer, CountsEachCharacterClass)
{
    vl_CImportTokenizer tokenizer(std::string("Ab 1\t-_,\"x,\"\n"), true);
    tokenizer.Prescan();
    vl_CTextToken t;
    tokenizer.GetLine(0, t);
    EXPECT_EQ(t.GetCount(0), 13u);
    EXPECT_EQ(t.GetCount(1), 11u); // the tab and the line end are not printable
    EXPECT_EQ(t.GetCount(2), 3u);  // A b x
    EXPECT_EQ(t.GetCount(3), 1u);
    EXPECT_EQ(t.GetCount(4), 3u);  // blank, tab, line end
    EXPECT_EQ(t.GetCount(5), 1u);
    EXPECT_EQ(t.GetCount(6), 1u);
    EXPECT_EQ(t.GetCount(7), 2u);
    EXPECT_EQ(t.GetCount(8), 2u);
    EXPECT_EQ(t.GetCount(9), 1u) << "the comma after an odd number of quotes is inside them";
    EXPECT_EQ(t.GetCount(12), 0u);
    EXPECT_EQ(t.GetCount(-1), 0u);
}

TEST(VlImportTokenizer, CountsAlignmentWithThePreviousLine)
{
    vl_CImportTokenizer tokenizer(std::string("12  5\n34  6\n7 8\n"), true);
    tokenizer.Prescan();
    vl_CTextToken t;
    tokenizer.GetLine(0, t);
    EXPECT_EQ(t.GetCount(10), 0u);
    EXPECT_EQ(t.GetCount(11), 0u);
    tokenizer.GetLine(1, t);
    EXPECT_EQ(t.GetCount(10), 2u);
    EXPECT_EQ(t.GetCount(11), 3u);
    tokenizer.GetLine(2, t);
    EXPECT_EQ(t.GetCount(10), 0u); // its blank falls under the 4 of "34  6"
    EXPECT_EQ(t.GetCount(11), 1u); // 7 under 3; 8 falls under a blank
}

TEST(VlImportTokenizer, CountersOfALongLineDoNotWrap)
{
    const std::string text(70000, 'x');
    vl_CImportTokenizer tokenizer(text + "\n", true);
    tokenizer.Prescan();
    vl_CTextToken t;
    tokenizer.GetLine(0, t);
    EXPECT_EQ(t.GetCount(0), 70001u);
    EXPECT_EQ(t.GetCount(2), 70000u);
}

// The pre-scan's lines as counting every character one by one gives them: split at CR, LF
// (and CR LF when folding), each character counted with the previous line's character in
// its column and with the quotes seen so far on its line.
struct SModelLine {
    std::string text;
    std::array<uint32_t, vl_CTextToken::kCounterCount> counts{};
};

std::vector<SModelLine> ModelLines(std::string_view text, bool fold)
{
    std::vector<SModelLine> lines;
    std::string_view above;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        const std::string_view line = text.substr(start, end - start);
        vl_CTextToken token;
        bool inQuotes = false;
        for (size_t i = 0; i <= line.size() && start + i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[start + i]);
            inQuotes ^= c == '"';
            token.CountChar(c, i < above.size() ? static_cast<unsigned char>(above[i]) : 0, inQuotes);
        }
        size_t next = end + 1;
        if (end < text.size() && text[end] == '\r' && fold && next < text.size() && text[next] == '\n') {
            token.CountChar('\n', 0, inQuotes);
            ++next;
        }
        SModelLine model{std::string(line), {}};
        for (int32_t k = 0; k < vl_CTextToken::kCounterCount; ++k)
            model.counts[static_cast<size_t>(k)] = token.GetCount(k);
        if (end < text.size() || model.counts[0] > 0)
            lines.push_back(model);
        above = line;
        start = next;
    }
    return lines;
}

// Sets the tokenizer's window to the text less start characters at the front and cut at the
// end, and rewinds to it; answers the text of the window.
std::string_view SetWindow(vl_CImportTokenizer& tokenizer, std::string_view text, int32_t start, int32_t cut)
{
    vl_STextRange range;
    range.start = start;
    range.endCut = cut;
    tokenizer.SetRange(range);
    tokenizer.Rewind();
    return text.substr(static_cast<size_t>(start), text.size() - static_cast<size_t>(start + cut));
}

TEST(VlImportTokenizer, PrescanCountsAsCharacterByCharacter)
{
    // Random texts of letters, digits, blanks, tabs, commas, quotes, hyphens, control
    // characters, two- and three-byte characters and every kind of line end, read whole
    // and through a window, folding and not, with and without a keyword to count (which
    // makes the pre-scan look at every position).
    const std::vector<std::string> pieces = {"a",  "Z",  "7",    "0",      " ",  "  ", "\t", ",",   "\"",
                                             "-",  "_",  "\x01", "\x7F", "\r", "\n", "\r\n", "\xC3\xA9",
                                             "\xE2\x82\xAC", "12", "x,y"};
    std::mt19937 random(7);
    for (int round = 0; round < 400; ++round) {
        std::string text;
        const auto count = std::uniform_int_distribution<int>(0, 40)(random);
        for (int k = 0; k < count; ++k)
            text += pieces[std::uniform_int_distribution<size_t>(0, pieces.size() - 1)(random)];
        const bool fold = round % 2 == 0;
        const bool keyword = round % 3 == 0;
        const bool window = round % 4 >= 2 && text.size() > 4;
        SCOPED_TRACE(testing::Message() << "round " << round << " \"" << text << "\" fold " << fold << " keyword "
                                        << keyword << " window " << window);
        vl_CImportTokenizer tokenizer(text, fold);
        const std::string_view scanned = window ? SetWindow(tokenizer, text, 2, 1) : std::string_view(text);
        if (keyword)
            tokenizer.RegisterKeyword("a,");
        tokenizer.Prescan();
        const std::vector<SModelLine> model = ModelLines(scanned, fold);
        ASSERT_EQ(tokenizer.GetUsableLineCount(), static_cast<int32_t>(model.size()));
        for (size_t i = 0; i < model.size(); ++i) {
            vl_CTextToken token;
            tokenizer.GetLine(static_cast<int32_t>(i), token);
            EXPECT_EQ(token.GetText(), model[i].text) << "line " << i;
            for (int32_t k = 0; k < vl_CTextToken::kCounterCount; ++k)
                EXPECT_EQ(token.GetCount(k), model[i].counts[static_cast<size_t>(k)]) << "line " << i << " counter " << k;
        }
    }
}

TEST(VlImportTokenizer, LargeTextsPrescanInStretchesAsCharacterByCharacter)
{
    // Texts over a megabyte are counted in stretches on several threads: the lines, their
    // counters (those under the line above included, across every stretch's border), the
    // long lines and the keyword counts (of keywords within a line and across line ends)
    // come out as the model counts them, with every
    // kind of line end, folding and not, through a window, and with the text ending with
    // and without a line end; and in the last two rounds with line feeds alone, whose
    // stretches write their lines in place.
    const std::vector<std::string> everyEnd = {"a", "7", " ", "  ", "\t", ",", "\"", "\r", "\n", "\n", "\r\n",
                                               "\xC3\xA9", "12", "x,y", "a,"};
    const std::vector<std::string> feeds = {"a", "7", " ", "  ", "\t", ",", "\"", "\n", "\n", "\xC3\xA9", "12", "x,y", "a,"};
    std::mt19937 random(11);
    for (int round = 0; round < 6; ++round) {
        const std::vector<std::string>& pieces = round < 4 ? everyEnd : feeds;
        std::string text;
        while (text.size() < (size_t{1} << 20) + 70000) {
            text += pieces[std::uniform_int_distribution<size_t>(0, pieces.size() - 1)(random)];
            if (random() % 20000 == 0)
                text += std::string(300 + random() % 400, "a 7,"[random() % 4]);
        }
        if (round % 2 == 1)
            text += "last 1";
        const bool fold = round < 2 || round == 4;
        const bool window = round == 3 || round == 5;
        SCOPED_TRACE(testing::Message() << "round " << round << " fold " << fold << " window " << window);
        vl_CImportTokenizer tokenizer(text, fold);
        const std::string_view scanned = window ? SetWindow(tokenizer, text, 5, 3) : std::string_view(text);
        // Keywords with line ends in them run on over the borders of the stretches, which
        // start after line feeds.
        const std::vector<std::string> keywords = {"a,", "\n\n", "\r\n7", ",\na"};
        for (const std::string& keyword : keywords)
            tokenizer.RegisterKeyword(keyword);
        tokenizer.Prescan();
        for (const std::string& keyword : keywords) {
            uint32_t count = 0;
            for (size_t at = scanned.find(keyword); at != std::string_view::npos; at = scanned.find(keyword, at + 1))
                ++count;
            EXPECT_EQ(tokenizer.GetKeywordCount(keyword), count) << keyword;
        }
        const std::vector<SModelLine> model = ModelLines(scanned, fold);
        ASSERT_EQ(tokenizer.GetUsableLineCount(), static_cast<int32_t>(model.size()));
        int32_t differing = 0;
        uint32_t longest = 0;
        for (size_t i = 0; i < model.size(); ++i) {
            const auto line = static_cast<int32_t>(i);
            differing += tokenizer.GetLineText(line) != model[i].text;
            for (int32_t k = 0; k < vl_CTextToken::kCounterCount; ++k)
                differing += tokenizer.GetLineCount(line, k) != model[i].counts[static_cast<size_t>(k)];
            longest = std::max(longest, model[i].counts[0]);
        }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(tokenizer.GetLongestLine(), longest);
    }
}

// The line starts and quote parities the pre-scan keeps, as the model's lines give them:
// the offset of each line in the text (and, one past the last, where the line after it
// would start), whether its text holds an odd number of quotes, and every counter read at
// once as one at a time reads it. Random texts of quotes, commas, blanks and every kind of
// line end: short ones whole and through a window, folding and not; and texts over a
// megabyte, pre-scanned in stretches on several threads, with quotes in the last byte of
// eight- and sixteen-byte blocks and CR LF split across them (lines of 7, 8, 15 and 16
// characters), two quotes side by side across a block's border (lines of 33), with line
// feeds alone (stretches written in place) and with CR LF. Each line also knows whether
// two of its quotes stand side by side.
TEST(VlImportTokenizer, LinesKeepTheirStartsAndQuoteParity)
{
    struct SCase {
        std::string text;
        bool fold;
        bool window;
    };
    std::vector<SCase> cases;
    const std::vector<std::string> pieces = {"a", "\"", "\"\"", ",", " ", "7", "\r", "\n", "\r\n", "\xC3\xA9"};
    std::mt19937 random(17);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const auto count = std::uniform_int_distribution<int>(0, 30)(random);
        for (int k = 0; k < count; ++k)
            text += pieces[std::uniform_int_distribution<size_t>(0, pieces.size() - 1)(random)];
        cases.push_back({text, round % 2 == 0, round % 3 == 0 && text.size() > 4});
    }
    for (const char* end : {"\n", "\r\n"}) {
        std::string text;
        for (size_t i = 0; text.size() < (size_t{1} << 20) + 50000; ++i) {
            const size_t length = std::array<size_t, 5>{7, 8, 15, 16, 33}[i % 5];
            std::string line(length, 'x');
            line[(i * 5) % length] = ',';
            if (i % 3 == 0)
                line.back() = '"';
            if (i % 7 == 0)
                line.front() = '"';
            if (length == 33 && i % 2 == 0)
                line[15 + (i / 5) % 2] = line[16 + (i / 5) % 2] = '"';
            text += line + end;
        }
        cases.push_back({text, true, false});
        cases.push_back({text, false, true});
    }
    for (size_t c = 0; c < cases.size(); ++c) {
        const SCase& row = cases[c];
        SCOPED_TRACE(testing::Message() << "case " << c << " fold " << row.fold << " window " << row.window
                                        << " size " << row.text.size());
        vl_CImportTokenizer tokenizer(row.text, row.fold);
        const std::string_view scanned =
            row.window ? SetWindow(tokenizer, row.text, 2, 1) : std::string_view(row.text);
        const auto offset = static_cast<int32_t>(scanned.data() - row.text.data());
        tokenizer.Prescan();
        const std::vector<SModelLine> model = ModelLines(scanned, row.fold);
        ASSERT_EQ(tokenizer.GetUsableLineCount(), static_cast<int32_t>(model.size()));
        int32_t differing = 0;
        int32_t start = offset;
        for (size_t i = 0; i < model.size(); ++i) {
            const auto line = static_cast<int32_t>(i);
            const std::string_view text = row.text;
            const bool odd = std::count(model[i].text.begin(), model[i].text.end(), '"') % 2 != 0;
            differing += tokenizer.LineHasOddQuotes(line) != odd;
            differing += tokenizer.LineHasDoubledQuote(line) != (model[i].text.find("\"\"") != std::string::npos);
            differing += tokenizer.GetLineStart(line) != start;
            differing += text.substr(static_cast<size_t>(start), model[i].text.size()) != model[i].text;
            std::array<uint32_t, vl_CTextToken::kCounterCount> counts{};
            tokenizer.GetLineCounters(line, counts);
            differing += counts != model[i].counts;
            // The next line starts after this one's line end, which its counter 0 holds
            // beyond its characters of one byte or more.
            size_t next = static_cast<size_t>(start) + model[i].text.size();
            if (next < scanned.size() + static_cast<size_t>(offset) && (text[next] == '\r' || text[next] == '\n')) {
                if (text[next] == '\r' && row.fold && next + 1 < scanned.size() + static_cast<size_t>(offset) &&
                    text[next + 1] == '\n')
                    ++next;
                ++next;
            }
            start = static_cast<int32_t>(next);
        }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(tokenizer.GetLineStart(tokenizer.GetUsableLineCount()), offset + static_cast<int32_t>(scanned.size()));
        EXPECT_FALSE(tokenizer.LineHasOddQuotes(-1));
        EXPECT_FALSE(tokenizer.LineHasOddQuotes(tokenizer.GetUsableLineCount()));
        EXPECT_FALSE(tokenizer.LineHasDoubledQuote(-1));
        EXPECT_FALSE(tokenizer.LineHasDoubledQuote(tokenizer.GetUsableLineCount()));
        EXPECT_EQ(tokenizer.GetLineStart(tokenizer.GetUsableLineCount() + 1), -1);
    }
}

TEST(VlImportTokenizer, KnowsWhetherTheTextHoldsAQuote)
{
    // Of the whole text, decoded: a quote anywhere (its last byte, before the window), in
    // text converted from UTF-16 and from Windows-1252, and past a megabyte, where the bytes
    // are surveyed in stretches on several threads.
    const std::vector<std::tuple<const char*, std::string, bool>> rows = {
        {"none", "a,b\n1,2\n", false},
        {"empty", "", false},
        {"the last byte", "a,b\n1,\"", true},
        {"the first byte", "\"a\tb\n", true},
        {"UTF-16", std::string("\xFF\xFE" "a\0\"\0\n\0", 8), true},
        {"UTF-16 without", std::string("\xFF\xFE" "a\0,\0\n\0", 8), false},
        {"Windows-1252", "caf\xE9,\"x\"\n", true},
        {"Windows-1252 without", "caf\xE9,x\n", false},
        {"past a megabyte", std::string(1 << 20, 'a') + "\n\"\n", true},
        {"none in a megabyte", std::string(1 << 20, 'a') + "\n,\n", false},
    };
    for (const auto& [name, text, quote] : rows) {
        SCOPED_TRACE(name);
        vl_CImportTokenizer tokenizer(text, true, vl_CImportTokenizer::SInPlace());
        EXPECT_EQ(tokenizer.HasQuotes(), quote);
        vl_CImportTokenizer copied(text, false);
        EXPECT_EQ(copied.HasQuotes(), quote);
    }
    // Before the window too: a read joining quoted lines looks for the closing quote there.
    const std::string text = "x,y\n1,2\n\"";
    vl_CImportTokenizer tokenizer(text, true);
    SetWindow(tokenizer, text, 0, 1);
    EXPECT_TRUE(tokenizer.HasQuotes());
}

TEST(VlImportTokenizer, LinesOfEveryLengthKeepTheirCounts)
{
    // Short lines keep their counters in a byte each and long ones in full: lines on both
    // sides of that bound, among short ones, with every line end, read as the model reads
    // them.
    std::string text;
    for (const size_t n : {0, 3, 253, 254, 255, 256, 1000, 70000, 5, 254}) {
        for (size_t i = 0; i < n; ++i)
            text += "a 7,\t"[i % 5];
        text += n % 2 == 0 ? "\r\n" : n % 3 == 0 ? "\r" : "\n";
    }
    text += "last 1";
    for (const bool fold : {true, false}) {
        SCOPED_TRACE(fold);
        vl_CImportTokenizer tokenizer(text, fold);
        tokenizer.Prescan();
        const std::vector<SModelLine> model = ModelLines(text, fold);
        ASSERT_EQ(tokenizer.GetUsableLineCount(), static_cast<int32_t>(model.size()));
        for (size_t i = 0; i < model.size(); ++i) {
            EXPECT_EQ(tokenizer.GetLineText(static_cast<int32_t>(i)), model[i].text) << "line " << i;
            for (int32_t k = 0; k < vl_CTextToken::kCounterCount; ++k)
                EXPECT_EQ(tokenizer.GetLineCount(static_cast<int32_t>(i), k), model[i].counts[static_cast<size_t>(k)])
                    << "line " << i << " counter " << k;
        }
    }
}

TEST(VlImportTokenizer, ReadingOnForgetsNoCounter)
{
    // A read through a long text lets the counters of the lines it passes go; asked for
    // again (after a rewind, as the next importer reads), they are counted as before.
    std::string text;
    std::mt19937 random(3);
    for (int i = 0; i < 150000; ++i) {
        text += std::to_string(random() % 1000) + (i % 7 == 0 ? "  \"a,b\",c " : "\t") + std::to_string(i % 13);
        text += i % 5 == 0 ? "\r\n" : i % 11 == 0 ? "\r" : "\n";
        if (i % 50000 == 0)
            text += std::string(300, ' ') + "\n";
    }
    vl_CImportTokenizer reference(text, true);
    reference.Prescan();
    vl_CImportTokenizer tokenizer(text, true);
    tokenizer.Prescan();
    tokenizer.Rewind();
    std::string line;
    while (!tokenizer.AtEndOfInput()) {
        line.clear();
        tokenizer.ReadLine(line, INT32_MAX);
    }
    tokenizer.Rewind();
    ASSERT_EQ(tokenizer.GetUsableLineCount(), reference.GetUsableLineCount());
    int32_t differing = 0;
    for (int32_t i = 0; i < reference.GetUsableLineCount(); ++i)
        for (int32_t k = 0; k < vl_CTextToken::kCounterCount; ++k)
            differing += tokenizer.GetLineCount(i, k) != reference.GetLineCount(i, k);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(tokenizer.GetLineText(100000), reference.GetLineText(100000));
}

// Found by the case text fuzz target (corpus file empty.txt): an empty view without
// storage reached the zero-byte search with a null pointer.
TEST(VlImportTokenizer, ReadsAnEmptyViewWithoutStorage)
{
    vl_CImportTokenizer tokenizer(std::string_view(), true);
    tokenizer.Prescan();
    EXPECT_TRUE(tokenizer.GetText().empty());
    EXPECT_EQ(tokenizer.GetUsableLineCount(), 0);
    EXPECT_TRUE(tokenizer.AtEndOfInput());
}

TEST(VlImportTokenizer, LineOutsideTheWindowIsEmpty)
{
    vl_CImportTokenizer tokenizer(std::string(""), true);
    tokenizer.Prescan();
    vl_CTextToken t;
    tokenizer.GetLine(0, t);
    EXPECT_EQ(t.GetCount(0), 0u);
    EXPECT_TRUE(t.GetText().empty());
    EXPECT_EQ(tokenizer.GetLongestLine(), 0u);
}

TEST(VlImportTokenizer, CountsKeywordsWithoutRegardToCase)
{
    vl_CImportTokenizer tokenizer(std::string("<TABLE><td>x</td><table"), true);
    tokenizer.RegisterKeyword("<table");
    tokenizer.RegisterKeyword("<td");
    tokenizer.RegisterKeyword("<t");
    tokenizer.RegisterKeyword("aaa");
    tokenizer.Prescan();
    EXPECT_EQ(tokenizer.GetKeywordCount("<table"), 2u);
    EXPECT_EQ(tokenizer.GetKeywordCount("<TD"), 1u);
    EXPECT_EQ(tokenizer.GetKeywordCount("<t"), 3u) << "overlapping occurrences count too";
    EXPECT_EQ(tokenizer.GetKeywordCount("aaa"), 0u);
    EXPECT_EQ(tokenizer.GetKeywordCount("never registered"), 0u);
    tokenizer.RegisterKeyword("<td");
    EXPECT_EQ(tokenizer.GetKeywordCount("<td"), 0u) << "registering again resets the count";
}

TEST(VlImportTokenizer, ReadsUpToACharacterCountingLines)
{
    // Runs with and without line ends, folded and not: the text given back reads as
    // GetChar reads it, the character stops the run unread, and the lines passed count.
    for (const bool fold : {true, false}) {
        SCOPED_TRACE(fold ? "folding" : "not folding");
        vl_CImportTokenizer tokenizer(std::string("ab<c\r\nd\re\"<\"f"), fold);
        tokenizer.Prescan();
        tokenizer.Rewind();
        std::string out;
        EXPECT_TRUE(tokenizer.ReadUpTo('<', &out));
        EXPECT_EQ(out, "ab");
        EXPECT_EQ(tokenizer.GetChar(), '<');
        out.clear();
        EXPECT_TRUE(tokenizer.ReadUpTo('<', &out));
        EXPECT_EQ(out, fold ? "c\nd\ne\"" : "c\n\nd\ne\"");
        vl_STextRange position;
        tokenizer.GetPosition(position);
        EXPECT_EQ(position.firstLine, fold ? 2 : 3);
        tokenizer.GetChar();
        EXPECT_FALSE(tokenizer.ReadUpTo('<', nullptr));
        EXPECT_TRUE(tokenizer.AtEndOfInput());
    }
}

TEST(VlImportTokenizer, ReadsThroughTheWindowAfterRewind)
{
    vl_CImportTokenizer tokenizer(std::string("ab\r\ncd|ef"), true);
    tokenizer.Prescan();
    tokenizer.Rewind();
    EXPECT_EQ(tokenizer.Peek(0), 'a');
    EXPECT_EQ(tokenizer.Peek(3), '\n');
    EXPECT_TRUE(tokenizer.MatchesAhead("AB"));
    std::string line;
    EXPECT_EQ(tokenizer.ReadLine(line, 100), 3);
    EXPECT_EQ(line, "ab\n");
    std::string text;
    EXPECT_TRUE(tokenizer.ReadUntilText("|", text));
    EXPECT_EQ(text, "cd");
    text.clear();
    EXPECT_FALSE(tokenizer.ReadUntilText("|", text));
    EXPECT_EQ(text, "ef");
    EXPECT_TRUE(tokenizer.AtEndOfInput());
    QEL_EXPECT_THROW_MSG(tokenizer.Peek(0), qel_XUnderflowError,
                         "The text ended before the character that was to be read.");
    QEL_EXPECT_THROW_MSG(tokenizer.GetChar(), qel_XUnderflowError,
                         "The text ended before the character that was to be read.");

    vl_STextRange range;
    tokenizer.GetRange(range);
    range.start = 4;
    range.firstLine = 1;
    range.endCut = 3;
    tokenizer.SetRange(range);
    tokenizer.Rewind();
    EXPECT_EQ(tokenizer.GetUsableLineCount(), 1);
    std::string rest;
    int32_t taken = 0;
    EXPECT_FALSE(tokenizer.ReadUntil("#", &rest, 100, taken));
    EXPECT_EQ(rest, "cd");
    EXPECT_EQ(taken, 2);
}

TEST(VlImportTokenizer, DescribesTheBlockReadAsARange)
{
    vl_CImportTokenizer tokenizer(std::string("h\nx\ty\n1\t2\ntail\n"), true);
    tokenizer.Prescan();
    tokenizer.Rewind();
    tokenizer.SkipThrough('\n');
    vl_STextRange block;
    tokenizer.GetPosition(block);
    EXPECT_EQ(block.start, 2);
    EXPECT_EQ(block.firstLine, 1);
    tokenizer.SkipThrough('\n');
    tokenizer.SkipThrough('\n');
    tokenizer.GetRemaining(block);
    EXPECT_EQ(block.endCut, 5);
    EXPECT_EQ(block.endLinesCut, 1);
    tokenizer.SetRange(block);
    tokenizer.Rewind();
    EXPECT_EQ(tokenizer.GetUsableLineCount(), 2);
    std::string text;
    EXPECT_FALSE(tokenizer.ReadUntilText("#", text));
    EXPECT_EQ(text, "x\ty\n1\t2\n");
    vl_CTextToken first;
    tokenizer.GetLine(0, first);
    EXPECT_EQ(first.GetText(), "x\ty");
}

TEST(VlImportTokenizer, ReadsFromASink)
{
    std::string bytes = "x\ty\n1\t2\n";
    qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
    vl_CImportTokenizer tokenizer(sink, true);
    tokenizer.Prescan();
    EXPECT_EQ(Lines(tokenizer), (std::vector<std::string>{"x\ty", "1\t2"}));
}

TEST(VlImportTokenizer, DecodesTheTextToUTF8)
{
    // Rows: the bytes as they come, the text read.
    struct SRow {
        const char* name;
        std::string bytes;
        std::string text;
    };
    const std::vector<SRow> rows = {
        {"UTF-8 byte-order mark skipped", "\xEF\xBB\xBFh\xC3\xA9", "h\xC3\xA9"},
        {"invalid UTF-8 read as Windows-1252", "caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"UTF-16 little endian with mark", std::string("\xFF\xFEh\0\xE9\0", 6), "h\xC3\xA9"},
        {"UTF-16 big endian with mark", std::string("\xFE\xFF\0h\0\n", 6), "h\n"},
        {"UTF-16 little endian without mark", std::string("a\0b\0", 4), "ab"},
        {"UTF-16 surrogate pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80"},
        {"UTF-16 unpaired surrogate", std::string("\xFF\xFE\x3D\xD8", 4), "\xEF\xBF\xBD"},
        {"a web page's declared set", "<html><meta charset='windows-1251'>\xCC\xEE\xF1",
         "<html><meta charset='windows-1251'>\xD0\x9C\xD0\xBE\xD1\x81"},
        {"the set declared in a content type", "<META CONTENT=\"text/html; Charset = KOI8-R\">\xED",
         "<META CONTENT=\"text/html; Charset = KOI8-R\">\xD0\x9C"},
        {"a declaration past the first 1024 bytes", std::string(1030, ' ') + "<meta charset=koi8-r>\xED",
         std::string(1030, ' ') + "<meta charset=koi8-r>\xC3\xAD"},
        {"a declared set that is unknown", "<meta charset=nonesuch>\xE9", "<meta charset=nonesuch>\xC3\xA9"},
        {"a declaration outside a meta tag", "charset=koi8-r \xED", "charset=koi8-r \xC3\xAD"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CImportTokenizer tokenizer(row.bytes, true);
        EXPECT_EQ(tokenizer.GetText(), row.text);
    }
}

// A text of a megabyte, checked as UTF-8 in stretches on several threads, reads as UTF-8 exactly
// when the whole is valid UTF-8: characters of one to four bytes, the text cut after each
// byte of its pattern so that the borders fall on every byte of a character; a fault
// at, just before and just after each border (a stray continuation byte, a character cut
// short by the next one), and a character cut short by the end.
TEST(VlImportTokenizer, LargeTextsCheckUTF8InStretchesAsInOnePiece)
{
    const std::string pattern = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\n";
    std::string base;
    while (base.size() < (size_t{1} << 20) + pattern.size())
        base += pattern;
    std::vector<std::pair<std::string, std::string>> texts;
    for (size_t cut = 0; cut < pattern.size(); ++cut)
        texts.emplace_back("cut " + std::to_string(cut), base.substr(0, base.size() - cut));
    const size_t stretches = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    for (size_t k = 1; k < stretches; ++k) {
        const size_t border = base.size() / stretches * k;
        for (const size_t at : {border - 1, border, border + 1}) {
            std::string stray = base;
            stray[at] = '\x80';
            texts.emplace_back("a continuation byte at " + std::to_string(at), stray);
            std::string cut = base;
            cut[at] = '\xE4';
            texts.emplace_back("a character cut short at " + std::to_string(at), cut);
        }
    }
    texts.emplace_back("cut short by the end", base + "\xF0\x9F");
    for (const auto& [name, bytes] : texts) {
        SCOPED_TRACE(name);
        vl_CImportTokenizer tokenizer(bytes, true);
        EXPECT_EQ(tokenizer.GetText() == bytes, qel_UTextEncoding::IsValidUTF8(bytes));
    }
}

TEST(VlImportTokenizer, RefusesZeroBytesThatAreNotUTF16)
{
    const char* const message =
        "The text holds zero bytes and is neither UTF-8 nor UTF-16 text; it cannot be imported.";
    QEL_EXPECT_THROW_MSG(vl_CImportTokenizer(std::string("a\tb\n\0\0\0x\ty\n", 11), true), qel_XFormatError,
                         message);
    QEL_EXPECT_THROW_MSG(vl_CImportTokenizer(std::string("\xFF\xFE" "a\0\0\0", 6), true), qel_XFormatError,
                         message);
}

TEST(VlImportTokenizer, RefusesZeroBytesAfterAUTF8Mark)
{
    // A UTF-8 byte-order mark says the text is UTF-8, so zero bytes after it are not UTF-16
    // either: refused with the same message, read in place or from a copy, large or small.
    const char* const message =
        "The text holds zero bytes and is neither UTF-8 nor UTF-16 text; it cannot be imported.";
    const std::string mark = "\xEF\xBB\xBF";
    const std::vector<std::pair<const char*, std::string>> rows = {
        {"a zero in a line", mark + std::string("a\tb\n1\0\t2\n", 9)},
        {"UTF-16 after the mark", mark + std::string("a\0\t\0b\0\n\0", 8)},
        {"a zero last", mark + std::string("x,y\n\0", 5)},
        {"a zero past a megabyte", mark + std::string(1 << 20, 'a') + std::string("\n\0", 2)},
    };
    for (const auto& [name, bytes] : rows) {
        SCOPED_TRACE(name);
        QEL_EXPECT_THROW_MSG(vl_CImportTokenizer(bytes, true), qel_XFormatError, message);
        QEL_EXPECT_THROW_MSG(vl_CImportTokenizer(bytes, true, vl_CImportTokenizer::SInPlace()), qel_XFormatError,
                             message);
    }
    // The mark alone, and text after it, still read.
    vl_CImportTokenizer empty(mark, true);
    EXPECT_EQ(empty.GetText(), "");
    const std::string marked = mark + "a,b\n";
    vl_CImportTokenizer text(marked, true, vl_CImportTokenizer::SInPlace());
    EXPECT_EQ(text.GetText(), "a,b\n");
}

} // namespace
