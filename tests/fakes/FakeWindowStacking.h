/*
 * Records which windows were kept off the taskbar and the last kept-above state asked for each
 * window, and counts every kept-above request, repeats included.
 */
#pragma once

#include "platform/IWindowStacking.h"

#include <QHash>
#include <QSet>

// Records what the window manager was asked for each window.
class FakeWindowStacking final : public horlane::platform::IWindowStacking {
public:
    void keepOffTaskbar(QWidget *window) override { offTaskbar.insert(window); }
    void setKeptAbove(QWidget *window, bool above) override {
        keptAbove[window] = above;
        ++aboveRequests;
    }
    // A window never asked about reads as not kept above.
    bool isKeptAbove(const QWidget *window) const { return keptAbove.value(window, false); }

    QSet<const QWidget *> offTaskbar;
    QHash<const QWidget *, bool> keptAbove;
    int aboveRequests = 0;
};
