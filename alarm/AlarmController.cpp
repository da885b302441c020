/*
 * Builds the alarm tab's parts in the order they depend on each other, and copies alarm entries
 * between the settings record and the list view. The list comes first because the watcher and the
 * editor both hold it. The editor also needs the watcher, so it can switch the watcher on after
 * Apply. restore and collect go through the list row by row.
 */
#include "AlarmController.h"

#include "AlarmEditor.h"
#include "AlarmList.h"
#include "AlarmWatcher.h"

#include <algorithm>

namespace horlane::alarm {

AlarmController::AlarmController(const shell::AlarmPage &page, const SoundTab *soundSetting,
                                 AlarmServices s, QObject *parent)
    : QObject(parent), m_list(std::make_unique<AlarmList>(page.lswAlarm)) {
    m_watcher = new AlarmWatcher(page.tmrAlarm, m_list.get(), soundSetting, s.clock, s.boxes,
                                 s.sound, s.clockChanges, this);
    m_editor = new AlarmEditor(page, m_list.get(), m_watcher, s.clock, s.boxes, this);
    // This runs only after the editor has connected its signals, so the text rule and the day rule
    // check the first values shown.
    m_editor->showPresentMoment();
}

AlarmController::~AlarmController() = default;

void AlarmController::restore(const AlarmSettings &s) {
    if (s.count < 1 || s.count > kMaxAlarms)
        return;
    for (int k = 0; k < s.count; ++k)
        m_list->append(s.entries[k].time, s.entries[k].message);
    m_watcher->switchOn();
}

AlarmSettings AlarmController::collect() const {
    AlarmSettings s;
    // Apply and restore never let the list grow past the entries kept.
    s.count = int(std::min<std::size_t>(m_list->count(), s.entries.size()));
    for (int row = 0; row < s.count; ++row)
        s.entries[row] = {m_list->timeText(row), m_list->message(row)};
    return s;
}

} // namespace horlane::alarm
