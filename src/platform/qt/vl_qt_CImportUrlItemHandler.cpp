#include "vl_qt_CImportUrlItemHandler.h"

#include "bdl_COverlapFrameContainer.h"
#include "qel_CDequeSink.h"
#include "qel_CHttpDownloadTask.h"
#include "qel_CHttpRequest.h"
#include "qel_CTextResource.h"
#include "qel_CUndoHistory.h"
#include "qel_Exceptions.h"
#include "qel_UAlerts.h"
#include "qel_UParamTokens.h"
#include "vl_CCollectionFrame.h"
#include "vl_CNewComponentCreator.h"
#include "vl_CURL.h"
#include "vl_MCollectionImports.h"

#include <QProgressDialog>

#include <stdexcept>

namespace {
constexpr int32_t kCannotImportText = 21512;
constexpr int32_t kNotWellFormedText = 21530;
// How long a step lets the transfer run before it looks at the progress dialog again.
constexpr int32_t kProgressSliceMs = 50;
} // namespace

vl_qt_CImportUrlItemHandler::vl_qt_CImportUrlItemHandler(qel_MCommandOwner& document, bdl_COverlapFrameContainer& page,
                                                         vl_CNewComponentCreator& creator, QWidget* dialogParent,
                                                         std::string& rememberedLocation)
    : qel_CMenuItemHandler(kCommand), mDocument(document), mPage(page), mCreator(creator), mDialogParent(dialogParent),
      mRememberedLocation(rememberedLocation)
{
}

bool vl_qt_CImportUrlItemHandler::IsItemEnabled()
{
    return mPage.GetTarget() == nullptr;
}

bool vl_qt_CImportUrlItemHandler::DoCommand(const qel_CMenuEvent& /*event*/)
{
    qel_CString text(mRememberedLocation);
    if (qel_UAlerts::AskForTextFromList(kPromptList, kPromptItem, text, kMaxLocationBytes))
        ImportFromURL(vl_CURL(std::string(text)));
    return true;
}

bool vl_qt_CImportUrlItemHandler::ImportFromURL(const vl_CURL& url)
{
    mRememberedLocation = url.GetURLString();
    if (!url.IsValid()) {
        qel_UAlerts::ShowStopAlertFromResource(kNotWellFormedText);
        return false;
    }
    try {
        // Download first: a location that fails makes no collection at all.
        std::string bytes;
        if (!Download(url, bytes))
            return false;
        // Leaving the scope uncommitted undoes the new collection with everything else.
        qel_CCompoundCommandScope scope(mDocument.GetUndoHistory(), &mDocument);
        bdl_CComponent* component = mCreator.CreateCollection(qel_CPoint(0, 0), true);
        auto* frame = dynamic_cast<vl_CCollectionFrame*>(mPage.FindFrameOfComponent(component));
        if (frame == nullptr || frame->GetCollection() == nullptr)
            throw std::runtime_error("no collection to import into");
        if (!vl_MCollectionImports::Get().ImportText(*frame->GetCollection(), &mDocument, bytes))
            throw qel_XFormatError("the reply holds no importable data");
        scope.CommitUnnamed();
        return true;
    } catch (const std::exception&) {
        // The import boundary: whatever went wrong, the user hears which location failed.
        qel_CString text = qel_CTextResource(kCannotImportText).GetText();
        ReplaceParamToken(text, 1, qel_CString(url.GetURLString()));
        qel_UAlerts::ShowStopAlert(text);
        return false;
    }
}

bool vl_qt_CImportUrlItemHandler::Download(const vl_CURL& url, std::string& bytes)
{
    // The URL value has already escaped the path; the request takes its pieces as they are.
    const qel_CHttpRequest request(qel_SHttpURL::FromText(url.GetScheme() + "://" + url.GetResource()),
                                   qel_CHttpRequest::kGetMethod);
    qel_CDequeSink sink;
    qel_CHttpDownloadTask task(request, sink);

    QProgressDialog progress(QStringLiteral("Downloading from %1...").arg(QString::fromStdString(url.GetHost())),
                             QStringLiteral("Cancel"), 0, 0, mDialogParent);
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
    const auto body = sink.GetBytes();
    bytes.assign(body.begin(), body.end());
    return true;
}
