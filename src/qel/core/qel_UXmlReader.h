// qel_UXmlReader: the small XML reader of the program's description and data files.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

// Reads the few XML files the program uses (import-module descriptions, server replies,
// meter and sensor lists, the standard units) either forward from a byte stream, markup
// by markup, or out of a whole text held in memory. It knows start, end and empty-element
// tags, element names, quoted attribute values, nesting of equal names and comments.
// Entities, character references, CDATA, namespaces and the encoding declaration are not
// interpreted; bytes come back as they were read. Nothing here reports a syntax error:
// text that is not well-formed is read as far as the rules take it, and missing elements
// or attributes give empty strings and kind 0.
//
// Character classes are those of the "C" locale: white space is space, tab, LF, VT, FF
// and CR; letters are A-Z and a-z; bytes from 0x80 up are neither. A name begins with a
// letter or "_" and goes on with letters, digits, "_", "-" and "."; it may be empty (a
// comment, a declaration, a tag beginning with a digit).
//
// Reading is bounded by the input: each function reads the stream once, forward, and keeps
// at most the bytes it returns; an unterminated tag, quote or comment runs to the end of
// the input, never past it, and no step rescans what it has read. Any thread, each on its
// own stream.
namespace qel_UXmlReader {

// Kinds of tags.
enum ETagKind : int {
    kNoTag = 0,    // end of the input
    kStartTag = 1, // also comments, declarations and processing instructions
    kEndTag = 2,
    kEmptyTag = 3,
};

// --- Stream functions. "Failed" means the stream's fail or bad bit is set.

// Reads the text up to the next "<" (the "<" is consumed, not kept) and the tag text up to
// the ">" that closes it. A ">" inside a quoted run does not close a tag; a comment
// ("<!--") closes only at "-->", and its tag text keeps "!--" and "--". At the end of the
// input text holds the rest and tag is empty.
void XmlReadMarkup(std::istream& stream, std::string& text, std::string& tag);
// Skips to the next start or empty-element tag named name and answers its kind; kNoTag
// with an empty tag at the end of the input.
ETagKind XmlFindStartTag(std::istream& stream, std::string_view name, std::string& tag);
// Reads the content of the element named name whose start tag was just read, up to and
// including its end tag (not kept). Inner tags are reproduced byte for byte, comments
// included; nested elements of the same name are balanced. Without an end tag the
// content runs to the end of the input.
void XmlReadElementContent(std::istream& stream, std::string_view name, std::string& content);
// XmlFindStartTag, then XmlReadElementContent unless the stream failed or the tag is an
// empty-element tag; for those (and at the end of the input) content is left unchanged.
ETagKind XmlReadElement(std::istream& stream, std::string_view name, std::string& tag, std::string& content);

// --- Tag-text functions.

// The kind of a tag text (kStartTag, kEndTag or kEmptyTag) and the byte range of its name.
ETagKind XmlClassifyTag(std::string_view tag, size_t& nameBegin, size_t& nameEnd);
// The kind when the tag's name equals name byte for byte, else kNoTag.
ETagKind XmlTagIs(std::string_view tag, std::string_view name);
// The value of the attribute without its quotes, or empty. Values must be quoted with " or
// ' (the other quote may appear inside); an unquoted value counts as empty, and one that
// begins with a byte that cannot begin a name ends the search.
std::string XmlGetAttribute(std::string_view tag, std::string_view name);

// --- String functions: the text is read as a stream over its bytes, without a copy.

// The content of the first element named name from position (0 when null), its start tag
// in tag. The position moves past the bytes consumed: past the element's end tag, past an
// empty-element tag, or to the end when no element was found (tag is then empty). At or
// past the end nothing is read: the result is empty and tag and position stay.
std::string XmlExtractElement(std::string_view xml, std::string_view name, std::string& tag,
                              size_t* position = nullptr);
// The same without the tag.
std::string XmlExtractElementText(std::string_view xml, std::string_view name, size_t* position = nullptr);
// The attribute in the start tag of the first element named elementName, or empty.
std::string XmlGetElementAttribute(std::string_view xml, std::string_view elementName,
                                   std::string_view attributeName);

} // namespace qel_UXmlReader
