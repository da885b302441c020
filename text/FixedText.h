#pragma once

#include <QString>

namespace horlane::text {

// One of the program's own texts, kept as a UTF-16 constant beside the code that shows it.
inline QString text(const char16_t *s) {
    return QString::fromUtf16(s);
}

} // namespace horlane::text
