// vl_UListFunctions: the list item functions of formulas ("firstItem", "nthItem", "lastItem",
// "itemCount", "itemSum", "matchCount", "sortItems"), which read a text as items between
// delimiter characters, as kernels over evaluated argument cells.
#pragma once

#include "vl_CDataElement.h"

#include <cstdint>

// Kernels as in vl_UTextFunctions: arguments in order with their count (checked by the
// caller against the bounds given here), the text, count and typed-result rules of the text
// functions, no exception but for memory. The list, the match and the delimiters are texts by
// those rules (a missing value is the empty text).
//
// Every character of the delimiters text is a delimiter; without the argument the one
// delimiter is the list separator of the user's punctuation (';' where the decimal point is
// ',', else ','). An empty delimiters text makes every character of the list an item.
// Items are counted two ways:
// - fields (firstItem, nthItem, lastItem): the texts between delimiters, empty ones included
//   (a,,b has three; the empty list has one empty field);
// - items (itemCount, itemSum, matchCount, sortItems): the runs of non-delimiters (a,,b has
//   two).
//
// Main thread only: comparisons and the list separator ask the installed locale service.
namespace vl_UListFunctions {

// firstItem(list [, delimiters]), 1 to 2 arguments, typed: the first field (the first
// character with empty delimiters).
vl_SStackElement FirstItem(const vl_SStackElement* args, int32_t count);
// nthItem(list, n [, delimiters]), 2 to 3 arguments, typed: the n-th field (character), from
// 1; the empty value when there is none. n must be a number ("#Type(s) incompatible#"); a NaN
// n is the result; otherwise n must be a whole number of at least 1 ("#Domain error#").
vl_SStackElement NthItem(const vl_SStackElement* args, int32_t count);
// lastItem(list [, delimiters]), 1 to 2 arguments, typed: the last field (character).
vl_SStackElement LastItem(const vl_SStackElement* args, int32_t count);
// itemCount(list [, delimiters]), 1 to 2 arguments: the number of items (characters).
vl_SStackElement ItemCount(const vl_SStackElement* args, int32_t count);
// itemSum(list [, delimiters]), 1 to 2 arguments: the real 0 plus every item (character) read
// as typed text, added with the formula's "+" (units convert; a blank or text item makes the
// sum empty or "#Type(s) incompatible#", and it stays so).
vl_SStackElement ItemSum(const vl_SStackElement* args, int32_t count);
// matchCount(list, match [, delimiters]), 2 to 3 arguments: the number of items equal to the
// text of match ignoring case; with empty delimiters the number of characters equal to a
// one-character match, case counted (0 for any other match).
vl_SStackElement MatchCount(const vl_SStackElement* args, int32_t count);
// sortItems(list [, delimiters]), 1 to 2 arguments: the list as a text with its items
// (characters) sorted, stably, numbers first in numeric order and then the other items
// ignoring case; the delimiters stay where they were.
vl_SStackElement SortItems(const vl_SStackElement* args, int32_t count);

} // namespace vl_UListFunctions
