#include "vl_qt_CImportTextItemHandler.h"

#include "vl_qt_CImportFileChooser.h"

#include "bdl_CComponentFrame.h"
#include "bdl_COverlapFrameContainer.h"
#include "qel_CUndoHistory.h"
#include "qel_Exceptions.h"
#include "qel_UAlerts.h"
#include "qel_UParamTokens.h"
#include "qel_CTextResource.h"
#include "vl_CChangeCollOriginCmd.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionFrame.h"
#include "vl_CImportCasesCommand.h"
#include "vl_CImportResults.h"
#include "vl_CNewComponentCreator.h"
#include "vl_CTextFileImportOrigin.h"
#include "vl_UCaseClipboard.h"

#include <QFile>
#include <QFileInfo>

#include <memory>
#include <stdexcept>
#include <string>

namespace {
constexpr int32_t kCannotImportText = 21512;
constexpr qel_FourCC kOriginPanel = qel_FourChar("OrPn");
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
        // Leaving the scope uncommitted undoes the new collection with everything else.
        qel_CCompoundCommandScope scope(mDocument.GetUndoHistory(), &mDocument);
        bdl_CComponent* component = mCreator.CreateCollection(qel_CPoint(0, 0), true);
        auto* frame = dynamic_cast<vl_CCollectionFrame*>(mPage.FindFrameOfComponent(component));
        if (frame == nullptr || frame->GetCollection() == nullptr)
            throw std::runtime_error("no collection to import into");
        auto* import = new vl_CImportCasesCommand(&mDocument, *frame->GetCollection(), std::move(results), true);
        if (frame->GetCollectionContent() != nullptr)
            import->SetAppearances(&frame->GetCollectionContent()->GetAppearances());
        import->Do(true);
        // The collection remembers the file, to import it again, in the same undo step.
        (new vl_CChangeCollOriginCmd(&mDocument, bdl_CComponentReference(component),
                                     std::make_unique<vl_CTextFileImportOrigin>(
                                         nullptr, qel_CString(QFileInfo(path).absoluteFilePath().toStdString())),
                                     kOriginPanel))
            ->Do(true);
        scope.CommitUnnamed();
        return true;
    } catch (const std::exception&) {
        // The import boundary: whatever went wrong, the user hears which file failed.
        qel_CString text = qel_CTextResource(kCannotImportText).GetText();
        ReplaceParamToken(text, 1, qel_CString(QFileInfo(path).fileName().toStdString()));
        qel_UAlerts::ShowStopAlert(text);
        return false;
    }
}
