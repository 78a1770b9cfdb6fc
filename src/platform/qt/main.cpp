// The program's entry.
#include "qel_UClassRegistry.h"
#include "qel_qt_CHiliteColorSource.h"
#include "qel_UServices.h"
#include "qel_qt_CLocaleService.h"
#include "quarlo_Resources.h"
#include "vl_CStdUnitRegistryHelper.h"
#include "vl_UEngineRegistration.h"
#include "vl_UTextImporterRegistration.h"

#include <cstdio>

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    quarlo_RegisterResources();
    qel_RegisterCoreClasses();
    vl_RegisterEngineClasses();
    vl_RegisterTextImporters();
    // Numbers and text comparisons follow the user's locale from the start.
    const qel_qt_CLocaleService locale;
    const qel_StInstalled<qel_MLocaleService> localeInstalled(&locale);
    // The colour scheme takes the highlight of the platform's palette when it is first built.
    const qel_qt_CHiliteColorSource hiliteSource;
    const qel_StInstalled<qel_MHiliteColorSource> hiliteInstalled(&hiliteSource);
    // The standard units load when the unit registry is first used.
    vl_CStdUnitRegistryHelper unitsHelper(vl_CStdUnitRegistryHelper::StandardUnitsFile(QUARLO_RESOURCE_DIR));
    const qel_StInstalled<vl_CUnitRegistryHelper> unitsInstalled(&unitsHelper);
    std::printf("Quarlo %s\n", QUARLO_VERSION);
    std::printf("The framework and the engine are built and tested; there is no document window yet.\n");
    return 0;
}
