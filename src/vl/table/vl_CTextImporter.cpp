/*
 * Keeps two ordered registries, one of importers and one of parsers, both built from the same
 * template. The register functions hand an object over to its registry, and the getters give out
 * the list of plain pointers that Add keeps in step with the owners.
 */
#include "vl_CTextImporter.h"

#include <algorithm>

vl_CTextImporter::~vl_CTextImporter() = default;
vl_CTextParser::~vl_CTextParser() = default;

namespace {

template <class T>
struct SRegistry {
    std::vector<std::pair<int32_t, std::unique_ptr<T>>> owned;
    std::vector<T*> list;

    T* Add(std::unique_ptr<T> item, int32_t position)
    {
        T* raw = item.get();
        // The place found is after equal positions: with 10 and 20 held, another 10 goes between
        // them.
        const auto at = std::upper_bound(owned.begin(), owned.end(), position,
                                         [](int32_t p, const auto& entry) { return p < entry.first; });
        owned.insert(at, {position, std::move(item)});
        // Rebuilt whole, since an insertion may fall in the middle; iterators into the list do not
        // survive a registration.
        list.clear();
        for (const auto& entry : owned)
            list.push_back(entry.second.get());
        return raw;
    }
};

SRegistry<vl_CTextImporter>& Importers()
{
    static SRegistry<vl_CTextImporter> registry;
    return registry;
}

SRegistry<vl_CTextParser>& Parsers()
{
    static SRegistry<vl_CTextParser> registry;
    return registry;
}

} // namespace

const vl_TextImporterList& vl_GetTextImporterList()
{
    return Importers().list;
}

const vl_TextParserList& vl_GetTextParserList()
{
    return Parsers().list;
}

vl_CTextImporter* vl_RegisterTextImporter(std::unique_ptr<vl_CTextImporter> importer, int32_t position)
{
    return Importers().Add(std::move(importer), position);
}

vl_CTextParser* vl_RegisterTextParser(std::unique_ptr<vl_CTextParser> parser, int32_t position)
{
    return Parsers().Add(std::move(parser), position);
}
