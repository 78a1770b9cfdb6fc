#include "qel_UAlerts.h"

#include "qel_CTextResource.h"
#include "qel_Exceptions.h"
#include "qel_UParamTokens.h"

#include <cstdio>
#include <new>
#include <utility>

namespace {

class CStandardErrorAlerts : public qel_MAlertPresenter {
public:
    void ShowAlert(qel_EAlertKind, const qel_CString& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
};

CStandardErrorAlerts sStandardError;
qel_MAlertPresenter* sPresenter = nullptr;

} // namespace

qel_MAlertPresenter& qel_MAlertPresenter::Get()
{
    return sPresenter != nullptr ? *sPresenter : sStandardError;
}

qel_MAlertPresenter* qel_MAlertPresenter::Install(qel_MAlertPresenter* presenter)
{
    return std::exchange(sPresenter, presenter);
}

void qel_UAlerts::ShowAlert(qel_EAlertKind kind, const qel_CString& text)
{
    qel_MAlertPresenter::Get().ShowAlert(kind, text);
}

void qel_UAlerts::ShowStopAlert(const qel_CString& text)
{
    ShowAlert(qel_EAlertKind::kStop, text);
}

void qel_UAlerts::ShowNoteAlert(const qel_CString& text)
{
    ShowAlert(qel_EAlertKind::kNote, text);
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
    int32_t textId = kErrorAlertText;
    int32_t code = 0;
    try {
        std::rethrow_exception(error);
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
