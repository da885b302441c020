#pragma once

#include "ClockLineSettings.h"
#include "ClockTick.h"

#include "platform/IClock.h"
#include "platform/IClockChanges.h"
#include "platform/IMessageBoxes.h"
#include "shell/OptionPages.h"

#include <QObject>

#include <optional>

namespace horlane::platform {
class WakeScheduler;
}

namespace horlane::shell {
class FrmMain;
} // namespace horlane::shell

namespace horlane::clock {

// The clock window's two lines: tmrDateTime's tick, the zone choice, the seconds and
// daylight-saving switches, and when the timer next wakes.
class ClockController : public QObject {
    Q_OBJECT
public:
    ClockController(shell::FrmMain *main, const shell::BasicPage &basic,
                    const shell::WorldPage &world, platform::IClock *clock,
                    platform::IClockChanges *clockChanges, platform::IMessageBoxes *boxes,
                    QObject *parent = nullptr);

    // Puts saved values into their owners; false when a check box can't take its state.
    bool restore(const ClockLineSettings &s);
    void setFirstRunValues();
    ClockLineSettings collect() const;

    // One tick: both lines from the clocks, then the timer set to the next change.
    void tick();
    void chooseZone(const QString &entryText);
    // No more ticks, as at exit.
    void stop();
    const QString &showSeconds() const { return m_showSeconds; }

signals:
    // A zone the table does not know was chosen and reported: the program ends.
    void unknownZone();

private:
    shell::FrmMain *m_main;
    QCheckBox *m_secShow; // "秒針を表示する" on the basic page
    shell::WorldPage m_world;
    platform::IClock *m_clock;
    platform::IMessageBoxes *m_boxes;
    platform::WakeScheduler *m_wake;  // times tmrDateTime to the next change
    std::optional<TickInput> m_shown; // what the clock lines were last made from
    QString m_showSeconds = QStringLiteral("0");
};

} // namespace horlane::clock
