#pragma once

#include <QValidator>

class QLineEdit;

namespace horlane::shell {

// Keeps a one-line field on one line: every CR and every LF that reaches it, by paste, drop
// or any other way, becomes a space as it enters. The settings file turns each of them into
// a space when it saves, so what the field shows is what comes back after a restart.
class OneLineField final : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override;

    // Gives the field a filter of its own.
    static void install(QLineEdit *field);
};

} // namespace horlane::shell
