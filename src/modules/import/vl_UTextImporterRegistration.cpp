#include "vl_UTextImporterRegistration.h"

#include "vl_CBlockTextParser.h"
#include "vl_CDelimitedTextImporters.h"
#include "vl_CPlainSpaceTextImporter.h"

#include <memory>

void vl_RegisterTextImporters()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    namespace P = vl_UTextImporterPlaces;
    vl_RegisterTextParser(std::make_unique<vl_CBlockTextParser>(), P::kBlockParser);
    vl_RegisterTextImporter(std::make_unique<vl_CCommaDelimTextImporter>(), P::kCommaImporter);
    vl_RegisterTextImporter(std::make_unique<vl_CPlainSpaceTextImporter>(), P::kPlainSpaceImporter);
    vl_RegisterTextImporter(std::make_unique<vl_CPlainTabTextImporter>(), P::kPlainTabImporter);
    vl_RegisterTextImporter(std::make_unique<vl_CSingleAttributeImporter>(), P::kSingleAttributeImporter);
    vl_RegisterTextImporter(std::make_unique<vl_CCSVTextImporter>(), P::kCSVImporter);
}
