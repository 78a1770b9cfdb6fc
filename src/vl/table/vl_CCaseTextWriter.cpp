/*
 * Turns the cases of a data node into lines of separated fields, written to a stream or a file.
 * The kind given to the constructor fixes the line end and the number precision for the writer's
 * whole life. The attribute list is shared state that decides the columns of both header and
 * cases, so it must be filled before WriteHeader, WriteCase, WriteAllCases or WriteAll is called;
 * WriteSelection and ExportToFile fill it themselves. All names and values pass through QuoteField
 * on their way out, while separators and line ends are written as they are.
 */
#include "vl_CCaseTextWriter.h"

#include "qel_CBufferedSink.h"
#include "qel_CFile.h"
#include "qel_CFileSink.h"
#include "qel_CFileSpec.h"
#include "qel_CIndexSet.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_CCaseDataNode.h"
#include "vl_CDataElement.h"
#include "vl_CListCellTextProperties.h"
#include "qel_CPropertyList.h"

namespace {

constexpr int32_t kExportBufferSize = 16384;
constexpr uint32_t kLeftOutOfTextFlag = 0x02;

// An attribute's settings, with every digit of its numbers.
class CFullPrecisionProperties final : public vl_CCellTextProperties {
public:
    // Keeps a reference, not a copy, so the wrapped settings must outlive this object. Everything
    // but the precision is answered by them.
    explicit CFullPrecisionProperties(const vl_CCellTextProperties& shown) : mShown(shown) {}

    bool GetNoUnits() const override { return mShown.GetNoUnits(); }
    bool GetPreferredUnit(uint16_t& unit) const override { return mShown.GetPreferredUnit(unit); }
    const qel_CPropertyList& GetFormatProperties() const override { return mShown.GetFormatProperties(); }
    bool GetFullPrecision() const override { return true; }

private:
    const vl_CCellTextProperties& mShown;
};

// The program's own texts (the clipboard's, which the platform layer turns into the
// platform's line ends) end lines with CR; a file goes straight to other programs, which on
// this system read LF.
const char* LineEndOf(int32_t kind)
{
    // The default covers the copy kind and also any value that is not one of the named kinds.
    switch (kind) {
    case vl_CCaseTextWriter::kUploadKind: return "\r\n";
    case vl_CCaseTextWriter::kExportKind: return "\n";
    default: return "\r";
    }
}

} // namespace

// Only the copy kind asks for full precision; export and upload write numbers as the attribute's
// settings show them.
vl_CCaseTextWriter::vl_CCaseTextWriter(int32_t lineEndKind)
    : mLineEnd(LineEndOf(lineEndKind)), mFullPrecision(lineEndKind == kCopyKind)
{
}

void vl_CCaseTextWriter::CollectAttributes(const vl_CCaseDataNode& node)
{
    // Starting from empty keeps a second call from doubling the columns. It also drops whatever
    // AddAttribute put in before.
    mAttributes.clear();
    std::unique_ptr<vl_CAttributeIterator> it = node.NewAttributeIterator();
    vl_CAttributeReference ref;
    for (it->First(ref); !it->IsDone(); it->Next(ref)) {
        const vl_CAttribute* attribute = ref.GetAttribute();
        if (attribute != nullptr && attribute->AsCaseAttribute() != nullptr &&
            (attribute->GetFlags() & kLeftOutOfTextFlag) == 0)
            mAttributes.push_back(ref);
    }
}

qel_CString vl_CCaseTextWriter::QuoteField(const qel_CString& text)
{
    // A quote matters only as the first character: 5" pipe stays as it is, while "a" becomes
    // """a""". The test for empty text comes first because front() needs at least one character.
    const bool quote = text.find_first_of("\t\r\n") != qel_CString::npos || (!text.empty() && text.front() == '"');
    if (!quote)
        return text;
    qel_CString out = "\"";
    for (const char c : text) {
        out.push_back(c);
        if (c == '"')
            out.push_back('"');
    }
    out.push_back('"');
    return out;
}

// Callers pass the raw text; quoting it beforehand would quote it twice.
void vl_CCaseTextWriter::WriteField(qel_CWriteStream& stream, const qel_CString& text) const
{
    const qel_CString field = QuoteField(text);
    stream.WriteBytes(field.data(), static_cast<int32_t>(field.size()));
}

void vl_CCaseTextWriter::WriteHeader(qel_CWriteStream& stream) const
{
    for (size_t k = 0; k < mAttributes.size(); ++k) {
        if (k > 0)
            stream.WriteBytes(mSeparator.data(), static_cast<int32_t>(mSeparator.size()));
        // RefreshName changes the reference, and this method is const, so it works on a copy and
        // the stored list keeps its own name.
        vl_CAttributeReference ref = mAttributes[k];
        ref.RefreshName();
        WriteField(stream, ref.GetName());
    }
    stream.WriteBytes(mLineEnd.data(), static_cast<int32_t>(mLineEnd.size()));
}

void vl_CCaseTextWriter::WriteCase(qel_CWriteStream& stream, const vl_CCaseDataNode& node, int32_t i) const
{
    vl_CDataElement value;
    qel_CString text;
    for (size_t k = 0; k < mAttributes.size(); ++k) {
        if (k > 0)
            stream.WriteBytes(mSeparator.data(), static_cast<int32_t>(mSeparator.size()));
        const vl_CAttributeReference& ref = mAttributes[k];
        // The value and the text are reused across the loop, so both are reset to keep one
        // attribute's content out of the next field.
        value = vl_CDataElement();
        node.GetValue(i, ref, value, 0);
        text.clear();
        // An empty value still writes its empty field, and the separator does not depend on it.
        // With three attributes and no value for the second, the line holds two tabs in a row and
        // the third value stays in its column.
        if (!value.IsEmpty()) {
            const vl_CListCellTextProperties properties(node.GetAttributeProperties(ref));
            if (mFullPrecision)
                value.GetTextWithProperties(CFullPrecisionProperties(properties), text);
            else
                value.GetTextWithProperties(properties, text);
        }
        WriteField(stream, text);
    }
    stream.WriteBytes(mLineEnd.data(), static_cast<int32_t>(mLineEnd.size()));
}

void vl_CCaseTextWriter::WriteAllCases(qel_CWriteStream& stream, const vl_CCaseDataNode& node) const
{
    // Without this, each case would still write a bare line end.
    if (mAttributes.empty())
        return;
    const int32_t n = node.GetCaseCount();
    for (int32_t i = 0; i < n; ++i)
        WriteCase(stream, node, i);
}

void vl_CCaseTextWriter::WriteSelectedCases(qel_CWriteStream& stream, const vl_CCaseDataNode& node,
                                            const qel_CIndexSet& selection) const
{
    if (mAttributes.empty())
        return;
    const int32_t n = node.GetCaseCount();
    // Walks the node's cases rather than the set, which gives index order and passes over indexes
    // the node does not have, at the cost of one lookup per case.
    for (int32_t i = 0; i < n; ++i)
        if (selection.Contains(i))
            WriteCase(stream, node, i);
}

// Uses the attribute list as it stands. With an empty list the header's line end is still written,
// unlike in WriteSelection.
void vl_CCaseTextWriter::WriteAll(const vl_CCaseDataNode& node, qel_CWriteStream& stream) const
{
    WriteHeader(stream);
    WriteAllCases(stream, node);
}

void vl_CCaseTextWriter::WriteSelection(const vl_CCaseDataNode& node, const qel_CIndexSet& selection,
                                        qel_CWriteStream& stream)
{
    CollectAttributes(node);
    // The header is decided by the set alone, not by matching cases: a set holding only indexes
    // outside the node gives a header and no case lines.
    if (!mAttributes.empty() && !selection.IsEmpty())
        WriteHeader(stream);
    WriteSelectedCases(stream, node, selection);
}

// Replaces the attribute list with the node's. Line end and precision still follow the kind this
// writer was made with, not the fact that it writes a file.
void vl_CCaseTextWriter::ExportToFile(const vl_CCaseDataNode& node, const qel_CFileSpec& file)
{
    // Tested before the output file is opened, so a locked file is refused before anything is
    // written.
    if (file.Exists() && file.IsLocked())
        throw qel_XErrorReport("Cannot save to a locked document.");
    qel_SFileCreationInfo info;
    info.fileType = qel_FourChar("TEXT");
    info.creator = qel_FourChar("ttxt");
    info.replaceExisting = true;
    qel_CFile out(file, info, qel_CFile::kWritePermission, qel_CFile::kDenyReadWrite);
    {
        qel_CFileSink fileSink(out);
        qel_CBufferedWriteSink buffered(fileSink, kExportBufferSize);
        qel_CWriteStream stream(buffered, false);
        CollectAttributes(node);
        WriteAll(node, stream);
        // The last part of the text may still sit in the buffer and has to reach the file before
        // the commit. The block then ends the stream and both sinks while the file they write to
        // is still open.
        buffered.Flush();
    }
    // Reached only when all writing succeeded; an exception above skips it, and the existing file
    // is not replaced.
    out.Commit();
}

qel_CString vl_CCaseTextWriter::SuggestExportFileName(const qel_CString& collectionName)
{
    qel_CString name;
    for (const char ch : collectionName) {
        // Compared as unsigned: where char is signed, the bytes of non-ASCII UTF-8 characters
        // would be negative, count as below 0x20 and turn into underscores.
        const auto c = static_cast<unsigned char>(ch);
        name.push_back((c == '/' || c == '\\' || c < 0x20 || c == 0x7F) ? '_' : ch);
    }
    // Runs after the replacement, so a leading tab is already an underscore and stays. A name of
    // only dots and blanks becomes empty and ends as Cases.txt.
    const size_t first = name.find_first_not_of(". ");
    name = first == qel_CString::npos ? qel_CString() : qel_CString(name.substr(first));
    if (name.empty())
        name = "Cases";
    const qel_CString extension = ".txt";
    // The length is tested first because the subtraction would wrap around for a shorter name. The
    // name .txt has lost its dot by now, so it becomes txt.txt.
    if (name.size() < extension.size() || name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
        name += extension;
    return name;
}
