// qel_UTextUtilities: the text operations that many parts of the program share: items,
// comparisons in the user's collation, case, searching, positions, cleaning and names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Texts are UTF-8 and every position, count and length here is in characters, not bytes
// (an ill-formed byte counts as one character, see qel_UUtf8). Comparison and case mapping
// come from the installed locale service (qel_MLocaleService). Outputs and in-place texts
// are std::string (a qel_CString binds to them). Main thread where the locale service is
// involved; the rest on any thread.
namespace qel_UTextUtilities {

// --- Items (every character of delimiters is a delimiter; indexes count from 0) ---

// The number of non-empty items.
int32_t CountItems(std::string_view text, std::string_view delimiters);
// The number of non-empty items equal to target, ignoring case (StringEqualNoCase).
int32_t CountMatchesNoCase(std::string_view text, std::string_view delimiters, std::string_view target);
// The n-th non-empty item; out is emptied first and stays empty when there is none.
void NthItem(std::string_view text, std::string_view delimiters, int32_t n, std::string& out);
// The n-th item, empty items counted; as NthItem otherwise.
void NthField(std::string_view text, std::string_view delimiters, int32_t n, std::string& out);
// The n-th item from the end (0 is the last), empty items counted; as NthItem otherwise.
void NthFieldFromEnd(std::string_view text, std::string_view delimiters, int32_t n, std::string& out);

// --- Comparison ---

enum ECompareOptions : uint32_t {
    kCompareLocalized = 1,  // the user's collation rather than character codes
    kCompareIgnoreCase = 2, // case (and with the collation, character width) does not count
};

// -1, 0 or 1 as a sorts before, together with or after b. Always a strict weak order: an
// ill-formed byte compares as U+FFFD instead of making the texts incomparable. Without
// kCompareLocalized, character codes after simple case folding (with kCompareIgnoreCase).
int32_t CompareStrings(std::string_view a, std::string_view b, uint32_t options);
// CompareStrings with the collation, case counting.
int32_t CompareLocalized(std::string_view a, std::string_view b);
// CompareStrings with the collation, ignoring case: equal to 0, or below 0.
bool StringEqualNoCase(std::string_view a, std::string_view b);
bool StringLessNoCase(std::string_view a, std::string_view b);
// Numbers (StringToReal) in numeric order before all other texts, which follow
// StringLessNoCase: 2 before 10 before apple.
bool StringLessNumericAware(std::string_view a, std::string_view b);
// Whether the two texts are the same characters.
bool TextIdentical(std::string_view a, std::string_view b);

// --- Case and characters ---

// The user's case mapping of the whole text (the length may change); ill-formed bytes stay.
void LowercaseString(std::string& text);
void UppercaseString(std::string& text);
// 'A' to 'Z', 'a' to 'z' and the accented Latin letters of Latin-1 and the letters
// OE, oe and Y-diaeresis: the letters that may begin a name. Not the other Latin-1
// characters (U+00D0 Eth, U+00DE Thorn and their small forms, the multiplication and
// division signs).
bool IsLetterChar(char32_t c);
// Printable ASCII (space to '~') and every character from U+00A0 on; not the control
// characters of ASCII and Latin-1 (U+0000 to U+001F, U+007F to U+009F).
bool IsPrintableChar(char32_t c);
// Removes every character that is not printable; ill-formed bytes stay.
void RemoveUnprintable(std::string& text);
// Replaces every occurrence of one character by another.
void ReplaceChar(std::string& text, char32_t from, char32_t to);

// --- Searching and replacing ---

// The first character position of needle at or after start; -1 when there is none, when
// the needle is empty or when start is negative or at or past the end.
int32_t FindSubstring(std::string_view text, std::string_view needle, int32_t start);
// FindSubstring, comparing characters after simple case folding (so positions are those
// of the text itself, whatever the case mapping does to lengths).
int32_t FindSubstringNoCase(std::string_view text, std::string_view needle, int32_t start);
// True for an empty needle; otherwise whether the text holds it.
bool ContainsSubstring(std::string_view text, std::string_view needle);
bool ContainsSubstringNoCase(std::string_view text, std::string_view needle);
// Replaces count characters from start by replacement; a start or count beyond the text
// reaches its end, negative ones count as 0.
void ReplaceRange(std::string& text, int32_t start, int32_t count, std::string_view replacement);
// Replaces every match of find (ignoring case) from the start on, going on after each
// inserted replacement, so it always ends; an empty find changes nothing.
void ReplaceAllSubstrings(std::string& text, std::string_view find, std::string_view replacement);

// --- Positions (negative counts count as 0) ---

// Keeps the first n characters when n is below the length.
void KeepFirstChars(std::string& text, int32_t n);
// Keeps the last n characters when n is below the length.
void KeepLastChars(std::string& text, int32_t n);
// KeepFirstChars(start + count), then KeepLastChars(count): the count characters from
// start, or the last count characters when start + count passes the end.
void MiddleChars(std::string& text, int32_t start, int32_t count);

// --- Cleaning (white space: space, tab, line feed, vertical tab, form feed, CR) ---

// Removes leading and trailing white space.
void TrimWhitespace(std::string& text);
// Removes leading white space and reduces every run of white space to its first character.
void CollapseWhitespace(std::string& text);
// Removes a first and last character that are both quote, when the text is longer than
// one character.
void StripQuotes(std::string& text, char32_t quote);
// CR, LF and CR LF each become one CR; other white space stays; other control characters
// (ASCII and Latin-1) are dropped; everything else stays.
void NormalizeLineEnds(std::string& text);

// --- Names ---

// A name ending in decimal digits gets that number plus 1, zero-filled to the old digit
// count (Case09 to Case10, x99 to x100, Box 7 to Box 8), however many digits there are;
// any other name gets separator and 2 appended (Attribute to Attribute2).
void IncrementNameSuffix(std::string& name, std::string_view separator);

} // namespace qel_UTextUtilities
