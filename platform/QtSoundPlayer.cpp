// The sound module: Qt Multimedia behind ISoundPlayer, loaded by LazySoundPlayer.
#include "ISoundPlayer.h"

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
    explicit QtSoundPlayer(QString chime) : m_chime(std::move(chime)) {
        m_thread.setObjectName(QStringLiteral("horlane-sound"));
        m_owner = new QObject;
        m_owner->moveToThread(&m_thread);
        QObject::connect(&m_thread, &QThread::finished, m_owner, &QObject::deleteLater);
        m_thread.start();
    }

    ~QtSoundPlayer() override {
        m_thread.quit();
        m_thread.wait();
    }

    bool hasOutputDevice() override { return !QMediaDevices::audioOutputs().isEmpty(); }

    void play(const QString &path) override {
        const QFileInfo file(path);
        const bool playable = !path.isEmpty() && file.isFile();
        const QString target = playable ? file.absoluteFilePath() : m_chime;
        QMetaObject::invokeMethod(m_owner, [this, target, playable] { start(target, playable); });
    }

private:
    // On the sound thread. A file the effect can't decode turns up as an error status a
    // moment later, and the chime takes its place then: from the event loop, since a sample
    // asked for while the sample cache reports the failure may never finish loading.
    void start(const QString &file, bool chimeOnError) {
        if (m_effect) {
            m_effect->stop();
            m_effect->deleteLater();
        }
        auto *effect = new QSoundEffect(m_owner);
        m_effect = effect;
        QObject::connect(
            effect, &QSoundEffect::statusChanged, m_owner, [this, effect, chimeOnError] {
                if (effect == m_effect && chimeOnError && effect->status() == QSoundEffect::Error)
                    QMetaObject::invokeMethod(
                        m_owner, [this] { start(m_chime, false); }, Qt::QueuedConnection);
            });
        effect->setSource(QUrl::fromLocalFile(file));
        effect->play();
    }

    QString m_chime;
    QThread m_thread;
    QObject *m_owner;                // lives on m_thread, parent of the effects
    QPointer<QSoundEffect> m_effect; // touched only on m_thread
};

} // namespace
} // namespace horlane::platform

extern "C" Q_DECL_EXPORT horlane::platform::ISoundPlayer *
horlane_create_sound_player(const QString &chime) {
    return new horlane::platform::QtSoundPlayer(chime);
}
