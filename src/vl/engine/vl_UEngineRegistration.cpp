#include "vl_UEngineRegistration.h"

#include "vl_CCaseDataFilter.h"
#include "vl_CFilterFormula.h"
#include "vl_UAnalysisClasses.h"
#include "vl_UAttributeProperties.h"
#include "vl_UBuiltinFunctions.h"
#include "vl_UDataClasses.h"
#include "vl_UFormulaClasses.h"

void vl_RegisterEngineClasses()
{
    vl_UAttributeProperties::RegisterPropertyTypes();
    vl_RegisterDataClasses();
    vl_RegisterAnalysisClasses();
    vl_RegisterFormulaFunctions();
    vl_RegisterFormulaClasses();
    vl_CCaseDataFilter::SetFormulaFactory(&vl_CFilterFormula::Create);
}
