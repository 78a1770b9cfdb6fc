// The success-category nugget of the proportion tests: the placeholder word without data,
// the categories it offers and where the current name goes among them, typing, undo of a
// pick, the end of the engine and the operand, and the stored layers.
#include "vl_CCategoryChoiceNugget.h"

#include "qel_ObjectTestSupport.h"
#include "vl_CCollection.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_COperand.h"
#include "vl_CPValueNugget.h"
#include "vl_NotificationRecorder.h"
#include "vl_ResultTextFixtures.h"
#include "vl_StatTestFixtures.h"
#include "vl_StringListsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Names = std::vector<qel_CString>;

// Reads the operand itself, not the nugget's text, so a test can check that what is shown and what
// is stored agree.
std::string TextOf(const vl_COperand& operand)
{
    qel_CString text;
    operand.GetValueString(text);
    return text;
}

// A collection whose attribute "answer" holds the given texts, with a nominal engine over
// it, and the test's category operand.
class VlCategoryChoiceNugget : public ::testing::Test {
protected:
    void SetUp() override { vl_RegisterStatTestNuggets(); }
    // Order matters: adding the attribute comes first because the values and the engine's
    // attribute both go through the `answer` reference, and the cases must exist before values are
    // set in them. A test that skips this leaves the engine without attribute or collection.
    void Fill(const std::vector<std::string>& answers)
    {
        collection.AddAttribute(answer, "answer", 0);
        collection.InsertCases(0, static_cast<int32_t>(answers.size()), 0);
        for (size_t i = 0; i < answers.size(); ++i) {
            vl_CDataElement value;
            value.SetString(answers[i]);
            collection.SetValue(static_cast<int32_t>(i), answer, value);
        }
        engine.SetAttribute(answer);
        engine.SetCaseDataNode(&collection);
    }

    // Members are destroyed in reverse order, so the engine goes before the collection it points
    // to, and the string lists outlast both.
    vl_CStringListsScope strings{{512, 848}};
    vl_CCollection collection;
    vl_CAttributeReference answer;
    vl_CNominalAnalysisEngine engine{nullptr};
    vl_COperand category{"category", "category", std::string_view()};
};

} // namespace

TEST_F(VlCategoryChoiceNugget, WithoutDataShowsThePlaceholderAndTakesTyping)
{
    // Listening starts before the nugget is built, so the empty log below shows that putting the
    // placeholder into the operand announces nothing.
    vl_CNotificationRecorder heard(&category, {"NVvc"});
    vl_CCategoryChoiceNugget nugget(&engine, &category);
    EXPECT_EQ(nugget.GetText(), "Category");
    EXPECT_EQ(TextOf(category), "Category");
    EXPECT_TRUE(heard.log.empty());
    EXPECT_FALSE(nugget.HasLiveCategories());
    EXPECT_FALSE(nugget.HasChoices());
    EXPECT_TRUE(nugget.IsEditable());

    // Setting and applying the text together announce the operand's change once.
    nugget.SetText("heads");
    nugget.ApplyText();
    EXPECT_EQ(TextOf(category), "heads");
    EXPECT_EQ(heard.log, std::vector<std::string>{"NVvc"});
}

TEST_F(VlCategoryChoiceNugget, OffersTheCategoriesWithTheCurrentNameInItsPlace)
{
    // Five cases give three categories, since repeats collapse. They are offered as 9, 10, a:
    // numbers by value, where plain text order would put "10" before "9".
    Fill({"10", "a", "9", "a", "10"});
    // Rows: a name after every category, one before them, one equal to a category but for
    // case (not added again), a category itself.
    struct SRow {
        const char* current;
        Names choices;
    };
    const SRow rows[] = {
        {"b", {"9", "10", "a", "b"}},
        {"5", {"5", "9", "10", "a"}},
        {"A", {"9", "10", "a"}},
        {"10", {"9", "10", "a"}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.current);
        // The name is set before the nugget is built, and each row gets a new nugget, so the
        // constructor must keep a name that is already there.
        category.SetStringValue(row.current);
        vl_CCategoryChoiceNugget nugget(&engine, &category);
        EXPECT_TRUE(nugget.HasChoices());
        // The name can be typed even while categories are offered.
        EXPECT_TRUE(nugget.IsEditable());
        // In the "A" row the nugget keeps the capital while the list offers only "a".
        EXPECT_EQ(nugget.GetText(), row.current);
        Names choices;
        nugget.GetChoices(choices);
        EXPECT_EQ(choices, row.choices);
    }
}

TEST_F(VlCategoryChoiceNugget, UndoingAPickPutsTheOldNameBack)
{
    Fill({"no", "yes", "yes"});
    category.SetStringValue("no");
    vl_CTextOwner owner;
    owner.text.AppendStaticText("proportion of ");
    auto made = std::make_unique<vl_CCategoryChoiceNugget>(&engine, &category);
    // The text takes ownership of the nugget below, so this plain pointer is valid only while the
    // text keeps it.
    vl_CCategoryChoiceNugget* nugget = made.get();
    owner.text.AppendNugget(std::move(made));
    // One past the nugget's offset aims inside it, not at its border with the static text.
    owner.text.SelectNuggetAt(owner.text.GetNuggetOffset(nugget) + 1);
    ASSERT_TRUE(owner.text.ReplaceSelection("yes", true));
    owner.text.FinishNugget(nugget);
    EXPECT_EQ(TextOf(category), "yes");
    ASSERT_TRUE(owner.history.CanUndo());
    owner.history.Undo();
    EXPECT_EQ(TextOf(category), "no");
    // The same nugget object is still in the text after the undo and shows the restored name.
    EXPECT_EQ(nugget->GetText(), "no");
    owner.history.Redo();
    EXPECT_EQ(TextOf(category), "yes");
}

TEST_F(VlCategoryChoiceNugget, FollowsTheCategoryAndOutlivesWhatItShows)
{
    Fill({"no", "yes"});
    // Engine and operand are on the heap here so that each can be destroyed while the nugget lives
    // on.
    auto engineOfTest = std::make_unique<vl_CNominalAnalysisEngine>(nullptr);
    engineOfTest->SetAttribute(answer);
    engineOfTest->SetCaseDataNode(&collection);
    auto categoryOfTest = std::make_unique<vl_COperand>("category", "category", std::string_view("no"));
    vl_CCategoryChoiceNugget nugget(engineOfTest.get(), categoryOfTest.get());
    vl_CNotificationRecorder heard(&nugget, {"NUcO", "NUds"});
    categoryOfTest->SetStringValue("yes");
    EXPECT_EQ(nugget.GetText(), "yes");
    EXPECT_EQ(heard.log, (std::vector<std::string>{"NUcO", "NUds"}));

    // The engine ends first, with the operand still alive: the list becomes empty, without even
    // the current name "yes".
    engineOfTest.reset();
    EXPECT_FALSE(nugget.HasLiveCategories());
    Names choices;
    nugget.GetChoices(choices);
    EXPECT_TRUE(choices.empty());
    categoryOfTest.reset();
    EXPECT_EQ(nugget.GetCategoryOperand(), nullptr);
    EXPECT_EQ(nugget.CreateState(), nullptr);
    // With the operand gone too, typed text stays in the nugget, and updating does not replace it.
    nugget.SetText("maybe");
    nugget.ApplyText();
    nugget.UpdateText();
    EXPECT_EQ(nugget.GetText(), "maybe");
}

TEST_F(VlCategoryChoiceNugget, StoresOnlyTheChoiceLayers)
{
    // A name is set so that storing it by mistake would make the byte comparison fail.
    category.SetStringValue("heads");
    const vl_CCategoryChoiceNugget nugget(&engine, &category);
    // 'OpCh' holds the private index operand's 0; the category is the test's to store.
    const qel_Bytes expected = qel_HexBytes("0000 0003 'TxNg' 0000 'OpCh' 0004 'CtCh' 0000 00000000");
    EXPECT_EQ(qel_WrittenBytes(nugget), expected);
    std::unique_ptr<qel_CTextNugget> read =
        qel_CNuggetArchiver::Instance().CreateObject(vl_CCategoryChoiceNugget::kClassID);
    ASSERT_NE(dynamic_cast<vl_CCategoryChoiceNugget*>(read.get()), nullptr);
    // The count returned must equal the whole length, so nothing is left unread.
    EXPECT_EQ(qel_ReadObject(*read, expected, EReadVariant::kByteAtATime), static_cast<int32_t>(expected.size()));
    vl_ExpectEveryCutFails<vl_CCategoryChoiceNugget>(expected, [] { return std::make_unique<vl_CCategoryChoiceNugget>(); });
}
