#include "ClockController.h"

#include "WorldZones.h"

#include "platform/WakeScheduler.h"
#include "shell/FrmMain.h"
#include "shell/FrmOption.h"
#include "shell/Layout.h"
#include "shell/TextFit.h"
#include "text/NumberText.h"

namespace horlane::clock {

namespace {
constexpr char16_t kUnknownZone[] = u"エラーの発生:プログラムは強制終了されます (例外00002)";
constexpr char16_t kUnknownZoneTitle[] = u"エラー:予期されていない動作";
} // namespace

ClockController::ClockController(shell::FrmMain *main, shell::FrmOption *option,
                                 platform::IClock *clock, platform::IClockChanges *clockChanges,
                                 platform::IMessageBoxes *boxes, QObject *parent)
    : QObject(parent), m_main(main), m_option(option), m_clock(clock), m_boxes(boxes) {
    QStringList entries;
    for (const WorldZone &z : worldZones())
        entries << z.entry;
    m_option->fillZoneList(entries);

    connect(m_main->tmrDateTime, &QTimer::timeout, this, &ClockController::tick);
    m_main->tmrDateTime->start();
    // The clock wakes when its text changes, and at once when the wall clock is set. It is
    // due at the change itself: a precise timer counts from its start, after the clock was
    // read to the whole ms below, so it comes at the change or a little after. Should it come
    // early all the same (the wall clock slewed), the tick finds the same texts and sleeps
    // the remainder.
    m_wake = new platform::WakeScheduler(m_main->tmrDateTime, clockChanges, this,
                                         std::chrono::milliseconds{0});
    connect(m_wake, &platform::WakeScheduler::clockMoved, this, &ClockController::tick);
    // A new zone shows at once, not at the next change of the shown minute.
    if (clockChanges)
        connect(clockChanges, &platform::IClockChanges::zoneChanged, this, &ClockController::tick);

    connect(m_option->chkSecShow, &QCheckBox::clicked, this, [this] {
        m_showSeconds = m_option->chkSecShow->checkState() == Qt::Checked ? QStringLiteral("1")
                                                                          : QStringLiteral("0");
        tick();
    });
    // The next tick may be a minute away: switches show at once.
    connect(m_option->chkDLS, &QCheckBox::stateChanged, this, &ClockController::tick);
    connect(m_option->cboInternational, &QComboBox::activated, this,
            [this](int) { chooseZone(m_option->cboInternational->currentText()); });
    shell::keepTwoStatesByHand(m_option->chkSecShow);
    shell::keepTwoStatesByHand(m_option->chkDLS);
}

bool ClockController::restore(const ClockLineSettings &s) {
    m_showSeconds = s.showSeconds;
    const auto secondsFlag = text::parseIntegerText(s.showSeconds, 0, 255);
    bool whole = shell::setCheckState(m_option->chkSecShow, int(secondsFlag.value_or(0)));
    whole &= shell::setCheckState(m_option->chkDLS, s.summer);
    m_main->lblWhereElse->setText(s.worldLabel);
    shell::fitLabelToText(m_main->lblWhereElse);
    m_option->lblAddHour->setText(s.hourOffset);
    m_option->lblAddMinute->setText(s.minuteOffset);
    m_option->chkDLS->setEnabled(s.dlsAllowed);
    return whole;
}

void ClockController::setFirstRunValues() {
    m_showSeconds = QStringLiteral("0");
    m_option->chkSecShow->setCheckState(Qt::Unchecked);
    m_option->lblAddHour->setText(QStringLiteral("0"));
    m_option->lblAddMinute->setText(QStringLiteral("0"));
}

ClockLineSettings ClockController::collect() const {
    ClockLineSettings s;
    s.showSeconds = m_showSeconds;
    s.summer = shell::checkState(m_option->chkDLS);
    s.worldLabel = m_main->lblWhereElse->text();
    s.hourOffset = m_option->lblAddHour->text();
    s.minuteOffset = m_option->lblAddMinute->text();
    s.dlsAllowed = m_option->chkDLS->isEnabled();
    return s;
}

void ClockController::tick() {
    const platform::ClockReading now = m_clock->read();
    TickInput in;
    in.localNow = DateTime::fromSeconds(now.local);
    in.utcNow = DateTime::fromSeconds(now.utc);
    in.showSeconds = m_showSeconds;
    in.hourOffset = m_option->lblAddHour->text();
    in.minuteOffset = m_option->lblAddMinute->text();
    in.dlsState = shell::checkState(m_option->chkDLS);
    in.dlsEnabled = m_option->chkDLS->isEnabled();
    if (in != m_shown) {
        const TickTexts out = computeTick(in);
        if (m_main->lblDateShow->text() != out.local)
            m_main->lblDateShow->setText(out.local);
        if (m_main->lblDateWorld->text() != out.world)
            m_main->lblDateWorld->setText(out.world);
        m_shown = in;
    }
    m_wake->wakeIn(untilTextChanges(in, now.intoSecond));
}

void ClockController::chooseZone(const QString &entryText) {
    const ZoneChoice c = clock::chooseZone(entryText, m_main->heightTwips());
    if (c.newHeight)
        m_main->setHeightTwips(*c.newHeight);
    switch (c.kind) {
    case ZoneChoice::Kind::Zone:
        m_main->lblWhereElse->setText(c.zone->label);
        shell::fitLabelToText(m_main->lblWhereElse);
        m_option->lblAddHour->setText(QString::number(c.zone->hourOffset));
        m_option->lblAddMinute->setText(QString::number(c.zone->minuteOffset));
        m_option->chkDLS->setEnabled(c.dlsAllowed);
        break;
    case ZoneChoice::Kind::None:
        m_option->chkDLS->setEnabled(false);
        break;
    case ZoneChoice::Kind::Unknown:
        m_boxes->show(m_option, shell::text(kUnknownZone), shell::text(kUnknownZoneTitle),
                      platform::BoxIcon::None, platform::BoxButtons::Ok);
        emit unknownZone();
        break;
    }
    tick();
}

} // namespace horlane::clock
