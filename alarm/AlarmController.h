#pragma once

#include "platform/IClock.h"
#include "platform/IClockChanges.h"
#include "platform/IFileChooser.h"
#include "platform/IMessageBoxes.h"
#include "platform/ISoundPlayer.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace horlane::shell {
class FrmOption;
}

namespace horlane::alarm {

class AlarmEditor;
class AlarmList;
class AlarmWatcher;
class SoundTab;

struct AlarmServices {
    platform::IClock *clock = nullptr;
    platform::IMessageBoxes *boxes = nullptr;
    platform::ISoundPlayer *sound = nullptr;
    platform::IFileChooser *files = nullptr;
    platform::IClockChanges *clockChanges = nullptr; // unset: the clock is looked at every few s
};

// The alarms' settings: at most kMaxAlarms pairs of time text and message, and the sound.
struct AlarmSettings {
    QList<std::pair<QString, QString>> timeAndMessage;
    QString soundPath;
};

// The options window's alarm and sound tabs and the watcher, wired to their controls. Its
// construction is the window's load step for them: the fields show the present moment.
class AlarmController : public QObject {
    Q_OBJECT
public:
    AlarmController(shell::FrmOption *form, AlarmServices services, QObject *parent = nullptr);
    ~AlarmController() override;

    // Puts back the saved entries and the sound path, and switches the watcher on when there
    // were entries.
    void restore(const AlarmSettings &s);
    void setFirstRunValues();
    // The entries in list order and the sound path, as restore takes them.
    AlarmSettings collect() const;

    AlarmList *list() const { return m_list.get(); }
    AlarmEditor *editor() const { return m_editor; }
    AlarmWatcher *watcher() const { return m_watcher; }

private:
    shell::FrmOption *m_form;
    std::unique_ptr<AlarmList> m_list;
    AlarmWatcher *m_watcher;
    AlarmEditor *m_editor;
    SoundTab *m_sound;
};

} // namespace horlane::alarm
