#pragma once

#include "IMessageBoxes.h"

namespace horlane::platform {

// Qt's message boxes, with the program's icons and answers.
class QtMessageBoxes final : public IMessageBoxes {
public:
    int show(QWidget *owner, const QString &text, const QString &title, BoxIcon icon,
             BoxButtons buttons) override;
};

} // namespace horlane::platform
