/*
 * Holds the borrowed pointer to the current status bar and falls back to a static bar that does
 * nothing, so callers of Get need no null check.
 */
#include "qel_CStatusBar.h"

#include <utility>

namespace {

class CNoStatusBar : public qel_CStatusBar {
public:
    void SetText(qel_CHostWindow*, const char*) override {}
};

CNoStatusBar sNoStatusBar;
qel_CStatusBar* sCurrent = nullptr;

} // namespace

void qel_CStatusBar::ShowDefaultText(qel_CHostWindow* window)
{
    SetText(window, "");
}

qel_CStatusBar& qel_CStatusBar::Get()
{
    return sCurrent != nullptr ? *sCurrent : sNoStatusBar;
}

qel_CStatusBar* qel_CStatusBar::Install(qel_CStatusBar* statusBar) noexcept
{
    return std::exchange(sCurrent, statusBar);
}
