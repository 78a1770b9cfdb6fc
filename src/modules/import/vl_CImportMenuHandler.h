// vl_CImportMenuHandler: the File menu's import modules: their items after Import From
// URL, and a new collection with a module's origin for the one chosen.
#pragma once

#include "qel_CMenuHandler.h"
#include "vl_UCommands.h"

#include <cstdint>

class bdl_COverlapFrameContainer;
class qel_MCommandOwner;
class vl_CImportModuleRegistry;
class vl_CNewComponentCreator;

// On every menu update the registry is scanned (once) and the items of its modules are
// put after the menu's Import From URL item; they are enabled while nothing on the page is
// active. Choosing one makes, in one undo step ("Undo Import"), a new collection on the
// page whose origin is the module's (made by the origin archiver from the module's class
// id and given the description's name, which loads the module), and then opens the
// collection's inspector, where the module's panel shows. A description that has gone
// since the scan is said (vl_CImportModuleRegistry::ReportMissingModuleFile); nothing is
// contacted. The objects given are borrowed and outlive the handler. Main thread.
class vl_CImportMenuHandler : public qel_CMenuHandler {
public:
    // The item after which the module items stand.
    static constexpr int32_t kImportURLCommand = vl_UCommands::kImportURL;

    vl_CImportMenuHandler(qel_MCommandOwner& document, bdl_COverlapFrameContainer& page,
                          vl_CNewComponentCreator& creator, vl_CImportModuleRegistry& registry);

    // Answers false, so that the other handlers still see the update.
    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    // False for a command that is not a module's.
    bool ObeyCommand(const qel_CMenuEvent& event) override;

private:
    qel_MCommandOwner& mDocument;
    bdl_COverlapFrameContainer& mPage;
    vl_CNewComponentCreator& mCreator;
    vl_CImportModuleRegistry& mRegistry;
};
