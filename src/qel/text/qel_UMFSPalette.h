// qel_UMFSPalette: the text style palette's side in the framework: the client that
// answers for the text being edited, the owner that shows and hides the palette window,
// the menu item that toggles it, and the engine's start-up.
#pragma once

#include "qel_CMenuHandler.h"
#include "qel_SMFSStyle.h"

#include <cstdint>
#include <vector>

// What the palette works on: the text being edited. The application installs one at
// start-up (the text box's style helper).
class qel_MTextStylePaletteClient {
public:
    virtual ~qel_MTextStylePaletteClient() = default;
    // The style at the selection; false when nothing is being edited.
    virtual bool GetSelectionStyle(qel_SMFSStyle& style) = 0;
    // Applies the set fields of the style (as a style command).
    virtual void ApplyStyle(const qel_SMFSStyle& style) = 0;
    // A session key code: 18 to 25 insert structures, bit 0x0800 a symbol.
    virtual void SendKey(int32_t code, bool extend) = 0;
    // The sizes the palette offers, in order; none here (the palette keeps its own).
    virtual int32_t CountSizes() { return 0; }
    // -1 for an index without a size.
    virtual int32_t GetSize(int32_t /*index*/) { return -1; }
    // The colours the palette offers: the engine's colour table (GetMFSColorTable).
    virtual int32_t CountColors();
    // False for an index outside the table (the components are left alone).
    virtual bool GetColor(int32_t index, uint16_t& red, uint16_t& green, uint16_t& blue);
};

// One colour of the engine's colour table: 16-bit components and its name.
struct qel_SMFSColorEntry {
    uint16_t red;
    uint16_t green;
    uint16_t blue;
    const char* name;
};
// The program's sixteen colours: black, red, orange, yellow, green, cyan, blue, magenta,
// lavender, purple, dark green, navy, maroon, tan, silver and grey at first; the colour
// dialog's custom colours are this table, so colours made there replace entries until the
// program ends.
const std::vector<qel_SMFSColorEntry>& GetMFSColorTable();
// Replaces one entry (its name becomes empty); false for an index outside the table or a
// colour it has already.
bool SetMFSColorTableEntry(int32_t index, uint16_t red, uint16_t green, uint16_t blue);

// Installs the process-wide client (not owned); answers the previous one.
qel_MTextStylePaletteClient* SetPaletteClient(qel_MTextStylePaletteClient* client);
qel_MTextStylePaletteClient* GetPaletteClient();

// The palette window as the framework sees it; the platform layer provides it.
class qel_MTextStylePaletteWindow {
public:
    virtual ~qel_MTextStylePaletteWindow() = default;
    // Whether it shows this style already (null: no style, nothing being edited).
    virtual bool ShowsStyle(const qel_SMFSStyle* style) const = 0;
    virtual void Redisplay(const qel_SMFSStyle* style) = 0;
};

// Shows and hides the palette; the platform installs its owner at start-up.
class qel_MTextPaletteOwner {
public:
    virtual ~qel_MTextPaletteOwner() = default;
    virtual bool IsPaletteShown() const = 0;
    virtual void ShowPalette(bool show) = 0;

    // The installed owner; without one, an owner whose palette is never shown.
    static qel_MTextPaletteOwner& Get();
    // Installs the owner (borrowed; null for none) and answers the one it replaces (null
    // when none was installed).
    static qel_MTextPaletteOwner* Install(qel_MTextPaletteOwner* owner);
};

// Asks the client for the selection style and redisplays the window unless it shows
// that style already.
void UpdatePaletteFromClient(qel_MTextStylePaletteClient* client, qel_MTextStylePaletteWindow& window);

// "Show Text &Palette" / "Hide Text &Palette" (command 2543; whoever installs it gives it
// the texts of string list 136 items 22 and 23 with SetItemTexts): its state is whether
// the palette is shown.
class qel_CShowTextPaletteHdlr : public qel_CToggleItemHandler {
public:
    qel_CShowTextPaletteHdlr();
    bool GetState() override;
    void SetState(bool state) override;
};

// The engine's start-up: the memory reserve and the fraction constants (bar 1, side
// margin 2, gap 3). Always true. ReleaseStylePalette gives the reserve back at exit.
bool InitStylePalette();
void ReleaseStylePalette();
