/*
 * Brings up the simulation layer by calling each part's own registration function in turn, then
 * hands the collection menu handler the function that installs the derived-collection items.
 */
#include "vl_USimulationRegistration.h"

#include "vl_CCollectionMenuHandler.h"
#include "vl_CDerivedCollectionCmd.h"
#include "vl_CDerivedCollectionHandler.h"
#include "vl_CSimAnimController.h"
#include "vl_CSimulationModel.h"
#include "vl_CSimulationPanelView.h"

void vl_RegisterSimulationLayer()
{
    vl_RegisterDerivedCollectionDropHandlers();
    vl_RegisterSimulationClasses();
    vl_RegisterSimulationPanels();
    vl_RegisterSimulationAnimations();
    vl_CCollectionMenuHandler::SetItemsInstaller(&vl_CDerivedCollectionHandler::InstallItems);
}
