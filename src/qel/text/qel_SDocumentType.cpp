/*
 * Keeps the known document types in a multimap keyed by creator and file type, checks file headers
 * against it and builds a filter text from the extensions. One key may hold several records that
 * differ by extension; lookups settle on the one registered first, so its version decides whether
 * a file is readable.
 */
#include "qel_SDocumentType.h"

// Built on the first call, so its construction does not depend on the order of static
// initialisation.
qel_CDocumentTypeRegistry& GetRegisteredDocumentTypes()
{
    static qel_CDocumentTypeRegistry registry;
    return registry;
}

void RegisterDocumentType(qel_CDocumentTypeRegistry& registry, const qel_SDocumentType& record)
{
    // A multimap inserts after the elements of an equal key.
    registry.emplace(std::make_pair(record.creator, record.type), record);
}

const qel_SDocumentType* FindDocumentType(const qel_CDocumentTypeRegistry& registry, const qel_SDocumentType& record)
{
    const auto it = registry.find(std::make_pair(record.creator, record.type));
    if (it == registry.end())
        return nullptr;
    // find may land on any equal element: take the first of the key's run.
    return &registry.lower_bound(it->first)->second;
}

bool IsReadableDocumentType(const qel_CDocumentTypeRegistry& registry, const qel_SDocumentType& header)
{
    const qel_SDocumentType* known = FindDocumentType(registry, header);
    return known != nullptr && known->IsVersionAtMost(header.version);
}

bool ExtensionListContains(std::string_view list, std::string_view extension)
{
    if (list.size() >= extension.size() && list.substr(list.size() - extension.size()) == extension)
        return true;
    // The ";" keeps a longer extension from matching: ".zb" is not found in "*.zbl;*.qro".
    return list.find(std::string(extension) + ";") != std::string_view::npos;
}

void AppendDocumentTypeFilter(const qel_CDocumentTypeRegistry& registry, qel_CString& text)
{
    for (const auto& [key, record] : registry) {
        if (ExtensionListContains(text, record.extension))
            continue;
        // Text that is empty or ends in a NUL starts a new list, so no ";" goes before its first
        // pattern.
        if (!text.empty() && text.back() != '\0')
            text += ";";
        text += "*";
        text += record.extension;
    }
}

void RegisterStandardDocumentTypes(qel_CDocumentTypeRegistry& registry)
{
    const qel_CVersion own(1, 0, 0, 5, 1, 5, 0);
    const qel_CVersion sibling(0, 3, 4, 15, 0, 0, 0);
    RegisterDocumentType(registry, qel_SDocumentType(qel_FourChar("Qrlo"), qel_FourChar("VDoc"), ".qro", own));
    RegisterDocumentType(registry, qel_SDocumentType(qel_FourChar("Zebu"), qel_FourChar("Zdoc"), ".zb", sibling));
    RegisterDocumentType(registry, qel_SDocumentType(qel_FourChar("Zebu"), qel_FourChar("Zdoc"), ".zbl", sibling));
}
