/*
 * Turns each CR and each LF into a space, so CRLF gives two spaces.
 */
#include "OneLine.h"

namespace horlane::text {

QString oneLine(QString s) {
    s.replace(u'\r', u' ').replace(u'\n', u' ');
    return s;
}

} // namespace horlane::text
