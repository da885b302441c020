#include "OneLineField.h"

#include <QLineEdit>

namespace horlane::shell {

QValidator::State OneLineField::validate(QString &input, int &) const {
    // One character for one: the cursor stays where the insertion left it.
    input.replace(u'\r', u' ').replace(u'\n', u' ');
    return Acceptable;
}

void OneLineField::install(QLineEdit *field) {
    field->setValidator(new OneLineField(field));
}

} // namespace horlane::shell
