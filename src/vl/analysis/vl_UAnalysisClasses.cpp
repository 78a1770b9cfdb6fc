#include "vl_UAnalysisClasses.h"

#include "qel_UClassRegistry.h"
#include "vl_CAnalysisEngine.h"
#include "vl_CNominalAnalysisEngine.h"

void vl_RegisterAnalysisClasses()
{
    using qel_UClassRegistry::RegisterClassNode;

    RegisterClassNode(vl_CAnalysisEngine::ClassNode());
    RegisterClassNode(vl_CNominalAnalysisEngine::ClassNode());
    vl_CAnalysisEngineArchiver::Register(vl_CNominalAnalysisEngine::kClassID, &vl_CNominalAnalysisEngine::Create);
}
