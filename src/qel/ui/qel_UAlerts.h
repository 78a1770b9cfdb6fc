// Alerts: the messages the framework shows the user in a modal box, and the error alert of
// the event guard.
#pragma once

#include "qel_CString.h"

#include <cstdint>
#include <exception>

class qel_CHostWindow;

enum class qel_EAlertKind {
    kNote,
    kStop,
    // A question: OK and Cancel, or Yes and No.
    kCaution,
};

// One standard alert: the text as given, and the bold message and plain explanation it
// splits into (qel_UAlerts::SplitAlertText), each cut to kMaxAlertPartBytes.
struct qel_SAlertRequest {
    qel_EAlertKind kind = qel_EAlertKind::kNote;
    qel_CString text;
    qel_CString message;
    qel_CString explanation;
    // The buttons read Yes and No in place of OK and Cancel (a note or stop alert gets a
    // No button too).
    bool yesNo = false;
    // The window the alert belongs to and is modal to (GetAlertParentWindow); null: none
    // in particular, the presenter puts it over the program's front window.
    qel_CHostWindow* parent = nullptr;
};

// Shows an alert and waits until the user dismisses it; a service (qel_UServices.h). The
// platform layer installs one (a message box that shows the text as plain text, never as
// markup: alert texts can hold user data); tests install a recording one. Main thread only.
class qel_MAlertPresenter {
public:
    virtual ~qel_MAlertPresenter() = default;
    virtual void ShowAlert(qel_EAlertKind kind, const qel_CString& text) = 0;
    // Shows a standard alert and answers whether the default button (OK or Yes) was hit.
    // Here: ShowAlert with the unsplit text, answering true for a note or stop alert and
    // false for a question (a presenter that cannot ask does not agree).
    virtual bool ShowStandardAlert(const qel_SAlertRequest& request);
    // A one-line text entry titled with the prompt, holding text (all of it selected) and
    // taking at most maxBytes bytes. OK: true, with text set to the entry's contents;
    // Cancel: false, text unchanged. Here: false and nothing shown (a presenter that cannot
    // ask gets no answer).
    virtual bool AskForText(const qel_CString& prompt, qel_CString& text, int32_t maxBytes);
    // A message box with the text, OK and Cancel; true when it was closed with OK. Here:
    // ShowAlert with a note, answering true (the message was delivered).
    virtual bool RunMessageDialog(const qel_CString& text);
    // The same, belonging to and modal to the parent window (null: none in particular).
    // Here: the calls above, without a window.
    virtual bool AskForTextInWindow(qel_CHostWindow* parent, const qel_CString& prompt, qel_CString& text,
                                    int32_t maxBytes);
    virtual bool RunMessageDialogInWindow(qel_CHostWindow* parent, const qel_CString& text);

    // The installed presenter; without one, a presenter that writes the text and a line
    // break to the standard error stream, so that no alert is lost.
    static qel_MAlertPresenter& Get();
    // Installs the presenter (borrowed; null for none) and answers the one it replaces
    // (null when none was installed).
    static qel_MAlertPresenter* Install(qel_MAlertPresenter* presenter);
};

// Names the window an alert for a given window belongs to: the document window that
// encloses it, and for no window in particular the front document window; a service
// (qel_UServices.h) that the component container fills. Main thread only.
class qel_MAlertParentSource {
public:
    virtual ~qel_MAlertParentSource() = default;
    // Null when it names none.
    virtual qel_CHostWindow* GetAlertParent(qel_CHostWindow* window) = 0;

    // The installed source; without one, a source that names no window.
    static qel_MAlertParentSource& Get();
    // Installs the source (borrowed; null for none) and answers the one it replaces (null
    // when none was installed).
    static qel_MAlertParentSource* Install(qel_MAlertParentSource* source);
};

// The text resources of the error alert.
inline constexpr int32_t kOutOfMemoryAlertText = 7176;
inline constexpr int32_t kErrorAlertText = 7177;
// The code the out-of-memory alert shows.
inline constexpr int32_t kOutOfMemoryCode = -108;

// The most bytes that the message or the explanation of an alert keeps.
inline constexpr size_t kMaxAlertPartBytes = 255;

namespace qel_UAlerts {

struct SSplitText {
    qel_CString message;
    qel_CString explanation;
};

// Splits an alert text after its first sentence: at the first "." or "!" that is followed
// by white space and is not among the last two bytes, the message is the text up to and
// including it and the explanation the rest with white space trimmed at both ends. When
// that rest is only white space, or no such sentence end exists, the message is the whole
// text and the explanation empty. A decimal point ("2.5") never splits.
SSplitText SplitAlertText(const qel_CString& text);

// The text cut to at most maxBytes bytes, never inside a UTF-8 character (an ill-formed
// byte counts as a character of its own).
qel_CString CutAtCharBoundary(const qel_CString& text, size_t maxBytes);

// The request ShowStandardAlert shows: the text split, each part cut to kMaxAlertPartBytes.
qel_SAlertRequest MakeAlertRequest(qel_EAlertKind kind, const qel_CString& text, bool yesNo);

// The window the installed parent source names for the window; the window itself when it
// names none (so null for null when no document window is in front).
qel_CHostWindow* GetAlertParentWindow(qel_CHostWindow* window);

// Shows the text through the installed presenter as a standard alert (message and
// explanation) belonging to the parent window (null: none in particular); answers whether
// the default button was hit.
bool ShowStandardAlert(qel_EAlertKind kind, const qel_CString& text, bool yesNo = false,
                       qel_CHostWindow* parent = nullptr);

// Standard alerts for a window: they belong to GetAlertParentWindow(window) and are modal
// to it. A stop alert, a note, and a question with OK and Cancel (yesNo: Yes and No) that
// answers true for OK or Yes.
void StopAlertInWindow(qel_CHostWindow* window, const qel_CString& text);
void NoteAlertInWindow(qel_CHostWindow* window, const qel_CString& text);
bool CautionAlertInWindow(qel_CHostWindow* window, const qel_CString& text, bool yesNo);

// Shows the text through the installed presenter (qel_MAlertPresenter::Get).
void ShowAlert(qel_EAlertKind kind, const qel_CString& text);
// Standard alerts for no window in particular (GetAlertParentWindow(null): the front
// document window): a stop alert, a note, and a question with OK and Cancel (yesNo: Yes
// and No) that answers true for OK or Yes.
void ShowStopAlert(const qel_CString& text);
void ShowNoteAlert(const qel_CString& text);
bool CautionAlert(const qel_CString& text, bool yesNo);
bool AskOkCancel(const qel_CString& text);

// The same with the text taken from item index of string list listId, or from a text
// resource. A missing item or resource throws as qel_UStringLists::LoadIndexedString does
// (qel_XPlatformError -192); an empty text resource shows an empty alert.
void ShowNoteAlertFromList(int16_t listId, int32_t index);
bool AskOkCancelFromList(int16_t listId, int32_t index);
void ShowNoteAlertFromResource(int32_t textId);
void ShowStopAlertFromResource(int32_t textId);

// Asks for a line of text through the installed presenter (AskForText above). A negative
// maxBytes counts as 0. On OK the answer is cut to maxBytes bytes, never inside a UTF-8
// character, whatever the presenter let through; on Cancel text is unchanged.
// The entry belongs to the window as given (null: none in particular).
bool AskForText(qel_CHostWindow* window, const qel_CString& prompt, qel_CString& text, int32_t maxBytes);
bool AskForText(const qel_CString& prompt, qel_CString& text, int32_t maxBytes);
// The same with the prompt taken from item index of string list listId, belonging to
// GetAlertParentWindow(window); a missing item throws as LoadIndexedString does, before
// anything is shown.
bool AskForTextFromList(qel_CHostWindow* window, int16_t listId, int32_t index, qel_CString& text, int32_t maxBytes);
bool AskForTextFromList(int16_t listId, int32_t index, qel_CString& text, int32_t maxBytes);
// Shows the text in the installed presenter's message box, belonging to the window as
// given (null: none in particular); true for OK.
bool RunMessageDialog(qel_CHostWindow* window, const qel_CString& text);
bool RunMessageDialog(const qel_CString& text);

// Item index of string list listId with every "&" (a menu mnemonic mark) removed. Throws
// as LoadIndexedString does.
qel_CString GetStringWithoutAmpersands(int16_t listId, int32_t index);

// The text of the error alert: text resource textId with every <1> replaced by the code
// in decimal; "An unknown error occurred!\nError Code: <1>" stands in for a text that
// cannot be read.
qel_CString MakeErrorAlertText(int32_t textId, int32_t code);
// A stop alert with MakeErrorAlertText.
void ShowErrorAlert(int32_t textId, int32_t code);

// Reports an exception caught at the top of an event: out of memory (std::bad_alloc,
// qel_XMemoryError) shows text 7176 with -108, a qel_XErrorReport its own message as a stop
// alert, a qel_XPlatformError text 7177 with its code, anything else text 7177 with 0.
// Never throws.
void ReportException(const std::exception_ptr& error) noexcept;

} // namespace qel_UAlerts
