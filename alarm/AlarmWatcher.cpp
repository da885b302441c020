#include "AlarmWatcher.h"

#include "AlarmList.h"
#include "SoundTab.h"

#include "platform/WakeScheduler.h"
#include "text/FixedText.h"

#include <QTimer>

#include <algorithm>

namespace horlane::alarm {

namespace {
constexpr char16_t kAlarmBoxTitle[] = u"ひとことメッセージ";
}

AlarmWatcher::AlarmWatcher(QTimer *timer, AlarmList *list, const SoundTab *soundSetting,
                           platform::IClock *clock, platform::IMessageBoxes *boxes,
                           platform::ISoundPlayer *sound, platform::IClockChanges *clockChanges,
                           QObject *parent)
    : QObject(parent), m_timer(timer), m_list(list), m_soundSetting(soundSetting), m_clock(clock),
      m_boxes(boxes), m_sound(sound),
      m_wake(new platform::WakeScheduler(timer, clockChanges, this)) {
    connect(m_timer, &QTimer::timeout, this, &AlarmWatcher::tick);
    // A clock set or a wake from sleep may have brought an entry's minute: look at once.
    connect(m_wake, &platform::WakeScheduler::clockMoved, this, &AlarmWatcher::tick);
    // So may a new zone, which moves the local time and leaves the wall clock alone.
    if (clockChanges) {
        connect(clockChanges, &platform::IClockChanges::zoneChanged, this, [this] {
            if (isOn())
                tick();
        });
    }
}

void AlarmWatcher::lookAgainAtNextMinute() {
    // What is due only changes when the minute does.
    const platform::ClockReading now = m_clock->read();
    const auto intoMinute = std::chrono::duration_cast<std::chrono::milliseconds>(
                                now.local.time_since_epoch() % std::chrono::minutes{1}) +
                            now.intoSecond;
    m_wake->wakeIn(std::chrono::minutes{1} - intoMinute);
}

void AlarmWatcher::lookAgainNow() {
    m_wake->wakeIn(std::chrono::milliseconds{0});
}

Minute AlarmWatcher::presentMinute() const {
    return minuteOf(clock::DateTime::fromSeconds(m_clock->localNow()));
}

void AlarmWatcher::switchOn() {
    // As if the minute before had been looked at: the present minute's entries fire, even when
    // a look of this minute already found nothing and even when the minute is over before the
    // next look. Entries already past at this moment never fire.
    const Minute before = presentMinute() - 1;
    if (m_timer->isActive()) {
        m_lastLooked = std::min(m_lastLooked, before);
    } else {
        m_lastLooked = before;
        m_timer->start();
    }
    // The timer keeps the interval it last slept for, up to a minute: look now instead.
    lookAgainNow();
}

void AlarmWatcher::switchOff() {
    m_timer->stop();
}

bool AlarmWatcher::isOn() const {
    return m_timer->isActive();
}

void AlarmWatcher::tick() {
    // Ticks go on while a box waits for the user; they neither fire nor move the look on.
    if (m_boxOpen)
        return;
    const Minute now = presentMinute();
    const std::optional<qsizetype> due = dueEntry(m_list->timeTexts(), m_lastLooked, now);
    if (!due) {
        m_lastLooked = now;
        lookAgainAtNextMinute();
        return;
    }
    const int row = int(*due);
    const quint64 id = m_list->idOf(row);
    const QString text = alarmBoxText(m_list->timeText(row), m_list->message(row));
    m_sound->play(m_soundSetting->path());
    m_boxOpen = true;
    m_boxes->show(nullptr, text, text::text(kAlarmBoxTitle), platform::BoxIcon::None,
                  platform::BoxButtons::Ok);
    m_boxOpen = false;
    // Delete may have removed rows, or this one, while the box was open.
    m_list->remove(id);
    // Another entry may have come due while the box was open.
    lookAgainNow();
}

} // namespace horlane::alarm
