/*
 * Runs the engine's registrations in a fixed sequence, then installs the filter formula factory
 * and the algebra commands.
 */
#include "vl_UEngineRegistration.h"

#include "vl_CCaseDataFilter.h"
#include "vl_CFilterFormula.h"
#include "vl_MEAlgebra.h"
#include "vl_UAnalysisClasses.h"
#include "vl_UAttributeProperties.h"
#include "vl_UBuiltinFunctions.h"
#include "vl_UDataClasses.h"
#include "vl_UEvaluatorClasses.h"
#include "vl_UFormulaClasses.h"

namespace {

// The formulas of case-data filters, over the formula engine; installed for the program's
// lifetime.
class CFilterFormulas : public vl_MFilterFormulaFactory {
public:
    std::unique_ptr<vl_MFilterFormula> MakeFilterFormula() override { return vl_CFilterFormula::Create(); }
};

} // namespace

void vl_RegisterEngineClasses()
{
    vl_UAttributeProperties::RegisterPropertyTypes();
    vl_RegisterDataClasses();
    vl_RegisterEvaluatorClasses();
    vl_RegisterAnalysisClasses();
    vl_RegisterFormulaFunctions();
    vl_RegisterFormulaClasses();
    // Static because Install is handed its address: a plain local would be gone once this function
    // returns. Later calls pass the same object again.
    static CFilterFormulas filterFormulas;
    vl_MFilterFormulaFactory::Install(&filterFormulas);
    MEAlgebraCommands::Install(&MEAlgebra());
}
