#pragma once

#include <QByteArrayView>
#include <QString>

namespace horlane::fuzz {

// Takes arbitrary bytes as a profile file followed by reads and writes of sections, keys and
// values decoded from the rest, and checks the file's promises: a write reads back, every
// other key keeps its value, and saving and loading again changes nothing. Returns what
// broke, or an empty text.
QString profileFault(QByteArrayView input);

} // namespace horlane::fuzz
