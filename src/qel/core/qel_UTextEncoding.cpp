/*
 * Converts text between UTF-8 and Mac OS Roman, Windows-1252, UTF-16 and the charsets iconv knows,
 * and writes text in a stored form with CR LF line ends. Conversions pass through single code
 * points: two 128-entry tables decode the bytes from 0x80 up, and sorted copies of the same tables
 * encode them, so both directions agree. The one changeable shared value is the source platform
 * code, which decides how ConvertForeignPlatformText reads its bytes. For storing,
 * ChooseStoredForm picks the form, and StoredLength and AppendStored are then given that form with
 * the same text.
 */
#include "qel_UTextEncoding.h"

#include "qel_UUtf8.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

namespace qel_UTextEncoding {
namespace {

// Relaxed order is enough for the loads and stores of this code, because no other data is
// published through it.
std::atomic<qel_FourCC> gSourcePlatform{kOwnPlatform};

constexpr char kCR = '\r';
constexpr char kLF = '\n';

// Unicode of the bytes 0x80 to 0xFF of Mac OS Roman (the version with the euro sign at
// 0xDB and the Apple logo, a private-use character, at 0xF0).
constexpr std::array<char16_t, 128> kMacRomanHigh = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, // 0x80
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8, // 0x88
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, // 0x90
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, // 0x98
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF, // 0xA0
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, // 0xA8
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, // 0xB0
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, // 0xB8
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, // 0xC0
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, // 0xC8
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, // 0xD0
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, // 0xD8
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, // 0xE0
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, // 0xE8
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC, // 0xF0
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7, // 0xF8
};

// Unicode of the bytes 0x80 to 0xFF of Windows-1252. The five unassigned bytes (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls of the same numbers, so that they
// survive a round trip.
constexpr std::array<char16_t, 128> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, // 0xA0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, // 0xA8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // 0xB0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, // 0xB8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, // 0xC0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, // 0xC8
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, // 0xD0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF, // 0xD8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, // 0xE0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, // 0xE8
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, // 0xF0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF, // 0xF8
};

constexpr bool IsWindows1252Hole(unsigned char b)
{
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

// Unicode to byte for the high half of one set, sorted by code point for binary search.
struct SReverseEntry {
    char16_t unicode;
    unsigned char byte;
};
using ReverseTable = std::array<SReverseEntry, 128>;

ReverseTable MakeReverse(const std::array<char16_t, 128>& high)
{
    // The index in the high table plus 0x80 is the byte, so sorting must carry the byte along with
    // its code point. For Mac OS Roman, entry 0 becomes the pair U+00C4 and 0x80.
    ReverseTable table{};
    for (size_t i = 0; i < high.size(); ++i)
        table[i] = {high[i], static_cast<unsigned char>(0x80 + i)};
    std::sort(table.begin(), table.end(),
              [](const SReverseEntry& a, const SReverseEntry& b) { return a.unicode < b.unicode; });
    return table;
}

const std::array<char16_t, 128>& HighTable(ETextEncoding encoding)
{
    // Every encoding other than kMacRoman gets the Windows table, so a caller must have ruled out
    // the Unicode encodings first.
    return encoding == ETextEncoding::kMacRoman ? kMacRomanHigh : kWindows1252High;
}

const ReverseTable& ReverseOf(ETextEncoding encoding)
{
    // Both tables are built on the first call and never change afterwards; the language makes the
    // initialisation of local statics happen once even with several threads.
    static const ReverseTable macRoman = MakeReverse(kMacRomanHigh);
    static const ReverseTable windows = MakeReverse(kWindows1252High);
    return encoding == ETextEncoding::kMacRoman ? macRoman : windows;
}

bool IsEightBit(ETextEncoding encoding)
{
    return encoding == ETextEncoding::kMacRoman || encoding == ETextEncoding::kWindowsLatin1;
}

// The byte of an 8-bit set for a code point, or -1 when the set lacks it.
int EncodeChar(char32_t c, ETextEncoding encoding)
{
    if (c < 0x80)
        return static_cast<int>(c);
    // In this range Windows-1252 bytes equal their code points, so no search is needed. U+0080 to
    // U+009F must still go through the table: U+0081 is found as byte 0x81, but U+0080 is lacking,
    // since byte 0x80 is the euro sign U+20AC.
    if (encoding == ETextEncoding::kWindowsLatin1 && c >= 0xA0 && c <= 0xFF)
        return static_cast<int>(c);
    // The search key has 16 bits and the tables hold nothing above U+FFFF, so larger code points
    // are answered before the cast would cut them.
    if (c > 0xFFFF)
        return -1;
    const ReverseTable& table = ReverseOf(encoding);
    const auto it = std::lower_bound(table.begin(), table.end(), static_cast<char16_t>(c),
                                     [](const SReverseEntry& e, char16_t u) { return e.unicode < u; });
    // The search stops at the first entry not below c, which may be a neighbour or the end; only
    // an equal entry means that the set has the character.
    return (it != table.end() && it->unicode == c) ? it->byte : -1;
}

// Appends c in the target encoding (UTF-16 as machine-order code units); answers false,
// appending nothing, when an 8-bit target lacks it.
bool AppendEncoded(char32_t c, ETextEncoding target, std::string& out)
{
    if (target == ETextEncoding::kUnicodeUTF8) {
        qel_UUtf8::Append(out, c);
        return true;
    }
    if (target == ETextEncoding::kUnicodeUTF16) {
        auto put = [&out](char16_t unit) { out.append(reinterpret_cast<const char*>(&unit), sizeof unit); };
        // Characters above U+FFFF take two units, the high surrogate first. For U+1F600 the offset
        // is 0xF600: its upper bits 0x3D give 0xD83D and its lower ten bits 0x200 give 0xDE00.
        if (c >= 0x10000) {
            put(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            put(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            put(static_cast<char16_t>(c));
        }
        return true;
    }
    const int b = EncodeChar(c, target);
    if (b < 0)
        return false;
    out.push_back(static_cast<char>(b));
    return true;
}

bool HasHighByte(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; });
}

// CR LF and lone LF become CR, in place.
void LineEndsToCR(qel_CString& text)
{
    // Without an LF there is nothing to change, since a lone CR is already the wanted line end.
    if (text.find(kLF) == std::string::npos)
        return;
    // The write position never passes the read position, so the text can be rewritten within
    // itself. The bytes a, CR, LF, b, LF, c become a, CR, b, CR, c, and the resize cuts the one
    // byte left over.
    size_t out = 0;
    char previous = '\0';
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == kLF) {
            if (previous != kCR)
                text[out++] = kCR;
            // else the LF of a CR LF pair, which the CR already stands for
        } else {
            text[out++] = ch;
        }
        // Keeps the character as it was read; text[i - 1] may already have been overwritten by
        // then.
        previous = ch;
    }
    text.resize(out);
}

bool NeedsStoredConversion(std::string_view text)
{
    // ASCII without line ends has the same bytes in every stored form, so callers can take its
    // size or copy it directly.
    for (const char ch : text) {
        if (static_cast<unsigned char>(ch) >= 0x80 || ch == kCR || ch == kLF)
            return true;
    }
    return false;
}

// Hands each character of the stored form to emit, each line end (a CR, a lone LF, or
// CR LF) as CR and LF. Meant for valid UTF-8; an ill-formed run would be one U+FFFD.
template <class Emit>
void ForEachStoredChar(std::string_view text, Emit&& emit)
{
    for (size_t i = 0; i < text.size();) {
        // The decoder moves i past the character, so its start is kept for looking at the byte
        // before it. A CR emits the whole pair at once and the LF right after it is skipped; LF
        // followed by CR counts as two line ends.
        const size_t at = i;
        const char32_t c = qel_UUtf8::DecodeNextRepairing(text, i);
        if (c == U'\n' && at > 0 && text[at - 1] == kCR)
            continue; // the LF of a CR LF pair, which the CR already stood for
        if (c == U'\r' || c == U'\n') {
            emit(U'\r');
            emit(U'\n');
        } else {
            emit(c);
        }
    }
}

bool DecodeEightBit(qel_CString& text, ETextEncoding source)
{
    // Pure ASCII is already UTF-8, so the text stays untouched and the conversion is exact.
    if (!HasHighByte(text))
        return true;
    const auto& high = HighTable(source);
    bool exact = true;
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out.push_back(ch);
            continue;
        }
        // An unassigned byte is still converted, to the control of the same number, and only the
        // answer turns false. The test is for Windows alone: in Mac OS Roman 0x81 is an ordinary
        // letter, U+00C5.
        if (source == ETextEncoding::kWindowsLatin1 && IsWindows1252Hole(b))
            exact = false;
        qel_UUtf8::Append(out, high[b - 0x80]);
    }
    text.assign(std::move(out));
    return exact;
}

} // namespace

void SetSourcePlatform(qel_FourCC& previous, qel_FourCC code)
{
    // Reading the old code and setting the new one is a single atomic step, so previous is exactly
    // the value replaced. It is what RestoreSourcePlatform should be given later.
    previous = gSourcePlatform.exchange(code, std::memory_order_relaxed);
}

void RestoreSourcePlatform(qel_FourCC code)
{
    gSourcePlatform.store(code, std::memory_order_relaxed);
}

qel_FourCC GetSourcePlatform()
{
    return gSourcePlatform.load(std::memory_order_relaxed);
}

bool IsReadingWindowsDocument()
{
    return GetSourcePlatform() == kWindowsPlatform;
}

bool HasHighCharactersFromWindows(const void* bytes, int32_t length)
{
    // The length test must come before the cast below, which would turn a negative length into a
    // huge size.
    if (!IsReadingWindowsDocument() || bytes == nullptr || length <= 0)
        return false;
    return HasHighByte(std::string_view(static_cast<const char*>(bytes), static_cast<size_t>(length)));
}

bool ConvertForeignPlatformText(qel_CString& text)
{
    // Any platform code other than kMacPlatform is read as Windows-1252.
    const ETextEncoding source =
        GetSourcePlatform() == kMacPlatform ? ETextEncoding::kMacRoman : ETextEncoding::kWindowsLatin1;
    const bool exact = DecodeEightBit(text, source);
    // Line ends are changed even when the decoding was not exact. Searching the UTF-8 result for
    // CR and LF is sound because bytes of multi-byte characters are all 0x80 or above.
    LineEndsToCR(text);
    return exact;
}

bool ConvertUTF8ToPlatformText(qel_CString& text)
{
    // Taken before the repair, because the repaired text would be valid in any case; false tells
    // the caller that characters were replaced.
    const bool valid = IsValidUTF8(text);
    if (!valid) {
        // A well-formed character encodes back to its own bytes; each ill-formed run
        // becomes one replacement character.
        std::string out;
        out.reserve(text.size() + 8);
        for (size_t i = 0; i < text.size();)
            qel_UUtf8::Append(out, qel_UUtf8::DecodeNextRepairing(text, i));
        text.assign(std::move(out));
    }
    LineEndsToCR(text);
    return valid;
}

bool UnicodeToEncoding(const char16_t* chars, int32_t count, ETextEncoding target, qel_CString& out)
{
    // For this target out is neither filled nor cleared.
    if (target == ETextEncoding::kUnicodeUTF16)
        return true;
    std::string result;
    result.reserve(count > 0 ? static_cast<size_t>(count) : 0);
    // A count of zero or less skips the loop, and out ends up empty with the answer true.
    for (int32_t i = 0; i < count; ++i) {
        char32_t c = chars[i];
        // The test of i + 1 against count comes before the reads of the next unit, so a high
        // surrogate at the end is not paired beyond the array. 0xD83D and 0xDE00 join to 0x10000 +
        // 0xF400 + 0x200, which is U+1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // An unpaired surrogate fails the whole conversion, and out is emptied so that no
            // partial text is left in it.
            out.clear();
            return false;
        }
        if (!AppendEncoded(c, target, result)) {
            out.clear();
            return false;
        }
    }
    out.assign(std::move(result));
    return true;
}

bool UnicodeToMacRoman(const char16_t* chars, int32_t count, qel_CString& out)
{
    return UnicodeToEncoding(chars, count, ETextEncoding::kMacRoman, out);
}

bool UTF8ToEncoding(qel_CString& text, ETextEncoding target)
{
    if (target == ETextEncoding::kUnicodeUTF8)
        return true;
    // ASCII has the same bytes in the 8-bit sets, but in UTF-16 each character becomes two bytes,
    // so that target always goes on.
    if (target != ETextEncoding::kUnicodeUTF16 && !HasHighByte(text))
        return true;
    // Ill-formed text is refused and left unchanged, whereas a character the target lacks empties
    // the text further down. The check also lets the loop use the plain decoder, without repairs.
    if (!IsValidUTF8(text))
        return false;
    std::string out;
    // This is enough for any input: in UTF-16 one byte of UTF-8 becomes at most two, and in an
    // 8-bit set a character never takes more bytes than in UTF-8.
    out.reserve(text.size() * (target == ETextEncoding::kUnicodeUTF16 ? 2 : 1));
    for (size_t i = 0; i < text.size();) {
        if (!AppendEncoded(qel_UUtf8::DecodeNext(text, i), target, out)) {
            text.clear();
            return false;
        }
    }
    text.assign(std::move(out));
    return true;
}

bool UTF8ToMacRoman(qel_CString& text)
{
    return UTF8ToEncoding(text, ETextEncoding::kMacRoman);
}

bool EncodingToUTF8(qel_CString& text, ETextEncoding source)
{
    // A Unicode source is refused with the text unchanged; only the two 8-bit sets have a table.
    if (!IsEightBit(source))
        return false;
    return DecodeEightBit(text, source);
}

bool IsValidUTF8(std::string_view text)
{
    return qel_UUtf8::IsValid(text);
}

EStoredForm ChooseStoredForm(std::string_view text)
{
    // Text that is not UTF-8 has no characters to convert, so its bytes are kept as they are.
    // Otherwise one character outside Windows-1252 is enough to choose UTF-8: a text with U+00E9
    // alone fits in Windows-1252, one that also has U+0142 does not.
    if (!qel_UUtf8::IsValid(text))
        return EStoredForm::kRawBytes;
    for (size_t i = 0; i < text.size();) {
        if (EncodeChar(qel_UUtf8::DecodeNext(text, i), ETextEncoding::kWindowsLatin1) < 0)
            return EStoredForm::kUTF8;
    }
    return EStoredForm::kWindows1252;
}

int64_t StoredLength(std::string_view text, EStoredForm form)
{
    // The shortcut and the walk must stay the same as in AppendStored, or the length would differ
    // from the bytes written. U+00E9 followed by an LF counts 1 + 2 = 3 in Windows-1252 and 2 + 2
    // = 4 in UTF-8.
    if (form == EStoredForm::kRawBytes || !NeedsStoredConversion(text))
        return static_cast<int64_t>(text.size());
    int64_t length = 0;
    ForEachStoredChar(text, [&](char32_t c) { length += form == EStoredForm::kUTF8 ? static_cast<int64_t>(qel_UUtf8::EncodedLength(c)) : 1; });
    return length;
}

void AppendStored(std::string_view text, EStoredForm form, std::string& out)
{
    if (form == EStoredForm::kRawBytes || !NeedsStoredConversion(text)) {
        out.append(text);
        return;
    }
    // The Windows-1252 branch needs a text whose characters all fit that set, which
    // ChooseStoredForm has checked when it answers kWindows1252; the -1 for a lacking character is
    // not tested here.
    ForEachStoredChar(text, [&](char32_t c) {
        if (form == EStoredForm::kUTF8)
            qel_UUtf8::Append(out, c);
        else
            out.push_back(static_cast<char>(EncodeChar(c, ETextEncoding::kWindowsLatin1)));
    });
}

namespace {

std::string LoweredName(std::string_view name)
{
    std::string lowered;
    // Only A to Z are changed, by arithmetic, so the result does not depend on the locale.
    for (const char c : name)
        lowered.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    return lowered;
}

// One conversion through iconv; an invalid or incomplete sequence becomes U+FFFD and the
// conversion goes on after its first byte.
bool ConvertThroughIconv(std::string_view bytes, const std::string& charset, std::string& out)
{
    iconv_t converter = iconv_open("UTF-8", charset.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1))
        return false;
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 2);
    char buffer[16384];
    // The iconv interface takes a non-const pointer, though it only reads the input.
    char* in = const_cast<char*>(bytes.data());
    size_t left = bytes.size();
    bool ok = true;
    while (left > 0) {
        char* to = buffer;
        size_t room = sizeof buffer;
        // The call advances in and to and lowers left and room by what it used, so whatever was
        // converted before a stop is appended before the error is looked at.
        const size_t result = iconv(converter, &in, &left, &to, &room);
        text.append(buffer, static_cast<size_t>(to - buffer));
        if (result != static_cast<size_t>(-1))
            continue;
        // The output buffer was full; its content is already in text, so the next round goes on
        // with an empty buffer.
        if (errno == E2BIG)
            continue;
        if (errno != EILSEQ && errno != EINVAL) {
            ok = false;
            break;
        }
        // These are the three UTF-8 bytes of U+FFFD. Stepping over one input byte makes each round
        // progress, so the loop ends even on input that is wrong throughout.
        text.append("\xEF\xBF\xBD");
        ++in;
        --left;
        // With all pointers null, iconv returns to its initial state, so the bytes after the error
        // are not read in a state left by those before it.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    // Flushes a shift state.
    char* to = buffer;
    size_t room = sizeof buffer;
    iconv(converter, nullptr, nullptr, &to, &room);
    text.append(buffer, static_cast<size_t>(to - buffer));
    iconv_close(converter);
    // The converter is closed by now on this path too, and out is written only on success.
    if (!ok)
        return false;
    out = std::move(text);
    return true;
}

} // namespace

bool CharsetToUTF8(std::string_view bytes, std::string_view charset, std::string& out)
{
    const std::string name = LoweredName(charset);
    // iconv reads suffixes such as "//TRANSLIT" in a name: a declared name is a name only.
    const auto isNameChar = [](char c) {
        // Upper-case letters need no test because the name has been lowered; the slash is not in
        // the set, which keeps suffixes out.
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == ':';
    };
    if (name.empty() || name.size() > 40 || !std::all_of(name.begin(), name.end(), isNameChar))
        return false;
    // The ISO 8859-1 and ASCII names are read as Windows-1252 too, so a byte 0x93 under "latin1"
    // becomes the quotation mark U+201C and not a control character.
    static constexpr std::string_view kWindowsNames[] = {"windows-1252", "cp1252",   "x-cp1252", "iso-8859-1",
                                                         "iso8859-1",    "latin1",   "l1",       "iso_8859-1",
                                                         "us-ascii",     "ascii",    "ansi_x3.4-1968"};
    static constexpr std::string_view kUnicodeNames[] = {"utf-8", "utf8", "unicode-1-1-utf-8", "utf-16",
                                                         "utf-16le", "utf-16be", "utf-32", "ucs-2"};
    // Unicode charsets are refused here, before iconv could accept them, and out stays as it was.
    for (const std::string_view unicode : kUnicodeNames)
        if (name == unicode)
            return false;
    for (const std::string_view windows : kWindowsNames) {
        if (name == windows) {
            qel_CString text(bytes);
            // The answer is not used: unassigned bytes come out as control characters and the
            // conversion still counts as done.
            EncodingToUTF8(text, ETextEncoding::kWindowsLatin1);
            out = std::move(text);
            return true;
        }
    }
    if (name == "macintosh" || name == "x-mac-roman" || name == "mac") {
        qel_CString text(bytes);
        EncodingToUTF8(text, ETextEncoding::kMacRoman);
        out = std::move(text);
        return true;
    }
    // Any other name depends on the charsets that iconv offers on the machine; an unknown one
    // answers false.
    return ConvertThroughIconv(bytes, name, out);
}

} // namespace qel_UTextEncoding
