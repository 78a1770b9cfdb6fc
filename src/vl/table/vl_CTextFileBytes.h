// vl_CTextFileBytes: the bytes of a text file that is to be imported, read whole and given
// back to the system as the parse passes them.
#pragma once

#include "qel_CString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class qel_CPageBuffer;
class vl_CImportResults;

// A file is read into pages not first filled with zeros, a large one in stretches on
// several threads (in one on one thread), each through a descriptor of its own: the page
// faults and the copying out of the system's cache, nearly all of a large file's read, go
// on the threads. An empty file, and one that does not read in full (its length changed
// under the read), is read into a string. The parse (Parse) lets go of the pages it has
// passed, so that a large file's text and the cases made of it are not held at once.
//
// Main thread; the parse's threads release pages one at a time through it.
class vl_CTextFileBytes {
public:
    // Throws qel_XPlatformError when the file cannot be opened or read, qel_XFormatError
    // (vl_UCollectionImports::CheckImportableSize's, before anything is read) when it holds
    // more than maxBytes bytes.
    vl_CTextFileBytes(const qel_CString& path, int32_t maxBytes);
    ~vl_CTextFileBytes();
    vl_CTextFileBytes(const vl_CTextFileBytes&) = delete;
    vl_CTextFileBytes& operator=(const vl_CTextFileBytes&) = delete;

    // Every byte of the file while no parse has passed it.
    std::string_view Bytes() const { return mBytes; }
    // The bytes parsed into results, as vl_UCaseTextImport::ParseTextIntoResults parses
    // them, with the pages the parse has passed let go: the bytes are of no further use.
    void Parse(vl_CImportResults& results);

private:
    bool ReadInStretches(const std::string& path, int32_t length, size_t threads);

    std::unique_ptr<qel_CPageBuffer> mPages;
    std::string mRead;
    std::string_view mBytes;
};
