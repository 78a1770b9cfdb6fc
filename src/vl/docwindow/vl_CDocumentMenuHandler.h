// vl_CDocumentMenuHandler: the document window's menu commands on its page as a whole, and
// the small item handlers it is made of.
#pragma once

#include "qel_CMenuHandler.h"
#include "qel_CPoint.h"
#include "qel_FourCharCode.h"
#include "qel_UCommands.h"
#include "vl_UCommands.h"

#include <cstdint>
#include <functional>
#include <memory>

class bdl_CComponentContainer;
class bdl_CFrameContainer;
class qel_CHostWindow;
class qel_CPopupMenu;
class qel_MCommandOwner;
class vl_CNewComponentCreator;

// Command numbers of the document's items.
enum EDocumentCommand : int32_t {
    kCmdPreferences = qel_UCommands::kPreferences,
    kCmdRenameCollection = vl_UCommands::kRenameCollection,
    kCmdDeleteComponent = qel_UCommands::kDeleteObject,
    kCmdViewInWindow = qel_UCommands::kViewInWindow,
    kCmdHideObject = vl_UCommands::kHideObject,
    kCmdShowHidden = vl_UCommands::kShowHidden,
    kCmdShowPageBreaks = vl_UCommands::kShowPageBreaks,
    kCmdNewSubmenu = vl_UCommands::kNewSubmenu,
    kCmdInspect = vl_UCommands::kInspect,
    kCmdNewCollection = vl_UCommands::kNewCollection,
    kCmdNewCaseTable = vl_UCommands::kNewCaseTable,
    kCmdNewGraph = vl_UCommands::kNewGraph,
    kCmdNewSummaryTable = vl_UCommands::kNewSummaryTable,
    kCmdNewSlider = vl_UCommands::kNewSlider,
    kCmdNewText = vl_UCommands::kNewText,
    kCmdNewEstimate = vl_UCommands::kNewEstimate,
    kCmdNewTest = vl_UCommands::kNewTest,
    kCmdNewModel = vl_UCommands::kNewModel,
    kCmdNewMeter = vl_UCommands::kNewMeter, // served by the meter layer
};

// Where a command chosen from the page's context menu puts what it makes: the click in the
// page's coordinates. (0, 0), the page's own choice of place, for commands from the menu
// bar. Process-wide; main thread.
namespace vl_UMenuCommandPoint {
const qel_CPoint& Get();
void Set(const qel_CPoint& point);
void Reset();
} // namespace vl_UMenuCommandPoint

// The page breaks toggle: "Show Page &Breaks" while hidden, "Hide Page &Breaks" while
// shown; choosing it flips the page's display and redraws. Never undoable.
class vl_CShowPageBreaksHandler : public qel_CToggleItemHandler {
public:
    explicit vl_CShowPageBreaksHandler(bdl_CFrameContainer& page);
    bool GetState() override;
    void SetState(bool state) override;

private:
    bdl_CFrameContainer& mPage;
};

// The Edit menu's last resort in a document window: Cut, Copy, Paste, Delete, Select All
// and Rename Collection disabled with their plain texts, Preferences enabled. Preferences
// runs the preferences action given at construction (none: the item stays disabled).
class vl_CEditMenuHandler : public qel_CMenuHandler {
public:
    explicit vl_CEditMenuHandler(std::function<void()> preferences);
    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    bool ObeyCommand(const qel_CMenuEvent& event) override;

private:
    std::function<void()> mPreferences;
};

// "D&elete <1>" with the active frame's component's name ("Object" without one); enabled
// while the page has an active frame. Deletes the first selected frame's component as one
// undo step, named as the delete command names itself.
class vl_CDeleteComponentHandler : public qel_CMenuItemHandler {
public:
    vl_CDeleteComponentHandler(qel_MCommandOwner& document, bdl_CComponentContainer& components,
                               bdl_CFrameContainer& page);
    bool IsItemEnabled() override;
    bool GetItemText(bool enabled, qel_CString& text) override;
    bool DoCommand(const qel_CMenuEvent& event) override;

private:
    qel_MCommandOwner& mDocument;
    bdl_CComponentContainer& mComponents;
    bdl_CFrameContainer& mPage;
};

// "Sho&w Hidden Object(s)": enabled while a frame is hidden; shows every hidden frame in
// one undo step and brings them to the front.
class vl_CShowHiddenItemHandler : public qel_CMenuItemHandler {
public:
    vl_CShowHiddenItemHandler(qel_MCommandOwner& document, bdl_CFrameContainer& page);
    bool IsItemEnabled() override;
    bool GetItemText(bool enabled, qel_CString& text) override;
    bool DoCommand(const qel_CMenuEvent& event) override;

private:
    qel_MCommandOwner& mDocument;
    bdl_CFrameContainer& mPage;
};

// "Copy As P&icture": enabled while the page has an active frame; puts a picture of that
// frame, as it draws on the page, on the clipboard (a picture travels as PNG). A failure
// while drawing or copying leaves the clipboard as it was left and is not reported.
class vl_CCopyPictureHandler : public qel_CMenuItemHandler {
public:
    static constexpr int32_t kCommand = qel_UCommands::kCopyAsPicture;
    explicit vl_CCopyPictureHandler(bdl_CFrameContainer& page);
    bool IsItemEnabled() override;
    bool GetItemText(bool enabled, qel_CString& text) override;
    bool DoCommand(const qel_CMenuEvent& event) override;

private:
    bdl_CFrameContainer& mPage;
};

// Paste as "&Paste Picture" while nothing on the page is active and the clipboard holds a
// picture or a bitmap (otherwise it leaves Paste to the rest of the chain): a new picture
// component at the page's first free place, sized to the picture, holding it, in one undo
// step. A picture of no size makes nothing, and a failure leaves no empty component.
class vl_CPastePictureHandler : public qel_CMenuItemHandler {
public:
    static constexpr int32_t kCommand = qel_UCommands::kPaste;
    vl_CPastePictureHandler(qel_MCommandOwner& document, bdl_CComponentContainer& components,
                            bdl_CFrameContainer& page);
    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    bool IsItemEnabled() override;
    bool GetItemText(bool enabled, qel_CString& text) override;
    bool DoCommand(const qel_CMenuEvent& event) override;

private:
    qel_MCommandOwner& mDocument;
    bdl_CComponentContainer& mComponents;
    bdl_CFrameContainer& mPage;
};

// "&Rerandomize": enabled while the document holds a collection. Draws every collection's
// random values anew (each attribute formula recomputed, every case announced changed),
// collections in id order. It cannot be undone, and undo steps recorded over the old
// values would restore cases that no longer match them, so the undo history is cleared
// and the document marked changed.
class vl_CRandomizeDocItemHandler : public qel_CMenuItemHandler {
public:
    vl_CRandomizeDocItemHandler(qel_MCommandOwner& document, bdl_CComponentContainer& components);
    bool IsItemEnabled() override;
    bool GetItemText(bool enabled, qel_CString& text) override;
    bool DoCommand(const qel_CMenuEvent& event) override;

private:
    qel_MCommandOwner& mDocument;
    bdl_CComponentContainer& mComponents;
};

// "&View In Window": the active frame's component in a window of its own; disabled without
// an active frame and for text boxes.
class vl_CViewInWindowItemHandler : public qel_CMenuItemHandler {
public:
    vl_CViewInWindowItemHandler(qel_CHostWindow* window, bdl_CFrameContainer& page);
    bool IsItemEnabled() override;
    bool DoCommand(const qel_CMenuEvent& event) override;

private:
    qel_CHostWindow* mWindow;
    bdl_CFrameContainer& mPage;
};

// The New items, all through the creator at the menu command point (reset afterwards):
// the six standard kinds are always enabled; estimates, tests and models only while their
// kind can be made (a kind without a registered maker stays disabled rather than creating
// nothing). New Meter (7343, also the command a sensor arrival posts) and the meter
// sources' items belong to the meter layer's handler.
class vl_CInsertMenuHandler : public qel_CMenuHandler {
public:
    explicit vl_CInsertMenuHandler(vl_CNewComponentCreator& creator);
    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    bool ObeyCommand(const qel_CMenuEvent& event) override;

    // The kind a New command makes; 0 for other commands.
    static qel_FourCC KindOfCommand(int32_t command);
    // Whether the kind can be made now.
    static bool CanMake(qel_FourCC kind);

private:
    vl_CNewComponentCreator& mCreator;
};

// The document menu handler of a page: the handler the page window adopts. Its item
// handlers, in this order: page breaks, the Edit defaults, copy picture, paste picture,
// hide object, paste collection,
// duplicate, delete, insert, rerandomize, show hidden, view in window; later ones set an item's state
// over earlier ones. Its own update pass gives the Inspect and Hide items their
// default texts first ("&Inspect Object", "&Hide Object"), which the item handlers then
// refine. The page's context menu is the New menu (menu 2305): a command chosen from it
// places what it makes at the click. The objects given are borrowed and outlive the
// handler. Main thread.
class vl_CDocumentMenuHandler : public qel_CMenuHandler {
public:
    static constexpr int16_t kContextMenuID = 2305;

    vl_CDocumentMenuHandler(qel_MCommandOwner& document, bdl_CComponentContainer& components,
                            bdl_CFrameContainer& page, qel_CHostWindow* window, vl_CNewComponentCreator& creator,
                            std::function<void()> preferences, int32_t priority = 0);

    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    bool ObeyCommand(const qel_CMenuEvent& event) override;
    // Stores the click (page coordinates, less the page's scroll offset) as the menu
    // command point and answers menu 2305.
    std::unique_ptr<qel_CPopupMenu> CreateContextMenu(const qel_CMouseEvent& event) override;

private:
    bdl_CFrameContainer& mPage;
};
