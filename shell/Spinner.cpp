#include "Spinner.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

namespace horlane::shell {

namespace {

// Some styles draw a scroll bar's arrow inside its button less a fixed border; in the
// spinner's half-height buttons that leaves no room, and the buttons show empty. The arrow
// is then drawn as large as the button allows, on the centre the style chose.
class SpinnerStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override {
        if ((element == PE_IndicatorArrowUp || element == PE_IndicatorArrowDown) && widget &&
            std::min(option->rect.width(), option->rect.height()) < kSmallestArrow) {
            // A square in the button: as wide as the bar and half its height at most.
            const int side = std::min(widget->width(), widget->height() / 2);
            if (side >= kSmallestArrow) {
                QStyleOption larger(*option);
                larger.rect = QRect(0, 0, side, side);
                larger.rect.moveCenter(option->rect.center());
                QProxyStyle::drawPrimitive(element, &larger, painter, widget);
                return;
            }
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    // Below this the common arrow drawing leaves a pixel or two, or nothing.
    static constexpr int kSmallestArrow = 7;
};

// One for all spinners, over the application's style of the moment.
QStyle *spinnerStyle() {
    static QPointer<SpinnerStyle> shared;
    static QString sharedOver;
    const QString name = QApplication::style()->name();
    if (!shared || sharedOver != name) {
        shared = new SpinnerStyle(name);
        shared->setParent(qApp);
        sharedOver = name;
    }
    return shared;
}

} // namespace

Spinner::Spinner(QWidget *parent) : QScrollBar(Qt::Vertical, parent) {
    setStyle(spinnerStyle());
    setSingleStep(1);
    setPageStep(1);
    connect(this, &QAbstractSlider::valueChanged, this,
            [this](int v) { emit fieldValueChanged(-v); });
}

} // namespace horlane::shell
