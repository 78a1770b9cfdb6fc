/*
 * Converts selected cases to clipboard bytes and back, and moves such bytes to and from the
 * installed clipboard. The Make functions write through a stream into a memory sink and return its
 * bytes as a string, which can then be given to PutOnClipboard; what ReadClipboard returns can go
 * to ReadCasesData or ParseCaseText. An empty string stands for no data throughout.
 */
#include "vl_UCaseClipboard.h"

#include "qel_CDequeSink.h"
#include "qel_CIndexSet.h"
#include "qel_CInterchangeClient.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_MClipboardService.h"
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
    // The store is first narrowed to the selection, so that Write puts out the chosen cases alone.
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
    // Has to be the byte order MakeCasesData writes with, or the numbers in the item are misread.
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
    // The parsers are passed in registry order, which settles ties between equal scores.
    vl_UCaseTextImport::ParseTextIntoResults(vl_GetTextParserList(), bytes, results);
}

bool ClipboardHas(qel_FourCC code)
{
    const std::unique_ptr<qel_CInterchangeClient> client = qel_MClipboardService::Get().MakeClipboardClient();
    return client != nullptr && client->HasFormat(code, 0);
}

std::string ReadClipboard(qel_FourCC code)
{
    const std::unique_ptr<qel_CInterchangeClient> client = qel_MClipboardService::Get().MakeClipboardClient();
    // A missing clipboard, a missing format and an item without bytes all give the same empty
    // string, so a caller cannot tell them apart.
    if (client == nullptr || !client->HasFormat(code, 0))
        return {};
    const qel_CInterchangeFormatData* data = client->GetFormatData(code, 0);
    if (data == nullptr || data->GetData() == nullptr || data->GetSize() <= 0)
        return {};
    // Copied into a string, because the client the data came from is destroyed on return.
    return std::string(static_cast<const char*>(data->GetData()), static_cast<size_t>(data->GetSize()));
}

void PutOnClipboard(const std::vector<std::pair<qel_FourCC, std::string>>& formats)
{
    // The first list owns the copies and the second holds plain pointers to them for PutFormats.
    // The pointers stay good while the first list grows, since only the unique_ptrs move; it has
    // to live until PutFormats returns.
    std::vector<std::unique_ptr<qel_CInterchangeFormatData>> owned;
    std::vector<const qel_CInterchangeFormatData*> held;
    for (const auto& [code, bytes] : formats) {
        if (bytes.empty())
            continue;
        owned.push_back(MakeFormatDataCopy(code, bytes.data(), static_cast<int32_t>(bytes.size())));
        held.push_back(owned.back().get());
    }
    // Called even when every format was left out, then with an empty list.
    qel_MClipboardService::Get().PutFormats(held);
}

} // namespace vl_UCaseClipboard
