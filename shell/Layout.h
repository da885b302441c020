#pragma once

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

namespace horlane::shell {

// Places a child control where the form's design puts it, given in twips.
void placeTwips(QWidget *w, int left, int top, int width, int height);

// The program icon in every size drawn for it, so window, task switcher and notification area
// pick a sharp picture at any scale.
QIcon programIcon();

// The primary screen in pixels; a common size where there is none.
QRect primaryScreenRect();

// Shows a window, out of minimisation too: our windows have no task-bar button that would
// bring them back from there.
void showRestored(QWidget *w);

// Creates a child control carrying its design name, so tests and assistive tools find it.
template <typename T> T *make(QWidget *parent, const char *name) {
    auto *w = new T(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// A label with its caption at the top left of its box, as the forms' labels stand.
QLabel *makeLabel(QWidget *parent, const char *name, const char16_t *caption);

// A picture drawn twice, for ordinary and for double-density screens, for the density it is
// shown at: the nearer drawing, scaled smoothly to the logical size at any other density, so
// lettering and edges stay sharp.
QPixmap densityPicture(const QString &ordinary, const QString &dense, QSize logicalSize,
                       qreal devicePixelRatio);

void setTextColour(QWidget *w, const QColor &c);

inline constexpr QColor kCaptionRed{192, 0, 0};
inline constexpr QColor kTextGrey{64, 64, 64};
inline constexpr QColor kNoteGrey{128, 128, 128};

// The Japanese UI font; the build registers a substitute where it is not installed.
inline constexpr char16_t kUiFontFamily[] = u"ＭＳ Ｐゴシック";

// Makes the UI font the application's, with its stand-in where it is not installed.
void installUiFont();

} // namespace horlane::shell
