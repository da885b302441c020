#pragma once

#include <QObject>

class QWidget;

namespace horlane::shell {

// Enter (either key) presses the button that has the focus, as Windows does in every window;
// Qt leaves that to dialogs. Buttons keep their look: nothing marks them as default buttons.
class EnterClicksButtons final : public QObject {
    Q_OBJECT
public:
    // Watches every push button the window holds now.
    static void install(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit EnterClicksButtons(QObject *parent) : QObject(parent) {}
};

} // namespace horlane::shell
