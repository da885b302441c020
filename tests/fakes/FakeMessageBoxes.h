#pragma once

#include "platform/IMessageBoxes.h"

#include <QList>
#include <QString>
#include <functional>

// Records every box and answers from a script, so no test waits on a person.
class FakeMessageBoxes final : public horlane::platform::IMessageBoxes {
public:
    struct Shown {
        QString text;
        QString title;
        horlane::platform::BoxIcon icon;
        horlane::platform::BoxButtons buttons;
        QWidget *owner = nullptr;
    };

    int show(QWidget *owner, const QString &text, const QString &title,
             horlane::platform::BoxIcon icon, horlane::platform::BoxButtons buttons) override {
        shown.append({text, title, icon, buttons, owner});
        if (onShow)
            onShow();
        if (!answers.isEmpty())
            return answers.takeFirst();
        return buttons == horlane::platform::BoxButtons::YesNo ? horlane::platform::AnswerYes
                                                               : horlane::platform::AnswerOk;
    }

    QList<Shown> shown;
    QList<int> answers;
    std::function<void()> onShow; // runs while the "box" is open
};
