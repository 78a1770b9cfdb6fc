/*
 * Creates one instance of each text parser and importer and hands its ownership to the matching
 * registry, together with a fixed place. Parsers and importers are numbered separately, so place 1
 * occurs once in each group.
 */
#include "vl_UTextImporterRegistration.h"

#include "vl_CBlockTextParser.h"
#include "vl_CDelimitedTextImporters.h"
#include "vl_CHtmlTextImporter.h"
#include "vl_CHtmlTextParser.h"
#include "vl_CMarkedTextImporters.h"
#include "vl_CPlainSpaceTextImporter.h"

#include <memory>

void vl_RegisterTextImporters()
{
    // Without this flag a second call would build and hand over another full set. It has no lock,
    // as registration belongs to the main thread.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    namespace P = vl_UTextImporterPlaces;
    vl_RegisterTextParser(std::make_unique<vl_CHtmlTextParser>(), P::kHtmlParser);
    vl_RegisterTextParser(std::make_unique<vl_CBlockTextParser>(), P::kBlockParser);
    vl_RegisterTextImporter(std::make_unique<vl_CDaslTextImporter>(), P::kDaslImporter);
    vl_RegisterTextImporter(std::make_unique<vl_CCommaDelimTextImporter>(), P::kCommaImporter);
    vl_RegisterTextImporter(std::make_unique<vl_CQuarloTextImporter>(), P::kOwnTextImporter);
    vl_RegisterTextImporter(std::make_unique<vl_CHtmlTextImporter>(), P::kHtmlImporter);
    vl_RegisterTextImporter(std::make_unique<vl_CPlainSpaceTextImporter>(), P::kPlainSpaceImporter);
    vl_RegisterTextImporter(std::make_unique<vl_CPlainTabTextImporter>(), P::kPlainTabImporter);
    vl_RegisterTextImporter(std::make_unique<vl_CSingleAttributeImporter>(), P::kSingleAttributeImporter);
    vl_RegisterTextImporter(std::make_unique<vl_CCSVTextImporter>(), P::kCSVImporter);
}
