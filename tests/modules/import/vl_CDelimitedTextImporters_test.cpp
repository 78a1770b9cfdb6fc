// The text road through the registered parser and importers: which importer takes a text,
// and the attributes and cells it makes of it.
#include "vl_CDelimitedTextImporters.h"
#include "vl_CPlainSpaceTextImporter.h"

#include "qel_CString.h"
#include "qel_FourCharCode.h"
#include "qel_UDateTime.h"
#include "vl_CAttributeList.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseIterator.h"
#include "vl_CCollectionCases.h"
#include "vl_CHomoCaseData.h"
#include "vl_CDataElement.h"
#include "vl_CImportResults.h"
#include "vl_CImportTokenizer.h"
#include "vl_CTextFileBytes.h"
#include "vl_CTextImporter.h"
#include "vl_UCaseTextImport.h"
#include "vl_UEngineRegistration.h"
#include "vl_UTextImporterRegistration.h"
#include "vl_UTextThreads.h"
#include "vl_ImportedTable.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <memory>
#include <thread>
#include <vector>

namespace {

using CTable = std::vector<std::vector<std::string>>;

// What an import made: the importer's name, the attribute names, every cell as text.
struct SImported {
    std::string importer;
    std::vector<std::string> names;
    CTable cells;
    std::string notes;
};

class VlDelimitedTextImporters : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        vl_RegisterTextImporters();
    }

    static std::string NameOf(const vl_CTextImporter* importer)
    {
        if (importer == nullptr)
            return "none";
        if (const auto* space = dynamic_cast<const vl_CSpaceDelimTextImporter*>(importer))
            return space->GetName();
        if (const auto* tab = dynamic_cast<const vl_CTabDelimTextImporter*>(importer))
            return tab->GetName();
        if (const auto* comma = dynamic_cast<const vl_CCommaDelimTextImporter*>(importer))
            return comma->GetName();
        if (dynamic_cast<const vl_CSingleAttributeImporter*>(importer) != nullptr)
            return "SingleAttribute";
        return "other";
    }

    static SImported Import(const std::string& text)
    {
        const SImportedTable table = ImportThroughParsers(text);
        return {NameOf(table.importer), table.names, table.cells, table.notes};
    }
};

TEST_F(VlDelimitedTextImporters, EachTextGoesToItsImporter)
{
    // Rows: the text, the importer that takes it, the names and cells it makes. Covers the
    // tie of comma and CSV, quoted commas, spreadsheet clipboard text, a list of values, a
    // single line with and without delimiters, and preamble lines.
    struct SRow {
        const char* name;
        std::string text;
        std::string importer;
        std::vector<std::string> names;
        CTable cells;
    };
    const std::vector<SRow> rows = {
        {"comma ties with CSV and comes first", "x,y\n1,2\n3,4\n", "CommaDelimTextImporter", {"x", "y"},
         {{"1", "2"}, {"3", "4"}}},
        {"quoted commas go to CSV", "\"a,b\",c\n\"d\",f\n", "CSVTextImporter", {"Attr1", "Attr2"},
         {{"a,b", "c"}, {"d", "f"}}},
        {"quoted commas go to CSV when every comma scores as well", "\"a,b\",c\n\"d,e\",f\n", "CSVTextImporter",
         {"Attr1", "Attr2"}, {{"a,b", "c"}, {"d,e", "f"}}},
        {"quotes CSV reads as every comma does stay with the comma importer", "id,name\n1,\"Ann\"\n2,\"Bo\"\n",
         "CommaDelimTextImporter", {"id", "name"}, {{"1", "Ann"}, {"2", "Bo"}}},
        {"spreadsheet clipboard", "Name\tHeight\r\nAnn\t1.5\r\nBob\t1.8\r\n", "TabDelimTextImporter",
         {"Name", "Height"}, {{"Ann", "1.5"}, {"Bob", "1.8"}}},
        {"empty cells of a tab line", "a\tb\tc\n1\t\t3\n", "TabDelimTextImporter", {"a", "b", "c"},
         {{"1", "", "3"}}},
        {"spaces around tab fields", "p\tq\n  a  \t b \n", "TabDelimTextImporter", {"p", "q"}, {{"a", "b"}}},
        {"list of numbers", "12\n15\n17\n", "SingleAttribute", {"Attr1"}, {{"12"}, {"15"}, {"17"}}},
        {"list with a name", "Height\n12\n15\n", "SingleAttribute", {"Height"}, {{"12"}, {"15"}}},
        {"one word is one case", "Hello", "SingleAttribute", {"Attr1"}, {{"Hello"}}},
        {"one line of words is one row of names", "Hello there", "PlainSpaceTextImporter", {"Hello", "there"}, {}},
        {"one line with a tab is a case", "1\t2", "TabDelimTextImporter", {"Attr1", "Attr2"}, {{"1", "2"}}},
        {"more fields than attributes", "a\tb\n1\t2\n3\t4\n5\t6\t7\n", "TabDelimTextImporter",
         {"a", "b", "Attr3"}, {{"1", "2", ""}, {"3", "4", ""}, {"5", "6", "7"}}},
        {"too irregular for tabs", "a\tb\n1\t2\n3\t4\t5\n", "SingleAttribute", {"ab"},
         {{"1\t2"}, {"3\t4\t5"}}},
        {"names made valid and unique", "2nd value\tx\tx\n1\t2\t3\n", "TabDelimTextImporter",
         {"_2nd_value", "x", "x_2"}, {{"1", "2", "3"}}},
        {"names that differ only in case stay apart", "a\tA\n1\t2\n", "TabDelimTextImporter", {"a", "A_2"},
         {{"1", "2"}}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const SImported imported = Import(row.text);
        EXPECT_EQ(imported.importer, row.importer);
        EXPECT_EQ(imported.names, row.names);
        EXPECT_EQ(imported.cells, row.cells);
    }
}

TEST_F(VlDelimitedTextImporters, ReadsACSVFileWithQuotedFieldsAndLineBreaks)
{
    const std::string text = "name,comment,n\r\n"
                             "\"Ann\",\"first line\r\nsecond line\",1\r\n"
                             "\"Bob\",\"says \"\"hi\"\", then goes\",2\r\n"
                             "Cy,plain,3\r\n";
    const SImported imported = Import(text);
    EXPECT_EQ(imported.importer, "CSVTextImporter");
    EXPECT_EQ(imported.names, (std::vector<std::string>{"name", "comment", "n"}));
    const CTable expected = {{"Ann", "first line\rsecond line", "1"},
                             {"Bob", "says \"hi\", then goes", "2"},
                             {"Cy", "plain", "3"}};
    EXPECT_EQ(imported.cells, expected);
}

TEST_F(VlDelimitedTextImporters, KeepsLeadingLinesAsNotes)
{
    const SImported imported = Import("Heights of the class\n\na\tb\n1\t2\n3\t4\n");
    EXPECT_EQ(imported.names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(imported.cells, (CTable{{"1", "2"}, {"3", "4"}}));
    EXPECT_EQ(imported.notes, "Heights of the class\r");
}

TEST_F(VlDelimitedTextImporters, TextWithoutCasesGivesNoData)
{
    for (const std::string& text : {std::string(""), std::string("\n\n\n"), std::string("a\tb\n")}) {
        SCOPED_TRACE(text);
        vl_CImportResults results;
        vl_UCaseTextImport::ParseTextIntoResults(vl_GetTextParserList(), text, results);
        EXPECT_FALSE(results.HasData());
    }
}

// The tab score that the tab importers share is the one each works out alone, for every
// pre-scan and window: scored in turn, a text after another of as many lines, the first
// again, and a window of fewer lines after its whole text, give the score and column
// count of an importer that works out its own.
TEST_F(VlDelimitedTextImporters, SharedTabScoresAreThoseOfTheirText)
{
    const std::string first = "a\tb\tc\n1\t2\t3\n4\t5\n6\t7\n8\t9\n";
    const std::string second = "a\tb\n1\t2\n3\t4\t5\t6\n7\t8\t9\t0\n1\t2\t3\t4\n";
    // Where line 2 of the first text starts.
    const int32_t lineTwo = static_cast<int32_t>(first.find("4\t5"));
    vl_CPlainTabTextImporter shared;
    const auto check = [&](vl_CImportTokenizer& tokenizer, const std::string& text, const vl_STextRange* window) {
        vl_CImportTokenizer own(text, true);
        own.Prescan();
        if (window != nullptr)
            own.SetRange(*window);
        own.Rewind();
        vl_CTabDelimTextImporter alone;
        const double expected = alone.Score(own);
        tokenizer.Rewind();
        EXPECT_EQ(shared.Score(tokenizer), expected);
        EXPECT_EQ(shared.GetColumnCount(), alone.GetColumnCount());
        return expected;
    };
    vl_CImportTokenizer a(first, true);
    a.Prescan();
    const double whole = check(a, first, nullptr);
    vl_CImportTokenizer b(second, true);
    b.Prescan();
    EXPECT_NE(check(b, second, nullptr), whole) << "the texts differ in their tabs";
    EXPECT_EQ(check(a, first, nullptr), whole);
    vl_STextRange window;
    a.GetRange(window);
    window.start = lineTwo;
    window.firstLine = 2;
    a.SetRange(window);
    EXPECT_NE(check(a, first, &window), whole) << "the window's lines differ in their tabs";
}

// The tab importers that share their score read a line without tabs by its first field
// alone; every text scores as the quote walk of each line scores it: a leading quote (after
// blanks too) that runs over lines, quotes inside a tab-less line's only field, a quote
// alone, doubled quotes, and random texts of quotes, blanks, tabs, commas and line ends.
TEST_F(VlDelimitedTextImporters, SharedTabScoresOfQuotedLinesAreThoseOfTheQuoteWalk)
{
    std::vector<std::string> texts = {
        "a\tb\n\"x\ny\"\t1\n2\t3\n",
        "a\tb\n  \"open\nstill\"\t1\n2\t3\n",
        "x,\"y\",z\n1\t2\n\"a\"\"b\"\t3\n4\t5\n",
        "\"\n\t\"\n1\t2\n3\t4\n",
        "no tabs \"here\n and\" there\n1\t2\n3\t4\n",
        "\"a\" \"b\n1\t2\nc\"\t3\n4\t5\n",
    };
    std::mt19937 random(7);
    const std::string alphabet = "\"\"  \t\t,a\n\n";
    for (int k = 0; k < 300; ++k) {
        std::string text;
        const int length = 4 + static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        vl_CImportTokenizer tokenizer(text, true);
        tokenizer.Prescan();
        vl_CTabDelimTextImporter alone;
        const double expected = alone.Score(tokenizer);
        tokenizer.Rewind();
        vl_CPlainTabTextImporter shared;
        EXPECT_EQ(shared.Score(tokenizer), expected);
        EXPECT_EQ(shared.GetColumnCount(), alone.GetColumnCount());
    }
}

TEST_F(VlDelimitedTextImporters, ConfidenceGrowsWithTheCells)
{
    vl_CImportResults results;
    vl_UCaseTextImport::ParseTextIntoResults(vl_GetTextParserList(), std::string("a\tb\n1\t2\n3\t4\n"), results);
    EXPECT_DOUBLE_EQ(results.GetFit(), 1.0 - 1.0 / 5.0);
}

TEST_F(VlDelimitedTextImporters, CellConversionRemovesOneEnclosingPairOfQuotes)
{
    vl_CPlainTabTextImporter importer;
    // Rows: cell text, the value's text, whether it is a number.
    struct SRow {
        const char* cell;
        const char* text;
        bool number;
    };
    const std::vector<SRow> rows = {
        {"\"12\"", "12", true}, {"\"", "\"", false}, {"\"a", "\"a", false},
        {"  7 ", "7", true},    {"", "", false},     {"\"\"x\"\"", "\"x\"", false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.cell);
        vl_CDataElement value;
        importer.ConvertCell(row.cell, value);
        qel_CString text;
        value.GetText(text);
        EXPECT_EQ(text, row.text);
        EXPECT_EQ(value.IsNumeric(), row.number);
    }
}

TEST_F(VlDelimitedTextImporters, CellConversionOfPlainNumbersMatchesTheFullParse)
{
    // Plain numbers take a short road; it must store what the full parse stores. Covers
    // integers, the int32 bounds and one past them, fractions, a minus zero, leading zeros,
    // long digit runs, and texts that only look numeric, short and of eight characters and
    // more (read many bytes at a time): a point first or last, two points, a minus or a
    // letter inside, a blank inside.
    vl_CPlainTabTextImporter importer;
    for (const char* text : {"0", "7", "-12", "007", "2147483647", "2147483648", "-2147483648", "-2147483649",
                             "1.5", "-0.25", "-0", "3.000", "123456789012345", "1234567890123456", "1.", ".5",
                             "1e3", "-", "1.2.3", "12 m", "2020-01-05", "12345678.", ".12345678", "-.1234567",
                             "-1234567.", "1234.56.78", "12.345.678901", "1234567-8", "12345a78", "1234567e",
                             "1e345678", "1234 5678", "00000000", "-00001234.50", "99999999999.999", ".",
                             "12345678", "1234567.8", "1.2345678"}) {
        SCOPED_TRACE(text);
        vl_CDataElement fast;
        importer.ConvertCell(text, fast);
        vl_CDataElement full;
        full.ParseText(text);
        EXPECT_TRUE(fast.IsEqual(full, false));
        EXPECT_EQ(fast.IsInteger(), full.IsInteger());
    }
}

// Each column of an import as its kind of storage and its cells: "-" for a missing one,
// otherwise the kind of value (n number, s string, b truth value, d date) and its text.
std::vector<std::string> ColumnsOf(const vl_CImportResults& results)
{
    std::vector<std::string> out;
    const vl_CCollectionCases* cases = results.GetCases();
    if (cases == nullptr || cases->GetArrayCount() != 1)
        return out;
    const vl_CAttributeList* list = cases->GetArray(0)->GetConstAttributeList();
    for (auto p = list->Begin(); p != list->End(); ++p) {
        const auto* attribute = dynamic_cast<const vl_CHomoCaseAttribute*>(*p);
        if (attribute == nullptr) {
            out.push_back("not a column");
            continue;
        }
        std::string column = qel_FourCharText(attribute->GetCaseData().GetClassID());
        for (int32_t i = 0; i < attribute->GetCaseCount(); ++i) {
            column += ' ';
            if (attribute->IsMissing(i)) {
                column += '-';
                continue;
            }
            vl_CDataElement value;
            attribute->GetValue(i, value);
            qel_CString text;
            value.GetText(text);
            column += value.HasUnit() ? 'd' : value.IsNumeric() ? 'n' : value.IsBoolean() ? 'b' : 's';
            column += text;
        }
        out.push_back(column);
    }
    return out;
}

// A time of day alone reads as that time today, so the expected cell is worked out from the
// clock rather than written down: a fixed day number fails from the next day on.
static std::string TodayAtFivePm()
{
    vl_CDataElement value;
    value.SetReal(qel_UDateTime::Today() + 17.0 / 24.0);
    qel_CString text;
    value.GetText(text);
    return text.c_str();
}

TEST_F(VlDelimitedTextImporters, ColumnsTakeTheKindTheirCellsNeed)
{
    // Rows: the text and each column's storage with its cells. Numbers with missing cells
    // stay numbers; texts alone are a string column, which has no missing value, so a
    // missing cell (empty, or left out by a short line) makes value cells; a text after
    // numbers, a number after texts, truth values, dates, numbers with units and words
    // that only look plain make value cells too. Line ends of every kind end the cases.
    struct SRow {
        const char* name;
        std::string text;
        std::vector<std::string> columns;
    };
    const std::vector<SRow> rows = {
        {"numbers with a missing cell", "a\tb\n1\t2.5\n\t-3\n4\t\n", {"RelC n1 - n4", "RelC n2.5 n-3 -"}},
        {"words, names among them", "w\tv\nAnn\tx_1\nBob\ty2\n", {"StrC sw sAnn sBob", "StrC sv sx_1 sy2"}},
        {"words and texts of the full parse", "w\nAnn Lee\nBob\n\"Cy\"\n", {"StrC sAnn Lee sBob sCy"}},
        {"a missing word", "w\tn\nAnn\t1\n\t2\nBob\t3\n", {"GnCA sAnn - sBob", "RelC n1 n2 n3"}},
        {"short lines leave cells out", "n\tm\tw\n1\t2\tAnn\n3\t4\n5\t6\tCy\n7\t8\n",
         {"RelC n1 n3 n5 n7", "RelC n2 n4 n6 n8", "GnCA sAnn - sCy -"}},
        {"a text after numbers", "x\ty\n1\ta\n2\t3\nlow\t4\n", {"GnCA n1 n2 slow", "GnCA sa n3 n4"}},
        {"truth values", "x\ty\ntrue\t1\nFALSE\t2\n", {"GnCA b b", "RelC n1 n2"}},
        {"words that may be hours", "h\n5pm\nx5a\n", {"GnCA n" + TodayAtFivePm() + " sx5a"}},
        {"line ends of every kind", "a\tb\r\n1\tAnn\r2\tBob\n3\tCy", {"RelC n1 n2 n3", "StrC sAnn sBob sCy"}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CImportResults results;
        vl_UCaseTextImport::ParseTextIntoResults(vl_GetTextParserList(), row.text, results);
        EXPECT_EQ(ColumnsOf(results), row.columns);
    }
}

TEST_F(VlDelimitedTextImporters, PlainNumbersReadAsTheLibraryReadsThem)
{
    // The short road computes plain decimals itself: every one must be the double the
    // standard library reads, at every length it takes and at random.
    std::mt19937_64 random(11);
    std::vector<std::string> texts = {"0.1", "0.3", "-0.0", "9007199254740993", "999999999999999", "0.000000000000001",
                                      "1.00000000000001", "123456.789012345", "-98765432.1"};
    for (int k = 0; k < 20000; ++k) {
        const int digits = 1 + static_cast<int>(random() % 15);
        std::string text = (random() % 2 == 0) ? "" : "-";
        const int point = static_cast<int>(random() % static_cast<uint64_t>(digits + 1));
        for (int d = 0; d < digits; ++d) {
            if (d == point && d > 0)
                text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        double read = 0;
        if (vl_CTextImporterImp::ConvertNumberCell(text, read))
            EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << text;
        else
            EXPECT_GT(text.size(), 15u) << text;
    }
}

namespace {

// A cell as the full parse stores it, with every bit of its number: its kind (e empty, i
// integer, r real, s string, o other), its unit and its value.
std::string CellBits(const vl_CDataElement& cell)
{
    std::string out = cell.IsEmpty() ? "e" : cell.IsInteger() ? "i" : cell.IsReal() ? "r" : cell.IsString() ? "s" : "o";
    out += " unit " + std::to_string(cell.GetUnit());
    if (cell.IsInteger())
        out += " " + std::to_string(cell.GetInteger());
    if (cell.IsReal()) {
        const double x = cell.GetReal();
        uint64_t bits = 0;
        std::memcpy(&bits, &x, sizeof bits);
        out += " " + std::to_string(bits);
    }
    return out;
}

// Whether the number road of the threads reads the text, and if so, that it stores what the
// importer's full conversion stores.
bool DecimalReadsAsTheFullParse(const std::string& text)
{
    vl_CDataElement fast;
    if (!vl_CTextImporterImp::ConvertDecimalCell(text, fast, true))
        return false;
    vl_CDataElement full;
    vl_CPlainTabTextImporter().ConvertCell(text, full);
    EXPECT_EQ(CellBits(fast), CellBits(full)) << '[' << text << ']';
    return true;
}

} // namespace

TEST_F(VlDelimitedTextImporters, NumbersOfEveryFormReadAsTheFullParse)
{
    // Numbers the threads read without the full parse: each stores what the full parse
    // stores, bit for bit; the texts it leaves to the full parse are those that parse reads
    // otherwise (units, words, ill-formed numbers) or that fall out of a double's range.
    ASSERT_TRUE(vl_CTextImporterImp::DecimalsRead());
    struct SRow {
        const char* text;
        bool read;
    };
    // Signs, a point at either end, exponents of each form, the int32 bounds either side,
    // minus zero, long digit runs (rounding at the last place, halfway cases), the largest
    // and smallest doubles, subnormals and past them, blanks and quotes the importer trims
    // (blanks inside the quotes it leaves to the full parse), and texts that only look
    // numeric.
    const std::vector<SRow> rows = {
        {"0", true}, {"-0", true}, {"+0", true}, {"-0.0", true}, {"+7", true}, {"-12", true}, {"007", true},
        {"1.", true}, {".5", true}, {"-.5", true}, {"+.5e1", true}, {"5.e3", true}, {"1e3", true}, {"1E3", true},
        {"1e+3", true}, {"1e-3", true}, {"-1.5E-07", true}, {"2147483647", true}, {"2147483648", true},
        {"-2147483648", true}, {"-2147483649", true}, {"2.147483647e9", true}, {"1234567890123456", true},
        {"9007199254740993", true}, {"0.1000000000000000055511151231257827", true},
        {"2.2250738585072011e-308", true}, {"2.2250738585072014e-308", true}, {"4.9406564584124654e-324", true},
        {"1.7976931348623157e308", true}, {"1.7976931348623159e308", false}, {"1e400", false}, {"1e-400", false},
        {"2.4703282292062327e-324", false}, {"2.4703282292062328e-324", true}, {"  42  ", true}, {"\t-3.5e2\r", true},
        {"\"6.02e23\"", true}, {" \" 1e-5 \" ", false}, {"", true}, {"  ", true}, {"\"\"", true},
        {"1e", false}, {"1e+", false}, {"e5", false}, {".", false}, {"-", false}, {"+-1", false}, {"--1", false},
        {"1.2.3", false}, {"1e5.5", false}, {"1 000", false}, {"1,5", false}, {"0x1p3", false}, {"inf", false},
        {"nan", false}, {"12 m", false}, {"3kg", false}, {"2020-01-05", false}, {"1/2", false}, {"\xC2\xA0" "5", false},
        {"5%", false}, {"1d5", false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(DecimalReadsAsTheFullParse(row.text), row.read);
    }
    vl_CDataElement value;
    EXPECT_FALSE(vl_CTextImporterImp::ConvertDecimalCell("1", value, false));
}

TEST_F(VlDelimitedTextImporters, RandomNumbersReadAsTheFullParse)
{
    // Two million texts made of signs, digit runs of every length, points and exponents
    // over the whole range of a double and past it, blanks and quotes around, and now and
    // then a stray character; every one read is compared with the full parse, and every
    // well-formed one inside the range must be read.
    std::mt19937_64 random(5300);
    const auto pick = [&](uint64_t n) { return static_cast<size_t>(random() % n); };
    const std::string stray = "e.+-x ,:a";
    size_t read = 0;
    for (int k = 0; k < 2000000; ++k) {
        std::string text;
        const size_t kind = pick(8);
        if (kind == 0)
            text += std::string(1 + pick(2), ' ');
        const bool quoted = kind == 1;
        if (quoted)
            text += '"';
        if (pick(3) == 0)
            text += pick(2) == 0 ? '-' : '+';
        const size_t whole = pick(6) == 0 ? pick(30) : pick(8);
        for (size_t d = 0; d < whole; ++d)
            text += static_cast<char>('0' + pick(10));
        if (whole == 0 || pick(2) == 0) {
            text += '.';
            const size_t fraction = (whole == 0 ? 1 : 0) + (pick(6) == 0 ? pick(30) : pick(8));
            for (size_t d = 0; d < fraction; ++d)
                text += static_cast<char>('0' + pick(10));
        }
        int exponent = 0;
        if (pick(2) == 0) {
            text += pick(2) == 0 ? 'e' : 'E';
            exponent = static_cast<int>(pick(2) == 0 ? pick(20) : pick(700)) - (pick(2) == 0 ? 0 : 350);
            if (exponent >= 0 && pick(3) == 0)
                text += '+';
            text += std::to_string(exponent);
        }
        const bool spoilt = pick(20) == 0;
        if (spoilt)
            text.insert(pick(text.size() + 1), 1, stray[pick(stray.size())]);
        if (quoted)
            text += '"';
        if (kind == 2)
            text += " ";
        SCOPED_TRACE(text);
        const bool taken = DecimalReadsAsTheFullParse(text);
        read += taken ? 1 : 0;
        // Inside the range with room to spare at both ends: 30 digits either side of the
        // point move the exponent by at most 30.
        if (!spoilt && exponent > -260 && exponent < 260) {
            EXPECT_TRUE(taken);
        }
    }
    EXPECT_GT(read, 1000000u);
}

TEST_F(VlDelimitedTextImporters, PlainWordsConvertAsTheFullParse)
{
    // Words take a short road past the number, date and truth-value parses; each must give
    // what the full parse gives, and texts that are not plain words must not take it.
    const bool plain = vl_CTextImporterImp::PlainWordsRead();
    ASSERT_TRUE(plain);
    for (const char* text : {"Ann", "name00001", "x_1", "e5", "inf", "nan", "NaN", "Infinity", "true", "TRUE", "False",
                             "a5pm", "b5p", "c5A", "Jan5", "March", "mar2020", " Bob ", "\"Cy\""}) {
        SCOPED_TRACE(text);
        vl_CDataElement full;
        vl_CPlainTabTextImporter().ConvertCell(text, full);
        std::string_view word;
        if (vl_CTextImporterImp::ConvertWordCell(text, word, plain)) {
            vl_CDataElement fast;
            fast.SetString(word);
            EXPECT_TRUE(fast.IsEqual(full, false));
            EXPECT_TRUE(full.IsString() && !full.HasUnit());
        }
    }
    std::string_view word;
    for (const char* text : {"true", "FALSE", "5pm", "a 5", "12", "x-y", "3 m", "", "caf\xC3\xA9", "a5p", "_a"})
        EXPECT_FALSE(vl_CTextImporterImp::ConvertWordCell(text, word, plain)) << text;
    EXPECT_FALSE(vl_CTextImporterImp::ConvertWordCell("Ann", word, false));
}

TEST_F(VlDelimitedTextImporters, NamesFollowTheSuccessorRule)
{
    EXPECT_EQ(vl_CAttributeNameSet::NextName("Attr1"), "Attr2");
    EXPECT_EQ(vl_CAttributeNameSet::NextName("Height"), "Height_2");
    EXPECT_EQ(vl_CAttributeNameSet::NextName("x_09"), "x_10");
    EXPECT_EQ(vl_CAttributeNameSet::NextName("a99"), "a100");
    std::string name = "  ";
    vl_CTextImporterImp::MakeAttributeName(name);
    EXPECT_EQ(name, "_");
    name = std::string(70, 'q');
    vl_CTextImporterImp::MakeAttributeName(name);
    EXPECT_EQ(name, std::string(63, 'q'));
    name = "a  b";
    EXPECT_TRUE(vl_CTextImporterImp::MakeValidIdentifier(name));
    EXPECT_EQ(name, "a_b");
}

} // namespace

namespace {

// The same importers reading every line field by field, as they read lines their fast
// splitting does not take.
template <class Importer>
class LFieldByField final : public Importer {
public:
    char GetPlainDelimiter() const override { return 0; }
};

// The cells an importer makes of a text, parsed as the block parser parses it.
CTable CellsOf(vl_CTextImporter& importer, const std::string& text)
{
    vl_CImportTokenizer tokenizer(text, true);
    importer.Reset(tokenizer);
    tokenizer.Rewind();
    tokenizer.Prescan();
    static_cast<void>(importer.Score(tokenizer));
    tokenizer.Rewind();
    vl_CImportResults results;
    importer.Parse(tokenizer, results, false);
    SImportedTable table = ReadImportedTable(results);
    table.cells.insert(table.cells.begin(), table.names);
    return table.cells;
}

} // namespace

// Lines split at their delimiters directly give the cells that reading them field by field
// gives: quoted fields with commas, doubled quotes and blanks, quotes inside fields, an
// unclosed quote, empty fields, a trailing delimiter with and without the last line break,
// and records whose quoted fields hold line breaks.
TEST_F(VlDelimitedTextImporters, SplitLinesGiveTheCellsOfFieldByFieldReading)
{
    std::vector<std::string> texts = {
        "id,x,name,z\n1,2.5,\"name00001\",3\n2,3.5,\"name00002\",4\n",
        "a,b,c\n\"x,y\",\"say \"\"hi\"\"\",z\n  \"p\"  , q ,\" r \"\n",
        "a,b,c\n1,ab\"cd\"ef,3\n4,\"\",6\n7,,\n",
        "a,b,c\n1,2,\"open\n4,5,6\n",
        "a,b,c\n1,\"two\nlines\",3\n4,5,6",
        "a,b,c\n1,2,3,\n4,\"5\",6,",
        "a,b\n1,\"2\"\"\"\n\"3\"x,4\n",
        "a,b,c\n1,2,3\n4,5,6,",
    };
    vl_CCSVTextImporter csv;
    LFieldByField<vl_CCSVTextImporter> csvByField;
    vl_CCommaDelimTextImporter comma;
    LFieldByField<vl_CCommaDelimTextImporter> commaByField;
    // And random lines of quotes, commas, blanks and others, up to five eight-byte words
    // long, so that quotes and commas fall at every place in a word and quotes stay open
    // across words.
    std::mt19937 random(8);
    const std::string alphabet = "\"\",,, a1";
    for (int k = 0; k < 300; ++k) {
        std::string text = "a,b,c\n";
        for (int line = 0; line < 6; ++line) {
            const size_t length = random() % 41;
            for (size_t i = 0; i < length; ++i)
                text += alphabet[random() % alphabet.size()];
            text += ",1\n";
        }
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const CTable split = CellsOf(csv, text);
        EXPECT_FALSE(split.empty());
        EXPECT_EQ(split, CellsOf(csvByField, text));
        EXPECT_EQ(CellsOf(comma, text), CellsOf(commaByField, text));
    }
}

namespace {

// The quote state a text leaves, walked character by character: the reading a field that
// begins with a double quote gets (blanks before it skipped, a doubled quote inside it
// standing for one), for any set of delimiters.
template <class Importer>
bool LeavesQuoteOpenByCharacter(const Importer& importer, std::string_view text, bool inQuotes)
{
    bool fieldStart = !inQuotes;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inQuotes) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"')
                    ++i;
                else
                    inQuotes = false;
            }
            continue;
        }
        if (fieldStart && c == ' ')
            continue;
        if (fieldStart && c == '"')
            inQuotes = true;
        fieldStart = importer.IsDelimiter(c);
    }
    return inQuotes;
}

template <class Base>
class LQuoteState : public Base {
public:
    using Base::LeavesLeadingQuoteOpen;
};

// An importer to whom a quote is a delimiter too, the one case where a field starts right
// after a quote.
class CQuoteDelimited : public vl_CTabDelimTextImporter {
public:
    bool IsDelimiter(char ch) const override { return ch == '"' || vl_CTabDelimTextImporter::IsDelimiter(ch); }
    using vl_CTabDelimTextImporter::LeavesLeadingQuoteOpen;
};

template <class Importer>
void CheckEveryShortText(const Importer& importer, std::string_view alphabet)
{
    // Every text of up to 7 characters over the alphabet, from inside and outside quotes.
    std::string text;
    int64_t mismatches = 0;
    const auto visit = [&](const auto& self, size_t length) -> void {
        for (const bool inQuotes : {false, true})
            if (importer.LeavesLeadingQuoteOpen(text, inQuotes) !=
                LeavesQuoteOpenByCharacter(importer, text, inQuotes)) {
                if (++mismatches <= 5)
                    ADD_FAILURE() << "text [" << text << "] from " << (inQuotes ? "inside" : "outside") << " quotes";
            }
        if (length == 7)
            return;
        for (const char c : alphabet) {
            text.push_back(c);
            self(self, length + 1);
            text.pop_back();
        }
    };
    visit(visit, 0);
    EXPECT_EQ(mismatches, 0);
}

} // namespace

// The quote-to-quote walk of the tab score and the line join answers as a walk through
// every character does: tab delimiters, blanks as delimiters, and a quote as a delimiter.
TEST_F(VlDelimitedTextImporters, QuoteStateOfALineMatchesACharacterWalk)
{
    {
        SCOPED_TRACE("tab");
        CheckEveryShortText(LQuoteState<vl_CTabDelimTextImporter>(), "\" \ta");
    }
    {
        SCOPED_TRACE("blank");
        CheckEveryShortText(LQuoteState<vl_CSpaceDelimTextImporter>(), "\" \ta");
    }
    {
        SCOPED_TRACE("quote delimits");
        CheckEveryShortText(CQuoteDelimited(), "\" \ta");
    }
}

namespace {

// Case lines per chunk of the parallel read for a scope; 0 again at its end.
class StCaseLinesPerChunk {
public:
    explicit StCaseLinesPerChunk(size_t lines) { vl_CLineBasedTextImporter::SetCaseLinesPerChunk(lines); }
    ~StCaseLinesPerChunk() { vl_CLineBasedTextImporter::SetCaseLinesPerChunk(0); }
    StCaseLinesPerChunk(const StCaseLinesPerChunk&) = delete;
    StCaseLinesPerChunk& operator=(const StCaseLinesPerChunk&) = delete;
};

// All an import gives, as text: the importer, the names, each column's storage and cells,
// the notes and the confidence.
std::vector<std::string> EverythingOf(const vl_CImportResults& results);
std::vector<std::string> EverythingOf(const std::string& text)
{
    vl_CImportResults results;
    vl_UCaseTextImport::ParseTextIntoResults(vl_GetTextParserList(), text, results);
    return EverythingOf(results);
}

// The import of a copy of the text whose bytes the parse lets go of as it passes them: each
// stretch let go is overwritten at once with quotes, commas, digits and line breaks, which
// would change what a later read of it finds. The places let go, offsets in the text, in
// releases.
std::vector<std::string> EverythingReleasingOf(const std::string& text, std::vector<size_t>& releases)
{
    std::string bytes = text;
    releases.clear();
    vl_CImportResults results;
    vl_UCaseTextImport::ParseTextIntoResults(vl_GetTextParserList(), bytes, results, [&](const char* upTo) {
        const auto at = static_cast<size_t>(upTo - bytes.data());
        const size_t from = releases.empty() ? 0 : releases.back();
        for (size_t i = from; i < at; ++i)
            bytes[i] = "\"9,\n\t"[i % 5];
        releases.push_back(std::max(at, from));
    });
    return EverythingOf(results);
}

std::vector<std::string> EverythingOf(const vl_CImportResults& results)
{
    const SImportedTable table = ReadImportedTable(results);
    std::vector<std::string> out = ColumnsOf(results);
    std::string names;
    for (const std::string& name : table.names)
        names += name + "|";
    out.push_back(names);
    out.push_back("notes " + table.notes);
    out.push_back("fit " + std::to_string(table.fit));
    out.push_back(std::to_string(reinterpret_cast<uintptr_t>(table.importer)));
    return out;
}

// Every registered importer's score of the text, with all its bits.
std::vector<std::string> ScoresOf(const std::string& text)
{
    vl_CImportTokenizer tokenizer(text, true);
    vl_UCaseTextImport::PrepareImporters(vl_GetTextImporterList(), tokenizer);
    tokenizer.Rewind();
    tokenizer.Prescan();
    std::vector<std::string> scores;
    for (vl_CTextImporter* importer : vl_GetTextImporterList()) {
        tokenizer.Rewind();
        const double score = importer->Score(tokenizer);
        uint64_t bits = 0;
        std::memcpy(&bits, &score, sizeof bits);
        scores.push_back(std::to_string(score) + " " + std::to_string(bits));
    }
    return scores;
}

// The import of a text read in one piece and read in chunks of every small size, so that
// a chunk border falls before every case line (and the lines are found in stretches with
// a border after every line feed), and the scores of the importers read in stretches of
// those sizes, so that a border falls before every line; each read also from bytes that
// the parse lets go of as it passes them, in order.
void CheckChunkedReadsAlike(const std::string& text)
{
    const std::vector<std::string> whole = EverythingOf(text);
    const std::vector<std::string> scores = ScoresOf(text);
    std::vector<size_t> releases;
    EXPECT_EQ(EverythingReleasingOf(text, releases), whole);
    for (const size_t lines : {1, 2, 3, 5}) {
        SCOPED_TRACE("lines per chunk " + std::to_string(lines));
        StCaseLinesPerChunk chunks(lines);
        EXPECT_EQ(EverythingOf(text), whole);
        EXPECT_EQ(ScoresOf(text), scores);
        EXPECT_EQ(EverythingReleasingOf(text, releases), whole) << "a read of text already let go";
        EXPECT_TRUE(std::is_sorted(releases.begin(), releases.end()));
    }
}

} // namespace

// Case lines read in chunks on several threads give the import the text read line by line
// gives, with a chunk border before every line: quoted commas, line breaks and doubled
// quotes in CSV; CR LF and CR line ends, within quotes too; a byte-order mark; lines
// shorter and longer than the first (longer ones add attributes); empty fields; a text
// smaller than a chunk; columns whose kind changes in a later chunk (a word after
// numbers, numbers after words, truth values and dates that only the full conversion
// reads); quoted tabs and line breaks in tab text; an unclosed quote; notes before the
// names; a last line without its line break.
TEST_F(VlDelimitedTextImporters, CaseLinesReadInChunksGiveTheWholeRead)
{
    const std::vector<std::pair<const char*, std::string>> texts = {
        {"quoted commas, breaks, doubled quotes",
         "id,name,x\n1,\"a,b\",2\n2,\"line\nbreak\",3\n3,\"say \"\"hi\"\"\",4\n4,plain,5\n5,\"x\",\n6,\"\"\"\",7\n"},
        {"CR LF", "a,b\r\n1,\"x\r\ny\"\r\n2,z\r\n3,\"w\"\r\n4,v\r\n"},
        {"CR alone", "a,b\r1,x\r2,\"y\rz\"\r3,w\r"},
        {"byte-order mark", "\xEF\xBB\xBF" "a,b\n1,2\n3,\"q\"\n4,5\n"},
        {"ragged", "a,b,c\n1,2\n3,4,5,6\n7\n8,9,10,11,12\n13,14,15\n"},
        {"empty fields", "a,b,c\n,,\n1,,3\n,\"\",\n4,5,6\n"},
        {"smaller than a chunk", "a,b\n1,2\n"},
        {"kinds change", "x,y,z,w\n1,a,true,Ann\n2,b,3,Bob\nlow,4,5,6\n5,,FALSE,\n6,c,2020-01-02,Cy\n7,d,8,Di\n"},
        {"numbers after words", "w,n\nAnn,1\nBob,2\n3,3\n4,4\n"},
        {"quoted tabs and breaks in tab text", "a\tb\tc\n1\t\"x\ty\"\t2\n2\t\"p\nq\"\t3\n3\tz\t4\n4\t\"\"\"\"\t5\n"},
        {"tab words then a missing one", "n\tw\n1\tAnn\n2\t\n3\tBob\n4\tCy\n"},
        {"unclosed quote", "a,b,c\n1,2,\"open\n4,5,6\n7,8,9\n"},
        {"notes before the names", "Some notes here\n\na,b\n1,2\n3,4\n5,6\n"},
        {"no last line break", "a,b,c\n1,2,3,\n4,\"5\",6,"},
        {"blanks around fields", "a , b\n 1 , \" x \" \n2,  y\n  3,z  \n"},
        {"a quoted field over three lines, with commas and CR LF",
         "id,t,x\n0,p,1\n1,\"a,\nb\r\nc,\n\",2\n2,\"\"\"q\nr\"\"\",3\n3,plain,4\n4,\"\n\",5\n"},
        {"lines without content among the cases", "a,b\n1,2\n\n3,4\nno commas here\n   \n5,6\n"},
        {"tab lines without content among the cases", "a\tb\n1\t2\n\n3\t4\nno tabs here\n \n5\t6\n"},
        {"commas after a quoted line break", "a,b,c\n1,2,3\n4,\"x\ny,z\",5\n6,7,8\n"},
        {"a quote left open, closed lines later", "a,b\n1,\"x\n2,y\n3,\"z\n4,w\n5,v\n"},
        {"a last quote left open", "a,b\n1,2\n3,\"x\n4,y\n5,z\n"},
        {"quoted line breaks in the last line", "a,b\n1,2\n3,\"x\ny\""},
        {"a word column missing its last cells", "n,w\n1,Ann\n2,Bob\n3,Cy\n4,\n5,\n"},
        {"a word column the last lines leave out", "n,m,w\n1,1,Ann\n2,2,Bob\n3,3,Cy\n4,4\n5,5\n"},
        {"a word column a line leaves out between words", "n,m,w\n1,1,Ann\n2,2,Bob\n3,3\n4,4,Di\n5,5,Ed\n"},
        {"more names than the first case has fields", "a,b,c\n1,2\n3,4,5\n6,7,x\n8,9,10\n"},
        {"numbers with exponents and long digit runs", "x,y\n1,2\n3,1e5\n2.5E-3,-7\n+4,12345678901234567\n5,6\n"},
        {"a word after numbers late in a chunk", "x,y\n1,a\n2,b\n3,c\n4,d\n5,e\nlow,f\n7,g\n"},
        {"a date after numbers", "d,n\n1,1\n2,2\n3,3\n2020-01-02,4\n5,5\n6,6\n"},
        {"texts and empty cells among words", "w,n\nAnn Lee,1\n,2\nBob,3\nCy,\nDi,5\n"},
        {"joined and blank lines, fewer cases than lines", "a,b\n1,\"x\ny\"\n\n2,\"p\nq\nr\"\n\n\n3,z\n"},
        {"characters of several bytes", "name,x\n\"Zo\xC3\xAB\",1\n\xE4\xB8\xAD\xE6\x96\x87,2\n\"na\xC3\xAFve\n\xC3\xA7" "af\xC3\xA9\",3\n"
                                        "\xF0\x9F\x98\x80,4\n"},
    };
    for (const auto& [name, text] : texts) {
        SCOPED_TRACE(name);
        CheckChunkedReadsAlike(text);
    }
}

// The chunked read joins the lines the pre-scan found, by their quotes' parity, without
// reading the text again: texts whose quotes and line ends fall where eight- and
// sixteen-byte blocks meet give the import of the line-by-line read, with a chunk border
// before every line. Lines of 7, 8, 15 and 16 characters put a quote in the last byte of a
// block and a CR LF across two; quoted fields open on one line and close lines later, so
// that a chunk begins inside quotes; an odd quote in the last line leaves the rest open.
TEST_F(VlDelimitedTextImporters, LinesJoinedFromThePrescanGiveTheWholeRead)
{
    const auto lines = [](const char* end, const std::vector<std::string>& cells) {
        std::string text = std::string("a,b") + end;
        for (const std::string& cell : cells)
            text += cell + end;
        return text;
    };
    const std::vector<std::pair<const char*, std::string>> texts = {
        {"a quote last in eight bytes", lines("\n", {"1,\"xxxx\"", "22,\"yyyy\"", "1,\"x\"", "333333,\"\"", "4,\"zz\""})},
        {"a quote last in sixteen bytes", lines("\n", {"1,\"xxxxxxxxxxx\"", "1,xxxxxxxxxxxx\"\"", "7,\"aaaaaaaaaa,b\""})},
        {"CR LF across eight bytes", lines("\r\n", {"1234,\"x\"", "12,\"xyz\"", "123456,7", "1,\"a\r\nb\"", "5,6"})},
        {"CR LF across sixteen bytes", lines("\r\n", {"123456789012,\"x\"", "12345678901234,", "1,\"ab\r\ncdefghijkl\"", "9,9"})},
        {"a field open over lines", lines("\n", {"1,\"open", "still, open", "closed\",2", "3,4", "5,\"x\"\"", "y\"", "6,7"})},
        {"a field open over CR LF lines", lines("\r\n", {"1,\"open", "", "closed\"", "3,\"\"\"\"", "5,6"})},
        {"doubled quotes at line ends", lines("\n", {"1,\"\"\"\"", "2,\"a\"\"\"", "3,\"\"", "4,\"\"\"", "\"", "5,6"})},
        {"an odd quote in the last line", lines("\n", {"1,2", "3,4", "5,\"open", "6,7"})},
        {"CR alone", lines("\r", {"1,\"a\rb\"", "22222,\"x\"", "3,4"})},
    };
    for (const auto& [name, text] : texts) {
        SCOPED_TRACE(name);
        CheckChunkedReadsAlike(text);
    }
}

namespace {

// The text left after the first case line from which the rest is read in chunks, for a
// scope; the default again at its end.
class StChunkedReadBytes {
public:
    explicit StChunkedReadBytes(size_t bytes) { vl_CLineBasedTextImporter::SetChunkedReadBytes(bytes); }
    ~StChunkedReadBytes() { vl_CLineBasedTextImporter::SetChunkedReadBytes(vl_CLineBasedTextImporter::kChunkedReadBytes); }
    StChunkedReadBytes(const StChunkedReadBytes&) = delete;
    StChunkedReadBytes& operator=(const StChunkedReadBytes&) = delete;
};

} // namespace

// Texts of a few megabytes read as every large text is, in chunks of thousands of lines on
// several threads (their cells written in place where the column keeps its kind), give the
// import the text read line by line gives. In the first, columns change kind late: a word
// in the last chunk of a number column, a date in one chunk that only the full conversion
// reads, a word column that misses its last cell and one whose last lines leave it out,
// numbers with exponents that make value cells, a number among words; a line in the last
// chunk adds an attribute; blank lines make fewer cases than lines. In the second, quoted
// fields hold commas and line breaks (CR LF among them) every few lines, so that some
// cross the borders of the stretches the lines are found in. Lines end in CR LF. Read from
// bytes the parse lets go of as it passes them, each gives the same import, and all of its
// bytes are let go by the end.
TEST_F(VlDelimitedTextImporters, LargeTextsReadInChunksAsLineByLine)
{
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "one thread reads every text line by line";
    const int rows = 120000;
    std::string kinds = "id,x,w,v,e,d,u\r\n";
    std::string quotes = "id,q,x\r\n";
    for (int i = 0; i < rows; ++i) {
        const std::string n = std::to_string(i);
        kinds += n + ",";
        kinds += i == rows - 5 ? "late" : i % 101 == 0 ? "" : std::to_string(i % 977) + "." + std::to_string(i % 7);
        kinds += i == rows - 1 ? "," : ",w" + n;
        if (i < rows - 3) {
            kinds += ",v" + std::to_string(i % 13);
            kinds += i % 3 == 0 ? "," + std::to_string(i % 89) + "e" + std::to_string(i % 11 - 5) : "," + n;
            kinds += i == 70000 ? ",2020-01-02" : "," + std::to_string(i % 31);
            kinds += i == rows - 10 ? ",7" : ",u" + std::to_string(i % 3);
        }
        if (i == rows - 4)
            kinds += ",,,,,extra";
        kinds += i % 20000 == 7 ? "\r\n\r\n" : "\r\n";
        quotes += n + (i % 37 == 0 ? ",\"a,\r\nb\nc\"" : i % 41 == 0 ? ",\"say \"\"\r\n\"\"\"" : ",q" + std::to_string(i % 5));
        quotes += "," + std::to_string(i % 977) + ",t" + n + "\r\n";
    }
    for (const std::string* text : {&kinds, &quotes}) {
        SCOPED_TRACE(text->substr(0, 10));
        ASSERT_GT(text->size(), size_t{1} << 21);
        const std::vector<std::string> chunked = EverythingOf(*text);
        // The text is let go as the chunks are read, all of it by the end.
        std::vector<size_t> releases;
        EXPECT_EQ(EverythingReleasingOf(*text, releases), chunked) << "a read of text already let go";
        EXPECT_TRUE(std::is_sorted(releases.begin(), releases.end()));
        EXPECT_EQ(releases.empty() ? 0 : releases.back(), text->size());
        StChunkedReadBytes lineByLine(SIZE_MAX);
        EXPECT_EQ(EverythingOf(*text), chunked);
    }
}

namespace {

// The calling thread held to the first processor it may run on, for a scope (the text's
// work then goes on one thread); its processors again at the end.
class StOneProcessor {
public:
    StOneProcessor()
    {
        CPU_ZERO(&mBefore);
        mHeld = ::sched_getaffinity(0, sizeof mBefore, &mBefore) == 0;
        if (!mHeld)
            return;
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &mBefore)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        mHeld = ::sched_setaffinity(0, sizeof one, &one) == 0;
    }
    ~StOneProcessor()
    {
        if (mHeld)
            ::sched_setaffinity(0, sizeof mBefore, &mBefore);
    }
    StOneProcessor(const StOneProcessor&) = delete;
    StOneProcessor& operator=(const StOneProcessor&) = delete;

private:
    cpu_set_t mBefore;
    bool mHeld = false;
};

// The import of a file as a dropped or imported file is read: its bytes in pages let go
// as the parse passes them.
std::vector<std::string> EverythingOfFile(const std::filesystem::path& path)
{
    vl_CTextFileBytes bytes(qel_CString(path.string()), INT32_MAX);
    vl_CImportResults results;
    bytes.Parse(results);
    return EverythingOf(results);
}

} // namespace

// Large files with line feeds alone (the pre-scan writes their counters in place, the
// bytes are read into pages let go behind the parse), read on one thread, give the import
// they give on several: tab-separated with a word column changing kind late, and
// comma-separated with quoted names, quoted commas and a quoted line break; each ends
// without a line end.
TEST_F(VlDelimitedTextImporters, LargeFilesReadOnOneThreadAsOnSeveral)
{
    if (vl_UTextThreads::Count() < 2)
        GTEST_SKIP() << "the process runs on one processor";
    const int rows = 150000;
    std::string tabs = "id\tx\tname\tz\n";
    std::string commas = "id,x,name,z\n";
    for (int i = 0; i < rows; ++i) {
        const std::string n = std::to_string(i);
        const std::string x = std::to_string(1000 + i % 977) + "." + std::to_string(100000 + i % 899993);
        tabs += n + "\t" + x + "\t" + (i == rows - 2 ? "late" : "name" + std::to_string(i % 1000)) + "\t" +
                std::to_string(i % 313);
        commas += n + "," + x + ",\"" + (i % 501 == 0 ? "a, b" : i == 60000 ? "a\nb" : "name" + n) + "\"," +
                  std::to_string(i % 313);
        if (i + 1 < rows) {
            tabs += "\n";
            commas += "\n";
        }
    }
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("quarlo-one-thread-" + std::to_string(::getpid()) + ".txt");
    for (const std::string* text : {&tabs, &commas}) {
        SCOPED_TRACE(text->substr(0, 8));
        ASSERT_GT(text->size(), size_t{1} << 22);
        std::ofstream(path, std::ios::binary) << *text;
        const std::vector<std::string> several = EverythingOfFile(path);
        const StOneProcessor one;
        ASSERT_EQ(vl_UTextThreads::Count(), size_t{1});
        EXPECT_EQ(EverythingOfFile(path), several);
    }
    std::filesystem::remove(path);
}

// Random texts of commas, tabs, quotes, blanks, line ends, digits and letters, many of
// them ill-formed, read in chunks as in one piece.
TEST_F(VlDelimitedTextImporters, RandomTextsReadInChunksAsInOnePiece)
{
    std::mt19937 random(53);
    const std::string alphabet = "aab1122.,,,\"\" \t\n\n\r-";
    for (int k = 0; k < 150; ++k) {
        // A header and lines of a few fields, then noise.
        std::string text = k % 2 == 0 ? "x,y,z\n" : "x\ty\tz\n";
        const int lines = 4 + static_cast<int>(random() % 12);
        for (int i = 0; i < lines; ++i) {
            const int length = static_cast<int>(random() % 12);
            for (int j = 0; j < length; ++j)
                text += alphabet[random() % alphabet.size()];
            text += k % 2 == 0 ? ",1\n" : "\t1\n";
        }
        SCOPED_TRACE(text);
        CheckChunkedReadsAlike(text);
    }
}

namespace {

// The scores of the delimited importers as their rules state them, a physical line at a
// time from the pre-scan's counters and the lines' texts, with a plain character walk for
// the quotes: what the importers' pass over stretches of lines must give.
struct SModelScores {
    double tab = 0;
    int32_t tabColumns = 0;
    double comma = 0;
    double csv = 0;
    double space = 0;
};

// Whether a tab-separated line leaves a quoted field open, from a quote state: a quote
// opens a field only at a field's start (the line's start or after a tab, blanks between),
// the field runs to the next quote that is not doubled.
bool ModelTabLeavesOpen(std::string_view text, bool inQuotes)
{
    bool atStart = true;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inQuotes) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    ++i;
                    continue;
                }
                inQuotes = false;
                atStart = false;
            }
            continue;
        }
        if (c == ' ')
            continue;
        if (c == '"' && atStart) {
            inQuotes = true;
            continue;
        }
        atStart = c == '\t';
    }
    return inQuotes;
}

// A line of nothing but blanks, which no score counts.
bool ModelBlankLine(const vl_CTextToken& token)
{
    return token.GetCount(1) == token.GetCount(5) && token.GetCount(6) == 0;
}

// Whether every line but the blank ones has a comma outside quotes and no field between
// them (trimmed) holds two blanks in a row; with the blanks inside the fields.
bool ModelPaddedCommas(vl_CImportTokenizer& tokenizer, double& inner)
{
    inner = 0;
    vl_CTextToken token;
    for (int32_t i = 0; i < tokenizer.GetUsableLineCount(); ++i) {
        tokenizer.GetLine(i, token);
        if (ModelBlankLine(token))
            continue;
        std::vector<std::string> fields(1);
        bool inQuotes = false;
        for (const char c : token.GetText()) {
            if (c == '"')
                inQuotes = !inQuotes;
            if (c == ',' && !inQuotes)
                fields.emplace_back();
            else
                fields.back().push_back(c);
        }
        if (fields.size() == 1)
            return false;
        for (std::string field : fields) {
            while (!field.empty() && field.back() == ' ')
                field.pop_back();
            field.erase(0, field.find_first_not_of(' ') == std::string::npos ? field.size() : field.find_first_not_of(' '));
            if (field.find("  ") != std::string::npos)
                return false;
            inner += static_cast<double>(std::count(field.begin(), field.end(), ' '));
        }
    }
    return true;
}

// The comma score; with blanks 0 or more, those are the blanks counted against the
// commas; sums, when given, gets the commas and the blanks of the score's lines.
double ModelCommaScore(vl_CImportTokenizer& tokenizer, bool csv, double blanks = -1,
                       std::pair<double, double>* sums = nullptr)
{
    // Lines joined over quoted line breaks (CSV only), each quote toggling.
    struct SLine {
        double all = 0, printable = 0, spaces = 0;
        uint32_t commas = 0;
    };
    std::vector<SLine> lines;
    bool inQuotes = false;
    vl_CTextToken token;
    for (int32_t i = 0; i < tokenizer.GetUsableLineCount(); ++i) {
        tokenizer.GetLine(i, token);
        const bool joins = csv && inQuotes && !lines.empty();
        if (!joins && ModelBlankLine(token))
            continue;
        if (!joins)
            lines.push_back({});
        SLine& line = lines.back();
        line.all += token.GetCount(0);
        line.printable += token.GetCount(1);
        if (!csv) {
            line.spaces += token.GetCount(5);
            line.commas += token.GetCount(8);
            continue;
        }
        // Blanks inside quotes are part of a value.
        for (const char c : token.GetText()) {
            if (c == '"')
                inQuotes = !inQuotes;
            else if (c == ',' && !inQuotes)
                ++line.commas;
            else if (c == ' ' && !inQuotes)
                ++line.spaces;
        }
    }
    double total = 0, printable = 0, spaces = 0, commas = 0;
    int64_t qualifying = 0, same = 1, previous = -1;
    uint32_t maximum = 0;
    for (const SLine& line : lines) {
        total += line.all;
        printable += line.printable;
        spaces += line.spaces;
        if (line.commas < line.printable) {
            ++qualifying;
            commas += line.commas;
            if (line.commas > 0 && static_cast<int64_t>(line.commas) == previous)
                ++same;
            previous = line.commas;
        }
        maximum = std::max(maximum, line.commas);
    }
    const double purity = total == 0 ? 0 : printable / total;
    const double regularity = qualifying == 0 ? 0 : static_cast<double>(same) / static_cast<double>(qualifying);
    const double average = qualifying == 0 ? 0 : commas / static_cast<double>(qualifying);
    const double spread = maximum == 0 ? 0 : (average / maximum + 1) * 0.5;
    if (sums != nullptr)
        *sums = {commas, spaces};
    if (blanks >= 0)
        spaces = blanks;
    const double spacing = commas > 0 && commas < spaces ? (2 - (spaces - commas) / (commas + spaces)) * 0.5 : 1;
    return spacing * regularity * purity * spread;
}

SModelScores ModelScores(vl_CImportTokenizer& tokenizer)
{
    SModelScores model;
    vl_CTextToken token;
    // Tab: lines joined while a leading quote is open.
    {
        double total = 0, good = 0;
        std::array<uint32_t, 256> histogram{};
        int64_t counted = 0;
        int32_t maxTabs = 0;
        uint32_t tabs = 0, printable = 0;
        bool inQuotes = false;
        const auto endLine = [&] {
            if (printable == 0)
                return;
            ++counted;
            if (tabs < 256)
                ++histogram[tabs];
            maxTabs = std::max(maxTabs, static_cast<int32_t>(tabs));
        };
        for (int32_t i = 0; i < tokenizer.GetUsableLineCount(); ++i) {
            tokenizer.GetLine(i, token);
            if (!inQuotes && ModelBlankLine(token))
                continue;
            total += token.GetCount(0);
            good += token.GetCount(1) + static_cast<double>(token.GetCount(6));
            tabs = inQuotes ? tabs + token.GetCount(6) : token.GetCount(6);
            printable = inQuotes ? printable + token.GetCount(1) : token.GetCount(1);
            inQuotes = ModelTabLeavesOpen(token.GetText(), inQuotes);
            if (!inQuotes)
                endLine();
        }
        if (inQuotes)
            endLine();
        int32_t mode = 0;
        for (int32_t k = 0; k < 256; ++k)
            if (histogram[static_cast<size_t>(k)] >= histogram[static_cast<size_t>(mode)])
                mode = k;
        const double purity = total == 0 ? 0 : good / total;
        const double spread = maxTabs == 0 ? 0 : (static_cast<double>(mode) / maxTabs + 1) * 0.5;
        const double agreement =
            counted == 0 ? 0
                         : (static_cast<double>(histogram[static_cast<size_t>(mode)]) / static_cast<double>(counted) + 1) *
                               0.5;
        model.tab = agreement * purity * spread;
        model.tabColumns = (mode == 0 ? maxTabs : mode) + 1;
    }
    // Blanks that only pad comma-separated fields do not count against the commas, and a
    // text with quotes that the CSV rule reads as well is not the plain comma importer's.
    double inner = 0;
    std::pair<double, double> csvSums;
    (void)ModelCommaScore(tokenizer, true, -1, &csvSums);
    const bool padded =
        csvSums.first > 0 && csvSums.first < csvSums.second && ModelPaddedCommas(tokenizer, inner);
    model.comma = ModelCommaScore(tokenizer, false, padded ? inner : -1);
    model.csv = ModelCommaScore(tokenizer, true, padded ? inner : -1);
    bool otherwise = false;
    for (int32_t i = 0; i < tokenizer.GetUsableLineCount(); ++i) {
        tokenizer.GetLine(i, token);
        const std::string& text = token.GetText();
        otherwise = otherwise || std::count(text.begin(), text.end(), '"') % 2 != 0 ||
                    text.find("\"\"") != std::string::npos || token.GetCount(8) != token.GetCount(9);
    }
    if (otherwise && model.csv >= model.comma)
        model.comma = 0;
    // Space.
    {
        double total = 0, printable = 0, spaceSum = 0, whiteSum = 0;
        int64_t counted = 0;
        uint32_t maxSpaces = 0;
        for (int32_t i = 0; i < tokenizer.GetUsableLineCount(); ++i) {
            tokenizer.GetLine(i, token);
            if (ModelBlankLine(token))
                continue;
            total += token.GetCount(0);
            printable += token.GetCount(1);
            // Blanks inside double quotes are part of a value.
            uint32_t spaces = 0;
            bool inQuotes = false;
            for (const char c : token.GetText()) {
                inQuotes = c == '"' ? !inQuotes : inQuotes;
                spaces += c == ' ' && !inQuotes;
            }
            maxSpaces = std::max(maxSpaces, spaces);
            if (spaces < token.GetCount(1)) {
                ++counted;
                spaceSum += spaces;
                whiteSum += token.GetCount(4) - (token.GetCount(5) - spaces);
            }
        }
        const double purity = total == 0 ? 0 : printable / total;
        const double share = whiteSum == 0 ? 0 : (spaceSum / whiteSum + 1) * 0.5;
        const double average = counted == 0 ? 0 : spaceSum / static_cast<double>(counted);
        const double spread = maxSpaces == 0 ? 0 : (average / maxSpaces + 1) * 0.5;
        model.space = padded ? 0 : spread * purity * share;
    }
    return model;
}

} // namespace

// The tab, comma, CSV and space scores, worked out together in one pass over stretches of
// lines on several threads and kept for the importers that ask in turn, are those of their
// rules read line by line: random texts of tabs, commas, quotes (doubled, leading, left
// open), blanks and every kind of line end, with a stretch border after every line, every
// second, third and fifth line, and none; scored in the registered order and each importer
// alone on a fresh pre-scan; and again through a window of the text, and after the window
// changes (a score kept for one window is not another's).
TEST_F(VlDelimitedTextImporters, ScoresOfOnePassAreThoseOfTheirRules)
{
    std::mt19937 random(29);
    const std::vector<std::string> pieces = {"a", "7", " ", "  ", "\t", "\t", ",", ",", "\"", "\"\"",
                                             "\n", "\n", "\r\n", "\r", "x,\"y,z\",1\n", "\"a\tb\"\t2\n"};
    vl_CTabDelimTextImporter tab;
    vl_CPlainTabTextImporter plainTab;
    vl_CCommaDelimTextImporter comma;
    vl_CCSVTextImporter csv;
    vl_CSpaceDelimTextImporter space;
    for (int round = 0; round < 200; ++round) {
        std::string text;
        const auto count = std::uniform_int_distribution<int>(1, 40)(random);
        for (int k = 0; k < count; ++k)
            text += pieces[std::uniform_int_distribution<size_t>(0, pieces.size() - 1)(random)];
        SCOPED_TRACE(testing::Message() << "round " << round << " \"" << text << "\"");
        for (const size_t lines : {0, 1, 2, 3, 5}) {
            SCOPED_TRACE(testing::Message() << "lines per stretch " << lines);
            StCaseLinesPerChunk stretches(lines);
            for (const bool window : {false, true}) {
                vl_CImportTokenizer tokenizer(text, true);
                if (window) {
                    tokenizer.Prescan();
                    vl_STextRange range;
                    tokenizer.GetRange(range);
                    range.firstLine = 1;
                    tokenizer.SetRange(range);
                } else {
                    tokenizer.Prescan();
                }
                tokenizer.Rewind();
                const SModelScores model = ModelScores(tokenizer);
                // In turn over one pre-scan, the first asking works all out.
                for (int pass = 0; pass < 2; ++pass) {
                    SCOPED_TRACE(pass == 0 ? "in turn" : "asked again");
                    EXPECT_EQ(space.Score(tokenizer), model.space);
                    EXPECT_EQ(plainTab.Score(tokenizer), model.tab);
                    EXPECT_EQ(plainTab.GetColumnCount(), model.tabColumns);
                    EXPECT_EQ(comma.Score(tokenizer), model.comma);
                    EXPECT_EQ(csv.Score(tokenizer), model.csv);
                    EXPECT_EQ(tab.Score(tokenizer), model.tab) << "the tab score of the importer's own walk";
                    EXPECT_EQ(tab.GetColumnCount(), model.tabColumns);
                }
            }
            // Each alone, first, on a pre-scan of its own.
            const auto fresh = [&](vl_CTextImporter& importer) {
                vl_CImportTokenizer tokenizer(text, true);
                tokenizer.Prescan();
                return importer.Score(tokenizer);
            };
            vl_CImportTokenizer whole(text, true);
            whole.Prescan();
            const SModelScores model = ModelScores(whole);
            EXPECT_EQ(fresh(csv), model.csv);
            EXPECT_EQ(fresh(comma), model.comma);
            EXPECT_EQ(fresh(plainTab), model.tab);
            EXPECT_EQ(fresh(space), model.space);
        }
    }
}
