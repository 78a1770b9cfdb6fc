/*
 * Assembles the menu handlers of a collection frame in its constructor and leaves the obeying of
 * commands to them. Handlers are adopted in a fixed order, with a replaceable installer function
 * adding further items in the middle. What remains here is the state of the import submenu, which
 * follows the collection's value lock.
 */
#include "vl_CCollectionMenuHandler.h"

#include "bdl_CComponent.h"
#include "qel_CMenuBar.h"
#include "vl_CCollection.h"
#include "vl_CCollectionAppearances.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionFrame.h"
#include "vl_CEngineContent.h"
#include "vl_CExportCollectionHandler.h"
#include "vl_CImportCollectionFileHandler.h"
#include "vl_CImportInternetFileHandler.h"
#include "vl_CInspectItemHandler.h"
#include "vl_CPasteCaseIconHandler.h"
#include "vl_CRevertCollectionHandler.h"
#include "vl_CStackAttributesHandler.h"

#include <memory>

namespace {

// Shared by all frames and read only while a menu handler is being constructed. It has to be set
// before the first frame needs the items; setting it later does not reach handlers that already
// exist.
vl_CCollectionMenuHandler::ItemsInstaller sItemsInstaller = nullptr;

} // namespace

void vl_CCollectionMenuHandler::SetItemsInstaller(ItemsInstaller installer) { sItemsInstaller = installer; }

vl_CCollectionMenuHandler::vl_CCollectionMenuHandler(vl_CCollectionFrame& frame) : mFrame(frame)
{
    // Content and component are both dereferenced below, so without either one no handler is
    // adopted. UpdateMenus still works then, as it asks the frame for the collection itself.
    vl_CCollectionContent* content = frame.GetCollectionContent();
    bdl_CComponent* component = frame.GetComponent();
    if (content == nullptr || component == nullptr)
        return;
    std::unique_ptr<qel_MEventHandler> importer = std::make_unique<vl_CImportCollectionFileHandler>(frame);
    AdoptHandler(importer);
    std::unique_ptr<qel_MEventHandler> exporter = std::make_unique<vl_CExportCollectionHandler>(frame);
    AdoptHandler(exporter);
    std::unique_ptr<qel_MEventHandler> revert = std::make_unique<vl_CRevertCollectionHandler>(frame);
    AdoptHandler(revert);
    // A component without an owner gives the icon owner number 0.
    const uint32_t iconOwner = component->GetOwner() != nullptr ? component->GetOwner()->GetOwnerID() : 0;
    std::unique_ptr<qel_MEventHandler> paste = std::make_unique<vl_CPasteCaseIconHandler>(
        nullptr, component, content->GetCollection(), content->GetAppearances(), iconOwner);
    AdoptHandler(paste);
    // The installed items come after import, export, revert and paste and before the stack,
    // internet import and inspect handlers. Without an installer these simply follow one another.
    if (sItemsInstaller != nullptr)
        sItemsInstaller(frame, *this);
    std::unique_ptr<qel_MEventHandler> stack = std::make_unique<vl_CStackAttributesHandler>(frame);
    AdoptHandler(stack);
    std::unique_ptr<qel_MEventHandler> web = std::make_unique<vl_CImportInternetFileHandler>(frame);
    AdoptHandler(web);
    std::unique_ptr<qel_MEventHandler> inspect = std::make_unique<vl_CInspectCollectionObjectHandler>(
        nullptr, frame.GetCommandOwner(), vl_CContent::GetReferencedCaseDataNode(bdl_CComponentReference(component)),
        component);
    AdoptHandler(inspect);
}

bool vl_CCollectionMenuHandler::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    if (!update || menuBar == nullptr)
        return false;
    // Asked of the frame on each update, so the submenu follows a collection that is replaced,
    // locked or unlocked later. No collection disables it.
    const vl_CCollection* collection = mFrame.GetCollection();
    menuBar->EnableCommand(kImportSubmenu,
                           collection != nullptr && !collection->IsLocked(vl_CCollection::kLockValuesFlag));
    return false;
}

// Answers false for every command, since the handlers adopted in the constructor are the ones that
// carry commands out.
bool vl_CCollectionMenuHandler::ObeyCommand(const qel_CMenuEvent& /*event*/) { return false; }
