#include "qel_CString.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_UTextEncoding.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

using qel_UTextEncoding::EStoredForm;

// A plain string's first byte holds its length up to this; the byte itself announces an
// int32 length. In the tagged form the low seven bits of the first byte do the same.
constexpr int64_t kLongLength = 127;
constexpr uint8_t kTagBit = 0x80;
constexpr uint8_t kTagUTF8 = 1;
constexpr uint8_t kTagRawBytes = 2;
// Strings whose size the stream cannot vouch for are read in blocks of this size.
constexpr int64_t kReadBlock = 65536;

struct SStoredString {
    EStoredForm form;
    int64_t length; // of the stored bytes
};

SStoredString Analyse(const qel_CString& s)
{
    const EStoredForm form = qel_UTextEncoding::ChooseStoredForm(s);
    const int64_t length = qel_UTextEncoding::StoredLength(s, form);
    if (length > INT32_MAX - 6)
        throw qel_XOverflowError("qel_CString: a string of " + std::to_string(length) + " bytes is too long to store");
    return {form, length};
}

int64_t HeaderSize(const SStoredString& stored)
{
    const bool tagged = stored.form != EStoredForm::kWindows1252;
    return (tagged ? 2 : 1) + (stored.length >= kLongLength ? 4 : 0);
}

void WriteHeader(qel_CWriteStream& stream, const SStoredString& stored)
{
    const bool isLong = stored.length >= kLongLength;
    const auto first = static_cast<uint8_t>(isLong ? kLongLength : stored.length);
    if (stored.form == EStoredForm::kWindows1252) {
        stream.WriteUInt8(first);
    } else {
        stream.WriteUInt8(first | kTagBit);
        stream.WriteUInt8(stored.form == EStoredForm::kUTF8 ? kTagUTF8 : kTagRawBytes);
    }
    if (isLong)
        stream.WriteInt32(static_cast<int32_t>(stored.length));
}

} // namespace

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

int32_t qel_CString::GetStreamedSize() const
{
    const SStoredString stored = Analyse(*this);
    return static_cast<int32_t>(HeaderSize(stored) + stored.length);
}

void qel_CString::WriteToStream(qel_CWriteStream& stream) const
{
    const SStoredString stored = Analyse(*this);
    WriteHeader(stream, stored);
    if (stored.form == EStoredForm::kRawBytes) {
        stream.WriteBytes(data(), static_cast<int32_t>(length()));
        return;
    }
    std::string bytes;
    bytes.reserve(static_cast<size_t>(stored.length));
    qel_UTextEncoding::AppendStored(*this, stored.form, bytes);
    stream.WriteBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void qel_CString::ReadFromStream(qel_CReadStream& stream)
{
    clear();
    const uint8_t first = stream.ReadUInt8();
    int64_t n = first;
    uint8_t tag = 0;
    if (first & kTagBit) {
        tag = stream.ReadUInt8();
        n = first & ~kTagBit;
        if (n == kLongLength)
            n = stream.ReadInt32();
    } else if (n == kLongLength) {
        n = stream.ReadInt32();
    }
    stream.CheckCount(n, 1, "qel_CString: string length");

    // The length has been checked against what the stream holds when the stream knows;
    // otherwise (a stream that cannot tell, or a limit over one, whose count a false
    // length sets) the bytes are taken in blocks, so that a false length costs no more
    // memory than the bytes that really follow.
    const int64_t block = stream.KnowsBytesLeft() ? n : kReadBlock;
    qel_CSink& sink = stream.GetSink();
    int64_t total = 0;
    while (total < n) {
        const int64_t want = std::min(block, n - total);
        resize(static_cast<size_t>(total + want));
        auto got = static_cast<int32_t>(want);
        sink.ReadSome(data() + total, got);
        if (got <= 0) {
            resize(static_cast<size_t>(total));
            throw qel_XUnderflowError();
        }
        total += got;
    }
    resize(static_cast<size_t>(total));

    if (tag == 0)
        qel_UTextEncoding::ConvertForeignPlatformText(*this);
    else if (tag == kTagUTF8)
        qel_UTextEncoding::ConvertUTF8ToPlatformText(*this);
}

void qel_CString::WriteRawText(qel_CWriteStream& stream) const
{
    if (!empty())
        stream.WriteBytes(data(), static_cast<int32_t>(std::min<size_t>(length(), INT32_MAX)));
}

qel_CWriteStream& operator<<(qel_CWriteStream& stream, const qel_CString& s)
{
    s.WriteToStream(stream);
    return stream;
}

qel_CReadStream& operator>>(qel_CReadStream& stream, qel_CString& s)
{
    s.ReadFromStream(stream);
    return stream;
}
