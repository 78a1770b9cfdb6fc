#include "qel_UMFSPalette.h"

#include <utility>

#include "qel_UMFSLayout.h"
#include "qel_UMFSMemory.h"

namespace {
qel_MTextStylePaletteClient* gClient = nullptr;
qel_MTextPaletteOwner* gOwner = nullptr;
} // namespace

qel_MTextStylePaletteClient* SetPaletteClient(qel_MTextStylePaletteClient* client)
{
    qel_MTextStylePaletteClient* previous = gClient;
    gClient = client;
    return previous;
}

qel_MTextStylePaletteClient* GetPaletteClient() { return gClient; }

const std::vector<qel_SMFSColorEntry>& GetMFSColorTable()
{
    static const std::vector<qel_SMFSColorEntry> table = {
        {0, 0, 0, "Black"},           {0xFFFF, 0xFFFF, 0xFFFF, "White"}, {0xFFFF, 0, 0, "Red"},
        {0, 0x8000, 0, "Green"},      {0, 0, 0xFFFF, "Blue"},            {0, 0xFFFF, 0xFFFF, "Cyan"},
        {0xFFFF, 0, 0xFFFF, "Magenta"}, {0xFFFF, 0xFFFF, 0, "Yellow"},
    };
    return table;
}

int32_t qel_MTextStylePaletteClient::CountColors() { return static_cast<int32_t>(GetMFSColorTable().size()); }

bool qel_MTextStylePaletteClient::GetColor(int32_t index, uint16_t& red, uint16_t& green, uint16_t& blue)
{
    const std::vector<qel_SMFSColorEntry>& table = GetMFSColorTable();
    if (index < 0 || index >= static_cast<int32_t>(table.size()))
        return false;
    const qel_SMFSColorEntry& entry = table[static_cast<size_t>(index)];
    red = entry.red;
    green = entry.green;
    blue = entry.blue;
    return true;
}

qel_MTextPaletteOwner& qel_MTextPaletteOwner::Get()
{
    // Without a platform there is no palette window to show.
    class CNoPalette : public qel_MTextPaletteOwner {
    public:
        bool IsPaletteShown() const override { return false; }
        void ShowPalette(bool) override {}
    };
    static CNoPalette none;
    return gOwner != nullptr ? *gOwner : none;
}

qel_MTextPaletteOwner* qel_MTextPaletteOwner::Install(qel_MTextPaletteOwner* owner)
{
    return std::exchange(gOwner, owner);
}

void UpdatePaletteFromClient(qel_MTextStylePaletteClient* client, qel_MTextStylePaletteWindow& window)
{
    qel_SMFSStyle style;
    const bool editing = client != nullptr && client->GetSelectionStyle(style);
    const qel_SMFSStyle* shown = editing ? &style : nullptr;
    if (!window.ShowsStyle(shown))
        window.Redisplay(shown);
}

qel_CShowTextPaletteHdlr::qel_CShowTextPaletteHdlr() : qel_CToggleItemHandler(2543) {}

bool qel_CShowTextPaletteHdlr::GetState() { return qel_MTextPaletteOwner::Get().IsPaletteShown(); }

void qel_CShowTextPaletteHdlr::SetState(bool state)
{
    if (gOwner != nullptr)
        gOwner->ShowPalette(state);
}

bool InitStylePalette()
{
    qel_UMFSMemory::InitEngineMemory(nullptr);
    qel_SMFSLayoutConstants& constants = GetMFSLayoutConstants();
    constants.thinBar = 1;
    constants.sideMargin = 2;
    constants.gap = 3;
    return true;
}

void ReleaseStylePalette() { qel_UMFSMemory::ReleaseReserve(); }
