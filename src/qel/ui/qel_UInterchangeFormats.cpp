/*
 * Translates between four-character format codes and MIME types, and between text in memory and
 * the text other programs exchange. Types are compared by splitting each into its essence and
 * charset and matching the pieces. The two text functions are not exact inverses: incoming bytes
 * may be re-read from a legacy encoding, while outgoing text is always UTF-8. Nothing here keeps
 * state between calls.
 */
#include "qel_UInterchangeFormats.h"

#include "qel_UTextEncoding.h"
#include "qel_UUtf8.h"

#include <cctype>

namespace qel_UInterchangeFormats {

namespace {

bool IsTokenChar(unsigned char c)
{
    // The unsigned parameter keeps bytes above 0x7F in the range std::isalnum accepts; a negative
    // char would be undefined behaviour.
    return std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The type/subtype of a MIME type and the value of its charset parameter (quotes
// removed; empty when there is none).
void SplitMimeType(std::string_view type, std::string_view& essence, std::string_view& charset)
{
    const size_t semicolon = type.find(';');
    // Without a semicolon, npos makes substr take the whole string, and the loop below does not
    // run.
    essence = Trim(type.substr(0, semicolon));
    charset = {};
    size_t pos = semicolon;
    while (pos != std::string_view::npos) {
        const size_t next = type.find(';', pos + 1);
        std::string_view parameter = Trim(type.substr(pos + 1, next == std::string_view::npos ? next : next - pos - 1));
        const size_t equals = parameter.find('=');
        if (equals != std::string_view::npos && EqualNoCase(Trim(parameter.substr(0, equals)), "charset")) {
            std::string_view value = Trim(parameter.substr(equals + 1));
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            // When charset is repeated, the last one wins.
            charset = value;
        }
        pos = next;
    }
}

} // namespace

std::string MapFormatToFlavorType(qel_FourCC code)
{
    switch (code) {
    case kTextFormat:
        return kTextMimeType;
    case kPictureFormat:
        return kPictureMimeType;
    case kFileFormat:
        return kFileListMimeType;
    default:
        break;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string type = kPrivateMimePrefix;
    for (int shift = 24; shift >= 0; shift -= 8) {
        // Bytes are taken from the highest down. A '/' (0x2F) is written as %2F from its nibbles 2
        // and 15; '%' is itself escaped, as %25, so two codes never share a type.
        const auto c = static_cast<unsigned char>((code >> shift) & 0xFF);
        if (IsTokenChar(c)) {
            type.push_back(static_cast<char>(c));
        } else {
            type.push_back('%');
            type.push_back(kHex[c >> 4]);
            type.push_back(kHex[c & 0x0F]);
        }
    }
    return type;
}

bool SameFlavorType(std::string_view a, std::string_view b)
{
    std::string_view essenceA, charsetA, essenceB, charsetB;
    SplitMimeType(a, essenceA, charsetA);
    SplitMimeType(b, essenceB, charsetB);
    if (!EqualNoCase(essenceA, essenceB))
        return false;
    // A missing charset matches any other, so the relation is not transitive: "text/plain" matches
    // both the utf-8 and the utf-16 form, which do not match each other.
    return charsetA.empty() || charsetB.empty() || EqualNoCase(charsetA, charsetB);
}

qel_CString TextFromPlatform(std::string_view bytes)
{
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    const bool marked = bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark;
    if (marked)
        bytes.remove_prefix(kByteOrderMark.size());
    qel_CString text(bytes);
    // A mark settles the encoding, so marked bytes skip this fallback. An unmarked lone 0xE9 is
    // not valid UTF-8 and is read as é.
    if (!marked && !qel_UTextEncoding::IsValidUTF8(text))
        qel_UTextEncoding::EncodingToUTF8(text, qel_UTextEncoding::ETextEncoding::kWindowsLatin1);
    // Now UTF-8 (or marked text with bad sequences): checked, with the line ends of memory.
    qel_UTextEncoding::ConvertUTF8ToPlatformText(text);
    return text;
}

std::string TextToPlatform(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '\r') {
            out.push_back('\n');
            // CR LF is consumed as a pair to give one LF: "a\r\n\rb" becomes "a\n\nb". A lone LF
            // passes through the ASCII branch unchanged.
            pos += (pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
        } else if (static_cast<unsigned char>(c) < 0x80) {
            out.push_back(c);
            ++pos;
        } else {
            // This branch relies on DecodeNext to advance pos.
            qel_UUtf8::Append(out, qel_UUtf8::DecodeNext(text, pos));
        }
    }
    return out;
}

} // namespace qel_UInterchangeFormats
