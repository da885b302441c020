// The sound module: Qt Multimedia behind ISoundPlayer, loaded by LazySoundPlayer.
#include "ISoundPlayer.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace horlane::platform {
namespace {

class QtSoundPlayer final : public QObject, public ISoundPlayer {
public:
    explicit QtSoundPlayer(QString chime) : m_chime(std::move(chime)) {}

    bool hasOutputDevice() override { return !QMediaDevices::audioOutputs().isEmpty(); }

    void play(const QString &path) override {
        const QFileInfo file(path);
        if (!path.isEmpty() && file.isFile())
            start(file.absoluteFilePath(), true);
        else
            start(m_chime, false);
    }

private:
    // QSoundEffect loads and plays on its own thread; a file it can't decode turns up as an
    // error status a moment later, and the chime takes its place then.
    void start(const QString &file, bool chimeOnError) {
        if (m_effect) {
            m_effect->stop();
            m_effect->deleteLater();
        }
        auto *effect = new QSoundEffect(this);
        m_effect = effect;
        connect(effect, &QSoundEffect::statusChanged, this, [this, effect, chimeOnError] {
            if (effect == m_effect && chimeOnError && effect->status() == QSoundEffect::Error)
                start(m_chime, false);
        });
        effect->setSource(QUrl::fromLocalFile(file));
        effect->play();
    }

    QString m_chime;
    QPointer<QSoundEffect> m_effect;
};

} // namespace
} // namespace horlane::platform

extern "C" Q_DECL_EXPORT horlane::platform::ISoundPlayer *
horlane_create_sound_player(const QString &chime) {
    return new horlane::platform::QtSoundPlayer(chime);
}
