#include "Spinner.h"

namespace horlane::shell {

Spinner::Spinner(QWidget *parent) : QScrollBar(Qt::Vertical, parent) {
    setSingleStep(1);
    setPageStep(1);
    connect(this, &QAbstractSlider::valueChanged, this,
            [this](int v) { emit fieldValueChanged(-v); });
}

} // namespace horlane::shell
