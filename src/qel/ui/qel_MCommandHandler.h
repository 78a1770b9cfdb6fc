// qel_MCommandHandler: the base of everything that serves menu commands.
#pragma once

class qel_CMenuBar;
class qel_CMenuEvent;

// Holds the enabled flag (set when made). The IfEnabled forms call the plain form only
// when the handler is enabled and otherwise answer false. Main thread only.
class qel_MCommandHandler {
public:
    qel_MCommandHandler() = default;
    virtual ~qel_MCommandHandler() = default;
    qel_MCommandHandler(const qel_MCommandHandler&) = delete;
    qel_MCommandHandler& operator=(const qel_MCommandHandler&) = delete;

    virtual void Enable() { mEnabled = true; }
    virtual void Disable() { mEnabled = false; }
    bool IsEnabled() const { return mEnabled; }
    virtual bool IsTarget() const { return false; }
    virtual bool CanBeTarget() const { return false; }
    virtual bool CanResignTarget() const { return true; }
    // The menu-update pass: a handler enables, checks or retitles the items of the
    // commands it serves. Answering true tells the walk that the handler updated the menus
    // for its whole subtree.
    virtual bool UpdateMenusIfEnabled(qel_CMenuBar* menuBar, bool update);
    virtual bool UpdateMenus(qel_CMenuBar* menuBar, bool update);
    // Answers whether the command was obeyed.
    virtual bool ObeyCommandIfEnabled(const qel_CMenuEvent& event);
    virtual bool ObeyCommand(const qel_CMenuEvent& event);

private:
    bool mEnabled = true;
};
