// vl_METypedText: the text a user types to build an expression tree, for showing a formula
// in the form it was entered and for handing it back to typing.
#pragma once

#include <string>

struct MENode;

// How the typed text is meant to be used.
// - kKeystrokes: exactly what METypeText (vl_MEEntryPoints.h) takes to rebuild the tree:
//   character 11 moves the caret out of an exponent, a denominator, a root or a bar of
//   absolute value before more follows, and a tab moves to the next box of an "if".
// - kReading: the same text made for reading: no caret moves, and the boxes of an "if"
//   separated by the list separator and a space. Typing it back may nest differently
//   ("x^2+1" types as x to the power 2+1).
enum class METypedTextUse { kKeystrokes, kReading };

// The typed form of the tree below root: infix operators in their order of binding, with
// parentheses where the tree has a fence or where its structure needs them, unary minus,
// function calls with the names the user types and the locale's list separator, quoted
// text literals, numbers as typed, names in the form the user sees (GetStoredName in its shown form from the
// client's namespace) and nothing for an empty placeholder ("count()").
//
// A part the keys cannot type (an operator without a key, a symbol other than pi, an
// accented character, a text literal holding a double quote, a name with characters that
// no name may hold, a special number) is written in its stored form (WriteFormulaText)
// for that part alone. A tree deeper than kMETypedTextMaxDepth levels is written wholly
// in its stored form. Uses the installed client (vl_MEClientCallbacks.h) for names and
// punctuation, so it must run in the formula's context like WriteFormulaText. Never fails
// but for memory and the failures of WriteFormulaText.
std::string WriteTypedText(const MENode* root, METypedTextUse use = METypedTextUse::kKeystrokes);

constexpr int32_t kMETypedTextMaxDepth = 400;
