// qel_UNumberPunctuation: the user's number punctuation and the framework's number locales.
#pragma once

#include <locale>
#include <string>
#include <string_view>

#include "qel_CNumPunctFacet.h"

// The punctuation comes from the installed locale service (qel_MLocaleService). The three
// locales are copies of the classic locale with one framework facet each, built on first
// use and shared. They re-read the user's settings when asked to (refresh) and whenever a
// different locale service has been installed since they last read them; a refresh replaces
// the shared locale object's value, so hold the reference these functions answer rather
// than a copy to follow it. Main thread.
namespace qel_UNumberPunctuation {

// The user's decimal point as one ASCII punctuation character; '.' when the service
// reports none, a non-ASCII character, a letter, a digit, a sign or white space.
char GetSystemDecimalPoint();
// The user's thousands separator; ',' when the service reports none or something unusable
// (as for the decimal point). A no-break space (U+00A0, or the narrow U+202F and the
// figure space U+2007) is answered as a plain space. A separator equal to the decimal point
// would make every number ambiguous: then the one of ',' and '.' that differs from it.
char GetSystemThousandsSeparator();
// The separator of list items and formula arguments: the user's list separator (',' when
// the service reports none or something unusable, as for the decimal point), except when
// it is the decimal point: then ';' for a decimal ',' and ',' otherwise.
char GetListSeparatorChar();
// That rule for a given list separator and decimal point.
char GetArgumentSeparator(char listSeparator, char decimalPoint);
// The digit-group sizes of a grouping text (qel_MLocaleService::GetDigitGrouping) in the
// form std::numpunct::grouping answers: one byte per digit 1 to 9, in order; '0', ';'
// and anything else are passed over. "3;0" gives "\3", "3;2;0" gives "\3\2", "0" gives
// no groups.
std::string ParseDigitGrouping(std::string_view text);
// The user's digit grouping, parsed.
std::string GetSystemDigitGrouping();

// The classic locale with a qel_CSystemDecimalPointFacet.
const std::locale& GetSystemDecimalPointLocale(bool refresh = false);
// The classic locale with a qel_CSystemGroupingFacet.
const std::locale& GetSystemGroupingLocale(bool refresh = false);
// The classic locale with a qel_CDefaultGroupingFacet.
const std::locale& GetDefaultGroupingLocale(bool refresh = false);

// The punctuation of the three locales, without a facet lookup (for per-number work).
const qel_SNumberPunctuation& GetSystemDecimalPointPunctuation();
const qel_SNumberPunctuation& GetSystemGroupingPunctuation();
const qel_SNumberPunctuation& GetDefaultGroupingPunctuation();

// The number punctuation of any locale. Throws std::bad_cast when the locale has no
// number punctuation facet.
qel_SNumberPunctuation GetPunctuation(const std::locale& locale);

// Whether both locales answer the same decimal point, thousands separator and grouping.
// Throws std::bad_cast when either has no number punctuation facet.
bool SameNumberPunctuation(const std::locale& a, const std::locale& b);

} // namespace qel_UNumberPunctuation
