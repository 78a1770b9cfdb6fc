// Numbered placeholders "<1>", "<2>", ... in message texts, and their replacement.
#pragma once

#include "qel_CString.h"

#include <cstdint>

// Finds the next placeholder at or after start: a "<", decimal digits (at least one) whose
// value is above 0, and ">". Returns its number, with start at the "<" and length covering
// "<" to ">"; -1 with start and length -1 when there is none. Empty brackets, 0, text with a
// non-digit and numbers beyond 2147483647 are not placeholders; the search then goes on one
// byte after their "<", so "<<1>" finds 1. Positions count bytes; a negative start counts
// as 0.
int FindParamToken(const qel_CString& text, int32_t& start, int32_t& length);

// The largest placeholder number in the text; 0 when there is none.
int MaxParamToken(const qel_CString& text);

// Replaces every placeholder <n> by the value and returns how many it replaced. The search
// goes on after each inserted value, so placeholders inside the value stay as they are.
int ReplaceParamToken(qel_CString& text, int n, const qel_CString& value);
// A null value counts as empty.
int ReplaceParamToken(qel_CString& text, int n, const char* value);
// In decimal.
int ReplaceParamToken(qel_CString& text, int n, int32_t value);
int ReplaceParamToken(qel_CString& text, int n, int64_t value);
// As a standard output stream writes a double by default: 6 significant digits, the
// shorter of fixed and scientific form ("0.333333", "1e+06", "nan", "inf").
int ReplaceParamToken(qel_CString& text, int n, double value);

// out = count bytes of text from start, fewer where the text ends first; empty when count
// is 0 or less or start is outside the text.
void CopySubstring(const qel_CString& text, int32_t start, int32_t count, qel_CString& out);
