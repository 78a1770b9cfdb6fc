// vl_CGraphPictureMenuH: the Edit menu of a graph's background picture.
#pragma once

#include "qel_CEditMenuHandler.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>

class vl_CGraphFrame;
class vl_CGraphLayout;

// In a graph frame's handler chain, with the frame's component as edit target. Cut, Copy
// and Clear act on the background while the graph has one and no case of the graph is
// selected (a selection leaves the items to the handlers of the cases); Paste is offered
// while the clipboard holds a picture ('Qpic') or a bitmap ('Qbit'). The items read "Cut
// Graph Background" and so on. Copy puts the background on the clipboard as one 'Qpic';
// Cut, Paste and Clear are vl_CGraphBackgroundCommands. The frame is not owned and
// outlives the handler (it owns it); the layout is looked up at each event.
class vl_CGraphPictureMenuH : public qel_CEditMenuHandler {
public:
    static constexpr int16_t kNameList = vl_UResourceIDs::kGraphMenuList;
    static constexpr int32_t kNameItem = 36;

    explicit vl_CGraphPictureMenuH(vl_CGraphFrame& frame);

    // The layout has a background and the graph's cases have no selection.
    bool CanCopy() override;
    // The clipboard holds a picture or a bitmap; false without a clipboard.
    bool HasPasteData() override;
    void GetItemName(int32_t command, qel_CString& name) override;
    void Copy() override;
    // The command puts the background on the clipboard itself.
    void Cut() override;
    std::unique_ptr<qel_CCommand> CreateRemoveCommand(qel_MCommandOwner* editTarget, int32_t command) override;
    std::unique_ptr<qel_CCommand> CreatePasteCommand(qel_MCommandOwner* editTarget, int32_t command) override;

private:
    vl_CGraphLayout* GetLayout() const;

    vl_CGraphFrame& mFrame;
};
