// vl_CCollectionItemHandlers: the menu item handlers that every component holding cases
// offers for its collection: Rename Collection, the value lock toggle, Rerandomize (or the
// origin's own action) and New Cases, with the prompt for the number of new cases.
#pragma once

#include "qel_CMenuHandler.h"
#include "qel_CString.h"
#include "vl_UCommands.h"

#include <cstdint>

class qel_CView;
class qel_CWindow;
class qel_MCommandOwner;
class vl_CCaseDataNode;

// Command numbers of the collection items.
inline constexpr int32_t kCmdNewCases = vl_UCommands::kNewCases;
inline constexpr int32_t kCmdLockData = vl_UCommands::kLockData;
inline constexpr int32_t kCmdRenameDataSource = vl_UCommands::kRenameCollection;

// The handlers take the node a component passes its cases on through (for a collection
// component: its filter). A node is a data source when a collection stands upstream of it.
// None of them owns what it is given; the component frame that installs them keeps node,
// window and undo target alive as long as the handlers. Main thread only.

// "Rename Collection": enabled for a data source whose lock flags do not hold 0x02.
class vl_CRenameDataSourceHandler : public qel_CMenuItemHandler {
public:
    vl_CRenameDataSourceHandler(qel_CWindow* window, qel_MCommandOwner* undoTarget, vl_CCaseDataNode* node);

    bool IsItemEnabled() override;
    // AskNewName; handled.
    bool DoCommand(const qel_CMenuEvent& event) override;

    // Asks for the name ("Rename Collection", the current name, at most 255 characters)
    // and, when the user confirms a different one, renames through a
    // vl_CRenameDataSourceCommand. Answers whether the command ran.
    static bool AskNewName(qel_CWindow* window, qel_MCommandOwner* undoTarget, vl_CCaseDataNode& node);

private:
    qel_CWindow* mWindow;
    qel_MCommandOwner* mUndoTarget;
    vl_CCaseDataNode* mNode;
    qel_CView* mView;
};

// "Prevent Changing Values In Graphs" / "Enable Changing Values In Graphs": on while the
// node's lock flags share a bit with the flag value; choosing it sets the flags to the
// value or to 0 through a vl_CLockDataCommand.
class vl_CLockDataItemHandler : public qel_CToggleItemHandler {
public:
    vl_CLockDataItemHandler(qel_MCommandOwner* undoTarget, vl_CCaseDataNode* node, uint32_t flagValue = 1);

    bool IsItemEnabled() override;
    bool GetState() override;
    void SetState(bool on) override;

private:
    qel_MCommandOwner* mUndoTarget;
    vl_CCaseDataNode* mNode;
    uint32_t mFlagValue;
};

// What the Rerandomize item needs of the frame of the component: whether its content
// queries sources (for a collection: its origin is dynamic), the origin's action title and
// the action itself (as the title bar's button performs it).
class vl_MOriginActionFrame {
public:
    virtual ~vl_MOriginActionFrame() = default;
    virtual bool HasSourceQuery() const = 0;
    // False when the origin offers no title.
    virtual bool GetActionTitle(qel_CString& title) const = 0;
    virtual void PerformOriginAction() = 0;
};

// "Rerandomize", or the origin's action title with line breaks shown as spaces. Obeying it
// performs the origin's action when there is a title; otherwise it recomputes every
// attribute formula of the node's collection and announces 'Ccvl' for all its cases.
// Rerandomizing is not undoable, and undo steps recorded over the old values would no
// longer give back what they took: it clears the undo target's history and marks it
// changed (no undo target: nothing is cleared).
class vl_CUpdateDynamItemHandler : public qel_CMenuItemHandler {
public:
    vl_CUpdateDynamItemHandler(vl_CCaseDataNode* node, vl_MOriginActionFrame& frame,
                               qel_MCommandOwner* undoTarget = nullptr);

    bool IsItemEnabled() override;
    // Always sets the text; answers whether the origin offered the title.
    bool GetItemText(bool enabled, qel_CString& text) override;
    bool DoCommand(const qel_CMenuEvent& event) override;

private:
    vl_CCaseDataNode* mNode;
    vl_MOriginActionFrame& mFrame;
    qel_MCommandOwner* mUndoTarget;
};

// "New Cases...": enabled for a data source whose lock flags do not hold 0x02. Obeying
// it asks for the number (AskNewCaseCount) and adds that many empty cases before the first
// selected case, or at the end without a selection, as one undo step. A handler that
// serves a view (not owned; it outlives the handler) is enabled without a data source too:
// the view is then given a new collection first (vl_UCollectionForView, sound 257), and
// the cases go there, all in the same undo step; nothing is recorded when that fails.
class vl_CNewCasesHandler : public qel_CMenuItemHandler {
public:
    vl_CNewCasesHandler(qel_CWindow* window, qel_MCommandOwner* undoTarget, vl_CCaseDataNode* node,
                        qel_CView* view = nullptr);

    bool IsItemEnabled() override;
    bool DoCommand(const qel_CMenuEvent& event) override;

    // The most cases added at one time.
    static constexpr int32_t kMaxNewCases = 5000;
    // Asks "Add Cases to <name>" with the entry "1". Cancel, 0, a negative number or a text
    // that is not a whole number answer false (the last two after the alert "Number of new
    // cases must be greater than zero."). 1 to 5000 answer true with the number; more than
    // 5000 ask whether to add 5000 instead, true with 5000 when the user agrees.
    static bool AskNewCaseCount(const qel_CString& name, qel_CWindow* window, int32_t& count);

private:
    qel_CWindow* mWindow;
    qel_MCommandOwner* mUndoTarget;
    vl_CCaseDataNode* mNode;
    qel_CView* mView;
};
