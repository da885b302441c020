#include "SkinController.h"

#include "clock/WorldZones.h"
#include "platform/IFileChooser.h"
#include "platform/IMessageBoxes.h"
#include "platform/PictureFile.h"
#include "platform/Twips.h"
#include "shell/FrmMain.h"
#include "shell/FrmSkin1.h"
#include "shell/Layout.h"
#include "text/FixedText.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

namespace horlane::skin {

using platform::BoxButtons;
using platform::BoxIcon;
using platform::kAppTitle;
using text::text;

namespace {
constexpr char16_t kNoName[] = u"スキン名が指定されていません";
constexpr char16_t kTooMany[] = u"スキンは10個までしか設定できません";
constexpr char16_t kUnreadable[] =
    u"スキンの画像を読み込めませんでした。\r\nファイルが見つからないか、画像として読めません。"
    u"\r\n\r\n%1";
constexpr char16_t kTooLarge[] = u"スキンの画像が大きすぎるため読み込めませんでした。\r\n\r\n%1";
} // namespace

SkinController::SkinController(shell::FrmMain *main, const shell::SkinPage &page,
                               platform::IMessageBoxes *boxes, platform::IFileChooser *files,
                               QObject *parent)
    : QObject(parent), m_main(main), m_page(page), m_boxes(boxes), m_files(files) {
    // activated is the user's pick, by mouse or keyboard; filling the list never sends it.
    connect(m_page.cboUI, &QComboBox::activated, this, &SkinController::chooseEntry);
    connect(m_page.cmdDefaultSkin, &QPushButton::clicked, this, &SkinController::noSkin);
    connect(m_page.cmdSkinWizard, &QPushButton::clicked, this, &SkinController::openWizard);
}

SkinController::~SkinController() {
    delete m_wizard.data();
}

shell::FrmSkin1 *SkinController::wizard() const {
    return m_wizard.data();
}

bool SkinController::restore(const SkinSettings &s) {
    const SkinList list = fillFromSettings(s.table);
    m_table = list.table;
    setListNames(list.names);
    return applySaved(s.currentPath);
}

SkinSettings SkinController::collect() const {
    return {m_table, m_currentPath};
}

bool SkinController::applySaved(const QString &path) {
    const bool shown = showSkinPicture(path);
    // Kept even when not shown, so it is saved again and tried at the next start.
    m_currentPath = path;
    return shown;
}

bool SkinController::showSkinPicture(const QString &path) {
    m_lastError = platform::PictureError::None;
    if (path.isEmpty()) {
        m_main->setPicture(QPixmap());
        return true;
    }
    // Only the top-left part of a picture ever shows: the window's width, and its height or
    // the world clock's, whichever is more (the width never changes once started). Picture
    // pixels are logical pixels at every scale factor.
    const QSize area(m_main->width(),
                     std::max(m_main->height(), platform::twipsToPixels(clock::kTallHeight)));
    platform::PictureCorner read = platform::readPictureCorner(path, area);
    if (read.error != platform::PictureError::None) {
        m_lastError = read.error;
        return false;
    }
    // The background is always one picture pixel to one logical pixel.
    read.image.setDevicePixelRatio(1.0);
    m_main->setPicture(QPixmap::fromImage(std::move(read.image)));
    return true;
}

void SkinController::chooseEntry(int index) {
    const std::optional<QString> path = pathForEntry(m_table, index);
    if (!path)
        return;
    // Loaded before anything changes, so a bad file leaves the current skin as it was.
    if (!showSkinPicture(*path)) {
        reportUnreadable(m_page.window, *path);
        return;
    }
    m_currentPath = *path;
}

void SkinController::noSkin() {
    showSkinPicture(QString());
    m_currentPath.clear();
}

void SkinController::openWizard() {
    // A second wizard, or the names appended twice, could let Finish write more than ten slots.
    if (m_wizard) {
        // A window manager may have minimised it; with no task-bar entry this press is the
        // only way back.
        shell::showRestored(m_wizard);
        m_wizard->raise();
        m_wizard->activateWindow();
        return;
    }
    m_wizard = new shell::FrmSkin1;
    m_wizard->setWindowIcon(shell::programIcon());
    shell::FrmSkin1 *w = m_wizard.data();
    connect(w->cmdNext, &QPushButton::clicked, this, &SkinController::next);
    connect(w->cmdBack, &QPushButton::clicked, this, &SkinController::back);
    connect(w->cmdCancel, &QPushButton::clicked, this, &SkinController::closeWizard);
    connect(w->cmdDelete, &QPushButton::clicked, this, &SkinController::deleteSelected);
    connect(w->cmdSkinWhere, &QPushButton::clicked, this, &SkinController::browse);
    emit wizardOpening(w);
    w->show();
    // Each entry remembers its slot: names need not be unique, and Finish keeps the slots of
    // exactly the entries left standing.
    const QStringList names = listNames();
    for (int slot = 0; slot < names.size(); ++slot) {
        auto *item = new QListWidgetItem(names[slot], w->lstSkin);
        item->setData(Qt::UserRole, slot);
    }
}

void SkinController::closeWizard() {
    if (m_wizard)
        m_wizard->close(); // deletes itself
    m_wizard = nullptr;
}

void SkinController::next() {
    shell::FrmSkin1 *w = m_wizard.data();
    if (!w)
        return;
    if (w->cmdNext->text() == text(shell::kWizardFinish)) {
        finish();
        return;
    }
    w->fraSkin1->hide();
    if (w->optSkin_0->isChecked())
        w->fraSkin2_0->show();
    else if (w->optSkin_1->isChecked())
        w->fraSkin2_1->show();
    w->cmdBack->setEnabled(true);
    w->cmdNext->setText(text(shell::kWizardFinish));
}

void SkinController::back() {
    shell::FrmSkin1 *w = m_wizard.data();
    if (!w || (w->fraSkin2_0->isHidden() && w->fraSkin2_1->isHidden()))
        return;
    w->fraSkin2_0->hide();
    w->fraSkin2_1->hide();
    w->fraSkin1->show();
    w->cmdBack->setEnabled(false);
    w->cmdNext->setText(text(shell::kWizardNext));
}

void SkinController::finish() {
    if (m_wizard->optSkin_0->isChecked())
        finishAdding();
    else if (m_wizard->optSkin_1->isChecked())
        finishDeleting();
}

void SkinController::finishAdding() {
    shell::FrmSkin1 *w = m_wizard.data();
    const QString name = w->txtSkinName->text();
    const QString path = w->txtSkinWhere->text();
    SkinList list{m_table, listNames()};
    switch (addSkin(list, name, path)) {
    case AddOutcome::NameEmpty:
        m_boxes->show(w, text(kNoName), text(kAppTitle), BoxIcon::Information, BoxButtons::Ok);
        return;
    case AddOutcome::TableFull:
        m_boxes->show(w, text(kTooMany), text(kAppTitle), BoxIcon::Exclamation, BoxButtons::Ok);
        return;
    case AddOutcome::Added:
        break;
    }
    m_table = list.table;
    appendListName(name);
    // Shown at once, but it becomes current only when picked from the list.
    if (!showSkinPicture(path))
        reportUnreadable(w, path);
    closeWizard();
}

void SkinController::finishDeleting() {
    QList<int> kept;
    for (int i = 0; i < m_wizard->lstSkin->count(); ++i)
        kept << m_wizard->lstSkin->item(i)->data(Qt::UserRole).toInt();
    const SkinList list = rebuildAfterDelete(m_table, kept);
    m_table = list.table;
    // The rebuilt list shows no selection, whatever picture is shown.
    setListNames(list.names);
    closeWizard();
}

void SkinController::deleteSelected() {
    QListWidget *list = m_wizard ? m_wizard->lstSkin : nullptr;
    if (!list || list->selectedItems().isEmpty())
        return;
    delete list->takeItem(list->row(list->selectedItems().constFirst()));
    // Each removal takes a fresh pick: the next name is not selected in its place.
    list->clearSelection();
    list->setCurrentItem(nullptr);
}

void SkinController::browse() {
    QPointer<shell::FrmSkin1> w = m_wizard;
    const QString chosen =
        m_files->ShowOpenFileDialog(w, platform::skinFileFilter(), QDir::currentPath());
    // A cancelled chooser gives "", which empties the field.
    if (w)
        w->txtSkinWhere->setText(chosen);
}

QStringList SkinController::listNames() const {
    QStringList names;
    for (int i = 0; i < m_page.cboUI->count(); ++i)
        names << m_page.cboUI->itemText(i);
    return names;
}

void SkinController::setListNames(const QStringList &names) {
    QComboBox *cbo = m_page.cboUI;
    cbo->setUpdatesEnabled(false);
    cbo->clear();
    cbo->addItems(names);
    cbo->setCurrentIndex(-1);
    cbo->setUpdatesEnabled(true);
}

void SkinController::appendListName(const QString &name) {
    QComboBox *cbo = m_page.cboUI;
    // Adding to an empty list would select the new entry; the user's selection stays.
    const int selected = cbo->currentIndex();
    cbo->setUpdatesEnabled(false);
    cbo->addItem(name);
    cbo->setCurrentIndex(selected);
    cbo->setUpdatesEnabled(true);
}

void SkinController::reportUnreadable(QWidget *owner, const QString &path) {
    const char16_t *message =
        m_lastError == platform::PictureError::TooLarge ? kTooLarge : kUnreadable;
    m_boxes->show(owner, text(message).arg(path), text(kAppTitle), BoxIcon::Exclamation,
                  BoxButtons::Ok);
}

} // namespace horlane::skin
