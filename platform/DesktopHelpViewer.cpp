#include "DesktopHelpViewer.h"

#include <QProcess>

#include <memory>

namespace horlane::platform {

DesktopHelpViewer::~DesktopHelpViewer() {
    // Whoever asked is going away too: no answer is delivered any more.
    for (QProcess *p : m_running.findChildren<QProcess *>())
        p->disconnect();
}

void DesktopHelpViewer::open(const QString &path, std::function<void(bool opened)> done) {
    auto *process = new QProcess(&m_running);
    // Its messages say why nothing opened; they belong on our error output.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardInputFile(QProcess::nullDevice());

    auto answer = std::make_shared<std::function<void(bool)>>(std::move(done));
    const auto finish = [process, answer](bool opened) {
        process->deleteLater();
        if (*answer) {
            const auto call = std::move(*answer);
            *answer = nullptr;
            call(opened);
        }
    };
    // Exit status 0 means a viewer has the file; 3 is "no method available".
    QObject::connect(process, &QProcess::finished, process,
                     [finish](int code, QProcess::ExitStatus status) {
                         finish(status == QProcess::NormalExit && code == 0);
                     });
    // Queued: a missing xdg-open is reported inside start(), and the answer must come later.
    QObject::connect(
        process, &QProcess::errorOccurred, process,
        [finish](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart)
                finish(false);
        },
        Qt::QueuedConnection);
    process->start(QStringLiteral("xdg-open"), {path});
}

} // namespace horlane::platform
