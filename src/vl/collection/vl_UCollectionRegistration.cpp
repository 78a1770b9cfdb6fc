#include "vl_UCollectionRegistration.h"

#include "vl_CAppearanceComposite.h"
#include "vl_CCollectionLookup.h"

void vl_RegisterCollectionLayer()
{
    vl_UCollectionLookup::InstallProgramLookup();
    vl_RegisterAppearanceClasses();
}
