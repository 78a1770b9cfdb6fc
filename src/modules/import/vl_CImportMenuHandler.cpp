/*
 * Puts the scanned modules' items into the menu and turns the choice of one into a new collection
 * with that module's origin. UpdateMenus has the registry scan and number the modules, and
 * ObeyCommand later finds the chosen module by that number. ObeyCommand first runs checks that
 * leave the document untouched, then makes its changes inside one compound scope.
 */
#include "vl_CImportMenuHandler.h"

#include "bdl_CComponent.h"
#include "bdl_COverlapFrameContainer.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "qel_CUndoHistory.h"
#include "vl_CChangeCollOriginCmd.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CImportModuleRegistry.h"
#include "vl_CNewComponentCreator.h"
#include "vl_CStdImportOrigin.h"
#include "vl_MSimulationRunUI.h"
#include "vl_UResourceIDs.h"

#include <system_error>

namespace {
constexpr qel_FourCC kOriginPanel = qel_FourChar("OrPn");
constexpr int16_t kUndoTexts = vl_UResourceIDs::kCaseUndoList;
constexpr int32_t kUndoImportItem = 0;
constexpr int32_t kRedoImportItem = 1;
} // namespace

vl_CImportMenuHandler::vl_CImportMenuHandler(qel_MCommandOwner& document, bdl_COverlapFrameContainer& page,
                                             vl_CNewComponentCreator& creator, vl_CImportModuleRegistry& registry)
    : mDocument(document), mPage(page), mCreator(creator), mRegistry(registry)
{
}

bool vl_CImportMenuHandler::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    if (menuBar == nullptr)
        return false;
    // The scan also numbers the modules, so it has to come first: AddModuleMenuItems passes over a
    // module whose command is still 0.
    mRegistry.ScanOnce();
    int32_t index = 0;
    if (qel_CMenu* menu = menuBar->FindCommand(kImportURLCommand, index))
        mRegistry.AddModuleMenuItems(*menu, index);
    if (update) {
        const bool enabled = mPage.GetTarget() == nullptr;
        for (const auto& [identifier, module] : mRegistry.GetModules())
            if (module.command != 0)
                menuBar->EnableCommand(module.command, enabled);
    }
    return false;
}

bool vl_CImportMenuHandler::ObeyCommand(const qel_CMenuEvent& event)
{
    const vl_SImportModule* module = mRegistry.FindModuleByCommand(event.GetCommand());
    if (module == nullptr)
        return false;
    // Answers true although nothing is done, since the command is a module's and no other handler
    // should take it. The test is the one UpdateMenus enables the items by.
    if (mPage.GetTarget() != nullptr)
        return true;
    std::error_code error;
    if (!std::filesystem::is_regular_file(module->file, error)) {
        vl_CImportModuleRegistry::ReportMissingModuleFile(module->file);
        return true;
    }
    std::unique_ptr<vl_CCollectionOrigin> made = vl_CCollectionOriginArchiver::Instance().CreateObject(module->originClass);
    // The type is tested while made still owns the object, so an origin of another class is
    // deleted on return. After the test, release and the static cast hand the same object over
    // without a second owner.
    if (dynamic_cast<vl_CConfigurationOrigin*>(made.get()) == nullptr)
        return true;
    std::unique_ptr<vl_CConfigurationOrigin> origin(static_cast<vl_CConfigurationOrigin*>(made.release()));

    // Leaving the scope uncommitted takes the new collection back with everything else.
    qel_CCompoundCommandScope scope(mDocument.GetUndoHistory(), &mDocument);
    auto* component = dynamic_cast<vl_CCollectionComponent*>(mCreator.CreateCollection(qel_CPoint(0, 0), true));
    if (component == nullptr || component->GetCollectionContent() == nullptr)
        return true;
    origin->AttachToCollection(&component->GetCollectionContent()->GetCollection());
    origin->SetOriginType(module->originType);
    // The origin gets the bare file name: for a description at modules/census.xml it is
    // "census.xml".
    origin->SetConfigurationFile(qel_CString(module->file.filename().string()));
    const bdl_CComponentReference reference(component);
    (new vl_CChangeCollOriginCmd(&mDocument, reference, std::move(origin), kOriginPanel))->Do(true);
    scope.Commit(kUndoTexts, kUndoImportItem, kRedoImportItem);
    vl_MSimulationRunUI::Get().PostOpenInspector(reference);
    return true;
}
