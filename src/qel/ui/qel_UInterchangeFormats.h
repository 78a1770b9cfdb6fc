// qel_UInterchangeFormats: the framework's clipboard and drag format codes, the platform
// types they travel as, and the conversion of plain text at that boundary.
#pragma once

#include "qel_CString.h"
#include "qel_FourCharCode.h"

#include <string>
#include <string_view>

// Everything that enters or leaves through the clipboard or drag and drop is a set of
// formats: a four-character code and a block of bytes. On this platform a format travels
// as a MIME type. Plain text, pictures and file references use the types other programs
// understand; every other code is carried as application/x-quarlo-<code>, its bytes
// exactly as the format defines them (numbers big-endian). Any thread.
namespace qel_UInterchangeFormats {

// Plain text: the bytes of the text in memory (UTF-8, CR line breaks), no terminator.
inline constexpr qel_FourCC kTextFormat = qel_FourChar("Qtxt");
// Style runs that go with the plain text; carried as they are.
inline constexpr qel_FourCC kStyleFormat = qel_FourChar("Qsty");
// A picture, as PNG bytes on this platform.
inline constexpr qel_FourCC kPictureFormat = qel_FourChar("Qpic");
// A reference to one file (qel_CDroppedFileList reads it).
inline constexpr qel_FourCC kFileFormat = qel_FourChar("Qfil");
// A bitmap; carried as it is.
inline constexpr qel_FourCC kBitmapFormat = qel_FourChar("Qbit");
// The 40-byte drag-source record (qel_SDragSourceRecord).
inline constexpr qel_FourCC kDragSourceFormat = qel_FourChar("Qdrg");

inline constexpr const char* kTextMimeType = "text/plain;charset=utf-8";
inline constexpr const char* kPictureMimeType = "image/png";
inline constexpr const char* kFileListMimeType = "text/uri-list";
inline constexpr const char* kPrivateMimePrefix = "application/x-quarlo-";

// The MIME type a format travels as: 'Qtxt' text/plain;charset=utf-8, 'Qpic' image/png,
// 'Qfil' text/uri-list, any other code application/x-quarlo- followed by its four
// characters ('Qdrg', 'Qbit' and 'DCOb' keep their code). A byte of the code that is not
// a letter, digit, '-', '_' or '.' is written as %XX, so that every code gives a valid
// type ('hfs ' becomes application/x-quarlo-hfs%20).
std::string MapFormatToFlavorType(qel_FourCC code);

// Whether two MIME types name the same type: type and subtype compared without regard
// to case; a charset parameter counts only when both types have one (then compared
// without regard to case); other parameters are ignored. "text/plain" matches
// "text/plain;charset=utf-8" but not "text/plain;charset=utf-16".
bool SameFlavorType(std::string_view a, std::string_view b);

// Plain text that came in from another program into the text of memory: a UTF-8 byte
// order mark is skipped; text that is valid UTF-8 is taken as it is, with a mark any
// invalid sequence becomes U+FFFD, and text without a mark that is not valid UTF-8 is
// read as Windows-1252. Line ends (CR LF, LF) become CR.
qel_CString TextFromPlatform(std::string_view bytes);

// Text of memory into plain text for other programs: UTF-8 without a byte order mark,
// every line end (CR, CR LF or LF) as LF; bytes that are not valid UTF-8 become U+FFFD.
std::string TextToPlatform(std::string_view text);

} // namespace qel_UInterchangeFormats
