/*
 * Tests the commands that add a source to a component's content and remove one, with their menu
 * texts, their sounds and their undo. A sound belongs to a source arriving: it is expected when an
 * add is done or redone and when a removal is undone, while the opposite steps stay silent. The
 * fixture installs a service that logs sound ids, and each test compares that log and the
 * content's list of source ids after every step through the document's undo history.
 */
#include "vl_CSourceComponentCommands.h"

#include "qel_CUndoHistory.h"
#include "qel_UServices.h"
#include "qel_USound.h"
#include "vl_EngineTestComponents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the sounds played: no channels, so every sound plays at once.
class CSoundLog : public qel_MSoundService {
public:
    bool HasSound(int16_t) const override { return true; }
    std::unique_ptr<qel_MSoundChannel> NewChannel() override { return nullptr; }
    // Keeps the ids in the order played, so a sound played twice shows as two entries.
    bool PlaySynchronously(int16_t soundId) override
    {
        played.push_back(soundId);
        return true;
    }
    void Beep() override {}
    std::vector<int16_t> played;
};

class VlSourceComponentCommands : public vl_CEngineTestDocument {
protected:
    void SetUp() override
    {
        vl_CEngineTestDocument::SetUp();
        // The switch is static and outlives a single test, so it is set here to start each test
        // from the same state.
        qel_USound::SetSoundsOn(true);
        // Lets the content hold more than one source, which the tests with two sources need.
        mGatherer.TestContent().several = true;
    }

    // Members are initialized in the order declared, so these three get the ids 1, 2 and 3. The
    // expected lists of source ids rely on that: {2, 3} means mFirst, then mSecond.
    vl_CTestComponent& mGatherer = Add();
    vl_CTestComponent& mFirst = Add();
    vl_CTestComponent& mSecond = Add();
    CSoundLog mSounds;
    qel_StInstalled<qel_MSoundService> mInstalled{&mSounds};
};

} // namespace

// Adding: each step's sources and sounds; the texts with and without a name.
TEST_F(VlSourceComponentCommands, AddPlaysTheSoundAndUndoRemovesSilently)
{
    vl_CTestContent& content = mGatherer.TestContent();
    // Added straight to the content without a command, so this source leaves no entry in the sound
    // log and no step in the history.
    content.AddSourceComponent(Ref(mFirst));
    qel_CUndoHistory& history = mDocument.GetUndoHistory();

    auto* add = new vl_CAddSourceComponentCmd(&mDocument, content, Ref(mSecond), "Sensor B");
    EXPECT_EQ(std::string(add->GetUndoText()), "&Undo Add Sensor B");
    EXPECT_EQ(std::string(add->GetRedoText()), "&Redo Add Sensor B");
    ASSERT_TRUE(add->Do(true));
    EXPECT_EQ(content.SourceIDs(), (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(mSounds.played, (std::vector<int16_t>{257}));

    history.Undo();
    EXPECT_EQ(content.SourceIDs(), (std::vector<uint32_t>{2}));
    EXPECT_EQ(mSounds.played.size(), 1u);
    history.Redo();
    EXPECT_EQ(content.SourceIDs(), (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(mSounds.played, (std::vector<int16_t>{257, 257}));

    // Built on the stack and never run, since only its texts are looked at.
    vl_CAddSourceComponentCmd unnamed(&mDocument, content, Ref(mSecond), "");
    EXPECT_EQ(std::string(unnamed.GetUndoText()), "&Undo Add Source");
    EXPECT_EQ(std::string(unnamed.GetRedoText()), "&Redo Add Source");
}

// The mirror image of adding: doing and redoing leave the log as it is, and only the undo adds an
// entry.
TEST_F(VlSourceComponentCommands, RemoveIsSilentAndUndoPlaysTheSound)
{
    vl_CTestContent& content = mGatherer.TestContent();
    content.AddSourceComponent(Ref(mFirst));
    content.AddSourceComponent(Ref(mSecond));
    qel_CUndoHistory& history = mDocument.GetUndoHistory();

    auto* remove = new vl_CRemoveSrcComponentCmd(&mDocument, content, Ref(mFirst));
    EXPECT_EQ(std::string(remove->GetUndoText()), "&Undo Remove Source");
    EXPECT_EQ(std::string(remove->GetRedoText()), "&Redo Remove Source");
    ASSERT_TRUE(remove->Do(true));
    EXPECT_EQ(content.SourceIDs(), (std::vector<uint32_t>{3}));
    EXPECT_TRUE(mSounds.played.empty());

    // Undo puts the first source back first: appended, it would stop being the one the
    // content follows.
    history.Undo();
    EXPECT_EQ(content.SourceIDs(), (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(mSounds.played, (std::vector<int16_t>{257}));
    history.Redo();
    EXPECT_EQ(content.SourceIDs(), (std::vector<uint32_t>{3}));
    EXPECT_EQ(mSounds.played.size(), 1u);
}

// Whichever source goes, undo gives back the list as it was; a single-source content
// gets its one source back.
TEST_F(VlSourceComponentCommands, UndoOfRemoveRestoresTheSourcesInOrder)
{
    struct SRow {
        const char* name;
        bool several;
        bool removeFirst;
    } rows[] = {
        {"first of two", true, true},
        {"last of two", true, false},
        {"single source", false, true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CTestContent& content = mGatherer.TestContent();
        content.several = row.several;
        // The rows share one content, so the sources left by the row before are cleared first. The
        // mode is set before any source is added.
        content.SetSourceComponents({});
        content.AddSourceComponent(Ref(mFirst));
        if (row.several)
            content.AddSourceComponent(Ref(mSecond));
        const std::vector<uint32_t> before = content.SourceIDs();
        // For "last of two" the list goes from {2, 3} to {2} and back. For "single source" it goes
        // from {2} to empty and back.
        ASSERT_TRUE((new vl_CRemoveSrcComponentCmd(&mDocument, content, Ref(row.removeFirst ? mFirst : mSecond)))->Do(true));
        EXPECT_EQ(content.SourceIDs().size(), before.size() - 1);
        mDocument.GetUndoHistory().Undo();
        EXPECT_EQ(content.SourceIDs(), before);
    }
}

TEST_F(VlSourceComponentCommands, NoSoundWhileSoundsAreOff)
{
    qel_USound::SetSoundsOn(false);
    auto* add = new vl_CAddSourceComponentCmd(&mDocument, mGatherer.TestContent(), Ref(mFirst), "A");
    ASSERT_TRUE(add->Do(true));
    // Turned on again before the checks, so that the static switch does not stay off for later
    // tests. The source must have been added all the same: the switch affects the sound, not the
    // command.
    qel_USound::SetSoundsOn(true);
    EXPECT_EQ(mGatherer.TestContent().SourceIDs(), (std::vector<uint32_t>{2}));
    EXPECT_TRUE(mSounds.played.empty());
}
