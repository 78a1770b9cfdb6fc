/*
 * Splits a typed location into scheme, host and resource, and derives file names and paths from
 * them. Parse writes all the parsed state, passing the text through Normalise, a split at "://",
 * and then Decode and EscapePath for the path. The const getters store nothing and work afresh on
 * each call: GetPath and GetMacPath start from the resource, GetFileName and GetBaseName from the
 * decoded text. The free label is not touched by parsing.
 */
#include "vl_CURL.h"

#include <cctype>

namespace {
bool IsPrintable(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte <= 0x7E;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool KeptByPathEscape(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    // Rejected before isalnum is asked, because its answer for bytes from 0x80 up depends on the
    // current locale.
    if (byte >= 0x80)
        return false;
    return std::isalnum(byte) != 0 || c == '*' || c == '+' || c == '-' || c == '.' || c == '/' || c == '_' || c == '@';
}
} // namespace

std::string vl_CURL::Normalise(const std::string& text)
{
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text) {
        if (IsPrintable(c))
            kept.push_back(c);
    }
    if (kept.find(':') != std::string::npos)
        return kept;
    size_t slashes = 0;
    while (slashes < 2 && slashes < kept.size() && kept[slashes] == '/')
        ++slashes;
    return "http:" + std::string(2 - slashes, '/') + kept;
}

std::string vl_CURL::Decode(const std::string& text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                // "%41" gives 4 * 16 + 1 = 65, the letter A. The result is not scanned again, so
                // "%2541" decodes to "%41" and no further.
                decoded.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        decoded.push_back(text[i]);
    }
    return decoded;
}

std::string vl_CURL::EscapePath(const std::string& text)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (KeptByPathEscape(c)) {
            escaped.push_back(c);
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        escaped.push_back('%');
        escaped.push_back(kDigits[byte >> 4]);
        escaped.push_back(kDigits[byte & 0x0F]);
    }
    return escaped;
}

void vl_CURL::Parse(const std::string& text)
{
    mText = Normalise(text);
    mValid = true;
    mHost.clear();
    // These values remain when there is no "://": "mailto:x" keeps its whole text as the resource,
    // with an empty host and the scheme "http".
    mResource = mText;
    mScheme = "http";
    const size_t separator = mText.find("://");
    if (separator == std::string::npos) {
        mValid = false;
        return;
    }
    mScheme = mText.substr(0, separator);
    for (char& c : mScheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string rest = mText.substr(separator + 3);
    const size_t slash = rest.find('/');
    if (slash == std::string::npos) {
        mHost = rest;
        rest.clear();
    } else {
        mHost = rest.substr(0, slash);
        // The slash stays at the front of rest, so host and path join again below without a
        // separator.
        rest.erase(0, slash);
    }
    std::string query;
    if (mScheme == "http") {
        if (const size_t mark = rest.find('?'); mark != std::string::npos) {
            query = rest.substr(mark);
            rest.erase(mark);
        }
    }
    // Decoding first keeps existing escapes from being escaped twice: "%20" would otherwise turn
    // into "%2520".
    mResource = mHost + EscapePath(Decode(rest)) + query;
    // Normalise kept only printable bytes, so the scheme's length decides.
    mValid = separator >= 3;
}

std::string vl_CURL::GetPath() const
{
    const size_t slash = mResource.find('/');
    return slash == std::string::npos ? std::string("/") : mResource.substr(slash);
}

bool vl_CURL::GetDecodedText(std::string& text) const
{
    text = mValid ? Decode(mText) : mText;
    return mValid;
}

std::string vl_CURL::GetFileName() const
{
    std::string text;
    // The answer can be ignored because text is filled in either case. Decoding comes before the
    // search, so an escaped slash (%2F) also separates.
    GetDecodedText(text);
    if (text.size() < 2)
        return text;
    const size_t slash = text.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return text;
    return text.substr(slash + 1);
}

std::string vl_CURL::GetBaseName() const
{
    const std::string file = GetFileName();
    if (file.size() < 2)
        return file;
    const size_t dot = file.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return file;
    return file.substr(0, dot);
}

std::string vl_CURL::GetMacPath() const
{
    std::string path = mResource;
    if (const size_t bar = path.find('|'); bar != std::string::npos) {
        path[bar] = ':';
        if (!path.empty() && path[0] == '\\')
            path.erase(0, 1);
    }
    path = Decode(path);
    // Done before the loop, which would turn this slash into a leading ':'. The resource "/a/b"
    // gives "a:b".
    if (!path.empty() && path[0] == '/')
        path.erase(0, 1);
    for (char& c : path) {
        if (c == '/')
            c = ':';
    }
    return path;
}
