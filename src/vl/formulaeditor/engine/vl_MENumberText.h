// vl_MENumberText: conversions between a number node's value and its digit text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct MENumber;
struct MENode;

// The decimal separator of typed and shown digits: the client's mapping of "." (an ASCII
// character; a mapping outside ASCII falls back to ".").
char MEDecimalSeparator();

// Significant digits of generated digit text; 8 unless changed. Process-wide.
int32_t MEGetEditorPrecision();
void MESetEditorPrecision(int32_t precision);

// The words the formula text writes for infinite and not-a-number values ("Infinity" and
// "NaN" unless changed).
const std::string& MEInfinityWord();
const std::string& MENaNWord();

// "Infinity" for an infinite value (either sign), "NaN" for a NaN, else the value as "%.*g"
// with the editor precision and the first "." replaced by the decimal separator. Does not
// depend on the C library's locale.
std::string MEFormatNumber(double value);
// As MEFormatNumber, but an exponent part ("e" and what follows) is cut off and its value
// stored in exponent (0 when there is none).
std::string MEFormatNumberSplit(double value, int32_t& exponent);
// Value 0, the special code when it is 1, 2 or 3 (else 0), and the digits "NaN".
void MEInitNumber(MENumber& number, int32_t special);
// Skips leading spaces, tabs, line feeds and carriage returns; fails on any letter (so
// "1e5" is no decimal here); reads the rest with the decimal separator as the point; true
// when the whole rest was a number.
bool MEParseDecimal(std::string_view text, double& value);
// "Infinity..." gives plus infinity, "NaN..." a NaN (after leading white space); otherwise
// MEParseDecimal. 0 on success, 1 on failure (value unchanged then).
int32_t MEParseNumber(std::string_view text, double& value);
bool MEContainsDecimalSeparator(std::string_view text);

// Sets a number's digits (cut at 24 characters) and, with reparse, its value from them.
void MESetDigits(MENumber& number, std::string_view digits);
// Parses the digits into the value (kept when they do not parse).
void MEReparseDigits(MENumber& number);
// Digit text as a view.
std::string_view MEDigits(const MENumber& number);

// Rewrites every plain number of the tree whose digits are missing or stale (do not parse,
// or parse to another value than the stored one): the digits are generated again; when the
// generated form needs an exponent e, the value is divided by 10^e and the node becomes an
// "sn" node of the mantissa and a new number e. Typed numbers keep their digits. Iterates.
void MENormalizeNumbers(MENode* root);
