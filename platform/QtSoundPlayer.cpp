// The sound module: Qt Multimedia behind ISoundPlayer, loaded by LazySoundPlayer.
#include "LazySoundPlayer.h"
#include "WavStream.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QFileInfo>
#include <QMediaDevices>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace horlane::platform {
namespace {

QAudioFormat::SampleFormat qtSampleFormat(SampleOut out) {
    switch (out) {
    case SampleOut::UInt8:
        return QAudioFormat::UInt8;
    case SampleOut::Int16:
        return QAudioFormat::Int16;
    case SampleOut::Int32:
        return QAudioFormat::Int32;
    case SampleOut::Float:
        return QAudioFormat::Float;
    }
    return QAudioFormat::Unknown;
}

// How much sound the server holds ahead of what it plays: enough to ride out a busy moment,
// little enough that a sound of many channels at a high rate stays small.
constexpr int kBufferMs = 500;

// Sounds play on a thread of their own: Qt feeds the sound device from the thread that owns
// the sink, and the user-interface thread may be busy (an alarm box appearing, a large
// picture being drawn) just when an alarm starts.
//
// A WAV file is never read whole: the sink pulls its samples from the file a few
// milliseconds' worth at a time, so a ten-minute song costs no more than the chime, and the
// file and the sink go as soon as the sound has played out.
class QtSoundPlayer final : public ISoundPlayer {
public:
    explicit QtSoundPlayer(QString chime) : m_chimePath(std::move(chime)) {
        m_thread.setObjectName(QStringLiteral("horlane-sound"));
        m_owner = new QObject;
        m_owner->moveToThread(&m_thread);
        m_thread.start();
    }

    ~QtSoundPlayer() override {
        // The sinks go on their own thread while its loop still runs; a deleteLater at the
        // thread's end was never carried out, and they leaked.
        QMetaObject::invokeMethod(
            m_owner, [owner = m_owner] { delete owner; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    bool hasOutputDevice() override { return !QMediaDevices::audioOutputs().isEmpty(); }

    void play(const QString &path) override {
        // Made absolute here: the sound thread must not depend on when it runs.
        const QString target = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
        QMetaObject::invokeMethod(m_owner, [this, target] { start(target); });
    }

private:
    // On the sound thread from here on. A file that can't be played (missing, not a WAV of
    // plain samples, refused by the sound device) plays the chime instead.
    void start(const QString &file) {
        release();
        if (file.isEmpty() || !begin(file))
            begin(m_chimePath);
    }

    bool begin(const QString &path) {
        QString why;
        std::unique_ptr<WavStream> stream = WavStream::open(path, &why);
        if (!stream) {
            std::fprintf(stderr, "horlane: can't play %s: %s\n", qUtf8Printable(path),
                         qUtf8Printable(why));
            return false;
        }
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return false;
        QAudioFormat format;
        format.setSampleRate(stream->layout().sampleRate);
        format.setChannelCount(stream->layout().channels);
        format.setSampleFormat(qtSampleFormat(stream->sampleOut()));
        auto *sink = new QAudioSink(device, format, m_owner);
        sink->setBufferSize(format.bytesForDuration(qint64(kBufferMs) * 1000));
        WavStream *source = stream.release();
        source->setParent(sink);
        m_sink = sink;
        const quint64 playing = ++m_playing;
        sink->start(source);
        if (sink->error() != QAudio::NoError || sink->state() == QAudio::StoppedState) {
            std::fprintf(stderr, "horlane: the sound device refused %s\n", qUtf8Printable(path));
            release();
            return false;
        }
        QObject::connect(sink, &QAudioSink::stateChanged, m_owner,
                         [this, playing, source](QAudio::State state) {
                             if (playing == m_playing)
                                 changed(state, source);
                         });
        return true;
    }

    void changed(QAudio::State state, const WavStream *source) {
        if (state == QAudio::StoppedState && m_sink && m_sink->error() != QAudio::NoError) {
            release(); // the sound server went away
            return;
        }
        if (state != QAudio::IdleState || !source->atEnd())
            return;
        // Every sample has been handed over; what the server still holds plays out first.
        const qint64 left = m_sink->format().durationForBytes(m_sink->bufferSize()) / 1000;
        QTimer::singleShot(left + 250, m_owner, [this, playing = m_playing] {
            if (playing == m_playing && m_sink && m_sink->state() == QAudio::IdleState)
                release();
        });
    }

    // Stops the sound playing, if any, and lets go of its sink and file.
    void release() {
        ++m_playing;
        delete m_sink; // and its stream
    }

    QString m_chimePath;
    QThread m_thread;
    QObject *m_owner; // lives on m_thread, parent of the sinks
    // Touched only on m_thread:
    QPointer<QAudioSink> m_sink;
    quint64 m_playing = 0; // which start a late signal or timer belongs to
};

} // namespace
} // namespace horlane::platform

extern "C" Q_DECL_EXPORT horlane::platform::ISoundPlayer *
horlane_create_sound_player(const QString &chime) {
    return new horlane::platform::QtSoundPlayer(chime);
}
