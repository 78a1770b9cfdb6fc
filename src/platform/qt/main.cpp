// The program's entry.
#include "bdl_RegisterContainerClasses.h"
#include "bdl_qt_CComponentWindowFactory.h"
#include "qel_UClassRegistry.h"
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
    bdl_RegisterContainerClasses();
    static bdl_qt_CComponentWindowFactory componentWindows;
    bdl_CComponentWindow::InstallFactory(&componentWindows);
    vl_RegisterEngineClasses();
    // Numbers and text comparisons follow the user's locale from the start.
    qel_MLocaleService::Install(std::make_unique<qel_qt_CLocaleService>());
    // The standard units load when the unit registry is first used.
    static vl_CStdUnitRegistryHelper unitsHelper(vl_CStdUnitRegistryHelper::StandardUnitsFile(QUARLO_RESOURCE_DIR));
    vl_CUnitRegistry::SetRegistryHelper(&unitsHelper);
    std::printf("Quarlo %s\n", QUARLO_VERSION);
    std::printf("The framework and the engine are built and tested; there is no document window yet.\n");
    return 0;
}
