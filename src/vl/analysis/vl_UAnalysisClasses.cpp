/*
 * Registers the analysis engines in two groups: bases get only a class node, while archived
 * engines go through a template that also hands their creator to the archiver.
 */
#include "vl_UAnalysisClasses.h"

#include "qel_UClassRegistry.h"
#include "vl_CAnalysisEngine.h"
#include "vl_CBivariateAE.h"
#include "vl_CBreakdownAnalysisEngine.h"
#include "vl_CCellAnalysisEngine.h"
#include "vl_CDescAnalysisEngine.h"
#include "vl_CDistributionAE.h"
#include "vl_CFreqDistAnalysisEngine.h"
#include "vl_CMultivariateAE.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_CNtigramAnalysisEngine.h"
#include "vl_CPercentAnalysisEngine.h"

namespace {

// An archived engine class: its node, and its creator under its class id.
template <class E>
void RegisterArchivedEngine()
{
    // E must supply a static ClassNode, a kClassID and a Create that the archiver accepts as a
    // creator; a class lacking one fails to compile when it is listed below.
    qel_UClassRegistry::RegisterClassNode(E::ClassNode());
    vl_CAnalysisEngineArchiver::Register(E::kClassID, &E::Create);
}

} // namespace

void vl_RegisterAnalysisClasses()
{
    using qel_UClassRegistry::RegisterClassNode;

    // Bases that are never archived by themselves.
    RegisterClassNode(vl_CAnalysisEngine::ClassNode());
    RegisterClassNode(vl_CCellAnalysisEngine::ClassNode());
    RegisterClassNode(vl_CDistributionAE::ClassNode());

    // Moving a class from this list to the plain node registrations above would leave the archiver
    // without the creator it gets here.
    RegisterArchivedEngine<vl_CNominalAnalysisEngine>();
    RegisterArchivedEngine<vl_CUnivariateAE>();
    RegisterArchivedEngine<vl_CPercentAnalysisEngine>();
    RegisterArchivedEngine<vl_CDescAnalysisEngine>();
    RegisterArchivedEngine<vl_CMultivariateAE>();
    RegisterArchivedEngine<vl_CFreqDistAnalysisEngine>();
    RegisterArchivedEngine<vl_CNtigramAnalysisEngine>();
    RegisterArchivedEngine<vl_CBivariateAE>();
    RegisterArchivedEngine<vl_CBreakdownAnalysisEngine>();
}
