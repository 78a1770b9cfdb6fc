// Reading web pages: tag names, line-breaking tags, reading tags and the text between
// them (comments, scripts, a "<" that is text, tables passed over), attributes, cell spans
// and character references.
#include "vl_UHtmlText.h"

#include "vl_CImportTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(VlUHtmlText, ComparesTagNames)
{
    // Rows: a tag, a name and whether they match. Letters without regard to case up to the
    // tag's first other character; an end tag's "/" belongs to its name; digits are not
    // compared.
    struct SRow {
        const char* tag;
        const char* name;
        bool equal;
    };
    const std::vector<SRow> rows = {
        {"<TABLE border=1", "<table", true}, {"<table", "<table", true},  {"<tablex", "<table", false},
        {"<tab", "<table", false},           {"<p", "<p", true},          {"<P class=x", "<p", true},
        {"<pre", "<p", false},               {"<h2", "<h1", true},        {"<hr", "<h1", false},
        {"</td", "<td", false},              {"<td", "</td", false},      {"</TD", "</td", true},
        {"</table>", "</table", true},       {"<", "<a", false},          {"<td", "<", false},
        {"<br/", "<br", true},               {"<tr\nclass=a", "<tr", true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(std::string(row.tag) + " / " + row.name);
        EXPECT_EQ(vl_UHtmlText::TagNameEquals(row.tag, row.name), row.equal);
    }
    for (const char* tag : {"<br", "<BR/", "<p class=x", "<h3", "<li", "<dt", "<hr", "<center", "<code", "<blockquote"})
        EXPECT_TRUE(vl_UHtmlText::IsLineBreakTag(tag)) << tag;
    for (const char* tag : {"<pre", "<b", "<table", "</p", "<div", "<link"})
        EXPECT_FALSE(vl_UHtmlText::IsLineBreakTag(tag)) << tag;
}

TEST(VlUHtmlText, ReadsTagsAndTheTextBetweenThem)
{
    // Comments are one tag whatever they hold; a script's and a style's content is passed
    // over; a "<" before a blank is text; line ends and tabs in text read as spaces.
    vl_CImportTokenizer tokenizer(std::string("a<b class=\"x\">c\nd<!-- x > <td> y -->e<SCRIPT>if (a<b) x='</td>';"
                                              "</script>f < g\t<style>p{}</style><br/>h"),
                                  true);
    tokenizer.Prescan();
    tokenizer.Rewind();
    std::vector<std::string> tags;
    std::string text;
    std::string tag;
    while (vl_UHtmlText::ReadHtmlTag(tokenizer, tag, &text))
        tags.push_back(tag);
    EXPECT_EQ(tags, (std::vector<std::string>{"<b class=\"x\"", "<!-- x > <td> y --", "<SCRIPT", "</script", "<style",
                                              "</style", "<br/"}));
    EXPECT_EQ(text, "ac def < g h");

    // A tag the input ends inside is no tag.
    vl_CImportTokenizer cut(std::string("x<td class=\"a"), true);
    cut.Prescan();
    cut.Rewind();
    EXPECT_FALSE(vl_UHtmlText::ReadHtmlTag(cut, tag, nullptr));
}

TEST(VlUHtmlText, PassesOverTablesWhenAsked)
{
    vl_CImportTokenizer tokenizer(std::string("<tr><table><tr><table></table><td>in</td></table><td>out</td>"), true);
    tokenizer.Prescan();
    tokenizer.Rewind();
    std::string tag;
    std::string text;
    std::vector<std::string> tags;
    while (vl_UHtmlText::ReadTagOutsideTables(tokenizer, tag, &text))
        tags.push_back(tag);
    EXPECT_EQ(tags, (std::vector<std::string>{"<tr", "<td", "</td"}));
    EXPECT_EQ(text, "out");

    tokenizer.Rewind();
    ASSERT_TRUE(vl_UHtmlText::FindTagOutsideTables(tokenizer, "</td", tag, nullptr));
    EXPECT_EQ(tag, "</td");
    EXPECT_FALSE(vl_UHtmlText::FindTagOutsideTables(tokenizer, "</td", tag, nullptr));
}

TEST(VlUHtmlText, FindsAttributesAndSpans)
{
    // Rows: a tag, an attribute name, whether it is found and its value. The name matches
    // as a whole word, without regard to case; values quoted either way or bare.
    struct SRow {
        const char* tag;
        const char* name;
        bool found;
        const char* value;
    };
    const std::vector<SRow> rows = {
        {"<td rowspan=3 colspan='2'", "colspan", true, "2"},
        {"<td data-rowspan=5 rowspan=\"2\"", "rowspan", true, "2"},
        {"<td rowspans=4", "rowspan", false, ""},
        {"<td ROWSPAN = 7", "rowspan", true, "7"},
        {"<a href=\"x y\" title=z", "href", true, "x y"},
        {"<a title=v1.2-b>", "title", true, "v1.2-b"},
        {"<td rowspan", "rowspan", false, ""},
        {"<td rowspan=", "rowspan", false, ""},
        {"<td colspan=\"\"", "colspan", true, ""},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(std::string(row.tag) + " / " + row.name);
        std::string value = "stale";
        EXPECT_EQ(vl_UHtmlText::FindHtmlAttribute(row.tag, row.name, value), row.found);
        EXPECT_EQ(value, row.value);
    }

    // Rows: a cell's tag and its spans, whole numbers only, each at least 1 and clamped as
    // browsers clamp them.
    struct SSpanRow {
        const char* tag;
        int32_t rows;
        int32_t columns;
    };
    const std::vector<SSpanRow> spans = {
        {"<td", 1, 1},
        {"<td rowspan=3", 3, 1},
        {"<th colspan=\"4\" rowspan='2'", 2, 4},
        {"<td colspan=0", 1, 1},
        {"<td colspan=-3", 1, 1},
        {"<td colspan=2.5", 1, 1},
        {"<td colspan=abc", 1, 1},
        {"<td colspan=1000000000", 1, vl_UHtmlText::kMaxColumnSpan},
        {"<td rowspan=99999999999999999999", vl_UHtmlText::kMaxRowSpan, 1},
    };
    for (const SSpanRow& row : spans) {
        SCOPED_TRACE(row.tag);
        int32_t rowSpan = 0;
        int32_t columnSpan = 0;
        vl_UHtmlText::GetCellSpans(row.tag, rowSpan, columnSpan);
        EXPECT_EQ(rowSpan, row.rows);
        EXPECT_EQ(columnSpan, row.columns);
    }
}

TEST(VlUHtmlText, DecodesCharacterReferences)
{
    // Rows: a text, what it decodes to, and the answer (false when an accepted reference
    // stood for no character). Decoding is one level; unknown names stay; numbers in the
    // C1 range are the characters of Windows-1252.
    struct SRow {
        const char* text;
        const char* decoded;
        bool answer;
    };
    const std::vector<SRow> rows = {
        {"", "", true},
        {"plain", "plain", true},
        {"&amp;lt;", "&lt;", true},
        {"&#65;&#x41;", "AA", true},
        {"&#X41;", "&#X41;", true},
        {"&sup1; &nbsp;&yuml;", "\xC2\xB9 \xC2\xA0\xC3\xBF", true},
        {"&Pi;&pi;&hellip;&infin;&sim;&ne;&le;&ge;",
         "\xCE\xA0\xCF\x80\xE2\x80\xA6\xE2\x88\x9E\xE2\x88\xBC\xE2\x89\xA0\xE2\x89\xA4\xE2\x89\xA5", true},
        {"&QUOT;&AMP;&Amp;", "\"&&Amp;", true},
        {"&nosuch; and & alone", "&nosuch; and & alone", true},
        {"&lt3 &gt", "&lt3 >", true},
        {"&#150;&#128;", "\xE2\x80\x93\xE2\x82\xAC", true},
        {"&#128512;", "\xF0\x9F\x98\x80", true},
        {"&#0;", "&#0;", true},
        {"&#;&#x;", "&#;&#x;", true},
        {"a&#xD800;b", "ab", false},
        {"&#1114112;", "", false},
        {"&#99999999999999999999999;", "", false},
        {"&aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa;", "&aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa;", true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.text);
        std::string text = row.text;
        EXPECT_EQ(vl_UHtmlText::DecodeEntities(text), row.answer);
        EXPECT_EQ(text, row.decoded);
    }
}
