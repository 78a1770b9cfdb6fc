// The census extract reader: words of a line, the dictionary's statements, the data lines
// read into cases with their labels and missing values, lines of any length, the results'
// categorizations, and the stop notification.
#include "md_CCensusImporter.h"

#include "qel_COrderedStringSet.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollectionCases.h"
#include "vl_CDataElement.h"
#include "vl_CImportResults.h"
#include "vl_CImportTokenizer.h"
#include "vl_UEngineRegistration.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UnitTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads lines of a text word by word.
class CWordReader : public md_CCensusImporter {
public:
    using md_CCensusImporter::SetTokenizer;
};

class MdCensusImporter : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        vl_ProgramRegistryWithStandardUnits();
    }

    // The dictionary read from the text, as one line per variable, "name label width set"
    // and its value labels "{value=label,...}", then one line per categorization,
    // "set: category|category".
    // Whole (linesPerStep 0) or a few lines a step, as the origin reads a downloaded extract.
    static std::string DescribeDictionary(const std::string& text, int64_t linesPerStep = 0)
    {
        md_CCensusImporter importer;
        vl_CImportTokenizer tokenizer(text, true);
        if (linesPerStep == 0) {
            importer.ReadDictionary(tokenizer);
        } else {
            importer.BeginDictionary(tokenizer);
            while (!importer.ReadDictionaryLines(linesPerStep)) {
            }
        }
        return Describe(importer.GetDictionary());
    }

    static std::string Describe(const SCensusDictionary& dictionary)
    {
        std::string out;
        for (const SCensusVariable& variable : dictionary.variables) {
            out += variable.name + " " + variable.label + " " + std::to_string(variable.GetFieldWidth());
            if (!variable.categorySetName.empty())
                out += " " + variable.categorySetName;
            if (!variable.valueLabels.empty()) {
                out += " {";
                bool first = true;
                for (const auto& [value, label] : variable.valueLabels) {
                    out += (first ? "" : ",") + value + "=" + label;
                    first = false;
                }
                out += "}";
            }
            out += "\n";
        }
        for (const auto& [id, categorization] : dictionary.categorizations->GetEntries()) {
            out += categorization->GetName() + ":";
            for (int32_t k = 0; k < categorization->GetCategoryCount(); ++k)
                out += (k == 0 ? " " : "|") + std::string(categorization->GetCategories().GetStringAt(k));
            out += "\n";
        }
        return out;
    }

    // A value as the tables below write it: a text in single quotes, a number as shown,
    // a missing value as "-".
    static std::string Render(const vl_CDataElement& value)
    {
        if (value.IsEmpty())
            return "-";
        qel_CString text;
        value.GetText(text);
        if (value.IsString())
            return "'" + text + "'";
        return value.HasUnit() ? text + " (unit)" : text;
    }

    // The attribute names (first row) and the cases of the results.
    static std::vector<std::vector<std::string>> Table(const vl_CImportResults& results)
    {
        std::vector<std::vector<std::string>> rows;
        const vl_CCollectionCases* cases = results.GetCases();
        if (cases == nullptr)
            return rows;
        std::vector<vl_CAttributeReference> refs;
        std::unique_ptr<vl_CAttributeIterator> it = cases->NewAttributeIterator();
        vl_CAttributeReference ref;
        std::vector<std::string>& names = rows.emplace_back();
        for (it->First(ref); !it->IsDone(); it->Next(ref)) {
            refs.push_back(ref);
            qel_CString name;
            cases->GetAttributeName(ref, name);
            names.push_back(name);
        }
        for (int32_t i = 0; i < cases->GetCaseCount(); ++i) {
            std::vector<std::string>& row = rows.emplace_back();
            for (const vl_CAttributeReference& r : refs) {
                vl_CDataElement value;
                cases->GetValue(i, r, value, 0);
                row.push_back(Render(value));
            }
        }
        return rows;
    }

    // Whole (linesPerStep 0) or a few lines a step.
    static void Import(md_CCensusImporter& importer, const std::string& dictionary, const std::string& data,
                       vl_CImportResults& results, int64_t linesPerStep = 0)
    {
        vl_CImportTokenizer commands(dictionary, true);
        vl_CImportTokenizer lines(data, true);
        if (linesPerStep == 0) {
            importer.ReadDictionary(commands);
            importer.ImportData(lines, results);
            return;
        }
        importer.BeginDictionary(commands);
        while (!importer.ReadDictionaryLines(linesPerStep)) {
        }
        importer.BeginData(lines, results);
        while (!importer.ReadDataLines(linesPerStep)) {
        }
        importer.FinishData();
    }

    vl_CStringListsScope mStrings{{1090}};
};

TEST_F(MdCensusImporter, SplitsLinesIntoWords)
{
    // Separators (blank, minus, equals, tab), quotes of both kinds with separators inside,
    // quotes left open, two quotes for an empty word, quotes inside a plain word, a
    // negative number, and empty and blank lines.
    struct SRow {
        const char* name;
        const char* line;
        std::vector<std::string> words;
    };
    const SRow rows[] = {
        {"statement line", "data list file = name", {"data", "list", "file", "name"}},
        {"columns with a minus", "AGE 1-3", {"AGE", "1", "3"}},
        {"runs of separators", " \t-= x  =-\t y ", {"x", "y"}},
        {"single quotes keep separators", "'a b-c=d'", {"a b-c=d"}},
        {"double quotes keep separators", "\"Under 5 - years\" next", {"Under 5 - years", "next"}},
        {"a quote left open runs to the end", "'open text  ", {"open text  "}},
        {"the other quote inside quotes", "'say \"hi\"' \"it's\"", {"say \"hi\"", "it's"}},
        {"two quotes give an empty word", "'' after", {"", "after"}},
        {"quotes inside a plain word", "it's a\"b", {"it's", "a\"b"}},
        {"a word right after a closing quote", "'x'y", {"x", "y"}},
        {"a negative number loses its sign", "-12", {"12"}},
        {"an empty line", "", {}},
        {"a blank line", " \t ", {}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        CWordReader reader;
        const std::string text = std::string(row.line) + "\nsecond line\n";
        vl_CImportTokenizer tokenizer(text, true);
        reader.SetTokenizer(tokenizer);
        ASSERT_TRUE(reader.ReadLine());
        qel_CString word;
        for (const std::string& expected : row.words) {
            reader.NextWord(word);
            EXPECT_EQ(word, expected);
        }
        // The line's end, however often it is asked for, and never the next line's words.
        for (int k = 0; k < 3; ++k) {
            reader.NextWord(word);
            EXPECT_EQ(word, "");
            EXPECT_EQ(reader.NextChar(), '\n');
        }
        ASSERT_TRUE(reader.ReadLine());
        reader.NextWord(word);
        EXPECT_EQ(word, "second");
    }
}

TEST_F(MdCensusImporter, ReadsLinesWholeToTheEnd)
{
    // Lines of every kind of end, the last without one, an empty line, and a line far
    // longer than a kilobyte, which comes back whole.
    const std::string longLine(5000, 'x');
    const std::string text = "one\r\ntwo\r\n\n" + longLine + "\nlast";
    CWordReader reader;
    vl_CImportTokenizer tokenizer(text, true);
    reader.SetTokenizer(tokenizer);
    std::vector<std::string> lines;
    while (reader.ReadLine()) {
        std::string line;
        for (char c = reader.NextChar(); c != '\n'; c = reader.NextChar())
            line.push_back(c);
        lines.push_back(line);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "", longLine, "last"}));
}

TEST_F(MdCensusImporter, PadsValuesToTheFieldWidth)
{
    EXPECT_EQ(md_CCensusImporter::PadValue("42", 3), "042");
    EXPECT_EQ(md_CCensusImporter::PadValue("42", 2), "42");
    EXPECT_EQ(md_CCensusImporter::PadValue("12345", 3), "12345");
    EXPECT_EQ(md_CCensusImporter::PadValue("", 2), "00");
    EXPECT_EQ(md_CCensusImporter::PadValue("7", 0), "7");
}

TEST_F(MdCensusImporter, ReadsTheDictionaryStatements)
{
    // Each statement alone and together: the data list and how it ends, columns that do
    // not define a width, variable labels of both forms, value labels (padding, trimming,
    // commas, empty labels, a later label for a value, a block for an unknown variable or
    // an existing set), label sets defined and assigned, keywords of another case, and
    // statements before the data list.
    struct SRow {
        const char* name;
        const char* dictionary;
        const char* expected;
    };
    const SRow rows[] = {
        {"data list ended by a dot", "data list file = x.dat\nAGE 1-3\nSEX 4-4\n.\nINCOME 5-9\n",
         "AGE AGE 3\nSEX SEX 1\n"},
        {"data list ended by a brace", "data list\nAGE 1-3\n}\nSEX 4-4\n", "AGE AGE 3\n"},
        {"data list ended by the input", "data list\nAGE 1 3\nSEX 4 4", "AGE AGE 3\nSEX SEX 1\n"},
        {"blank lines declare nothing", "data list\n\nAGE 1-3\n   \n.\n", "AGE AGE 3\n"},
        {"columns that define no width", "data list\nA 1-x\nB 5\nC 9-7\nD 1-70000\nE 10-10\n.\n",
         "A A 0\nB B 0\nC C 0\nD D 0\nE E 1\n"},
        {"a negative column loses its sign", "data list\nA -3-5\n.\n", "A A 3\n"},
        {"variable label", "data list\nAGE 1-3\n.\nvariable AGE 'Age in years'\n", "AGE Age in years 3\n"},
        {"variable label after the word label", "data list\nAGE 1-3\n.\nvariable label AGE \"Age\"\n",
         "AGE Age 3\n"},
        {"label var", "data list\nAGE 1-3\n.\nlabel var AGE \"Age, years\"\n", "AGE Age, years 3\n"},
        {"a label for an unknown variable", "data list\nAGE 1-3\n.\nlabel var SEX 'Sex'\n", "AGE AGE 3\n"},
        {"keywords are compared exactly", "DATA list\nAGE 1-3\n.\ndata list\nSEX 4-4\n.\nLabel var SEX 'Sex'\n",
         "SEX SEX 1\n"},
        {"value labels padded to the width",
         "data list\nAGE 1-3\n.\nvalue labels AGE\n42 'Forty two'\n7 Seven\n1234 Long\n.\n",
         "AGE AGE 3 AGE_Set {007=Seven,042=Forty two,1234=Long}\nAGE_Set: Forty two|Seven|Long\n"},
        {"labels trimmed, commas made underscores", "data list\nS 1-1\n.\nvalue labels S\n1 ' Male, adult '\n.\n",
         "S S 1 S_Set {1=Male_ adult}\nS_Set: Male_ adult\n"},
        {"empty labels label nothing", "data list\nS 1-1\n.\nvalue labels S\n1 ''\n2 '  '\n3 x\n\n.\n",
         "S S 1 S_Set {3=x}\nS_Set: x\n"},
        {"a later label for a value replaces it", "data list\nS 1-1\n.\nvalue labels S\n1 a\n1 b\n.\n",
         "S S 1 S_Set {1=b}\nS_Set: a|b\n"},
        {"a block for an unknown variable is skipped",
         "data list\nS 1-1\n.\nvalue labels X\nlabel var S 'Sex'\n.\nlabel var S 'Gender'\n",
         "S Gender 1\n"},
        {"a block for an existing set is skipped",
         "data list\nS 1-1\n.\nvalue labels S\n1 a\n.\nvalue labels S\n2 b\nlabel var S 'in block'\n.\n",
         "S S 1 S_Set {1=a}\nS_Set: a\n"},
        {"a block left open runs to the end", "data list\nS 1-1\n.\nvalue labels S\n1 a\nlabel var S x\n",
         "S S 1 S_Set {1=a,label=var}\nS_Set: a|var\n"},
        {"label sets defined and assigned",
         "data list\nREGION 1-2\n.\nlabel define REG 1 \"North\"\nlabel define REG 2 \" South, \"\n"
         "label values REGION REG\n",
         "REGION REGION 2 REGION_Set {01=North,02= South, }\nREGION_Set: North| South, \n"},
        {"a set assigned before it is defined stays empty",
         "data list\nR 1-1\n.\nlabel values R REG\nlabel define REG 1 North\nlabel values R REG\n",
         "R R 1 R_Set\nR_Set:\n"},
        {"a set assigned to an unknown variable", "data list\nR 1-1\n.\nlabel define REG 1 North\nlabel values X REG\n",
         "R R 1\n"},
        {"statements before the data list find nothing", "label var AGE 'Age'\ndata list\nAGE 1-3\n.\n",
         "AGE AGE 3\n"},
        {"other lines are ignored", "* a comment\nexecute.\ndata list\nAGE 1-3\n.\n", "AGE AGE 3\n"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        for (const int64_t lines : {0, 1, 2}) {
            SCOPED_TRACE(lines == 0 ? "whole" : std::to_string(lines) + " lines a step");
            EXPECT_EQ(DescribeDictionary(row.dictionary, lines), row.expected);
        }
    }
}

// A block of many value labels keeps each category once, in the order first met, and
// every value's label, however long the block (the reading is linear in it).
TEST_F(MdCensusImporter, ReadsALongBlockOfValueLabels)
{
    constexpr int kLabels = 20000;
    std::string dictionary = "data list\nV 1-5\n.\nvalue labels V\n";
    for (int i = 0; i < kLabels; ++i)
        dictionary += std::to_string(i) + " 'Label " + std::to_string(i % (kLabels / 2)) + "'\n";
    dictionary += ".\n";
    md_CCensusImporter importer;
    vl_CImportTokenizer tokenizer(dictionary, true);
    importer.ReadDictionary(tokenizer);
    const SCensusDictionary& read = importer.GetDictionary();
    ASSERT_EQ(read.variables.size(), 1u);
    EXPECT_EQ(read.variables[0].valueLabels.size(), static_cast<size_t>(kLabels));
    EXPECT_EQ(std::string(read.variables[0].valueLabels.at("12345")), "Label 2345");
    const vl_CCategorization* set = read.categorizations->FindByName(qel_CString("V_Set"));
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetCategoryCount(), kLabels / 2);
    for (int k : {0, 1, kLabels / 2 - 1})
        EXPECT_EQ(std::string(set->GetCategories().GetStringAt(k)), "Label " + std::to_string(k));
}

TEST_F(MdCensusImporter, ReadsDataLinesIntoCases)
{
    // Fields in variable order from the start of the line, labels in place of labelled
    // values (read without units), the missing-value code, short lines, fields with
    // blanks, characters past the last field, variables without a width, names made legal
    // and unique, and a line far longer than a kilobyte.
    using CTable = std::vector<std::vector<std::string>>;
    struct SRow {
        const char* name;
        std::string dictionary;
        std::string data;
        CTable expected;
    };
    const std::string ageSex = "data list file = x\nAGE 1-3\nSEX 4-4\n.\n";
    std::string wide = "data list\n";
    std::string wideLine;
    CTable wideExpected(2);
    for (int k = 1; k <= 30; ++k) {
        const std::string name = "V" + std::to_string(k);
        wide += name + " " + std::to_string(40 * k - 39) + "-" + std::to_string(40 * k) + "\n";
        wideLine += std::string(39, ' ') + std::to_string(k % 10);
        wideExpected[0].push_back(name);
        wideExpected[1].push_back(std::to_string(k % 10));
    }
    const SRow rows[] = {
        {"one case", ageSex, "0421\n", {{"AGE", "SEX"}, {"42", "1"}}},
        {"a labelled value, padded", ageSex + "value labels AGE\n42 'Forty two'\n.\n", "0421\n0432\n0422\n",
         {{"AGE", "SEX"}, {"'Forty two'", "1"}, {"43", "2"}, {"'Forty two'", "2"}}},
        {"a label that looks like a number with a unit", ageSex + "value labels AGE\n42 '42 years'\n.\n",
         "0421\n", {{"AGE", "SEX"}, {"'42 years'", "1"}}},
        {"a field that is a number with a unit", "data list\nA 1-8\n.\n", "42 years\n",
         {{"A"}, {"42 yr (unit)"}}},
        {"a label that is a number", ageSex + "value labels SEX\n1 '10'\n.\n", "0421\n",
         {{"AGE", "SEX"}, {"42", "10"}}},
        {"999999 in six columns is missing", "data list\nINC 1-6\nK 7-7\n.\n", "9999991\n0000052\n",
         {{"INC", "K"}, {"-", "1"}, {"5", "2"}}},
        {"the same digits in seven columns are not", "data list\nINC 1-7\n.\n", "0999999\n",
         {{"INC"}, {"999999"}}},
        {"a value labelled 999999 keeps its label", "data list\nINC 1-6\n.\nvalue labels INC\n999999 'Top code'\n.\n",
         "999999\n", {{"INC"}, {"'Top code'"}}},
        {"a label 999999 is missing", "data list\nINC 1-3\n.\nvalue labels INC\n1 999999\n.\n", "001\n",
         {{"INC"}, {"-"}}},
        {"a short line keeps the fields it holds", "data list\nA 1-2\nB 3-4\nC 5-6\n.\n", "112\n11223\n112233\n",
         {{"A", "B", "C"}, {"11", "-", "-"}, {"11", "22", "-"}, {"11", "22", "33"}}},
        {"a line too short for the first field adds no case", ageSex, "04\n\n0421\n",
         {{"AGE", "SEX"}, {"42", "1"}}},
        {"blank fields are missing, blanks around numbers go", ageSex, "   1\n 7  \n",
         {{"AGE", "SEX"}, {"-", "1"}, {"7", "-"}}},
        {"text after the last field is ignored", ageSex, "0421 and more\n", {{"AGE", "SEX"}, {"42", "1"}}},
        {"the columns themselves are not positions", "data list\nA 10-11\nB 1-1\n.\n", "123\n",
         {{"A", "B"}, {"12", "3"}}},
        {"a variable without a width takes nothing", "data list\nA 1-2\nB x-y\nC 3-3\n.\n", "125\n",
         {{"A", "B", "C"}, {"12", "-", "5"}}},
        {"texts and words", "data list\nA 1-3\nB 4-4\n.\n", "abcx\n1.5y\n",
         {{"A", "B"}, {"'abc'", "'x'"}, {"1.5", "'y'"}}},
        {"names from labels, legal and unique ignoring case",
         "data list\nA 1-1\nB 2-2\nC 3-3\nD 4-4\nE 5-5\n.\nlabel var A 'Income'\nlabel var B 'INCOME'\n"
         "label var C 'Year 1990'\nlabel var D 'Year_1990'\nlabel var E '2nd try'\n",
         "12345\n", {{"Income", "INCOME_2", "Year_1990", "Year_1991", "_2nd_try"}, {"1", "2", "3", "4", "5"}}},
        {"CR LF line ends", ageSex, "0421\r\n0432\r\n", {{"AGE", "SEX"}, {"42", "1"}, {"43", "2"}}},
        {"a last line without its line end", ageSex, "0421\n0432", {{"AGE", "SEX"}, {"42", "1"}, {"43", "2"}}},
        {"a line of 1200 characters is read whole", wide, wideLine + "\n", wideExpected},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        for (const int64_t lines : {0, 1, 2}) {
            SCOPED_TRACE(lines == 0 ? "whole" : std::to_string(lines) + " lines a step");
            md_CCensusImporter importer;
            vl_CImportResults results;
            Import(importer, row.dictionary, row.data, results, lines);
            EXPECT_EQ(Table(results), row.expected);
        }
    }
}

TEST_F(MdCensusImporter, GivesNoCasesWithoutACompleteFirstField)
{
    // Without data, without variables, and with lines all too short: the results are left
    // as they were, so that the caller can say that nothing was found.
    struct SRow {
        const char* name;
        const char* dictionary;
        const char* data;
    };
    const SRow rows[] = {
        {"empty data", "data list\nAGE 1-3\n.\n", ""},
        {"no variables", "label var AGE 'Age'\n", "0421\n"},
        {"lines too short", "data list\nAGE 1-3\n.\n", "04\n1\n\n"},
        {"no variable with a width", "data list\nAGE x\n.\n", "0421\n"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        md_CCensusImporter importer;
        vl_CImportResults results;
        Import(importer, row.dictionary, row.data, results);
        EXPECT_FALSE(results.HasData());
        EXPECT_EQ(results.GetCases(), nullptr);
        EXPECT_FALSE(results.HasCategorizations());
        EXPECT_TRUE(results.GetCategorizationMap().empty());
    }
}

TEST_F(MdCensusImporter, HandsTheCategorizationsToTheResults)
{
    // Value labels and an assigned label set give the categorizations and the map from
    // attribute name (the variable's label) to set name; a variable without labels has no
    // entry. A second data file read with the same dictionary gets the same sets.
    const std::string dictionary =
        "data list\nSEX 1-1\nREGION 2-3\nAGE 4-5\n.\nvariable SEX 'Sex of person'\n"
        "value labels SEX\n1 Male\n2 Female\n.\nlabel define REG 1 North\nlabel define REG 2 South\n"
        "label values REGION REG\n";
    md_CCensusImporter importer;
    vl_CImportTokenizer commands(dictionary, true);
    importer.ReadDictionary(commands);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        vl_CImportResults results;
        vl_CImportTokenizer data("10142\n20299\n", true);
        importer.ImportData(data, results);
        EXPECT_EQ(Table(results), (std::vector<std::vector<std::string>>{{"Sex_of_person", "REGION", "AGE"},
                                                                         {"'Male'", "'North'", "42"},
                                                                         {"'Female'", "'South'", "99"}}));
        EXPECT_EQ(results.GetCategorizationMap(),
                  (vl_CImportResults::CNameMap{{"Sex_of_person", "SEX_Set"}, {"REGION", "REGION_Set"}}));
        ASSERT_NE(results.GetCategorizations(), nullptr);
        const vl_CCategorization* sex = results.GetCategorizations()->FindByName("SEX_Set");
        const vl_CCategorization* region = results.GetCategorizations()->FindByName("REGION_Set");
        ASSERT_NE(sex, nullptr);
        ASSERT_NE(region, nullptr);
        EXPECT_EQ(sex->GetCategoryCount(), 2);
        EXPECT_EQ(sex->FindCategory("Female"), 1);
        EXPECT_EQ(region->FindCategory("South"), 1);
        EXPECT_EQ(results.GetImporter(), nullptr);
    }
}

// Sends the progress dialog's stop when it has read a given number of lines more.
class CStoppedImporter : public md_CCensusImporter {
public:
    CStoppedImporter() { ListenTo(&mDialog, kNotifyStop); }
    void StopAfter(int lines) { mLinesLeft = lines; }
    bool ReadLine() override
    {
        const bool read = md_CCensusImporter::ReadLine();
        if (read && --mLinesLeft == 0)
            mDialog.Notify(kNotifyStop);
        return read;
    }

private:
    qel_MNotifier mDialog;
    int mLinesLeft = -1;
};

TEST_F(MdCensusImporter, StopsAfterTheLineWhenAskedTo)
{
    CStoppedImporter importer;
    vl_CImportTokenizer commands("data list\nA 1-1\n.\n", true);
    importer.ReadDictionary(commands);
    importer.StopAfter(2);
    vl_CImportResults results;
    vl_CImportTokenizer lines("1\n2\n3\n4\n", true);
    importer.ImportData(lines, results);
    EXPECT_EQ(Table(results), (std::vector<std::vector<std::string>>{{"A"}, {"1"}, {"2"}}));
    // Another code does not stop it, and a new read starts again.
    qel_MNotifier other;
    importer.ListenTo(&other, qel_FourChar("Xxxx"));
    other.Notify(qel_FourChar("Xxxx"));
    vl_CImportResults again;
    vl_CImportTokenizer data("5\n", true);
    importer.ImportData(data, again);
    EXPECT_EQ(Table(again), (std::vector<std::vector<std::string>>{{"A"}, {"5"}}));
}

} // namespace
