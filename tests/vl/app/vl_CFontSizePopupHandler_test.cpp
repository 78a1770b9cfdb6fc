#include "vl_CFontSizePopupHandler.h"

#include "qel_CSystemEvent.h"
#include "qel_MNotifier.h"
#include "qel_UAlerts.h"
#include "vl_AppTestSupport.h"
#include "vl_CAppPreferences.h"
#include "vl_CPreferencesFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The formula prompt view as the handler sees it: a notifier whose 'VwCh' is counted.
class CPromptView : public qel_MNotifier, public qel_MReceiver {
public:
    CPromptView() { ListenTo(this, vl_CFontSizePopupHandler::kViewChanged); }
    void ReceiveNotification(qel_CNotification& /*notification*/) override { ++relayouts; }
    int relayouts = 0;
};

// The preferences folder points at a folder of the test for its duration.
class VlCFontSizePopupHandler : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_InstallProgramResources();
        const char* previous = std::getenv("XDG_CONFIG_HOME");
        mHadPrevious = previous != nullptr;
        mPrevious = mHadPrevious ? previous : "";
        setenv("XDG_CONFIG_HOME", mFolder.Path().c_str(), 1);
    }
    void TearDown() override
    {
        if (mHadPrevious)
            setenv("XDG_CONFIG_HOME", mPrevious.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    std::filesystem::path FilePath() const { return mFolder / "Quarlo" / vl_CPreferencesFile::kFileName; }
    bool Obey(int32_t command) { return handler.ObeyCommand(qel_CMenuEvent(command, 0, 0, nullptr)); }

    vl_CTempFolder mFolder;
    std::string mPrevious;
    bool mHadPrevious = false;
    CPromptView view;
    vl_CAppPreferences preferences;
    vl_CFontSizePopupHandler handler{view, preferences};
};

} // namespace

// Each size in turn from the default (Medium): a new size is stored, written at once and
// relays the editor out; the current size is not handled and writes nothing; commands
// outside the popup are left to the chain. Rows run in order.
TEST_F(VlCFontSizePopupHandler, StoresAndWritesANewSizeOnly)
{
    ASSERT_EQ(preferences.GetFormulaTextSize(), 2);
    struct Row {
        const char* name;
        int32_t command;
        bool handled;
        int32_t size;
        int relayouts;
    };
    const std::vector<Row> rows = {
        {"the current size, Medium", 14826, false, 2, 0},
        {"Largest", 14828, true, 4, 1},
        {"Largest again", 14828, false, 4, 1},
        {"Smallest", 14824, true, 0, 2},
        {"past Largest", 14829, false, 0, 2},
        {"before Smallest", 14823, false, 0, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts without a file, so a write shows as the file being there.
        std::filesystem::remove(FilePath());
        EXPECT_EQ(Obey(row.command), row.handled);
        EXPECT_EQ(preferences.GetFormulaTextSize(), row.size);
        EXPECT_EQ(view.relayouts, row.relayouts);
        EXPECT_EQ(std::filesystem::exists(FilePath()), row.handled);
        if (row.handled) {
            // What was written reads back as the size chosen.
            vl_CAppPreferences read;
            ASSERT_TRUE(vl_CPreferencesFile(read).Read());
            EXPECT_EQ(read.GetFormulaTextSize(), row.size);
        }
    }
}
