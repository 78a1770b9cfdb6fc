#include "vl_qt_CWebImports.h"

#include "qel_CHttpDownloadTask.h"
#include "qel_CHttpRequest.h"
#include "qel_CStringSink.h"
#include "qel_CTextResource.h"
#include "qel_Exceptions.h"
#include "qel_UAlerts.h"
#include "qel_UParamTokens.h"
#include "vl_CURL.h"
#include "vl_MCollectionImports.h"
#include "vl_UResourceIDs.h"

#include <QApplication>
#include <QProgressDialog>

#include <exception>

namespace {
constexpr int32_t kCannotImportText = vl_UResourceIDs::kCannotImportText;
// How long a step lets the transfer run before it looks at the progress dialog again.
constexpr int32_t kProgressSliceMs = 50;
} // namespace

bool vl_qt_CWebImports::ImportFromAddress(vl_CCollection& collection, qel_MCommandOwner* owner,
                                          const std::string& address, bool replaceExisting)
{
    const vl_CURL url(address);
    try {
        std::string bytes;
        if (!Download(url, bytes, QApplication::activeWindow()))
            return false;
        vl_MCollectionImports& imports = vl_MCollectionImports::Get();
        if (replaceExisting ? imports.ReplaceCasesWithText(collection, owner, bytes)
                            : imports.ImportText(collection, owner, bytes))
            return true;
    } catch (const std::exception&) {
        // The import boundary: the alert below says which address failed.
    }
    qel_CString text = qel_CTextResource(kCannotImportText).GetText();
    ReplaceParamToken(text, 1, qel_CString(url.IsValid() ? url.GetURLString() : address));
    qel_UAlerts::ShowStopAlert(text);
    return false;
}

bool vl_qt_CWebImports::Download(const vl_CURL& url, std::string& bytes, QWidget* parent)
{
    // The URL value has already escaped the path; the request takes its pieces as they are.
    const qel_CHttpRequest request(qel_SHttpURL::FromText(url.GetScheme() + "://" + url.GetResource()),
                                   qel_CHttpRequest::kGetMethod);
    return Download(request, bytes, parent, qel_SHttpTransfer::kDefaultSizeCap, true, nullptr);
}

bool vl_qt_CWebImports::Download(const qel_CHttpRequest& request, std::string& bytes, QWidget* parent,
                                 int64_t maxBytes, bool followRedirects, int32_t* status)
{
    // The body is collected once, in room taken for its announced length, and handed over
    // without a copy.
    qel_CStringSink sink;
    qel_CHttpDownloadTask task(request, sink);
    task.SetSizeCap(maxBytes);
    task.SetFollowRedirects(followRedirects);
    qel_SHttpURL url;
    request.GetURL(url);

    QProgressDialog progress(QStringLiteral("Downloading from %1...").arg(QString::fromStdString(url.host)),
                             QStringLiteral("Cancel"), 0, 0, parent);
    progress.setObjectName(QString::fromLatin1(kProgressDialogName));
    progress.setWindowTitle(QStringLiteral("Import From URL"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(500);
    while (task.IsRunning()) {
        task.Step();
        if (!task.IsRunning())
            break;
        // The bar counts kilobytes so that a long reply stays inside the dialog's int range.
        const int64_t expected = task.GetExpectedCount();
        if (expected > 0) {
            progress.setMaximum(static_cast<int>(expected / 1024 + 1));
            progress.setValue(static_cast<int>(task.GetReceivedCount() / 1024));
        }
        if (progress.wasCanceled()) {
            task.Cancel();
            break;
        }
        // The transfer runs, and the dialog answers its button, while the task waits.
        task.WaitForChange(kProgressSliceMs);
    }
    if (task.GetStatus() == qel_CTask::kCancelled)
        return false;
    if (task.GetStatus() == qel_CTask::kFailed)
        std::rethrow_exception(task.GetError());
    bytes = sink.TakeText();
    if (status != nullptr)
        *status = task.GetHttpStatus();
    return true;
}
