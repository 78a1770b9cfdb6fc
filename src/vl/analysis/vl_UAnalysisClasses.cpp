#include "vl_UAnalysisClasses.h"

#include "qel_UClassRegistry.h"
#include "vl_CAnalysisEngine.h"

void vl_RegisterAnalysisClasses()
{
    using qel_UClassRegistry::RegisterClassNode;

    RegisterClassNode(vl_CAnalysisEngine::ClassNode());
}
