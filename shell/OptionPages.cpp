/*
 * Small helpers that the options controllers call on the controls their page structs hold. They
 * read and write the sound path in txtSound and fill the zone list. They also translate a check
 * box's state to and from the stored integers 0, 1 and 2 and make a box stored as partial go back
 * to two states after a click.
 */
#include "OptionPages.h"

#include "Layout.h"
#include "text/FixedText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace horlane::shell {

using text::text;

namespace {
constexpr char16_t kDefaultSoundPath[] = u"C:\\WINDOWS\\MEDIA\\Notify.wav";
}

QString SoundPage::soundPath() const {
    return txtSound->text();
}

void SoundPage::setSoundPath(const QString &path) const {
    txtSound->setText(path);
}

void SoundPage::showDefaultSound() const {
    setSoundPath(text(kDefaultSoundPath));
}

void WorldPage::fillZoneList(const QStringList &entries) const {
    // addItems appends after any existing entries, and index -1 leaves no entry selected.
    cboInternational->hide();
    cboInternational->addItems(entries);
    cboInternational->setCurrentIndex(-1);
    cboInternational->show();
}

bool setCheckState(QCheckBox *box, int state) {
    switch (state) {
    case 0:
        box->setCheckState(Qt::Unchecked);
        return true;
    case 1:
        box->setCheckState(Qt::Checked);
        return true;
    case 2:
        box->setCheckState(Qt::PartiallyChecked);
        return true;
    default:
        return false;
    }
}

// The mapping mirrors setCheckState: 0 is unchecked, 1 is checked and 2 is partial, so storing the
// returned value and loading it back gives the same state.
int checkState(const QCheckBox *box) {
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void keepTwoStatesByHand(QCheckBox *box) {
    // clicked arrives after the box has moved to its next state. Unless that state is partial,
    // tristate is switched off, so later clicks only toggle between checked and unchecked.
    QObject::connect(box, &QCheckBox::clicked, box, [box] {
        if (box->checkState() != Qt::PartiallyChecked)
            box->setTristate(false);
    });
}

} // namespace horlane::shell
