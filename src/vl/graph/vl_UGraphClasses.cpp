/*
 * Registers the graph classes in two separate places: their class nodes with the class registry,
 * and creator functions for the concrete axes with the axis archiver. A new axis class that is to
 * be created through the archiver needs an entry in both.
 */
#include "vl_UGraphClasses.h"

#include "qel_LArchiver.h"
#include "qel_UClassRegistry.h"
#include "vl_CAxis.h"
#include "vl_CAttributePlacement.h"
#include "vl_CAxisCoordination.h"
#include "vl_CAxisList.h"
#include "vl_CAxisSynchronizer.h"
#include "vl_CCellAxis.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CFormulaPair.h"
#include "vl_CFormulaSet.h"
#include "vl_CGraphSpec.h"
#include "vl_CNullAxis.h"
#include "vl_CProportionalAxis.h"

void vl_RegisterGraphClasses()
{
    using qel_UClassRegistry::RegisterClassNode;

    RegisterClassNode(vl_CAxis::ClassNode());
    RegisterClassNode(vl_CCellAxis::ClassNode());
    RegisterClassNode(vl_CCellLinearAxis::ClassNode());
    RegisterClassNode(vl_CNullAxis::ClassNode());
    RegisterClassNode(vl_CProportionalAxis::ClassNode());
    RegisterClassNode(vl_CAxisList::ClassNode());
    RegisterClassNode(vl_CFormulaPair::ClassNode());
    RegisterClassNode(vl_CAttributePlacement::ClassNode());
    RegisterClassNode(vl_CFormulaSet::ClassNode());
    RegisterClassNode(vl_CGraphSpec::ClassNode());
    RegisterClassNode(vl_CAxisSynchronizer::ClassNode());
    RegisterClassNode(vl_CAxisCoordination::ClassNode());

    // The archiver maps a class ID to a creator. vl_CAxis has a class node above but no creator
    // here.
    vl_CAxisArchiver::Register(vl_CCellAxis::kClassID, &vl_CCellAxis::Create);
    vl_CAxisArchiver::Register(vl_CCellLinearAxis::kClassID, &vl_CCellLinearAxis::Create);
    vl_CAxisArchiver::Register(vl_CNullAxis::kClassID, &vl_CNullAxis::Create);
    // The fallback ID shares the null axis's creator, so it too yields a vl_CNullAxis.
    vl_CAxisArchiver::Register(qel_LArchiver<vl_CAxis>::kFallbackID, &vl_CNullAxis::Create);
    vl_CAxisArchiver::Register(vl_CProportionalAxis::kClassID, &vl_CProportionalAxis::Create);
}
