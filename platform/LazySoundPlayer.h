#pragma once

#include "ISoundPlayer.h"

#include <QString>
#include <memory>

class QLibrary;

namespace horlane::platform {

// The Qt Multimedia player, kept in a module of its own that is loaded on first use: the
// multimedia libraries and the sound server connection cost start-up time and memory that
// a clock which never rings should not pay.
class LazySoundPlayer final : public ISoundPlayer {
public:
    // modulePath: the player module without its suffix; chime: the program's own sound.
    LazySoundPlayer(QString modulePath, QString chime);
    ~LazySoundPlayer() override;

    bool hasOutputDevice() override;
    void play(const QString &path) override;
    bool isLoaded() const { return m_player != nullptr; }

private:
    ISoundPlayer *player();

    QString m_modulePath;
    QString m_chime;
    bool m_tried = false;
    std::unique_ptr<QLibrary> m_module;
    std::unique_ptr<ISoundPlayer> m_player;
};

// The name the module exports its factory under: ISoundPlayer *(const QString &chime).
inline constexpr char kSoundModuleFactory[] = "horlane_create_sound_player";

} // namespace horlane::platform
