// Takes the instance lock as the program does, for tests that need several processes.
// Usage: lock_probe LOCKFILE [--child]; LOCKFILE "-" is the program's own choice, printed
// after the answer.
// Waits for a line on stdin (so several probes can try at one instant), tries the lock and
// prints "held" or "refused". With --child, a holder then starts a detached `sleep 60` that
// outlives it and prints "child PID". Holds the lock until stdin closes.
#include "platform/LockFileInstanceLock.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Horlane"));
    if (argc < 2)
        return 2;
    std::string line;
    std::getline(std::cin, line);
    const std::string given = argv[1];
    const QString path = given == "-" ? horlane::platform::LockFileInstanceLock::defaultLockPath()
                                      : QString::fromLocal8Bit(argv[1]);
    horlane::platform::LockFileInstanceLock lock(path);
    const bool held = !lock.anotherCopyRuns();
    std::printf("%s\n", held ? "held" : "refused");
    if (given == "-")
        std::printf("%s\n", qPrintable(path));
    if (held && argc > 2 && std::string(argv[2]) == "--child") {
        qint64 pid = 0;
        if (QProcess::startDetached(QStringLiteral("sleep"), {QStringLiteral("60")}, {}, &pid))
            std::printf("child %lld\n", static_cast<long long>(pid));
    }
    std::fflush(stdout);
    while (std::getline(std::cin, line)) {
    }
    return 0;
}
