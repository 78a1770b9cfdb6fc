/*
 * Builds alert requests from texts and hands them to the installed presenter, or to one that
 * writes to standard error when none is installed. Standard alerts for a window first ask the
 * parent source which window to belong to; the forms without a window pass null down the same
 * path. The presenter and the parent source are shared, borrowed pointers that are looked up anew
 * for each call. Texts from string lists and resources are loaded before anything is shown, and
 * ReportException turns a caught exception into one of these alerts.
 */
#include "qel_UAlerts.h"

#include "qel_CTextResource.h"
#include "qel_Exceptions.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"
#include "qel_UUtf8.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <utility>

namespace {

class CStandardErrorAlerts : public qel_MAlertPresenter {
public:
    // The text is passed as an argument and not as the format, so a percent sign in it prints as
    // it stands.
    void ShowAlert(qel_EAlertKind, const qel_CString& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
};

// White space as the C locale has it: the bytes that end a sentence after "." or "!".
bool IsWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The start must not lie beyond the end of the text, or substr throws; SplitAlertText ensures this
// by its loop bound. When only white space is left, first runs up to last and the result is empty.
qel_CString Trimmed(const qel_CString& text, size_t from)
{
    size_t first = from;
    size_t last = text.size();
    while (first < last && IsWhite(text[first]))
        ++first;
    while (last > first && IsWhite(text[last - 1]))
        --last;
    return qel_CString(text.substr(first, last - first));
}

class CNoAlertParents : public qel_MAlertParentSource {
public:
    qel_CHostWindow* GetAlertParent(qel_CHostWindow*) override { return nullptr; }
};

CStandardErrorAlerts sStandardError;
// Null makes Get answer the fallback object above. The pointer is borrowed, so an installed
// presenter has to stay alive until another Install replaces it.
qel_MAlertPresenter* sPresenter = nullptr;
CNoAlertParents sNoAlertParents;
qel_MAlertParentSource* sParentSource = nullptr;

} // namespace

qel_MAlertPresenter& qel_MAlertPresenter::Get()
{
    return sPresenter != nullptr ? *sPresenter : sStandardError;
}

qel_MAlertPresenter* qel_MAlertPresenter::Install(qel_MAlertPresenter* presenter)
{
    return std::exchange(sPresenter, presenter);
}

bool qel_MAlertPresenter::ShowStandardAlert(const qel_SAlertRequest& request)
{
    ShowAlert(request.kind, request.text);
    return request.kind != qel_EAlertKind::kCaution;
}

bool qel_MAlertPresenter::AskForText(const qel_CString& /*prompt*/, qel_CString& /*text*/, int32_t /*maxBytes*/)
{
    return false;
}

bool qel_MAlertPresenter::RunMessageDialog(const qel_CString& text)
{
    ShowAlert(qel_EAlertKind::kNote, text);
    return true;
}

// The functions of qel_UAlerts call the window forms, so a presenter that overrides just
// AskForText or RunMessageDialog is still reached through this default and the next one.
bool qel_MAlertPresenter::AskForTextInWindow(qel_CHostWindow* /*parent*/, const qel_CString& prompt, qel_CString& text,
                                             int32_t maxBytes)
{
    return AskForText(prompt, text, maxBytes);
}

bool qel_MAlertPresenter::RunMessageDialogInWindow(qel_CHostWindow* /*parent*/, const qel_CString& text)
{
    return RunMessageDialog(text);
}

qel_MAlertParentSource& qel_MAlertParentSource::Get()
{
    return sParentSource != nullptr ? *sParentSource : sNoAlertParents;
}

qel_MAlertParentSource* qel_MAlertParentSource::Install(qel_MAlertParentSource* source)
{
    return std::exchange(sParentSource, source);
}

qel_CHostWindow* qel_UAlerts::GetAlertParentWindow(qel_CHostWindow* window)
{
    qel_CHostWindow* parent = qel_MAlertParentSource::Get().GetAlertParent(window);
    // A window the source cannot place still gets its alert, attached to the window itself.
    return parent != nullptr ? parent : window;
}

qel_UAlerts::SSplitText qel_UAlerts::SplitAlertText(const qel_CString& text)
{
    SSplitText split{text, qel_CString()};
    // The scan is bytewise: "." "!" and white space are ASCII and never part of a longer
    // UTF-8 character, so a split falls between characters.
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        // For "Stop! Save first." this holds at i = 4: the message becomes the five bytes "Stop!"
        // and the explanation, taken from byte 6 on, "Save first."
        if ((text[i] == '.' || text[i] == '!') && IsWhite(text[i + 1])) {
            qel_CString explanation = Trimmed(text, i + 2);
            if (!explanation.empty()) {
                split.message = qel_CString(text.substr(0, i + 1));
                split.explanation = std::move(explanation);
            }
            // The search ends here even if only white space followed, because no later sentence
            // end could have an explanation either.
            break;
        }
    }
    return split;
}

qel_CString qel_UAlerts::CutAtCharBoundary(const qel_CString& text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    size_t end = 0;
    while (end < text.size()) {
        // Walks whole characters from the start and relies on each length being at least 1 to make
        // progress. Four ASCII letters followed by a two-byte character, cut to 5 bytes, keep just
        // the letters, since the next end would be 6.
        const size_t next = end + qel_UUtf8::CharLengthAt(text, end);
        if (next > maxBytes)
            break;
        end = next;
    }
    return qel_CString(text.substr(0, end));
}

qel_SAlertRequest qel_UAlerts::MakeAlertRequest(qel_EAlertKind kind, const qel_CString& text, bool yesNo)
{
    // Splitting comes before cutting, so each part has its own limit. Cutting the text first would
    // lose the explanation behind a long message; the text field keeps the full wording in either
    // case.
    SSplitText split = SplitAlertText(text);
    qel_SAlertRequest request;
    request.kind = kind;
    request.text = text;
    request.message = CutAtCharBoundary(split.message, kMaxAlertPartBytes);
    request.explanation = CutAtCharBoundary(split.explanation, kMaxAlertPartBytes);
    request.yesNo = yesNo;
    return request;
}

bool qel_UAlerts::ShowStandardAlert(qel_EAlertKind kind, const qel_CString& text, bool yesNo, qel_CHostWindow* parent)
{
    qel_SAlertRequest request = MakeAlertRequest(kind, text, yesNo);
    request.parent = parent;
    return qel_MAlertPresenter::Get().ShowStandardAlert(request);
}

void qel_UAlerts::StopAlertInWindow(qel_CHostWindow* window, const qel_CString& text)
{
    ShowStandardAlert(qel_EAlertKind::kStop, text, false, GetAlertParentWindow(window));
}

void qel_UAlerts::NoteAlertInWindow(qel_CHostWindow* window, const qel_CString& text)
{
    ShowStandardAlert(qel_EAlertKind::kNote, text, false, GetAlertParentWindow(window));
}

bool qel_UAlerts::CautionAlertInWindow(qel_CHostWindow* window, const qel_CString& text, bool yesNo)
{
    // Only the question passes its answer on; the stop alert and the note above drop theirs.
    return ShowStandardAlert(qel_EAlertKind::kCaution, text, yesNo, GetAlertParentWindow(window));
}

void qel_UAlerts::ShowAlert(qel_EAlertKind kind, const qel_CString& text)
{
    qel_MAlertPresenter::Get().ShowAlert(kind, text);
}

void qel_UAlerts::ShowStopAlert(const qel_CString& text)
{
    StopAlertInWindow(nullptr, text);
}

void qel_UAlerts::ShowNoteAlert(const qel_CString& text)
{
    NoteAlertInWindow(nullptr, text);
}

bool qel_UAlerts::CautionAlert(const qel_CString& text, bool yesNo)
{
    return CautionAlertInWindow(nullptr, text, yesNo);
}

bool qel_UAlerts::AskOkCancel(const qel_CString& text)
{
    return CautionAlert(text, false);
}

bool qel_UAlerts::AskForText(const qel_CString& prompt, qel_CString& text, int32_t maxBytes)
{
    // The overload with a window takes it as given, so the parent for null is looked up here.
    return AskForText(GetAlertParentWindow(nullptr), prompt, text, maxBytes);
}

bool qel_UAlerts::AskForText(qel_CHostWindow* window, const qel_CString& prompt, qel_CString& text, int32_t maxBytes)
{
    // A negative limit would turn into a huge size in the cast below and switch the cut off.
    const int32_t limit = maxBytes < 0 ? 0 : maxBytes;
    // The presenter edits a copy, so the caller's text stays as it was on Cancel or when the call
    // throws, even if the presenter has already written to its argument.
    qel_CString answer = text;
    if (!qel_MAlertPresenter::Get().AskForTextInWindow(window, prompt, answer, limit))
        return false;
    // Callers store the answer in fields of a fixed size; a presenter's own limit may count
    // characters rather than bytes.
    text = CutAtCharBoundary(answer, static_cast<size_t>(limit));
    return true;
}

bool qel_UAlerts::AskForTextFromList(qel_CHostWindow* window, int16_t listId, int32_t index, qel_CString& text,
                                     int32_t maxBytes)
{
    qel_CString prompt;
    LoadIndexedString(prompt, listId, index);
    // The parent is resolved at this point, unlike in the AskForText it calls, so a caller may
    // pass an inner window.
    return AskForText(GetAlertParentWindow(window), prompt, text, maxBytes);
}

bool qel_UAlerts::AskForTextFromList(int16_t listId, int32_t index, qel_CString& text, int32_t maxBytes)
{
    return AskForTextFromList(nullptr, listId, index, text, maxBytes);
}

bool qel_UAlerts::RunMessageDialog(qel_CHostWindow* window, const qel_CString& text)
{
    return qel_MAlertPresenter::Get().RunMessageDialogInWindow(window, text);
}

bool qel_UAlerts::RunMessageDialog(const qel_CString& text)
{
    return RunMessageDialog(GetAlertParentWindow(nullptr), text);
}

void qel_UAlerts::ShowNoteAlertFromList(int16_t listId, int32_t index)
{
    qel_CString text;
    LoadIndexedString(text, listId, index);
    ShowNoteAlert(text);
}

bool qel_UAlerts::AskOkCancelFromList(int16_t listId, int32_t index)
{
    qel_CString text;
    LoadIndexedString(text, listId, index);
    return AskOkCancel(text);
}

void qel_UAlerts::ShowNoteAlertFromResource(int32_t textId)
{
    // The temporary resource object lives until the whole statement ends, so its text stays usable
    // for as long as the alert is up.
    ShowNoteAlert(qel_CTextResource(textId).GetText());
}

void qel_UAlerts::ShowStopAlertFromResource(int32_t textId)
{
    ShowStopAlert(qel_CTextResource(textId).GetText());
}

qel_CString qel_UAlerts::GetStringWithoutAmpersands(int16_t listId, int32_t index)
{
    qel_CString text;
    LoadIndexedString(text, listId, index);
    // The remove call moves the kept characters forward and erase drops the leftover tail. Doubled
    // marks go too: "&Cut" gives "Cut" and "A && B" gives "A  B" with two spaces.
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    return text;
}

qel_CString qel_UAlerts::MakeErrorAlertText(int32_t textId, int32_t code)
{
    qel_CString text = qel_CTextResource(textId).GetText();
    if (text.empty()) {
        text = "An unknown error occurred!\nError Code: <1>";
    }
    ReplaceParamToken(text, 1, code);
    return text;
}

void qel_UAlerts::ShowErrorAlert(int32_t textId, int32_t code)
{
    ShowStopAlert(MakeErrorAlertText(textId, code));
}

void qel_UAlerts::ReportException(const std::exception_ptr& error) noexcept
{
    // These starting values serve every exception without a branch that changes them; a platform
    // error replaces only the code.
    int32_t textId = kErrorAlertText;
    int32_t code = 0;
    try {
        std::rethrow_exception(error);
    } catch (const qel_XErrorReport& report) {
        // Its message is the whole text for the user (a typed value the column refused,
        // say): shown as it stands, not as an error without a cause.
        try {
            ShowStopAlert(qel_CString(report.what()));
        } catch (...) {
        }
        // Returns at once so that the general error alert below does not follow the report's own
        // message.
        return;
    } catch (const std::bad_alloc&) {
        textId = kOutOfMemoryAlertText;
        code = kOutOfMemoryCode;
    } catch (const qel_XMemoryError&) {
        textId = kOutOfMemoryAlertText;
        code = kOutOfMemoryCode;
    } catch (const qel_XPlatformError& platformError) {
        code = platformError.GetCode();
    } catch (...) {
    }
    // The guard is the last place an error can be reported: an alert that fails itself
    // (out of memory while building the text) is dropped rather than thrown out of the loop.
    try {
        ShowErrorAlert(textId, code);
    } catch (...) {
    }
}
