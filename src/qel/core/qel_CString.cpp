#include "qel_CString.h"

#include <cstring>
#include <stdexcept>

void qel_CString::AppendChars(const char* text, int32_t n)
{
    if (text == nullptr || n <= 0 || text[0] == '\0')
        return;
    const void* end = std::memchr(text, '\0', static_cast<size_t>(n));
    const size_t count = end ? static_cast<size_t>(static_cast<const char*>(end) - text) : static_cast<size_t>(n);
    append(text, count);
}

void qel_CString::AppendCString(const char* text)
{
    if (text != nullptr && text[0] != '\0')
        append(text);
}

void qel_CString::AssignCString(const char* text)
{
    if (text == nullptr || text[0] == '\0')
        clear();
    else
        assign(text);
}

void qel_CString::AssignChars(const char* text, int32_t n)
{
    if (text == nullptr || text[0] == '\0' || n <= 0)
        clear();
    else
        assign(text, static_cast<size_t>(n));
}

void qel_CString::AssignSubstring(const qel_CString& other, size_t position, size_t count)
{
    if (position > other.length())
        throw std::out_of_range("qel_CString::AssignSubstring: position past the end");
    assign(other, position, count);
}

void qel_CString::Truncate(size_t n)
{
    if (n < length())
        erase(n);
}

void qel_CString::CopyToCString(char* buffer) const
{
    std::memcpy(buffer, data(), length());
    buffer[length()] = '\0';
}

size_t qel_CString::CopySubstringToCString(size_t position, size_t count, char* buffer) const
{
    size_t copied = 0;
    if (position < length()) {
        copied = std::min(count, length() - position);
        std::memcpy(buffer, data() + position, copied);
    }
    buffer[copied] = '\0';
    return copied;
}

qel_CString qel_CString::MakeStringFromPascal(const unsigned char* bytes)
{
    if (bytes == nullptr || bytes[0] == 0)
        return qel_CString();
    return qel_CString(reinterpret_cast<const char*>(bytes + 1), bytes[0]);
}

qel_CString qel_CString::MakeStringFromChars(const char* text, size_t n)
{
    if (text == nullptr || n == 0)
        return qel_CString();
    return qel_CString(text, strnlen(text, n));
}
