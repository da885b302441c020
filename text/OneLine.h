#pragma once

#include <QString>

namespace horlane::text {

// The text with each line break (CR or LF) as a space, so it stays on one line.
QString oneLine(QString s);

} // namespace horlane::text
