// The yardstick for the start-up benchmark: the least a Qt Widgets program does to put a
// window the size of the clock window on the screen. It stays until it is ended.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    window.setFixedSize(180, 42);
#ifdef BENCH_WITH_TEXT
    // The same, showing one line of Japanese in the clock's font: the least any window with
    // text pays (fontconfig's start and loading the font).
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    auto *label = new QLabel(QStringLiteral("現地時間 2000/06/01 09:05"), &window);
    label->setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    label->adjustSize();
#endif
    window.show();
    return QApplication::exec();
}
