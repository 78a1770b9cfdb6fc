/*
 * Reads HTML as a stream of tags with the running text between them, and decodes character
 * references in text. The caller's tokenizer holds the reading position, and ReadHtmlTag moves it
 * past one tag at a time; the table-skipping readers are loops over it. A tag is handed on as a
 * string that starts with "<" and lacks its closing ">", the form that the name, attribute and
 * span functions take. Text is appended to the caller's string with its references still encoded,
 * so DecodeEntities is a separate, later step.
 */
#include "vl_UHtmlText.h"

#include "qel_CString.h"
#include "qel_UTextEncoding.h"
#include "qel_UUtf8.h"
#include "vl_CImportTokenizer.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

// ASCII only and independent of the locale: a byte of a multi-byte UTF-8 character is never a
// letter, so it ends a name.
bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The character after the "<" at the reading position, or -1 past the window's end.
int CharacterAfterOpening(const vl_CImportTokenizer& tokenizer)
{
    vl_STextRange range;
    vl_STextRange position;
    tokenizer.GetRange(range);
    tokenizer.GetPosition(position);
    const std::string_view text = tokenizer.GetText();
    // Looks ahead without reading: the position stays on the "<", which the caller then takes
    // either as text or as the start of a tag.
    const int64_t at = static_cast<int64_t>(position.start) + 1;
    if (at >= static_cast<int64_t>(text.size()) - range.endCut)
        return -1;
    return static_cast<unsigned char>(text[static_cast<size_t>(at)]);
}

// The characters appended to text from the offset on, as running text: white space
// controls become spaces, other control characters go.
void CleanFrom(std::string& text, size_t from)
{
    // Compacts in place; the write index never passes the read index. Bytes from 0x80 up stay, so
    // UTF-8 sequences survive.
    size_t to = from;
    for (size_t i = from; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\v')
            text[to++] = ' ';
        else if (c >= 0x20 && c != 0x7F)
            text[to++] = static_cast<char>(c);
    }
    text.resize(to);
}

// Skips the content of a script or style element up to its end tag, which stays unread.
void SkipRawText(vl_CImportTokenizer& tokenizer, std::string_view endTag)
{
    while (tokenizer.ReadUpTo('<', nullptr)) {
        if (tokenizer.MatchesAhead(endTag))
            return;
        // Steps over a "<" that does not begin the end tag; without this the next ReadUpTo would
        // stop at the same character forever. With no end tag the rest of the input is consumed.
        tokenizer.GetChar();
    }
}

using CEntityTable = std::unordered_map<std::string_view, char32_t>;

// Built once, at the first lookup. The keys are views of string literals, which live as long as
// the program, and they are case-sensitive: "Agrave" and "agrave" are different characters.
const CEntityTable& EntityTable()
{
    static const CEntityTable table = [] {
        CEntityTable names;
        // The five of markup, in both letter cases.
        const std::pair<std::string_view, char32_t> markup[] = {
            {"quot", 34}, {"amp", 38}, {"apos", 39}, {"lt", 60}, {"gt", 62},
            {"QUOT", 34}, {"AMP", 38}, {"APOS", 39}, {"LT", 60}, {"GT", 62},
        };
        for (const auto& [name, code] : markup)
            names.emplace(name, code);
        // Latin-1, code points 160 to 255 in order.
        static constexpr std::array<std::string_view, 96> kLatin1 = {
            "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",
            "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",
            "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12",
            "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
            "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde",
            "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",
            "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",
            "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
            "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
            "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
        };
        // The position in the array is the code, so the order must not change: "nbsp" at 0 gives
        // 160, "Agrave" at 32 gives 192, "yuml" at 95 gives 255.
        for (size_t k = 0; k < kLatin1.size(); ++k)
            names.emplace(kLatin1[k], static_cast<char32_t>(160 + k));
        const std::pair<std::string_view, char32_t> more[] = {
            {"Pi", 928}, {"pi", 960}, {"hellip", 8230}, {"infin", 8734},
            {"sim", 8764}, {"ne", 8800}, {"le", 8804}, {"ge", 8805},
        };
        for (const auto& [name, code] : more)
            names.emplace(name, code);
        return names;
    }();
    return table;
}

// The longest name a reference may have: longer runs of letters are text.
constexpr size_t kMaxReferenceName = 32;

// The number of a numeric reference ("#65", "#x41"), or -1 when it is none; numbers past
// the last code point answer 0x110000.
int64_t ReferenceNumber(std::string_view name)
{
    if (name.size() < 2 || name[0] != '#')
        return -1;
    // Just a small x marks hexadecimal; in "#X41" the X counts as a bad digit and the answer is
    // -1.
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty())
        return -1;
    int64_t value = 0;
    for (const char c : digits) {
        int digit = -1;
        if (IsDigit(c))
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return -1;
        value = value * (hex ? 16 : 10) + digit;
        // Holding the value just past the last code point keeps a long run of digits from
        // overflowing, while the remaining characters are still checked. "#x41" gives 4 * 16 + 1 =
        // 65.
        if (value > 0x10FFFF)
            value = 0x110000;
    }
    return value;
}

} // namespace

namespace vl_UHtmlText {

// Compares the letters after "<" or "</", ignoring case, and stops at the first character that is
// not a letter. Thus "<TABLE border=1" equals "<table", but "<pre" does not equal "<p".
bool TagNameEquals(std::string_view tag, std::string_view name)
{
    if (tag.size() < 2 || name.size() < 2)
        return false;
    size_t i = 1;
    // An end tag's "/" is part of its name: "</td" is not "<td".
    if (tag[1] == '/' || name[1] == '/') {
        if (tag[1] != name[1])
            return false;
        i = 2;
    }
    for (;; ++i) {
        const bool tagEnds = i >= tag.size();
        const bool nameEnds = i >= name.size();
        if (tagEnds || nameEnds) {
            if (tagEnds && nameEnds)
                return true;
            // One side has ended: they are equal if the other has no further letter here, as with
            // the space in "<td width" against "<td".
            return tagEnds ? !IsLetter(name[i]) : !IsLetter(tag[i]);
        }
        // Digits end the name and are not compared, so "<h2" equals "<h1" while "<hr" does not.
        if (!IsLetter(tag[i]))
            return !IsLetter(name[i]);
        if (!IsLetter(name[i]) || Lower(tag[i]) != Lower(name[i]))
            return false;
    }
}

bool IsLineBreakTag(std::string_view tag)
{
    // "<h1" stands for the headings of all levels, since TagNameEquals ignores the digit. End tags
    // such as "</p" do not match.
    static constexpr std::string_view kBreaking[] = {"<blockquote", "<br", "<center", "<code", "<dt",
                                                     "<h1",         "<hr", "<li",     "<p"};
    for (const std::string_view name : kBreaking)
        if (TagNameEquals(tag, name))
            return true;
    return false;
}

// Returns false when the input ends before a whole tag is read; text may still have gained the
// characters up to that end. text and tagStart may be null.
bool ReadHtmlTag(vl_CImportTokenizer& tokenizer, std::string& tag, std::string* text, vl_STextRange* tagStart)
{
    tag.clear();
    for (;;) {
        // Just the newly appended part is cleaned, so what the caller had in text before stays as
        // it was.
        const size_t from = text != nullptr ? text->size() : 0;
        const bool found = tokenizer.ReadUpTo('<', text);
        if (text != nullptr)
            CleanFrom(*text, from);
        if (!found)
            return false;
        const int next = CharacterAfterOpening(tokenizer);
        if (next < 0 || !(IsLetter(static_cast<char>(next)) || next == '/' || next == '!' || next == '?')) {
            // "a < b": the "<" is text.
            tokenizer.GetChar();
            if (text != nullptr)
                text->push_back('<');
            continue;
        }
        break;
    }
    // Taken before the "<" is read, so the position is that of the "<" itself.
    if (tagStart != nullptr)
        tokenizer.GetPosition(*tagStart);
    tag.push_back(static_cast<char>(tokenizer.GetChar()));
    if (tokenizer.MatchesAhead("!--")) {
        // A comment runs to "-->", whatever it holds.
        for (;;) {
            if (!tokenizer.ReadUpTo('>', &tag))
                return false;
            // Five characters are needed so that the hyphens of "<!--" do not also serve as the
            // closing ones. In "<!-- a > b -->" the first ">" follows "a ", so it is added to the
            // tag and the search goes on.
            if (tag.size() >= 5 && tag.compare(tag.size() - 2, 2, "--") == 0) {
                tokenizer.GetChar();
                return true;
            }
            tag.push_back(static_cast<char>(tokenizer.GetChar()));
        }
    }
    if (!tokenizer.ReadUpTo('>', &tag))
        return false;
    tokenizer.GetChar();
    // What a script or a style sheet holds is not text of the page, and nothing in it runs.
    const bool selfClosing = !tag.empty() && tag.back() == '/';
    // The end tag is left unread, so the next call returns "</script" as an ordinary tag.
    if (!selfClosing && TagNameEquals(tag, "<script"))
        SkipRawText(tokenizer, "</script");
    else if (!selfClosing && TagNameEquals(tag, "<style"))
        SkipRawText(tokenizer, "</style");
    return true;
}

// Text before and after a skipped table is joined in text; text inside it is dropped. An end tag
// "</table" met outside a skipped table is returned, so a caller already inside a table sees its
// end.
bool ReadTagOutsideTables(vl_CImportTokenizer& tokenizer, std::string& tag, std::string* text)
{
    for (;;) {
        if (!ReadHtmlTag(tokenizer, tag, text))
            return false;
        if (!TagNameEquals(tag, "<table"))
            return true;
        // Counts nested tables, so that an inner "</table" does not end the skip. A table that is
        // never closed uses up the input and gives false.
        int64_t depth = 1;
        while (depth > 0) {
            if (!ReadHtmlTag(tokenizer, tag, nullptr))
                return false;
            if (TagNameEquals(tag, "<table"))
                ++depth;
            else if (TagNameEquals(tag, "</table"))
                --depth;
        }
    }
}

// Text keeps growing across the tags passed over. The name "<table" is never found here, because
// those tags are skipped with their content.
bool FindTagOutsideTables(vl_CImportTokenizer& tokenizer, std::string_view name, std::string& tag,
                          std::string* text)
{
    while (ReadTagOutsideTables(tokenizer, tag, text))
        if (TagNameEquals(tag, name))
            return true;
    return false;
}

bool FindHtmlAttribute(std::string_view tag, std::string_view name, std::string& value)
{
    value.clear();
    if (name.empty())
        return false;
    // Point and hyphen belong to a word, so looking for "width" does not stop at "data-width".
    const auto wordChar = [](char c) { return IsLetter(c) || IsDigit(c) || c == '.' || c == '-'; };
    for (size_t at = 0; at + name.size() <= tag.size(); ++at) {
        bool same = true;
        for (size_t k = 0; k < name.size() && same; ++k)
            same = Lower(tag[at + k]) == Lower(name[k]);
        if (!same || (at > 0 && wordChar(tag[at - 1])))
            continue;
        size_t k = at + name.size();
        if (k < tag.size() && wordChar(tag[k]))
            continue;
        while (k < tag.size() && tag[k] == ' ')
            ++k;
        // A name without "=" is no match; a later occurrence may still be one.
        if (k >= tag.size() || tag[k] != '=')
            continue;
        ++k;
        while (k < tag.size() && tag[k] == ' ')
            ++k;
        if (k >= tag.size())
            return false;
        if (tag[k] == '"' || tag[k] == '\'') {
            // Without a closing quote the value runs to the end of the tag.
            const size_t close = tag.find(tag[k], k + 1);
            value.assign(tag.substr(k + 1, close == std::string_view::npos ? std::string_view::npos : close - k - 1));
            return true;
        }
        // An unquoted value ends at the first other character: "50%" gives "50". The value may be
        // empty although the answer is true.
        size_t end = k;
        while (end < tag.size() && wordChar(tag[end]))
            ++end;
        value.assign(tag.substr(k, end - k));
        return true;
    }
    return false;
}

void GetCellSpans(std::string_view tag, int32_t& rowSpan, int32_t& columnSpan)
{
    // A missing, empty or non-numeric value counts as 1, and so does "0", so callers get a span of
    // at least 1.
    const auto span = [&](std::string_view name, int32_t most) {
        std::string value;
        if (!FindHtmlAttribute(tag, name, value) || value.empty())
            return 1;
        int64_t n = 0;
        for (const char c : value) {
            if (!IsDigit(c))
                return 1;
            // Limiting at each digit, not at the end, keeps long numbers from overflowing.
            n = std::min<int64_t>(n * 10 + (c - '0'), most);
        }
        return static_cast<int32_t>(std::max<int64_t>(n, 1));
    };
    rowSpan = span("rowspan", kMaxRowSpan);
    columnSpan = span("colspan", kMaxColumnSpan);
}

// Takes the name without "&" and ";" and replaces it with UTF-8 text. On false the name is
// unchanged; true with an empty name means a number that stands for no character, such as a
// surrogate.
bool DecodeEntity(std::string& name)
{
    int64_t code = ReferenceNumber(name);
    if (code < 0 && !name.empty() && name[0] == '#')
        return false;
    // "#0" also comes here; it is not in the table, so it is refused and stays text.
    if (code <= 0) {
        const CEntityTable& table = EntityTable();
        const auto it = table.find(name);
        if (it == table.end())
            return false;
        code = it->second;
    }
    std::string decoded;
    if (code >= 0x80 && code <= 0x9F) {
        // Pages mean the characters of Windows-1252 by these numbers.
        qel_CString byte(std::string(1, static_cast<char>(code)));
        // For example "#128" becomes the byte 0x80, which Windows-1252 reads as the euro sign.
        qel_UTextEncoding::EncodingToUTF8(byte, qel_UTextEncoding::ETextEncoding::kWindowsLatin1);
        decoded = std::move(byte);
    } else if (code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
        qel_UUtf8::Append(decoded, static_cast<char32_t>(code));
    }
    name = std::move(decoded);
    return true;
}

// A single pass that does not scan its own output: "&amp;lt;" becomes "&lt;", not "<". False means
// that a reference was dropped because its number has no character; an unknown name stays as text
// and does not count.
bool DecodeEntities(std::string& text)
{
    if (text.find('&') == std::string::npos)
        return true;
    std::string out;
    out.reserve(text.size());
    bool allDecoded = true;
    size_t i = 0;
    while (i < text.size()) {
        const size_t amp = text.find('&', i);
        if (amp == std::string::npos) {
            out.append(text, i, std::string::npos);
            break;
        }
        out.append(text, i, amp - i);
        size_t end = amp + 1;
        if (end < text.size() && text[end] == '#')
            ++end;
        while (end < text.size() && end - amp <= kMaxReferenceName && (IsLetter(text[end]) || IsDigit(text[end])))
            ++end;
        std::string name = text.substr(amp + 1, end - amp - 1);
        if (end - amp > kMaxReferenceName || name.empty() || !DecodeEntity(name)) {
            // Only the "&" is copied; scanning resumes right behind it, so the characters after it
            // are kept as ordinary text.
            out.push_back('&');
            i = amp + 1;
            continue;
        }
        if (name.empty())
            allDecoded = false;
        out.append(name);
        // The semicolon is optional: "&amp b" gives "& b".
        i = end < text.size() && text[end] == ';' ? end + 1 : end;
    }
    text = std::move(out);
    return allDecoded;
}

} // namespace vl_UHtmlText
