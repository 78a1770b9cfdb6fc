// vl_CValueObjectMenuH: the "Format Value..." item of a slider's or meter's frame.
#pragma once

#include "qel_CMenuHandler.h"

#include <cstdint>

class qel_CHostWindow;
class qel_MCommandOwner;
class vl_CValueObjectModel;

// Serves command 11752: asks for the decimal places of the shown value (the question of
// vl_UDecimalPlaces, which the case table asks too) and records the fixed-point format as one
// vl_CValueObjectFormatCmd in the target's history; a cancelled question, a bad number
// (after a note saying so) or an unchanged format records nothing. The window (may be
// null), target and model are borrowed and outlive the handler. Main thread.
class vl_CValueObjectMenuH : public qel_CMenuHandler {
public:
    static constexpr int32_t kFormatValueCommand = 11752;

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
