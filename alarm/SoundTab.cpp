#include "SoundTab.h"

#include "shell/FrmOption.h"

#include <QDir>
#include <QEvent>

namespace horlane::alarm {

namespace {
constexpr char16_t kDevicePresent[] = u"・サウンドカードが装備されています";
constexpr char16_t kDeviceMissing[] = u"・サウンドカードが装備されていません";
} // namespace

SoundTab::SoundTab(shell::FrmOption *form, platform::ISoundPlayer *sound,
                   platform::IFileChooser *files, QObject *parent)
    : QObject(parent), m_form(form), m_sound(sound), m_files(files) {
    connect(form->cmdSoundTest, &QPushButton::clicked, this, &SoundTab::test);
    connect(form->cmdSoundChange, &QPushButton::clicked, this, &SoundTab::browse);
    connect(form->cmdSoundChangeNormal, &QPushButton::clicked, this, &SoundTab::restore);
    // Asking for devices starts the sound system, which the clock's start must not wait for:
    // the line is filled in whenever the tab comes into view, so it is right when seen.
    form->soundPage->installEventFilter(this);
}

bool SoundTab::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_form->soundPage && event->type() == QEvent::Show)
        checkDevice();
    return false;
}

void SoundTab::checkDevice() {
    const bool present = m_sound->hasOutputDevice();
    m_form->lblSoundChk->setText(QString::fromUtf16(present ? kDevicePresent : kDeviceMissing));
    for (QWidget *w :
         {static_cast<QWidget *>(m_form->txtSound), static_cast<QWidget *>(m_form->cmdSoundChange),
          static_cast<QWidget *>(m_form->cmdSoundChangeNormal),
          static_cast<QWidget *>(m_form->cmdSoundTest)})
        w->setEnabled(present);
}

void SoundTab::test() {
    m_sound->play(m_form->txtSound->text());
}

void SoundTab::browse() {
    // Cancel gives "", which empties the path; Restore brings the default back.
    m_form->txtSound->setText(
        m_files->ShowOpenFileDialog(m_form, platform::soundFileFilter(), QDir::currentPath()));
}

void SoundTab::restore() {
    m_form->txtSound->setText(QString::fromUtf16(shell::kDefaultSoundPath));
}

} // namespace horlane::alarm
