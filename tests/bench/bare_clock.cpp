// The yardstick for tests/bench/clock_bench.sh: as small as a Qt Widgets clock of the clock
// window's shape can be. A frameless 180 x 42 window with two labels, the local and the UTC
// date and time with seconds, rewritten by a 150 ms timer (a label skips a text it already
// shows), and a hidden window with four tabs standing for the options window.
// With --clock-font it is drawn in the clock's Japanese font, with the clock window's heading
// "現地時間" above the lines: digits alone touch a quarter of the font's pages that Japanese
// text does (the shaper reads the font's tables for the script), and those are to count too.
#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include <cstring>
#include <ctime>

namespace {

QString stamp(std::tm *(*convert)(const std::time_t *, std::tm *)) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    convert(&now, &tm);
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &tm);
    return QString::fromLatin1(text, qsizetype(n));
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    const bool clockFont = argc > 1 && std::strcmp(argv[1], "--clock-font") == 0;

    QTabWidget options;
    for (const char *name : {"1", "2", "3", "4"})
        options.addTab(new QWidget, QString::fromLatin1(name));

    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    window.setFixedSize(180, 42);
    QLabel local(&window);
    QLabel utc(&window);
    local.setGeometry(0, 2, 180, 19);
    utc.setGeometry(0, 21, 180, 19);
    for (QLabel *label : {&local, &utc}) {
        label->setAlignment(Qt::AlignCenter);
        if (clockFont) {
            QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"),
                                      QStringLiteral("IPAPGothic"));
            QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
            f.setPointSizeF(9.75);
            f.setBold(true);
            label->setFont(f);
        }
    }

    if (clockFont) {
        auto *heading = new QLabel(QStringLiteral("現地時間"), &window);
        heading->setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
        heading->setGeometry(3, 0, 60, 12);
        local.setGeometry(0, 12, 180, 15);
        utc.setGeometry(0, 27, 180, 15);
    }

    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        local.setText(stamp(localtime_r));
        utc.setText(stamp(gmtime_r));
    });
    timer.start(150);
    local.setText(stamp(localtime_r));
    utc.setText(stamp(gmtime_r));
    window.show();
    return QApplication::exec();
}
