// qel_UMFSSymbols: the symbol characters of styled math text as Unicode.
#pragma once

#include <cstdint>
#include <string>

// The Unicode character a symbol code stands for: codes 0 to 255 are characters of the
// classic symbol font set (Greek letters, operators, arrows, relations), 256 the circled
// dot, 257 the parallel sign and 258 the triangle; a code without a character gives '?'.
char32_t MFSSymbolToUnicode(int32_t code);
// The same as UTF-8.
std::string MFSSymbolToUtf8(int32_t code);
