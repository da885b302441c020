#include "SoundTab.h"

#include "shell/FrmOption.h"
#include "text/FixedText.h"

#include <QDir>
#include <QEvent>
#include <QKeyEvent>

namespace horlane::alarm {

using text::text;

namespace {
constexpr char16_t kDevicePresent[] = u"・サウンドカードが装備されています";
constexpr char16_t kDeviceMissing[] = u"・サウンドカードが装備されていません";
constexpr char16_t kCreditsTitle[] = u"イースターエッグ";
constexpr char16_t kCreditsText[] = u"【イースターエッグ】\r\n"
                                    u"\r\n"
                                    u"CTRL + 1 : 06042000\r\n"
                                    u"\r\n"
                                    u"Horlane は Horlane 開発チームが作りました。";

// Ctrl and the 1 of the main keyboard, nothing else held: the keypad's 1 carries its own
// modifier, and Shift+1 is another key.
bool isCreditsKey(const QKeyEvent *e) {
    return e->key() == Qt::Key_1 && e->modifiers() == Qt::ControlModifier;
}
} // namespace

SoundTab::SoundTab(shell::FrmOption *form, platform::ISoundPlayer *sound,
                   platform::IFileChooser *files, platform::IMessageBoxes *boxes, QObject *parent)
    : QObject(parent), m_form(form), m_sound(sound), m_files(files), m_boxes(boxes) {
    connect(form->cmdSoundTest, &QPushButton::clicked, this, &SoundTab::test);
    connect(form->cmdSoundChange, &QPushButton::clicked, this, &SoundTab::browse);
    connect(form->cmdSoundChangeNormal, &QPushButton::clicked, this, &SoundTab::restore);
    // Asking for devices starts the sound system, which the clock's start must not wait for:
    // the line is filled in whenever the tab comes into view, so it is right when seen.
    form->soundPage->installEventFilter(this);
    form->cmdSoundChangeNormal->installEventFilter(this);
}

bool SoundTab::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_form->soundPage && event->type() == QEvent::Show)
        checkDevice();
    if (watched == m_form->cmdSoundChangeNormal && event->type() == QEvent::KeyPress &&
        isCreditsKey(static_cast<QKeyEvent *>(event))) {
        showCredits();
        return true;
    }
    return false;
}

void SoundTab::showCredits() {
    m_boxes->show(m_form, text(kCreditsText), text(kCreditsTitle), platform::BoxIcon::None,
                  platform::BoxButtons::Ok);
}

void SoundTab::checkDevice() {
    const bool present = m_sound->hasOutputDevice();
    m_form->lblSoundChk->setText(text(present ? kDevicePresent : kDeviceMissing));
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
    m_form->txtSound->setText(text(shell::kDefaultSoundPath));
}

} // namespace horlane::alarm
