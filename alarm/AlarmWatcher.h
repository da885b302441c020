#pragma once

#include "AlarmDue.h"

#include "platform/IClock.h"
#include "platform/IClockChanges.h"
#include "platform/IMessageBoxes.h"
#include "platform/ISoundPlayer.h"

#include <QObject>

class QTimer;

namespace horlane::platform {
class WakeScheduler;
}

namespace horlane::alarm {

class AlarmList;
class SoundTab;

// Fires the alarms: on each tick of its timer it finds the entry that is due, plays the sound,
// shows the box and removes the entry once the box is closed.
class AlarmWatcher : public QObject {
    Q_OBJECT
public:
    AlarmWatcher(QTimer *timer, AlarmList *list, const SoundTab *soundSetting,
                 platform::IClock *clock, platform::IMessageBoxes *boxes,
                 platform::ISoundPlayer *sound, platform::IClockChanges *clockChanges,
                 QObject *parent = nullptr);

    // Starts the ticks unless they run, and looks at once. Entries for the present minute fire
    // even if this minute was looked at before; entries already past never fire.
    void switchOn();
    void switchOff();
    bool isOn() const;

    // One look at the list; fires at most one entry.
    void tick();

private:
    Minute presentMinute() const;
    // The timer's next look: when the present minute ends, or at once.
    void lookAgainAtNextMinute();
    void lookAgainNow();

    QTimer *m_timer;
    AlarmList *m_list;
    const SoundTab *m_soundSetting;
    platform::IClock *m_clock;
    platform::IMessageBoxes *m_boxes;
    platform::ISoundPlayer *m_sound;
    platform::WakeScheduler *m_wake;
    bool m_boxOpen = false;
    Minute m_lastLooked = 0;
};

} // namespace horlane::alarm
