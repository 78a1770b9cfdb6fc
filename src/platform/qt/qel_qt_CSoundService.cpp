/*
 * Plays wav resources through QSoundEffect, either on a channel the caller holds or synchronously.
 * Both ways run through CChannel, whose flags bridge the gap between a play request and the moment
 * the effect starts. A synchronous play makes a temporary channel and runs a nested event loop on
 * it, so other events of the program can be delivered before the call returns.
 */
#include "qel_qt_CSoundService.h"

#include <QEventLoop>
#include <QFile>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace {

const QString kBeepPath = QStringLiteral(":/sounds/beep.wav");

QUrl ResourceUrl(const QString& path)
{
    // ":/sounds/257.wav" becomes "qrc:/sounds/257.wav".
    return QUrl(QStringLiteral("qrc") + path);
}

// One QSoundEffect. A sound counts as busy from Play until it has played out: the effect
// loads its file from the event loop, and only starts playing then.
class CChannel : public qel_MSoundChannel {
public:
    CChannel()
    {
        QObject::connect(&mEffect, &QSoundEffect::playingChanged, [this] {
            if (mEffect.isPlaying())
                mStarted = true;
        });
    }

    bool Play(int16_t soundId) override { return PlayPath(qel_qt_CSoundService::SoundPath(soundId)); }

    bool PlayPath(const QString& path)
    {
        if (!QFile::exists(path))
            return false;
        mEffect.setSource(ResourceUrl(path));
        // Cleared before play(): an effect that is already loaded may report playingChanged from
        // inside that call, and clearing afterwards would lose the start and leave the channel
        // busy after the sound has ended.
        mStarted = false;
        mRequested = true;
        mEffect.play();
        return mEffect.status() != QSoundEffect::Error;
    }

    bool GetBusy(bool& busy) const override
    {
        switch (mEffect.status()) {
        case QSoundEffect::Loading:
            busy = mRequested;
            break;
        case QSoundEffect::Ready:
            // With the file loaded but no sound yet, isPlaying() and mStarted are both false, and
            // the pending request keeps the channel busy; once the sound has played out, mStarted
            // is true and the channel is free.
            busy = mEffect.isPlaying() || (mRequested && !mStarted);
            break;
        default:
            busy = false;
            break;
        }
        return true;
    }

    QSoundEffect& Effect() { return mEffect; }

private:
    QSoundEffect mEffect;
    bool mRequested = false;
    bool mStarted = false;
};

// Plays on a channel of its own and runs the event loop until the sound has played out,
// the effect fails, or the limit passes.
bool PlayToEnd(const QString& path)
{
    CChannel channel;
    if (!channel.PlayPath(path))
        return false;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    auto check = [&] {
        bool busy = false;
        channel.GetBusy(busy);
        if (!busy)
            loop.quit();
    };
    QObject::connect(&channel.Effect(), &QSoundEffect::playingChanged, &loop, check);
    QObject::connect(&channel.Effect(), &QSoundEffect::statusChanged, &loop, check);
    limit.start(qel_qt_CSoundService::kSyncLimitMs);
    // Asked once by hand before waiting: if the effect has failed already, no further signal may
    // come and the loop would sit there until the limit.
    bool busy = false;
    channel.GetBusy(busy);
    if (busy)
        loop.exec();
    // A sound cut off by the limit counts as played, since a status other than Error gives true.
    return channel.Effect().status() != QSoundEffect::Error;
}

} // namespace

QString qel_qt_CSoundService::SoundPath(int16_t soundId)
{
    return QStringLiteral(":/sounds/%1.wav").arg(soundId);
}

bool qel_qt_CSoundService::HasAudioOutput()
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

bool qel_qt_CSoundService::HasSound(int16_t soundId) const
{
    return QFile::exists(SoundPath(soundId));
}

std::unique_ptr<qel_MSoundChannel> qel_qt_CSoundService::NewChannel()
{
    if (!HasAudioOutput())
        return nullptr;
    return std::make_unique<CChannel>();
}

bool qel_qt_CSoundService::PlaySynchronously(int16_t soundId)
{
    if (!HasAudioOutput() || !HasSound(soundId))
        return false;
    return PlayToEnd(SoundPath(soundId));
}

void qel_qt_CSoundService::Beep()
{
    if (HasAudioOutput())
        PlayToEnd(kBeepPath);
}
