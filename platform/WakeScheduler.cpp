#include "WakeScheduler.h"

#include <QTimer>

#include <algorithm>

namespace horlane::platform {

WakeScheduler::WakeScheduler(QTimer *timer, IClockChanges *changes, QObject *parent,
                             std::chrono::milliseconds late)
    : QObject(parent), m_timer(timer), m_changes(changes), m_late(late) {
    // A coarse timer may come up to 5 % early, before the change it waits for.
    m_timer->setTimerType(Qt::PreciseTimer);
    if (m_changes) {
        connect(m_changes, &IClockChanges::changed, this, [this] {
            if (m_timer->isActive())
                emit clockMoved();
        });
    }
}

std::chrono::milliseconds WakeScheduler::sleepFor(std::chrono::milliseconds untilChange) const {
    auto sleep = std::max(untilChange, std::chrono::milliseconds{0}) + m_late;
    if (!m_changes || !m_changes->seesEveryChange())
        sleep = std::min(sleep, kLongestBlindSleep);
    return sleep;
}

void WakeScheduler::wakeIn(std::chrono::milliseconds untilChange) {
    if (!m_timer->isActive())
        return;
    const int ms = int(sleepFor(untilChange).count());
    // Restarting also counts the new interval from now, which is what the caller measured from.
    m_timer->start(ms);
}

} // namespace horlane::platform
