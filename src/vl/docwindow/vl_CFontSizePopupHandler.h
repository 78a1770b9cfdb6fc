// vl_CFontSizePopupHandler: the formula editor's font size popup (Smallest to Largest).
#pragma once

#include "qel_CMenuHandler.h"
#include "qel_FourCharCode.h"
#include "vl_UCommands.h"

#include <cstdint>

class qel_MNotifier;
class vl_CAppPreferences;

// Serves the commands 14824 to 14828, the sizes from Smallest to Largest: choosing another
// size than the current one stores it in the preferences, writes the preferences file at
// once (a failed write is told as the file itself tells it, once a run) and has the formula
// prompt view announce 'VwCh', so that the editor lays itself out again; the command is
// handled. Choosing the current size changes and writes nothing and is reported not
// handled. It enables nothing (the popup's items are always on). The prompt view and the
// preferences are borrowed and outlive the handler. Main thread only.
class vl_CFontSizePopupHandler : public qel_CMenuHandler {
public:
    static constexpr int32_t kSmallestCommand = vl_UCommands::kFirstFontSizeItem;
    static constexpr int32_t kLargestCommand = vl_UCommands::kLastFontSizeItem;
    static constexpr qel_FourCC kViewChanged = qel_FourChar("VwCh");

    vl_CFontSizePopupHandler(qel_MNotifier& promptView, vl_CAppPreferences& preferences);

    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    bool ObeyCommand(const qel_CMenuEvent& event) override;

private:
    qel_MNotifier& mPromptView;
    vl_CAppPreferences& mPreferences;
};
