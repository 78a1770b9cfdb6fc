// The choice of parsers and importers by score, the order of the registries, and the parse
// of a text through the chosen parser.
#include "vl_UCaseTextImport.h"

#include "vl_CImportResults.h"
#include "vl_CImportTokenizer.h"
#include "vl_CTextImporter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A parser with a fixed score that records what was asked of it.
class CFixedParser : public vl_CTextParser {
public:
    explicit CFixedParser(double score) : mScore(score) {}
    void Reset(vl_CImportTokenizer& tokenizer) override
    {
        ++resets;
        tokenizer.RegisterKeyword("key");
    }
    double Score(vl_CImportTokenizer& tokenizer) override
    {
        // The pre-scan has run, and the tokenizer is rewound for every score.
        lines = tokenizer.GetUsableLineCount();
        keys = tokenizer.GetKeywordCount("key");
        atStart = tokenizer.MatchesAhead(tokenizer.GetText().substr(0, 1));
        return mScore;
    }
    void Parse(vl_CImportTokenizer& tokenizer, vl_CImportResults& results) override
    {
        std::string first;
        tokenizer.ReadUntilText("\n", first);
        results.SetCollectionName(first);
        ++parses;
    }

    int resets = 0;
    int parses = 0;
    int32_t lines = -1;
    uint32_t keys = 0;
    bool atStart = false;

private:
    double mScore;
};

class CFixedImporter : public vl_CTextImporter {
public:
    explicit CFixedImporter(double score) : mScore(score) {}
    void Reset(vl_CImportTokenizer&) override {}
    double Score(vl_CImportTokenizer&) override { return mScore; }
    void Parse(vl_CImportTokenizer&, vl_CImportResults&, bool) override {}
    void ConvertCell(std::string_view, vl_CDataElement&) const override {}

private:
    double mScore;
};

TEST(VlCaseTextImport, ChoosesTheStrictlyHighestScoreOfAtLeastAHalf)
{
    // Rows: the scores in list order, the index chosen (-1 none).
    struct SRow {
        const char* name;
        std::vector<double> scores;
        int chosen;
    };
    const std::vector<SRow> rows = {
        {"tie keeps the first", {0.7, 0.7}, 0},
        {"higher later wins", {0.6, 0.8, 0.7}, 1},
        {"0.49 is not enough", {0.49}, -1},
        {"exactly 0.5 is", {0.2, 0.5}, 1},
        {"nothing to choose", {}, -1},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::unique_ptr<CFixedParser>> parsers;
        std::vector<std::unique_ptr<CFixedImporter>> importers;
        vl_TextParserList parserList;
        vl_TextImporterList importerList;
        for (double s : row.scores) {
            parsers.push_back(std::make_unique<CFixedParser>(s));
            parserList.push_back(parsers.back().get());
            importers.push_back(std::make_unique<CFixedImporter>(s));
            importerList.push_back(importers.back().get());
        }
        vl_CImportTokenizer tokenizer(std::string("a\tb\nkey key\n"), true);
        vl_CTextParser* parser = vl_UCaseTextImport::ChooseParser(parserList, tokenizer);
        vl_CTextImporter* importer = vl_UCaseTextImport::ChooseImporter(importerList, tokenizer);
        EXPECT_EQ(parser, row.chosen < 0 ? nullptr : parserList[static_cast<size_t>(row.chosen)]);
        EXPECT_EQ(importer, row.chosen < 0 ? nullptr : importerList[static_cast<size_t>(row.chosen)]);
        for (const auto& p : parsers) {
            EXPECT_EQ(p->resets, 1);
            EXPECT_EQ(p->lines, 2);
            EXPECT_EQ(p->keys, 2u);
            EXPECT_TRUE(p->atStart);
        }
    }
}

TEST(VlCaseTextImport, ParsesWithTheChosenParserFromTheStart)
{
    CFixedParser low(0.3);
    CFixedParser high(0.9);
    const vl_TextParserList list = {&low, &high};
    vl_CImportResults results;
    vl_UCaseTextImport::ParseTextIntoResults(list, std::string("Title line\nmore\n"), results);
    EXPECT_EQ(low.parses, 0);
    EXPECT_EQ(high.parses, 1);
    EXPECT_EQ(results.GetCollectionName(), "Title line");

    CFixedParser none(0.1);
    vl_CImportResults untouched;
    vl_UCaseTextImport::ParseTextIntoResults(vl_TextParserList{&none}, std::string("x\ty\n"), untouched);
    EXPECT_EQ(none.parses, 0);
    EXPECT_FALSE(untouched.HasCollectionName());
}

TEST(VlCaseTextImport, RegistriesKeepTheOrderOfTheirPlaces)
{
    const size_t before = vl_GetTextImporterList().size();
    vl_CTextImporter* third = vl_RegisterTextImporter(std::make_unique<CFixedImporter>(0), 30);
    vl_CTextImporter* first = vl_RegisterTextImporter(std::make_unique<CFixedImporter>(0), 10);
    vl_CTextImporter* secondA = vl_RegisterTextImporter(std::make_unique<CFixedImporter>(0), 20);
    vl_CTextImporter* secondB = vl_RegisterTextImporter(std::make_unique<CFixedImporter>(0), 20);
    const vl_TextImporterList& list = vl_GetTextImporterList();
    ASSERT_EQ(list.size(), before + 4);
    const std::vector<vl_CTextImporter*> mine(list.end() - 4, list.end());
    EXPECT_EQ(mine, (std::vector<vl_CTextImporter*>{first, secondA, secondB, third}));
}

} // namespace

// The name cases read from a file arrive under: the file's name less its folder and its
// last extension, unless the text named the collection itself. Rows cover a plain name, a
// folder with dots, several dots, a name that is only an extension, no extension, a folder
// without a file, and a name the text already gave.
TEST(VlCaseTextImport, NamesTheCollectionAfterTheFileUnlessTheTextDid)
{
    struct Row {
        const char* path;
        const char* given;  // the name the text gave, or null
        const char* expected;  // the collection name afterwards, or null for none
    };
    const Row rows[] = {
        {"/home/ann/heights.csv", nullptr, "heights"},
        {"/home/ann/my.data/heights.txt", nullptr, "heights"},
        {"/tmp/survey.2024.txt", nullptr, "survey.2024"},
        {"/tmp/.csv", nullptr, ".csv"},
        {"/tmp/README", nullptr, "README"},
        {"relative.dat", nullptr, "relative"},
        {"/tmp/folder/", nullptr, nullptr},
        {"/tmp/heights.csv", "Survey", "Survey"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        vl_CImportResults results;
        if (row.given != nullptr)
            results.SetCollectionName(row.given);
        vl_UCaseTextImport::NameAfterFile(results, row.path);
        ASSERT_EQ(results.HasCollectionName(), row.expected != nullptr);
        if (row.expected != nullptr) {
            EXPECT_EQ(std::string(results.GetCollectionName()), row.expected);
        }
    }
}
