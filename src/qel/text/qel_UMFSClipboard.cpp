/*
 * Carries styled math text and formula text between byte strings and the clipboard service.
 * Writers wrap a copy of the bytes in format data and hand everything over in a single PutFormats
 * call. Readers make a client for each call and test for a format before fetching it. Styled text
 * travels in an encoded and a plain form, and reading prefers the encoded one.
 */
#include "qel_UMFSClipboard.h"

#include "qel_CInterchangeClient.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_MClipboardService.h"
#include "qel_UInterchangeFormats.h"

#include <cstring>
#include <memory>
#include <vector>

namespace qel_UMFSClipboard {
namespace {

std::unique_ptr<qel_CInterchangeFormatData> MakeData(qel_FourCC code, std::string_view bytes)
{
    // The view's bytes belong to the caller, so they are copied into a buffer that the format data
    // then takes over.
    auto buffer = std::make_unique<uint8_t[]>(bytes.size());
    std::memcpy(buffer.get(), bytes.data(), bytes.size());
    return std::make_unique<qel_CInterchangeFormatData>(code, std::move(buffer), static_cast<int32_t>(bytes.size()));
}

bool ReadFormat(qel_CInterchangeClient& client, qel_FourCC code, std::string& out)
{
    if (!client.HasFormat(code, 0))
        return false;
    qel_CInterchangeFormatData* data = client.GetFormatData(code, 0);
    // A format that is present but holds no bytes counts as missing, and out is left as it was.
    if (data == nullptr || data->GetData() == nullptr || data->GetSize() <= 0)
        return false;
    // The copy goes by size, not up to a NUL, and stays valid after the client is gone.
    out.assign(static_cast<const char*>(data->GetData()), static_cast<size_t>(data->GetSize()));
    return true;
}

} // namespace

qel_FourCC GetMFSClipboardFormat() { return kMFSFormat; }
qel_FourCC GetFormulaClipboardFormat() { return kFormulaFormat; }
std::string GetMFSClipboardMimeType() { return qel_UInterchangeFormats::MapFormatToFlavorType(kMFSFormat); }
std::string GetFormulaClipboardMimeType() { return qel_UInterchangeFormats::MapFormatToFlavorType(kFormulaFormat); }

void WriteMFSClipboard(std::string_view encoded, std::string_view plain)
{
    // Owns the data while formats below holds bare pointers to it, so it has to live until
    // PutFormats returns.
    std::vector<std::unique_ptr<qel_CInterchangeFormatData>> held;
    if (!encoded.empty())
        held.push_back(MakeData(kMFSFormat, encoded));
    if (!plain.empty())
        held.push_back(MakeData(qel_UInterchangeFormats::kTextFormat, plain));
    // With both texts empty the service is not called at all, so this function leaves the
    // clipboard's contents alone.
    if (held.empty())
        return;
    std::vector<const qel_CInterchangeFormatData*> formats;
    for (const auto& data : held)
        formats.push_back(data.get());
    qel_MClipboardService::Get().PutFormats(formats);
}

bool ReadMFSClipboard(std::string& encoded, std::string& plain)
{
    encoded.clear();
    plain.clear();
    std::unique_ptr<qel_CInterchangeClient> client = qel_MClipboardService::Get().MakeClipboardClient();
    if (client == nullptr)
        return false;
    // Once the encoded form is read, plain stays empty even if the clipboard has text too, so the
    // caller can tell by the filled string which form it got.
    if (ReadFormat(*client, kMFSFormat, encoded))
        return true;
    return ReadFormat(*client, qel_UInterchangeFormats::kTextFormat, plain);
}

bool ClipboardHasMFSData()
{
    std::unique_ptr<qel_CInterchangeClient> client = qel_MClipboardService::Get().MakeClipboardClient();
    return client != nullptr &&
           (client->HasFormat(qel_UInterchangeFormats::kTextFormat, 0) || client->HasFormat(kMFSFormat, 0));
}

// Plain text is enough for true here, while ReadFormulaClipboard takes only the formula format;
// with text alone on the clipboard that call answers false.
bool CanPasteFormula()
{
    std::unique_ptr<qel_CInterchangeClient> client = qel_MClipboardService::Get().MakeClipboardClient();
    return client != nullptr &&
           (client->HasFormat(kFormulaFormat, 0) || client->HasFormat(qel_UInterchangeFormats::kTextFormat, 0));
}

void CopyFormulaToClipboard(std::string_view formulaText)
{
    if (formulaText.empty())
        return;
    std::unique_ptr<qel_CInterchangeFormatData> data = MakeData(kFormulaFormat, formulaText);
    // The list holds a bare pointer; data keeps ownership and frees the object when this function
    // returns.
    qel_MClipboardService::Get().PutFormats({data.get()});
}

bool ReadFormulaClipboard(std::string& formulaText)
{
    formulaText.clear();
    std::unique_ptr<qel_CInterchangeClient> client = qel_MClipboardService::Get().MakeClipboardClient();
    return client != nullptr && ReadFormat(*client, kFormulaFormat, formulaText);
}

} // namespace qel_UMFSClipboard
