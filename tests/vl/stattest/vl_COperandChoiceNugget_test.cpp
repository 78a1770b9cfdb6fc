// The choice nuggets of result texts on string-list words: the word an operand's value
// shows, the offset a picked word stores, what is offered, undo through a control text,
// the operand's death, and the stored layers.
#include "vl_COperandChoiceNugget.h"

#include "qel_CResourceFile.h"
#include "qel_ObjectTestSupport.h"
#include "vl_COperand.h"
#include "vl_CPValueNugget.h"
#include "vl_NotificationRecorder.h"
#include "vl_ResultTextFixtures.h"
#include "vl_StatTestFixtures.h"
#include "vl_StringListsTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// The alternatives of a hypothesis test: list 848 from item 2, three words.
class VlResourceChoiceNugget : public ::testing::Test {
protected:
    void SetUp() override { vl_RegisterStatTestNuggets(); }

    vl_CStringListsScope strings{{512, 848}};
    vl_COperand alternative{"alternative", "alternative", 1};
};

} // namespace

TEST_F(VlResourceChoiceNugget, ShowsTheItemItsValueNames)
{
    // Rows: each alternative; a value past the count that the list still has (the count is
    // not checked); before the first item; past the end of the list; a fraction (truncated).
    struct SRow {
        const char* name;
        double value;
        const char* text;
    };
    const SRow rows[] = {
        {"less", 0, "is less than"},
        {"not equal", 1, "is not equal to"},
        {"greater", 2, "is greater than"},
        {"past the count", 3, "this small or smaller"},
        {"before the first", -3, ""},
        {"past the list", 1000, ""},
        {"fraction", 2.9, "is greater than"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        alternative.SetNumericValue(row.value);
        vl_CResourceChoiceNugget nugget(&alternative, 848, 2, 3, true);
        EXPECT_EQ(nugget.GetText(), row.text);
    }
}

TEST_F(VlResourceChoiceNugget, StoresTheOffsetOfTheCommittedWord)
{
    // Rows: each word of the range, a word of the list outside the range, an unknown text:
    // the last two store 0.
    struct SRow {
        const char* text;
        int32_t stored;
    };
    const SRow rows[] = {
        {"is less than", 0}, {"is not equal to", 1}, {"is greater than", 2},
        {"this small or smaller", 0}, {"bigger", 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.text);
        alternative.SetNumericValue(1);
        vl_CResourceChoiceNugget nugget(&alternative, 848, 2, 3, true);
        nugget.SetText(row.text);
        nugget.ApplyText();
        EXPECT_EQ(alternative.GetNumericValue(), row.stored);
        EXPECT_EQ(nugget.GetText(), row.stored == 0 ? "is less than" : row.text);
    }
}

TEST_F(VlResourceChoiceNugget, OffersItsWordsInsteadOfTyping)
{
    vl_CResourceChoiceNugget editable(&alternative, 848, 2, 3, true);
    EXPECT_TRUE(editable.HasChoices());
    EXPECT_FALSE(editable.IsEditable());
    EXPECT_FALSE(editable.AcceptsTyping());
    std::vector<qel_CString> choices;
    editable.GetChoices(choices);
    EXPECT_EQ(choices, (std::vector<qel_CString>{"is less than", "is not equal to", "is greater than"}));

    // Read-only: nothing offered. A range running past the list leaves the missing out.
    vl_CResourceChoiceNugget shown(&alternative, 848, 2, 3, false);
    EXPECT_FALSE(shown.HasChoices());
    EXPECT_FALSE(shown.IsEditable());
    vl_CResourceChoiceNugget past(&alternative, 848, 14, 5, true);
    choices.clear();
    past.GetChoices(choices);
    EXPECT_EQ(choices, (std::vector<qel_CString>{"Category"}));
}

TEST_F(VlResourceChoiceNugget, FollowsItsOperandAndItsFirstItem)
{
    vl_CResourceChoiceNugget nugget(&alternative, 848, 2, 3, true);
    vl_CNotificationRecorder heard(&nugget, {"NUcO", "NUds"});
    alternative.SetIntegerValue(2);
    EXPECT_EQ(nugget.GetText(), "is greater than");
    EXPECT_EQ(heard.log, (Log{"NUcO", "NUds"}));
    // The tail phrases of the same alternative.
    nugget.SetFirstItem(5);
    EXPECT_EQ(nugget.GetText(), "this great or greater");
}

TEST_F(VlResourceChoiceNugget, PickingIsOneUndoableStep)
{
    vl_CTextOwner owner;
    owner.text.AppendStaticText("The mean ");
    auto made = std::make_unique<vl_CResourceChoiceNugget>(&alternative, 848, 2, 3, true);
    vl_CResourceChoiceNugget* nugget = made.get();
    owner.text.AppendNugget(std::move(made));
    owner.text.AppendStaticText(" 0.");
    // As the pop-up does: the picked word replaces the text, then the nugget is finished.
    owner.text.SelectNuggetAt(owner.text.GetNuggetOffset(nugget) + 1);
    ASSERT_TRUE(owner.text.ReplaceSelection("is greater than", true));
    owner.text.FinishNugget(nugget);
    EXPECT_EQ(alternative.GetNumericValue(), 2);
    EXPECT_EQ(owner.text.GetText(), "The mean is greater than  0.");
    ASSERT_TRUE(owner.history.CanUndo());
    owner.history.Undo();
    EXPECT_EQ(alternative.GetNumericValue(), 1);
    EXPECT_EQ(nugget->GetText(), "is not equal to");
    owner.history.Redo();
    EXPECT_EQ(alternative.GetNumericValue(), 2);
}

TEST_F(VlResourceChoiceNugget, ShowsDeletedOnceItsOperandIsGone)
{
    auto doomed = std::make_unique<vl_COperand>("alternative", "alternative", 2);
    vl_CResourceChoiceNugget nugget(doomed.get(), 848, 2, 3, true);
    doomed.reset();
    EXPECT_EQ(nugget.GetOperand(), nullptr);
    EXPECT_EQ(nugget.GetText(), "<deleted>");
    EXPECT_EQ(nugget.CreateState(), nullptr);
    nugget.SetText("is less than");
    nugget.ApplyText();
    std::vector<qel_CString> choices;
    nugget.GetChoices(choices);
    EXPECT_EQ(choices.size(), 3u);
}

TEST_F(VlResourceChoiceNugget, StoresItsWordsAndTheChoice)
{
    alternative.SetIntegerValue(2);
    const vl_CResourceChoiceNugget nugget(&alternative, 848, 5, 3, true);
    const qel_Bytes expected = qel_HexBytes("0000 0003 'TxNg' 0000 'OpCh' 0004 'RsCh' 000A"
                                            // 'OpCh': the operand's value.
                                            "00000002"
                                            // 'RsCh': list 848, first item 5, 3 items.
                                            "0350 00000005 00000003");
    EXPECT_EQ(qel_WrittenBytes(nugget), expected);

    // Through the archiver: the creator makes one without operand, which takes the words.
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        std::unique_ptr<qel_CTextNugget> read = qel_CNuggetArchiver::Instance().CreateObject(vl_CResourceChoiceNugget::kClassID);
        auto* choice = dynamic_cast<vl_CResourceChoiceNugget*>(read.get());
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(qel_ReadObject(*choice, expected, variant), static_cast<int32_t>(expected.size()));
        EXPECT_EQ(choice->GetListID(), 848);
        EXPECT_EQ(choice->GetFirstItem(), 5);
        EXPECT_EQ(choice->GetItemCount(), 3);
        EXPECT_EQ(choice->GetOperand(), nullptr);
    }
    // Read into a nugget on an operand, the stored choice reaches the operand.
    vl_COperand other("alternative", "alternative", 0);
    vl_CResourceChoiceNugget onOperand(&other, 848, 2, 3, true);
    qel_ReadObject(onOperand, expected, EReadVariant::kMemory);
    EXPECT_EQ(other.GetNumericValue(), 2);
    EXPECT_EQ(onOperand.GetText(), "this great or greater");

    vl_ExpectEveryCutFails<vl_CResourceChoiceNugget>(expected, [] { return std::make_unique<vl_CResourceChoiceNugget>(); });
}

TEST_F(VlResourceChoiceNugget, ShowsTheLineEndsOfAWordAsLineBreaks)
{
    // A list whose second word opens a paragraph (an LF, as the resource compiler turns
    // "\n" into); a control text breaks lines at CR.
    static const std::string_view words[] = {"", "\n\nNote: pooled"};
    static const std::array<qel_SStringListTable, 1> lists = {{{700, words}}};
    const qel_CResourceFile file(lists, {});
    const qel_CResourceFile* previous = qel_CResourceFile::Install(&file);
    alternative.SetIntegerValue(1);
    vl_CResourceChoiceNugget note(&alternative, 700, 0, 2, true);
    EXPECT_EQ(note.GetText(), "\r\rNote: pooled");
    std::vector<qel_CString> choices;
    note.GetChoices(choices);
    EXPECT_EQ(choices, std::vector<qel_CString>{"\r\rNote: pooled"});
    // Picked back from the pop-up, the word is found.
    alternative.SetIntegerValue(0);
    note.SetText("\r\rNote: pooled");
    note.ApplyText();
    EXPECT_EQ(alternative.GetNumericValue(), 1);
    qel_CResourceFile::Install(previous);
}
