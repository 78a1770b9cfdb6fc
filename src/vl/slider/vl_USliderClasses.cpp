#include "vl_USliderClasses.h"

#include "qel_UClassRegistry.h"
#include "vl_CSliderModel.h"
#include "vl_CValueObjectModel.h"

void vl_RegisterSliderClasses()
{
    using qel_UClassRegistry::RegisterClassNode;

    RegisterClassNode(vl_CValueObjectModel::ClassNode());
    RegisterClassNode(vl_CSliderModel::ClassNode());
}
