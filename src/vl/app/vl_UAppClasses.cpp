#include "vl_UAppClasses.h"

#include "vl_CIconPtrHandler.h"

void vl_RegisterAppClasses()
{
    vl_CIconPtrHandler::Register();
}
