/*
 * Tests a small XML scanner from its lowest layer up: splitting a stream into text and tags,
 * classifying a tag, reading its attributes, and then finding or extracting whole elements. Tags
 * are passed around without their angle brackets, so what XmlReadMarkup returns has the form that
 * XmlClassifyTag and XmlGetAttribute take. The stream functions go on from where the last call
 * stopped, and the string functions can do the same through a position that the caller keeps.
 * Malformed input yields a partial or empty result in these tests, not an exception.
 */
#include "qel_UXmlReader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace qel_UXmlReader;

namespace {

TEST(QelXmlReader, ReadsMarkupPieceByPiece)
{
    // Text before each tag, quoted ">" inside a tag, a comment holding ">" and "-", and
    // the rest of the input after the last tag.
    std::istringstream in("a<x k=\"1>2\" j='\"'>b<!-- c > d -- e -->f<!-->g--><>tail");
    // The two dashes that open a comment cannot also close it, so "<!-->" is still open and the
    // comment runs on to "g-->". An empty tag does not mean the end either: "<>" gives one, and
    // the next read still finds "tail".
    struct Row {
        const char* text;
        const char* tag;
    } rows[] = {
        {"a", "x k=\"1>2\" j='\"'"},
        {"b", "!-- c > d -- e --"},
        {"f", "!-->g--"},
        {"", ""},
        {"tail", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        std::string text, tag;
        XmlReadMarkup(in, text, tag);
        EXPECT_EQ(text, row.text);
        EXPECT_EQ(tag, row.tag);
    }
    EXPECT_TRUE(in.fail());
}

TEST(QelXmlReader, RunsUnterminatedMarkupToTheEnd)
{
    // A quote or comment left open swallows each later ">" up to the end of the input, and what
    // was gathered is returned as the tag. A comment opener cut short gives an empty tag instead.
    struct Row {
        const char* name;
        const char* input;
        const char* tag;
    } rows[] = {
        {"open quote", "<a k='x>y>z", "a k='x>y>z"},
        {"open comment", "<!-- never > closed", "!-- never > closed"},
        {"no closing bracket", "<a k=1", "a k=1"},
        {"a lone bracket at the end", "text<", ""},
        {"comment opener cut short", "<!-", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::istringstream in(row.input);
        std::string text, tag;
        XmlReadMarkup(in, text, tag);
        EXPECT_EQ(tag, row.tag);
        // The first read used up the input, so the second must fail and also clear the tag left
        // over from the first.
        XmlReadMarkup(in, text, tag);
        EXPECT_TRUE(in.fail());
        EXPECT_EQ(tag, "");
    }
}

TEST(QelXmlReader, ClassifiesTags)
{
    // Start, end and empty-element tags with the spacing variants, names ending at bytes
    // that are no name bytes, and tags whose names are empty.
    struct Row {
        const char* tag;
        ETagKind kind;
        // The name stops at the first byte that cannot belong to it, so "x:unit" is named "x".
        // Declarations, comments and "9lives" have an empty name, which keeps them from matching a
        // search for a real element.
        const char* name;
    } rows[] = {
        {"unit id=\"a\"", kStartTag, "unit"},
        {"/unit", kEndTag, "unit"},
        {" / unit ", kEndTag, "unit"},
        {"br/", kEmptyTag, "br"},
        {"br /", kEmptyTag, "br"},
        {"br / ", kEmptyTag, "br"},
        {"a href=\"x/\"", kStartTag, "a"},
        {"x:unit", kStartTag, "x"},
        {"_a-b.c9 z", kStartTag, "_a-b.c9"},
        {"?xml version=\"1.0\"?", kStartTag, ""},
        {"!DOCTYPE units", kStartTag, ""},
        {"!-- note --", kStartTag, ""},
        {"9lives", kStartTag, ""},
        {"/", kEndTag, ""},
        {"", kStartTag, ""},
        {"UNIT", kStartTag, "UNIT"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        // The value 99 lies beyond the end of each tag in the table, so if a call left begin
        // unset, substr would throw and the test would fail.
        size_t begin = 99;
        size_t end = 99;
        EXPECT_EQ(XmlClassifyTag(row.tag, begin, end), row.kind);
        EXPECT_EQ(std::string(row.tag).substr(begin, end - begin), row.name);
        EXPECT_EQ(XmlTagIs(row.tag, row.name), row.kind);
    }
    EXPECT_EQ(XmlTagIs("UNIT", "unit"), kNoTag);
    // The whole name has to match; a mere prefix does not.
    EXPECT_EQ(XmlTagIs("unit", "uni"), kNoTag);
}

TEST(QelXmlReader, GetsAttributes)
{
    struct Row {
        const char* name;
        const char* tag;
        const char* attribute;
        // An empty result has several meanings: an empty value, an unquoted or unterminated one,
        // or no such attribute. A caller cannot tell them apart. Entities are not decoded, so
        // "&lt;" comes back as four characters.
        const char* value;
    } rows[] = {
        {"double quotes", "unit id=\"si:time:s\"", "id", "si:time:s"},
        {"single quotes with the other inside", "a t='say \"hi\"'", "t", "say \"hi\""},
        {"a closing bracket inside", "a k=\"1>2\"", "k", "1>2"},
        {"blanks around the equals", "a  k = 'v' ", "k", "v"},
        {"the second attribute", "a x='1' y='2'", "y", "2"},
        {"empty value", "a k=''", "k", ""},
        {"unquoted value", "a k=v", "k", ""},
        {"after an unquoted number the search stops", "a n=5 k='v'", "k", ""},
        {"after an unquoted word it goes on", "a n=w k='v'", "k", "v"},
        {"unterminated value", "a k='abc", "k", ""},
        {"names are case-sensitive", "a ID='x'", "id", ""},
        {"entities stay as written", "a k='&lt;'", "k", "&lt;"},
        {"missing attribute", "a k='v'", "z", ""},
        {"no attributes", "a", "k", ""},
        {"attribute without equals", "a k 'v'", "k", ""},
        {"empty-element tag", "base power=\"-2\"/", "power", "-2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(XmlGetAttribute(row.tag, row.attribute), row.value);
    }
}

TEST(QelXmlReader, FindsStartTagsByName)
{
    std::istringstream in("<?xml version=\"1.0\"?><!DOCTYPE u><list><Unit a='0'/></unit><unit a='1'>x</unit>"
                          "<unit a='2'/><units a='3'/></list>");
    std::string tag;
    // The search passes over the declarations, "Unit" because of its case, and the end tag that
    // has no start, and stops at a='1'.
    EXPECT_EQ(XmlFindStartTag(in, "unit", tag), kStartTag);
    EXPECT_EQ(XmlGetAttribute(tag, "a"), "1");
    EXPECT_EQ(XmlFindStartTag(in, "unit", tag), kEmptyTag);
    EXPECT_EQ(XmlGetAttribute(tag, "a"), "2");
    // "units" is longer than the name and does not match, so the search runs to the end and
    // empties the tag. Asking again there is allowed and gives the same answer.
    EXPECT_EQ(XmlFindStartTag(in, "unit", tag), kNoTag);
    EXPECT_EQ(tag, "");
    EXPECT_EQ(XmlFindStartTag(in, "unit", tag), kNoTag);
}

TEST(QelXmlReader, ReadsElementContentWithNestedNamesAndComments)
{
    // Depth decides which end tag closes the element: the inner start tag raises it to 2 and its
    // end tag brings it back to 1. The empty element and the tag inside the comment do not count,
    // so "< /a >" is the one that ends the content.
    std::istringstream in("<a>1<a x='y'>2<a/></a>3<!-- <a> -->< /a ><b/>");
    std::string tag, content;
    EXPECT_EQ(XmlReadElement(in, "a", tag, content), kStartTag);
    EXPECT_EQ(tag, "a");
    EXPECT_EQ(content, "1<a x='y'>2<a/></a>3<!-- <a> -->");
    // The end tag was consumed along with the element, so reading goes on right behind it.
    EXPECT_EQ(XmlFindStartTag(in, "b", tag), kEmptyTag);
}

TEST(QelXmlReader, ElementWithoutEndTakesTheRest)
{
    std::istringstream in("<a>one<b>two<>");
    std::string tag, content;
    // The result is the same as for a closed element, so the missing end tag does not show in it.
    EXPECT_EQ(XmlReadElement(in, "a", tag, content), kStartTag);
    // The empty tag "<>" adds nothing.
    EXPECT_EQ(content, "one<b>two");
}

TEST(QelXmlReader, LeavesContentOfEmptyElementsAlone)
{
    std::istringstream in("<a k='1'/>");
    // The preset text shows that content is written only for an element with a start tag. A caller
    // that reuses the string must look at the returned kind before using it.
    std::string tag, content = "before";
    EXPECT_EQ(XmlReadElement(in, "a", tag, content), kEmptyTag);
    EXPECT_EQ(content, "before");
    EXPECT_EQ(XmlReadElement(in, "a", tag, content), kNoTag);
    EXPECT_EQ(content, "before");
}

TEST(QelXmlReader, ExtractsElementsOneAfterAnother)
{
    const std::string xml = "<u><base power='2'>m</base><base>s</base><base/></u>";
    size_t position = 0;
    std::string tag;
    EXPECT_EQ(XmlExtractElement(xml, "base", tag, &position), "m");
    EXPECT_EQ(tag, "base power='2'");
    // The position now stands just behind the first end tag, which is where the next call starts.
    EXPECT_EQ(xml.substr(position, 6), "<base>");
    EXPECT_EQ(XmlExtractElement(xml, "base", tag, &position), "s");
    EXPECT_EQ(XmlExtractElement(xml, "base", tag, &position), "");
    // An empty element and a missing one both return an empty text. The tag tells them apart here:
    // "base/" for the first, nothing for the second.
    EXPECT_EQ(tag, "base/");
    EXPECT_EQ(xml.substr(position), "</u>");
    // No further element: the position moves to the end, the tag is emptied.
    EXPECT_EQ(XmlExtractElement(xml, "base", tag, &position), "");
    EXPECT_EQ(position, xml.size());
    EXPECT_EQ(tag, "");
    // At the end nothing moves and the tag stays.
    tag = "kept";
    EXPECT_EQ(XmlExtractElement(xml, "base", tag, &position), "");
    EXPECT_EQ(position, xml.size());
    EXPECT_EQ(tag, "kept");
}

TEST(QelXmlReader, ExtractsAnOuterElementOverAnInnerOfTheSameName)
{
    const std::string xml = "<g><g>in</g>out</g><g>next</g>";
    size_t position = 0;
    EXPECT_EQ(XmlExtractElementText(xml, "g", &position), "<g>in</g>out");
    EXPECT_EQ(xml.substr(position), "<g>next</g>");
    // Without a position the search starts at the front, so this call finds the first element
    // again.
    EXPECT_EQ(XmlExtractElementText(xml, "g"), "<g>in</g>out");
    EXPECT_EQ(XmlExtractElementText(xml, "G"), "");
}

TEST(QelXmlReader, GetsAnElementsAttribute)
{
    // The element inside the comment has the same name and comes first, so a scan that looked into
    // comments would return "no".
    const std::string xml = "<!-- <source ID='no'> --><source ID=\"7\" enabled='true'><label>L</label></source>";
    EXPECT_EQ(XmlGetElementAttribute(xml, "source", "ID"), "7");
    EXPECT_EQ(XmlGetElementAttribute(xml, "source", "enabled"), "true");
    EXPECT_EQ(XmlGetElementAttribute(xml, "source", "id"), "");
    // The label has no such attribute, and that of the enclosing element is not taken in its
    // place.
    EXPECT_EQ(XmlGetElementAttribute(xml, "label", "ID"), "");
    EXPECT_EQ(XmlGetElementAttribute(xml, "meter", "ID"), "");
}

TEST(QelXmlReader, ReadsLongUnterminatedTagsInOnePass)
{
    // An open quote followed by many ">": the tag grows piece by piece to the end of the
    // input and comes back whole.
    std::string input = "<a k='";
    // Each ">" lies inside the open quote and so does not end the tag. Scanning the tag again from
    // its start at each of the 200000 would take quadratic time.
    for (int i = 0; i < 200000; ++i)
        input += "x>";
    std::istringstream in(input);
    std::string text, tag;
    XmlReadMarkup(in, text, tag);
    // Only the opening bracket is missing from the tag: 400006 bytes of input give 400005.
    EXPECT_EQ(tag.size(), input.size() - 1);
}

} // namespace
