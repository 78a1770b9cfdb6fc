// The population and success-category nuggets of the two-proportion texts: the readings
// and categories they offer with both attributes, typing without them, a pick that
// rewrites both populations and undoes as one, the end of the test, and the stored layers.
#include "vl_CTwoPropNugget.h"

#include "qel_ObjectTestSupport.h"
#include "vl_CPValueNugget.h"
#include "vl_CTestTwoProp.h"
#include "vl_CTwoPropStats.h"
#include "vl_ProportionFixtures.h"
#include "vl_ResultTextFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<qel_CString>;

// GetChoices fills a list given by the caller; starting from an empty one keeps the comparisons
// free of earlier entries.
Texts ChoicesOf(const qel_CTextNugget& nugget)
{
    Texts choices;
    nugget.GetChoices(choices);
    return choices;
}

// vl_SAnswerSource: answer by sex, read as answer grouped by F and M.
class VlTwoPropNugget : public ::testing::Test {
protected:
    void SetUp() override
    {
        // StoresTheOperandLinkOnly creates nuggets from their class IDs through
        // qel_CNuggetArchiver, so the classes are registered before anything else.
        vl_RegisterStatTestNuggets();
        test.InstallAnalysisEngine();
        test.SetCaseDataNode(&data.node);
        test.SetAttribute(0, data.answer, 1, 0);
        test.SetAttribute(1, data.sex, 1, 0);
        data.node.notifier.Notify(qel_FourChar("Csin"));
    }
    // Picks the text in a nugget of the owner's text as the pop-up does.
    void Pick(qel_CTextNugget* nugget, const char* text)
    {
        // The offset is where the nugget starts, on the border with the text before it; one
        // further on lies inside the nugget.
        owner.text.SelectNuggetAt(owner.text.GetNuggetOffset(nugget) + 1);
        // A failed ASSERT leaves only Pick, not the calling test, which would go on with the
        // operands unchanged.
        ASSERT_TRUE(owner.text.ReplaceSelection(text, true));
        owner.text.FinishNugget(nugget);
    }
    // Order: population 1, population 2, category 1, category 2. The expected lists below rely on
    // it.
    std::vector<std::string> Operands()
    {
        return {vl_TextOf(test.GetPopulation(true)), vl_TextOf(test.GetPopulation(false)),
                vl_TextOf(test.GetCategory(true)), vl_TextOf(test.GetCategory(false))};
    }

    vl_CStringListsScope strings = vl_ProportionStrings();
    vl_SAnswerSource data;
    vl_CTestTwoProp test;
    // Declared last and so destroyed first: nuggets held by the owner's text go before the test
    // whose operands they show.
    vl_CTextOwner owner;
};

} // namespace

TEST_F(VlTwoPropNugget, OffersTheReadingsAndTheCategoriesOfThePopulations)
{
    const vl_CPopulationChoiceNugget first(test.GetStats(), true);
    const vl_CPopulationChoiceNugget second(test.GetStats(), false);
    const vl_CGroupChoiceNugget category2(test.GetStats(), false);
    EXPECT_EQ(first.GetText(), "answer where sex is F");
    EXPECT_EQ(second.GetText(), "answer where sex is M");
    const std::vector<const vl_CTwoPropNugget*> nuggets{&first, &second, &category2};
    // Having choices and being editable exclude each other here: with both attributes a text is
    // picked, without them it is typed.
    for (const vl_CTwoPropNugget* nugget : nuggets) {
        EXPECT_TRUE(nugget->HasChoices());
        EXPECT_FALSE(nugget->IsEditable());
    }
    EXPECT_EQ(ChoicesOf(first), (Texts{"answer", "answer where sex is F", "answer where sex is M"}));
    EXPECT_EQ(ChoicesOf(second), (Texts{"sex", "answer where sex is M", "answer where sex is F"}));
    // Grouped, both success categories are answers; as two attributes the second is a sex.
    EXPECT_EQ(ChoicesOf(category2), (Texts{"no", "yes"}));
    test.GetStats().ChoosePopulation(0);
    EXPECT_EQ(ChoicesOf(category2), (Texts{"F", "M"}));
}

TEST_F(VlTwoPropNugget, PickingAReadingRewritesBothPopulationsAsOneStep)
{
    auto made = std::make_unique<vl_CPopulationChoiceNugget>(test.GetStats(), true);
    // The text takes ownership of the nugget through std::move, so this plain pointer is kept for
    // picking and stays valid as long as the text holds the nugget.
    vl_CPopulationChoiceNugget* population1 = made.get();
    owner.text.AppendStaticText("Population 1: ");
    owner.text.AppendNugget(std::move(made));
    auto category = std::make_unique<vl_CGroupChoiceNugget>(test.GetStats(), false);
    vl_CGroupChoiceNugget* category2 = category.get();
    owner.text.AppendStaticText(", success: ");
    owner.text.AppendNugget(std::move(category));
    const std::vector<std::string> before = Operands();
    ASSERT_EQ(before, (std::vector<std::string>{"answer where sex is F", "answer where sex is M", "no", "no"}));

    Pick(population1, "answer");
    // The pick itself rewrites the populations; category 2 follows at the computation, where "no"
    // is no category of sex and becomes "F".
    test.Recompute();
    EXPECT_EQ(Operands(), (std::vector<std::string>{"answer", "sex", "no", "F"}));
    EXPECT_EQ(population1->GetText(), "answer");
    EXPECT_EQ(category2->GetText(), "F");

    // A text that is no reading is read as two attributes.
    Pick(population1, "answer where sex is Q");
    // The nugget shows the reading that was taken, "answer", and not the text that was picked.
    EXPECT_EQ(vl_TextOf(test.GetPopulation(true)), "answer");
    EXPECT_EQ(population1->GetText(), "answer");

    // Two picks need two undos, although the second one left the reading as it was. Together they
    // also bring category 2 back from "F" to "no". The Redo then repeats the first pick.
    owner.history.Undo();
    owner.history.Undo();
    EXPECT_EQ(Operands(), before);
    owner.history.Redo();
    EXPECT_EQ(vl_TextOf(test.GetPopulation(false)), "sex");
}

TEST_F(VlTwoPropNugget, WithoutBothAttributesTakesTheTextAsTyped)
{
    // This test gets no engine, node or attributes, so its populations show their default labels.
    vl_CTestTwoProp bare;
    vl_CPopulationChoiceNugget population(bare.GetStats(), false);
    vl_CGroupChoiceNugget category(bare.GetStats(), true);
    EXPECT_EQ(population.GetText(), "SecondAttribute");
    const std::vector<const vl_CTwoPropNugget*> nuggets{&population, &category};
    for (const vl_CTwoPropNugget* nugget : nuggets) {
        EXPECT_FALSE(nugget->HasChoices());
        EXPECT_TRUE(nugget->IsEditable());
    }
    population.SetText("boys");
    population.ApplyText();
    category.SetText("tall");
    category.ApplyText();
    EXPECT_EQ(vl_TextOf(bare.GetPopulation(false)), "boys");
    EXPECT_EQ(vl_TextOf(bare.GetCategory(true)), "tall");
    // A typed population stands alone: naming population 2 "boys" leaves population 1 as it was,
    // unlike a pick between readings.
    EXPECT_EQ(vl_TextOf(bare.GetPopulation(true)), "FirstAttribute");
}

TEST_F(VlTwoPropNugget, OutlivesItsTest)
{
    auto doomed = std::make_unique<vl_CTestTwoProp>();
    vl_CPopulationChoiceNugget population(doomed->GetStats(), true);
    // The nugget lives on while its test goes, so it has to drop its link to the statistics object
    // instead of keeping a dangling pointer.
    doomed.reset();
    EXPECT_EQ(population.GetStats(), nullptr);
    EXPECT_FALSE(population.HasChoices());
    EXPECT_TRUE(ChoicesOf(population).empty());
    EXPECT_EQ(population.CreateState(), nullptr);
    // Nothing is checked after these two calls; they only have to return although no operand is
    // left to take the text.
    population.SetText("answer");
    population.ApplyText();
}

TEST_F(VlTwoPropNugget, StoresTheOperandLinkOnly)
{
    // Rows: each class; the group and population layers stand directly above 'OpCh'.
    struct SRow {
        const char* name;
        std::function<std::unique_ptr<vl_CTwoPropNugget>()> make;
        qel_FourCC id;
        const char* hex;
    };
    // The constructors differ, so each row brings its own factory: the base class takes the
    // operand itself, the other two find it through the statistics object. The stored forms differ
    // only in the class tag.
    const SRow rows[] = {
        {"Ppgc", [&] { return std::make_unique<vl_CTwoPropNugget>(&test.GetCategory(true), &test.GetStats(), true); },
         vl_CTwoPropNugget::kClassID, "0000 0003 'TxNg' 0000 'OpCh' 0004 'Ppgc' 0000 00000000"},
        {"GpCh", [&] { return std::make_unique<vl_CGroupChoiceNugget>(test.GetStats(), true); },
         vl_CGroupChoiceNugget::kClassID, "0000 0003 'TxNg' 0000 'OpCh' 0004 'GpCh' 0000 00000000"},
        {"PpCh", [&] { return std::make_unique<vl_CPopulationChoiceNugget>(test.GetStats(), true); },
         vl_CPopulationChoiceNugget::kClassID, "0000 0003 'TxNg' 0000 'OpCh' 0004 'PpCh' 0000 00000000"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<vl_CTwoPropNugget> nugget = row.make();
        const qel_Bytes expected = qel_HexBytes(row.hex);
        EXPECT_EQ(qel_WrittenBytes(*nugget), expected);
        // Read back onto a live nugget, the stored integer leaves the text operand alone.
        const std::string shown = nugget->GetText();
        qel_ReadObject(*nugget, expected, EReadVariant::kMemory);
        EXPECT_EQ(nugget->GetText(), shown);
        // The archiver creates the nugget from its ID alone, with no test attached, and the stream
        // must still be read to its last byte.
        std::unique_ptr<qel_CTextNugget> read = qel_CNuggetArchiver::Instance().CreateObject(row.id);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetArchiveID(), row.id);
        EXPECT_EQ(qel_ReadObject(*read, expected, EReadVariant::kByteAtATime), static_cast<int32_t>(expected.size()));
        // Each cut is tried on a nugget made by this factory, so a shortened stream has to be
        // reported as a failure, not accepted as a shorter layer.
        vl_ExpectEveryCutFails<qel_CTextNugget>(
            expected, [&] { return qel_CNuggetArchiver::Instance().CreateObject(row.id); });
    }
}
