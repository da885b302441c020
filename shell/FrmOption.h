#pragma once

#include "OptionPages.h"

#include <QWidget>

class QTabWidget;

namespace horlane::shell {

class TabPage;

// The options window. Several of its controls hold live settings for the whole run,
// so it exists from start-up to exit and closing only hides it. Its controls are its own:
// each controller is handed the page it owns.
class FrmOption : public QWidget {
    Q_OBJECT
public:
    explicit FrmOption(QWidget *parent = nullptr);

    const BasicPage &basicPage() const { return m_basic; }
    const SkinPage &skinPage() const { return m_skin; }
    const AlarmPage &alarmPage() const { return m_alarm; }
    const SoundPage &soundPage() const { return m_sound; }
    const WorldPage &worldPage() const { return m_world; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void buildBasicTab(TabPage *page);
    void buildAlarmTab(TabPage *page);
    void buildSoundTab(TabPage *page);
    void buildWorldTab(TabPage *page);

    QTabWidget *SSTab1;
    BasicPage m_basic;
    SkinPage m_skin;
    AlarmPage m_alarm;
    SoundPage m_sound;
    WorldPage m_world;
    bool m_dressed = false; // the looks applied at the first showing
};

} // namespace horlane::shell
