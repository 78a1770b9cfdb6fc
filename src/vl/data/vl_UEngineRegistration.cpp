/*
 * Passes engine registration straight on to the registration of the attribute property types.
 */
#include "vl_UEngineRegistration.h"

#include "vl_UAttributeProperties.h"

void vl_RegisterEngineClasses() { vl_UAttributeProperties::RegisterPropertyTypes(); }
