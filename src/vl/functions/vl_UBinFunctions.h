// vl_UBinFunctions: "bin", which names the interval a number falls in so that a numeric
// attribute can be grouped as categories, and the bin index rule it shares with the
// frequency-distribution engine.
#pragma once

#include "vl_CDataElement.h"
#include "vl_UResourceIDs.h"

#include <cstdint>

namespace vl_UBinFunctions {

// The string list and item of the letter that begins every bin name ("b").
inline constexpr int16_t kFormulaStringList = vl_UResourceIDs::kFormulaTitlesList;
inline constexpr int32_t kBinLetterItem = 5;

// The index k of the interval [start + k width, start + (k + 1) width) that holds value:
// floor((value - start) / width), corrected where the division rounded across an interval's
// edge, so a value exactly on a lower edge belongs to that interval. width must be above 0;
// indexes beyond the 32-bit range are clamped to it.
int32_t FloorBinIndex(double start, double width, double value);

// bin(value [, width [, start [, end]]]), 1 to 4 arguments: the bin letter followed by the
// bin number, from 1, of the interval of FloorBinIndex(start, width, value) (width 1 and
// start 0 by default). Values below the start are bin 0; with an end, values at or above it
// fall in the last bin, (end - start) / width + 1, and the number has as many digits as that
// count needs (1 up to 9, 2 up to 99, 3 up to 999, else 4); without an end, 5 digits. Numbers
// are zero-filled on the left. The first missing argument is the result; a non-number gives
// "#Type(s) incompatible#"; a width not above 0 or an end not above the start "#Domain
// error#", the first failing check in argument order deciding. Never throws but for memory.
vl_SStackElement Bin(const vl_SStackElement* args, int32_t count);

} // namespace vl_UBinFunctions
