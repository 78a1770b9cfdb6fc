#include "qel_USound.h"

#include "qel_CIdleTaskList.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_ThreadTestSupport.h"
#include "qel_UServices.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <set>
#include <string>

namespace {

// A sound service that plays nothing but records what it is asked; channels stay busy
// until the test finishes them.
struct SSoundLog {
    std::string events;
    int hasSoundCalls = 0;
    int channelsAlive = 0;
    bool canMakeChannels = true;
};

class CFakeChannel : public qel_MSoundChannel {
public:
    explicit CFakeChannel(SSoundLog& log) : mLog(log) { ++mLog.channelsAlive; }
    ~CFakeChannel() override { --mLog.channelsAlive; }
    bool Play(int16_t soundId) override
    {
        mLog.events += "play " + std::to_string(soundId) + ";";
        busy = true;
        return true;
    }
    bool GetBusy(bool& isBusy) const override
    {
        isBusy = busy;
        return statusReadable;
    }

    bool busy = false;
    bool statusReadable = true;

private:
    SSoundLog& mLog;
};

class CFakeSoundService : public qel_MSoundService {
public:
    explicit CFakeSoundService(SSoundLog& log) : mLog(log) {}
    bool HasSound(int16_t soundId) const override
    {
        ++mLog.hasSoundCalls;
        return soundId == 257 || soundId == 260;
    }
    std::unique_ptr<qel_MSoundChannel> NewChannel() override
    {
        if (!mLog.canMakeChannels)
            return nullptr;
        auto channel = std::make_unique<CFakeChannel>(mLog);
        lastChannel = channel.get();
        return channel;
    }
    bool PlaySynchronously(int16_t soundId) override
    {
        mLog.events += "sync " + std::to_string(soundId) + ";";
        return true;
    }
    void Beep() override { mLog.events += "beep;"; }

    CFakeChannel* lastChannel = nullptr;

private:
    SSoundLog& mLog;
};

class QelSound : public ::testing::Test {
protected:
    QelSound() : service(log) {}
    ~QelSound() override
    {
        qel_USound::SetSoundsOn(true);
        qel_USound::EndDeferSounds(false);
        qel_USound::RemoveSoundsOfChannel(nullptr);
        RunDeferredCallbacks();
    }

    // Finishes every fake channel and reaps, leaving no sound held.
    void FinishAll(std::set<CFakeChannel*> channels)
    {
        for (CFakeChannel* channel : channels)
            channel->busy = false;
        qel_USound::ReapFinishedSounds();
    }

    CCountingWaker waker;
    SSoundLog log;
    CFakeSoundService service;
    qel_StInstalled<qel_MSoundService> installed{&service};
};

} // namespace

TEST_F(QelSound, SoundsOffLoadsAndPlaysNothing)
{
    qel_USound::SetSoundsOn(false);
    EXPECT_FALSE(qel_USound::GetSoundsOn());
    const int tasksBefore = qel_CIdleTaskList::Instance().CountTasks();
    qel_USound::PlaySoundResource(257, false, true);
    qel_USound::PlaySoundResource(257, true, true);
    EXPECT_EQ(log.hasSoundCalls, 0);
    EXPECT_EQ(log.events, "");
    EXPECT_EQ(qel_USound::CountPlayingSounds(), 0);
    EXPECT_EQ(qel_CIdleTaskList::Instance().CountTasks(), tasksBefore);
}

// A sound plays on a channel of its own, which the idle task list's reaper gives back
// once the channel is no longer busy; the reaper is added with the first play only.
TEST_F(QelSound, PlaysOnItsOwnChannelUntilTheIdleListReapsIt)
{
    const int tasksBefore = qel_CIdleTaskList::Instance().CountTasks();
    qel_USound::PlaySoundResource(257);
    CFakeChannel* const first = service.lastChannel;
    qel_USound::PlaySoundResource(260);
    CFakeChannel* const second = service.lastChannel;
    EXPECT_LE(qel_CIdleTaskList::Instance().CountTasks(), tasksBefore + 1);
    EXPECT_GE(qel_CIdleTaskList::Instance().CountTasks(), 1);
    EXPECT_EQ(log.events, "play 257;play 260;");
    EXPECT_EQ(qel_USound::CountPlayingSounds(), 2);
    EXPECT_EQ(log.channelsAlive, 2);

    qel_CIdleTaskList::Instance().RunTasks();
    EXPECT_EQ(qel_USound::CountPlayingSounds(), 2);
    second->busy = false;
    qel_CIdleTaskList::Instance().RunTasks();
    EXPECT_EQ(qel_USound::CountPlayingSounds(), 1);
    EXPECT_EQ(log.channelsAlive, 1);
    // A channel whose state cannot be read keeps its sound.
    first->busy = false;
    first->statusReadable = false;
    qel_USound::ReapFinishedSounds();
    EXPECT_EQ(qel_USound::CountPlayingSounds(), 1);
    first->statusReadable = true;
    qel_USound::ReapFinishedSounds();
    EXPECT_EQ(qel_USound::CountPlayingSounds(), 0);
    EXPECT_EQ(log.channelsAlive, 0);
}

// Synchronous sounds, and sounds for which no channel can be made, play to their end and
// are not kept; a missing sound beeps only when asked to.
TEST_F(QelSound, PlaysWithoutAChannelOrBeepsAndKeepsNothing)
{
    struct SRow {
        const char* name;
        int16_t id;
        bool synchronous;
        bool beep;
        bool channels;
        const char* events;
    };
    const SRow rows[] = {
        {"synchronous", 257, true, false, true, "sync 257;"},
        {"no channel to be had", 260, false, false, false, "sync 260;"},
        {"missing, beep asked", 300, true, true, true, "beep;"},
        {"missing, no beep", 300, true, false, true, ""},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        log.events.clear();
        log.canMakeChannels = row.channels;
        qel_USound::PlaySoundResource(row.id, row.synchronous, row.beep);
        EXPECT_EQ(log.events, row.events);
        EXPECT_EQ(qel_USound::CountPlayingSounds(), 0);
        EXPECT_EQ(log.channelsAlive, 0);
    }
    // A missing sound asked for on a channel of its own beeps too; its channel goes when
    // reaped.
    log.events.clear();
    log.canMakeChannels = true;
    qel_USound::PlaySoundResource(300, false, true);
    EXPECT_EQ(log.events, "beep;");
    qel_USound::ReapFinishedSounds();
    EXPECT_EQ(qel_USound::CountPlayingSounds(), 0);
}

// While a drag is tracked, a sound waits for the main loop's deferred call and is not in
// the playing list; played from there on its channel, it is kept until it finishes.
TEST_F(QelSound, DeferredSoundsPlayFromTheMainLoop)
{
    EXPECT_FALSE(qel_USound::BeginDeferSounds());
    EXPECT_TRUE(qel_USound::BeginDeferSounds());
    qel_USound::EndDeferSounds(true);
    qel_USound::PlaySoundResource(257);
    qel_USound::PlaySoundResource(300, true, true);
    EXPECT_EQ(log.events, "");
    EXPECT_EQ(qel_USound::CountPlayingSounds(), 0);
    EXPECT_EQ(qel_USound::CountDeferredSounds(), 2);
    qel_USound::EndDeferSounds(false);

    EXPECT_EQ(RunDeferredCallbacks(), 2u);
    EXPECT_EQ(log.events, "play 257;beep;");
    EXPECT_EQ(qel_USound::CountDeferredSounds(), 0);
    EXPECT_EQ(qel_USound::CountPlayingSounds(), 1);
    FinishAll({service.lastChannel});
    EXPECT_EQ(log.channelsAlive, 0);
}

// Giving up a channel's sounds leaves the other channels' sounds, and reaches sounds that
// still wait for their deferred call, which then play nothing.
TEST_F(QelSound, RemovingAChannelsSoundsLeavesTheOthers)
{
    std::unique_ptr<qel_MSoundChannel> mine = qel_USound::NewSoundChannel();
    std::unique_ptr<qel_MSoundChannel> other = qel_USound::NewSoundChannel();
    qel_USound::PlaySoundResource(257, false, false, mine.get());
    qel_USound::PlaySoundResource(260, false, false, other.get());
    const bool previous = qel_USound::BeginDeferSounds();
    qel_USound::PlaySoundResource(260, false, false, mine.get());
    qel_USound::EndDeferSounds(previous);
    EXPECT_EQ(qel_USound::CountPlayingSounds(), 2);
    EXPECT_EQ(qel_USound::CountDeferredSounds(), 1);

    qel_USound::DisposeSoundChannel(std::move(mine));
    EXPECT_EQ(qel_USound::CountPlayingSounds(), 1);
    EXPECT_EQ(qel_USound::CountDeferredSounds(), 0);
    log.events.clear();
    RunDeferredCallbacks();
    EXPECT_EQ(log.events, "");
    // The caller's channel stays the caller's.
    EXPECT_EQ(log.channelsAlive, 1);
    qel_USound::RemoveSoundsOfChannel(other.get());
    EXPECT_EQ(qel_USound::CountPlayingSounds(), 0);
    EXPECT_EQ(log.channelsAlive, 1);
}

TEST_F(QelSound, NewChannelFailsWithoutAudio)
{
    log.canMakeChannels = false;
    try {
        qel_USound::NewSoundChannel();
        FAIL() << "a channel came from nowhere";
    } catch (const qel_XPlatformError& e) {
        EXPECT_EQ(e.GetCode(), ENODEV);
        EXPECT_STREQ(e.what(), "");
    }
    const qel_StInstalled<qel_MSoundService> none(nullptr);
    QEL_EXPECT_THROW_MSG(qel_USound::NewSoundChannel(), qel_XPlatformError, "");
    // Without a service every play is silent and holds nothing.
    qel_USound::PlaySoundResource(257, false, true);
    EXPECT_EQ(qel_USound::CountPlayingSounds(), 0);
}

// Scopes nest: only the end of the outer one turns deferring off; a scope begun while
// sounds were deferred leaves them deferred; with sounds off, a sound inside a scope is
// neither played nor deferred.
TEST_F(QelSound, DeferScopesNestAndRestore)
{
    {
        const qel_StDeferSounds outer;
        {
            const qel_StDeferSounds inner;
        }
        qel_USound::PlaySoundResource(257);
        EXPECT_EQ(qel_USound::CountDeferredSounds(), 1);
    }
    EXPECT_EQ(RunDeferredCallbacks(), 1u);
    EXPECT_EQ(log.events, "play 257;");
    FinishAll({service.lastChannel});
    EXPECT_FALSE(qel_USound::BeginDeferSounds());
    {
        const qel_StDeferSounds whileDeferred;
    }
    EXPECT_TRUE(qel_USound::BeginDeferSounds());
    qel_USound::EndDeferSounds(false);

    qel_USound::SetSoundsOn(false);
    {
        const qel_StDeferSounds scope;
        qel_USound::PlaySoundResource(300);
    }
    EXPECT_EQ(qel_USound::CountDeferredSounds(), 0);
    EXPECT_EQ(RunDeferredCallbacks(), 0u);
    EXPECT_EQ(log.events, "play 257;");
}
