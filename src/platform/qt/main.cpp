// The program's entry.
#include "qel_CMFSStyleIO.h"
#include "qel_UClassRegistry.h"
#include "qel_UMFSPalette.h"
#include "qel_qt_CHiliteColorSource.h"
#include "qel_qt_CLocaleService.h"
#include "qel_qt_CTextStylePalette.h"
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
    qel_RegisterMFSClasses();
    vl_RegisterEngineClasses();
    // Numbers and text comparisons follow the user's locale from the start.
    qel_MLocaleService::Install(std::make_unique<qel_qt_CLocaleService>());
    // The colour scheme takes the highlight of the platform's palette when it is first built.
    static qel_qt_CHiliteColorSource hiliteSource;
    SetHiliteColorSource(&hiliteSource);
    // The standard units load when the unit registry is first used.
    static vl_CStdUnitRegistryHelper unitsHelper(vl_CStdUnitRegistryHelper::StandardUnitsFile(QUARLO_RESOURCE_DIR));
    vl_CUnitRegistry::SetRegistryHelper(&unitsHelper);
    // Styled text: the engine's memory reserve and constants, and the text style palette.
    InitStylePalette();
    static qel_qt_CTextPaletteOwner paletteOwner;
    SetPaletteOwner(&paletteOwner);
    std::printf("Quarlo %s\n", QUARLO_VERSION);
    std::printf("The framework and the engine are built and tested; there is no document window yet.\n");
    return 0;
}
