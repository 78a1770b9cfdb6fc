/*
 * Implements the text functions of formulas over an array of evaluated arguments. A typical call
 * checks its whole-number arguments first, reads its texts as local copies, edits them and wraps
 * the outcome as a result element. Edited texts are parsed again into a typed value, while Concat
 * keeps its result as a string. Positions and counts are in characters and start at 1 in formulas
 * but at 0 in the helpers, whereas the size limit is in bytes. Bad arguments come back as the
 * error numbers kNaN4 or kNaN7 in the result.
 */
#include "vl_UTextFunctions.h"

#include "vl_EngineConstants.h"
#include "vl_FormulaResults.h"
#include "vl_UArithmeticFunctions.h"

#include "qel_COrderedStringSet.h"
#include "qel_UNumberText.h"
#include "qel_UTextUtilities.h"
#include "qel_UUtf8.h"

#include <algorithm>
#include <cmath>

namespace vl_UTextFunctions {

namespace {

using namespace qel_UTextUtilities;

using vl_UArithmeticFunctions::BooleanResult;
using vl_UArithmeticFunctions::NumberResult;

int32_t CharCount(std::string_view text)
{
    // Counts characters, not bytes: "é" takes two bytes in UTF-8 but counts as 1.
    return static_cast<int32_t>(qel_UUtf8::CountChars(text));
}

// The typed result of a text after an in-place edit of the first argument's text.
template <typename Edit>
vl_SStackElement TypedEditOfFirst(const vl_SStackElement* args, Edit edit)
{
    qel_CString text = GetArgumentText(args[0].mValue);
    edit(text);
    return MakeTypedResult(text);
}

// beginsWith and endsWith: both texts lower-cased; false for an empty second text.
template <typename Test>
vl_SStackElement CompareLowercased(const vl_SStackElement* args, Test test)
{
    qel_CString text = GetArgumentText(args[0].mValue);
    qel_CString part = GetArgumentText(args[1].mValue);
    LowercaseString(text);
    LowercaseString(part);
    // Every text starts and ends with the empty text, so without the first test an empty part
    // would give true.
    return BooleanResult(!part.empty() && test(text, part));
}

// leftString and rightString: the count, then the kept part.
template <typename Keep>
vl_SStackElement KeepCharacters(const vl_SStackElement* args, Keep keep)
{
    int32_t n = 0;
    vl_SStackElement result;
    // On failure result already holds the error number, so it is returned as it is. A count of 0
    // is allowed and reaches keep.
    if (!GetWholeNumberArgument(args[1], 0, n, result))
        return result;
    return TypedEditOfFirst(args, [&](qel_CString& text) { keep(text, n); });
}

// The text with every occurrence of find (ignoring case) replaced, in one pass over the text
// that builds the result anew: each match is found in what is left of the original text, so
// the cost stays linear however many matches there are, and the result is refused (false) as
// soon as it would exceed kMaxResultBytes. Matches follow FindSubstringNoCase: the same number
// of characters as find, compared after simple case folding.
bool ReplaceAllBounded(std::string_view text, std::string_view find, std::string_view replacement,
                       std::string& out)
{
    // With text "aXbx", find "x" and replacement "yy", the first turn appends "a" and "yy" and
    // moves from to 2; the second appends "b" and "yy" and moves it to 4, giving "ayybyy". When
    // the result is refused, out holds only the part built so far.
    out.clear();
    // A match of no characters would not move from forward, so an empty find returns the text
    // unchanged.
    if (find.empty()) {
        out.assign(text);
        return true;
    }
    const size_t findChars = qel_UUtf8::CountChars(find);
    size_t from = 0;
    while (from < text.size()) {
        const std::string_view rest = text.substr(from);
        const int32_t match = FindSubstringNoCase(rest, find, 0);
        if (match < 0)
            break;
        const size_t at = qel_UUtf8::ByteOffsetOfChar(rest, static_cast<size_t>(match));
        // The match is measured in the text itself, because characters that are equal after
        // folding can differ in byte length: the Kelvin sign takes three bytes, "k" one.
        const size_t length = qel_UUtf8::ByteOffsetOfChar(rest.substr(at), findChars);
        if (out.size() + at + replacement.size() > kMaxResultBytes)
            return false;
        out.append(rest.substr(0, at));
        out.append(replacement);
        // Skips the whole match in the original text. Replacements are never searched, so
        // replacing "a" with "aa" still ends.
        from += at + length;
    }
    if (out.size() + (text.size() - from) > kMaxResultBytes)
        return false;
    out.append(text.substr(from));
    return true;
}

} // namespace

qel_CString GetArgumentText(const vl_CDataElement& cell)
{
    qel_CString text;
    // A missing value reads as the empty text, so it adds nothing in Concat and has length 0.
    if (!IsMissingValue(cell))
        cell.GetText(text);
    return text;
}

vl_SStackElement MakeTypedResult(std::string_view text)
{
    vl_SStackElement result;
    result.mValue.ParseText(text);
    return result;
}

vl_SStackElement MakeTextResult(std::string_view text)
{
    vl_SStackElement result;
    InitResultString(result, text);
    return result;
}

// On success n is set and result is left alone; on failure result holds the error and n keeps its
// old value. An argument that yields no number gives kNaN4; one that is below minimum, too large
// or not whole, such as 2.5, gives kNaN7.
bool GetWholeNumberArgument(const vl_SStackElement& argument, int32_t minimum, int32_t& n, vl_SStackElement& result)
{
    double x = 0;
    if (!GetNumberOrMissing(argument.mValue, x)) {
        InitResultNumber(result, kNaN4);
        return false;
    }
    // The range test comes first: converting a double outside the 32-bit range (or a NaN)
    // to an integer is undefined.
    if (!(x >= minimum && x <= 2147483647.0) || x != std::trunc(x)) {
        InitResultNumber(result, kNaN7);
        return false;
    }
    n = static_cast<int32_t>(x);
    return true;
}

vl_SStackElement Concat(const vl_SStackElement* args, int32_t count)
{
    qel_CString joined;
    for (int32_t i = 0; i < count; ++i) {
        // The size is tested before each append, so joined never grows past the limit.
        const qel_CString text = GetArgumentText(args[i].mValue);
        if (joined.size() + text.size() > kMaxResultBytes)
            return NumberResult(kNaN7);
        joined += text;
    }
    // The joined text is not parsed, so "1" and "2" give the string "12", not a number.
    return MakeTextResult(joined);
}

vl_SStackElement StringToNumber(const vl_SStackElement* args, int32_t /*count*/)
{
    const vl_CDataElement& value = args[0].mValue;
    if (value.IsBoolean())
        return NumberResult(value.GetBoolean() ? 1.0 : 0.0);
    // Values that are neither boolean nor string pass through unchanged.
    if (!value.IsString())
        return args[0];
    const qel_CString text = value.GetString();
    // Skips to the first character that could begin a number: in "Room 12" that is position 5.
    // Only this one position is tried; if no number is read there, the result is a default
    // element, not an error number.
    size_t position = text.find_first_of("0123456789-.");
    if (position == std::string::npos)
        position = 0;
    double x = 0;
    if (qel_UNumberText::ParseRealAt(text, position, x))
        return NumberResult(x);
    return vl_SStackElement();
}

vl_SStackElement Includes(const vl_SStackElement* args, int32_t /*count*/)
{
    return BooleanResult(
        ContainsSubstringNoCase(GetArgumentText(args[0].mValue), GetArgumentText(args[1].mValue)));
}

vl_SStackElement StringLength(const vl_SStackElement* args, int32_t /*count*/)
{
    return NumberResult(CharCount(GetArgumentText(args[0].mValue)));
}

vl_SStackElement BeginsWith(const vl_SStackElement* args, int32_t /*count*/)
{
    return CompareLowercased(args, [](const std::string& text, const std::string& start) {
        return text.starts_with(start);
    });
}

vl_SStackElement EndsWith(const vl_SStackElement* args, int32_t /*count*/)
{
    // Both are whole UTF-8 texts, so a byte suffix equal to end starts on a character.
    return CompareLowercased(args, [](const std::string& text, const std::string& end) {
        return text.ends_with(end);
    });
}

vl_SStackElement NumToChar(const vl_SStackElement* args, int32_t /*count*/)
{
    const vl_CDataElement& value = args[0].mValue;
    // Tested before the numeric check, so a missing value is passed on instead of becoming kNaN4.
    if (IsMissingValue(value))
        return args[0];
    if (!value.IsNumeric())
        return NumberResult(kNaN4);
    // A character code is one byte: a whole number from 0 to 255. Code n is the character
    // U+00nn (Latin-1 above 127), the one charToNum gives n back for.
    const double x = value.GetReal();
    if (!(x >= 0 && x <= 255) || x != std::trunc(x))
        return NumberResult(kNaN7);
    std::string text;
    qel_UUtf8::Append(text, static_cast<char32_t>(x));
    // The character is parsed like other edited text: code 55 makes the text "7", which goes
    // through ParseText.
    return MakeTypedResult(text);
}

vl_SStackElement CharToNum(const vl_SStackElement* args, int32_t /*count*/)
{
    const qel_CString text = GetArgumentText(args[0].mValue);
    vl_SStackElement result;
    if (text.empty())
        return result;
    size_t position = 0;
    // Only the first character is decoded. It may lie beyond the 0 to 255 that NumToChar accepts:
    // "€" gives 8364.
    result.mValue.SetInteger(static_cast<int32_t>(qel_UUtf8::DecodeNext(text, position)));
    return result;
}

vl_SStackElement FindString(const vl_SStackElement* args, int32_t count)
{
    int32_t start = 1;
    vl_SStackElement result;
    if (count > 2 && !GetWholeNumberArgument(args[2], 1, start, result))
        return result;
    const qel_CString text = GetArgumentText(args[0].mValue);
    // Converts the start to base 0 and the match back to base 1: a match at index 3 returns 4, and
    // an index of -1 would come out as 0.
    return NumberResult(FindSubstringNoCase(text, GetArgumentText(args[1].mValue), start - 1) + 1);
}

vl_SStackElement LeftString(const vl_SStackElement* args, int32_t /*count*/)
{
    return KeepCharacters(args, KeepFirstChars);
}

vl_SStackElement RightString(const vl_SStackElement* args, int32_t /*count*/)
{
    return KeepCharacters(args, KeepLastChars);
}

vl_SStackElement MidString(const vl_SStackElement* args, int32_t count)
{
    int32_t start = 0;
    vl_SStackElement result;
    if (!GetWholeNumberArgument(args[1], 1, start, result))
        return result;
    int32_t n = 0;
    // Without a third argument n stays 0 and is not used; the edit below looks at count again and
    // takes the whole rest.
    if (count > 2 && !GetWholeNumberArgument(args[2], 0, n, result))
        return result;
    return TypedEditOfFirst(args, [&](qel_CString& text) {
        const int32_t first = start - 1;
        const int32_t length = CharCount(text);
        const int32_t rest = length - first;
        // Covers an empty text as well, and keeps a zero or negative rest away from MiddleChars.
        // For "abcdef" with start 3 and n 10, first is 2 and rest is 4, so the length is cut to 4
        // and "cdef" remains.
        if (first >= length) {
            text.clear();
            return;
        }
        MiddleChars(text, first, count > 2 ? std::min(rest, n) : rest);
    });
}

vl_SStackElement ReplaceChars(const vl_SStackElement* args, int32_t /*count*/)
{
    int32_t start = 0;
    int32_t n = 0;
    vl_SStackElement result;
    // The second check runs only if the first passes, so result holds the error of the earlier
    // argument.
    if (!GetWholeNumberArgument(args[1], 1, start, result) || !GetWholeNumberArgument(args[2], 0, n, result))
        return result;
    const qel_CString replacement = GetArgumentText(args[3].mValue);
    return TypedEditOfFirst(args, [&](qel_CString& text) {
        const int32_t first = start - 1;
        const int32_t length = CharCount(text);
        // Equality is allowed so that a start just past the end appends: for "abc" and start 4,
        // first and length are both 3 and no characters are removed. A start of 5 leaves the text
        // unchanged.
        if (first <= length)
            ReplaceRange(text, first, std::min(length - first, n), replacement);
    });
}

vl_SStackElement RepeatString(const vl_SStackElement* args, int32_t /*count*/)
{
    int32_t n = 0;
    vl_SStackElement result;
    if (!GetWholeNumberArgument(args[1], 0, n, result))
        return result;
    const qel_CString text = GetArgumentText(args[0].mValue);
    // Dividing the limit avoids a product that could overflow, and the empty test prevents a
    // division by zero. With a limit of 10 bytes and a 3-byte text, 10 / 3 is 3, so n = 4 would be
    // refused.
    if (!text.empty() && static_cast<size_t>(n) > kMaxResultBytes / text.size())
        return NumberResult(kNaN7);
    std::string repeated;
    repeated.reserve(text.size() * static_cast<size_t>(n));
    // An empty text passes the limit test with any n, so the second condition spares up to two
    // billion idle turns.
    for (int32_t i = 0; i < n && !text.empty(); ++i)
        repeated += text;
    return MakeTypedResult(repeated);
}

vl_SStackElement ReplaceString(const vl_SStackElement* args, int32_t /*count*/)
{
    std::string replaced;
    if (!ReplaceAllBounded(GetArgumentText(args[0].mValue), GetArgumentText(args[1].mValue),
                           GetArgumentText(args[2].mValue), replaced))
        return NumberResult(kNaN7);
    return MakeTypedResult(replaced);
}

vl_SStackElement LowerCase(const vl_SStackElement* args, int32_t /*count*/)
{
    return TypedEditOfFirst(args, [](qel_CString& text) { LowercaseString(text); });
}

vl_SStackElement UpperCase(const vl_SStackElement* args, int32_t /*count*/)
{
    return TypedEditOfFirst(args, [](qel_CString& text) { UppercaseString(text); });
}

vl_SStackElement IndexOfCategory(const vl_SStackElement* args, int32_t count)
{
    // The cast is not checked at run time, so mCategories must be null or point to a
    // qel_COrderedStringSet.
    const auto* categories = static_cast<const qel_COrderedStringSet*>(args[0].mCategories);
    if (categories == nullptr)
        return NumberResult(kNaN4);
    qel_CString text;
    // With one argument, its own value is looked up in its own categories; with two, the second
    // value is looked up in the first one's categories.
    args[count > 1 ? 1 : 0].mValue.GetText(text);
    const int32_t index = categories->IndexOf(text);
    if (index < 0)
        return NumberResult(kNaN7);
    // Category numbers start at 1 in formulas, so index 0 returns 1.
    return NumberResult(index + 1);
}

} // namespace vl_UTextFunctions
