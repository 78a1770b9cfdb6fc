// qel_USound: short feedback sounds played without blocking, with the platform's audio
// behind a small interface.
#pragma once

#include <cstdint>
#include <memory>

// A channel plays one sound at a time and says when it has finished. Made by the sound
// service; main thread only.
class qel_MSoundChannel {
public:
    virtual ~qel_MSoundChannel() = default;
    // Starts the sound with the id and returns at once; false when it cannot be played.
    virtual bool Play(int16_t soundId) = 0;
    // Sets busy to whether a sound is still playing; false when that cannot be told.
    virtual bool GetBusy(bool& busy) const = 0;
};

// The platform's audio; a service (qel_UServices.h). Sounds are the program's own, found by
// id. Main thread only.
class qel_MSoundService {
public:
    virtual ~qel_MSoundService() = default;
    // Whether the program has a sound with the id.
    virtual bool HasSound(int16_t soundId) const = 0;
    // A new channel; null when none can be made (there is no audio output, say).
    virtual std::unique_ptr<qel_MSoundChannel> NewChannel() = 0;
    // Plays the sound to its end before returning; false when it could not be played.
    virtual bool PlaySynchronously(int16_t soundId) = 0;
    // The short alert sound; nothing when there is no audio output.
    virtual void Beep() = 0;

    // The installed service; without one, one that has no sounds, makes no channels and
    // plays nothing.
    static qel_MSoundService& Get();
    // Installs the service (borrowed; null for none) and answers the one it replaces (null
    // when none was). It must outlive the sounds and channels made while it is installed.
    static qel_MSoundService* Install(qel_MSoundService* service);
};

// Sounds play on channels of their own, which an idle task (added to the idle-task list on
// the first play) gives back once they have finished. While a drag is tracked, sounds are
// deferred to the main loop. Without an installed service every play is silent. Main
// thread only.
namespace qel_USound {

// Plays the sound, unless sounds are off. Without a channel and not synchronous, the
// sound gets a channel of its own; synchronous sounds and sounds for which no channel can
// be made play to their end before this returns. When the sound is missing or cannot be
// played and beepOnFailure is set, beeps instead. The channel, when given, stays the
// caller's. While sounds are deferred, the sound is played from a deferred call instead.
// Never throws for the platform's failures.
void PlaySoundResource(int16_t soundId, bool synchronous = false, bool beepOnFailure = false,
                       qel_MSoundChannel* channel = nullptr);

// A channel of the caller's own; throws qel_XPlatformError (ENODEV) when none can be made.
std::unique_ptr<qel_MSoundChannel> NewSoundChannel();
// Gives up the sounds of the channel, then the channel itself.
void DisposeSoundChannel(std::unique_ptr<qel_MSoundChannel> channel);
// Gives up every sound playing or waiting to play on the channel, which may then be
// destroyed. Sounds of other channels stay.
void RemoveSoundsOfChannel(const qel_MSoundChannel* channel);
// Gives up the sounds whose channels have finished; the idle task's step.
void ReapFinishedSounds();

bool GetSoundsOn();
void SetSoundsOn(bool on);

// Returns the defer flag and sets it; EndDeferSounds puts the returned value back.
bool BeginDeferSounds();
void EndDeferSounds(bool previous);

// The number of sounds held: playing, and waiting for a deferred call.
int CountPlayingSounds();
int CountDeferredSounds();

} // namespace qel_USound

// Defers sounds for the scope (qel_USound::BeginDeferSounds) and puts the earlier state
// back at its end, also when an exception leaves it; scopes nest. Drag hooks run inside
// one, while the platform's drag machinery holds control. Main thread only.
class qel_StDeferSounds {
public:
    qel_StDeferSounds() : mPrevious(qel_USound::BeginDeferSounds()) {}
    ~qel_StDeferSounds() { qel_USound::EndDeferSounds(mPrevious); }
    qel_StDeferSounds(const qel_StDeferSounds&) = delete;
    qel_StDeferSounds& operator=(const qel_StDeferSounds&) = delete;

private:
    bool mPrevious;
};
