// A clipboard of one item for tests: it keeps the formats a copy puts there, byte for byte,
// and offers them to the next paste.
#pragma once

#include "qel_CInterchangeClient.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_MClipboardService.h"
#include "qel_UServices.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CTestClipboard : public qel_MClipboardService {
public:
    using CFormats = std::map<qel_FourCC, std::string>;

    // Holds its own copy of the formats, taken when the client is made, so a later copy to the
    // clipboard doesn't change what this client reads.
    class CClient : public qel_CInterchangeClient {
    public:
        explicit CClient(CFormats formats) : mFormats(std::move(formats)) {}
        int32_t GetItemCount() const override { return 1; }
        bool HasFormat(qel_FourCC code, int32_t item) const override { return item == 0 && mFormats.count(code) != 0; }
        int32_t GetPlatformTypeCount(int32_t) const override { return static_cast<int32_t>(mFormats.size()); }
        std::string GetPlatformType(int32_t, int32_t) const override { return "application/octet-stream"; }
        std::unique_ptr<qel_CInterchangeFormatData> ReadFormatData(qel_FourCC code, int32_t item) override
        {
            // An absent code or an item other than 0 gives null; without this check, at() would
            // throw for an absent code.
            if (!HasFormat(code, item))
                return nullptr;
            const std::string& bytes = mFormats.at(code);
            return MakeFormatDataCopy(code, bytes.data(), static_cast<int32_t>(bytes.size()));
        }

    private:
        CFormats mFormats;
    };

    void PutFormats(const std::vector<const qel_CInterchangeFormatData*>& formats) override
    {
        // Each copy replaces the whole item, so no format of an earlier copy is left beside the
        // new ones.
        formatsHeld.clear();
        // The explicit size keeps zero bytes inside the data; if a code comes twice, the later
        // data wins.
        for (const qel_CInterchangeFormatData* format : formats)
            formatsHeld[format->GetFormatCode()] =
                std::string(static_cast<const char*>(format->GetData()), static_cast<size_t>(format->GetSize()));
    }
    std::unique_ptr<qel_CInterchangeClient> MakeClipboardClient() const override
    {
        return std::make_unique<CClient>(formatsHeld);
    }

    CFormats formatsHeld;

private:
    // Declared after the formats, so it is destroyed before them.
    qel_StInstalled<qel_MClipboardService> mInstalled{this};
};
