// Handlers and an event frame that log what reaches them, for the dispatcher and handler
// tests.
#pragma once

#include "qel_CSystemEvent.h"
#include "qel_MTargetableHandler.h"

#include <functional>
#include <string>
#include <vector>

// Logs "<name> <what>" for every event that reaches its Handle operations into a shared
// log. takes: the events it handles ("down", "up", "alt", "key", "keyup", "char", "cmd",
// "ctx", "menus"); onEvent runs first (tests throw from it).
class CLogHandler : public qel_MTargetableHandler {
public:
    CLogHandler(std::vector<std::string>& log, std::string name, qel_MEventHandler* next = nullptr,
                int32_t priority = 0, qel_MTargetOwner* owner = nullptr);
    ~CLogHandler() override;

    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    bool HandleMouseUp(const qel_CMouseEvent& event) override;
    bool HandleAltMouseDown(const qel_CMouseEvent& event) override;
    bool HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event) override;
    bool HandleVirtualKeyUp(const qel_CVirtualKeyEvent& event) override;
    bool HandleCharKey(const qel_CCharKeyEvent& event) override;
    bool HandleContextClick(const qel_CMouseEvent& event) override;
    bool ObeyCommand(const qel_CMenuEvent& event) override;
    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    bool CanBeTarget() const override { return canBeTarget; }
    bool CanResignTarget() const override { return canResign; }
    void OnBecameTarget(bool notify) override;
    void OnResignedTarget() override;

    std::vector<std::string> takes;
    std::function<void(const std::string&)> onEvent;
    bool canBeTarget = true;
    bool canResign = true;
    // Answer of UpdateMenus.
    bool updatesSubtree = false;
    // Logs "<name> deleted" on destruction when set.
    bool logDeletion = false;

private:
    bool Note(const std::string& what);

    std::vector<std::string>& mLog;
    std::string mName;
};

// An event frame whose handler under the mouse is `underMouse`; logs the points it is
// asked about and the window-level and activate calls.
class CTestEventFrame : public qel_MEventFrame {
public:
    bool AllowsTargetChange() const override { return true; }
    qel_CPoint GetOrigin() const override { return origin; }
    bool HandleFrameEvent(uint16_t kind, const qel_SEventRecord& record, qel_CHostWindow* window) override;
    bool Activate(const qel_CActivateEvent& event, const qel_SEventRecord& record, qel_CHostWindow* window) override;
    bool Deactivate(const qel_CActivateEvent& event, const qel_SEventRecord& record,
                    qel_CHostWindow* window) override;
    qel_MEventHandler* FindHandlerAt(const qel_CPoint& point) override;

    qel_CPoint origin;
    qel_MEventHandler* underMouse = nullptr;
    std::vector<std::string> log;
};
