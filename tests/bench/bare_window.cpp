// The yardstick for the start-up benchmark: the least a Qt Widgets program does to put a
// window the size of the clock window on the screen. It stays until it is ended.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    window.setFixedSize(180, 42);
    window.show();
    return QApplication::exec();
}
