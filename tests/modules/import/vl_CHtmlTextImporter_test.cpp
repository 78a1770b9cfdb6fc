// Web pages through the registered parsers: which table of a page becomes the cases, the
// names its header cells or first row give, spans, character references, markup that is
// not well formed, the notes and name a page gives, the markers of the program's own pages
// and pages in other character sets.
#include "vl_CHtmlTextImporter.h"
#include "vl_CHtmlTextParser.h"

#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CImportTokenizer.h"
#include "vl_UEngineRegistration.h"
#include "vl_UTextImporterRegistration.h"
#include "vl_ImportedTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class VlHtmlTextImporter : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        vl_RegisterTextImporters();
    }
};

// The parser's own table importer: the results of a web table carry it.
bool FromWebTable(const SImportedTable& table)
{
    return dynamic_cast<const vl_CHtmlTextImporter*>(table.importer) != nullptr;
}

} // namespace

TEST_F(VlHtmlTextImporter, ReadsTheTableOfAPage)
{
    // Rows: a page, and the names and cells it gives. Covers header cells, a first row of
    // words over numbers, a first row of numbers, spans of rows and columns, header rows
    // joined over a spanning cell, references of each kind, empty rows, nested tables,
    // optional end tags, comments and scripts holding markup, a "<" that is text, and white
    // space inside cells.
    struct SRow {
        const char* name;
        std::string page;
        std::vector<std::string> names;
        CTextTable cells;
    };
    const std::vector<SRow> rows = {
        {"header cells",
         "<html><body><table><tr><th>Name</th><th>Height</th></tr>"
         "<tr><td>Ann</td><td>1.5</td></tr><tr><td>Bob</td><td>1.8</td></tr></table></body></html>",
         {"Name", "Height"},
         {{"Ann", "1.5"}, {"Bob", "1.8"}}},
        {"a first row of words over numbers",
         "<table><tr><td>Year</td><td>Rain</td></tr><tr><td>1990</td><td>712</td></tr>"
         "<tr><td>1991</td><td>640</td></tr></table>",
         {"Year", "Rain"},
         {{"1990", "712"}, {"1991", "640"}}},
        {"a first row of numbers is a case",
         "<table><tr><td>1</td><td>2</td></tr><tr><td>3</td><td>4</td></tr></table>",
         {"Attr1", "Attr2"},
         {{"1", "2"}, {"3", "4"}}},
        {"a cell over three rows repeats",
         "<table><tr><th>Group</th><th>x</th></tr><tr><td rowspan=\"3\">A</td><td>1</td></tr>"
         "<tr><td>2</td></tr><tr><td>3</td></tr><tr><td>B</td><td>4</td></tr></table>",
         {"Group", "x"},
         {{"A", "1"}, {"A", "2"}, {"A", "3"}, {"B", "4"}}},
        {"a cell over two columns repeats",
         "<table><tr><th>a</th><th>b</th><th>c</th></tr><tr><td colspan=2>5</td><td>6</td></tr></table>",
         {"a", "b", "c"},
         {{"5", "5", "6"}}},
        {"header rows joined over a spanning header",
         "<table><tr><th rowspan=2>Name</th><th colspan=2>Height</th></tr><tr><th>cm</th><th>in</th></tr>"
         "<tr><td>Ann</td><td>152</td><td>60</td></tr></table>",
         {"Name", "Height_cm", "Height_in"},
         {{"Ann", "152", "60"}}},
        {"references named, decimal and hexadecimal",
         "<table><tr><th>Name</th><th>Note</th></tr><tr><td>Ren&eacute;e</td><td>&lt;5 &amp; &#65;&#x42; &#X43;</td></tr>"
         "<tr><td>Zo&euml;</td><td>&copy;&nbsp;&sup1;&unknown;</td></tr></table>",
         {"Name", "Note"},
         {{"Ren\xC3\xA9" "e", "<5 & AB &#X43;"}, {"Zo\xC3\xAB", "\xC2\xA9 \xC2\xB9&unknown;"}}},
        {"a doubly encoded reference decodes once",
         "<table><tr><th>t</th></tr><tr><td>&amp;lt;</td></tr></table>",
         {"t"},
         {{"&lt;"}}},
        {"a row without values adds no case",
         "<table><tr><th>a</th><th>b</th></tr><tr><td></td><td>&nbsp;</td></tr><tr><td>1</td><td></td></tr></table>",
         {"a", "b"},
         {{"1", ""}}},
        {"end tags left out",
         "<table><tr><th>a<th>b<tr><td>1<td>2<tr><td>3<td>4</table>",
         {"a", "b"},
         {{"1", "2"}, {"3", "4"}}},
        {"a table inside a cell is not read as text",
         "<table><tr><th>a</th><th>b</th></tr><tr><td>1<table><tr><td>99</td></tr></table></td><td>2</td></tr>"
         "<tr><td>3</td><td>4</td></tr></table>",
         {"a", "b"},
         {{"1", "2"}, {"3", "4"}}},
        {"comments and scripts are not markup",
         "<!-- <table><tr><td>no</td></tr></table> --><script>document.write('<table><tr><td>x</td></tr></table>');"
         "if (a<b) {}</script><table><tr><th>a</th></tr><!-- </table> --><tr><td>7</td></tr></table>",
         {"a"},
         {{"7"}}},
        {"a less-than sign that starts no tag",
         "<table><tr><th>Rule</th></tr><tr><td>x < 5</td></tr><tr><td>y <= 2</td></tr></table>",
         {"Rule"},
         {{"x < 5"}, {"y <= 2"}}},
        {"white space inside cells",
         "<table>\n  <tr>\n    <th> First\n  name </th>\n  </tr>\n  <tr>\n    <td>New\n\tYork</td>\n  </tr>\n"
         "  <tr><td>Ann<br>Arbor</td></tr>\n</table>",
         {"First_name"},
         {{"New York"}, {"Ann Arbor"}}},
        {"names made unique and legal",
         "<table><tr><th>2nd value</th><th>x</th><th>x</th><th></th></tr><tr><td>1</td><td>2</td><td>3</td>"
         "<td>4</td></tr></table>",
         {"_2nd_value", "x", "x_2", "Attr4"},
         {{"1", "2", "3", "4"}}},
        {"names that differ only in case stay apart",
         "<table><tr><th>a</th><th>A</th></tr><tr><td>1</td><td>2</td></tr></table>",
         {"a", "A_2"},
         {{"1", "2"}}},
        {"a row wider than the names",
         "<table><tr><th>a</th></tr><tr><td>1</td><td>2</td></tr></table>",
         {"a", "Attr2"},
         {{"1", "2"}}},
        {"upper-case tags with attributes",
         "<TABLE BORDER=1><TR ALIGN=left><TH CLASS=\"h\">Size</TH></TR><TR><TD ALIGN=right>12</TD></TR></TABLE>",
         {"Size"},
         {{"12"}}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const SImportedTable table = ImportThroughParsers(row.page);
        EXPECT_TRUE(FromWebTable(table));
        EXPECT_EQ(table.names, row.names);
        EXPECT_EQ(table.cells, row.cells);
    }
}

TEST_F(VlHtmlTextImporter, ChoosesAmongTheTablesOfAPage)
{
    // Rows: a page of several tables and the rows it gives. Tables of the same columns make
    // one collection; of unlike tables the one with the most cells wins, unless another is
    // marked as preferred; a table that yields nothing brings nothing.
    struct SRow {
        const char* name;
        std::string page;
        std::vector<std::string> names;
        CTextTable cells;
    };
    const std::string layout = "<table><tr><td><a href=\"/\">Home</a></td><td>About</td></tr></table>";
    const std::string data = "<table><tr><th>x</th><th>y</th></tr><tr><td>1</td><td>2</td></tr>"
                             "<tr><td>3</td><td>4</td></tr><tr><td>5</td><td>6</td></tr></table>";
    const std::vector<SRow> rows = {
        {"two tables of the same columns are joined",
         "<table><tr><th>x</th><th>y</th></tr><tr><td>1</td><td>2</td></tr></table><p>More:</p>"
         "<table><tr><th>x</th><th>y</th></tr><tr><td>3</td><td>4</td></tr></table>",
         {"x", "y"},
         {{"1", "2"}, {"3", "4"}}},
        {"the table with the most cells wins", layout + data + "<table><tr><th>z</th></tr><tr><td>9</td></tr></table>",
         {"x", "y"},
         {{"1", "2"}, {"3", "4"}, {"5", "6"}}},
        {"the larger table wins after a smaller one",
         "<table><tr><th>z</th></tr><tr><td>9</td></tr></table>" + data,
         {"x", "y"},
         {{"1", "2"}, {"3", "4"}, {"5", "6"}}},
        {"a preferred table wins over a larger one",
         data + "<table id=\"__QuarloPreferredDataTable_\"><tr><th>z</th></tr><tr><td>9</td></tr></table>",
         {"z"},
         {{"9"}}},
        {"an outer layout table and the data table inside it",
         "<table><tr><td>Menu</td><td>" + data + "</td></tr></table>",
         {"x", "y"},
         {{"1", "2"}, {"3", "4"}, {"5", "6"}}},
        {"an empty table after the data brings nothing",
         data + "<table><tr><td></td></tr></table>",
         {"x", "y"},
         {{"1", "2"}, {"3", "4"}, {"5", "6"}}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const SImportedTable table = ImportThroughParsers(row.page);
        EXPECT_EQ(table.names, row.names);
        EXPECT_EQ(table.cells, row.cells);
    }
}

TEST_F(VlHtmlTextImporter, KeepsThePageTextAsNotesAndTheCaptionAsName)
{
    const SImportedTable table = ImportThroughParsers(
        "<html><head><title>Ignored title</title><style>td { color: red }</style></head><body>"
        "<h1>Rainfall</h1><p>Measured daily.</p>"
        "<table><caption>Rain &amp; snow in 2020</caption><tr><th>Day</th><th>mm</th></tr>"
        "<tr><td>1</td><td>3</td></tr></table><p>Source: the station.</p></body></html>");
    EXPECT_EQ(table.name, "Rain & snow in 2020");
    EXPECT_EQ(table.names, (std::vector<std::string>{"Day", "mm"}));
    EXPECT_NE(table.notes.find("Rainfall\rMeasured daily."), std::string::npos) << table.notes;
    EXPECT_NE(table.notes.find("Source: the station."), std::string::npos) << table.notes;
    EXPECT_EQ(table.notes.find("Ignored"), std::string::npos) << table.notes;
    EXPECT_EQ(table.notes.find("color"), std::string::npos) << table.notes;
    EXPECT_EQ(table.notes.find("Measured daily.", table.notes.find("Measured daily.") + 1), std::string::npos)
        << "the text before the table comes once: " << table.notes;

    // A caption is cut to the 80 characters of a collection name.
    const SImportedTable longCaption = ImportThroughParsers(
        "<table><caption>" + std::string(100, 'c') + "</caption><tr><th>a</th></tr><tr><td>1</td></tr></table>");
    EXPECT_EQ(longCaption.name, std::string(80, 'c'));
}

TEST_F(VlHtmlTextImporter, ReadsPreSectionsWithTheTextImporters)
{
    // A page of preformatted text: each section goes to the best text importer, its tags
    // removed from the lines; sections of the same columns are joined.
    const SImportedTable table = ImportThroughParsers(
        "<html><body><p>Two sections</p><pre>\n<b>x</b>\ty\n1\t2\n3\t4\n</pre>"
        "<pre>x\ty\n5\t6\n</pre></body></html>");
    EXPECT_EQ(table.names, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(table.cells, (CTextTable{{"1", "2"}, {"3", "4"}, {"5", "6"}}));
    EXPECT_NE(table.notes.find("Two sections"), std::string::npos) << table.notes;

    // The last line of a section on the line of its end tag is read too.
    const SImportedTable tight = ImportThroughParsers("<pre>a,b\n1,2\n3,4</pre>");
    EXPECT_EQ(tight.cells, (CTextTable{{"1", "2"}, {"3", "4"}}));
}

TEST_F(VlHtmlTextImporter, LeavesAPageWithoutTablesToThePlainImporters)
{
    // No table and no pre section: the page is text like any other, read by the plain
    // importers as they read it.
    const SImportedTable table = ImportThroughParsers("<p>Height</p>\n<p>12</p>\n<p>15</p>\n");
    EXPECT_FALSE(FromWebTable(table));
    EXPECT_EQ(table.cells.size(), 2u);
}

TEST_F(VlHtmlTextImporter, BoundsWhatSpansAndNestingCost)
{
    // A cell claiming a billion columns or rows is read as browsers read it: at most 1000
    // columns, and rows only as far as the table has them.
    const SImportedTable wide =
        ImportThroughParsers("<table><tr><td colspan=\"1000000000\">1</td><td>2</td></tr></table>");
    ASSERT_EQ(wide.cells.size(), 1u);
    EXPECT_EQ(wide.names.size(), 1001u);
    EXPECT_EQ(wide.cells[0][999], "1");
    EXPECT_EQ(wide.cells[0][1000], "2");
    const SImportedTable tall =
        ImportThroughParsers("<table><tr><th>g</th><th>x</th></tr><tr><td rowspan=\"999999999999\">a</td><td>1</td></tr>"
                             "<tr><td>2</td></tr></table>");
    EXPECT_EQ(tall.cells, (CTextTable{{"a", "1"}, {"a", "2"}}));

    // A name over a thousand columns: a thousand names of its run, each found in one step
    // (this page once took the names' walk many seconds).
    const SImportedTable named =
        ImportThroughParsers("<table><tr><th colspan=1000>x</th></tr><tr><td>1</td></tr></table>");
    ASSERT_EQ(named.names.size(), 1000u);
    EXPECT_EQ(named.names[0], "x");
    EXPECT_EQ(named.names[1], "x_2");
    EXPECT_EQ(named.names[999], "x_1000");

    // Spans stop filling columns at the bound; cells after them still have theirs.
    const SImportedTable capped = ImportThroughParsers("<table><tr><td colspan=1000>a</td><td colspan=1000>b</td>"
                                                       "<td colspan=1000>c</td><td colspan=1000>d</td><td>e</td>"
                                                       "</tr></table>");
    const auto bound = static_cast<size_t>(vl_CHtmlTextImporter::kMaxSpannedColumns);
    ASSERT_EQ(capped.names.size(), bound + 2);
    EXPECT_EQ(capped.cells[0][bound - 1], "c");
    EXPECT_EQ(capped.cells[0][bound], "d");
    EXPECT_EQ(capped.cells[0][bound + 1], "e");

    // Thousands of tables opened and never closed: read in bounded passes, the innermost
    // table with its one cell.
    std::string unclosed;
    for (int k = 0; k < 5000; ++k)
        unclosed += "<table><tr><td>" + std::to_string(k) + "</td>";
    const SImportedTable nested = ImportThroughParsers(unclosed);
    EXPECT_LE(nested.cells.size(), 1u);
}

TEST_F(VlHtmlTextImporter, ReadsTheMarkersOfTheProgramsOwnPages)
{
    // A row of categories after the names: each cell names a category set and its
    // categories, which the results assign to the attribute.
    const SImportedTable categories = ImportThroughParsers(
        "<!-- __QuarloFirstRowHasCategories_ --><table><tr><th>Eyes</th><th>Size</th></tr>"
        "<tr><td>Colours: blue, brown ,green</td><td>: small, large</td></tr>"
        "<tr><td>blue</td><td>small</td></tr></table>");
    EXPECT_EQ(categories.cells, (CTextTable{{"blue", "small"}}));
    {
        vl_CImportResults results;
        vl_UCaseTextImport::ParseTextIntoResults(
            vl_GetTextParserList(),
            "<!-- __QuarloFirstRowHasCategories_ --><table><tr><th>Eyes</th><th>Size</th></tr>"
            "<tr><td>Colours: blue, brown ,green</td><td>: small, large</td></tr>"
            "<tr><td>blue</td><td>small</td></tr></table>",
            results);
        ASSERT_TRUE(results.HasCategorizations());
        const vl_CCategorization* colours = results.GetCategorizations()->FindByName(qel_CString("Colours"));
        ASSERT_NE(colours, nullptr);
        EXPECT_EQ(colours->GetCategoryCount(), 3);
        EXPECT_GE(colours->FindCategory(qel_CString("brown")), 0);
        ASSERT_NE(results.GetCategorizations()->FindByName(qel_CString("Size")), nullptr);
        EXPECT_EQ(results.GetCategorizationMap(),
                  (vl_CImportResults::CNameMap{{qel_CString("Eyes"), qel_CString("Colours")},
                                               {qel_CString("Size"), qel_CString("Size")}}));
    }

    // Survey questions: the comment replaces the notes, each question goes to its attribute.
    vl_CImportResults survey;
    vl_UCaseTextImport::ParseTextIntoResults(
        vl_GetTextParserList(),
        "<html><!-- Survey Questions --><comment_>Class survey</comment_>"
        "<question_Age>How old are you?</question_><question_Pet>Your pet?</question_>"
        "<question_Age>Your age?</question_><table><tr><th>Age</th><th>Pet</th></tr>"
        "<tr><td>12</td><td>cat</td></tr></table></html>",
        survey);
    const SImportedTable surveyed = ReadImportedTable(survey);
    EXPECT_EQ(surveyed.cells, (CTextTable{{"12", "cat"}}));
    EXPECT_EQ(surveyed.notes, "Class survey");
    EXPECT_EQ(survey.GetQuestionMap(),
              (vl_CImportResults::CNameMap{{qel_CString("Age"), qel_CString("Your age?")},
                                           {qel_CString("Pet"), qel_CString("Your pet?")}}));
}

TEST_F(VlHtmlTextImporter, HonoursTheCharacterSetAPageDeclares)
{
    // Rows: the bytes of a page that are not UTF-8, and the cell they give. A declared set
    // is read as declared (Cyrillic in two sets, Latin-1 as Windows-1252); a page declaring
    // UTF-8, or nothing, falls back to Windows-1252; a page that is UTF-8 stays UTF-8
    // whatever it declares.
    struct SRow {
        const char* name;
        std::string page;
        std::string cell;
    };
    const auto page = [](const std::string& meta, const std::string& cell) {
        return "<html><head>" + meta + "</head><body><table><tr><th>w</th></tr><tr><td>" + cell +
               "</td></tr></table></body></html>";
    };
    const std::vector<SRow> rows = {
        {"windows-1251", page("<meta charset=\"windows-1251\">", "\xCC\xEE\xF1\xEA\xE2\xE0"),
         "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"},
        {"KOI8-R in the content type",
         page("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=KOI8-R\">", "\xED\xCF\xD3\xCB\xD7\xC1"),
         "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"},
        {"Latin-1 read as Windows-1252", page("<meta charset=iso-8859-1>", "caf\xE9 \x80"),
         "caf\xC3\xA9 \xE2\x82\xAC"},
        {"declared UTF-8 but not", page("<meta charset=\"utf-8\">", "caf\xE9"), "caf\xC3\xA9"},
        {"an unknown set", page("<meta charset=\"x-no-such-set\">", "caf\xE9"), "caf\xC3\xA9"},
        {"a conversion suffix is not part of the name", page("<meta charset=\"koi8-r//TRANSLIT\">", "caf\xE9"),
         "caf\xD0\x98"},
        {"no declaration", page("", "caf\xE9"), "caf\xC3\xA9"},
        {"UTF-8 whatever it declares", page("<meta charset=\"windows-1251\">", "caf\xC3\xA9"), "caf\xC3\xA9"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const SImportedTable table = ImportThroughParsers(row.page);
        EXPECT_EQ(table.cells, (CTextTable{{row.cell}}));
    }
}

TEST_F(VlHtmlTextImporter, ScoresOnlyAWindowThatStartsWithATable)
{
    // Rows: a text and the table importer's score of it. The page needs "<table", "</table"
    // and "<tr"; the window's first tag must be the table.
    struct SRow {
        const char* name;
        std::string text;
        double score;
    };
    const std::vector<SRow> rows = {
        {"a table first", "<table><tr><td>1</td></tr></table>", 1.0},
        {"text before the table", "Some text <table><tr><td>1</td></tr></table>", 1.0},
        {"another tag first", "<p><table><tr><td>1</td></tr></table>", 0.0},
        {"no row", "<table><td>1</td></table>", 0.0},
        {"no end", "<table><tr><td>1</td></tr>", 0.0},
        {"plain text", "a\tb\n1\t2\n", 0.0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CHtmlTextImporter importer;
        vl_CImportTokenizer tokenizer(row.text, true);
        importer.Reset(tokenizer);
        tokenizer.Prescan();
        tokenizer.Rewind();
        EXPECT_EQ(importer.Score(tokenizer), row.score);
    }
}
