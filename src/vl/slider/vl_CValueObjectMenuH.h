// vl_CValueObjectMenuH: the "Format Value..." item of a slider's or meter's frame.
#pragma once

#include "qel_CMenuHandler.h"
#include "vl_UCommands.h"

#include <cstdint>

class qel_CHostWindow;
class qel_MCommandOwner;
class vl_CValueObjectModel;

// Serves command 11752: runs the number format dialog (vl_MNumberFormatDialog, which every
// Format item uses) with the model's format and the digits the value is shown with, and
// records the chosen format as one vl_CValueObjectFormatCmd in the target's history; Cancel
// or a format that shows the value as before records nothing. The window (may be null),
// target and model are borrowed and outlive the handler. Main thread.
class vl_CValueObjectMenuH : public qel_CMenuHandler {
public:
    static constexpr int32_t kFormatValueCommand = vl_UCommands::kFormatValue;

    vl_CValueObjectMenuH(qel_CHostWindow* window, qel_MCommandOwner* target, vl_CValueObjectModel& model);

    // With update and enabled, enables 11752; answers false so that others are asked too.
    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    // 11752 runs FormatValue; other commands are not handled.
    bool ObeyCommand(const qel_CMenuEvent& event) override;
    // Answers true (handled) whatever the user chose.
    bool FormatValue();

private:
    qel_CHostWindow* mWindow;
    qel_MCommandOwner* mTarget;
    vl_CValueObjectModel& mModel;
};
