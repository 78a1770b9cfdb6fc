#include "qel_CBasicLocaleService.h"

#include "qel_UUtf8.h"

namespace {

// How a block of the table pairs its capitals with their small letters.
enum class EPairing {
    kEvenUpper, // U+0100 A-macron, U+0101 a-macron: the even code is the capital
    kOddUpper,  // U+0139 L-acute, U+013A l-acute: the odd code is the capital
    kOffset     // capital + offset = small letter
};

struct SCaseBlock {
    char32_t first; // first capital of the block (for kOffset) or first code of the block
    char32_t last;  // last code of the block (capitals only for kOffset)
    EPairing pairing;
    char32_t offset;
};

// One-to-one mappings of the common Latin, Greek and Cyrillic letters (Unicode's simple
// case mappings for these blocks). Irregular letters are handled in LowerChar/UpperChar.
constexpr SCaseBlock kBlocks[] = {
    {U'A', U'Z', EPairing::kOffset, 0x20},
    {0x00C0, 0x00D6, EPairing::kOffset, 0x20},
    {0x00D8, 0x00DE, EPairing::kOffset, 0x20},
    {0x0100, 0x012F, EPairing::kEvenUpper, 0},
    {0x0132, 0x0137, EPairing::kEvenUpper, 0},
    {0x0139, 0x0148, EPairing::kOddUpper, 0},
    {0x014A, 0x0177, EPairing::kEvenUpper, 0},
    {0x0179, 0x017E, EPairing::kOddUpper, 0},
    {0x01CD, 0x01DC, EPairing::kOddUpper, 0},
    {0x01DE, 0x01EF, EPairing::kEvenUpper, 0},
    {0x01F4, 0x01F5, EPairing::kEvenUpper, 0},
    {0x01F8, 0x021F, EPairing::kEvenUpper, 0},
    {0x0222, 0x0233, EPairing::kEvenUpper, 0},
    {0x0246, 0x024F, EPairing::kEvenUpper, 0},
    {0x0388, 0x038A, EPairing::kOffset, 0x25},
    {0x038E, 0x038F, EPairing::kOffset, 0x3F},
    {0x0391, 0x03A1, EPairing::kOffset, 0x20},
    {0x03A3, 0x03AB, EPairing::kOffset, 0x20},
    {0x0400, 0x040F, EPairing::kOffset, 0x50},
    {0x0410, 0x042F, EPairing::kOffset, 0x20},
    {0x0460, 0x0481, EPairing::kEvenUpper, 0},
    {0x048A, 0x04BF, EPairing::kEvenUpper, 0},
    {0x04C1, 0x04CE, EPairing::kOddUpper, 0},
    {0x04D0, 0x052F, EPairing::kEvenUpper, 0},
};

// Letters outside the regular blocks: {capital, small letter}.
constexpr char32_t kPairs[][2] = {
    {0x0178, 0x00FF}, // Y-diaeresis
    {0x0386, 0x03AC}, // Greek alpha with tonos
    {0x038C, 0x03CC}, // Greek omicron with tonos
    {0x04C0, 0x04CF}, // Cyrillic palochka
};

// The three-form letters DZ-caron, LJ, NJ, DZ: capital, title-case form, small letter.
constexpr char32_t kTriples[][3] = {
    {0x01C4, 0x01C5, 0x01C6},
    {0x01C7, 0x01C8, 0x01C9},
    {0x01CA, 0x01CB, 0x01CC},
    {0x01F1, 0x01F2, 0x01F3},
};

template <typename Map>
void MapCharacters(std::string& text, Map map)
{
    std::string result;
    result.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            result.push_back(static_cast<char>(map(byte)));
            ++pos;
            continue;
        }
        const size_t start = pos;
        const char32_t c = qel_UUtf8::DecodeNext(text, pos);
        if (c == qel_UUtf8::kReplacementChar && pos - start == 1)
            result.append(text, start, 1); // an ill-formed byte stays as it is
        else
            qel_UUtf8::Append(result, map(c));
    }
    text.swap(result);
}

} // namespace

char32_t qel_CBasicLocaleService::LowerChar(char32_t c)
{
    if (c < 0x80)
        return (c >= U'A' && c <= U'Z') ? c + 0x20 : c;
    if (c == 0x0130)
        return U'i'; // I with dot above
    for (const SCaseBlock& block : kBlocks) {
        if (c < block.first || c > block.last)
            continue;
        switch (block.pairing) {
        case EPairing::kOffset:
            return c + block.offset;
        case EPairing::kEvenUpper:
            return (c % 2 == 0) ? c + 1 : c;
        case EPairing::kOddUpper:
            return (c % 2 == 1) ? c + 1 : c;
        }
    }
    for (const auto& pair : kPairs)
        if (c == pair[0])
            return pair[1];
    for (const auto& triple : kTriples)
        if (c == triple[0] || c == triple[1])
            return triple[2];
    return c;
}

char32_t qel_CBasicLocaleService::UpperChar(char32_t c)
{
    if (c < 0x80)
        return (c >= U'a' && c <= U'z') ? c - 0x20 : c;
    switch (c) {
    case 0x00B5: return 0x039C; // micro sign
    case 0x0131: return U'I';   // dotless i
    case 0x017F: return U'S';   // long s
    case 0x03C2: return 0x03A3; // final sigma
    default: break;
    }
    for (const SCaseBlock& block : kBlocks) {
        switch (block.pairing) {
        case EPairing::kOffset:
            if (c >= block.first + block.offset && c <= block.last + block.offset)
                return c - block.offset;
            break;
        case EPairing::kEvenUpper:
            if (c >= block.first && c <= block.last)
                return (c % 2 == 1) ? c - 1 : c;
            break;
        case EPairing::kOddUpper:
            if (c >= block.first && c <= block.last)
                return (c % 2 == 0 && c > block.first) ? c - 1 : c;
            break;
        }
    }
    for (const auto& pair : kPairs)
        if (c == pair[1])
            return pair[0];
    for (const auto& triple : kTriples)
        if (c == triple[1] || c == triple[2])
            return triple[0];
    return c;
}

int32_t qel_CBasicLocaleService::Compare(std::string_view a, std::string_view b, bool ignoreCase) const
{
    if (ignoreCase)
        return qel_UUtf8::CompareMapped(a, b, [this](char32_t c) { return FoldCase(c); });
    return qel_UUtf8::CompareMapped(a, b, [](char32_t c) { return c; });
}

void qel_CBasicLocaleService::ToLower(std::string& text) const
{
    MapCharacters(text, LowerChar);
}

void qel_CBasicLocaleService::ToUpper(std::string& text) const
{
    MapCharacters(text, UpperChar);
}

char32_t qel_CBasicLocaleService::FoldCase(char32_t c) const
{
    switch (c) {
    case 0x00B5: return 0x03BC; // micro sign folds to Greek mu
    case 0x017F: return U's';   // long s
    case 0x03C2: return 0x03C3; // final sigma
    default: return LowerChar(c);
    }
}
