// Reads arbitrary bytes as the picture and the mask of one icon a document stored, as the
// icon registry takes them from the document's icon table, and draws the icon. The icon
// must give back its bytes unchanged.
//
// Input: a packed DIB (40-byte header, palette or colour masks, rows; little-endian),
// used as both the picture and the mask.
#include "vl_CIconRegistry.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x400000)
        return 0;
    constexpr uint32_t kDocument = 0xF1000001;
    constexpr int32_t kID = 65537;
    vl_CIconRegistry& registry = vl_CIconRegistry::Instance();
    vl_SStoredIcon record;
    record.id = kID;
    record.secondValue = 1;
    record.picture.assign(data, data + size);
    record.mask = record.picture;
    registry.AddIcons(kDocument, {record});
    const qel_CIcon icon = registry.GetIconForKey(kDocument, kID);
    if (icon.HasIcon()) {
        for (const int32_t side : {1, 16, 48}) {
            if (icon.GetRep().GetArt()->Render(side, side).size() != static_cast<size_t>(side * side))
                std::abort();
        }
    }
    const std::vector<vl_SStoredIcon> stored = registry.GetIcons(kDocument);
    if (stored.size() != 1 || (size > 0 && stored[0].picture != record.picture))
        std::abort();
    registry.RemoveIcons(kDocument);
    return 0;
}
