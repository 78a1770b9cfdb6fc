// The program's entry.
#include "bdl_CFontTableIO.h"
#include "qel_UClassRegistry.h"
#include "qel_UTextClasses.h"
#include "qel_qt_CHiliteColorSource.h"
#include "qel_qt_CLocaleService.h"
#include "quarlo_Resources.h"
#include "vl_CStdUnitRegistryHelper.h"
#include "vl_UEngineRegistration.h"

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    quarlo_RegisterResources();
    qel_RegisterCoreClasses();
    qel_RegisterTextClasses();
    bdl_RegisterFontTableClasses();
    vl_RegisterEngineClasses();
    // Numbers and text comparisons follow the user's locale from the start.
    qel_MLocaleService::Install(std::make_unique<qel_qt_CLocaleService>());
    // The colour scheme takes the highlight of the platform's palette when it is first built.
    static qel_qt_CHiliteColorSource hiliteSource;
    SetHiliteColorSource(&hiliteSource);
    // The standard units load when the unit registry is first used.
    static vl_CStdUnitRegistryHelper unitsHelper(vl_CStdUnitRegistryHelper::StandardUnitsFile(QUARLO_RESOURCE_DIR));
    vl_CUnitRegistry::SetRegistryHelper(&unitsHelper);
    std::printf("Quarlo %s\n", QUARLO_VERSION);
    std::printf("The framework and the engine are built and tested; there is no document window yet.\n");
    return 0;
}
