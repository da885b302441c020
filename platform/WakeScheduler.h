#pragma once

#include "IClockChanges.h"

#include <QObject>

#include <chrono>

class QTimer;

namespace horlane::platform {

// Keeps a repeating timer due at the moment its owner's next change falls due, rather than on
// a fixed beat, and runs the owner at once when the wall clock was set or the machine woke.
// The owner calls wakeIn() from every tick; whether the timer runs at all stays the owner's.
class WakeScheduler : public QObject {
    Q_OBJECT
public:
    // Where clock moves go unseen, the timer never sleeps longer than this.
    static constexpr std::chrono::milliseconds kLongestBlindSleep{5000};
    // Waking this much after the change keeps the timer from coming a hair early and
    // finding nothing new, for an owner that would not look again until the next change.
    static constexpr std::chrono::milliseconds kLate{5};

    // `late` is how long after the change the timer is due: kLate, or none for an owner that
    // sleeps just the remainder again when it finds itself woken early.
    WakeScheduler(QTimer *timer, IClockChanges *changes, QObject *parent = nullptr,
                  std::chrono::milliseconds late = kLate);

    // Sets a running timer to fire `untilChange` from now (with the lateness above); a
    // stopped one stays stopped.
    void wakeIn(std::chrono::milliseconds untilChange);
    // The interval wakeIn() gives the timer.
    std::chrono::milliseconds sleepFor(std::chrono::milliseconds untilChange) const;

signals:
    // The clock moved while the timer was running: the owner looks at it now.
    void clockMoved();

private:
    QTimer *m_timer;
    IClockChanges *m_changes;
    std::chrono::milliseconds m_late;
};

} // namespace horlane::platform
