#pragma once

#include <QString>

class QWidget;

namespace horlane::platform {

// Icon values and answers as the program's boxes have always used them.
enum class BoxIcon : int { None = 0, Stop = 16, Question = 32, Exclamation = 48, Information = 64 };
enum class BoxButtons : int { Ok = 0, OkCancel = 1, YesNo = 4 };
enum BoxAnswer : int { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

// The title of a box that has none of its own: the program's name.
inline constexpr char16_t kAppTitle[] = u"Horlane";

// Modal message boxes.
class IMessageBoxes {
public:
    virtual ~IMessageBoxes() = default;
    // Shows a box and returns the button pressed (AnswerOk, AnswerYes, ...).
    virtual int show(QWidget *owner, const QString &text, const QString &title, BoxIcon icon,
                     BoxButtons buttons) = 0;
};

} // namespace horlane::platform
