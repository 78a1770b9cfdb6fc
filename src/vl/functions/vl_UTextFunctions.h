// vl_UTextFunctions: the text functions of formulas ("concat", "stringToNumber", "includes",
// "stringLength", "beginsWith", "endsWith", "numToChar", "charToNum", "findString",
// "leftString", "rightString", "midString", "replaceChars", "repeatString", "replaceString",
// "lowerCase", "upperCase") and "indexOfCategory", as kernels over evaluated argument cells,
// with the argument conventions the list item functions share.
#pragma once

#include "vl_CDataElement.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Every kernel takes the evaluated arguments in order and their count (checked by the caller
// against the bounds given with each kernel) and answers the result element; none throws but
// for memory.
//
// Texts are UTF-8 and every length, position and count is in characters (positions from 1).
// Searches and comparisons ignore case as the user's locale service folds it.
// - The text of an argument is empty when the argument is missing (empty, or a NaN number,
//   error values included), else its display text: a number with its unit behind a blank, a
//   boolean as its true or false word, a text as it is.
// - A count or position must be an integer or a real ("#Type(s) incompatible#" otherwise,
//   the empty value included) holding a whole number of the 32-bit range at or above the
//   stated minimum ("#Domain error#" otherwise, NaN included).
// - Results marked typed are read back as typed text (vl_CDataElement::ParseText): a number
//   (with unit), a date or a true or false word becomes that value, other text loses its
//   surrounding white space, and the empty text is the empty value.
// - Results that can grow beyond their arguments (concat, repeatString, replaceString) are
//   refused with "#Domain error#" when they would exceed kMaxResultBytes, before anything
//   of that size is allocated.
//
// Main thread only: case mapping and comparison ask the installed locale service.
namespace vl_UTextFunctions {

// The largest text, in bytes, that a text function builds: 16 MiB.
inline constexpr size_t kMaxResultBytes = size_t{16} << 20;

// --- Conventions shared with the list item functions
// The text of an argument, as above.
qel_CString GetArgumentText(const vl_CDataElement& cell);
// The typed result of a text.
vl_SStackElement MakeTypedResult(std::string_view text);
// The text as a text value, never re-typed (the empty text is the empty value).
vl_SStackElement MakeTextResult(std::string_view text);
// A count or position argument: true with n set, or false with result set to the error.
bool GetWholeNumberArgument(const vl_SStackElement& argument, int32_t minimum, int32_t& n,
                            vl_SStackElement& result);

// concat(a1, ..., an), 0 to 1000 arguments: the texts of all arguments joined, as a text
// (concat(1, 2) is the text 12).
vl_SStackElement Concat(const vl_SStackElement* args, int32_t count);
// stringToNumber(x), 1 argument: a boolean gives 1 or 0; a text the real read from its first
// digit, minus sign or full stop (from its start when it has none), or the empty value when
// nothing reads there; any other value is returned unchanged.
vl_SStackElement StringToNumber(const vl_SStackElement* args, int32_t count);
// includes(text, part), 2 arguments: whether part occurs in text; true for an empty part.
vl_SStackElement Includes(const vl_SStackElement* args, int32_t count);
// stringLength(x), 1 argument: the number of characters of the text of x.
vl_SStackElement StringLength(const vl_SStackElement* args, int32_t count);
// beginsWith(text, start), endsWith(text, end), 2 arguments: false for an empty second text.
vl_SStackElement BeginsWith(const vl_SStackElement* args, int32_t count);
vl_SStackElement EndsWith(const vl_SStackElement* args, int32_t count);
// numToChar(n), 1 argument, typed: the character with the code n, a whole number from 0 to
// 255 (U+0000 to U+00FF; numToChar(65) is the text A, numToChar(49) the number 1, and
// numToChar(256) the domain error). A missing n is returned unchanged.
vl_SStackElement NumToChar(const vl_SStackElement* args, int32_t count);
// charToNum(x), 1 argument: the code point of the first character of the text of x as an
// integer (U+FFFD for a byte that is not UTF-8); the empty value for an empty text.
vl_SStackElement CharToNum(const vl_SStackElement* args, int32_t count);
// findString(text, part [, start]), 2 to 3 arguments: the position of the first occurrence
// of part at or after start (default 1, at least 1); 0 when there is none, for an empty part
// and for a start past the end.
vl_SStackElement FindString(const vl_SStackElement* args, int32_t count);
// leftString(text, n), rightString(text, n), 2 arguments, typed: the first or last n
// characters (n at least 0; all of the text when n is not below its length).
vl_SStackElement LeftString(const vl_SStackElement* args, int32_t count);
vl_SStackElement RightString(const vl_SStackElement* args, int32_t count);
// midString(text, start [, n]), 2 to 3 arguments, typed: n characters (at least 0; all the
// rest when absent) from start (at least 1), fewer at the end; empty past the end.
vl_SStackElement MidString(const vl_SStackElement* args, int32_t count);
// replaceChars(text, start, n, new), 4 arguments, typed: the n characters from start replaced
// by the text of new; a start just past the end appends, one further out changes nothing.
vl_SStackElement ReplaceChars(const vl_SStackElement* args, int32_t count);
// repeatString(text, n), 2 arguments, typed: the text n times (n at least 0).
vl_SStackElement RepeatString(const vl_SStackElement* args, int32_t count);
// replaceString(text, old, new), 3 arguments, typed: every occurrence of old, from the start
// and ignoring case, replaced by new; the search goes on after each replacement, so
// replacements are never searched again; an empty old changes nothing.
vl_SStackElement ReplaceString(const vl_SStackElement* args, int32_t count);
// lowerCase(text), upperCase(text), 1 argument, typed.
vl_SStackElement LowerCase(const vl_SStackElement* args, int32_t count);
vl_SStackElement UpperCase(const vl_SStackElement* args, int32_t count);
// indexOfCategory(x [, value]), 1 to 2 arguments: the position (from 1) among the category
// names of x's attribute of the name that equals, ignoring case, the display text of x (one
// argument) or of value. The category names are those of the qel_COrderedStringSet that the
// category pointer of x's element points to (set when x was read from a categorised case
// attribute); a null pointer gives "#Type(s) incompatible#", a text that names no category
// "#Domain error#".
vl_SStackElement IndexOfCategory(const vl_SStackElement* args, int32_t count);

} // namespace vl_UTextFunctions
