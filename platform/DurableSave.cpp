#include "DurableSave.h"

#include "text/OneLine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace horlane::platform {

using text::oneLine;

namespace {

// A save writes "<name>.saving-XXXXXX" beside the file and renames it over the file. A save
// killed in between leaves that file behind for good, so the next save clears our own plain
// files of exactly that shape.
constexpr QLatin1StringView kTemporaryInfix(".saving-");

bool isTemporaryName(QStringView name, QStringView target) {
    if (!name.startsWith(target) || !name.mid(target.size()).startsWith(kTemporaryInfix))
        return false;
    const QStringView random = name.mid(target.size() + kTemporaryInfix.size());
    if (random.size() != 6)
        return false;
    for (QChar c : random) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128))
            return false;
    }
    return true;
}

void removeLeftoverTemporaries(const QString &path) {
    const QFileInfo target(path);
    const QDir dir = target.absoluteDir();
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!isTemporaryName(name, target.fileName()))
            continue;
        const QFileInfo leftover(dir.filePath(name));
        if (leftover.isFile() && !leftover.isSymLink() && leftover.ownerId() == ::getuid())
            QFile::remove(leftover.filePath());
    }
}

// The file a chain of symbolic links ends at, which need not exist yet; the path itself when
// it is no link. Returns 0, or ELOOP and the like.
int resolveLinks(const QByteArray &path, QByteArray *target) {
    QByteArray p = path;
    for (int hops = 0;; ++hops) {
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(p.constData(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno != EINVAL && errno != ENOENT)
                return errno;
            *target = p;
            return 0;
        }
        if (hops == 40 || size_t(n) == sizeof buffer)
            return ELOOP;
        QByteArray next(buffer, n);
        if (!next.startsWith('/'))
            next.prepend(p.left(p.lastIndexOf('/') + 1));
        p = next;
    }
}

// What a new file gets when nothing is there yet: the usual 0666 less the umask. Reading the
// umask sets it, for the whole process: done once, as the program starts, before any other
// thread (the sound thread, Qt's own) can create a file under the changed one.
const mode_t kNewFileMode = [] {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mode_t(0666 & ~mask);
}();

// Frozen by its owner: read-only files stay as they are, as Windows leaves them. Root may
// write anything, so the owner's write bit decides; for everyone else, whether they may.
bool isFrozen(const QByteArray &path, const struct stat &st) {
    if (!(st.st_mode & S_IWUSR))
        return true;
    return ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0 &&
           (errno == EACCES || errno == EPERM);
}

bool writeAll(int fd, const QByteArray &bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

// Refusals of a replace that say nothing about writing the file itself: a file mounted on
// its own (EBUSY), file systems that can't rename over a file or refuse it to us.
bool replaceRefused(int err) {
    switch (err) {
    case EBUSY:
    case EXDEV:
    case EPERM:
    case EACCES:
    case EROFS:
    case EINVAL:
    case ENOSYS:
    case EOPNOTSUPP:
        return true;
    default:
        return false;
    }
}

// Overwrites the file itself: not atomic, but the only way left. The new bytes go over the
// old before the tail is cut, so a failure midway leaves no empty file.
int writeInPlace(const QByteArray &path, const QByteArray &bytes) {
    const int fd = ::open(path.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int err = 0;
    if (!writeAll(fd, bytes) || ::ftruncate(fd, off_t(bytes.size())) != 0 || ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    return err;
}

} // namespace

bool saveFileDurably(const QString &path, const QByteArray &bytes, QString *error, QString *note) {
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = oneLine(
                QStringLiteral("Cannot save %1: %2").arg(QDir::toNativeSeparators(path), reason));
        return false;
    };
    const auto failErrno = [&](int err) {
        return fail(QString::fromLocal8Bit(std::strerror(err)));
    };
    if (note)
        note->clear();

    // A link (into a dotfiles folder, say) stays a link: what changes is the file it names.
    QByteArray target;
    if (const int err = resolveLinks(QFile::encodeName(path), &target))
        return failErrno(err);
    const QString targetPath = QFile::decodeName(target);
    removeLeftoverTemporaries(path);
    if (targetPath != path)
        removeLeftoverTemporaries(targetPath);

    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return fail(QStringLiteral("it is a folder"));
    if (exists && S_ISREG(old.st_mode) && isFrozen(target, old))
        return fail(QStringLiteral("the file is read-only; it was left as it is"));
    const bool inPlacePossible = exists && S_ISREG(old.st_mode);

    const auto saveInPlace = [&](int refusal) {
        if (const int err = writeInPlace(target, bytes))
            return failErrno(err);
        if (note)
            *note = oneLine(QStringLiteral("%1 was written in place: replacing it was refused (%2)")
                                .arg(QDir::toNativeSeparators(targetPath),
                                     QString::fromLocal8Bit(std::strerror(refusal))));
        return true;
    };

    // Written beside the file, synced and renamed over it: the file is always the old or
    // the new content, whatever stops us.
    QByteArray temp =
        target + QByteArray(kTemporaryInfix.data(), kTemporaryInfix.size()) + "XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        return inPlacePossible && replaceRefused(err) ? saveInPlace(err) : failErrno(err);
    }
    // The file keeps its mode, except that its owner can always read back what we wrote.
    // Some file systems (vfat) refuse any mode but their own: their file is still the file.
    const mode_t mode = exists ? (old.st_mode & 07777) | S_IRUSR | S_IWUSR : kNewFileMode;
    [[maybe_unused]] const int modeSet = ::fchmod(fd, mode);
    int err = 0;
    if (!writeAll(fd, bytes) || ::fdatasync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err != 0) {
        ::unlink(temp.constData());
        return failErrno(err);
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        err = errno;
        ::unlink(temp.constData());
        return inPlacePossible && replaceRefused(err) ? saveInPlace(err) : failErrno(err);
    }
    // The rename itself lasts only once the folder is on disk too.
    const int dirFd = ::open(QFile::encodeName(QFileInfo(targetPath).absolutePath()).constData(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

} // namespace horlane::platform
