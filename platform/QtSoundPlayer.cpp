// The sound module: Qt Multimedia behind ISoundPlayer, loaded by LazySoundPlayer.
#include "LazySoundPlayer.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>

namespace horlane::platform {
namespace {

// Sounds play on a thread of their own: Qt feeds the sound device from the thread that owns
// the effect, and the user-interface thread may be busy (an alarm box appearing, a large
// picture being drawn) just when an alarm starts.
class QtSoundPlayer final : public ISoundPlayer {
public:
    explicit QtSoundPlayer(QString chime) : m_chimePath(std::move(chime)) {
        m_thread.setObjectName(QStringLiteral("horlane-sound"));
        m_owner = new QObject;
        m_owner->moveToThread(&m_thread);
        m_thread.start();
    }

    ~QtSoundPlayer() override {
        // The effects go on their own thread while its loop still runs; a deleteLater at the
        // thread's end was never carried out, and they leaked with their sound sinks.
        QMetaObject::invokeMethod(
            m_owner, [owner = m_owner] { delete owner; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    bool hasOutputDevice() override { return !QMediaDevices::audioOutputs().isEmpty(); }

    void play(const QString &path) override {
        const QFileInfo file(path);
        const bool playable = !path.isEmpty() && file.isFile();
        const QString target = playable ? file.absoluteFilePath() : QString();
        QMetaObject::invokeMethod(m_owner, [this, target, playable] { start(target, playable); });
    }

private:
    // On the sound thread. The chime's effect is made first and kept, so its sample is loaded
    // once and stays loaded: a sample asked for again while the sample cache reports another
    // file's failure may never finish loading. A file the effect can't decode turns up as an
    // error status a moment later, and the chime plays then.
    void start(const QString &file, bool playable) {
        if (!m_chime) {
            m_chime = new QSoundEffect(m_owner);
            m_chime->setSource(QUrl::fromLocalFile(m_chimePath));
        }
        m_chime->stop();
        if (m_file)
            m_file->stop();
        if (!playable) {
            m_chime->play();
            return;
        }
        if (!m_file || m_filePath != file || m_file->status() == QSoundEffect::Error) {
            delete m_file;
            m_file = new QSoundEffect(m_owner);
            m_filePath = file;
            QSoundEffect *effect = m_file;
            QObject::connect(effect, &QSoundEffect::statusChanged, m_owner, [this, effect] {
                if (effect == m_file && effect->status() == QSoundEffect::Error)
                    m_chime->play();
            });
            effect->setSource(QUrl::fromLocalFile(file));
        }
        m_file->play();
    }

    QString m_chimePath;
    QThread m_thread;
    QObject *m_owner; // lives on m_thread, parent of the effects
    // Touched only on m_thread:
    QPointer<QSoundEffect> m_chime;
    QPointer<QSoundEffect> m_file;
    QString m_filePath;
};

} // namespace
} // namespace horlane::platform

extern "C" Q_DECL_EXPORT horlane::platform::ISoundPlayer *
horlane_create_sound_player(const QString &chime) {
    return new horlane::platform::QtSoundPlayer(chime);
}
