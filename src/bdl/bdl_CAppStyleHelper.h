// bdl_CAppStyleHelper: the application's client of the text style palette: it finds the
// text box being edited and passes the palette's styles and keys to its edit view.
#pragma once

#include "qel_UMFSPalette.h"

#include <cstdint>

class bdl_CTextFrame;
class qel_CMFSEditView;

// The active text box is the target frame of a front window's frame owner when that is a
// text box; a text box that is editing wins over one that is not, and, when no front
// window has one, an editing text box of any window serves (a palette that took the
// activation leaves no window in front). Styles and structures become commands of the
// text box's component, so the document's undo history takes them. The application
// installs one at start-up (SetPaletteClient); it holds no pointers between calls. Main
// thread only.
class bdl_CAppStyleHelper : public qel_MTextStylePaletteClient {
public:
    // Null when no window shows a text box as its target frame.
    static bdl_CTextFrame* FindActiveTextBox();

    // The active text box's edit view has an open editing pass.
    bool IsEditingTextBox();
    // The consecutive size-menu commands from 2792 that the font menu map holds as sizes;
    // at most 64.
    int32_t CountSizes() override;
    // The size of command 2792 + index; -1 when that command is no size in the map.
    int32_t GetSize(int32_t index) override;
    // False without an active text box and when the style at the selection is all zero.
    bool GetSelectionStyle(qel_SMFSStyle& style) override;
    // Ends the typing run, then a style command on the edit view; nothing without an
    // active text box.
    void ApplyStyle(const qel_SMFSStyle& style) override;
    // The edit view handles the session key (structures and symbols as a typing
    // command); nothing without an active text box that is editing.
    void SendKey(int32_t code, bool extend) override;

private:
    static qel_CMFSEditView* ActiveEditView();
};
