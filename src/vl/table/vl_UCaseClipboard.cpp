#include "vl_UCaseClipboard.h"

#include "qel_CDequeSink.h"
#include "qel_CIndexSet.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_CCaseTextWriter.h"
#include "vl_CCollection.h"
#include "vl_CCollectionCases.h"
#include "vl_UCaseTextImport.h"

namespace vl_UCaseClipboard {

namespace {

// Clipboard items are written in the byte order of documents.
constexpr bool kDocumentByteOrder = true;

std::string BytesOf(const qel_CDequeSink& sink)
{
    return std::string(sink.GetBytes().begin(), sink.GetBytes().end());
}

} // namespace

std::string MakeCasesData(const vl_CCollection& collection, const qel_CIndexSet& selection)
{
    if (selection.IsEmpty())
        return {};
    const vl_CCollectionCases copy(collection.GetCases(), selection);
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, kDocumentByteOrder);
    copy.Write(stream);
    return BytesOf(sink);
}

std::unique_ptr<vl_CCollectionCases> ReadCasesData(std::string_view bytes)
{
    auto cases = std::make_unique<vl_CCollectionCases>();
    qel_CInterchangeDataSink sink(bytes.data(), static_cast<int32_t>(bytes.size()));
    qel_CReadStream stream(sink, kDocumentByteOrder);
    cases->Read(stream);
    return cases;
}

std::string MakeCaseText(const vl_CCollection& collection, const qel_CIndexSet& selection)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, false);
    vl_CCaseTextWriter writer(vl_CCaseTextWriter::kCopyKind);
    writer.WriteSelection(collection, selection, stream);
    return BytesOf(sink);
}

void ParseCaseText(std::string_view bytes, vl_CImportResults& results)
{
    vl_UCaseTextImport::ParseTextIntoResults(vl_GetTextParserList(), bytes, results);
}

} // namespace vl_UCaseClipboard
