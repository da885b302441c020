#include "NumberText.h"

#include <QString>
#include <charconv>
#include <cmath>

namespace horlane::text {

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
    if (digits == 0)
        return std::nullopt;
    // from_chars always reads a point as the decimal sign; strtod would follow the user's
    // locale, which QApplication takes from the environment.
    const QByteArray ascii = (t[0] == u'+' ? t.mid(1) : t).toLatin1();
    double value = 0;
    const auto r = std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), value);
    if (r.ptr != ascii.constData() + ascii.size())
        return std::nullopt;
    if (r.ec == std::errc::result_out_of_range) {
        // Too large for a double when a digit before the point is not zero, else too small.
        const qsizetype pointAt = ascii.contains('.') ? ascii.indexOf('.') : ascii.size();
        for (qsizetype k = 0; k < pointAt; ++k) {
            if (ascii[k] >= '1' && ascii[k] <= '9')
                return ascii[0] == '-' ? -HUGE_VAL : HUGE_VAL;
        }
        return ascii[0] == '-' ? -0.0 : 0.0;
    }
    if (r.ec != std::errc())
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> parseIntegerText(QStringView text, std::int64_t lo, std::int64_t hi) {
    const auto n = parseNumberText(text);
    if (!n || !std::isfinite(*n))
        return std::nullopt;
    // nearbyint honours the default round-to-nearest-even mode.
    const double r = std::nearbyint(*n);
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
    return *n != 0.0;
}

} // namespace horlane::text
