/*
 * Registers the program's classes by calling the libraries' own registration functions in a fixed
 * sequence, from the core, text and interface classes through the engine and collections to
 * panels, importers and document types. It holds no state and no guard of its own, so a second
 * call runs the whole sequence again and what that does rests with the functions called.
 */
#include "vl_UProgramClasses.h"

#include "bdl_RegisterContainerClasses.h"
#include "qel_CMFSStyleIO.h"
#include "qel_CTreeViewApproxState.h"
#include "qel_UClassRegistry.h"
#include "qel_UTextClasses.h"
#include "vl_CCommentsPanelModel.h"
#include "vl_COriginPanelModel.h"
#include "vl_UAppClasses.h"
#include "vl_UAttributePanels.h"
#include "vl_UCollectionRegistration.h"
#include "vl_UDocumentFile.h"
#include "vl_UEngineRegistration.h"
#include "vl_UGraphClasses.h"
#include "vl_UInspectorTableClasses.h"
#include "vl_UInspectorWindows.h"
#include "vl_UMeterClasses.h"
#include "vl_USliderClasses.h"
#include "vl_UStatTestClasses.h"
#include "vl_USummaryClasses.h"
#include "vl_UTableClasses.h"
#include "vl_UTextImporterRegistration.h"

void vl_RegisterProgramClasses()
{
    qel_RegisterCoreClasses();
    qel_RegisterTextClasses();
    qel_RegisterMFSClasses();
    qel_RegisterUIClasses();
    bdl_RegisterContainerClasses();
    vl_RegisterEngineClasses();
    vl_RegisterAppClasses();
    vl_RegisterCollectionLayer();
    vl_RegisterTableClasses();
    vl_RegisterGraphClasses();
    vl_RegisterSummaryClasses();
    vl_RegisterStatTestClasses();
    vl_RegisterInspectorTableClasses();
    vl_RegisterInspectorLayer();
    vl_RegisterOriginPanels();
    vl_RegisterCommentsPanel();
    vl_RegisterAttributePanels();
    vl_RegisterSliderClasses();
    vl_RegisterMeterClasses();
    // Has to stay after vl_RegisterEngineClasses, which this registration requires to have run.
    vl_RegisterTextImporters();
    vl_UDocumentFile::RegisterDocumentTypes();
}
