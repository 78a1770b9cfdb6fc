/*
 * Keeps a flat list of rows in one process-wide object and scans it from the front, so the order
 * of entry decides which row wins. RegisterDocumentTypes has to run before Find or GetExtensions
 * can answer the built-in kinds.
 */
#include "vl_CDocumentTypeRegistry.h"

#include "vl_CAppInfo.h"

#include <algorithm>

vl_CDocumentTypeRegistry& vl_CDocumentTypeRegistry::Instance()
{
    static vl_CDocumentTypeRegistry registry;
    return registry;
}

void vl_CDocumentTypeRegistry::RegisterDocumentTypes()
{
    vl_CDocumentTypeRegistry& registry = Instance();
    // The program's own pair stands for all three rows: once it is found nothing is entered, so a
    // second call adds no duplicates.
    if (registry.Find(vl_CAppInfo::kCreator, vl_CAppInfo::kDocumentType) != nullptr)
        return;
    const qel_FourCC zebu = qel_FourChar("Zebu");
    const qel_FourCC zdoc = qel_FourChar("Zdoc");
    registry.Add({vl_CAppInfo::kCreator, vl_CAppInfo::kDocumentType, ".qro", qel_CVersion(1, 0, 0, 5, 1, 5, 0)});
    registry.Add({zebu, zdoc, ".zb", qel_CVersion(0, 3, 4, 15, 0, 0, 0)});
    registry.Add({zebu, zdoc, ".zbl", qel_CVersion(0, 3, 4, 15, 0, 0, 0)});
}

void vl_CDocumentTypeRegistry::Add(const SRow& row)
{
    // Growing the list may move the rows, so a pointer from Find does not outlast a later Add.
    mRows.push_back(row);
}

const vl_CDocumentTypeRegistry::SRow* vl_CDocumentTypeRegistry::Find(qel_FourCC creator, qel_FourCC fileType) const
{
    for (const SRow& row : mRows) {
        if (row.creator == creator && row.fileType == fileType)
            return &row;
    }
    return nullptr;
}

std::vector<qel_CString> vl_CDocumentTypeRegistry::GetExtensions() const
{
    std::vector<qel_CString> extensions;
    for (const SRow& row : mRows) {
        if (std::find(extensions.begin(), extensions.end(), row.extension) == extensions.end())
            extensions.push_back(row.extension);
    }
    return extensions;
}
