#pragma once

#include <QObject>

class QSocketNotifier;

namespace horlane::platform {

// Turns SIGTERM, SIGHUP and SIGINT into a Qt signal on the event loop, where saving is safe.
class SignalBridge : public QObject {
    Q_OBJECT
public:
    explicit SignalBridge(QObject *parent = nullptr);
    ~SignalBridge() override;

signals:
    void endRequested(int signalNumber);

private:
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace horlane::platform
