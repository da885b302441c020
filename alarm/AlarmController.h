#pragma once

#include "AlarmSettings.h"

#include "platform/IClock.h"
#include "platform/IClockChanges.h"
#include "platform/IMessageBoxes.h"
#include "platform/ISoundPlayer.h"
#include "shell/OptionPages.h"

#include <QObject>

#include <memory>

namespace horlane::alarm {

class AlarmEditor;
class AlarmList;
class AlarmWatcher;
class SoundTab;

struct AlarmServices {
    platform::IClock *clock = nullptr;
    platform::IMessageBoxes *boxes = nullptr;
    platform::ISoundPlayer *sound = nullptr;
    platform::IClockChanges *clockChanges = nullptr; // unset: the clock is looked at every few s
};

// The options window's alarm tab and the watcher, wired to their controls; the watcher plays
// the sound tab's sound. Its construction is the window's load step for them: the fields show
// the present moment.
class AlarmController : public QObject {
    Q_OBJECT
public:
    AlarmController(const shell::AlarmPage &page, const SoundTab *soundSetting,
                    AlarmServices services, QObject *parent = nullptr);
    ~AlarmController() override;

    // Puts back the saved entries and switches the watcher on when there were any. A count
    // other than 1..kMaxAlarms is a file not written by us: no entry of it is trusted.
    void restore(const AlarmSettings &s);
    // The entries in list order, as restore takes them.
    AlarmSettings collect() const;

    AlarmList *list() const { return m_list.get(); }
    AlarmEditor *editor() const { return m_editor; }
    AlarmWatcher *watcher() const { return m_watcher; }

private:
    std::unique_ptr<AlarmList> m_list;
    AlarmWatcher *m_watcher;
    AlarmEditor *m_editor;
};

} // namespace horlane::alarm
