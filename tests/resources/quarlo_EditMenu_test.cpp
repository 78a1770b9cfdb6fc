#include "quarlo_Resources.h"

#include "qel_CMenu.h"
#include "qel_CResourceFile.h"
#include "qel_UStringLists.h"

#include <gtest/gtest.h>

// The program's Edit menu (130) with its commands and shortcuts, and the texts its
// handlers give the items (string list 136, list 132 for the hide item's default name).
TEST(QuarloResources, EditMenu)
{
    const qel_CResourceFile* previous = qel_CResourceFile::Install(nullptr);
    quarlo_RegisterResources();
    const qel_CMenu edit(qel_CResourceFile::Get(), 130);
    EXPECT_EQ(edit.GetTitle(), "Edit");
    struct Row {
        const char* text;
        int32_t command;
        char32_t key;
        uint16_t modifiers;
        uint8_t keyCode = 0;
    };
    // Modifiers: 0x0100 Ctrl (command), 0x0200 Shift. Delete stands alone on the Delete
    // key (0x75).
    const Row rows[] = {
        {"Undo", 11, U'z', 0x0100},  {"Redo", 2536, U'z', 0x0300}, {"", 0, 0, 0},
        {"Cut", 12, U'x', 0x0100},   {"Copy", 13, U'c', 0x0100},   {"Paste", 14, U'v', 0x0100},
        {"Copy As Picture", 2544, 0, 0},
        {"Delete", 15, 0, 0, 0x75},  {"", 0, 0, 0},                {"Select All", 16, U'a', 0x0100},
        {"", 0, 0, 0},
        // The formula items of whatever holds the selected formula.
        {"Edit Formula", 7164, U'e', 0x0100}, {"Cut Formula", 7165, 0, 0}, {"Copy Formula", 7168, 0, 0},
        {"Paste Formula", 7166, 0, 0},        {"Clear Formula", 7167, 0, 0}, {"", 0, 0, 0},
        {"Preferences...", 27, 0, 0},
        // The port the LabPro is looked for on.
        {"Serial Port...", 7150, 0, 0},
    };
    ASSERT_EQ(edit.CountItems(), static_cast<int32_t>(std::size(rows)));
    for (int32_t i = 0; i < edit.CountItems(); ++i) {
        SCOPED_TRACE(i);
        const Row& row = rows[i];
        qel_CString text;
        edit.GetItemText(i, text);
        EXPECT_EQ(text, row.text);
        EXPECT_EQ(edit.IsSeparator(i), row.command == 0);
        EXPECT_EQ(edit.GetItemCommand(i), row.command);
        EXPECT_EQ(edit.GetItemShortcut(i).character, row.key);
        EXPECT_EQ(edit.GetItemShortcut(i).modifiers, row.modifiers);
        EXPECT_EQ(edit.GetItemShortcut(i).keyCode, row.keyCode);
    }
    struct Text {
        int16_t list;
        int32_t index;
        const char* text;
    };
    const Text texts[] = {
        {136, 1, "&Hide <1>"},          {136, 7, "Cu&t <1>"},          {136, 8, "&Copy <1>"},
        {136, 9, "&Paste <1>"},         {136, 11, "D&elete <1>"},      {136, 12, "Select &All <1>"},
        {136, 22, "Show Text &Palette"}, {136, 23, "Hide Text &Palette"}, {132, 1, "Object"},
        {136, 21, "Copy As P&icture"},
    };
    for (const Text& row : texts) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(qel_CStringListItem(row.list, row.index).GetString(), row.text);
    }
    qel_CResourceFile::Install(previous);
}
