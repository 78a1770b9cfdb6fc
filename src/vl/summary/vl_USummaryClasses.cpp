#include "vl_USummaryClasses.h"

#include "qel_UClassRegistry.h"
#include "vl_CBreakdownEntryEngine.h"
#include "vl_CCellAnalysisOrigin.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_CMeasuresAttributeList.h"

void vl_RegisterSummaryClasses()
{
    using qel_UClassRegistry::RegisterClassNode;

    RegisterClassNode(vl_CMeasuresAttributeList::ClassNode());
    RegisterClassNode(vl_CBreakdownEntryEngine::ClassNode());
    RegisterClassNode(vl_CMeasuresAnalysis::ClassNode());
    RegisterClassNode(vl_CCellAnalysisOrigin::ClassNode());
    // The first entry for an id wins, so a second call changes nothing.
    vl_CCollectionOriginArchiver::Instance().Register(vl_CCellAnalysisOrigin::kClassID,
                                                      &vl_CCellAnalysisOrigin::Create);
}
