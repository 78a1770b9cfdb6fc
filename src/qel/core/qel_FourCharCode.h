// Four-character codes: 32-bit ids written as four characters, first character most
// significant ('Prop' is 0x50726F70).
#pragma once

#include <cstdint>
#include <string>

using qel_FourCC = uint32_t;

// qel_FourChar("Prop") == 0x50726F70. Usable in constant expressions and case labels.
constexpr qel_FourCC qel_FourChar(const char (&code)[5])
{
    return (static_cast<uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(code[3]));
}

// The four characters of a code, for messages and debugging; bytes outside printable
// ASCII are shown as '?'.
inline std::string qel_FourCharText(qel_FourCC code)
{
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i) {
        const auto c = static_cast<unsigned char>((code >> (24 - 8 * i)) & 0xFF);
        text[static_cast<size_t>(i)] = (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    }
    return text;
}
