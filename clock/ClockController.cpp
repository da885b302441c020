#include "ClockController.h"

#include "WorldZones.h"

#include "platform/WakeScheduler.h"
#include "shell/FrmMain.h"
#include "shell/TextFit.h"
#include "text/FixedText.h"
#include "text/NumberText.h"

#include <QCheckBox>
#include <QComboBox>

namespace horlane::clock {

namespace {
constexpr char16_t kUnknownZone[] = u"エラーの発生:プログラムは強制終了されます (例外00002)";
constexpr char16_t kUnknownZoneTitle[] = u"エラー:予期されていない動作";
} // namespace

ClockController::ClockController(shell::FrmMain *main, const shell::BasicPage &basic,
                                 const shell::WorldPage &world, platform::IClock *clock,
                                 platform::IClockChanges *clockChanges,
                                 platform::IMessageBoxes *boxes, QObject *parent)
    : QObject(parent), m_main(main), m_secShow(basic.chkSecShow), m_world(world), m_clock(clock),
      m_boxes(boxes) {
    QStringList entries;
    for (const WorldZone &z : worldZones())
        entries << z.entry;
    m_world.fillZoneList(entries);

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

    connect(m_secShow, &QCheckBox::clicked, this, [this] {
        m_showSeconds =
            m_secShow->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
        tick();
    });
    // The next tick may be a minute away: switches show at once.
    connect(m_world.chkDLS, &QCheckBox::stateChanged, this, &ClockController::tick);
    connect(m_world.cboInternational, &QComboBox::activated, this,
            [this](int) { chooseZone(m_world.cboInternational->currentText()); });
    shell::keepTwoStatesByHand(m_secShow);
    shell::keepTwoStatesByHand(m_world.chkDLS);
}

bool ClockController::restore(const ClockLineSettings &s) {
    m_showSeconds = s.showSeconds;
    const auto secondsFlag = text::parseIntegerText(s.showSeconds, 0, 255);
    bool whole = shell::setCheckState(m_secShow, int(secondsFlag.value_or(0)));
    whole &= shell::setCheckState(m_world.chkDLS, s.summer);
    m_main->lblWhereElse->setText(s.worldLabel);
    shell::fitLabelToText(m_main->lblWhereElse);
    m_world.lblAddHour->setText(s.hourOffset);
    m_world.lblAddMinute->setText(s.minuteOffset);
    m_world.chkDLS->setEnabled(s.dlsAllowed);
    return whole;
}

void ClockController::setFirstRunValues() {
    m_showSeconds = QStringLiteral("0");
    m_secShow->setCheckState(Qt::Unchecked);
    m_world.lblAddHour->setText(QStringLiteral("0"));
    m_world.lblAddMinute->setText(QStringLiteral("0"));
}

ClockLineSettings ClockController::collect() const {
    ClockLineSettings s;
    s.showSeconds = m_showSeconds;
    s.summer = shell::checkState(m_world.chkDLS);
    s.worldLabel = m_main->lblWhereElse->text();
    s.hourOffset = m_world.lblAddHour->text();
    s.minuteOffset = m_world.lblAddMinute->text();
    s.dlsAllowed = m_world.chkDLS->isEnabled();
    return s;
}

void ClockController::tick() {
    const platform::ClockReading now = m_clock->read();
    TickInput in;
    in.localNow = DateTime::fromSeconds(now.local);
    in.utcNow = DateTime::fromSeconds(now.utc);
    in.showSeconds = m_showSeconds;
    in.hourOffset = m_world.lblAddHour->text();
    in.minuteOffset = m_world.lblAddMinute->text();
    in.dlsState = shell::checkState(m_world.chkDLS);
    in.dlsEnabled = m_world.chkDLS->isEnabled();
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

void ClockController::stop() {
    m_main->tmrDateTime->stop();
}

void ClockController::chooseZone(const QString &entryText) {
    const ZoneChoice c = clock::chooseZone(entryText, m_main->heightTwips());
    if (c.newHeight)
        m_main->setHeightTwips(*c.newHeight);
    switch (c.kind) {
    case ZoneChoice::Kind::Zone:
        m_main->lblWhereElse->setText(c.zone->label);
        shell::fitLabelToText(m_main->lblWhereElse);
        m_world.lblAddHour->setText(QString::number(c.zone->hourOffset));
        m_world.lblAddMinute->setText(QString::number(c.zone->minuteOffset));
        m_world.chkDLS->setEnabled(c.dlsAllowed);
        break;
    case ZoneChoice::Kind::None:
        m_world.chkDLS->setEnabled(false);
        break;
    case ZoneChoice::Kind::Unknown:
        m_boxes->show(m_world.window, text::text(kUnknownZone), text::text(kUnknownZoneTitle),
                      platform::BoxIcon::None, platform::BoxButtons::Ok);
        emit unknownZone();
        break;
    }
    tick();
}

} // namespace horlane::clock
