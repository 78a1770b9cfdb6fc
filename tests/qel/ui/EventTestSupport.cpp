#include "EventTestSupport.h"

#include <algorithm>

CLogHandler::CLogHandler(std::vector<std::string>& log, std::string name, qel_MEventHandler* next, int32_t priority,
                         qel_MTargetOwner* owner)
    : qel_MTargetableHandler(next, priority, owner), mLog(log), mName(std::move(name))
{
}

CLogHandler::~CLogHandler()
{
    if (logDeletion) {
        mLog.push_back(mName + " deleted");
    }
}

bool CLogHandler::Note(const std::string& what)
{
    mLog.push_back(mName + " " + what);
    if (onEvent) {
        onEvent(what);
    }
    const std::string kind = what.substr(0, what.find(' '));
    return std::find(takes.begin(), takes.end(), kind) != takes.end();
}

bool CLogHandler::HandleMouseDown(const qel_CMouseEvent& event)
{
    return Note("down " + std::to_string(event.GetClickCount()));
}

bool CLogHandler::HandleMouseUp(const qel_CMouseEvent& event)
{
    return Note("up " + std::to_string(event.GetClickCount()));
}

bool CLogHandler::HandleAltMouseDown(const qel_CMouseEvent& event)
{
    return Note("alt " + std::to_string(event.GetClickCount()));
}

bool CLogHandler::HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event)
{
    return Note("key " + std::to_string(event.GetKeyCode()));
}

bool CLogHandler::HandleVirtualKeyUp(const qel_CVirtualKeyEvent& event)
{
    return Note("keyup " + std::to_string(event.GetKeyCode()));
}

bool CLogHandler::HandleCharKey(const qel_CCharKeyEvent& event)
{
    return Note("char " + std::string(1, static_cast<char>(event.GetCharCode())));
}

bool CLogHandler::HandleContextClick(const qel_CMouseEvent& event)
{
    return Note("ctx " + std::to_string(event.GetClickCount()) + (event.IsReleased() ? " released" : ""));
}

bool CLogHandler::ObeyCommand(const qel_CMenuEvent& event)
{
    return Note("cmd " + std::to_string(event.GetCommand()) + " " + std::to_string(event.GetMenuID()) + " " +
                std::to_string(event.GetItemIndex()));
}

bool CLogHandler::UpdateMenus(qel_CMenuBar*, bool)
{
    Note("menus");
    return updatesSubtree;
}

void CLogHandler::OnBecameTarget(bool notify)
{
    mLog.push_back(mName + (notify ? " became target (notify)" : " became target"));
}

void CLogHandler::OnResignedTarget()
{
    mLog.push_back(mName + " resigned");
}

bool CTestEventFrame::HandleFrameEvent(uint16_t kind, const qel_SEventRecord&, qel_CHostWindow*)
{
    log.push_back("frame event " + std::to_string(kind));
    return true;
}

bool CTestEventFrame::Activate(const qel_CActivateEvent&, const qel_SEventRecord&, qel_CHostWindow*)
{
    log.push_back("activate");
    return true;
}

bool CTestEventFrame::Deactivate(const qel_CActivateEvent&, const qel_SEventRecord&, qel_CHostWindow*)
{
    log.push_back("deactivate");
    return true;
}

qel_MEventHandler* CTestEventFrame::FindHandlerAt(const qel_CPoint& point)
{
    log.push_back("find " + std::to_string(static_cast<int>(point.x)) + "," + std::to_string(static_cast<int>(point.y)));
    return underMouse;
}
