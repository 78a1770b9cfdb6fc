// vl_CFormulaPromptView: the strip above the formula in the formula editor window: the
// prompt and the pop-up of the text sizes formulas are edited at.
#pragma once

#include "qel_CString.h"
#include "qel_FourCharCode.h"
#include "qel_MNotifier.h"
#include "vl_UCommands.h"

#include <cstdint>

// What the strip shows: the prompt (for a slider its name followed by " =") and the size
// pop-up, whose items "Smallest" to "Largest" (string list 1173) carry the commands 14824 to
// 14828 and whose help text is string list 1172 item 0. The sizes are the editor's table of
// five: 12, 14, 18, 22 and 26 pixels for the main level. The platform's window hosts it and
// draws it; whoever serves the size commands calls NotifyChanged once a size was chosen,
// and the window lays the formula out again at the new size. Broadcasts 'VwCh'. Main
// thread only.
class vl_CFormulaPromptView : public qel_MNotifier {
public:
    static constexpr qel_FourCC kViewChanged = qel_FourChar("VwCh");
    static constexpr int16_t kSizeItems = 1173;
    static constexpr int16_t kHelpTexts = 1172;
    static constexpr int32_t kSizeCount = 5;
    static constexpr int32_t kFirstSizeCommand = vl_UCommands::kFirstFontSizeItem;
    // The choice the sizes start at before any was stored ("Medium").
    static constexpr int32_t kDefaultChoice = 2;

    explicit vl_CFormulaPromptView(const qel_CString& prompt) : mPrompt(prompt) {}

    const qel_CString& GetPrompt() const { return mPrompt; }
    // The item text of a choice from 0 to 4; empty for others.
    static qel_CString GetSizeItemText(int32_t choice);
    // "Controls the font size used for editing formulas".
    static qel_CString GetHelpText();
    // The command of a choice: 14824 to 14828.
    static int32_t GetSizeCommand(int32_t choice) { return kFirstSizeCommand + choice; }
    // The main-level text size of a choice; a choice outside 0 to 4 is the default's.
    static int32_t GetTextSize(int32_t choice);
    // The position of the size in the table; kSizeCount when it is not one of the five.
    static int32_t FindTextSize(int32_t size);

    // Broadcasts 'VwCh'.
    void NotifyChanged() { Notify(kViewChanged); }

private:
    qel_CString mPrompt;
};
