// Import results: the name and notes rules, similarity, and moving and appending results.
#include "vl_CImportResults.h"

#include "vl_CCollectionCases.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CTextImporter.h"
#include "vl_UEngineRegistration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// SetUp runs before each test of the fixture, so within one process the registration is called
// repeatedly and has to tolerate that.
class VlImportResults : public ::testing::Test {
protected:
    void SetUp() override { vl_RegisterEngineClasses(); }

    // A store of string attributes named by names with one case of values "v<k>".
    static std::unique_ptr<vl_CCollectionCases> Store(const std::vector<std::string>& names, int32_t cases = 1)
    {
        // Kept under its concrete type while attributes and cases are added, and handed over as a
        // base class pointer only afterwards.
        auto array = std::make_unique<vl_CHomoCaseArray>();
        std::vector<vl_CAttributeReference> refs(names.size());
        for (size_t k = 0; k < names.size(); ++k)
            array->AddAttribute(refs[k], names[k], 0);
        array->InsertCases(0, cases, 0);
        auto store = std::make_unique<vl_CCollectionCases>();
        // AdoptCases takes its pointer by reference, so the array is first moved into a named
        // variable of exactly the base pointer type; a converted temporary would not bind to a
        // non-const reference.
        std::unique_ptr<vl_CCaseDataNode> node = std::move(array);
        store->AdoptCases(node, 0);
        return store;
    }
};

TEST_F(VlImportResults, StartsEmpty)
{
    vl_CImportResults results;
    EXPECT_FALSE(results.HasCollectionName());
    EXPECT_FALSE(results.HasNotes());
    EXPECT_FALSE(results.HasData());
    EXPECT_FALSE(results.HasCategorizations());
    EXPECT_FALSE(results.HasQuestions());
    EXPECT_FALSE(results.IsReplaceExisting());
    EXPECT_FALSE(results.HasPositiveFit());
    EXPECT_EQ(results.GetImporter(), nullptr);
    EXPECT_EQ(results.GetPartCount(), 0);
}

TEST_F(VlImportResults, CleansAndCutsTheCollectionName)
{
    // Rows: name given, name kept.
    struct SRow {
        const char* name;
        std::string given;
        std::string kept;
    };
    const std::string hundred(100, 'n');
    std::string accented;
    // 90 characters of two bytes each make 180 bytes. The 160 bytes expected below are 80 whole
    // characters, where a limit counted in bytes would leave only 40.
    for (int i = 0; i < 90; ++i)
        accented += "\xC3\xA9";
    const std::vector<SRow> rows = {
        {"100 characters keep 80", hundred, std::string(80, 'n')},
        {"80 accented characters, not bytes", accented, accented.substr(0, 160)},
        {"control characters dropped", "Sur\tvey\r\x01", "Survey"},
        {"only control characters", "\r\n\t\x7F", "Imported Collection"},
        {"empty", "", "Imported Collection"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CImportResults results;
        results.SetCollectionName(row.given);
        EXPECT_EQ(results.GetCollectionName(), row.kept);
        // Holds for the last two rows as well: the fallback name counts as a name once it has been
        // set.
        EXPECT_TRUE(results.HasCollectionName());
    }
}

TEST_F(VlImportResults, NormalisesAndCollapsesNotes)
{
    vl_CImportResults results;
    // CR LF becomes one CR, a lone LF becomes CR and a lone CR stays. The \x01 is dropped but the
    // tab survives, unlike in a collection name.
    results.SetNotes("a\r\nb\nc\rd\x01\te");
    EXPECT_EQ(results.GetNotes(), "a\rb\rc\rd\te");

    vl_CImportResults appended;
    appended.AppendNotes("   ");
    EXPECT_FALSE(appended.HasNotes()) << "a text of white space appends nothing";
    // The leading blanks vanish, the inner run shrinks to one blank, and the blank and line ends
    // at the end show up as the single blank before "three".
    appended.AppendNotes("  one   two \r\n\r\n");
    appended.AppendNotes("three");
    EXPECT_EQ(appended.GetNotes(), "one two three");
}

TEST_F(VlImportResults, SimilarityIsTheShareOfCommonNames)
{
    // The overrides do nothing, because the similarity checks need only two distinct importer
    // objects to point at.
    struct CImporter : vl_CTextImporter {
        void Reset(vl_CImportTokenizer&) override {}
        double Score(vl_CImportTokenizer&) override { return 0; }
        void Parse(vl_CImportTokenizer&, vl_CImportResults&, bool) override {}
        void ConvertCell(std::string_view, vl_CDataElement&) const override {}
    } one, other;
    vl_CImportResults a;
    vl_CImportResults b;
    // The stores share B and C out of the four distinct names A, B, C and D, so the share is 2 / 4
    // = 0.5, not 2 / 3 of either side. The names are listed out of order on purpose of the
    // comparison: position must not matter.
    a.SetCases(Store({"C", "A", "B"}));
    b.SetCases(Store({"D", "B", "C"}));
    EXPECT_EQ(a.GetSimilarity(b), 0) << "no importer on either side";
    a.SetImporter(&one);
    b.SetImporter(&one);
    EXPECT_DOUBLE_EQ(a.GetSimilarity(b), 0.5);
    EXPECT_DOUBLE_EQ(a.GetSimilarity(a), 1.0);
    // Both importers have the same type, so the 0 shows that the objects themselves are compared.
    b.SetImporter(&other);
    EXPECT_EQ(a.GetSimilarity(b), 0);
    vl_CImportResults empty;
    // With the importer matching, the 0 can only come from the missing cases.
    empty.SetImporter(&one);
    EXPECT_EQ(a.GetSimilarity(empty), 0);
}

TEST_F(VlImportResults, TakeFromMovesEverything)
{
    vl_CImportResults source;
    source.SetCollectionName("Source");
    source.SetNotes("new");
    source.SetCases(Store({"x"}, 3));
    source.SetReplaceExisting(true);
    source.SetFit(0.75);
    source.SetQuestionMap({{"x", "How tall?"}});

    vl_CImportResults target;
    target.SetNotes("  old  ");
    // Joins the notes with a CR, the target's first and without their outer blanks, whereas
    // TakeFrom below replaces "gone" outright.
    target.TakeFromKeepingText(source);
    EXPECT_EQ(target.GetNotes(), "old\rnew");
    EXPECT_FALSE(target.IsReplaceExisting()) << "the flag of the target stays";
    EXPECT_EQ(target.GetCollectionName(), "Source");
    ASSERT_TRUE(target.HasData());
    EXPECT_EQ(target.GetCases()->GetCaseCount(), 3);
    EXPECT_DOUBLE_EQ(target.GetFit(), 0.75);
    EXPECT_TRUE(target.HasQuestions());
    // The source has given up its cases and name, so it can't be taken from a second time with the
    // same result.
    EXPECT_FALSE(source.HasData());
    EXPECT_FALSE(source.HasCollectionName());

    vl_CImportResults plain;
    plain.SetNotes("gone");
    plain.TakeFrom(target);
    EXPECT_EQ(plain.GetNotes(), "old\rnew");
}

TEST_F(VlImportResults, AppendAddsCasesNameAndNotes)
{
    vl_CImportResults combined;
    combined.SetCases(Store({"x"}, 2));
    vl_CImportResults block;
    block.SetCases(Store({"x"}, 3));
    block.SetCollectionName("Block");
    block.SetNotes("more");
    combined.Append(block);
    // A second append works because the first leaves the block intact: 2 + 3 + 3 = 8 cases.
    combined.Append(block);
    EXPECT_EQ(combined.GetCases()->GetCaseCount(), 8);
    EXPECT_EQ(block.GetCases()->GetCaseCount(), 3) << "the other keeps its cases";
    EXPECT_EQ(combined.GetCollectionName(), "Block");
    // Appended notes run together without a separator, unlike the CR that TakeFromKeepingText puts
    // between them.
    EXPECT_EQ(combined.GetNotes(), "moremore");
    // One part for each Append; the two cases set at the start don't count as a part.
    EXPECT_EQ(combined.GetPartCount(), 2);
}

} // namespace
