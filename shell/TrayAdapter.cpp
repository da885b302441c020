/*
 * Keeps one notification-area icon that the adapter owns: add creates it, and remove or the
 * destructor destroys it. Each Qt activation is sent out as one or more numeric codes through
 * iconCode. Availability comes from the probe when one is set, and from Qt's own check otherwise.
 */
#include "TrayAdapter.h"

namespace horlane::shell {

TrayAdapter::TrayAdapter(QObject *parent) : QObject(parent) {}

TrayAdapter::~TrayAdapter() {
    remove();
}

void TrayAdapter::add(const QIcon &icon, const QString &tip) {
    // A second add while an icon exists does nothing, so the first icon and its tip stay.
    if (m_icon)
        return;
    m_icon = new QSystemTrayIcon(icon, this);
    m_icon->setObjectName(QStringLiteral("trayIcon"));
    m_icon->setToolTip(tip);
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](auto reason) {
        for (int code : codesFor(reason))
            emit iconCode(code);
    });
    m_icon->show();
}

void TrayAdapter::remove() {
    // Hiding first takes the icon off the panel at once, so no ghost stays behind.
    if (m_icon) {
        m_icon->hide();
        delete m_icon;
        m_icon = nullptr;
    }
}

bool TrayAdapter::isAdded() const {
    return m_icon != nullptr;
}

bool TrayAdapter::isAreaAvailable() const {
    return m_probe ? m_probe() : QSystemTrayIcon::isSystemTrayAvailable();
}

QList<int> TrayAdapter::codesFor(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return {trayCode::kLeftUp};
    case QSystemTrayIcon::DoubleClick:
        return {trayCode::kLeftDoubleClick};
    case QSystemTrayIcon::Context:
        // A context activation sends two codes in a row, down then up: 516, then 517.
        return {trayCode::kRightDown, trayCode::kRightUp};
    default:
        return {};
    }
}

} // namespace horlane::shell
