// vl_CMeterInsertMenuHandler: the document's meter commands: the meter items of the New
// submenu, built from the meter sources, and the meter for a sensor that has just arrived.
#pragma once

#include "qel_CMenuHandler.h"
#include "qel_CPoint.h"
#include "vl_UCommands.h"

#include <cstdint>

class bdl_CComponent;
class bdl_CComponentContainer;
class vl_CMeterSource;
class vl_CNewComponentCreator;
struct vl_SSensorChannel;

// Adopted by the document menu handler of a page; the creator and the document's components
// are borrowed and outlive it. Main thread.
//
// Menu update: New Meter (7343) is enabled; in the New submenu (menu 89) every item after
// New Text (7212) is removed and the meter items are appended as the meter-source registry
// lays them out (7344 on for the sources some interface serves now, 7400 on for the others
// shown always).
// Commands: 7344 on and 7400 on make a meter for the source the number stands for (nothing
// for a number that no longer names one). 7343 pops the oldest sensor arrival: a source of
// its name and key that no meter of the document already shows on its channel gets a new
// meter bound to that channel; otherwise nothing is made. Chosen from the menu ("New Meter")
// while no arrival waits, 7343 makes a meter of the registry's default source.
// Each command made from a menu places the meter at the menu command point (reset after).
class vl_CMeterInsertMenuHandler : public qel_CMenuHandler {
public:
    static constexpr int16_t kNewSubmenuID = 89;
    static constexpr int32_t kCmdNewText = vl_UCommands::kNewText;

    vl_CMeterInsertMenuHandler(vl_CNewComponentCreator& creator, bdl_CComponentContainer& components);

    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    bool ObeyCommand(const qel_CMenuEvent& event) override;

    // A new meter component at the point, showing source (null: none) and, when both are
    // given, bound to the channel. Null when nothing was made (the creator reports why).
    static bdl_CComponent* CreateMeter(vl_CNewComponentCreator& creator, vl_CMeterSource* source,
                                       const vl_SSensorChannel* channel, const qel_CPoint& point);

private:
    void RebuildMeterItems(qel_CMenuBar& menuBar);
    bool NewMeterForConnectedSensor(const qel_CMenuEvent& event);

    vl_CNewComponentCreator& mCreator;
    bdl_CComponentContainer& mComponents;
};
