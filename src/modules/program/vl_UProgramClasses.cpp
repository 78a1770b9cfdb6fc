/*
 * Runs the start-up registration of the program's layers and modules from one constant table. The
 * routines pass nothing to each other directly: they meet in the registries and archivers that
 * earlier rows set up and later rows add to, so the order of the rows is the order of dependence.
 * The single public routine walks the table from top to bottom. Adding a layer takes its header,
 * and a row placed below everything it relies on.
 */
#include "vl_UProgramClasses.h"

#include "bdl_RegisterContainerClasses.h"
#include "exp_CExperimentModel.h"
#include "md_CIPUMSImportOrigin.h"
#include "qel_CMFSStyleIO.h"
#include "qel_CTreeViewApproxState.h"
#include "qel_UClassRegistry.h"
#include "qel_UTextClasses.h"
#include "vl_CCommentsPanelModel.h"
#include "vl_COriginPanelModel.h"
#include "vl_UAppClasses.h"
#include "vl_UAttributePanels.h"
#include "sy_USurveyRegistration.h"
#include "vl_UCollectionRegistration.h"
#include "vl_UDocumentFile.h"
#include "vl_UEngineRegistration.h"
#include "vl_UGraphClasses.h"
#include "vl_UImportModules.h"
#include "vl_UInspectorTableClasses.h"
#include "vl_UInspectorWindows.h"
#include "vl_UMeterClasses.h"
#include "vl_USimulationRegistration.h"
#include "vl_USliderClasses.h"
#include "vl_UStatTestClasses.h"
#include "vl_USummaryClasses.h"
#include "vl_UTableClasses.h"
#include "vl_UTextImporterRegistration.h"

namespace {

// One layer's start-up routine and why it stands where it does.
struct SLayerRegistration {
    // A plain function without arguments or result, so the table can hold free functions and
    // static members alike, as vl_UDocumentFile::RegisterDocumentTypes shows. A routine finds the
    // registries it needs by itself and returns nothing the loop could test.
    void (*registerLayer)();
    // Kept beside the routine so that a row that is moved takes its reason along and the reason
    // can be checked against the new place. The loop does not look at it, so rewording it changes
    // nothing at run time. It points to a string literal, which lasts for the whole run.
    const char* reason;
};

// The program's registration, in the order it must run. Every routine registers into the
// class registry and the archivers that the framework's core makes, and a layer's
// archivers exist before the layers above enter their classes in them; so the layers come
// bottom first, and a routine uses only what the routines before it registered. A new
// layer's routine goes in at its layer's place, with its reason.
constexpr SLayerRegistration kLayerRegistrations[] = {
    {qel_RegisterCoreClasses, "the class registry's nodes and the property archiver, which "
                              "every later routine enters classes into; before anything is read"},
    {qel_RegisterTextClasses, "the framework's table layers, font table records and nuggets, "
                              "with the nugget archiver"},
    {qel_RegisterMFSClasses, "the styled math text's 'MfsS' style stream, read inside texts"},
    {qel_RegisterUIClasses, "the streamed state of the framework's views, which frames hold"},
    {bdl_RegisterContainerClasses, "the frame archiver, the frame creators and the placeholders "
                                   "of unknown classes, after the framework and before any "
                                   "component enters its kind"},
    {vl_RegisterEngineClasses, "value cells, formulas, case data, functions and filter formulas, "
                               "which every component's content holds"},
    {vl_RegisterAppClasses, "the component, content and frame bases, the inspector states, the "
                            "icon registry as the document icon store and the global values' "
                            "lookup, after the engine"},
    {vl_RegisterCollectionLayer, "the document collections lookup that lookup functions reach, "
                                 "after the engine and before the first document opens"},
    {vl_RegisterSimulationLayer, "the sampler, scrambler and measures origins, their panels, "
                                 "animations and drops, and the box's derived-collection items, "
                                 "after the collection layer"},
    {vl_RegisterTableClasses, "the case table's model, layout and selections"},
    {vl_RegisterGraphClasses, "plots, expressions, the plain analysis engine and the graph "
                              "component, into the archivers of the layers below"},
    {vl_RegisterSummaryClasses, "the summary analysis and the cell-analysis origin, into the "
                                "collection-origin archiver, after the engine"},
    {vl_RegisterStatTestClasses, "every streamed test, estimate and model"},
    {vl_RegisterInspectorTableClasses, "the inspector tables' models and the inspected case"},
    {vl_RegisterInspectorLayer, "the inspector windows service the component bases reach"},
    {vl_RegisterOriginPanels, "the origin panel's creator, after the inspector layer"},
    {vl_RegisterCommentsPanel, "the Comments panel's creator, after the inspector layer"},
    {vl_RegisterAttributePanels, "the attribute panels' creators, before the first inspector opens"},
    {vl_RegisterSliderClasses, "value objects and sliders, into the component and frame archivers"},
    {vl_RegisterMeterClasses, "meters and their creation command, after the component bases' "
                              "new-component creator"},
    {vl_RegisterTextImporters, "the text importers into the case table's registries, after "
                               "the engine"},
    {vl_RegisterImportModuleClasses, "the import modules' origins and their interface"},
    {vl_UDocumentFile::RegisterDocumentTypes, "the program's and the sibling program's document "
                                              "types, which the file reader checks first"},
    {exp_RegisterExperimentClasses, "the experiment origin, its panel, Create Experiment and the "
                                    "meter drop, after the meters and the collection layer"},
    {sy_RegisterSurveyClasses, "the survey origin, its panel and its web-import creator, after "
                               "the import modules' web origin"},
    {md_RegisterMicrodataClasses, "the census microdata origin and its panel, after the import "
                                  "modules' origins"},
};

} // namespace

// Holds no flag of its own for a second call: every routine simply runs again, so a new routine
// must itself tolerate being repeated. An example of the order: sy_RegisterSurveyClasses builds on
// the web origin of the import modules, so its row has to stay below
// vl_RegisterImportModuleClasses.
void vl_RegisterProgramClasses()
{
    // Goes strictly in array order. An exception from one routine would end the loop and leave the
    // layers below that row unregistered, so nothing should be read from a document before this
    // has returned.
    for (const SLayerRegistration& layer : kLayerRegistrations)
        layer.registerLayer();
}
