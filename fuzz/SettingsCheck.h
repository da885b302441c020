#pragma once

#include <QByteArrayView>
#include <QString>

namespace horlane::fuzz {

// Takes arbitrary bytes as Horlane.ini, loads the settings, saves them into the same file
// and loads again: the second load must read without a failure exactly what the save
// wrote, and a second save must not change a byte. Returns what broke, or an empty text.
QString settingsFault(QByteArrayView input);

} // namespace horlane::fuzz
