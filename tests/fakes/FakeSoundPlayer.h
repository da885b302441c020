#pragma once

#include "platform/ISoundPlayer.h"

#include <QStringList>

// Records what was played; the device check answers as told and counts how often it was asked.
class FakeSoundPlayer final : public horlane::platform::ISoundPlayer {
public:
    bool hasOutputDevice() override {
        ++deviceChecks;
        return hasDevice;
    }
    void play(const QString &path) override { played << path; }

    bool hasDevice = true;
    int deviceChecks = 0;
    QStringList played;
};
