// qel_CString: the framework's string type, a byte string whose bytes are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class qel_CReadStream;
class qel_CWriteStream;

// A standard byte string with the framework's helpers and its stream encoding. Lengths
// and positions count bytes; operations that users see as characters (length, substrings,
// case, comparison) live in the text utilities and work on UTF-8 characters.
// A value type: copies are independent. Any thread may use its own strings.
class qel_CString : public std::string {
public:
    using std::string::string;
    qel_CString() = default;
    qel_CString(const std::string& s) : std::string(s) {}
    qel_CString(std::string&& s) noexcept : std::string(std::move(s)) {}
    qel_CString(std::string_view s) : std::string(s) {}

    // Appends the bytes of text up to n of them or up to its first zero byte, whichever
    // comes first; nothing when text is null, empty or n <= 0.
    void AppendChars(const char* text, int32_t n);
    // Appends a zero-terminated text; nothing when null or empty.
    void AppendCString(const char* text);
    void AppendChar(char c) { push_back(c); }
    // Replaces the content; clears when text is null or empty.
    void AssignCString(const char* text);
    // Replaces the content with n bytes of text; clears when text is null or its first
    // byte is zero (or n <= 0).
    void AssignChars(const char* text, int32_t n);
    // Replaces the content with up to count bytes of other from position; throws
    // std::out_of_range when position exceeds other's length.
    void AssignSubstring(const qel_CString& other, size_t position, size_t count);
    // Removes everything from byte n on when n is below the length.
    void Truncate(size_t n);
    bool Equals(const qel_CString& other) const { return compare(other) == 0; }
    const char* CharAt(size_t i) const { return data() + i; }
    char* MutableCharAt(size_t i) { return data() + i; }
    // Copies all bytes and a terminating zero into buffer (length() + 1 bytes).
    void CopyToCString(char* buffer) const;
    // Copies up to count bytes from position and a terminating zero; returns the number of
    // bytes copied (0 when position is at or past the end).
    size_t CopySubstringToCString(size_t position, size_t count, char* buffer) const;

    // A string from a length-prefixed byte string (first byte = length); empty for null.
    static qel_CString MakeStringFromPascal(const unsigned char* bytes);
    // The first min(n, strlen(text)) bytes; empty when text is null or n == 0.
    static qel_CString MakeStringFromChars(const char* text, size_t n);

    // Stream encoding. Plain form: one length byte (0..126), or 127 and an int32 length,
    // then the bytes. Tagged form: [0x80 | L][tag][int32 n when L = 127][n bytes], with
    // L the length up to 126. Text is written in Windows-1252 when it fits that set,
    // otherwise tagged as UTF-8 (tag 1); bytes that are not valid UTF-8 are written
    // tagged 2, as they are. In text each line end is written as CR LF. See
    // qel_UTextEncoding.
    // The size that WriteToStream writes. Throws qel_XOverflowError for a string whose
    // stored form would not fit an int32 length.
    int32_t GetStreamedSize() const;
    void WriteToStream(qel_CWriteStream& stream) const;
    // Accepts the plain, long and tagged forms. Untagged text is converted to UTF-8 from
    // the character set of the platform that wrote it (qel_UTextEncoding source platform);
    // tag 1 is checked as UTF-8, invalid sequences becoming U+FFFD; other tags are kept as
    // read. CR LF and LF read as CR. Throws qel_XFormatError, before reserving anything,
    // when a length is negative or exceeds what the stream can still deliver, and
    // qel_XUnderflowError when the bytes run out (the string then holds those read, as
    // stored).
    void ReadFromStream(qel_CReadStream& stream);
    // Writes the bytes alone, as they are in memory (UTF-8), without a length; nothing for
    // an empty string.
    void WriteRawText(qel_CWriteStream& stream) const;
};

qel_CWriteStream& operator<<(qel_CWriteStream& stream, const qel_CString& s);
qel_CReadStream& operator>>(qel_CReadStream& stream, qel_CString& s);
