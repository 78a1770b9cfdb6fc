#include "quarlo_Resources.h"

#include "qel_CResourceFile.h"
#include "qel_UStringLists.h"

#include <gtest/gtest.h>

// String list 129: the undo history's generic texts (items 0-3) and the Undo and Redo texts
// of the framework's commands, in pairs; items 10 and 11 have no text.
TEST(QuarloResources, UndoTexts)
{
    const qel_CResourceFile* previous = qel_CResourceFile::Install(nullptr);
    quarlo_RegisterResources();
    struct Row {
        int32_t index;
        const char* text;
    };
    const Row rows[] = {
        {0, "&Undo"}, {1, "Can't &Undo"}, {2, "&Redo"}, {3, "Can't &Redo"},
        {4, "&Undo Paste <1>"}, {10, ""}, {11, ""}, {12, "&Undo Delete Text"},
        {19, "&Redo Move <1>"}, {20, "&Undo Resize <1>"}, {29, "&Redo Typing"},
        {32, "&Undo New <1>"}, {37, "&Redo Duplicate <1>"}, {38, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(qel_CStringListItem(129, row.index).GetString(), row.text);
    }
    qel_CResourceFile::Install(previous);
}
