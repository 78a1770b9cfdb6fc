// vl_CGraphPopupHandler: the menu handler of a graph frame's plot-kind pop-up, and
// vl_CCreatePlotCommand, which changes the graph's plot to the kind chosen there.
#pragma once

#include "bdl_CComponent.h"
#include "qel_CCommand.h"
#include "qel_CMenuHandler.h"
#include "qel_CString.h"
#include "vl_UResourceIDs.h"

class vl_CGraphComponent;
class vl_CGraphFrame;

// Switches the main graph of a component to the plot kind with a name, as one undo step
// with "&Undo Plot Change": the axis links are recorded, then the graph's state, and then
// the graph takes a plot of the kind (nothing changes when no kind has the name). Not kept
// in the undo history itself: the steps it records are, inside the group the caller opened
// (or as steps of their own without one). The component is found again through its
// reference when the command is done, so a component gone by then is left alone.
class vl_CCreatePlotCommand : public qel_CCommand {
public:
    static constexpr int16_t kTextList = vl_UResourceIDs::kGraphUndoList;
    static constexpr int32_t kUndoItem = 50;
    static constexpr int32_t kRedoItem = 51;

    vl_CCreatePlotCommand(vl_CGraphComponent& component, const qel_CString& kindName);

    void DoIt() override;

private:
    bdl_CComponentReference mComponent;
    qel_CString mKindName;
};

// In the frame's handler chain; obeys the commands of the pop-up's items, 9548 for the
// first item and one more for each item after it. The chosen item's text names the kind:
// the kind already shown rescales the axes (vl_CRescaleAxesCommand), any other changes the
// plot (vl_CCreatePlotCommand); either is one undo step of the graph component, with the
// texts of what it did. Other commands are not handled. The items are always enabled.
// The frame is not owned and outlives the handler (it owns it).
class vl_CGraphPopupHandler : public qel_CMenuHandler {
public:
    explicit vl_CGraphPopupHandler(vl_CGraphFrame& frame);

    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    bool ObeyCommand(const qel_CMenuEvent& event) override;

private:
    vl_CGraphFrame& mFrame;
};
