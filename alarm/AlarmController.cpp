#include "AlarmController.h"

#include "AlarmEditor.h"
#include "AlarmList.h"
#include "AlarmWatcher.h"
#include "SoundTab.h"

#include "shell/FrmOption.h"

#include <algorithm>

namespace horlane::alarm {

AlarmController::AlarmController(shell::FrmOption *form, AlarmServices s, QObject *parent)
    : QObject(parent), m_form(form), m_list(std::make_unique<AlarmList>(form->lswAlarm)) {
    m_watcher = new AlarmWatcher(form->tmrAlarm, m_list.get(), form->txtSound, s.clock, s.boxes,
                                 s.sound, s.clockChanges, this);
    m_editor = new AlarmEditor(form, m_list.get(), m_watcher, s.clock, s.boxes, this);
    m_sound = new SoundTab(form, s.sound, s.files, s.boxes, this);
    m_editor->showPresentMoment();
}

AlarmController::~AlarmController() = default;

void AlarmController::restore(const AlarmSettings &s) {
    for (const auto &[time, message] : s.timeAndMessage)
        m_list->append(time, message);
    if (!s.timeAndMessage.isEmpty())
        m_watcher->switchOn();
    m_form->txtSound->setText(s.soundPath);
}

void AlarmController::setFirstRunValues() {
    m_form->txtSound->setText(QString::fromUtf16(shell::kDefaultSoundPath));
}

AlarmSettings AlarmController::collect() const {
    AlarmSettings s;
    for (int row = 0; row < std::min(m_list->count(), kMaxAlarms); ++row)
        s.timeAndMessage.append({m_list->timeText(row), m_list->message(row)});
    s.soundPath = m_form->txtSound->text();
    return s;
}

} // namespace horlane::alarm
