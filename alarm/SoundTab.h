#pragma once

#include "AlarmSettings.h"

#include "platform/IFileChooser.h"
#include "platform/IMessageBoxes.h"
#include "platform/ISoundPlayer.h"
#include "shell/OptionPages.h"

#include <QObject>

namespace horlane::alarm {

// The sound tab: the path every alarm plays, its test, browse and restore buttons, and the
// line telling whether there is a sound device. Ctrl+1 on the restore button shows the credits.
// It owns the sound setting.
class SoundTab : public QObject {
    Q_OBJECT
public:
    SoundTab(const shell::SoundPage &page, platform::ISoundPlayer *sound,
             platform::IFileChooser *files, platform::IMessageBoxes *boxes,
             QObject *parent = nullptr);

    void restore(const SoundSettings &s);
    SoundSettings collect() const;
    // The sound an alarm plays now.
    QString path() const;

    void test();
    void browse();
    // "元に戻す": the default sound back in place.
    void restoreDefaultSound();
    // Sets the device line and enables the sound controls when there is a device.
    void checkDevice();
    void showCredits();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    shell::SoundPage m_page;
    platform::ISoundPlayer *m_sound;
    platform::IFileChooser *m_files;
    platform::IMessageBoxes *m_boxes;
};

} // namespace horlane::alarm
