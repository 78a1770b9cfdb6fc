#include "qel_USound.h"

#include "qel_CIdleTaskList.h"
#include "qel_CTask.h"
#include "qel_Exceptions.h"
#include "qel_UDeferredCalls.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

struct SSound {
    qel_MSoundChannel* channel = nullptr;
    std::unique_ptr<qel_MSoundChannel> ownedChannel;
    int16_t soundId = 0;
    bool hasSound = false;
    bool synchronous = false;
    bool beepOnFailure = false;
    uint64_t serial = 0;
};

class CReapFinishedSoundsTask : public qel_CTask {
public:
    CReapFinishedSoundsTask() : qel_CTask(0, false) {}
    void Step() override { qel_USound::ReapFinishedSounds(); }
};

struct SState {
    qel_MSoundService* service = nullptr;
    bool soundsOn = true;
    bool deferPlaying = false;
    bool reaperInstalled = false;
    std::vector<std::unique_ptr<SSound>> playing;
    // Sounds waiting for their deferred call, found again by serial: their channel may be
    // disposed of before the call runs.
    std::vector<std::unique_ptr<SSound>> deferred;
    uint64_t nextSerial = 0;
};

SState& State()
{
    static SState state;
    return state;
}

class CSilence : public qel_MSoundService {
public:
    bool HasSound(int16_t) const override { return false; }
    std::unique_ptr<qel_MSoundChannel> NewChannel() override { return nullptr; }
    bool PlaySynchronously(int16_t) override { return false; }
    void Beep() override {}
};

CSilence sSilence;

// Plays the record's sound; true when it played.
bool Play(SSound& sound)
{
    // A sound found when it was asked for stays unplayed when its service was taken away
    // before a deferred play, even on a channel that service made.
    qel_MSoundService* const service = State().service;
    bool played = false;
    if (sound.hasSound && service != nullptr) {
        if (sound.channel != nullptr && !sound.synchronous)
            played = sound.channel->Play(sound.soundId);
        else
            played = service->PlaySynchronously(sound.soundId);
    }
    if (!played && sound.beepOnFailure)
        qel_MSoundService::Get().Beep();
    return played;
}

// A sound on a channel is kept until its channel reports it finished: giving up its own
// channel at once would cut it off. A sound without a channel has played to its end (or
// not at all), and nothing would ever report it finished, so it is not kept.
void Keep(std::unique_ptr<SSound> sound)
{
    if (sound->channel != nullptr)
        State().playing.push_back(std::move(sound));
}

void PlayDeferred(void* data)
{
    const auto serial = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(data));
    auto& deferred = State().deferred;
    auto it = std::find_if(deferred.begin(), deferred.end(),
                           [serial](const auto& sound) { return sound->serial == serial; });
    if (it == deferred.end())
        return;  // its channel was disposed of meanwhile
    std::unique_ptr<SSound> sound = std::move(*it);
    deferred.erase(it);
    Play(*sound);
    Keep(std::move(sound));
}

} // namespace

qel_MSoundService& qel_MSoundService::Get()
{
    qel_MSoundService* const service = State().service;
    return service != nullptr ? *service : sSilence;
}

qel_MSoundService* qel_MSoundService::Install(qel_MSoundService* service)
{
    return std::exchange(State().service, service);
}

void qel_USound::PlaySoundResource(int16_t soundId, bool synchronous, bool beepOnFailure,
                                   qel_MSoundChannel* channel)
{
    SState& state = State();
    if (!state.soundsOn)
        return;
    if (!state.reaperInstalled) {
        qel_CTask* reaper = new CReapFinishedSoundsTask;
        qel_CIdleTaskList::Instance().AdoptTask(reaper);
        state.reaperInstalled = true;
    }
    auto sound = std::make_unique<SSound>();
    sound->channel = channel;
    sound->soundId = soundId;
    sound->synchronous = synchronous;
    sound->beepOnFailure = beepOnFailure;
    sound->serial = state.nextSerial++;
    sound->hasSound = qel_MSoundService::Get().HasSound(soundId);
    if (!synchronous && channel == nullptr) {
        try {
            sound->ownedChannel = qel_MSoundService::Get().NewChannel();
        } catch (const qel_XPlatformError&) {
            // Without a channel the sound plays to its end before returning.
        }
        sound->channel = sound->ownedChannel.get();
    }

    if (state.deferPlaying) {
        // The serial, not the record, travels with the call, so that a record given up
        // meanwhile is not touched.
        void* const data = reinterpret_cast<void*>(static_cast<uintptr_t>(sound->serial));
        state.deferred.push_back(std::move(sound));
        try {
            if (PostDeferredCallback(&PlayDeferred, data))
                return;
        } catch (...) {
            // Handled below: the sound is dropped.
        }
        state.deferred.pop_back();
        return;
    }

    Play(*sound);
    Keep(std::move(sound));
}

std::unique_ptr<qel_MSoundChannel> qel_USound::NewSoundChannel()
{
    std::unique_ptr<qel_MSoundChannel> channel = qel_MSoundService::Get().NewChannel();
    if (channel == nullptr)
        throw qel_XPlatformError(ENODEV);
    return channel;
}

void qel_USound::DisposeSoundChannel(std::unique_ptr<qel_MSoundChannel> channel)
{
    RemoveSoundsOfChannel(channel.get());
    channel.reset();
}

void qel_USound::RemoveSoundsOfChannel(const qel_MSoundChannel* channel)
{
    if (channel == nullptr)
        return;
    SState& state = State();
    auto ofChannel = [channel](const auto& sound) { return sound->channel == channel; };
    std::erase_if(state.playing, ofChannel);
    std::erase_if(state.deferred, ofChannel);
}

void qel_USound::ReapFinishedSounds()
{
    std::erase_if(State().playing, [](const auto& sound) {
        bool busy = true;
        return sound->channel != nullptr && sound->channel->GetBusy(busy) && !busy;
    });
}

bool qel_USound::GetSoundsOn()
{
    return State().soundsOn;
}

void qel_USound::SetSoundsOn(bool on)
{
    State().soundsOn = on;
}

bool qel_USound::BeginDeferSounds()
{
    const bool previous = State().deferPlaying;
    State().deferPlaying = true;
    return previous;
}

void qel_USound::EndDeferSounds(bool previous)
{
    State().deferPlaying = previous;
}

int qel_USound::CountPlayingSounds()
{
    return static_cast<int>(State().playing.size());
}

int qel_USound::CountDeferredSounds()
{
    return static_cast<int>(State().deferred.size());
}
