/*
 * Hands out the plain engine as a type-erased pointer, so holders need not know its class.
 */
#include "vl_AttributePanelsTestSupport.h"

#include "qel_PlainTextEngine.h"

std::shared_ptr<void> InstallPlainTextEngine()
{
    return std::make_shared<CPlainEngine>();
}
