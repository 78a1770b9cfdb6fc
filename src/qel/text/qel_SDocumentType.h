// qel_SDocumentType and the document-type registry: the kinds of document the program reads.
#pragma once

#include "qel_CString.h"
#include "qel_CVersion.h"

#include <cstdint>
#include <map>
#include <string_view>
#include <utility>

// One document type: creator and file type codes, one extension with its dot (".qro";
// empty in a record built from a file header) and the oldest format version read.
struct qel_SDocumentType {
    qel_SDocumentType(qel_FourCC inCreator, qel_FourCC inType, const qel_CVersion& inVersion)
        : creator(inCreator), type(inType), version(inVersion) {}
    qel_SDocumentType(qel_FourCC inCreator, qel_FourCC inType, qel_CString inExtension, const qel_CVersion& inVersion)
        : creator(inCreator), type(inType), extension(std::move(inExtension)), version(inVersion) {}
    ~qel_SDocumentType() = default;

    // True when this record's version is not later than the given one (the six numbers in
    // order; the tag takes no part; equal versions count as not later).
    bool IsVersionAtMost(const qel_CVersion& other) const { return version.IsAtMost(other); }

    qel_FourCC creator;
    qel_FourCC type;
    qel_CString extension;
    qel_CVersion version;
};

// Records ordered by creator and then file type (unsigned); records under one key keep
// the order they were registered in. The registry owns its copies. Filled at start-up on
// the main thread, only read afterwards.
using qel_CDocumentTypeRegistry = std::multimap<std::pair<qel_FourCC, qel_FourCC>, qel_SDocumentType>;

// The process-wide registry, empty until start-up registers the program's types.
qel_CDocumentTypeRegistry& GetRegisteredDocumentTypes();
void RegisterDocumentType(qel_CDocumentTypeRegistry& registry, const qel_SDocumentType& record);
// The first record registered with the record's creator and type; its extension and
// version play no part. Null when none.
const qel_SDocumentType* FindDocumentType(const qel_CDocumentTypeRegistry& registry, const qel_SDocumentType& record);
// A file of a known type whose format is not older than the registered version.
bool IsReadableDocumentType(const qel_CDocumentTypeRegistry& registry, const qel_SDocumentType& header);
// True when the list ends with the extension or holds it followed by ";". An empty
// extension is always contained.
bool ExtensionListContains(std::string_view list, std::string_view extension);
// Appends "*" and the extension of each registered type the text does not list yet, in
// registry order, with ";" between entries ("*.qro;*.zb;*.zbl").
void AppendDocumentTypeFilter(const qel_CDocumentTypeRegistry& registry, qel_CString& text);
// Registers the program's own documents ('Qrlo', 'VDoc', ".qro", 1.0.0 DR5 b5) and the
// sibling program's ('Zebu', 'Zdoc', ".zb" and ".zbl", 0.3.4 a0), in that order.
void RegisterStandardDocumentTypes(qel_CDocumentTypeRegistry& registry);
