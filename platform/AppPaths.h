#pragma once

#include <QString>

namespace horlane::platform {

// The folder that holds the program, ending in a separator.
QString AppDirectory();

// The folder of the program's own read-only files (help page, default alarm sound), ending in
// a separator: beside the program in a build tree, <prefix>/share/horlane/ when installed.
QString DataDirectory(const QString &appDirectory);

// The sound player module, without its suffix: beside the program in a build tree,
// <prefix>/libexec/horlane/ when installed.
QString soundModulePath(const QString &appDirectory);

// Where Horlane.ini lives: beside a program that runs in place when that file (in any letter
// case) and its folder are writable, or the file is made read-only by its owner, or there is
// no file and the folder is writable; else in the user's configuration folder; always there
// for an installed program (its files under ../share/horlane).
QString settingsFilePath(const QString &appDirectory, const QString &userConfigDirectory);
QString settingsFilePath();

// A file of `dir` whose name matches `name` regardless of letter case, or dir + name.
QString findFileIgnoringCase(const QString &dir, const QString &name);

inline constexpr char kSettingsFileName[] = "Horlane.ini";

} // namespace horlane::platform
