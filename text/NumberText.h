#pragma once

#include <QStringView>
#include <cstdint>
#include <optional>

namespace horlane::text {

// Reads a decimal number as the settings have always stored them: blanks around it,
// an optional sign, digits and an optional fractional part. Nothing else.
std::optional<double> parseNumberText(QStringView text);

// The number rounded to the nearest integer (a half to the even neighbour) when it lies
// within [lo, hi] after rounding.
std::optional<std::int64_t> parseIntegerText(QStringView text, std::int64_t lo, std::int64_t hi);

// "True"/"False" in any letter case, or a number (0 is false).
std::optional<bool> parseBooleanText(QStringView text);

} // namespace horlane::text
