// vl_MCollectionImports: how a collection box imports the text and text files dropped on
// it, through the case-text importers of the table layer.
#pragma once

#include "qel_CString.h"

#include <cstdint>
#include <string>
#include <string_view>

class qel_MCommandOwner;
class vl_CCollection;

// Imports cases into a collection as one undoable command on the owner; a service
// (qel_UServices.h). The table layer, which owns the text parsers, the importers and the
// import command, installs it at start-up; tests install fakes. Main thread only.
class vl_MCollectionImports {
public:
    virtual ~vl_MCollectionImports() = default;
    // Parses the text (UTF-8, or Windows-1252 when it is not valid UTF-8) with the
    // registered importers and imports the result. False, with nothing changed, when the
    // text holds no importable data.
    virtual bool ImportText(vl_CCollection& collection, qel_MCommandOwner* owner, std::string_view text) = 0;
    // The same, but the parsed cases replace the collection's cases (the attributes the text
    // brings added, the collection's others kept).
    virtual bool ReplaceCasesWithText(vl_CCollection& collection, qel_MCommandOwner* owner, std::string_view text) = 0;
    // The same for the text of the file at the absolute path. Throws the file system's
    // error (qel_XPlatformError) for a file that cannot be read, and a clear
    // qel_XFormatError for one too large to be a text to import.
    virtual bool ImportTextFile(vl_CCollection& collection, qel_MCommandOwner* owner, const qel_CString& path) = 0;

    // The installed service; without one, a service that imports nothing (every text holds
    // no importable data for it).
    static vl_MCollectionImports& Get();
    // Installs the service (borrowed; null for none) and answers the one it replaces (null
    // when none was installed).
    static vl_MCollectionImports* Install(vl_MCollectionImports* service);
};

namespace vl_UCollectionImports {

// The longest text file that can be imported, one rule for every road (a file dropped on a
// page or a box, a box's Import From File, Import Again): what the machine's memory can
// hold while the file's text and the cases made of it are held at once (the import lets
// the text go as it is read, at most twice the file in all), and no more than the reader's
// 32-bit offsets reach (qel_CBaseFile::kNoLimit).
int32_t MaxImportableBytes();

// Throws qel_XFormatError "The file <path> holds <n> bytes; at most <max> can be
// imported." when the file at the absolute path is longer than maxBytes, told from its
// size before any of it is read; qel_XPlatformError when its size cannot be had.
void CheckImportableSize(const qel_CString& path, int32_t maxBytes = MaxImportableBytes());

// The bytes of the file at the absolute path. Throws qel_XPlatformError when it cannot be
// opened or read, and CheckImportableSize's qel_XFormatError when it is longer than
// maxBytes.
std::string ReadFileBytes(const qel_CString& path, int32_t maxBytes = MaxImportableBytes());

} // namespace vl_UCollectionImports
