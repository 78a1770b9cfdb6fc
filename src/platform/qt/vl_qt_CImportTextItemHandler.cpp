#include "vl_qt_CImportTextItemHandler.h"

#include "vl_UResourceIDs.h"
#include "vl_qt_CImportFileChooser.h"

#include "bdl_CComponentContainer.h"
#include "bdl_COverlapFrameContainer.h"
#include "qel_CUndoHistory.h"
#include "qel_Exceptions.h"
#include "qel_UAlerts.h"
#include "qel_UParamTokens.h"
#include "qel_CTextResource.h"
#include "vl_CChangeCollOriginCmd.h"
#include "vl_CCollectionComponent.h"
#include "vl_CImportResults.h"
#include "vl_CNewComponentCreator.h"
#include "vl_CPasteTextOnPageHandler.h"
#include "vl_CTextFileImportOrigin.h"
#include "vl_UCaseClipboard.h"
#include "vl_UCaseTextImport.h"

#include <QFile>
#include <QFileInfo>

#include <memory>
#include <set>
#include <string>

namespace {
constexpr int32_t kCannotImportText = vl_UResourceIDs::kCannotImportText;
constexpr qel_FourCC kOriginPanel = qel_FourChar("OrPn");

// The collection components of the container.
std::set<const bdl_CComponent*> Collections(const bdl_CComponentContainer& container)
{
    std::set<const bdl_CComponent*> found;
    for (const bdl_CComponent* c = container.GetFirstComponent(); c != nullptr; c = container.GetNextComponent(c))
        if (dynamic_cast<const vl_CCollectionComponent*>(c) != nullptr)
            found.insert(c);
    return found;
}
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
        const std::string absolute = QFileInfo(path).absoluteFilePath().toStdString();
        vl_UCaseTextImport::NameAfterFile(*results, absolute);
        // The collection, named after the file, and a table showing what arrived, and the
        // file as the collection's origin (to import it again from its panel): one undo
        // step, placed where the page is seen.
        bdl_CComponentContainer* container = mCreator.GetContainer();
        const std::set<const bdl_CComponent*> before =
            container != nullptr ? Collections(*container) : std::set<const bdl_CComponent*>();
        qel_CCompoundCommandScope scope(mDocument.GetUndoHistory(), &mDocument);
        if (vl_UPageTextImport::ImportResults(&mDocument, container, &mPage, std::move(results), qel_CPoint(0, 0),
                                              true)) {
            for (const bdl_CComponent* made : Collections(*container)) {
                if (before.count(made) != 0)
                    continue;
                (new vl_CChangeCollOriginCmd(&mDocument, bdl_CComponentReference(const_cast<bdl_CComponent*>(made)),
                                             std::make_unique<vl_CTextFileImportOrigin>(nullptr, qel_CString(absolute)),
                                             kOriginPanel))
                    ->Do(true);
            }
            scope.CommitUnnamed();
            return true;
        }
    } catch (const std::exception&) {
        // The import boundary: whatever went wrong, the user hears which file failed.
    }
    qel_CString text = qel_CTextResource(kCannotImportText).GetText();
    ReplaceParamToken(text, 1, qel_CString(QFileInfo(path).fileName().toStdString()));
    qel_UAlerts::ShowStopAlert(text);
    return false;
}
