/*
 * Parses typed numbers as plain decimals, with one optional sign and at most one point, before
 * strtod ever sees them, so exponents, hex, inf and nan are refused. The integer and boolean
 * readers are built on it.
 */
#include "NumberText.h"

#include <QString>
#include <cfenv>
#include <cmath>
#include <cstdlib>

namespace horlane::platform {

std::optional<double> parseNumberText(QStringView text) {
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    if (t[0] == u'+' || t[0] == u'-')
        ++i;
    int digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            ++digits;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    // A lone sign or point, such as "-" or ".", has no digits and is refused, while "5." and ".5"
    // pass.
    if (digits == 0)
        return std::nullopt;
    const QByteArray ascii = t.toLatin1();
    return std::strtod(ascii.constData(), nullptr);
}

std::optional<std::int64_t> parseIntegerText(QStringView text, std::int64_t lo, std::int64_t hi) {
    const auto n = parseNumberText(text);
    if (!n || !std::isfinite(*n))
        return std::nullopt;
    // nearbyint honours the default round-to-nearest-even mode.
    const double r = std::nearbyint(*n);
    // The range is checked after rounding: with lo 0 and hi 10, "10.4" gives 10 and passes, but
    // "10.6" gives 11 and is refused.
    if (r < double(lo) || r > double(hi))
        return std::nullopt;
    return std::int64_t(r);
}

std::optional<bool> parseBooleanText(QStringView text) {
    const QStringView t = text.trimmed();
    if (t.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    const auto n = parseNumberText(t);
    if (!n)
        return std::nullopt;
    // Any other number counts here: "0" and "-0.0" give false, and "0.1" gives true.
    return *n != 0.0;
}

} // namespace horlane::platform
