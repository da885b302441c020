#pragma once

#include "IClockChanges.h"

class QSocketNotifier;

namespace horlane::platform {

class LocalZoneWatch;

// A wall-clock timer armed far ahead that the kernel cancels whenever the clock is set or the
// machine resumes (timerfd with TFD_TIMER_CANCEL_ON_SET); the cancellation is the news.
// Blind to clocks replaced inside this process (a preloaded clock faker moves no kernel
// timer), and to everything where timerfd is missing.
// A change of the machine's time zone moves no kernel timer (not even timedatectl's, which
// tells the kernel only the zone's offset): the zone file is watched for that, unless TZ
// fixes the zone for this program.
class TimerFdClockChanges final : public IClockChanges {
    Q_OBJECT
public:
    explicit TimerFdClockChanges(QObject *parent = nullptr);
    ~TimerFdClockChanges() override;

    bool seesEveryChange() const override;
    // Whether the kernel timer is in place.
    bool isArmed() const { return m_fd >= 0; }
    // Whether changes of the machine's zone are followed (no TZ, and the file can be watched).
    bool followsZone() const;

    // True when a preloaded library (a test's clock faker) defines clock_gettime in place of
    // the C library's: its jumps move no kernel timer, so the clock must be looked at instead.
    static bool clockFakedByPreload();

private:
    bool arm();
    void onReadable();

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    bool m_clockFaked = false;
    LocalZoneWatch *m_zone = nullptr;
};

} // namespace horlane::platform
