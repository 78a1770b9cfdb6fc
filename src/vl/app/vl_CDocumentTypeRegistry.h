// vl_CDocumentTypeRegistry: the kinds of document files the program opens.
#pragma once

#include "qel_CString.h"
#include "qel_CVersion.h"

#include <vector>

// Rows of creator, file type, file extension and the oldest writer version accepted, in
// the order entered; a pair of codes may have several rows (one per extension). The
// program's own documents are 'Qrlo'/'VDoc' ".qro"; the sibling program's 'Zebu'/'Zdoc'
// ".zb" and ".zbl" are read, never written. One registry for the process. Main thread.
class vl_CDocumentTypeRegistry {
public:
    struct SRow {
        qel_FourCC creator = 0;
        qel_FourCC fileType = 0;
        qel_CString extension;
        qel_CVersion oldestAccepted;
    };

    static vl_CDocumentTypeRegistry& Instance();

    // Enters the program's three rows unless they are there already.
    static void RegisterDocumentTypes();

    void Add(const SRow& row);
    // The first row of the pair; null when the pair is not registered.
    const SRow* Find(qel_FourCC creator, qel_FourCC fileType) const;
    const std::vector<SRow>& GetRows() const { return mRows; }
    // Each extension once, in row order: ".qro", ".zb", ".zbl".
    std::vector<qel_CString> GetExtensions() const;

private:
    std::vector<SRow> mRows;
};
