/*
 * Implements shared text operations on UTF-8 strings by walking them one decoded character at a
 * time. Searches funnel through one matcher that reports both a byte range, used for editing, and
 * a character index, returned to callers. Item functions hand a small functor to a tokenizer, and
 * comparisons and case mapping go through the locale service or a per-character mapping. Editing
 * functions either rebuild the text in a second string and swap it in, or convert character counts
 * to byte offsets before erasing. The only state shared between calls here is the locale service
 * obtained through Get().
 */
#include "qel_UTextUtilities.h"

#include "qel_CStringTokenizer.h"
#include "qel_MLocaleService.h"
#include "qel_UNumberText.h"
#include "qel_UUtf8.h"

#include <algorithm>
#include <limits>

namespace {

// Marks failure for byte positions and for match lengths alike; 0 could not, since a match may
// start at byte 0.
constexpr size_t kNotFound = std::numeric_limits<size_t>::max();

// Can be applied to single bytes of UTF-8: lead and continuation bytes are 0x80 or above, so none
// of them passes as a space or as 9 to 13, whether char is signed or not.
bool IsWhitespace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Tells a bad byte from a genuine U+FFFD in the text, as both decode to the same value. The
// genuine one takes three bytes (EF BF BD), a bad byte is consumed alone. c and length must come
// from DecodeNext at pos.
bool IsIllFormedAt(std::string_view text, size_t pos, char32_t c, size_t length)
{
    return c == qel_UUtf8::kReplacementChar && length == 1 && static_cast<unsigned char>(text[pos]) >= 0x80;
}

// Rebuilds text from its characters: keep answers whether a character stays, and
// ill-formed bytes always stay as they are.
template <typename Keep>
void KeepCharacters(std::string& text, Keep keep)
{
    std::string result;
    result.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const size_t start = pos;
        const char32_t c = qel_UUtf8::DecodeNext(text, pos);
        // The ill-formed test comes first because keep would see only U+FFFD and could not tell
        // that the source was a bad byte. The original bytes are copied, not a re-encoding of c.
        if (IsIllFormedAt(text, start, c, pos - start) || keep(c))
            result.append(text, start, pos - start);
    }
    text.swap(result);
}

// The byte length of the match of needle at byte pos of text when both are compared
// character by character (folded with ignoreCase); kNotFound when they differ there.
size_t MatchLengthAt(std::string_view text, size_t pos, std::string_view needle, bool ignoreCase)
{
    const qel_MLocaleService& service = qel_MLocaleService::Get();
    size_t t = pos;
    size_t n = 0;
    while (n < needle.size()) {
        if (t >= text.size())
            return kNotFound;
        // Both offsets advance independently, because two characters that fold alike may have
        // different byte lengths.
        char32_t a = qel_UUtf8::DecodeNext(text, t);
        char32_t b = qel_UUtf8::DecodeNext(needle, n);
        if (ignoreCase) {
            a = service.FoldCase(a);
            b = service.FoldCase(b);
        }
        if (a != b)
            return kNotFound;
    }
    // This is the length in text, not needle.size(); replacing by the needle's length could cut a
    // character in half.
    return t - pos;
}

// The defaults describe "no match", and FindFrom passes the charPos of -1 straight on as its
// answer.
struct SMatch {
    size_t bytePos = kNotFound;
    size_t byteLength = 0;
    int32_t charPos = -1;
};

// The first match at a character boundary at or after byte position from (character
// index fromChar).
SMatch FindMatch(std::string_view text, std::string_view needle, size_t from, int32_t fromChar, bool ignoreCase)
{
    SMatch match;
    if (needle.empty())
        return match;
    int32_t charPos = fromChar;
    // Stepping by whole characters keeps charPos in step with pos and stops a match from starting
    // inside a multi-byte character.
    for (size_t pos = from; pos < text.size(); pos += qel_UUtf8::CharLengthAt(text, pos), ++charPos) {
        const size_t length = MatchLengthAt(text, pos, needle, ignoreCase);
        if (length != kNotFound) {
            match.bytePos = pos;
            match.byteLength = length;
            match.charPos = charPos;
            return match;
        }
    }
    return match;
}

int32_t FindFrom(std::string_view text, std::string_view needle, int32_t start, bool ignoreCase)
{
    if (start < 0 || needle.empty())
        return -1;
    const size_t from = qel_UUtf8::ByteOffsetOfChar(text, static_cast<size_t>(start));
    if (from >= text.size())
        return -1;
    return FindMatch(text, needle, from, start, ignoreCase).charPos;
}

bool Contains(std::string_view text, std::string_view needle, bool ignoreCase)
{
    // The empty needle has to be settled here, since FindFrom answers -1 for it and that would
    // read as "not contained".
    return needle.empty() || (!text.empty() && FindFrom(text, needle, 0, ignoreCase) >= 0);
}

int32_t Sign(int32_t value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

namespace qel_UTextUtilities {

int32_t CountItems(std::string_view text, std::string_view delimiters)
{
    int32_t count = 0;
    qel_CStringTokenizer::FCountItems counter(count);
    qel_CStringTokenizer(delimiters).ForEachToken(text, counter);
    return count;
}

int32_t CountMatchesNoCase(std::string_view text, std::string_view delimiters, std::string_view target)
{
    int32_t count = 0;
    qel_CStringTokenizer::FCountMatches<qel_CStringTokenizer::FCaseInsensitiveMatch> counter(target, count);
    qel_CStringTokenizer(delimiters).ForEachToken(text, counter);
    return count;
}

void NthItem(std::string_view text, std::string_view delimiters, int32_t n, std::string& out)
{
    // Clearing first means an n without an item leaves out empty. For the same reason text and
    // delimiters must not be views of out.
    out.clear();
    qel_CStringTokenizer::FNthItem nth(n, out);
    qel_CStringTokenizer(delimiters).ForEachToken(text, nth);
}

// Differs from NthItem only in the walk: for "a,,b" with delimiter "," and n = 1, NthItem gives
// "b" and this gives an empty string. An empty result therefore does not tell an empty field from
// a missing one.
void NthField(std::string_view text, std::string_view delimiters, int32_t n, std::string& out)
{
    out.clear();
    qel_CStringTokenizer::FNthItem nth(n, out);
    qel_CStringTokenizer(delimiters).ForEachField(text, nth);
}

void NthFieldFromEnd(std::string_view text, std::string_view delimiters, int32_t n, std::string& out)
{
    out.clear();
    qel_CStringTokenizer::FNthItem nth(n, out);
    qel_CStringTokenizer(delimiters).ForEachFieldFromEnd(text, nth);
}

int32_t CompareStrings(std::string_view a, std::string_view b, uint32_t options)
{
    const bool ignoreCase = (options & kCompareIgnoreCase) != 0;
    const qel_MLocaleService& service = qel_MLocaleService::Get();
    // The collation takes precedence; the character-code paths below run only without
    // kCompareLocalized.
    if (options & kCompareLocalized)
        return Sign(service.Compare(a, b, ignoreCase));
    if (ignoreCase)
        return qel_UUtf8::CompareMapped(a, b, [&service](char32_t c) { return service.FoldCase(c); });
    // The identity mapping still compares decoded characters rather than raw bytes, so ill-formed
    // bytes are treated as in the folding case.
    return qel_UUtf8::CompareMapped(a, b, [](char32_t c) { return c; });
}

int32_t CompareLocalized(std::string_view a, std::string_view b)
{
    return CompareStrings(a, b, kCompareLocalized);
}

bool StringEqualNoCase(std::string_view a, std::string_view b)
{
    return CompareStrings(a, b, kCompareLocalized | kCompareIgnoreCase) == 0;
}

bool StringLessNoCase(std::string_view a, std::string_view b)
{
    return CompareStrings(a, b, kCompareLocalized | kCompareIgnoreCase) < 0;
}

bool StringLessNumericAware(std::string_view a, std::string_view b)
{
    double x = 0;
    double y = 0;
    const bool aIsNumber = qel_UNumberText::StringToReal(a, x);
    const bool bIsNumber = qel_UNumberText::StringToReal(b, y);
    if (aIsNumber && bIsNumber)
        return x < y;
    // Exactly one is a number, and it goes first. Comparing such a pair as text could break the
    // ordering that sorting needs: 2 < 10 as numbers, but in character order "10" < "1a" < "2", a
    // cycle.
    if (aIsNumber != bIsNumber)
        return aIsNumber;
    return StringLessNoCase(a, b);
}

bool TextIdentical(std::string_view a, std::string_view b)
{
    // Compares bytes, with no normalization: U+00E9 and "e" followed by U+0301 differ here.
    return a == b;
}

void LowercaseString(std::string& text)
{
    if (!text.empty())
        qel_MLocaleService::Get().ToLower(text);
}

void UppercaseString(std::string& text)
{
    if (!text.empty())
        qel_MLocaleService::Get().ToUpper(text);
}

bool IsLetterChar(char32_t c)
{
    if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'))
        return true;
    // These lie above U+00FF, so they must be accepted before the range test below rejects them.
    if (c == 0x0152 || c == 0x0153 || c == 0x0178) // OE, oe, Y-diaeresis
        return true;
    if (c < 0x00C0 || c > 0x00FF)
        return false;
    // Latin-1 letters without Eth, Thorn and their small forms and the two signs.
    return c != 0x00D0 && c != 0x00D7 && c != 0x00DE && c != 0x00F0 && c != 0x00F7 && c != 0x00FE;
}

bool IsPrintableChar(char32_t c)
{
    return (c >= 0x20 && c < 0x7F) || c >= 0xA0;
}

// Tabs and line breaks are unprintable too, so words on either side of one are joined;
// NormalizeLineEnds is the variant that keeps them.
void RemoveUnprintable(std::string& text)
{
    KeepCharacters(text, IsPrintableChar);
}

void ReplaceChar(std::string& text, char32_t from, char32_t to)
{
    std::string result;
    result.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const size_t start = pos;
        const char32_t c = qel_UUtf8::DecodeNext(text, pos);
        // With from = U+FFFD only genuine replacement characters are changed, while bad bytes are
        // copied through.
        if (c == from && !IsIllFormedAt(text, start, c, pos - start))
            qel_UUtf8::Append(result, to);
        else
            result.append(text, start, pos - start);
    }
    text.swap(result);
}

int32_t FindSubstring(std::string_view text, std::string_view needle, int32_t start)
{
    return FindFrom(text, needle, start, false);
}

int32_t FindSubstringNoCase(std::string_view text, std::string_view needle, int32_t start)
{
    return FindFrom(text, needle, start, true);
}

bool ContainsSubstring(std::string_view text, std::string_view needle)
{
    return Contains(text, needle, false);
}

bool ContainsSubstringNoCase(std::string_view text, std::string_view needle)
{
    return Contains(text, needle, true);
}

void ReplaceRange(std::string& text, int32_t start, int32_t count, std::string_view replacement)
{
    const size_t from = qel_UUtf8::ByteOffsetOfChar(text, static_cast<size_t>(std::max(start, 0)));
    // Measuring count from the remainder avoids adding start and count, which could overflow
    // int32_t when count is INT32_MAX. A start past the end makes both offsets the text's size, so
    // the replacement is appended.
    const size_t to = from + qel_UUtf8::ByteOffsetOfChar(std::string_view(text).substr(from),
                                                         static_cast<size_t>(std::max(count, 0)));
    text.replace(from, to - from, replacement);
}

void ReplaceAllSubstrings(std::string& text, std::string_view find, std::string_view replacement)
{
    if (find.empty())
        return;
    size_t from = 0;
    while (from < text.size()) {
        // The character index is not used here, so 0 is passed instead of counting up to from.
        const SMatch match = FindMatch(text, find, from, 0, true);
        if (match.bytePos == kNotFound)
            return;
        text.replace(match.bytePos, match.byteLength, replacement);
        // Resuming behind the inserted text is what ends the loop: replacing "a" by "aa" would
        // otherwise find its own output forever.
        from = match.bytePos + replacement.size();
    }
}

void KeepFirstChars(std::string& text, int32_t n)
{
    text.erase(qel_UUtf8::ByteOffsetOfChar(text, static_cast<size_t>(std::max(n, 0))));
}

void KeepLastChars(std::string& text, int32_t n)
{
    const size_t length = qel_UUtf8::CountChars(text);
    const auto keep = static_cast<size_t>(std::max(n, 0));
    if (keep < length)
        text.erase(0, qel_UUtf8::ByteOffsetOfChar(text, length - keep));
}

void MiddleChars(std::string& text, int32_t start, int32_t count)
{
    // Added in 64 bits so that a large start plus count cannot overflow. For "abcdef", start 2 and
    // count 3 give end 5: "abcde" is kept, then its last three, "cde". Start 4 and count 5 pass
    // the end and give "bcdef".
    const int64_t end = static_cast<int64_t>(start) + count;
    KeepFirstChars(text, static_cast<int32_t>(std::clamp<int64_t>(end, 0, INT32_MAX)));
    KeepLastChars(text, count);
}

void TrimWhitespace(std::string& text)
{
    size_t end = text.size();
    while (end > 0 && IsWhitespace(text[end - 1]))
        --end;
    size_t start = 0;
    while (start < end && IsWhitespace(text[start]))
        ++start;
    // The tail goes first, because erasing the front would shift the position end refers to. For
    // text of white space only, end is 0 and this empties it.
    text.erase(end);
    text.erase(0, start);
}

void CollapseWhitespace(std::string& text)
{
    std::string result;
    result.reserve(text.size());
    bool inRun = true; // leading white space is dropped
    for (const char c : text) {
        if (IsWhitespace(c)) {
            // Only a run's first character is kept, so CR followed by spaces stays a CR. A
            // trailing run also leaves one character: "a" and two spaces become "a" and one space.
            if (!inRun)
                result.push_back(c);
            inRun = true;
        } else {
            result.push_back(c);
            inRun = false;
        }
    }
    text.swap(result);
}

void StripQuotes(std::string& text, char32_t quote)
{
    // The byte positions of the first and the last character.
    size_t lastStart = 0;
    size_t count = 0;
    for (size_t pos = 0; pos < text.size(); pos += qel_UUtf8::CharLengthAt(text, pos), ++count)
        lastStart = pos;
    // A lone quote is both first and last character and must not be stripped twice, so it stays.
    if (count < 2)
        return;
    const auto isQuoteAt = [&](size_t start) {
        size_t pos = start;
        const char32_t c = qel_UUtf8::DecodeNext(text, pos);
        return c == quote && !IsIllFormedAt(text, start, c, pos - start);
    };
    if (isQuoteAt(0) && isQuoteAt(lastStart)) {
        // Removing the last quote first keeps lastStart valid; the first quote is still at 0
        // afterwards.
        text.erase(lastStart);
        text.erase(0, qel_UUtf8::CharLengthAt(text, 0));
    }
}

void NormalizeLineEnds(std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const size_t start = pos;
        const char32_t c = qel_UUtf8::DecodeNext(text, pos);
        if (c == U'\r') {
            result.push_back('\r');
            // Swallows the LF of a CR LF pair so that it does not yield a second CR. The reverse
            // order, LF then CR, counts as two line ends.
            if (pos < text.size() && text[pos] == '\n')
                ++pos;
        } else if (c == U'\n') {
            result.push_back('\r');
        } else if (c < 0x80 && IsWhitespace(static_cast<char>(c))) {
            // Space, tab, vertical tab and form feed arrive here. The c < 0x80 test guards the
            // cast: U+0120 cut to one byte would be 0x20 and pass for a space.
            result.push_back(static_cast<char>(c));
        } else if (!IsPrintableChar(c) && !IsIllFormedAt(text, start, c, pos - start)) {
            // another control character: dropped
        } else {
            result.append(text, start, pos - start);
        }
    }
    text.swap(result);
}

void IncrementNameSuffix(std::string& name, std::string_view separator)
{
    size_t digitsStart = name.size();
    while (digitsStart > 0 && name[digitsStart - 1] >= '0' && name[digitsStart - 1] <= '9')
        --digitsStart;
    // An empty name also takes this path and becomes the separator followed by 2.
    if (digitsStart == name.size()) {
        name.append(separator);
        name.push_back('2');
        return;
    }
    // Decimal addition on the digits themselves, so that no suffix is too long for it.
    size_t pos = name.size();
    // Carries through trailing nines, leaving pos just behind the digit to raise. Case09 becomes
    // Case00 with pos behind the first 0, which then turns into 1: Case10.
    while (pos > digitsStart && name[pos - 1] == '9') {
        name[pos - 1] = '0';
        --pos;
    }
    // If pos reached digitsStart, all digits were nines and are now zeros, so a leading 1 is
    // needed: x99, x00, x100.
    if (pos > digitsStart)
        ++name[pos - 1];
    else
        name.insert(digitsStart, 1, '1');
}

} // namespace qel_UTextUtilities
