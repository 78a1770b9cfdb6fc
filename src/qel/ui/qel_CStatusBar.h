// qel_CStatusBar: the framework's interface to the application's status line.
#pragma once

#include "qel_CString.h"

#include <memory>

class qel_CHostWindow;

// One process-wide current status bar, which owns the installed object; none until the
// application installs one. Main thread only.
class qel_CStatusBar {
public:
    qel_CStatusBar() = default;
    virtual ~qel_CStatusBar() = default;
    qel_CStatusBar(const qel_CStatusBar&) = delete;
    qel_CStatusBar& operator=(const qel_CStatusBar&) = delete;

    // Shows the text for the window.
    virtual void SetText(qel_CHostWindow* window, const char* text) = 0;
    // The empty text here; the application shows its default prompt.
    virtual void ShowDefaultText(qel_CHostWindow* window);
    void SetTextString(qel_CHostWindow* window, const qel_CString& text) { SetText(window, text.c_str()); }

    static qel_CStatusBar* GetGlobalStatusBar();
    // Nothing when it is the current one; otherwise the current one is deleted and this
    // one (owned from now on; may be null) becomes current. Never throws.
    static void SetGlobalStatusBar(qel_CStatusBar* statusBar) noexcept;
};
