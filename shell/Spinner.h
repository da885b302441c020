#pragma once

#include <QScrollBar>

namespace horlane::shell {

// A small vertical scroll bar beside a number field: the upper bound at the top end, so the
// up arrow raises the value. Qt's bars grow downwards, so the bar itself holds the negated value.
class Spinner : public QScrollBar {
    Q_OBJECT
public:
    explicit Spinner(QWidget *parent = nullptr);

    int fieldValue() const { return -value(); }
    void setFieldValue(int v) { setValue(-v); }
    int lowerBound() const { return -maximum(); }
    int upperBound() const { return -minimum(); }
    // A value outside the new bounds is moved inside them at once.
    void setBounds(int lower, int upper) { setRange(-upper, -lower); }

signals:
    void fieldValueChanged(int value);
};

} // namespace horlane::shell
