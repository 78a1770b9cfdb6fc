#include "qel_UPercentEncoding.h"

#include <array>
#include <cstring>

namespace {

// What one byte is written as under one combination of the four rule bits: up to three
// bytes, and how many of them count. Writing all four bytes of an entry and moving on by
// its length keeps the loop free of branches on the byte.
struct SOutput {
    char bytes[4];
    unsigned char length;
};

using COutputTable = std::array<SOutput, 256>;

// The sets a printable byte belongs to, as rule bits.
constexpr uint32_t SetsOf(unsigned c)
{
    using namespace qel_UPercentEncoding;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return kWordSet | kPlusSet | kPathSet;
    switch (c) {
    case '*':
    case '-':
    case '.':
    case '@':
    case '_':
        return kWordSet | kPlusSet | kPathSet;
    case '+':
        return kPlusSet | kPathSet;
    case '/':
        return kPathSet;
    default:
        return 0;
    }
}

constexpr COutputTable MakeOutputs(uint32_t rules)
{
    using namespace qel_UPercentEncoding;
    constexpr char kHex[] = "0123456789ABCDEF";
    const bool form = (rules & kFormSpaces) != 0;
    COutputTable table{};
    for (unsigned c = 0; c < 256; ++c) {
        SOutput& out = table[c];
        if (form && c == ' ') {
            out = {{'+', 0, 0, 0}, 1};
        } else if (!(form && c == '+') && c >= 0x20 && c <= 0x7E && (SetsOf(c) & rules) != 0) {
            out = {{static_cast<char>(c), 0, 0, 0}, 1};
        } else {
            out = {{'%', kHex[c >> 4], kHex[c & 15], 0}, 3};
        }
    }
    return table;
}

// One table for each of the 16 combinations of rule bits, built at compile time, so that
// encoding a short name costs no set-up.
constexpr std::array<COutputTable, 16> MakeAllOutputs()
{
    std::array<COutputTable, 16> tables{};
    for (uint32_t rules = 0; rules < 16; ++rules)
        tables[rules] = MakeOutputs(rules);
    return tables;
}

constexpr std::array<COutputTable, 16> kOutputs = MakeAllOutputs();

const COutputTable& OutputsFor(uint32_t ruleBits)
{
    return kOutputs[ruleBits & 15];
}

// The text up to its first zero byte.
std::string_view UpToZero(std::string_view text)
{
    const void* zero = text.empty() ? nullptr : std::memchr(text.data(), 0, text.size());
    return zero == nullptr ? text : text.substr(0, static_cast<size_t>(static_cast<const char*>(zero) - text.data()));
}

size_t Length(std::string_view text, const COutputTable& outputs)
{
    size_t length = 0;
    for (const char c : text)
        length += outputs[static_cast<unsigned char>(c)].length;
    return length;
}

} // namespace

size_t qel_UPercentEncoding::EncodedLength(std::string_view text, uint32_t ruleBits)
{
    return Length(UpToZero(text), OutputsFor(ruleBits));
}

void qel_UPercentEncoding::PercentEncode(std::string_view text, std::string& out, uint32_t ruleBits)
{
    text = UpToZero(text);
    const COutputTable& outputs = OutputsFor(ruleBits);
    const size_t start = out.size();
    const size_t length = Length(text, outputs);
    // Room for the last entry's unused bytes, cut off again below.
    out.resize(start + length + 3);
    char* p = out.data() + start;
    for (const char c : text) {
        const SOutput& entry = outputs[static_cast<unsigned char>(c)];
        std::memcpy(p, entry.bytes, 4);
        p += entry.length;
    }
    out.resize(start + length);
}
