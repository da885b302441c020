/*
 * Makes Return or Enter click the focused push button: install hangs one filter, owned by the
 * window, on each push button present then, and eventFilter turns a plain key press into a click.
 */
#include "EnterClicksButtons.h"

#include <QKeyEvent>
#include <QPushButton>

namespace horlane::shell {

void EnterClicksButtons::install(QWidget *window) {
    auto *filter = new EnterClicksButtons(window);
    for (QPushButton *b : window->findChildren<QPushButton *>())
        b->installEventFilter(filter);
}

bool EnterClicksButtons::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // Keypad Enter carries the keypad modifier, so only that one is masked off.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto *button = qobject_cast<QPushButton *>(watched);
    if (!button || !button->isEnabled())
        return false;
    // Held down, it presses once, as Space does.
    if (!key->isAutoRepeat())
        button->click();
    return true;
}

} // namespace horlane::shell
