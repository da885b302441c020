#pragma once

#include <QByteArray>
#include <QString>

namespace horlane::platform {

// Writes bytes to a temporary file beside path, flushes it to disk and renames it over path,
// so a failed save leaves the previous file whole. A symbolic link stays: the file it leads to
// is the one replaced. Where the file can't be replaced (mounted on its own, or a file system
// that refuses), it is overwritten in place and *note says so in one line. A file without its
// owner's write permission, or one the user may not write, is left untouched. A new file gets
// 0666 less the umask the program started with.
// On failure returns false and sets *error to a one-line reason.
// Not QSaveFile: its random temporary names can't be told from a user's own files when a
// killed save's leftover is cleaned (a letter-case guess missed ~5 % of them in the sudden-death
// test), and its direct-write fallback covers only a folder that refuses new files, not a
// rename refused over a bind-mounted file.
bool saveFileDurably(const QString &path, const QByteArray &bytes, QString *error,
                     QString *note = nullptr);

} // namespace horlane::platform
