/*
 * Connects the text style palette to the program through two borrowed process-wide pointers: a
 * client that answers for the edited text and an owner that controls the window.
 * UpdatePaletteFromClient pulls the selection style from a client and pushes it to a window, while
 * the menu handler reads and changes visibility through the owner. One colour table, built on
 * first use, backs both the default client methods and SetMFSColorTableEntry. InitStylePalette
 * sets up the memory reserve and the layout constants; ReleaseStylePalette undoes only the
 * reserve.
 */
#include "qel_UCommands.h"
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

namespace {
// Repeats an 8-bit component in both bytes of the 16-bit one, so the ends of the range are kept: 0
// stays 0, 128 gives 32896 and 255 gives 65535.
constexpr uint16_t Wide(int component) { return static_cast<uint16_t>(component * 257); }

std::vector<qel_SMFSColorEntry>& ColorTable()
{
    // The program's sixteen colours, in the order the colour menu lists them; the colour
    // dialog's custom colours are the same table.
    static std::vector<qel_SMFSColorEntry> table = {
        {Wide(0), Wide(0), Wide(0), "Black"},          {Wide(255), Wide(0), Wide(0), "Red"},
        {Wide(255), Wide(128), Wide(0), "Orange"},     {Wide(255), Wide(255), Wide(0), "Yellow"},
        {Wide(0), Wide(255), Wide(0), "Green"},        {Wide(0), Wide(255), Wide(255), "Cyan"},
        {Wide(0), Wide(0), Wide(255), "Blue"},         {Wide(255), Wide(0), Wide(255), "Magenta"},
        {Wide(138), Wide(102), Wide(217), "Lavender"}, {Wide(128), Wide(0), Wide(128), "Purple"},
        {Wide(0), Wide(128), Wide(0), "Dark Green"},   {Wide(0), Wide(0), Wide(128), "Navy"},
        {Wide(128), Wide(0), Wide(0), "Maroon"},       {Wide(192), Wide(133), Wide(74), "Tan"},
        {Wide(192), Wide(192), Wide(192), "Silver"},   {Wide(128), Wide(128), Wide(128), "Grey"},
    };
    return table;
}
} // namespace

const std::vector<qel_SMFSColorEntry>& GetMFSColorTable() { return ColorTable(); }

bool SetMFSColorTableEntry(int32_t index, uint16_t red, uint16_t green, uint16_t blue)
{
    std::vector<qel_SMFSColorEntry>& table = ColorTable();
    if (index < 0 || index >= static_cast<int32_t>(table.size()))
        return false;
    qel_SMFSColorEntry& entry = table[static_cast<size_t>(index)];
    // Setting the colour an entry already has must not cost it its name: 65535, 0, 0 at index 1 of
    // the initial table answers false and the entry stays "Red".
    if (entry.red == red && entry.green == green && entry.blue == blue)
        return false;
    // A colour the user made has no name of its own.
    entry = {red, green, blue, ""};
    return true;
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
    // This local is what the window receives a pointer to, so a window that needs the style after
    // the call has to copy it. The pointer is null both without a client and when the client
    // reports no editing.
    qel_SMFSStyle style;
    const bool editing = client != nullptr && client->GetSelectionStyle(style);
    const qel_SMFSStyle* shown = editing ? &style : nullptr;
    if (!window.ShowsStyle(shown))
        window.Redisplay(shown);
}

qel_CShowTextPaletteHdlr::qel_CShowTextPaletteHdlr() : qel_CToggleItemHandler(qel_UCommands::kShowTextPalette) {}

bool qel_CShowTextPaletteHdlr::GetState() { return qel_MTextPaletteOwner::Get().IsPaletteShown(); }

void qel_CShowTextPaletteHdlr::SetState(bool state)
{
    // Without an owner the request is dropped, and GetState goes on answering false.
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
