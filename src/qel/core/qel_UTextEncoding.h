// qel_UTextEncoding: the 8-bit character sets that documents carry, and their conversion
// to and from the UTF-8 that all text uses in memory.
#pragma once

#include "qel_CString.h"
#include "qel_FourCharCode.h"

#include <cstdint>
#include <string>
#include <string_view>

// Text in memory is UTF-8 with CR (13) as its line break. Documents of the other builds
// hold 8-bit text: Mac OS Roman from the Mac build (platform code 'AMac'), Windows-1252
// with CR LF line ends from the Windows build ('MWin'); this build writes as the Windows
// build does. The conversions are table-driven and complete: every byte of either set
// converts, so nothing read is ever lost or refused.
// The source platform is process-wide and meant for the main thread, which reads
// documents; the conversions themselves may run on any thread.
namespace qel_UTextEncoding {

inline constexpr qel_FourCC kMacPlatform = qel_FourChar("AMac");
inline constexpr qel_FourCC kWindowsPlatform = qel_FourChar("MWin");
// The platform code this build writes into its documents.
inline constexpr qel_FourCC kOwnPlatform = kWindowsPlatform;

// Text encodings by the numbers that document headers store.
enum class ETextEncoding : uint32_t {
    kMacRoman = 0x0000,
    kUnicodeUTF16 = 0x0100,
    kWindowsLatin1 = 0x0500,
    kUnicodeUTF8 = 0x08000100,
};

// --- Source platform: which platform wrote the document being read. The document reader
// sets it for the duration of a read and restores the previous code afterwards. It starts
// as kOwnPlatform.
void SetSourcePlatform(qel_FourCC& previous, qel_FourCC code);
void RestoreSourcePlatform(qel_FourCC code);
qel_FourCC GetSourcePlatform();
// The code is 'MWin'.
bool IsReadingWindowsDocument();
// True when the code is 'MWin', length > 0 and a byte is 0x80 or above.
bool HasHighCharactersFromWindows(const void* bytes, int32_t length);

// --- Reading stored text.
// Converts untagged stored text in place to UTF-8, from Mac OS Roman when the source
// platform is 'AMac' and from Windows-1252 otherwise; CR LF and LF become CR. Answers
// whether every byte stood for a character of its set (the five unassigned bytes of
// Windows-1252 are kept as the C1 controls of the same numbers and answer false).
bool ConvertForeignPlatformText(qel_CString& text);
// Checks text stored as UTF-8 (tag 1): invalid sequences become U+FFFD, each maximal
// invalid run one replacement; CR LF and LF become CR. Answers whether it was valid.
bool ConvertUTF8ToPlatformText(qel_CString& text);

// --- Conversions between Unicode and the 8-bit sets.
// UTF-16 text (surrogate pairs allowed) into the target. A UTF-16 target leaves out
// unchanged and answers true. When a character has no representation in the target (or a
// surrogate is unpaired) out is cleared and the answer is false.
bool UnicodeToEncoding(const char16_t* chars, int32_t count, ETextEncoding target, qel_CString& out);
bool UnicodeToMacRoman(const char16_t* chars, int32_t count, qel_CString& out);
// UTF-8 text into the target in place (a UTF-16 target gives machine-order code units).
// Text without a byte of 0x80 or above, or a UTF-8 target, stays as it is (true). Text
// that is not valid UTF-8 stays as it is (false). A character the target lacks clears
// the text (false).
bool UTF8ToEncoding(qel_CString& text, ETextEncoding target);
bool UTF8ToMacRoman(qel_CString& text);
// 8-bit text of the source set (Mac OS Roman or Windows-1252) into UTF-8 in place, line
// ends untouched; the answer is as for ConvertForeignPlatformText. UTF-8 and UTF-16
// sources are not 8-bit sets: the text stays and the answer is false.
bool EncodingToUTF8(qel_CString& text, ETextEncoding source);

// Whether the text is valid UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUTF8(std::string_view text);

// Text in the character set of the name (as web pages declare it: "ISO-8859-5",
// "windows-1251", "Shift_JIS", "koi8-r"; letter case ignored) into UTF-8 in out. The
// names of Latin-1, ASCII and Windows-1252 read as Windows-1252, as browsers read them,
// "macintosh" as Mac OS Roman; other sets through the C library's converters. A byte
// sequence the set does not define becomes U+FFFD. False, with out untouched, for a name
// the system does not know and for "UTF-8" and the UTF-16 names (those texts are not read
// by name).
bool CharsetToUTF8(std::string_view bytes, std::string_view charset, std::string& out);

// --- Writing text into documents.
// How a string is stored: Windows-1252 when its text fits that set; UTF-8 (tag 1) when it
// does not; bytes that are not valid UTF-8 are not text and are stored as they are (a tag
// of 2, which every reader leaves as read). In the two text forms each line end (CR,
// LF or CR LF) is stored as CR LF.
enum class EStoredForm { kWindows1252, kUTF8, kRawBytes };
EStoredForm ChooseStoredForm(std::string_view text);
// The number of bytes the stored form takes, without building it.
int64_t StoredLength(std::string_view text, EStoredForm form);
// Appends the stored form of text to out.
void AppendStored(std::string_view text, EStoredForm form, std::string& out);

} // namespace qel_UTextEncoding
