#include "qel_qt_CSoundService.h"

#include "qel_UServices.h"
#include "qel_USound.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>

#include <memory>

namespace {

// Sounds load and play from an event loop, so the tests run under an application object
// that lives as long as the process.
class QelQtSoundService : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (QCoreApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "platform_qt_tests";
            static char* argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
    }

    qel_qt_CSoundService service;
};

} // namespace

// Each sound the program plays is compiled in as 16-bit PCM WAV with sound data.
TEST_F(QelQtSoundService, HasEachOfTheProgramsSoundsAsPcmWave)
{
    for (const int16_t id : {257, 259, 260}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(service.HasSound(id));
        QFile file(qel_qt_CSoundService::SoundPath(id));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ASSERT_GE(bytes.size(), 44);
        EXPECT_EQ(bytes.left(4), "RIFF");
        EXPECT_EQ(bytes.mid(8, 8), "WAVEfmt ");
        EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 20), 1);   // PCM
        EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 34), 16);  // bits per sample
        EXPECT_EQ(bytes.mid(36, 4), "data");
        EXPECT_GT(qFromLittleEndian<quint32>(bytes.constData() + 40), 1000u);
    }
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/sounds/beep.wav")));
    EXPECT_FALSE(service.HasSound(1));
    EXPECT_FALSE(service.HasSound(-257));
}

// Without an audio output (as on a build machine) nothing is made or played; with one, a
// channel is made. Either way the framework's plays come back without holding on to
// anything they cannot reap.
TEST_F(QelQtSoundService, StaysSilentWithoutAnAudioOutput)
{
    const qel_StInstalled<qel_MSoundService> installed(&service);
    if (!qel_qt_CSoundService::HasAudioOutput()) {
        EXPECT_EQ(service.NewChannel(), nullptr);
        EXPECT_FALSE(service.PlaySynchronously(257));
        qel_USound::PlaySoundResource(257);
        qel_USound::PlaySoundResource(300, false, true);
        EXPECT_EQ(qel_USound::CountPlayingSounds(), 0);
    } else {
        std::unique_ptr<qel_MSoundChannel> channel = service.NewChannel();
        ASSERT_NE(channel, nullptr);
        EXPECT_FALSE(channel->Play(1));
        bool busy = true;
        EXPECT_TRUE(channel->GetBusy(busy));
        EXPECT_FALSE(busy);
    }
}
