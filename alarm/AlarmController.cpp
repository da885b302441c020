#include "AlarmController.h"

#include "AlarmEditor.h"
#include "AlarmList.h"
#include "AlarmWatcher.h"
#include "SoundTab.h"

#include "shell/FrmOption.h"

namespace horlane::alarm {

AlarmController::AlarmController(shell::FrmOption *form, AlarmServices s, QObject *parent)
    : QObject(parent), m_list(std::make_unique<AlarmList>(form->lswAlarm)) {
    m_watcher = new AlarmWatcher(form->tmrAlarm, m_list.get(), form->txtSound, s.clock, s.boxes,
                                 s.sound, s.clockChanges, this);
    m_editor = new AlarmEditor(form, m_list.get(), m_watcher, s.clock, s.boxes, this);
    m_sound = new SoundTab(form, s.sound, s.files, s.boxes, this);
    m_editor->showPresentMoment();
}

AlarmController::~AlarmController() = default;

void AlarmController::restore(const QList<std::pair<QString, QString>> &timeAndMessage) {
    for (const auto &[time, message] : timeAndMessage)
        m_list->append(time, message);
    if (!timeAndMessage.isEmpty())
        m_watcher->switchOn();
}

} // namespace horlane::alarm
