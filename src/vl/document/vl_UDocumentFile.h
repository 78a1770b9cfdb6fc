// vl_UDocumentFile: the document file as a whole: header, content, frames, window bounds.
#pragma once

#include "qel_CDocFileHeader.h"

#include <cstdint>
#include <optional>
#include <string>

class qel_CSink;
class vl_MDocumentContent;

// A document file, big-endian: the creator and file type codes with the document file
// header (writer version, platform 'MWin', reserved 0, text encoding 0x0500), the content
// root and the components, the frames, and the window bounds as four 32-bit values (left,
// top, right, bottom), present only when the window rectangle is not empty. The content's
// own parts belong to vl_MDocumentContent; units inside them are numbered from 1 in the
// order of the file's unit table, which the reader and writer install around the content.
namespace vl_UDocumentFile {

// Texts of the reader's errors, by text resource number.
inline constexpr int32_t kNotValidDocumentText = 7173;
inline constexpr int32_t kTooOldText = 7174;
inline constexpr int32_t kPartialReadText = 2052;

// Window bounds in screen coordinates; empty unless left < right and top < bottom.
struct SBounds {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool IsEmpty() const { return left >= right || top >= bottom; }
    bool operator==(const SBounds&) const = default;
};

// What a read found besides the content.
struct SReadInfo {
    qel_CDocFileHeader header;
    // The writer's layer bodies were little-endian (an old writer).
    bool legacyByteOrder = false;
    // The bounds, when the file ends with them (four 32-bit values, or four 16-bit ones
    // when exactly 8 bytes follow the frames, as the Windows build wrote them).
    std::optional<SBounds> bounds;
};

// "Part of the specified file could not be read.\n<held> of <count> objects were at least
// partially restored." (text 2052).
std::string MakePartialReadText(int32_t held, int32_t count);
// The text of a resource; the framework's unknown-error text when it cannot be read.
std::string GetMessageText(int32_t textId);

// Writes the whole file at the sink's position, in blocks; bounds are written only when
// given and not empty. Stream and sink errors pass through; what was written stays.
void WriteDocumentFile(qel_CSink& sink, const vl_MDocumentContent& content, const SBounds* bounds);

// Reads a whole file into an empty content. Throws qel_XErrorReport with:
//   7173 "This file is not a valid document.\nTry opening a different file." when the
//        file is too short for a header or its creator and type are not registered;
//   7174 "This document is too old to be opened.\nTry opening a different file." when
//        the writer's version is older than its type accepts;
//   2052 (held of counted) when fewer components were read than the file counts, or
//        when fewer frames (or none, the frames being cut) than components were read,
//        with <1> the frames read and <2> the components held.
// Errors of the content root's format pass through (qel_XIOError). The content keeps
// what was read before an error. The text-source platform and the unit numbering are
// restored on every exit.
SReadInfo ReadDocumentFile(qel_CSink& sink, vl_MDocumentContent& content);

// Enters the program's document types (its own and the sibling program's) in the process's
// document-type registry, once; later calls change nothing. The reader calls it itself.
void RegisterDocumentTypes();

} // namespace vl_UDocumentFile
