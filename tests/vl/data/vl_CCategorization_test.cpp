/*
 * Checks named, ordered sets of categories, the list that owns them by id, and the reference that
 * points into such a list. Most tests build an object, change it through its methods and compare
 * the categories copied out by Categories with a literal list. Where notifications matter, a
 * recorder is attached after the setup steps, so its log holds just what the tested calls sent.
 * The stream tests write an object to bytes, read them into an object that already holds stale
 * data, and expect the old content to be gone. Names are looked up without regard to case, while
 * equality of categories and of names counts it.
 */
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"

#include "qel_ObjectTestSupport.h"
#include "qel_PinnedLocale.h"
#include "qel_COrderedStringSet.h"
#include "qel_Exceptions.h"
#include "vl_NotificationRecorder.h"
#include "qel_ExpectThrow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Copies the names into a vector, in their stored order, so that a test can compare content and
// order with one literal.
Strings Categories(const vl_CCategorization& categorization)
{
    const auto& names = categorization.GetCategories().GetStrings();
    return Strings(names.begin(), names.end());
}

class VlCategorization : public qel_CCoreClassesTest {
protected:
    // Held for the whole test, so the default list separator does not depend on the machine's
    // settings. The table row with separator 0 needs this: it expects "p,q" to split at the comma.
    qel_CPinnedLocale mLocale;
};

} // namespace

TEST_F(VlCategorization, CategoriesTextQuotesNamesHoldingTheSeparatorAndReadsBack)
{
    vl_CCategorization categorization("Sizes");
    categorization.AddCategory("a", false);
    categorization.AddCategory("b", false);
    categorization.AddCategory("c;d", false);
    qel_CString text;
    categorization.GetCategoriesText(text, ';');
    // A space follows each separator in the written text. Just the name that contains the
    // separator gets quotes; without them "c;d" would read back as two categories.
    EXPECT_EQ(text, "a; b; \"c;d\"");

    vl_CCategorization other;
    other.SetCategoriesFromText(text, ';');
    EXPECT_EQ(Categories(other), (Strings{"a", "b", "c;d"}));
}

TEST_F(VlCategorization, SetCategoriesFromTextTable)
{
    // Empty tokens end the reading, blank ones are dropped, exact duplicates vanish.
    struct SRow {
        const char* name;
        const char* text;
        // 0 stands for the default list separator of the current locale.
        char separator;
        Strings expected;
    };
    const SRow rows[] = {
        {"double separator ends", "a,,b", ',', {"a"}},
        {"leading separator", ",a", ',', {}},
        {"blank token skipped", "a, ,b", ',', {"a", "b"}},
        {"trimmed", "  x  ,y ", ',', {"x", "y"}},
        {"exact duplicate", "a,a,A", ',', {"a", "A"}},
        {"trailing separator", "a,b,", ',', {"a", "b"}},
        {"empty text", "", ',', {}},
        {"default list separator", "p,q", 0, {"p", "q"}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CCategorization categorization;
        // This category must be missing from every expected result: setting from text replaces the
        // content, even when the text yields no category at all.
        categorization.AddCategory("old", false);
        vl_CNotificationRecorder recorder(&categorization, {"CStC"});
        categorization.SetCategoriesFromText(row.text, row.separator);
        EXPECT_EQ(Categories(categorization), row.expected);
        // One call sends one notification, however many categories it reads, including none.
        EXPECT_EQ(recorder.log, (Strings{"CStC"}));
    }
}

TEST_F(VlCategorization, DefaultSeparatorFollowsTheDecimalComma)
{
    // With the comma as decimal sign the default separator becomes the semicolon, so "1,5;2,5"
    // gives two categories rather than three. This local pin ends before the fixture's own, which
    // is in force again afterwards.
    qel_CPinnedLocale comma(U',', U'.');
    vl_CCategorization categorization;
    categorization.SetCategoriesFromText("1,5;2,5");
    EXPECT_EQ(Categories(categorization), (Strings{"1,5", "2,5"}));
    qel_CString text;
    // Writing picks the same default separator as reading, so the comma in "1,5" needs no quotes
    // here.
    categorization.GetCategoriesText(text);
    EXPECT_EQ(text, "1,5; 2,5");
}

TEST_F(VlCategorization, CaseVariantsAreSeparateCategoriesFoundFirstFirst)
{
    vl_CCategorization categorization;
    categorization.AddCategory("Red", false);
    categorization.AddCategory("red", false);
    categorization.AddCategory("Red", false);
    EXPECT_EQ(Categories(categorization), (Strings{"Red", "red"}));
    // Both "Red" at 0 and "red" at 1 match without case; the first position wins.
    EXPECT_EQ(categorization.FindCategory("RED"), 0);
    EXPECT_EQ(categorization.FindCategory("blue"), -1);
    // Removal matches the exact spelling. A match without case would have hit "Red" first and left
    // "red" behind.
    categorization.RemoveCategory("red", false);
    EXPECT_EQ(Categories(categorization), (Strings{"Red"}));
}

TEST_F(VlCategorization, NotifiesNameChangesOnlyWhenTheNameDiffers)
{
    vl_CCategorization categorization("Set");
    vl_CNotificationRecorder recorder(&categorization, {"CStC"});
    categorization.SetName("Set");
    EXPECT_TRUE(recorder.log.empty());
    // A change of case alone counts as a new name and notifies, although HasName treats both
    // spellings as equal.
    categorization.SetName("set");
    EXPECT_EQ(recorder.log, (Strings{"CStC"}));
    EXPECT_TRUE(categorization.HasName("SET"));
}

TEST_F(VlCategorization, ReorderAndSwapIgnoreBadPositions)
{
    vl_CCategorization categorization;
    categorization.SetCategoriesFromText("a,b,c,d", ',');
    // Position 3 gives "d" and 1 gives "b"; 9 and -1 lie outside the four categories and the
    // second 3 is a repeat, so all three are skipped. The categories not listed, "a" and "c", are
    // dropped.
    categorization.ReorderCategories({3, 9, 1, 3, -1});
    EXPECT_EQ(Categories(categorization), (Strings{"d", "b"}));

    int32_t first = -1;
    int32_t second = -1;
    vl_CNotificationRecorder recorder(&categorization, {"CtSw"}, [&](const qel_CNotification& n) {
        // The cast is to a reference, so a 'CtSw' notification of another class throws
        // std::bad_cast instead of passing unnoticed.
        const auto& swap = dynamic_cast<const vl_CSwapCategoriesNtfn&>(n);
        first = swap.GetFirstPosition();
        second = swap.GetSecondPosition();
        return std::string();
    });
    // Two categories are left after the reordering, so position 2 is one past the end: nothing
    // moves and nothing is sent.
    categorization.SwapCategories(0, 2);
    EXPECT_TRUE(recorder.log.empty());
    categorization.SwapCategories(1, 0);
    EXPECT_EQ(Categories(categorization), (Strings{"b", "d"}));
    EXPECT_EQ(recorder.log, (Strings{"CtSw"}));
    // The notification carries the positions in the order the caller gave them, not sorted.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(VlCategorization, StreamsNameAndCategories)
{
    vl_CCategorization categorization("S");
    categorization.SetCategoriesFromText("x,y", ',');
    const qel_Bytes bytes = qel_WrittenBytes(categorization);
    // Header, one 'CtSt' layer: name, then the nested set object with its 'SOSS' layer.
    EXPECT_EQ(bytes, qel_HexBytes("00000001 'CtSt' 0014 01'S' 00000001 'SOSS' 0008 00000002 01'x' 01'y'"));
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CCategorization read;
        read.AddCategory("stale", false);
        qel_ReadObject(read, bytes, variant);
        EXPECT_EQ(read.GetName(), "S");
        EXPECT_EQ(Categories(read), (Strings{"x", "y"}));
    }
}

TEST_F(VlCategorization, ListHandsOutIdsThatAnUndoneDeleteDoesNotReuse)
{
    vl_CCategorizationList list;
    vl_CNotificationRecorder recorder(&list, {"CStC", "CtSw"});
    list.NewCategorization("A");
    list.NewCategorization("B");
    list.NewCategorization("C");
    int32_t id = -1;
    // Detaching hands ownership to the caller and reports the old id, which is needed to put the
    // categorization back in its place.
    std::unique_ptr<vl_CCategorization> detached = list.DetachByName("b", id);
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(id, 1);
    EXPECT_FALSE(list.HasCategorization(1));
    // A detached categorization is no longer passed on.
    detached->SetName("B2");
    detached->SetName("B");
    // The list takes the object over and empties the caller's pointer. Passing id 1 instead of -1
    // restores the categorization under its former id.
    list.AddCategorization(detached, id);
    EXPECT_EQ(detached, nullptr);
    EXPECT_EQ(list.GetCategorization(1)->GetName(), "B");
    list.NewCategorization("D");
    // Ids 0 to 2 were handed out before, and neither the detach nor the return moved the counter,
    // so "D" gets 3.
    EXPECT_EQ(list.FindIDByName("d"), 3);
    // Four creations, one detach and one return make six; the two renames in between add none.
    EXPECT_EQ(recorder.log, Strings(6, "CStC"));

    recorder.Clear();
    // "A" has no categories, so this swap is ignored and no 'CtSw' reaches the list.
    list.GetCategorization(0)->SwapCategories(0, 0);
    list.GetCategorization(0)->SetName("A1");
    EXPECT_EQ(recorder.log, (Strings{"CStC"}));
    // The list passes the change on under its own name: the recorded sender is the list, not the
    // renamed categorization.
    EXPECT_EQ(recorder.senders.back(), &list);
}

TEST_F(VlCategorization, ListReplacesASameNamedCategorizationOnAdd)
{
    vl_CCategorizationList list;
    list.NewCategorization("Colour")->AddCategory("red", false);
    auto replacement = std::make_unique<vl_CCategorization>("COLOUR");
    // -1 asks for a fresh id, which the call writes back.
    int32_t id = -1;
    list.AddCategorization(replacement, id);
    // The replaced categorization had id 0. Its successor gets the next id instead of inheriting
    // that one.
    EXPECT_EQ(id, 1);
    EXPECT_EQ(list.GetCount(), 1);
    // The old entry is replaced as a whole, not merged: its "red" is gone.
    EXPECT_EQ(list.FindByName("colour")->GetCategoryCount(), 0);

    vl_CCategoryReference reference;
    reference.SetByName(&list, "nothing");
    EXPECT_EQ(reference.GetID(), -1);
    EXPECT_FALSE(reference.IsValid());
    EXPECT_EQ(reference.GetCategorization(), nullptr);
    reference.SetByName(&list, "Colour");
    EXPECT_TRUE(reference.IsValid());
    // No categorization has id 5, so this call changes nothing.
    list.RemoveCategorization(5);
    list.RemoveCategorization(1);
    // The reference was not touched; it turns invalid as soon as the list loses the categorization
    // it names.
    EXPECT_FALSE(reference.IsValid());
}

TEST_F(VlCategorization, ListStreamKeepsNextIdAndCopiesKeepIds)
{
    vl_CCategorizationList list;
    list.NewCategorization("A")->SetCategoriesFromText("p,q", ',');
    list.NewCategorization("B");
    list.NewCategorization("C");
    // Removes the highest id on purpose. The remaining ids are 0 and 1, so a next id derived from
    // them would be 2, while the stored one stays 3.
    list.RemoveCategorization(2);
    const qel_Bytes bytes = qel_WrittenBytes(list);
    vl_CCategorizationList read;
    read.NewCategorization("stale");
    vl_CNotificationRecorder recorder(&read, {"CStC"});
    qel_ReadObject(read, bytes);
    // Reading replaces the whole content without sending 'CStC'.
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_EQ(read.GetNextID(), 3);
    ASSERT_EQ(read.GetCount(), 2);
    EXPECT_EQ(Categories(*read.GetCategorization(0)), (Strings{"p", "q"}));
    EXPECT_EQ(read.GetCategorization(1)->GetName(), "B");
    EXPECT_EQ(qel_WrittenBytes(read), bytes);

    vl_CCategorizationList copy;
    copy.CopyFrom(read);
    // The written bytes include the ids and the next id, so equal bytes show that the copy took
    // those over too.
    EXPECT_EQ(qel_WrittenBytes(copy), bytes);
    // The copy owns categorizations of its own; renaming one must leave the source as it was.
    copy.GetCategorization(0)->SetName("changed");
    EXPECT_EQ(read.GetCategorization(0)->GetName(), "A");
}

TEST_F(VlCategorization, ListReaderRejectsBadCountsAndIdsAndMendsTheNextId)
{
    // next id 0 although id 4 is stored: a new categorization must not replace it.
    const std::string entry = "00000004 00000001 'CtSt' 0010 01'E' 00000001 'SOSS' 0004 00000000";
    vl_CCategorizationList list;
    qel_ReadObject(list, qel_HexBytes("00000001 'CtSL' 0026 00000000 00000001 " + entry));
    // One past the largest id read, 4 + 1, in place of the stored 0.
    EXPECT_EQ(list.GetNextID(), 5);
    list.NewCategorization("F");
    EXPECT_EQ(list.GetCategorization(4)->GetName(), "E");

    struct SRow {
        const char* name;
        // The layer's hex text from its size on; the loop puts the header and the tag before it.
        // Rows using entry.substr(8) cut off the eight digits of id 4 and supply another id.
        std::string layer;
        const char* message;
    };
    const SRow rows[] = {
        {"count beyond bytes", "000C 00000000 7FFFFFFF 00000000", "categorization count"},
        {"negative count", "0008 00000000 FFFFFFFF", "categorization count"},
        {"negative id", "0026 00000000 00000001 FFFFFFFF" + entry.substr(8), "categorization id -1 out of range"},
        // No next id could lie beyond it.
        {"largest id", "0026 00000000 00000001 7FFFFFFF" + entry.substr(8), "id 2147483647 out of range"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CCategorizationList bad;
        try {
            qel_ReadObject(bad, qel_HexBytes("00000001 'CtSL' " + row.layer));
            ADD_FAILURE() << "no error";
        } catch (const qel_XFormatError& error) {
            // The row holds just a piece of the error text, so the message is searched rather than
            // compared as a whole.
            EXPECT_NE(std::string(error.what()).find(row.message), std::string::npos) << error.what();
        }
    }
}

// Found by fuzzing: a list whose reading failed after an entry (id 256, stored next id 2)
// kept the stored next id, so later new categorizations would have reached and replaced
// that entry, and the list wrote a layer that read back differently; one whose count was
// refused kept a negative stored next id. The next id is made valid and raised past the
// entries read also when reading fails.
TEST_F(VlCategorization, ListReadFailingKeepsAValidNextId)
{
    struct SRow {
        const char* file;
        // This count and the next id describe the list after the failed read: entries read before
        // the error stay. With id 256 kept, the next id is 257; with no entry and a negative
        // stored value it is 0.
        int32_t count;
        int32_t nextID;
        const char* message;
    };
    const SRow rows[] = {
        {"categorization_list_read_fails_after_an_entry.bin", 1, 257, "Error reading file!"},
        {"categorization_list_negative_next_id_count_refused.bin", 0, 0,
         "vl_CCategorizationList: categorization count: 131072 items of 8 bytes claimed at byte 18, but only 82 "
         "bytes remain"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.file);
        std::ifstream file(std::string(QUARLO_FUZZ_CORPUS_DIR) + "/collection/" + row.file, std::ios::binary);
        const qel_Bytes input(std::istreambuf_iterator<char>(file), {});
        // A file that cannot be opened gives empty input and stops the test here. The check also
        // makes begin() + 1 valid below.
        ASSERT_GT(input.size(), 1u);
        // The first byte picks the categorization list in the fuzz target.
        const qel_Bytes bytes(input.begin() + 1, input.end());
        vl_CCategorizationList list;
        QEL_EXPECT_THROW_MSG(qel_ReadObject(list, bytes), qel_XIOError, row.message);
        EXPECT_EQ(list.GetCount(), row.count);
        EXPECT_EQ(list.GetNextID(), row.nextID);
        // Whatever the failed read left must still be a list that can be written, read and written
        // again with the same bytes.
        const qel_Bytes written = qel_WrittenBytes(list);
        vl_CCategorizationList back;
        qel_ReadObject(back, written);
        EXPECT_EQ(qel_WrittenBytes(back), written);
    }

    // A stored next id that is the largest int32 leaves no id to hand out: creating a
    // categorization is refused and changes nothing.
    vl_CCategorizationList full;
    qel_ReadObject(full, qel_HexBytes("00000001 'CtSL' 0008 7FFFFFFF 00000000"));
    QEL_EXPECT_THROW_MSG(full.NewCategorization("X"), std::length_error,
                         "vl_CCategorizationList: no categorization id left");
    auto categorization = std::make_unique<vl_CCategorization>("Y");
    // -1 asks for a fresh id, so this call meets the same refusal as NewCategorization.
    int32_t id = -1;
    QEL_EXPECT_THROW_MSG(full.AddCategorization(categorization, id), std::length_error,
                         "vl_CCategorizationList: no categorization id left");
    EXPECT_TRUE(full.IsEmpty());
    // The refused call must not take the object: the caller still owns it after the throw.
    EXPECT_NE(categorization, nullptr);
}
