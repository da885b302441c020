#pragma once

#include "platform/IWindowManager.h"

#include <QHash>
#include <QSet>

// Records what the window manager was asked for each window.
class FakeWindowManager final : public horlane::platform::IWindowManager {
public:
    void keepOffTaskbar(QWidget *window) override { offTaskbar.insert(window); }
    void setKeptAbove(QWidget *window, bool above) override { keptAbove[window] = above; }
    bool placesWindows() const override { return places; }
    bool isKeptAbove(const QWidget *window) const { return keptAbove.value(window, false); }

    QSet<const QWidget *> offTaskbar;
    QHash<const QWidget *, bool> keptAbove;
    bool places = true; // false: as on Wayland
};
