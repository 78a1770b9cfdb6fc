// Reads arbitrary bytes as the two files of a census microdata extract: the part before the
// first form feed as the dictionary of statements, the rest as the fixed-column data (the
// whole input serves as both when it holds no form feed). Each read must finish without a
// crash or a hang, and what it makes must agree with the dictionary: one attribute per
// variable, every column complete, every case from a line of the data, every category set
// named in the map present among the categorizations.
#include "import_fuzz_support.h"
#include "vl_StringListsTestSupport.h"

#include "md_CCensusImporter.h"
#include "qel_Exceptions.h"
#include "vl_CCategorizationList.h"
#include "vl_CImportTokenizer.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RegisterImportClasses();
    // The category sets' names come from the program's texts.
    static const vl_CStringListsScope strings{{1090}};
    if (size > 1 << 16)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const size_t cut = bytes.find('\f');
    const std::string_view dictionary = cut == std::string_view::npos ? bytes : bytes.substr(0, cut);
    const std::string_view lines = cut == std::string_view::npos ? bytes : bytes.substr(cut + 1);
    try {
        md_CCensusImporter importer;
        vl_CImportTokenizer commands(dictionary, true);
        importer.ReadDictionary(commands);
        vl_CImportTokenizer data(lines, true);
        vl_CImportResults results;
        importer.ImportData(data, results);
        const SCensusDictionary& read = importer.GetDictionary();
        if (!results.HasData()) {
            if (results.HasCategorizations() || !results.GetCategorizationMap().empty())
                FailImport("categorizations without cases");
            return 0;
        }
        if (!results.GetCases()->IsComplete())
            FailImport("imported cases lack columns");
        if (read.attributes.size() != read.variables.size())
            FailImport("not one attribute per variable");
        // A line ends at LF, CR or CR LF.
        const auto lineCount = static_cast<int64_t>(std::count(lines.begin(), lines.end(), '\n') +
                                                    std::count(lines.begin(), lines.end(), '\r')) + 1;
        if (results.GetCases()->GetCaseCount() > lineCount)
            FailImport("more cases than data lines");
        for (const auto& [attribute, set] : results.GetCategorizationMap())
            if (results.GetCategorizations() == nullptr || !results.GetCategorizations()->HasCategorizationNamed(set))
                FailImport("a category set named in the map is missing");
    } catch (const qel_XFormatError&) {
        return 0; // zero bytes that are not UTF-16: refused with a message
    }
    return 0;
}
