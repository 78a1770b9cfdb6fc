#include "vl_GraphTestSupport.h"

#include "qel_CResourceFile.h"

#include "quarlo_Resources.h"

void vl_InstallProgramTexts()
{
    static const bool installed = [] {
        quarlo_RegisterResources();
        return true;
    }();
    (void)installed;
}
