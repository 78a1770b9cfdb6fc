#include "qel_UMFSPalette.h"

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

qel_MTextPaletteOwner* SetPaletteOwner(qel_MTextPaletteOwner* owner)
{
    qel_MTextPaletteOwner* previous = gOwner;
    gOwner = owner;
    return previous;
}

qel_MTextPaletteOwner* GetPaletteOwner() { return gOwner; }

void UpdatePaletteFromClient(qel_MTextStylePaletteClient* client, qel_MTextStylePaletteWindow& window)
{
    SMFSStyle style;
    const bool editing = client != nullptr && client->GetSelectionStyle(style);
    const SMFSStyle* shown = editing ? &style : nullptr;
    if (!window.ShowsStyle(shown))
        window.Redisplay(shown);
}

qel_CShowTextPaletteHdlr::qel_CShowTextPaletteHdlr() : qel_CToggleItemHandler(2543) {}

bool qel_CShowTextPaletteHdlr::GetState() { return gOwner != nullptr && gOwner->IsPaletteShown(); }

void qel_CShowTextPaletteHdlr::SetState(bool state)
{
    if (gOwner != nullptr)
        gOwner->ShowPalette(state);
}

bool InitStylePalette()
{
    qel_UMFSMemory::InitEngineMemory(nullptr);
    SMFSLayoutConstants& constants = GetMFSLayoutConstants();
    constants.thinBar = 1;
    constants.sideMargin = 2;
    constants.gap = 3;
    return true;
}

void ReleaseStylePalette() { qel_UMFSMemory::ReleaseReserve(); }
