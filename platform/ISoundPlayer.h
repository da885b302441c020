#pragma once

#include <QString>

namespace horlane::platform {

// The alarm sound.
class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    // Whether the machine has at least one sound output device.
    virtual bool hasOutputDevice() = 0;
    // Starts playing a WAV file and returns at once, stopping a sound still playing. A path
    // that can't be played (missing, empty, not a WAV it can decode) plays the program's own
    // chime instead, so an alarm is never silent while a device exists.
    virtual void play(const QString &path) = 0;
};

} // namespace horlane::platform
