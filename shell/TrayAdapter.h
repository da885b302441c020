#pragma once

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>

#include <functional>

namespace horlane::shell {

// Mouse codes on the notification-area icon, as the clock's icon handler knows them.
namespace trayCode {
inline constexpr int kLeftUp = 514;
inline constexpr int kLeftDoubleClick = 515;
inline constexpr int kRightDown = 516;
inline constexpr int kRightUp = 517;
} // namespace trayCode

// The notification-area icon. Turns Qt's activations into the icon codes; the menu is
// popped up by whoever handles the codes, so Qt's own context menu is not used.
class TrayAdapter : public QObject {
    Q_OBJECT
public:
    explicit TrayAdapter(QObject *parent = nullptr);
    ~TrayAdapter() override;

    void add(const QIcon &icon, const QString &tip);
    void remove();
    bool isAdded() const;

    // Whether the desktop has a notification area right now. Tests replace the probe.
    bool isAreaAvailable() const;
    void setAvailabilityProbe(std::function<bool()> probe) { m_probe = std::move(probe); }

    // Maps one Qt activation to the codes it stands for, in order.
    static QList<int> codesFor(QSystemTrayIcon::ActivationReason reason);

signals:
    void iconCode(int code);

private:
    QSystemTrayIcon *m_icon = nullptr;
    std::function<bool()> m_probe;
};

} // namespace horlane::shell
