// qel_qt_CSoundService: the framework's feedback sounds played through Qt Multimedia.
#pragma once

#include "qel_USound.h"

#include <QString>

// Plays the program's sounds, compiled in as Qt resources (":/sounds/<id>.wav", the alert
// ":/sounds/beep.wav"), each on a QSoundEffect. On a machine without an audio output every
// play is silent: no channel is made and nothing plays. Main thread, with a
// QCoreApplication running its event loop (sounds load and play from it).
class qel_qt_CSoundService : public qel_MSoundService {
public:
    // Synchronous plays wait at most this long.
    static constexpr int kSyncLimitMs = 5000;

    bool HasSound(int16_t soundId) const override;
    std::unique_ptr<qel_MSoundChannel> NewChannel() override;
    bool PlaySynchronously(int16_t soundId) override;
    void Beep() override;

    // The resource path of a sound id.
    static QString SoundPath(int16_t soundId);
    static bool HasAudioOutput();
};
