/*
 * Takes a number apart by copying its whole element and overwriting one half, so the other half
 * carries over.
 */
#include "vl_UUnitFunctions.h"

#include "vl_EngineConstants.h"
#include "vl_UArithmeticFunctions.h"

namespace vl_UUnitFunctions {

vl_SStackElement UnitOf(const vl_SStackElement* args, int32_t /*count*/)
{
    if (!args[0].mValue.IsNumeric())
        return vl_UArithmeticFunctions::NumberResult(kNaN4);
    // SetReal leaves the copied unit in place: 5 cm gives 1 cm.
    vl_SStackElement result = args[0];
    result.mValue.SetReal(1.0);
    return result;
}

vl_SStackElement Scalar(const vl_SStackElement* args, int32_t /*count*/)
{
    if (!args[0].mValue.IsNumeric())
        return vl_UArithmeticFunctions::NumberResult(kNaN4);
    // Unit 0 stands for no unit: 5 cm gives 5.
    vl_SStackElement result = args[0];
    result.mValue.SetUnit(0);
    return result;
}

} // namespace vl_UUnitFunctions
