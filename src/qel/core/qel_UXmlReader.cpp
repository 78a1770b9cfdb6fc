#include "qel_UXmlReader.h"

#include <limits>
#include <streambuf>

namespace qel_UXmlReader {
namespace {

// The "C" locale's classes, written out so that no installed locale changes them.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameStart(char c) { return IsLetter(c) || c == '_'; }
bool IsNameByte(char c) { return IsLetter(c) || IsDigit(c) || c == '_' || c == '-' || c == '.'; }

size_t SkipSpace(std::string_view s, size_t p)
{
    while (p < s.size() && IsSpace(s[p]))
        ++p;
    return p;
}

// The end of the longest name at p (p itself when none starts there).
size_t NameEnd(std::string_view s, size_t p)
{
    if (p >= s.size() || !IsNameStart(s[p]))
        return p;
    ++p;
    while (p < s.size() && IsNameByte(s[p]))
        ++p;
    return p;
}

// Follows the quoted runs of a tag as its pieces arrive: a run opens at " or ' met
// outside a run and closes at the next same byte. Fed piece by piece, a long tag with an
// open quote and many ">" is scanned once, not again for every ">".
class CQuoteTracker {
public:
    void Feed(std::string_view piece)
    {
        for (char c : piece) {
            if (mOpen == 0) {
                if (c == '"' || c == '\'')
                    mOpen = c;
            } else if (c == mOpen) {
                mOpen = 0;
            }
        }
    }
    bool IsBalanced() const { return mOpen == 0; }

private:
    char mOpen = 0;
};

// Appends the bytes up to the next ">" (consumed, not kept) to out.
void ReadUntilCloser(std::istream& stream, std::string& out, std::string& piece)
{
    std::getline(stream, piece, '>');
    out += piece;
}

// Reads the rest of a comment after "<!--": up to a ">" that follows "--".
void ReadCommentBody(std::istream& stream, std::string& body)
{
    std::string piece;
    ReadUntilCloser(stream, body, piece);
    while (stream.good() && !body.ends_with("--")) {
        body += '>';
        ReadUntilCloser(stream, body, piece);
    }
}

// Reads the rest of a tag: up to a ">" outside every quoted run.
void ReadTagBody(std::istream& stream, std::string& body)
{
    std::string piece;
    CQuoteTracker quotes;
    ReadUntilCloser(stream, body, piece);
    quotes.Feed(piece);
    while (stream.good() && !quotes.IsBalanced()) {
        body += '>';
        ReadUntilCloser(stream, body, piece);
        quotes.Feed(piece);
    }
}

// One piece of markup; the text before it goes to text when asked for, else is skipped.
void ReadMarkup(std::istream& stream, std::string* text, std::string& tag)
{
    tag.clear();
    if (text) {
        text->clear();
        std::getline(stream, *text, '<');
    } else {
        stream.ignore(std::numeric_limits<std::streamsize>::max(), '<');
    }
    if (stream.fail())
        return;

    // Match "!--" a byte at a time; the first byte that differs goes back.
    static constexpr std::string_view kCommentOpen = "!--";
    std::string matched;
    for (char wanted : kCommentOpen) {
        const int c = stream.get();
        if (c == std::istream::traits_type::eof())
            break;
        if (static_cast<char>(c) != wanted) {
            stream.unget();
            break;
        }
        matched += wanted;
    }
    if (stream.fail())
        return;

    std::string body;
    if (matched.size() == kCommentOpen.size())
        ReadCommentBody(stream, body);
    else
        ReadTagBody(stream, body);
    tag = matched + body;
}

bool NameIs(std::string_view tag, size_t nameBegin, size_t nameEnd, std::string_view name)
{
    return tag.substr(nameBegin, nameEnd - nameBegin) == name;
}

// A read-only stream buffer over bytes held elsewhere, so that a text is read as a stream
// without copying it.
class CViewBuffer : public std::streambuf {
public:
    explicit CViewBuffer(std::string_view bytes)
    {
        // The get area is only read (and stepped back by unget), never written.
        char* begin = const_cast<char*>(bytes.data());
        setg(begin, begin, begin + bytes.size());
    }
    size_t Consumed() const { return static_cast<size_t>(gptr() - eback()); }
};

} // namespace

void XmlReadMarkup(std::istream& stream, std::string& text, std::string& tag) { ReadMarkup(stream, &text, tag); }

ETagKind XmlFindStartTag(std::istream& stream, std::string_view name, std::string& tag)
{
    for (;;) {
        if (stream.fail()) {
            tag.clear();
            return kNoTag;
        }
        ReadMarkup(stream, nullptr, tag);
        size_t nameBegin = 0;
        size_t nameEnd = 0;
        const ETagKind kind = XmlClassifyTag(tag, nameBegin, nameEnd);
        if ((kind == kStartTag || kind == kEmptyTag) && NameIs(tag, nameBegin, nameEnd, name))
            return kind;
    }
}

void XmlReadElementContent(std::istream& stream, std::string_view name, std::string& content)
{
    content.clear();
    size_t depth = 0;
    std::string text;
    std::string tag;
    while (!stream.fail()) {
        ReadMarkup(stream, &text, tag);
        content += text;
        size_t nameBegin = 0;
        size_t nameEnd = 0;
        const ETagKind kind = XmlClassifyTag(tag, nameBegin, nameEnd);
        if (NameIs(tag, nameBegin, nameEnd, name)) {
            if (kind == kStartTag) {
                ++depth;
            } else if (kind == kEndTag) {
                if (depth == 0)
                    return;
                --depth;
            }
        }
        if (!tag.empty()) {
            content += '<';
            content += tag;
            content += '>';
        }
    }
}

ETagKind XmlReadElement(std::istream& stream, std::string_view name, std::string& tag, std::string& content)
{
    const ETagKind kind = XmlFindStartTag(stream, name, tag);
    if (!stream.fail() && kind == kStartTag)
        XmlReadElementContent(stream, name, content);
    return kind;
}

ETagKind XmlClassifyTag(std::string_view tag, size_t& nameBegin, size_t& nameEnd)
{
    size_t p = SkipSpace(tag, 0);
    bool isEnd = false;
    if (p < tag.size() && tag[p] == '/') {
        isEnd = true;
        p = SkipSpace(tag, p + 1);
    } else {
        p = SkipSpace(tag, p);
    }
    nameBegin = p;
    nameEnd = NameEnd(tag, p);
    if (isEnd)
        return kEndTag;
    size_t last = tag.size();
    while (last > nameEnd && IsSpace(tag[last - 1]))
        --last;
    return last > nameEnd && tag[last - 1] == '/' ? kEmptyTag : kStartTag;
}

ETagKind XmlTagIs(std::string_view tag, std::string_view name)
{
    size_t nameBegin = 0;
    size_t nameEnd = 0;
    const ETagKind kind = XmlClassifyTag(tag, nameBegin, nameEnd);
    return NameIs(tag, nameBegin, nameEnd, name) ? kind : kNoTag;
}

std::string XmlGetAttribute(std::string_view tag, std::string_view name)
{
    const size_t n = tag.size();
    size_t p = NameEnd(tag, SkipSpace(tag, 0));
    if (p >= n)
        return {};
    for (;;) {
        const size_t start = p;
        p = SkipSpace(tag, p);
        const size_t attributeBegin = p;
        p = NameEnd(tag, p);
        const std::string_view attribute = tag.substr(attributeBegin, p - attributeBegin);
        p = SkipSpace(tag, p);
        bool hasEquals = false;
        if (p < n && tag[p] == '=') {
            hasEquals = true;
            p = SkipSpace(tag, p + 1);
        }
        const size_t valueBegin = p;
        if (p < n && (tag[p] == '"' || tag[p] == '\'')) {
            const size_t close = tag.find(tag[p], p + 1);
            p = close == std::string_view::npos ? n : close + 1;
        }
        const std::string_view value = tag.substr(valueBegin, p - valueBegin);
        if (!attribute.empty() && hasEquals && !value.empty() && attribute == name) {
            // An unterminated value has no closing quote to match its opening one.
            if (value.size() >= 2 && value.front() == value.back())
                return std::string(value.substr(1, value.size() - 2));
            return {};
        }
        if (p == start || p >= n)
            return {};
    }
}

std::string XmlExtractElement(std::string_view xml, std::string_view name, std::string& tag, size_t* position)
{
    const size_t start = position ? *position : 0;
    if (start >= xml.size())
        return {};
    CViewBuffer buffer(xml.substr(start));
    std::istream stream(&buffer);
    std::string content;
    const ETagKind kind = XmlFindStartTag(stream, name, tag);
    if (!stream.fail() && kind == kStartTag)
        XmlReadElementContent(stream, name, content);
    if (position)
        *position = start + buffer.Consumed();
    return content;
}

std::string XmlExtractElementText(std::string_view xml, std::string_view name, size_t* position)
{
    std::string tag;
    return XmlExtractElement(xml, name, tag, position);
}

std::string XmlGetElementAttribute(std::string_view xml, std::string_view elementName,
                                   std::string_view attributeName)
{
    CViewBuffer buffer(xml);
    std::istream stream(&buffer);
    std::string tag;
    if (XmlFindStartTag(stream, elementName, tag) == kNoTag)
        return {};
    return XmlGetAttribute(tag, attributeName);
}

} // namespace qel_UXmlReader
