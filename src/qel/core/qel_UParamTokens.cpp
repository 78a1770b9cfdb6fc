/*
 * Scans message text for numbered placeholders, keeping no state between calls: the caller's start
 * and length carry the position. MaxParamToken and the replacement loop both call FindParamToken
 * repeatedly and move start past each hit themselves. The other ReplaceParamToken overloads turn
 * their value into text and pass it to the qel_CString one.
 */
#include "qel_UParamTokens.h"

#include <algorithm>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

namespace {

// The value of the digits text[from, to), or -1 when they are not a placeholder number.
int64_t PlaceholderNumber(const qel_CString& text, size_t from, size_t to)
{
    if (from == to)
        return -1;
    int64_t value = 0;
    for (size_t i = from; i < to; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
        // Checking after each digit keeps value small enough that the next multiplication by ten
        // cannot overflow 64 bits, however long the digit run.
        if (value > std::numeric_limits<int>::max())
            return -1;
    }
    // Leading zeros are accepted, so <007> is placeholder 7, while <0> is none.
    return value > 0 ? value : -1;
}

} // namespace

int FindParamToken(const qel_CString& text, int32_t& start, int32_t& length)
{
    size_t from = start < 0 ? 0 : static_cast<size_t>(start);
    // The first ">" after a "<" serves every later "<" before it too; keeping it makes a
    // text of many unclosed "<" linear instead of quadratic.
    size_t close = 0;
    for (;;) {
        const size_t open = text.find('<', from);
        if (open == qel_CString::npos)
            break;
        // In <<1> the first pass finds close at 3 and rejects "<1"; the second has open at 1,
        // reuses that close and returns 1 with start 1 and length 3.
        if (close <= open)
            close = text.find('>', open + 1);
        if (close == qel_CString::npos)
            break;
        const int64_t number = PlaceholderNumber(text, open + 1, close);
        if (number > 0) {
            start = static_cast<int32_t>(open);
            length = static_cast<int32_t>(close - open + 1);
            return static_cast<int>(number);
        }
        from = open + 1;
    }
    start = -1;
    length = -1;
    return -1;
}

int MaxParamToken(const qel_CString& text)
{
    int largest = 0;
    int32_t start = 0;
    int32_t length = 0;
    for (int number; (number = FindParamToken(text, start, length)) > 0; start += length)
        largest = std::max(largest, number);
    return largest;
}

int ReplaceParamToken(qel_CString& text, int n, const qel_CString& value)
{
    int replaced = 0;
    int32_t start = 0;
    int32_t length = 0;
    for (int number; (number = FindParamToken(text, start, length)) > 0;) {
        if (number == n) {
            text.replace(static_cast<size_t>(start), static_cast<size_t>(length), value);
            // Without this step a value that contains <n> itself would be found and replaced again
            // without end.
            start += static_cast<int32_t>(value.size());
            ++replaced;
        } else {
            start += length;
        }
    }
    return replaced;
}

int ReplaceParamToken(qel_CString& text, int n, const char* value)
{
    return ReplaceParamToken(text, n, qel_CString(value == nullptr ? "" : value));
}

int ReplaceParamToken(qel_CString& text, int n, int32_t value)
{
    return ReplaceParamToken(text, n, qel_CString(std::to_string(value)));
}

int ReplaceParamToken(qel_CString& text, int n, int64_t value)
{
    return ReplaceParamToken(text, n, qel_CString(std::to_string(value)));
}

int ReplaceParamToken(qel_CString& text, int n, double value)
{
    std::ostringstream stream;
    // Otherwise a global locale set by the program would supply the decimal point and digit
    // grouping.
    stream.imbue(std::locale::classic());
    stream << value;
    return ReplaceParamToken(text, n, qel_CString(stream.str()));
}

void CopySubstring(const qel_CString& text, int32_t start, int32_t count, qel_CString& out)
{
    if (count <= 0 || start < 0 || static_cast<size_t>(start) >= text.size()) {
        out.clear();
        return;
    }
    out.assign(text, static_cast<size_t>(start), static_cast<size_t>(count));
}
