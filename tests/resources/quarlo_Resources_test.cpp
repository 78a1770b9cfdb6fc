/*
 * Checks that compiled string lists, texts and menus read back with exactly the expected contents.
 * Each test installs the tables of one registration routine through CInstalled, looks entries up
 * in the current resource file, and gets the earlier tables back when the guard leaves scope.
 * Three tests use fixtures that exercise the source formats; the fourth samples the program's own
 * tables. Absent entries are tested too, because the lookups report them differently: a false
 * result, a null pointer or an exception.
 */
#include "quarlo_Resources.h"

#include "qel_CResourceFile.h"
#include "qel_CTextResource.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_UStringLists.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

// Generated from data/strings and data/texts by the resource build step.
void test_RegisterFixtureResources();

namespace {

std::string ReadFixture(const std::string& name)
{
    // Binary mode keeps line ends as they stand in the file, which the byte comparison relies on.
    std::ifstream in(std::string(QUARLO_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    // A file that does not open records a failure and yields an empty string. ASSERT_TRUE cannot
    // be used here, since it returns without a value.
    EXPECT_TRUE(in) << name;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Installs the tables of one registration routine for a test, and restores the previous.
class CInstalled {
public:
    // The current tables are removed and remembered before the routine runs, so the test does not
    // see entries left from an earlier registration.
    explicit CInstalled(void (*registration)())
        : mPrevious(qel_CResourceFile::Install(nullptr))
    {
        registration();
    }
    ~CInstalled() { qel_CResourceFile::Install(mPrevious); }

private:
    // Not owned: the destructor only hands it back to Install.
    const qel_CResourceFile* mPrevious;
};

} // namespace

// The fixture list 700 holds every feature of the source format; see data/strings/700.txt.
TEST(QuarloResources, CompiledStringListReadsAsWritten)
{
    CInstalled installed(&test_RegisterFixtureResources);
    struct Row {
        const char* name;
        int16_t list;
        int32_t index;
        const char* text;
        bool found;
    };
    // Some literals are split, as in "\x9F" "e", because a hex escape takes in every hex digit
    // after it and would swallow the e. Indexes count from 0, and an empty source line still uses
    // one: item 8 is missing, yet the next text is item 9.
    const Row rows[] = {
        {"plain", 700, 0, "Plain item", true},
        {"escapes", 700, 1, "Tab\there and a line\nbreak, one backslash \\ and an escaped \\n", true},
        {"non-ASCII UTF-8", 700, 2, "Gr\xC3\xBC\xC3\x9F" "e, \xE7\xB5\xB1\xE8\xA8\x88, 25 \xC2\xB0" "C \xE2\x80\x94 na\xC3\xAFve", true},
        {"continued line", 700, 3, "Hello world", true},
        {"the line it continues into is an item too", 700, 4, "world", true},
        {"three lines", 700, 5, "Long text first part, second part, third part", true},
        {"from the middle", 700, 6, "second part, third part", true},
        {"empty line is missing", 700, 8, "", false},
        {"after the gap", 700, 9, "After the gap", true},
        {"past the end", 700, 10, "", false},
        {"byte-order mark and CR LF", -3, 0, "Windows line ends", true},
        {"second CR LF line", -3, 1, "second", true},
        {"no such list", 701, 0, "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CStringListReader reader = OpenStringListReader(row.list);
        // Fresh for each row, so the empty text expected of a missing item cannot hide a leftover
        // from the row before.
        qel_CString text;
        EXPECT_EQ(TryReadStringListItem(reader, row.index, text), row.found);
        EXPECT_EQ(text, row.text);
    }
}

TEST(QuarloResources, CompiledTextsKeepEveryByte)
{
    CInstalled installed(&test_RegisterFixtureResources);
    const std::string bytes = ReadFixture("texts/900.txt");
    // Makes sure the fixture really holds multi-byte UTF-8; without it the comparison below would
    // prove nothing about non-ASCII bytes.
    ASSERT_NE(bytes.find("\xC3\xA9t\xC3\xA9"), std::string::npos);
    EXPECT_EQ(qel_CTextResource(900).GetText(), bytes);
    // An empty text still counts as present: 901 is found and reads as "", while 902 is not found.
    EXPECT_TRUE(qel_CResourceFile::Get().FindText(901));
    EXPECT_EQ(qel_CTextResource(901).GetText(), "");
    EXPECT_FALSE(qel_CResourceFile::Get().FindText(902));
}

// The program's own tables: texts the alerts, the date display and the collection commands use.
TEST(QuarloResources, ProgramResources)
{
    CInstalled installed(&quarlo_RegisterResources);
    EXPECT_EQ(qel_CTextResource(7177).GetText(),
              "The requested operation could not be completed because an error occurred.\n"
              "You may want to quit and run Quarlo again. If the problem persists, contact the "
              "publisher.\nError Code: <1>");
    EXPECT_EQ(qel_CTextResource(2050).GetText(), "Sun, Mon, Tue, Wed, Thu, Fri, Sat");
    qel_CString text;
    LoadIndexedString(text, 581, 26);
    EXPECT_EQ(text, "&Undo Create Sample Collection");
    LoadIndexedString(text, 581, 49);
    EXPECT_EQ(text, "&Redo Remove Unused Categories");
    // Unlike TryReadStringListItem, this lookup throws for a missing item. The macro compares the
    // whole message, so "" demands an empty one.
    QEL_EXPECT_THROW_MSG(LoadIndexedString(text, 581, 50), qel_XPlatformError, "");
}

// The fixture menu 300 holds every feature of the menu source format; see data/menus.
TEST(QuarloResources, CompiledMenuReadsAsWritten)
{
    CInstalled installed(&test_RegisterFixtureResources);
    const qel_SMenuTable* menu = qel_CResourceFile::Get().FindMenu(300);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title, "&Fixture");
    struct Row {
        int32_t command;
        const char* text;
        bool separator;
        uint16_t modifiers;
        uint8_t keyCode;
        char32_t character;
        int16_t submenu;
    };
    // Modifier bits: 0x0100 command (Ctrl), 0x0200 shift, 0x0800 option (Alt), 0x1000
    // control (Meta).
    const Row rows[] = {
        {12, "Cu&t", false, 0x0100, 0, U'x', 0},
        {2536, "&Redo", false, 0x0300, 0, U'z', 0},
        {0, "", true, 0, 0, 0, 0},
        {0, "More", false, 0, 0, 0, 301},
        {7, "Home key", false, 0x0900, 0x73, 0, 0},
        {8, "Text with ; and ( kept", false, 0, 0, 0, 0},
        {9, "Plus", false, 0x1100, 0, U'+', 0},
    };
    // Stops the test on a different count, since the loop indexes both sequences with the same i.
    ASSERT_EQ(menu->items.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        const qel_SMenuItemTable& item = menu->items[i];
        EXPECT_EQ(item.command, rows[i].command);
        EXPECT_EQ(item.text, rows[i].text);
        EXPECT_EQ(item.separator, rows[i].separator);
        // The bits add up: Home key's 0x0900 is 0x0100 + 0x0800. A shortcut is given either by key
        // code, as there, or by character, with the other field 0.
        EXPECT_EQ(item.shortcutModifiers, rows[i].modifiers);
        EXPECT_EQ(item.shortcutKeyCode, rows[i].keyCode);
        EXPECT_EQ(item.shortcutCharacter, rows[i].character);
        EXPECT_EQ(item.submenuId, rows[i].submenu);
    }
    // The menu that the "More" item names by submenu ID; it is looked up like a top-level one.
    const qel_SMenuTable* inner = qel_CResourceFile::Get().FindMenu(301);
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(inner->items.size(), 1u);
    EXPECT_EQ(inner->items[0].shortcutCharacter, U'.');
    EXPECT_EQ(qel_CResourceFile::Get().FindMenu(302), nullptr);
}
