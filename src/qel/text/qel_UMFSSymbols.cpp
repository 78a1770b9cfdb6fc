/*
 * Turns a symbol code into one Unicode character and, on request, into a UTF-8 string. Three codes
 * above the byte range are answered by a switch, the others by a table indexed from 0x20. Both
 * functions accept any 32-bit value, since whatever has no character falls back to a question
 * mark.
 */
#include "qel_UMFSSymbols.h"

#include "qel_UUtf8.h"

namespace {

// Codes 0x20 to 0xFF of the symbol set; 0 marks a code without a character.
constexpr char32_t kSymbolTable[224] = {
    // 0x20
    U' ', U'!', U'\u2200', U'#', U'\u2203', U'%', U'&', U'\u220B', U'(', U')', U'\u2217', U'+', U',', U'\u2212', U'.', U'/',
    // 0x30
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    // 0x40
    U'\u2245', U'\u0391', U'\u0392', U'\u03A7', U'\u0394', U'\u0395', U'\u03A6', U'\u0393', U'\u0397', U'\u0399',
    U'\u03D1', U'\u039A', U'\u039B', U'\u039C', U'\u039D', U'\u039F',
    // 0x50
    U'\u03A0', U'\u0398', U'\u03A1', U'\u03A3', U'\u03A4', U'\u03A5', U'\u03C2', U'\u03A9', U'\u039E', U'\u03A8',
    U'\u0396', U'[', U'\u2234', U']', U'\u22A5', U'_',
    // 0x60
    U'\u203E', U'\u03B1', U'\u03B2', U'\u03C7', U'\u03B4', U'\u03B5', U'\u03C6', U'\u03B3', U'\u03B7', U'\u03B9',
    U'\u03D5', U'\u03BA', U'\u03BB', U'\u03BC', U'\u03BD', U'\u03BF',
    // 0x70
    U'\u03C0', U'\u03B8', U'\u03C1', U'\u03C3', U'\u03C4', U'\u03C5', U'\u03D6', U'\u03C9', U'\u03BE', U'\u03C8',
    U'\u03B6', U'{', U'|', U'}', U'\u223C', 0,
    // 0x80
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0x90
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0
    U'\u20AC', U'\u03D2', U'\u2032', U'\u2264', U'\u2044', U'\u221E', U'\u0192', U'\u2663', U'\u2666', U'\u2665',
    U'\u2660', U'\u2194', U'\u2190', U'\u2191', U'\u2192', U'\u2193',
    // 0xB0
    U'\u00B0', U'\u00B1', U'\u2033', U'\u2265', U'\u00D7', U'\u221D', U'\u2202', U'\u2022', U'\u00F7', U'\u2260',
    U'\u2261', U'\u2248', U'\u2026', U'\u23D0', U'\u23AF', U'\u21B5',
    // 0xC0
    U'\u2135', U'\u2111', U'\u211C', U'\u2118', U'\u2297', U'\u2295', U'\u2205', U'\u2229', U'\u222A', U'\u2283',
    U'\u2287', U'\u2284', U'\u2282', U'\u2286', U'\u2208', U'\u2209',
    // 0xD0
    U'\u2220', U'\u2207', U'\u00AE', U'\u00A9', U'\u2122', U'\u220F', U'\u221A', U'\u22C5', U'\u00AC', U'\u2227',
    U'\u2228', U'\u21D4', U'\u21D0', U'\u21D1', U'\u21D2', U'\u21D3',
    // 0xE0
    U'\u25CA', U'\u2329', U'\u00AE', U'\u00A9', U'\u2122', U'\u2211', U'\u239B', U'\u239C', U'\u239D', U'\u23A1',
    U'\u23A2', U'\u23A3', U'\u23A7', U'\u23A8', U'\u23A9', U'\u23AA',
    // 0xF0
    0, U'\u232A', U'\u222B', U'\u2320', U'\u23AE', U'\u2321', U'\u239E', U'\u239F', U'\u23A0', U'\u23A4', U'\u23A5',
    U'\u23A6', U'\u23AB', U'\u23AC', U'\u23AD', 0,
};

} // namespace

// The fallback can't be told from a real result, because code 0x3F is itself the question mark.
// Nor can the mapping be reversed: 0xD2 and 0xE2 both give U+00AE.
char32_t MFSSymbolToUnicode(int32_t code)
{
    // These codes lie past the end of the table, so they must be answered before the range check,
    // which would turn them into '?'.
    switch (code) {
    case 256: return U'\u2299';
    case 257: return U'\u2225';
    case 258: return U'\u25B3';
    default: break;
    }
    // Negative codes and the control codes 0 to 0x1F end here too, which keeps the index below
    // within 0 to 223.
    if (code < 0x20 || code > 0xFF)
        return U'?';
    // Code 0x41 reads entry 0x41 - 0x20 = 33, U+0391; code 0x7F reads entry 95, which is 0 and so
    // becomes '?'.
    const char32_t c = kSymbolTable[code - 0x20];
    return c == 0 ? U'?' : c;
}

std::string MFSSymbolToUtf8(int32_t code)
{
    std::string out;
    qel_UUtf8::Append(out, MFSSymbolToUnicode(code));
    return out;
}
