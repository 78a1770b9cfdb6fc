/*
 * Checks how a text is read from a numbered string list, where an item ending in two backslashes
 * runs on into the next, and how the resource tables behind such reads are installed and checked.
 * The fixture installs a qel_CResourceFile built from in-memory tables, and reads that name no
 * file look there. A missing item shows in three ways: TryReadStringListItem returns false,
 * qel_CStringListItem gives whatever text was gathered, and ReadStringListItem and
 * LoadIndexedString throw.
 */
#include "qel_UStringLists.h"

#include "qel_CResourceFile.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_view_literals;

constexpr int16_t kList = 100;
constexpr int16_t kLongList = 101;

// Items of the test list, by index: continuation, its edges and missing items.
constexpr std::string_view kItems[] = {
    "Hello \\\\",     // 0: continues
    "world",          // 1
    "three\\\\\\",    // 2: three backslashes, not continued
    "",               // 3: empty counts as missing
    "\\\\",           // 4: only two backslashes, too short to continue
    "a\\\\",          // 5: continues into the empty item 6
    std::string_view{}, // 6: empty, without storage
    "ab\0cd"sv,       // 7: a zero byte ends the item
    "x\\\\",          // 8: continues past the end of the list
};

// Five items of 255 bytes: 253 letters and the two backslashes, the last one not continued.
std::vector<std::string> MakeLongItems()
{
    std::vector<std::string> items;
    for (char c = 'a'; c < 'f'; ++c)
        items.push_back(std::string(253, c) + (c == 'e' ? "ee" : "\\\\"));
    items.push_back(std::string(5000, 'z'));
    return items;
}

// Installs the test tables as the application's resources for the life of a test.
class QelStringLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The views point into longItems, which is const, so its strings stay where they are.
        // longViews must be complete before lists takes it, or list 101 would lack items.
        for (const std::string& item : longItems)
            longViews.emplace_back(item);
        lists = {{kList, kItems}, {kLongList, longViews}};
        file = qel_CResourceFile(lists, texts);
        // Install returns what was installed before, and TearDown puts that back; otherwise the
        // installed pointer would outlive file, which ends with the fixture.
        previous = qel_CResourceFile::Install(&file);
    }
    void TearDown() override { qel_CResourceFile::Install(previous); }

    const std::vector<std::string> longItems = MakeLongItems();
    std::vector<std::string_view> longViews;
    std::vector<qel_SStringListTable> lists;
    const std::vector<qel_STextResourceTable> texts = {{7177, "Failed.\nError Code: <1>"}};
    qel_CResourceFile file;
    const qel_CResourceFile* previous = nullptr;
};

} // namespace

TEST_F(QelStringLists, JoinsContinuedItems)
{
    struct Row {
        const char* name;
        int32_t index;
        const char* text;
        // False does not mean that the text is empty: index 5 continues into an empty item and
        // gives "a" with false.
        bool found;
    };
    // Continued, plain, each continuation edge, missing items and indices out of range.
    const Row rows[] = {
        {"two backslashes continue", 0, "Hello world", true},
        {"plain item", 1, "world", true},
        {"three backslashes stay", 2, "three\\\\\\", true},
        {"empty item is missing", 3, "", false},
        {"two backslashes alone stay", 4, "\\\\", true},
        {"continuation into an empty item", 5, "a", false},
        {"zero byte ends the item", 7, "ab", true},
        {"continuation past the end", 8, "x", false},
        {"past the end", 9, "", false},
        {"negative index", -1, "", false},
    };
    qel_CStringListReader reader = OpenStringListReader(kList);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Filled beforehand to show that a failed read replaces the old text too: index 9 leaves
        // it empty.
        qel_CString text("left over");
        EXPECT_EQ(TryReadStringListItem(reader, row.index, text), row.found);
        EXPECT_EQ(text, row.text);
        EXPECT_EQ(qel_CStringListItem(kList, row.index).GetString(), row.text);
    }
    qel_CString text;
    // No list has the id 555; opening a reader on it still works, and only the read reports that
    // nothing is there.
    qel_CStringListReader other = OpenStringListReader(file, 555);
    EXPECT_FALSE(TryReadStringListItem(other, 0, text));
}

TEST_F(QelStringLists, LongTextsGrowTheBuffer)
{
    qel_CStringListReader reader = OpenStringListReader(file, kLongList);
    EXPECT_EQ(reader.GetCapacity(), 1024u);
    qel_CString text;
    ASSERT_TRUE(TryReadStringListItem(reader, 0, text));
    // Items 0 to 4 join into 4 * 253 + 255 = 1267 bytes, more than the first 1024, so the capacity
    // becomes 2048; the 5000 bytes below take it to 5120. Both are the next multiple of 1024 above
    // the text.
    EXPECT_EQ(text, std::string(253, 'a') + std::string(253, 'b') + std::string(253, 'c') +
                        std::string(253, 'd') + std::string(253, 'e') + "ee");
    EXPECT_EQ(reader.GetCapacity(), 2048u);

    ASSERT_TRUE(TryReadStringListItem(reader, 5, text));
    EXPECT_EQ(text, std::string(5000, 'z'));
    EXPECT_EQ(reader.GetCapacity(), 5120u);

    // A closed reader still reads, with a fresh buffer.
    CloseStringListReader(reader);
    EXPECT_EQ(reader.GetCapacity(), 0u);
    ASSERT_TRUE(TryReadStringListItem(reader, 4, text));
    EXPECT_EQ(text, std::string(253, 'e') + "ee");
    EXPECT_FALSE(TryReadStringListItem(reader, 6, text));
}

TEST_F(QelStringLists, MissingItemThrowsResourceNotFound)
{
    qel_CStringListReader reader = OpenStringListReader(kList);
    qel_CString text;
    ReadStringListItem(reader, 0, text);
    EXPECT_EQ(text, "Hello world");
    LoadIndexedString(text, kList, 2);
    EXPECT_EQ(text, "three\\\\\\");
    // An empty item, one that continues into an empty item and an index past the end fail alike,
    // although index 5 has some text to give.
    for (const int32_t index : {3, 5, 9}) {
        SCOPED_TRACE(index);
        try {
            LoadIndexedString(text, kList, index);
            ADD_FAILURE() << "no exception";
        } catch (const qel_XPlatformError& e) {
            EXPECT_EQ(e.GetCode(), -192);
            EXPECT_STREQ(e.what(), "");
        }
    }
    QEL_EXPECT_THROW_MSG(ReadStringListItem(reader, 8, text), qel_XPlatformError, "");
}

TEST_F(QelStringLists, ApplicationResourcesAreWhatIsInstalled)
{
    EXPECT_EQ(&qel_CResourceFile::Get(), &file);
    EXPECT_EQ(qel_CResourceFile::Install(nullptr), &file);
    // With nullptr installed, Get still refers to a usable resource file, one that finds neither
    // this item nor text 7177.
    EXPECT_FALSE(qel_CResourceFile::Get().FindStringListItem(kList, 1));
    EXPECT_EQ(qel_CStringListItem(kList, 1).GetString(), "");
    EXPECT_FALSE(qel_CResourceFile::Get().FindText(7177));
    qel_CResourceFile::Install(&file);
    EXPECT_EQ(qel_CStringListItem(kList, 1).GetString(), "world");
}

TEST(QelResourceFile, RejectsTwoTablesWithOneId)
{
    const std::string_view items[] = {"a"};
    const qel_SStringListTable lists[] = {{5, items}, {3, items}, {5, items}};
    const qel_STextResourceTable texts[] = {{9, "x"}, {9, "y"}};
    // The two lists with id 5 have id 3 between them, so comparing neighbours in the given order
    // would not find them.
    QEL_EXPECT_THROW_MSG(qel_CResourceFile file(lists, {}), qel_XFormatError, "two string lists have the id 5");
    QEL_EXPECT_THROW_MSG(qel_CResourceFile file({}, texts), qel_XFormatError, "two text resources have the id 9");
    // The spans leave out the second 5 and the second 9, so the ids that remain are distinct.
    const qel_CResourceFile file(std::span(lists, 2), std::span(texts, 1));
    EXPECT_EQ(file.FindStringListItem(3, 0), "a");
    EXPECT_FALSE(file.FindStringListItem(3, 1));
    EXPECT_FALSE(file.FindStringListItem(4, 0));
    EXPECT_EQ(file.FindText(9), "x");
    EXPECT_FALSE(file.FindText(8));
}
