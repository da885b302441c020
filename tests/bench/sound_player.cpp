// The sound module as the program drives it, for the memory benchmark
// (tests/bench/sound_memory_bench.sh): loads it, asks for the device, then plays what it is
// told on standard input, one line each: "play <path>", or "quit".
#include "platform/LazySoundPlayer.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <string>

#include <unistd.h>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <sound module without suffix> <chime>\n", argv[0]);
        return 2;
    }
    horlane::platform::LazySoundPlayer player(QString::fromLocal8Bit(argv[1]),
                                              QString::fromLocal8Bit(argv[2]));
    // As the options window does when it first opens: the module loads here.
    std::printf("ready %d\n", player.hasOutputDevice() ? 1 : 0);
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string line;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            QCoreApplication::quit();
            return;
        }
        line.append(buffer, size_t(n));
        for (size_t end; (end = line.find('\n')) != std::string::npos; line.erase(0, end + 1)) {
            const std::string command = line.substr(0, end);
            if (command.rfind("play ", 0) == 0)
                player.play(QString::fromStdString(command.substr(5)));
            else if (command == "quit")
                QCoreApplication::quit();
            std::printf("done %s\n", command.c_str());
            std::fflush(stdout);
        }
    });
    return QCoreApplication::exec();
}
