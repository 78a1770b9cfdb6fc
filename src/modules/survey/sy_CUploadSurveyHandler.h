// sy_CUploadSurveyHandler: the collection menu's "Create Survey", which makes an ordinary
// collection a survey.
#pragma once

#include "qel_CMenuHandler.h"
#include "vl_UCommands.h"

#include <string>

class qel_CMenuBar;
class qel_MCommandOwner;
class vl_CCollectionFrame;

// Command 23272. Offered only while the settings file names an upload address (otherwise
// the item is taken out of its menu); enabled for an ordinary collection (its origin one
// that a drop may replace, not already a survey). Choosing it gives the collection a survey
// origin with the settings' addresses and service name, undoably (vl_CChangeCollOriginCmd
// on the owner), and opens the collection's inspector on the survey panel. The frame and
// the owner are borrowed and outlive the handler, which the frame adopts. Main thread.
class sy_CUploadSurveyHandler : public qel_CMenuItemHandler {
public:
    static constexpr int32_t kCommand = vl_UCommands::kUploadSurvey;

    sy_CUploadSurveyHandler(vl_CCollectionFrame& frame, qel_MCommandOwner* owner);

    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    bool IsItemEnabled() override;
    // Always handled.
    bool DoCommand(const qel_CMenuEvent& event) override;

private:
    vl_CCollectionFrame& mFrame;
    qel_MCommandOwner* mOwner;
    std::string mUploadURL;
};

// Takes the command out of the menu bar when the settings file names no upload address;
// answers whether the command is offered.
bool RemoveSurveyCommandIfUnavailable(qel_CMenuBar& menuBar);
