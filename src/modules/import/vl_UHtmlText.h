// vl_UHtmlText: reading web pages through the import tokenizer: tags, their attributes,
// the tags that break lines, table cell spans and character references.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class vl_CImportTokenizer;
struct vl_STextRange;

// Free functions without state but the entity table, built once on first use. Nothing here
// fetches or runs what a page names: scripts and style sheets are skipped whole, links and
// images are tags like any other. Main thread (any one thread).
namespace vl_UHtmlText {

// The largest spans a cell may claim, as browsers clamp them; larger values are taken as
// these, so that a cell spanning a billion columns costs no more than one of 1000.
inline constexpr int32_t kMaxColumnSpan = 1000;
inline constexpr int32_t kMaxRowSpan = 65534;

// Whether the tag ("<" and its text up to the ">", which is not part of it) has the name
// ("<" and letters, as "<table" or "</td"): letters compared without regard to case up to
// the first character of the tag that is not a letter, where the name must end too; a
// name's digits are not compared ("<h1" matches "<h2"). Both must be longer than one
// character. So "<p" matches "<P class=x>" and "<p", not "<pre".
bool TagNameEquals(std::string_view tag, std::string_view name);

// "<blockquote", "<br", "<center", "<code", "<dt", "<h1" to "<h6", "<hr", "<li", "<p".
bool IsLineBreakTag(std::string_view tag);

// Reads on to the next tag and into tag (cleared first): "<" and what follows up to, not
// including, the next ">". A "<" that is not followed by a letter, "/", "!" or "?" is text,
// as browsers read it ("a < b"). A comment ("<!--" to "-->") is one tag, ">" inside it
// included; after a script or style tag its content, up to its end tag, is skipped unread.
// The text before the tag, when text is given, is appended to it with every line end, tab
// and form feed as a space and other control characters dropped. False at the end of
// input, or when the input ends before the tag's ">". tagStart, when given, receives the
// position of the tag's "<" (its start and line, as GetPosition gives them).
bool ReadHtmlTag(vl_CImportTokenizer& tokenizer, std::string& tag, std::string* text,
                 vl_STextRange* tagStart = nullptr);

// ReadHtmlTag, but a table ("<table" to its matching "</table", counted through nesting,
// its text not collected) is passed over whole: the next tag outside tables. False at the
// end of input.
bool ReadTagOutsideTables(vl_CImportTokenizer& tokenizer, std::string& tag, std::string* text);
// Reads tags outside tables until one has the name: true with the tag in tag.
bool FindTagOutsideTables(vl_CImportTokenizer& tokenizer, std::string_view name, std::string& tag,
                          std::string* text);

// The value of the tag's attribute of that name (as it is written, letter case kept): in
// double or single quotes to the matching quote, else a run of letters, digits, "." and
// "-". The name matches only as a whole word, compared without regard to case. True when
// the value's start was reached (an empty value included); false, with value empty, when
// the attribute is absent or the tag ends first.
bool FindHtmlAttribute(std::string_view tag, std::string_view name, std::string& value);
// The cell's "rowspan" and "colspan" when they are whole decimal numbers, else 1; each at
// least 1 and at most kMaxRowSpan and kMaxColumnSpan.
void GetCellSpans(std::string_view tag, int32_t& rowSpan, int32_t& columnSpan);

// A character reference's name (without "&" and ";") replaced by its text in UTF-8: "#"
// and decimal digits, "#x" (lower-case x) and hexadecimal digits, or one of the 114 names
// of the table (exact letter case). Code points 128 to 159 are read as Windows-1252 has
// them, as browsers do. False, with the name unchanged, for a name the table lacks or a
// number that is not one; a number that stands for no character (0, a surrogate, past
// U+10FFFF) gives the empty text and true.
bool DecodeEntity(std::string& name);
// Replaces every reference the table knows ("&", the name, and a ";" when one follows),
// left to right; decoded text is not decoded again ("&amp;lt;" gives "&lt;"). Unknown
// references stay. False when some accepted reference decoded to nothing.
bool DecodeEntities(std::string& text);

} // namespace vl_UHtmlText
