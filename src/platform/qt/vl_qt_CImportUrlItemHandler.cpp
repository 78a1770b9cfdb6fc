#include "vl_qt_CImportUrlItemHandler.h"

#include "CHelpPages.h"
#include "bdl_COverlapFrameContainer.h"
#include "qel_CTextResource.h"
#include "qel_CUndoHistory.h"
#include "qel_Exceptions.h"
#include "qel_UAlerts.h"
#include "qel_UParamTokens.h"
#include "vl_CChangeCollOriginCmd.h"
#include "vl_CCollectionFrame.h"
#include "vl_CCollection.h"
#include "vl_CInternetImportOrigin.h"
#include "vl_CNewComponentCreator.h"
#include "vl_CURL.h"
#include "vl_MCollectionImports.h"
#include "vl_UResourceIDs.h"
#include "vl_qt_CWebImports.h"

#include <memory>
#include <stdexcept>

namespace {
constexpr int32_t kCannotImportText = vl_UResourceIDs::kCannotImportText;
constexpr int32_t kNotWellFormedText = vl_UResourceIDs::kNotWellFormedText;
constexpr qel_FourCC kOriginPanel = qel_FourChar("OrPn");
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
    // The prompt and the download's progress window open the import page at F1.
    const CHelpPages::StDialogPage help(CHelpPages::kImport);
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
        if (!vl_qt_CWebImports::Download(url, bytes, mDialogParent))
            return false;
        // Leaving the scope uncommitted undoes the new collection with everything else.
        qel_CCompoundCommandScope scope(mDocument.GetUndoHistory(), &mDocument);
        bdl_CComponent* component = mCreator.CreateCollection(qel_CPoint(0, 0), true);
        auto* frame = dynamic_cast<vl_CCollectionFrame*>(mPage.FindFrameOfComponent(component));
        if (frame == nullptr || frame->GetCollection() == nullptr)
            throw std::runtime_error("no collection to import into");
        if (!vl_MCollectionImports::Get().ImportText(*frame->GetCollection(), &mDocument, bytes))
            throw qel_XFormatError("the reply holds no importable data");
        // The collection remembers where its cases came from, in the same undo step; a
        // survey's page makes it a survey.
        std::unique_ptr<vl_CCollectionOrigin> origin =
            vl_CInternetImportOrigin::MakeImportedOrigin(&mDocument, frame->GetCollection(), url);
        const qel_FourCC panel = origin->HasPanels() ? origin->GetPanelViewID() : kOriginPanel;
        (new vl_CChangeCollOriginCmd(&mDocument, bdl_CComponentReference(component), std::move(origin), panel))
            ->Do(true);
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
