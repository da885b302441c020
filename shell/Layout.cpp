#include "Layout.h"
#include "platform/Twips.h"
#include "text/FixedText.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPalette>
#include <QScreen>

#include <cmath>

namespace horlane::shell {

using text::text;

void placeTwips(QWidget *w, int left, int top, int width, int height) {
    using platform::twipsToPixels;
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                   twipsToPixels(height));
}

// Built from pixmaps: a file name would send QIcon looking through the icon-engine plugins,
// which costs more than the whole clock window. Read as PNG by name: left to guess, the reader
// loads every image format plugin, over a megabyte that stays in memory.
QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        QImageReader reader(QStringLiteral(":/horlane/icons/horlane-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

QRect primaryScreenRect() {
    if (QScreen *s = QGuiApplication::primaryScreen())
        return s->geometry();
    return QRect(0, 0, 800, 600);
}

void showRestored(QWidget *w) {
    if (w->isMinimized())
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
}

QLabel *makeLabel(QWidget *parent, const char *name, const char16_t *caption) {
    auto *l = make<QLabel>(parent, name);
    l->setText(text(caption));
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

QPixmap densityPicture(const QString &ordinary, const QString &dense, QSize logicalSize,
                       qreal devicePixelRatio) {
    QImage image = QImageReader(devicePixelRatio > 1.0 ? dense : ordinary).read();
    if (image.isNull())
        return {};
    const QSize pixels(int(std::lround(logicalSize.width() * devicePixelRatio)),
                       int(std::lround(logicalSize.height() * devicePixelRatio)));
    if (image.size() != pixels)
        image = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(devicePixelRatio);
    return QPixmap::fromImage(image);
}

void setTextColour(QWidget *w, const QColor &c) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

// IPAPGothic stands in for the UI font, which Debian does not ship; 9 pt is the forms' default.
void installUiFont() {
    QFont::insertSubstitution(text(kUiFontFamily), QStringLiteral("IPAPGothic"));
    QApplication::setFont(QFont(text(kUiFontFamily), 9));
}

} // namespace horlane::shell
