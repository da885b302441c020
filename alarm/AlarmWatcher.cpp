#include "AlarmWatcher.h"

#include "AlarmList.h"

#include <QLineEdit>
#include <QTimer>

namespace horlane::alarm {

namespace {
constexpr char16_t kAlarmBoxTitle[] = u"ひとことメッセージ";
}

AlarmWatcher::AlarmWatcher(QTimer *timer, AlarmList *list, QLineEdit *soundPath,
                           platform::IClock *clock, platform::IMessageBoxes *boxes,
                           platform::ISoundPlayer *sound, QObject *parent)
    : QObject(parent), m_timer(timer), m_list(list), m_soundPath(soundPath), m_clock(clock),
      m_boxes(boxes), m_sound(sound) {
    connect(m_timer, &QTimer::timeout, this, &AlarmWatcher::tick);
}

Minute AlarmWatcher::presentMinute() const {
    return minuteOf(clock::DateTime::fromSeconds(m_clock->localNow()));
}

void AlarmWatcher::switchOn() {
    if (m_timer->isActive())
        return;
    // As if the minute before had been looked at: the present minute's entries still fire.
    m_lastLooked = presentMinute() - 1;
    m_timer->start();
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
        return;
    }
    const int row = int(*due);
    const quint64 id = m_list->idOf(row);
    const QString text = alarmBoxText(m_list->timeText(row), m_list->message(row));
    m_sound->play(m_soundPath->text());
    m_boxOpen = true;
    m_boxes->show(nullptr, text, QString::fromUtf16(kAlarmBoxTitle), platform::BoxIcon::None,
                  platform::BoxButtons::Ok);
    m_boxOpen = false;
    // Delete may have removed rows, or this one, while the box was open.
    m_list->remove(id);
}

} // namespace horlane::alarm
