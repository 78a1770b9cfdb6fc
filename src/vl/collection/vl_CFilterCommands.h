// vl_CFilterCommands: adding and removing the filter of a component's cases, and changing
// the filter formula, as undoable commands, with the toggle item that adds and removes it.
#pragma once

#include "qel_CMenuHandler.h"
#include "vl_CChangeOperandFormulaCmd.h"
#include "vl_UCommands.h"

#include <memory>

class vl_CCaseDataFilter;
class vl_CFormula;
class vl_MFilterFormula;

// Command number of the toggle item ("Add Filter" / "Remove Filter").
inline constexpr int32_t kCmdToggleFilter = vl_UCommands::kToggleFilter;

// What the filter commands need of the frame that shows the filter bar: expanding the
// frame (to 300 by 250) when it is collapsed, showing the filter's formula in its bar, and
// starting the edit of the formula in the formula editor ("Edit Filter") once the event
// loop comes round. The filtered frame fills it; the commands do not own it.
class vl_MFilterBarHost {
public:
    virtual ~vl_MFilterBarHost() = default;
    virtual void ExpandFrameIfCollapsed() = 0;
    // formula may be null (no formula).
    virtual void ShowFormula(const vl_MFilterFormula* formula) = 0;
    virtual void BeginEditingFilter() = 0;
    // A copy for a command to keep: commands live on in the undo history after the frame
    // and its handlers are gone, so a host that names the frame by reference gives each
    // command one of its own. Null (here): the commands borrow the host, which outlives
    // them.
    virtual std::unique_ptr<vl_MFilterBarHost> MakeLastingCopy() const { return nullptr; }
};

// Switches a filter on or off. The filter keeps a formula switched off as its spare, so
// switching on again restores it. A command whose new state is the filter's state when it
// is made changes nothing and leaves no undo step. The filter is not owned; the host may be
// null, and the command keeps the host's lasting copy when it makes one, else borrows it.
class vl_CToggleFilterCommand : public qel_CCommand {
public:
    vl_CToggleFilterCommand(qel_MCommandOwner* target, vl_CCaseDataFilter& filter, vl_MFilterBarHost* host,
                            bool newState);

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

private:
    void Apply(bool state);

    vl_CCaseDataFilter& mFilter;
    std::unique_ptr<vl_MFilterBarHost> mOwnedHost;
    vl_MFilterBarHost* mHost;
    bool mOldState;
    bool mNewState;
};

// Replaces the filter's formula; the bar shows the formula in force after each step. Keeps
// copies of both formulas; "Filter Change" whatever editing made it. The host as for the
// toggle command.
class vl_CFilterChangeCommand : public vl_CChangeFormulaCommand {
public:
    vl_CFilterChangeCommand(qel_MCommandOwner* target, vl_MFilterBarHost* host, vl_CCaseDataFilter& filter,
                            const vl_CFormula& oldFormula, const vl_CFormula& newFormula);
    ~vl_CFilterChangeCommand() override;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

private:
    void Apply(const vl_CFormula& formula);

    std::unique_ptr<vl_MFilterBarHost> mOwnedHost;
    vl_MFilterBarHost* mHost;
    vl_CCaseDataFilter& mFilter;
    std::unique_ptr<vl_CFormula> mOldFormula;
};

// "Add Filter" while the filter is off, "Remove Filter" while it is on; enabled when a
// collection stands upstream of the filter. Switching a filter on that has no formula
// starts editing one.
class vl_CToggleFilterHandler : public qel_CToggleItemHandler {
public:
    vl_CToggleFilterHandler(qel_MCommandOwner* target, vl_CCaseDataFilter& filter, vl_MFilterBarHost* host);

    bool IsItemEnabled() override;
    bool GetState() override;
    void SetState(bool on) override;

private:
    qel_MCommandOwner* mTarget;
    vl_CCaseDataFilter& mFilter;
    vl_MFilterBarHost* mHost;
};
