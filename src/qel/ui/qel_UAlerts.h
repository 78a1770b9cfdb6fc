// Alerts: the messages the framework shows the user in a modal box, and the error alert of
// the event guard.
#pragma once

#include "qel_CString.h"

#include <cstdint>
#include <exception>

enum class qel_EAlertKind {
    kNote,
    kStop,
};

// Shows an alert and waits until the user dismisses it; a service (qel_UServices.h). The
// platform layer installs one (a message box that shows the text as plain text, never as
// markup: alert texts can hold user data); tests install a recording one. Main thread only.
class qel_MAlertPresenter {
public:
    virtual ~qel_MAlertPresenter() = default;
    virtual void ShowAlert(qel_EAlertKind kind, const qel_CString& text) = 0;

    // The installed presenter; without one, a presenter that writes the text and a line
    // break to the standard error stream, so that no alert is lost.
    static qel_MAlertPresenter& Get();
    // Installs the presenter (borrowed; null for none) and answers the one it replaces
    // (null when none was installed).
    static qel_MAlertPresenter* Install(qel_MAlertPresenter* presenter);
};

// The text resources of the error alert.
inline constexpr int32_t kOutOfMemoryAlertText = 7176;
inline constexpr int32_t kErrorAlertText = 7177;
// The code the out-of-memory alert shows.
inline constexpr int32_t kOutOfMemoryCode = -108;

namespace qel_UAlerts {

// Shows the text through the installed presenter (qel_MAlertPresenter::Get).
void ShowAlert(qel_EAlertKind kind, const qel_CString& text);
void ShowStopAlert(const qel_CString& text);
void ShowNoteAlert(const qel_CString& text);

// The text of the error alert: text resource textId with every <1> replaced by the code
// in decimal; "An unknown error occurred!\nError Code: <1>" stands in for a text that
// cannot be read.
qel_CString MakeErrorAlertText(int32_t textId, int32_t code);
// A stop alert with MakeErrorAlertText.
void ShowErrorAlert(int32_t textId, int32_t code);

// Reports an exception caught at the top of an event: out of memory (std::bad_alloc,
// qel_XMemoryError) shows text 7176 with -108, a qel_XPlatformError text 7177 with its
// code, anything else text 7177 with 0. Never throws.
void ReportException(const std::exception_ptr& error) noexcept;

} // namespace qel_UAlerts
