#include "ClockApp.h"

#include "SettingsCodec.h"

#include "alarm/AlarmController.h"
#include "clock/ClockTick.h"
#include "clock/WorldZones.h"
#include "platform/NumberText.h"
#include "platform/ProfileFile.h"
#include "platform/Twips.h"
#include "platform/WakeScheduler.h"
#include "shell/FrmDialog.h"
#include "shell/FrmMain.h"
#include "shell/FrmOption.h"
#include "shell/Layout.h"
#include "shell/TrayAdapter.h"
#include "skin/SkinController.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

#include <cstdio>

namespace horlane::core {

using platform::BoxButtons;
using platform::BoxIcon;
using platform::kAppTitle;
using shell::setCheckState;

namespace {
constexpr char16_t kSecondCopy[] = u"【二重起動の防止】\r\n\r\nHorlane は既に起動されています。";
constexpr char16_t kUnknownZone[] = u"エラーの発生:プログラムは強制終了されます (例外00002)";
constexpr char16_t kUnknownZoneTitle[] = u"エラー:予期されていない動作";
constexpr char16_t kHelpMissing[] = u"ヘルプファイルが見つかりません。\r\n\r\n%1";
constexpr char16_t kHelpNoViewer[] = u"ヘルプを表示するプログラムが見つかりません。\r\n\r\n%1";
constexpr char kHelpFile[] = "horlane.html";

QString text(const char16_t *s) {
    return QString::fromUtf16(s);
}

} // namespace

ClockApp::ClockApp(Services services, QObject *parent)
    : QObject(parent), m_s(std::move(services)), m_main(std::make_unique<shell::FrmMain>()),
      m_tray(std::make_unique<shell::TrayAdapter>()) {
    if (!m_s.quit)
        m_s.quit = [] { QCoreApplication::quit(); };

    // The options window is created, hidden, before start-up writes into its controls;
    // its own load fills the zone list.
    m_option = std::make_unique<shell::FrmOption>();
    QStringList entries;
    for (const clock::WorldZone &z : clock::worldZones())
        entries << z.entry;
    m_option->fillZoneList(entries);
    // No task-bar button: the notification area is where the program lives.
    m_s.windowManager->keepOffTaskbar(m_main.get());
    m_s.windowManager->keepOffTaskbar(m_option.get());
    m_main->setPlaceReported(m_s.windowManager->placesWindows());

    m_skins =
        std::make_unique<skin::SkinController>(m_main.get(), m_option.get(), m_s.boxes, m_s.files);
    m_alarms = std::make_unique<alarm::AlarmController>(
        m_option.get(),
        alarm::AlarmServices{m_s.clock, m_s.boxes, m_s.sound, m_s.files, m_s.clockChanges});

    connect(m_main->tmrDateTime, &QTimer::timeout, this, &ClockApp::tick);
    m_main->tmrDateTime->start();
    // The clock wakes when its text changes, and at once when the wall clock is set.
    m_wake = new platform::WakeScheduler(m_main->tmrDateTime, m_s.clockChanges, this);
    connect(m_wake, &platform::WakeScheduler::clockMoved, this, &ClockApp::tick);
    // A new zone shows at once, not at the next change of the shown minute.
    if (m_s.clockChanges)
        connect(m_s.clockChanges, &platform::IClockChanges::zoneChanged, this, &ClockApp::tick);

    connect(m_main->mnuOptionItem, &QAction::triggered, this, [this] {
        shell::showRestored(m_option.get());
        m_option->raise();
        m_option->activateWindow();
    });
    connect(m_main->mnuHelpItem, &QAction::triggered, this, [this] { showHelp(m_main.get()); });
    connect(m_main->mnuOpenItem, &QAction::triggered, this, [this] {
        shell::showRestored(m_main.get());
        m_closeItemWanted = true;
        updateTrayItems();
    });
    connect(m_main->mnuCloseItem, &QAction::triggered, this, [this] {
        // The notification area may have gone since the item was last offered (Ctrl+C needs
        // no menu): without its icon a hidden clock could never come back.
        if (m_tray->isAreaAvailable())
            m_main->hide();
        else
            updateTrayItems();
    });
    connect(m_main->mnuExitItem, &QAction::triggered, this, &ClockApp::exit);
    connect(m_main->mnuSet, &QMenu::aboutToShow, this, &ClockApp::updateTrayItems);

    connect(m_option->chkSecShow, &QCheckBox::clicked, this, [this] {
        m_showSeconds = m_option->chkSecShow->checkState() == Qt::Checked ? QStringLiteral("1")
                                                                          : QStringLiteral("0");
        tick();
    });
    // The next tick may be a minute away: switches show at once.
    connect(m_option->chkDLS, &QCheckBox::stateChanged, this, &ClockApp::tick);
    connect(m_option->chkTopMost, &QCheckBox::clicked, this, &ClockApp::applyTopMost);
    connect(m_option->cboInternational, &QComboBox::activated, this,
            [this](int) { chooseZone(m_option->cboInternational->currentText()); });
    // The check boxes only ever go between checked and unchecked by hand.
    for (QCheckBox *box : {m_option->chkTopMost, m_option->chkSecShow, m_option->chkDLS}) {
        connect(box, &QCheckBox::clicked, box, [box] {
            if (box->checkState() != Qt::PartiallyChecked)
                box->setTristate(false);
        });
    }

    connect(m_tray.get(), &shell::TrayAdapter::iconCode, this, &ClockApp::handleIconCode);
    tick();
}

ClockApp::~ClockApp() {
    if (m_dialog)
        delete m_dialog.data();
}

const SkinTable &ClockApp::skinTable() const {
    return m_skins->table();
}

const QString &ClockApp::currentSkinPath() const {
    return m_skins->currentPath();
}

QRect ClockApp::screenRect() const {
    if (m_s.screen)
        return m_s.screen();
    if (QScreen *s = QGuiApplication::primaryScreen())
        return s->geometry();
    return QRect(0, 0, 800, 600);
}

ClockApp::StartResult ClockApp::start() {
    if (m_dialog)
        delete m_dialog.data();
    m_settingsLoaded = true;

    // Probe: only whether the file opens matters.
    {
        QFile probe(m_s.settingsPath);
        if (!probe.open(QIODevice::ReadOnly))
            recovery();
    }

    if (m_settingsLoaded)
        restoreSettings();
    else
        setFirstRunValues();

    if (m_s.lock->anotherCopyRuns()) {
        m_s.boxes->show(nullptr, text(kSecondCopy), text(kAppTitle), BoxIcon::Exclamation,
                        BoxButtons::Ok);
        // Ends at once: nothing is saved, and the icon was never added.
        if (m_dialog)
            delete m_dialog.data();
        return StartResult::Refused;
    }

    // The window manager's close is refused in the clock window itself.
    applyTopMost();

    // Show the restored state at once rather than at the first timer tick.
    tick();
    if (m_settingsLoaded)
        m_main->show();
    // Pictures wait until the clock is on the screen: reading the first one costs more than
    // building every window. The icon in the notification area comes with them.
    QTimer::singleShot(0, this, &ClockApp::addIcons);
    return StartResult::Running;
}

void ClockApp::addIcons() {
    if (m_exiting)
        return;
    const QIcon icon = shell::programIcon();
    m_main->setWindowIcon(icon);
    m_option->setWindowIcon(icon);
    m_tray->add(icon, text(kAppTitle));
    updateTrayItems();
}

void ClockApp::restoreSettings() {
    platform::ProfileDocument doc;
    if (!platform::loadProfile(m_s.settingsPath, &doc)) {
        recovery();
        return;
    }
    const LoadResult loaded = LoadSettings(doc);
    for (qsizetype i = 0; i < loaded.failedKeys.size(); ++i)
        recovery();
    const ClockSettings &s = loaded.settings;

    m_skins->fillFromSettings(s.skins);

    m_main->setTopTwips(s.top);
    m_main->setLeftTwips(s.left);
    m_main->setHeightTwips(s.height);
    m_main->setWidthTwips(s.width);

    if (!setCheckState(m_option->chkTopMost, s.topMost))
        recovery();
    if (!m_skins->applySaved(s.skinPath))
        recovery();
    m_showSeconds = s.showSeconds;
    const auto secondsFlag = platform::parseIntegerText(s.showSeconds, 0, 255);
    if (!setCheckState(m_option->chkSecShow, int(secondsFlag.value_or(0))))
        recovery();

    if (s.alarmCount >= 1 && s.alarmCount <= kMaxAlarms) {
        QList<std::pair<QString, QString>> saved;
        for (int k = 0; k < s.alarmCount; ++k)
            saved.append({s.alarms[k].time, s.alarms[k].message});
        m_alarms->restore(saved);
    }
    m_option->txtSound->setText(s.soundPath);
    if (!setCheckState(m_option->chkDLS, s.summer))
        recovery();
    m_main->lblWhereElse->setText(s.worldLabel);
    m_option->lblAddHour->setText(s.hourOffset);
    m_option->lblAddMinute->setText(s.minuteOffset);
    m_option->chkDLS->setEnabled(s.dlsAllowed);
}

void ClockApp::setFirstRunValues() {
    using platform::pixelsToTwips;
    using platform::twipsToPixels;
    m_main->setHeightTwips(clock::kShortHeight);
    m_main->setWidthTwips(2700);
    const QRect screen = screenRect();
    const int screenW = pixelsToTwips(screen.width());
    const int screenH = pixelsToTwips(screen.height());
    m_main->setTopTwips(pixelsToTwips(screen.y()) + (screenH - m_main->heightTwips()) / 2);
    m_main->setLeftTwips(pixelsToTwips(screen.x()) + (screenW - m_main->widthTwips()) / 2);
    const QSize opt = m_option->size();
    m_option->move(screen.x() + twipsToPixels((screenW - pixelsToTwips(opt.width())) / 2.0),
                   screen.y() + twipsToPixels((screenH - pixelsToTwips(opt.height())) / 2.0));

    m_showSeconds = QStringLiteral("0");
    m_option->chkTopMost->setCheckState(Qt::Unchecked);
    m_option->chkSecShow->setCheckState(Qt::Unchecked);
    m_option->txtSound->setText(QString::fromUtf16(shell::kDefaultSoundPath));
    m_option->lblAddHour->setText(QStringLiteral("0"));
    m_option->lblAddMinute->setText(QStringLiteral("0"));
}

void ClockApp::recovery() {
    m_settingsLoaded = false;
    m_main->hide();
    if (!m_dialog) {
        m_dialog = new shell::FrmDialog;
        m_s.windowManager->keepOffTaskbar(m_dialog.data());
        connect(m_dialog.data(), &shell::FrmDialog::okClicked, this, &ClockApp::welcomeOk);
        connect(m_dialog.data(), &shell::FrmDialog::closing, this, &ClockApp::showClockWindow);
    }
    m_dialog->show();
}

void ClockApp::welcomeOk() {
    if (!m_dialog)
        return;
    if (m_dialog->chkHelp->checkState() == Qt::Checked)
        showHelp(m_dialog.data());
    m_dialog->close();
    showClockWindow();
}

void ClockApp::showClockWindow() {
    if (!m_exiting)
        shell::showRestored(m_main.get());
}

void ClockApp::applyTopMost() {
    m_s.windowManager->setKeptAbove(m_main.get(),
                                    m_option->chkTopMost->checkState() == Qt::Checked);
}

void ClockApp::tick() {
    const platform::ClockReading now = m_s.clock->read();
    clock::TickInput in;
    in.localNow = clock::DateTime::fromSeconds(now.local);
    in.utcNow = clock::DateTime::fromSeconds(now.utc);
    in.showSeconds = m_showSeconds;
    in.hourOffset = m_option->lblAddHour->text();
    in.minuteOffset = m_option->lblAddMinute->text();
    in.dlsState = shell::checkState(m_option->chkDLS);
    in.dlsEnabled = m_option->chkDLS->isEnabled();
    if (in != m_shown) {
        const clock::TickTexts out = clock::computeTick(in);
        if (m_main->lblDateShow->text() != out.local)
            m_main->lblDateShow->setText(out.local);
        if (m_main->lblDateWorld->text() != out.world)
            m_main->lblDateWorld->setText(out.world);
        m_shown = in;
    }
    m_wake->wakeIn(clock::untilTextChanges(in, now.intoSecond));
}

void ClockApp::chooseZone(const QString &entryText) {
    const clock::ZoneChoice c = clock::chooseZone(entryText, m_main->heightTwips());
    if (c.newHeight)
        m_main->setHeightTwips(*c.newHeight);
    switch (c.kind) {
    case clock::ZoneChoice::Kind::Zone:
        m_main->lblWhereElse->setText(c.zone->label);
        m_option->lblAddHour->setText(QString::number(c.zone->hourOffset));
        m_option->lblAddMinute->setText(QString::number(c.zone->minuteOffset));
        m_option->chkDLS->setEnabled(c.dlsAllowed);
        break;
    case clock::ZoneChoice::Kind::None:
        m_option->chkDLS->setEnabled(false);
        break;
    case clock::ZoneChoice::Kind::Unknown:
        m_s.boxes->show(m_option.get(), text(kUnknownZone), text(kUnknownZoneTitle), BoxIcon::None,
                        BoxButtons::Ok);
        exit();
        break;
    }
    tick();
}

void ClockApp::handleIconCode(int code) {
    using namespace shell::trayCode;
    switch (code) {
    case kLeftUp:
        shell::showRestored(m_main.get());
        m_closeItemWanted = true;
        break;
    case kRightDown:
        m_main->raise();
        m_main->activateWindow();
        QCoreApplication::processEvents();
        break;
    case kRightUp:
        m_closeItemWanted = m_main->isVisible();
        updateTrayItems();
        m_main->popupMenu(QCursor::pos());
        break;
    default:
        break;
    }
    updateTrayItems();
}

void ClockApp::updateTrayItems() {
    // With no notification area, hiding would strand the window: don't offer it.
    const bool area = m_tray->isAreaAvailable();
    m_main->mnuCloseItem->setVisible(m_closeItemWanted && area);
    m_main->mnuOpenItem->setVisible(!m_closeItemWanted);
}

void ClockApp::showHelp(QWidget *owner) {
    const QString path = m_s.dataDirectory + QLatin1String(kHelpFile);
    if (!QFile::exists(path)) {
        m_s.boxes->show(owner, text(kHelpMissing).arg(path), text(kAppTitle), BoxIcon::Exclamation,
                        BoxButtons::Ok);
        return;
    }
    // The answer comes while the clock goes on; by then the welcome dialog that asked may
    // have closed, and the program may be ending.
    m_s.help->open(path, [self = QPointer<ClockApp>(this), asker = QPointer<QWidget>(owner),
                          path](bool opened) {
        if (opened || !self || self->m_exiting)
            return;
        QWidget *boxOwner = asker && asker->isVisible() ? asker.data() : self->m_main.get();
        self->m_s.boxes->show(boxOwner, text(kHelpNoViewer).arg(path), text(kAppTitle),
                              BoxIcon::Exclamation, BoxButtons::Ok);
    });
}

ClockSettings ClockApp::collectSettings() const {
    ClockSettings s;
    s.top = m_main->topTwips();
    s.left = m_main->leftTwips();
    s.height = m_main->heightTwips();
    s.width = m_main->widthTwips();
    s.topMost = shell::checkState(m_option->chkTopMost);
    s.skinPath = m_skins->currentPath();
    s.showSeconds = m_showSeconds;
    s.skins = m_skins->table();
    const int rows = m_option->lswAlarm->topLevelItemCount();
    s.alarmCount = std::min(rows, kMaxAlarms);
    for (int k = 0; k < s.alarmCount; ++k) {
        const QTreeWidgetItem *row = m_option->lswAlarm->topLevelItem(k);
        s.alarms[k] = {row->text(0), row->text(1)};
    }
    s.soundPath = m_option->txtSound->text();
    s.summer = shell::checkState(m_option->chkDLS);
    s.worldLabel = m_main->lblWhereElse->text();
    s.hourOffset = m_option->lblAddHour->text();
    s.minuteOffset = m_option->lblAddMinute->text();
    s.dlsAllowed = m_option->chkDLS->isEnabled();
    return s;
}

bool ClockApp::saveSettings() {
    platform::ProfileDocument doc;
    // Lines we don't write (comments, other keys, alarms beyond the count) must survive.
    platform::loadProfile(m_s.settingsPath, &doc);
    SaveSettings(collectSettings(), doc);
    QString error;
    QString note;
    if (!platform::saveProfileAtomically(m_s.settingsPath, doc, &error, &note)) {
        std::fprintf(stderr, "horlane: settings not saved to %s: %s\n",
                     qUtf8Printable(m_s.settingsPath), qUtf8Printable(error));
        return false;
    }
    if (!note.isEmpty())
        std::fprintf(stderr, "horlane: %s\n", qUtf8Printable(note));
    return true;
}

void ClockApp::exit() {
    if (m_exiting)
        return;
    m_exiting = true;
    saveSettings();
    m_main->tmrDateTime->stop();
    m_main->allowClose();
    m_main->close();
    m_option->close();
    m_skins->closeWizard();
    if (m_dialog)
        m_dialog->hide();
    m_tray->remove();
    m_s.quit();
}

} // namespace horlane::core
