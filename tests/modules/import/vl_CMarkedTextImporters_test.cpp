// The marked tab formats: DASL data pages (columns at tabs or runs of spaces, "*" and the
// bullet for missing values, names at single spaces, tags around lines) and the program's
// own tagged text (title, notes, names, the skipped line, cases), and when their markers
// win them the text.
#include "vl_CMarkedTextImporters.h"

#include "vl_CImportTokenizer.h"
#include "vl_UEngineRegistration.h"
#include "vl_UTextImporterRegistration.h"
#include "vl_ImportedTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class VlMarkedTextImporters : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        vl_RegisterTextImporters();
    }

    // Scores and parses with the importer itself, as the chooser would, tags stripped as
    // a page's sections are read.
    template <class Importer>
    static SImportedTable ParseWith(Importer& importer, const std::string& text, bool stripTags)
    {
        vl_CImportTokenizer tokenizer(text, true);
        importer.Reset(tokenizer);
        tokenizer.Prescan();
        tokenizer.Rewind();
        importer.Score(tokenizer);
        tokenizer.Rewind();
        vl_CImportResults results;
        importer.Parse(tokenizer, results, stripTags);
        return ReadImportedTable(results);
    }
};

// The name of the importer that made the results.
std::string ImporterName(const SImportedTable& table)
{
    if (dynamic_cast<const vl_CDaslTextImporter*>(table.importer) != nullptr)
        return "DASL";
    if (const auto* tab = dynamic_cast<const vl_CTabDelimTextImporter*>(table.importer))
        return tab->GetName();
    return table.importer == nullptr ? "none" : "other";
}

} // namespace

TEST_F(VlMarkedTextImporters, ReadsDaslData)
{
    // Rows: the data of a DASL page and what it gives. Covers columns at runs of spaces
    // and at tabs, "*" and the bullet, names at single spaces over tab columns, names at
    // runs of spaces over columns that hold single spaces, lines inside tags, blank and
    // tag-only lines.
    struct SRow {
        const char* name;
        std::string text;
        std::vector<std::string> names;
        CTextTable cells;
    };
    const std::vector<SRow> rows = {
        {"columns at runs of spaces",
         "Name         Calories  Sugar\nCorn Flakes  100       2\nSpecial K    110       *\n",
         {"Name", "Calories", "Sugar"},
         {{"Corn Flakes", "100", "2"}, {"Special K", "110", ""}}},
        {"columns at tabs, a bullet for missing", "Name\tCalories\nCorn\t100\nBran\t\xE2\x80\xA2\n",
         {"Name", "Calories"},
         {{"Corn", "100"}, {"Bran", ""}}},
        {"names at single spaces over tab columns", "Name Calories Sugar\nCorn\t100\t2\nBran\t90\t5\n",
         {"Name", "Calories", "Sugar"},
         {{"Corn", "100", "2"}, {"Bran", "90", "5"}}},
        {"names kept whole when words would be too many", "Team Name  Wins\nRed Sox    98\nCubs       70\n",
         {"Team_Name", "Wins"},
         {{"Red Sox", "98"}, {"Cubs", "70"}}},
        {"lines inside tags, tag-only and blank lines skipped",
         "<b>Age</b>   <b>Weight</b>\n<hr>\n\n<i>12</i>     40\n13     *\n",
         {"Age", "Weight"},
         {{"12", "40"}, {"13", ""}}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CDaslTextImporter importer;
        const SImportedTable table = ParseWith(importer, row.text, false);
        EXPECT_EQ(table.names, row.names);
        EXPECT_EQ(table.cells, row.cells);
    }
}

// A DASL page whose section sets its columns apart by runs of spaces, its first line on
// the line of the pre tag: the DASL importer reads it, not the column-aligned one, so that
// the names and values come whole and "*" is a missing value.
TEST_F(VlMarkedTextImporters, TakesADaslPageOfColumnsAtRunsOfSpaces)
{
    const SImportedTable table = ImportThroughParsers(
        "<html><body><h1>DASL</h1><p>Cereal story.</p><h3>The Data:</h3><pre>Name         Calories  Sugar\n"
        "Corn Flakes  100       2\nSpecial K    110       *\n</pre></body></html>\n");
    EXPECT_EQ(ImporterName(table), "DASL");
    EXPECT_EQ(table.names, (std::vector<std::string>{"Name", "Calories", "Sugar"}));
    EXPECT_EQ(table.cells, (CTextTable{{"Corn Flakes", "100", "2"}, {"Special K", "110", ""}}));
}

TEST_F(VlMarkedTextImporters, TakesTheDataOfADaslPage)
{
    // A DASL page: its story outside the pre section is the notes, the section the cases.
    const SImportedTable table = ImportThroughParsers(
        "<html><body><h1>DASL</h1><p>Cereal story.</p><h3>The Data:</h3>\n<pre>\n"
        "Name\tCalories\tSugar\nCorn Flakes\t100\t2\nSpecial K\t110\t*\nBran\t90\t5\n</pre></body></html>");
    EXPECT_EQ(ImporterName(table), "DASL");
    EXPECT_EQ(table.names, (std::vector<std::string>{"Name", "Calories", "Sugar"}));
    EXPECT_EQ(table.cells, (CTextTable{{"Corn Flakes", "100", "2"}, {"Special K", "110", ""}, {"Bran", "90", "5"}}));
    EXPECT_NE(table.notes.find("Cereal story."), std::string::npos) << table.notes;
}

TEST_F(VlMarkedTextImporters, ReadsTheProgramsOwnText)
{
    const std::string text = "<QUARLO>\n"
                             "\n"
                             "<TITLE>Heights</TITLE>\n"
                             "<p>Measured in class.</p>\n"
                             "\n"
                             "\n"
                             "Second paragraph.\n"
                             "<QDATA>\n"
                             "Name\tHeight\n"
                             "text\tnumber\n"
                             "Ann\t150\n"
                             "Bob\t160\n"
                             "\n";
    const SImportedTable table = ImportThroughParsers(text);
    EXPECT_EQ(ImporterName(table), "QuarloTextImporter");
    EXPECT_EQ(table.name, "Heights");
    EXPECT_EQ(table.notes, "Measured in class.\rSecond paragraph.\r");
    EXPECT_EQ(table.names, (std::vector<std::string>{"Name", "Height"}));
    EXPECT_EQ(table.cells, (CTextTable{{"Ann", "150"}, {"Bob", "160"}, {"", ""}}))
        << "the line after the names is skipped; a blank line after the data is an empty case";
}

TEST_F(VlMarkedTextImporters, MarkersDecideWhoReadsATabText)
{
    // Rows: a tab text with or without the markers and the importer that takes it. Without
    // markers the plain tab importer does; a data marker that occurs twice counts as none.
    struct SRow {
        const char* name;
        std::string text;
        std::string importer;
    };
    const std::string data = "Name\tHeight\nskip\tskip\nAnn\t150\nBob\t160\n";
    const std::vector<SRow> rows = {
        {"own markers", "<QUARLO>\n<QDATA>\n" + data, "QuarloTextImporter"},
        {"no markers", data, "TabDelimTextImporter"},
        {"the data marker twice", "<QUARLO>\n<QDATA>\n<QDATA>\n" + data, "TabDelimTextImporter"},
        {"DASL markers", "DASL\nThe Data:\n" + data, "DASL"},
        {"only the word DASL", "DASL\n" + data, "TabDelimTextImporter"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ImporterName(ImportThroughParsers(row.text)), row.importer);
    }
}
