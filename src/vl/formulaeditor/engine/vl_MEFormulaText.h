// vl_MEFormulaText: the one-line formula text of an expression tree, its writer and reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct MENode;

// The text form of a tree, the stored form of every formula and the engine's clipboard
// exchange. One node is written as its operator name (vl_MEOperatorTable.h), for
// "customfxn" the function's name in double quotes, then "[", an optional attribute block
// "(*...*)", the kind's payload, the children separated by ",", and "]", e.g.
// "plus[string[(**)\"x\"],num[2,\"2\"]]". No white space anywhere.
//
// Payloads: num: value (%.17g-like, 16 digits), ",", the digits in quotes (decimal
// separator written as "."); infinite and NaN numbers: "0," and the infinity or NaN word
// in quotes. char, dummy: the letter or digit, or the symbol's name ("alpha"); any other
// code as its decimal number of at least two digits ("43"); non-zero accents add five
// fields. string: "g" (symbol font), "q" (quoted literal), the text in quotes with quotes
// doubled; a name is written in the client's stored form (GetStoredName). tensor: the mask
// and ","; matrix: rows, ",", columns, ","; indexes: upper, ",", lower, ","; chem: four
// flags each followed by ",".

// Nesting and width limits of the reader. A tree read from text is never deeper than
// kMEMaxTextDepth levels (the root is level 1) and no node of it has more than
// kMEMaxTextChildren children, so code that walks read trees recursively stays within
// these bounds. Trees built by typing are not bounded: tree code of the engine iterates.
constexpr int32_t kMEMaxTextDepth = 1000;
constexpr int32_t kMEMaxTextChildren = 10000;

// The formula text of the tree below root (root included). Does not depend on the C
// library's locale. Never fails but for memory.
std::string WriteFormulaText(const MENode* root);

// Reads one tree from the start of text (a NUL byte ends the text; anything after the
// tree's closing "]" is ignored), then rewrites stale numbers (MENormalizeNumbers). Unquoted
// names are registered with the client (FindOrAddName). Answers the new parentless root
// (index -1), owned by the caller, or null when the text is malformed: an unknown node or
// symbol name, a missing "[", "]", ",", "*", ")" or quote, a NaN or out-of-range number, an
// unterminated quoted text or skip, a number text of more than 24 characters, a node of
// fixed arity with another number of children, or a matrix, indexes or chem node whose
// counts do not match its children.
// Throws qel_XFormatError when the text nests deeper than kMEMaxTextDepth levels or a
// node has more than kMEMaxTextChildren children; nothing is kept then.
MENode* ReadFormulaText(std::string_view text);
