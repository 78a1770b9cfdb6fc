#include "vl_UMeterClasses.h"

#include "qel_UClassRegistry.h"
#include "vl_CMeterInfoStreamable.h"
#include "vl_CMeterModel.h"

void vl_RegisterMeterClasses()
{
    using qel_UClassRegistry::RegisterClassNode;

    RegisterClassNode(vl_CMeterModel::ClassNode());
    RegisterClassNode(vl_CMeterInfoStreamable::ClassNode());
}
