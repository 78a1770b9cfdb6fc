// qel_UUtf8: decoding and encoding of the UTF-8 characters that every framework text holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Texts are byte strings of UTF-8. These helpers step through them character by character.
// A byte that does not begin a well-formed sequence (a stray continuation byte, a truncated
// or overlong sequence, an encoded surrogate, a code point above U+10FFFF) counts as one
// character of its own, decoded as U+FFFD; so every byte string has a defined length in
// characters and every step advances. Any thread.
namespace qel_UUtf8 {

constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the character that starts at byte position pos and moves pos past it. pos must be
// below text.size().
char32_t DecodeNext(std::string_view text, size_t& pos);

// As DecodeNext, but an ill-formed sequence is passed over as a whole maximal subpart (its
// lead byte and the bytes after it that could still have continued a well-formed
// character), so that one U+FFFD stands for it: the Unicode practice for repairing text.
// E2 82 41 gives U+FFFD and 'A', where DecodeNext gives two U+FFFD and 'A'.
char32_t DecodeNextRepairing(std::string_view text, size_t& pos);

// The byte length of the character starting at pos (1 for an ill-formed byte); pos must be
// below text.size().
size_t CharLengthAt(std::string_view text, size_t pos);

// The byte length of the UTF-8 form that Append gives c.
size_t EncodedLength(char32_t c);

// Appends the UTF-8 form of c; a surrogate or a value above U+10FFFF appends U+FFFD.
void Append(std::string& text, char32_t c);

// The number of characters in text.
size_t CountChars(std::string_view text);

// The byte position of the character with index n (counting from 0); text.size() when the
// text has n characters or fewer.
size_t ByteOffsetOfChar(std::string_view text, size_t n);

// Whether every byte of text belongs to a well-formed sequence.
bool IsValid(std::string_view text);

// -1, 0 or 1 as the characters of a, each passed through map, sort before, equal to or
// after those of b, by code; a prefix sorts first. A strict weak order for any map.
template <typename Map>
int CompareMapped(std::string_view a, std::string_view b, Map map)
{
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t ca = map(DecodeNext(a, i));
        const char32_t cb = map(DecodeNext(b, j));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return i < a.size() ? 1 : (j < b.size() ? -1 : 0);
}

} // namespace qel_UUtf8
