// qel_CStatusBar: the framework's interface to the application's status line.
#pragma once

#include "qel_CString.h"

class qel_CHostWindow;

// The application's status line; a service (qel_UServices.h): one process-wide current
// status bar, borrowed, none until the application installs one. Main thread only.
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

    // The current status bar; without one, a bar that shows nothing.
    static qel_CStatusBar& Get();
    // Makes the bar current (borrowed; null for none) and answers the one it replaces (null
    // when none was current). Never throws.
    static qel_CStatusBar* Install(qel_CStatusBar* statusBar) noexcept;
};
