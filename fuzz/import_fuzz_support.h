// What the fuzz targets of the case text importers share: the registration they need and
// the checks every import result must pass.
#pragma once

#include "qel_UClassRegistry.h"
#include "vl_CCollectionCases.h"
#include "vl_CImportResults.h"
#include "vl_UEngineRegistration.h"
#include "vl_UTextImporterRegistration.h"

#include <cstdio>
#include <cstdlib>

// The classes and importers, registered once for the run.
inline void RegisterImportClasses()
{
    static const bool registered = [] {
        qel_RegisterCoreClasses();
        vl_RegisterEngineClasses();
        vl_RegisterTextImporters();
        return true;
    }();
    (void)registered;
}

inline void FailImport(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Cases imported have every column, and a fit in (0, 1) (in (0, 1] where a web page's
// preferred table, which claims a fit of 1, may have made them). Answers whether there
// were cases.
inline bool CheckImportedCases(const vl_CImportResults& results, bool fitOfOneAllowed)
{
    if (!results.HasData())
        return false;
    if (!results.GetCases()->IsComplete())
        FailImport("imported cases lack columns");
    const double fit = results.GetFit();
    if (fit <= 0 || fit > 1 || (fit == 1 && !fitOfOneAllowed))
        FailImport("a fit outside its range");
    return true;
}
