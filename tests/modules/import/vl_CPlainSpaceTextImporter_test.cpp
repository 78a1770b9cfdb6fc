// The column-aligned importer: columns found from the positions the data lines fill, values
// with single spaces, names over several lines, and the fields past the last column.
#include "vl_CPlainSpaceTextImporter.h"

#include "vl_CCollectionCases.h"
#include "vl_CDataElement.h"
#include "vl_CImportResults.h"
#include "vl_CImportTokenizer.h"
#include "vl_UCaseTextImport.h"
#include "vl_UEngineRegistration.h"
#include "vl_UTextImporterRegistration.h"
#include "vl_ImportedTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using CTable = std::vector<std::vector<std::string>>;

// Each test gets a new importer and new results; Parse leaves its outcome in the members below,
// and the tests compare those.
class VlPlainSpaceTextImporter : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        vl_RegisterTextImporters();
    }

    // Parses with the importer itself, as the chooser would after scoring it.
    void Parse(const std::string& text)
    {
        // Scoring and parsing both read the text from its start, so the tokenizer is prescanned
        // once and rewound before each of them.
        vl_CImportTokenizer tokenizer(text, true);
        tokenizer.Prescan();
        tokenizer.Rewind();
        score = importer.Score(tokenizer);
        tokenizer.Rewind();
        importer.Parse(tokenizer, results, false);
        // A failed ASSERT leaves only this helper, not the calling test; names and cells then stay
        // empty and the caller's comparisons fail too.
        ASSERT_NE(results.GetCases(), nullptr);
        const SImportedTable table = ReadImportedTable(results);
        names = table.names;
        cells = table.cells;
    }

    vl_CPlainSpaceTextImporter importer;
    vl_CImportResults results;
    double score = 0;
    std::vector<std::string> names;
    CTable cells;
};

TEST_F(VlPlainSpaceTextImporter, CutsColumnsWhereTheDataLinesLineUp)
{
    // In the data lines positions 11-12 and 17-18 are blank throughout, which gives three columns.
    // The space in "New York" at position 3 makes no cut, because "Boston" has a letter there.
    // Numbers are compared without trailing zeros, 8.30 as 8.3.
    Parse("City         Pop    Area\n"
          "New York     8.30   783\n"
          "Boston       0.70   125\n"
          "Los Angeles  3.90  1302\n"
          "Chicago      2.70   606\n");
    EXPECT_EQ(names, (std::vector<std::string>{"City", "Pop", "Area"}));
    const CTable expected = {{"New York", "8.3", "783"},
                             {"Boston", "0.7", "125"},
                             {"Los Angeles", "3.9", "1302"},
                             {"Chicago", "2.7", "606"}};
    EXPECT_EQ(cells, expected);
}

TEST_F(VlPlainSpaceTextImporter, ColumnsSeparatedBySingleSpacesInSomeLines)
{
    // Only positions 2 and 6 are blank in all four lines, so one space is enough to part "12" from
    // "345". The first line holds numbers and counts as a case, not as names.
    Parse("12 345 6.5\n"
          "1  22  7.5\n"
          "77 1   8.5\n"
          "3  4   9.5\n");
    ASSERT_EQ(names.size(), 3u);
    const CTable expected = {{"12", "345", "6.5"}, {"1", "22", "7.5"}, {"77", "1", "8.5"}, {"3", "4", "9.5"}};
    EXPECT_EQ(cells, expected);
}

TEST_F(VlPlainSpaceTextImporter, TheSpaceScoreFavoursRegularSpacing)
{
    vl_CImportTokenizer aligned(std::string("a  b  c\n1  2  3\n4  5  6\n"), true);
    aligned.Prescan();
    aligned.Rewind();
    EXPECT_GT(importer.Score(aligned), 0.5);
    // Without a single space there is nothing to line up, and the score is exactly 0, even from an
    // importer that has just scored another text.
    vl_CImportTokenizer none(std::string("abc\ndef\n"), true);
    none.Prescan();
    none.Rewind();
    EXPECT_EQ(importer.Score(none), 0);
}

} // namespace
