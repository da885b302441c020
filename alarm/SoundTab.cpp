#include "SoundTab.h"

#include "text/FixedText.h"

#include <QDir>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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

SoundTab::SoundTab(const shell::SoundPage &page, platform::ISoundPlayer *sound,
                   platform::IFileChooser *files, platform::IMessageBoxes *boxes, QObject *parent)
    : QObject(parent), m_page(page), m_sound(sound), m_files(files), m_boxes(boxes) {
    connect(page.cmdSoundTest, &QPushButton::clicked, this, &SoundTab::test);
    connect(page.cmdSoundChange, &QPushButton::clicked, this, &SoundTab::browse);
    connect(page.cmdSoundChangeNormal, &QPushButton::clicked, this, &SoundTab::restoreDefaultSound);
    // Asking for devices starts the sound system, which the clock's start must not wait for:
    // the line is filled in whenever the tab comes into view, so it is right when seen.
    page.page->installEventFilter(this);
    page.cmdSoundChangeNormal->installEventFilter(this);
}

bool SoundTab::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_page.page && event->type() == QEvent::Show)
        checkDevice();
    if (watched == m_page.cmdSoundChangeNormal && event->type() == QEvent::KeyPress &&
        isCreditsKey(static_cast<QKeyEvent *>(event))) {
        showCredits();
        return true;
    }
    return false;
}

void SoundTab::showCredits() {
    m_boxes->show(m_page.window, text(kCreditsText), text(kCreditsTitle), platform::BoxIcon::None,
                  platform::BoxButtons::Ok);
}

void SoundTab::checkDevice() {
    const bool present = m_sound->hasOutputDevice();
    m_page.lblSoundChk->setText(text(present ? kDevicePresent : kDeviceMissing));
    for (QWidget *w :
         {static_cast<QWidget *>(m_page.txtSound), static_cast<QWidget *>(m_page.cmdSoundChange),
          static_cast<QWidget *>(m_page.cmdSoundChangeNormal),
          static_cast<QWidget *>(m_page.cmdSoundTest)})
        w->setEnabled(present);
}

void SoundTab::restore(const SoundSettings &s) {
    m_page.setSoundPath(s.path);
}

SoundSettings SoundTab::collect() const {
    return {path()};
}

QString SoundTab::path() const {
    return m_page.soundPath();
}

void SoundTab::test() {
    m_sound->play(path());
}

void SoundTab::browse() {
    // Cancel gives "", which empties the path; Restore brings the default back.
    m_page.setSoundPath(m_files->ShowOpenFileDialog(m_page.window, platform::soundFileFilter(),
                                                    QDir::currentPath()));
}

void SoundTab::restoreDefaultSound() {
    m_page.showDefaultSound();
}

} // namespace horlane::alarm
