#include "vl_USummaryClasses.h"

#include "qel_UClassRegistry.h"
#include "vl_CBreakdownEntryEngine.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_CMeasuresAttributeList.h"

void vl_RegisterSummaryClasses()
{
    using qel_UClassRegistry::RegisterClassNode;

    RegisterClassNode(vl_CMeasuresAttributeList::ClassNode());
    RegisterClassNode(vl_CBreakdownEntryEngine::ClassNode());
    RegisterClassNode(vl_CMeasuresAnalysis::ClassNode());
}
