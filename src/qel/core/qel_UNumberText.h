// qel_UNumberText: numbers to text and text to numbers, in the user's punctuation.
#pragma once

#include <cstdint>
#include <locale>
#include <string>
#include <string_view>

// Writing uses the user's decimal point without digit grouping (the system decimal-point
// locale of qel_UNumberPunctuation); reading tries the user's decimal point and thousands
// separator first and falls back to the classic '.' and ','. Nothing here throws on bad
// text: readers answer false, 0, NaN or INT_MIN as stated. Outputs are std::string (a
// qel_CString binds to them) and are replaced, not appended to.
//
// The conversions build no stream or locale per number: the punctuation comes from the
// shared locales, digits from std::to_chars and std::from_chars, so a Qt program that has
// set the C library's locale does not change what they read or write. Main thread (the
// shared locales may refresh).
namespace qel_UNumberText {

// The value below which a real is written as zero (2^-52).
constexpr double kZeroThreshold = 2.220446049250313e-16;
// The largest number of significant digits a double can carry; more are not written.
constexpr int32_t kMaxSignificantDigits = 17;
// The largest number of decimals written; a larger request (from a damaged document, say)
// is taken as this many.
constexpr int32_t kMaxDecimals = 1100;
// The widest padded integer (the padding stops there; digits are never cut).
constexpr int32_t kMaxPaddedWidth = 35;

// --- Writing ---

// Decimal digits with a leading '-' for negatives; no grouping.
void IntegerToString(int32_t value, std::string& out);
// The value right-aligned in at least width characters (at most kMaxPaddedWidth; a
// negative width pads nothing), filled with '0' after any sign when zeroFill is set, else
// with leading spaces: 7 in width 3 gives 007 or two spaces and 7.
void FormatPaddedInteger(int32_t value, std::string& out, int32_t width, bool zeroFill);
// The standard general form with six significant digits and the classic '.' (as a default
// output stream writes it): 1234.57, 1e-05, 1.23457e+06, nan, inf.
void RealToString(double value, std::string& out);
// The shortest text that reads back as exactly x (std::to_chars' round-trip form: 0.1,
// 1e+20, 1.7976931348623157e+308) with the user's decimal point and no grouping; a
// negative zero is written 0, NaN nan, the infinities inf and -inf.
void FormatShortestReal(double x, std::string& out);
// x in fixed notation with exactly that many decimals (0 for a negative count, at most
// kMaxDecimals) and the user's decimal point, no grouping. |x| < 2^-52 is written as 0,
// so a tiny negative value shows no minus sign. NaN gives nan, infinities inf and -inf.
void FormatRealWithDecimals(double x, int32_t decimals, std::string& out);
// x rounded to digits significant digits (RoundToSignificant) and written with the
// decimals the rounding yields: 1234.5678 with 6 digits is 1234.57, 0.5 with 3 is 0.500,
// 99.96 with 3 is 100.0. NaN and the infinities give "NAN".
void FormatRealSignificant(double x, int32_t digits, std::string& out);
// IntegerToString when x is a whole number that fits 32 bits (−0.0 gives 0), otherwise
// FormatRealSignificant(x, digits). NaN, infinities and values beyond 32 bits are checked
// before any conversion to an integer.
void FormatNumber(double x, int32_t digits, std::string& out);

// Rounds x to digits significant digits (digits taken between 1 and kMaxSignificantDigits):
// with c = 10^(digits-1), |x| is scaled by a power 10^p into [c, 10c], e = floor of the
// scaled value, plus 1 when the fraction exceeds one half (an exact half rounds down);
// rounded = sign(x) * e * 10^p and decimals = -p when p <= 0, else 0. NaN, the infinities
// and 0 pass through with 0 decimals. The scaling is one multiplication or division by a
// power of ten (exact up to 10^22), not repeated steps of ten.
void RoundToSignificant(double x, int32_t digits, double& rounded, int32_t& decimals);

// --- Reading ---

// The whole text as a decimal integer in classic punctuation: leading white space, an
// optional sign, digits, nothing after them (not even blanks). out is INT_MIN unless the
// result is true; an empty text, an overflow of 32 bits or a missing digit give false.
bool StringToInteger(std::string_view text, int32_t& out);
// The value of StringToInteger, or 0.
int32_t StringToIntegerOrZero(std::string_view text);
// As StringToInteger with hexadecimal digits (either case), after an optional "0x" or "0X"
// as the standard stream reader accepts it; the magnitude must fit a signed 32-bit value.
bool HexStringToInteger(std::string_view text, int32_t& out);

// Reads one real from [begin, end) in the punctuation of locale, as the standard stream
// reader does: leading white space, an optional sign, digits with the locale's thousands
// separators where its grouping allows them (groups checked from the right), the locale's
// decimal point, an exponent with 'e' or 'E'. Answers the characters used, white space
// included, or 0 when no number could be read (a separator at the start or doubled, groups
// that do not fit, an exponent without digits). out is set only when a number was read; a
// value too large for a double reads as an infinity, one too small as zero.
// Throws std::bad_cast when the locale has no number punctuation.
int32_t ParseRealInRange(const char* begin, const char* end, double& out, const std::locale& locale);
// ParseRealInRange from position to the end of text; when that reads nothing, from
// position to the first 'e' or 'E' after it (so 5E and 12e read 5 and 12). position moves
// past the characters used; true when at least one was used.
bool ParseRealInLocale(std::string_view text, size_t& position, double& out, const std::locale& locale);
// The two-punctuation reader: out is NaN and usedLocale (when given) null to begin with.
// Reads in the user's grouping locale; when the user's punctuation differs from the classic
// one and that reading failed or stopped before the end, reads again in the classic
// grouping locale and takes that reading when it used more characters. position moves past
// what was used and usedLocale names the shared locale that read it. false when position
// is at or past the end or neither reading succeeded.
bool ParseRealAt(std::string_view text, size_t& position, double& out, const std::locale** usedLocale = nullptr);
// ParseRealAt from position 0; true when the number used the whole text, or when it read
// an infinity and only decimal digits follow. Otherwise out is NaN and the result false.
// Leading white space is accepted, trailing white space is not.
bool StringToReal(std::string_view text, double& out);
// The value of StringToReal, or 0.
double StringToRealOrZero(std::string_view text);

// --- Number-text utilities ---

// The character's code minus '0' (not checked).
int32_t DigitValue(char c);
// The first up to four bytes packed big-endian: abc gives 0x00616263, frID 0x66724944.
uint32_t FourCharCodeFromText(std::string_view text);
// The decimals of a number text: length below 0 means the whole text, and a length past
// the end is taken as the text's length. length - p - 1 when the decimal point occurs at p
// before length and no 'e' or 'E' does; otherwise 0.
int32_t CountDecimals(std::string_view text, int32_t length, char decimalPoint);
// Leading zeros after the decimal point of a number below 1 (0.00012: 3) or trailing zeros
// of a whole number (12300: 2, never counting the first character); both 0 for a text with
// an exponent and in every other case.
void CountZeros(std::string_view text, char decimalPoint, int32_t& leadingZeros, int32_t& trailingZeros);
// Whether any character is '0' to '9'.
bool ContainsDigit(std::string_view text);
// Removes trailing '0's after a '.' at position 1 or later, and the '.' when only zeros
// followed it (1.500 to 1.5, 2.000 to 2); texts with an exponent stay as they are.
void StripTrailingDecimalZeros(std::string& text);

} // namespace qel_UNumberText
