// vl_CCaseTextWriter: cases as tab-separated text, for the clipboard and for export.
#pragma once

#include "qel_CString.h"
#include "vl_CAttributeReference.h"

#include <cstdint>
#include <vector>

class qel_CFileSpec;
class qel_CIndexSet;
class qel_CWriteStream;
class vl_CCaseDataNode;

// One line per case, one field per attribute, fields separated by one tab, optionally after
// a line of attribute names. A value's text is the value as its attribute's properties
// format it for display, with a blank and the unit name after it when it has a unit; for
// copying (kind 6) a number in the general format keeps all its digits, so that another
// program gets the value itself rather than its rounded display. A text that holds a tab
// or a line break, or that begins with a double quote, is written in double quotes with
// its own quotes doubled, so that it reads back as one cell; every other field is written
// as it is. The bytes are UTF-8, nothing added before or after.
//
// Line ends by the kind the writer is made with: 8 (upload) CR LF; 1 (export to a file) LF,
// as text files are on this system; 6 (copying cases and attributes) CR, the program's own
// line end, which the clipboard hands to other programs as theirs. A plain value on the
// caller's stack; it holds attribute references that the caller keeps valid while writing.
// Main thread.
class vl_CCaseTextWriter {
public:
    static constexpr int32_t kCopyKind = 6;
    static constexpr int32_t kExportKind = 1;
    static constexpr int32_t kUploadKind = 8;

    explicit vl_CCaseTextWriter(int32_t lineEndKind);

    const qel_CString& GetLineEnd() const { return mLineEnd; }
    const std::vector<vl_CAttributeReference>& GetAttributes() const { return mAttributes; }

    void AddAttribute(const vl_CAttributeReference& ref) { mAttributes.push_back(ref); }
    // Empties the list, then takes every case attribute of the node, in its order, whose
    // flag 0x02 is clear.
    void CollectAttributes(const vl_CCaseDataNode& node);

    // The names, tab-separated, then the line end (only the line end for no attributes).
    void WriteHeader(qel_CWriteStream& stream) const;
    void WriteCase(qel_CWriteStream& stream, const vl_CCaseDataNode& node, int32_t i) const;
    // Nothing without attributes.
    void WriteAllCases(qel_CWriteStream& stream, const vl_CCaseDataNode& node) const;
    // The cases of the set in index order; nothing without attributes or for an empty set.
    // Indexes outside the node's cases are skipped.
    void WriteSelectedCases(qel_CWriteStream& stream, const vl_CCaseDataNode& node,
                            const qel_CIndexSet& selection) const;
    // The header, then every case.
    void WriteAll(const vl_CCaseDataNode& node, qel_CWriteStream& stream) const;
    // CollectAttributes, then the header and the selected cases (nothing at all without
    // attributes or for an empty set).
    void WriteSelection(const vl_CCaseDataNode& node, const qel_CIndexSet& selection, qel_CWriteStream& stream);

    // Writes the node's attributes (CollectAttributes), the header and every case into the
    // file through a temporary file in its folder that replaces the file only once it is
    // complete, so that a failed export leaves an existing file as it was. A locked file
    // throws qel_XErrorReport "Cannot save to a locked document."; file errors throw
    // qel_XPlatformError.
    void ExportToFile(const vl_CCaseDataNode& node, const qel_CFileSpec& file);

    // The file name to suggest for a collection's export: the name with ".txt" appended
    // unless it ends with it, path separators and control characters turned into "_",
    // leading dots and blanks removed; "Cases.txt" when nothing is left.
    static qel_CString SuggestExportFileName(const qel_CString& collectionName);

    // A field as it is written.
    static qel_CString QuoteField(const qel_CString& text);

private:
    void WriteField(qel_CWriteStream& stream, const qel_CString& text) const;

    std::vector<vl_CAttributeReference> mAttributes;
    qel_CString mSeparator = "\t";
    qel_CString mLineEnd;
    bool mFullPrecision = false;
};
