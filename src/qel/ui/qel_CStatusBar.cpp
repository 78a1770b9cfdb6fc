#include "qel_CStatusBar.h"

namespace {

std::unique_ptr<qel_CStatusBar>& Current()
{
    static std::unique_ptr<qel_CStatusBar> current;
    return current;
}

} // namespace

void qel_CStatusBar::ShowDefaultText(qel_CHostWindow* window)
{
    SetText(window, "");
}

qel_CStatusBar* qel_CStatusBar::GetGlobalStatusBar()
{
    return Current().get();
}

void qel_CStatusBar::SetGlobalStatusBar(qel_CStatusBar* statusBar) noexcept
{
    if (statusBar == Current().get()) {
        return;
    }
    Current().reset(statusBar);
}
