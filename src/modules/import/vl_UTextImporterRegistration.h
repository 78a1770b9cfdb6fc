// vl_UTextImporterRegistration: puts the text parsers and importers of this library into
// the registries the case text road scores.
#pragma once

#include <cstdint>

// Places in the registries; they decide ties between equal scores.
namespace vl_UTextImporterPlaces {
inline constexpr int32_t kHtmlParser = 1;
inline constexpr int32_t kBlockParser = 2;

inline constexpr int32_t kDaslImporter = 1;
inline constexpr int32_t kCommaImporter = 2;
inline constexpr int32_t kOwnTextImporter = 3;
inline constexpr int32_t kHtmlImporter = 4;
inline constexpr int32_t kPlainSpaceImporter = 5;
inline constexpr int32_t kPlainTabImporter = 6;
inline constexpr int32_t kSingleAttributeImporter = 7;
inline constexpr int32_t kCSVImporter = 8;
} // namespace vl_UTextImporterPlaces

// Registers the web-page and block parsers and the DASL, comma, own-format, web-table,
// column-aligned, tab, single-attribute and CSV importers. Called once at start-up after vl_RegisterEngineClasses; calling it again
// changes nothing. Main thread.
void vl_RegisterTextImporters();
