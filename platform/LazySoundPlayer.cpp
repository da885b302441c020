/*
 * Loads the sound module on the first call to hasOutputDevice or play and hands each call to the
 * player its factory builds. When the factory can't be found, the reason is printed once and the
 * clock stays silent.
 */
#include "LazySoundPlayer.h"

#include <QLibrary>

#include <cstdio>

namespace horlane::platform {

LazySoundPlayer::LazySoundPlayer(QString modulePath, QString chime)
    : m_modulePath(std::move(modulePath)), m_chime(std::move(chime)) {}

// The module's objects must go before its code could; the code itself is never unloaded.
LazySoundPlayer::~LazySoundPlayer() {
    m_player.reset();
}

ISoundPlayer *LazySoundPlayer::player() {
    if (m_tried)
        return m_player.get();
    // This is set before loading, so a module that fails is tried only once, and every later call
    // gets nullptr at once.
    m_tried = true;
    m_module = std::make_unique<QLibrary>(m_modulePath);
    using Factory = ISoundPlayer *(*)(const QString &);
    auto create = reinterpret_cast<Factory>(m_module->resolve(kSoundModuleFactory));
    if (!create) {
        std::fprintf(stderr, "horlane: no sound: %s\n", qUtf8Printable(m_module->errorString()));
        return nullptr;
    }
    m_player.reset(create(m_chime));
    return m_player.get();
}

bool LazySoundPlayer::hasOutputDevice() {
    ISoundPlayer *p = player();
    return p && p->hasOutputDevice();
}

void LazySoundPlayer::play(const QString &path) {
    if (ISoundPlayer *p = player())
        p->play(path);
}

} // namespace horlane::platform
