// pw_UDescriptionText: numbers and entities of the meter folder's description files, and
// the leading number of a device's reply token.
#pragma once

#include "qel_CString.h"

#include <cstdint>
#include <string_view>

namespace pw_UDescriptionText {

// A whole decimal integer: leading white space, an optional sign, digits and nothing after
// them (a trailing blank fails); false for anything else and for values past 32 bits.
bool ReadWholeInteger(std::string_view text, int32_t& out);
// ReadWholeInteger, or 0.
int32_t WholeIntegerOrZero(std::string_view text);
// The low eight bits of WholeIntegerOrZero, as the description files store their flags.
uint8_t FlagOrZero(std::string_view text);
// A decimal real in classic punctuation (whatever the user's locale), leading white space
// allowed, followed at most by blanks; NaN for anything else.
double RealOrNaN(std::string_view text);
// The number at the start of text as a C "%lf" conversion reads it: leading white space,
// an optional sign, the longest decimal (or inf/nan) prefix; the rest is ignored. NaN when
// no number begins there.
double LeadingReal(std::string_view text);

// Replaces the character entities of text in place: the named entities of HTML's Latin-1
// and symbol sets that units use, decimal (&#176;) and hexadecimal (&#xB0;) references,
// each with or without its ";", written as UTF-8. Text that is no entity stays as it is.
// False when an entity stood for nothing (a zero or invalid code point, or past U+10FFFF);
// the text is still decoded as far as it goes.
bool DecodeEntities(qel_CString& text);

} // namespace pw_UDescriptionText
