#include "vl_qt_CImportTextItemHandler.h"

#include "vl_qt_CImportFileChooser.h"

#include "bdl_COverlapFrameContainer.h"
#include "qel_Exceptions.h"
#include "qel_UAlerts.h"
#include "qel_UParamTokens.h"
#include "qel_CTextResource.h"
#include "vl_CImportResults.h"
#include "vl_CNewComponentCreator.h"
#include "vl_CPasteTextOnPageHandler.h"
#include "vl_UCaseClipboard.h"
#include "vl_UCaseTextImport.h"

#include <QFile>
#include <QFileInfo>

#include <memory>
#include <string>

namespace {
constexpr int32_t kCannotImportText = 21512;
} // namespace

vl_qt_CImportTextItemHandler::vl_qt_CImportTextItemHandler(qel_MCommandOwner& document, bdl_COverlapFrameContainer& page,
                                                           vl_CNewComponentCreator& creator, QWidget* dialogParent)
    : qel_CMenuItemHandler(kCommand), mDocument(document), mPage(page), mCreator(creator), mDialogParent(dialogParent)
{
}

bool vl_qt_CImportTextItemHandler::IsItemEnabled()
{
    return mPage.GetTarget() == nullptr;
}

bool vl_qt_CImportTextItemHandler::DoCommand(const qel_CMenuEvent& /*event*/)
{
    QString path;
    if (vl_qt_CImportFileChooser::AskForImportFile(mDialogParent, path))
        ImportFile(path);
    return true;
}

bool vl_qt_CImportTextItemHandler::ImportFile(const QString& path)
{
    try {
        // Read and parse first: a file that fails makes no collection at all. The file's
        // bytes go once parsed, before the cases join the collection.
        auto results = std::make_unique<vl_CImportResults>();
        {
            QFile file(path);
            if (QFileInfo(path).size() > kMaxFileBytes)
                throw qel_XIOError("the file is larger than 256 MB");
            if (!file.open(QIODevice::ReadOnly))
                throw qel_XIOError(file.errorString().toStdString());
            const QByteArray bytes = file.readAll();
            vl_UCaseClipboard::ParseCaseText(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                                             *results);
        }
        vl_UCaseTextImport::NameAfterFile(*results, QFileInfo(path).absoluteFilePath().toStdString());
        // The collection, named after the file, and a table showing what arrived: one
        // undo step, placed where the page is seen.
        if (vl_UPageTextImport::ImportResults(&mDocument, mCreator.GetContainer(), &mPage, std::move(results),
                                              qel_CPoint(0, 0), true))
            return true;
    } catch (const std::exception&) {
        // The import boundary: whatever went wrong, the user hears which file failed.
    }
    qel_CString text = qel_CTextResource(kCannotImportText).GetText();
    ReplaceParamToken(text, 1, qel_CString(QFileInfo(path).fileName().toStdString()));
    qel_UAlerts::ShowStopAlert(text);
    return false;
}
