#include "CMainFrame.h"

#include "CQuarloAppFixture.h"
#include "qel_CStatusBar.h"

#include <QStatusBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using CMainFrameStatusBar = CQuarloAppFixture;

// The framework's status texts reach the main window's bar two blanks in; an empty or
// missing text shows the program's name; a caption already shown is not set again (the
// bar announces no change). Rows run in order, each after the one before.
TEST_F(CMainFrameStatusBar, ShowsTextsTwoBlanksInAndLeavesAnUnchangedCaption)
{
    QStatusBar& bar = *mApp->GetMainFrame().statusBar();
    int changes = 0;
    QObject::connect(&bar, &QStatusBar::messageChanged, [&changes] { ++changes; });
    struct Row {
        const char* name;
        const char* text;
        std::string caption;
        int changes;
    };
    const std::vector<Row> rows = {
        {"a text", "Cases: 3", "  Cases: 3", 1},
        {"the same text again", "Cases: 3", "  Cases: 3", 0},
        {"another text", "Cases: 4", "  Cases: 4", 1},
        {"an empty text", "", "  Quarlo", 1},
        {"no text, the default already shown", nullptr, "  Quarlo", 0},
        {"a text that begins with blanks", "  x", "    x", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        changes = 0;
        qel_CStatusBar::Get().SetText(nullptr, row.text);
        EXPECT_EQ(bar.currentMessage().toStdString(), row.caption);
        EXPECT_EQ(changes, row.changes);
    }
    // The default text, twice: shown once.
    changes = 0;
    qel_CStatusBar::Get().ShowDefaultText(nullptr);
    qel_CStatusBar::Get().ShowDefaultText(nullptr);
    EXPECT_EQ(bar.currentMessage().toStdString(), "  Quarlo");
    EXPECT_EQ(changes, 1);
}

} // namespace
