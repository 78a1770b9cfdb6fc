#include "qel_UUtf8.h"

namespace {

// Decodes one well-formed sequence at pos; answers its length, or 0 when the bytes there do
// not form one (the ranges of the second byte exclude overlong forms and surrogates). On 0,
// run is the length of the maximal ill-formed subpart there: the lead byte and the bytes
// after it that could still have continued a well-formed sequence (at least 1).
size_t DecodeSequence(std::string_view text, size_t pos, char32_t& c, size_t& run)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        c = b0;
        return 1;
    }
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        c = b0 & 0x0F;
        if (b0 == 0xE0)
            low = 0xA0;
        else if (b0 == 0xED)
            high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        c = b0 & 0x07;
        if (b0 == 0xF0)
            low = 0x90;
        else if (b0 == 0xF4)
            high = 0x8F;
    } else {
        run = 1;
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if (pos + i >= text.size()) {
            run = i;
            return 0;
        }
        const unsigned char b = byte(pos + i);
        if (i == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) {
            run = i;
            return 0;
        }
        c = (c << 6) | (b & 0x3F);
    }
    return length;
}

} // namespace

namespace qel_UUtf8 {

char32_t DecodeNext(std::string_view text, size_t& pos)
{
    char32_t c = 0;
    size_t run = 0;
    const size_t length = DecodeSequence(text, pos, c, run);
    if (length == 0) {
        ++pos;
        return kReplacementChar;
    }
    pos += length;
    return c;
}

char32_t DecodeNextRepairing(std::string_view text, size_t& pos)
{
    char32_t c = 0;
    size_t run = 0;
    const size_t length = DecodeSequence(text, pos, c, run);
    if (length == 0) {
        pos += run;
        return kReplacementChar;
    }
    pos += length;
    return c;
}

size_t CharLengthAt(std::string_view text, size_t pos)
{
    char32_t c = 0;
    size_t run = 0;
    const size_t length = DecodeSequence(text, pos, c, run);
    return length == 0 ? 1 : length;
}

size_t EncodedLength(char32_t c)
{
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        c = kReplacementChar;
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

void Append(std::string& text, char32_t c)
{
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        c = kReplacementChar;
    if (c < 0x80) {
        text.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        text.push_back(static_cast<char>(0xC0 | (c >> 6)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        text.push_back(static_cast<char>(0xE0 | (c >> 12)));
        text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        text.push_back(static_cast<char>(0xF0 | (c >> 18)));
        text.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

size_t CountChars(std::string_view text)
{
    size_t count = 0;
    for (size_t pos = 0; pos < text.size(); pos += CharLengthAt(text, pos))
        ++count;
    return count;
}

size_t ByteOffsetOfChar(std::string_view text, size_t n)
{
    size_t pos = 0;
    for (; n > 0 && pos < text.size(); --n)
        pos += CharLengthAt(text, pos);
    return pos;
}

bool IsValid(std::string_view text)
{
    char32_t c = 0;
    size_t run = 0;
    for (size_t pos = 0; pos < text.size();) {
        const size_t length = DecodeSequence(text, pos, c, run);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

} // namespace qel_UUtf8
