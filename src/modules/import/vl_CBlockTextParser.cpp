#include "vl_CBlockTextParser.h"

#include "vl_CImportResults.h"
#include "vl_CImportTokenizer.h"
#include "vl_UCaseTextImport.h"

#include <algorithm>
#include <utility>
#include <vector>

void vl_CBlockTextParser::Parse(vl_CImportTokenizer& tokenizer, vl_CImportResults& results)
{
    // The best importer reads the text. When it finds no line to read in it (a score judges
    // the statistics, not the lines), the next best that scores enough tries, so that a
    // text with data is never dropped because the first choice could not read it.
    std::vector<std::pair<double, vl_CTextImporter*>> accepted;
    for (vl_CTextImporter* importer : vl_GetTextImporterList()) {
        tokenizer.Rewind();
        const double score = importer->Score(tokenizer);
        if (score >= vl_UCaseTextImport::kAcceptedScore)
            accepted.emplace_back(score, importer);
    }
    std::stable_sort(accepted.begin(), accepted.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t k = 0; k < accepted.size(); ++k) {
        vl_CImportResults attempt;
        tokenizer.Rewind();
        accepted[k].second->Parse(tokenizer, attempt, false);
        if (attempt.GetCases() != nullptr || k + 1 == accepted.size()) {
            results.TakeFromKeepingText(attempt);
            return;
        }
    }
}
