#pragma once

#include "platform/Twips.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace horlane::shell {

// One of the program's own texts, kept as a UTF-16 constant beside the code that shows it.
inline QString text(const char16_t *s) {
    return QString::fromUtf16(s);
}

// Places a child control where the form's design puts it, given in twips.
inline void placeTwips(QWidget *w, int left, int top, int width, int height) {
    using platform::twipsToPixels;
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                   twipsToPixels(height));
}

// The program icon in every size drawn for it, so window, task switcher and notification area
// pick a sharp picture at any scale. Built from pixmaps: a file name would send QIcon looking
// through the icon-engine plugins, which costs more than the whole clock window. Read as PNG
// by name: left to guess, the reader loads every image format plugin, over a megabyte that
// stays in memory.
inline QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        QImageReader reader(QStringLiteral(":/horlane/icons/horlane-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

// The primary screen in pixels; a common size where there is none.
inline QRect primaryScreenRect() {
    if (QScreen *s = QGuiApplication::primaryScreen())
        return s->geometry();
    return QRect(0, 0, 800, 600);
}

// Shows a window, out of minimisation too: our windows have no task-bar button that would
// bring them back from there.
inline void showRestored(QWidget *w) {
    if (w->isMinimized())
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
}

// Creates a child control carrying its design name, so tests and assistive tools find it.
template <typename T> T *make(QWidget *parent, const char *name) {
    auto *w = new T(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// A label with its caption at the top left of its box, as the forms' labels stand.
inline QLabel *makeLabel(QWidget *parent, const char *name, const char16_t *caption) {
    auto *l = make<QLabel>(parent, name);
    l->setText(text(caption));
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// A picture drawn twice, for ordinary and for double-density screens, for the density it is
// shown at: the nearer drawing, scaled smoothly to the logical size at any other density, so
// lettering and edges stay sharp.
inline QPixmap densityPicture(const QString &ordinary, const QString &dense, QSize logicalSize,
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

inline void setTextColour(QWidget *w, const QColor &c) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

inline const QColor kCaptionRed{192, 0, 0};
inline const QColor kTextGrey{64, 64, 64};
inline const QColor kNoteGrey{128, 128, 128};

// The Japanese UI font; the build registers a substitute where it is not installed.
inline constexpr char16_t kUiFontFamily[] = u"ＭＳ Ｐゴシック";

// IPAPGothic stands in for the UI font, which Debian does not ship; 9 pt is the forms' default.
inline void installUiFont() {
    QFont::insertSubstitution(QString::fromUtf16(kUiFontFamily), QStringLiteral("IPAPGothic"));
    QApplication::setFont(QFont(QString::fromUtf16(kUiFontFamily), 9));
}

} // namespace horlane::shell
