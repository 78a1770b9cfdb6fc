// vl_UTextBytes: tests on eight bytes of text at a time, for the scans of large texts.
#pragma once

#include <cstdint>
#include <cstring>

namespace vl_UTextBytes {

constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
constexpr uint64_t kOnes = 0x0101010101010101ULL;

// The eight bytes at text, which must hold them, the first in the lowest byte on this
// machine's byte order as the marks below read them.
inline uint64_t Load(const unsigned char* text)
{
    uint64_t word = 0;
    std::memcpy(&word, text, sizeof word);
    return word;
}

// The top bit of every byte of the word that equals c, and no other bit.
inline uint64_t ByteMarks(uint64_t word, unsigned char c)
{
    const uint64_t x = word ^ (kOnes * c);
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// Marks gathered into one byte, the first byte's in bit 0: each term of the product lands
// on a bit of its own, so no carry reaches the top byte.
inline uint32_t GatherMarks(uint64_t marks)
{
    return static_cast<uint32_t>(((marks >> 7) * 0x0102040810204080ULL) >> 56);
}

// Bit i set when byte i of the word lies inside quotes, every double quote toggling the
// state after it; inside (0 or 0xFF) is the state before the first byte, and bit 7 of the
// answer the state after the last.
inline uint32_t QuotedBytes(uint64_t word, uint32_t inside)
{
    uint32_t parity = GatherMarks(ByteMarks(word, '"'));
    parity ^= parity << 1;
    parity ^= parity << 2;
    parity ^= parity << 4;
    return (parity ^ inside) & 0xFF;
}

} // namespace vl_UTextBytes
