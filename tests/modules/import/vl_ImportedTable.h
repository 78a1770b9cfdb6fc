// What an import made, as plain texts the tests compare: the collection's name and notes,
// the attribute names and every cell as the case table would show it.
#pragma once

#include "vl_CCollectionCases.h"
#include "vl_CDataElement.h"
#include "vl_CImportResults.h"
#include "vl_CTextImporter.h"
#include "vl_UCaseTextImport.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

using CTextTable = std::vector<std::vector<std::string>>;

struct SImportedTable {
    const vl_CTextImporter* importer = nullptr;
    std::string name;
    std::string notes;
    std::vector<std::string> names;
    CTextTable cells;
    double fit = 0;
};

inline SImportedTable ReadImportedTable(const vl_CImportResults& results)
{
    SImportedTable out;
    out.importer = results.GetImporter();
    out.fit = results.GetFit();
    if (results.HasCollectionName())
        out.name = results.GetCollectionName();
    out.notes = results.GetNotes();
    const vl_CCollectionCases* cases = results.GetCases();
    if (cases == nullptr)
        return out;
    std::vector<vl_CAttributeReference> refs;
    std::unique_ptr<vl_CAttributeIterator> it = cases->NewAttributeIterator();
    vl_CAttributeReference ref;
    for (it->First(ref); !it->IsDone(); it->Next(ref)) {
        refs.push_back(ref);
        qel_CString name;
        cases->GetAttributeName(ref, name);
        out.names.push_back(name);
    }
    for (int32_t i = 0; i < cases->GetCaseCount(); ++i) {
        std::vector<std::string> row;
        for (const vl_CAttributeReference& r : refs) {
            vl_CDataElement value;
            cases->GetValue(i, r, value, 0);
            qel_CString text;
            value.GetText(text);
            row.push_back(text);
        }
        out.cells.push_back(row);
    }
    return out;
}

// The text through the registered parsers, as a paste or a file import reads it.
inline SImportedTable ImportThroughParsers(std::string_view text)
{
    vl_CImportResults results;
    vl_UCaseTextImport::ParseTextIntoResults(vl_GetTextParserList(), text, results);
    return ReadImportedTable(results);
}
