#include "ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace horlane::platform {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QByteArray kUtf16Bom("\xFF\xFE", 2);

// CP932 goes through glibc's iconv, which has Windows' own table. Qt 6.4 reaches CP932 only
// through ICU, whose table swaps the control bytes 0x1A, 0x1C and 0x7F: measured, 1140 of the
// 46276 one- and two-byte sequences both read came out differently.
// Converts with one iconv descriptor. Returns nullopt on any byte it can't convert unless
// a replacement is given, which then stands for each such input byte.
std::optional<QByteArray> convert(const char *to, const char *from, const QByteArray &in,
                                  const QByteArray &replacement = {}) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    QByteArray out;
    out.reserve(in.size() * 3 + 16);
    char buffer[4096];
    char *inPtr = const_cast<char *>(in.constData());
    size_t inLeft = size_t(in.size());
    std::optional<QByteArray> result;
    for (;;) {
        char *outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, inLeft ? &inPtr : nullptr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, outPtr - buffer);
        if (rc != size_t(-1)) {
            if (inLeft == 0) {
                result = out;
                break;
            }
            continue;
        }
        if (errno == E2BIG)
            continue;
        // EILSEQ, or EINVAL for a lead byte cut off by the line end.
        if (replacement.isEmpty() || inLeft == 0)
            break;
        out.append(replacement);
        ++inPtr;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return result;
}

QString decodeCp932(const QByteArray &bytes) {
    if (bytes.isEmpty())
        return {};
    const auto utf8 = convert("UTF-8", "CP932", bytes, QByteArray("\xEF\xBF\xBD"));
    return utf8 ? QString::fromUtf8(*utf8) : QString();
}

// Nullopt unless the text comes back unchanged: iconv maps some characters (a yen sign,
// a wave dash) to bytes that read back as something else.
std::optional<QByteArray> encodeCp932(const QString &text) {
    if (text.isEmpty())
        return QByteArray();
    auto bytes = convert("CP932", "UTF-8", text.toUtf8());
    if (!bytes || decodeCp932(*bytes) != text)
        return std::nullopt;
    return bytes;
}

// Code unit for code unit, lone surrogates and a leading U+FEFF included.
QByteArray encodeUtf16Le(QStringView text) {
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

// A last odd byte is no code unit and is dropped, as Windows drops it.
QString decodeUtf16Le(QByteArrayView bytes) {
    QStringDecoder decoder(QStringConverter::Utf16LE,
                           QStringConverter::Flag::Stateless |
                               QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes.first(bytes.size() & ~qsizetype(1)));
}

inline char16_t unitAt(QByteArrayView s, qsizetype i) {
    return uchar(s[i]);
}
inline char16_t unitAt(QStringView s, qsizetype i) {
    return s[i].unicode();
}

// Calls f(start, textEnd, lineEnd) for each line; CR LF, LF and CR all end one.
// CR and LF are never trail bytes in CP932, so raw bytes split safely.
template <typename View, typename F> void forEachLine(View s, F &&f) {
    const qsizetype n = s.size();
    qsizetype start = 0;
    while (start < n) {
        qsizetype end = start;
        while (end < n && unitAt(s, end) != u'\r' && unitAt(s, end) != u'\n')
            ++end;
        qsizetype next = end;
        if (next < n)
            next +=
                (unitAt(s, next) == u'\r' && next + 1 < n && unitAt(s, next + 1) == u'\n') ? 2 : 1;
        f(start, end, next);
        start = next;
    }
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QStringView trimBlanks(QStringView s) {
    while (!s.isEmpty() && isBlank(s.front()))
        s = s.mid(1);
    while (!s.isEmpty() && isBlank(s.back()))
        s.chop(1);
    return s;
}

char16_t foldAscii(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') ? char16_t(u + 32) : u;
}

bool sameName(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (foldAscii(a[i]) != foldAscii(b[i]))
            return false;
    }
    return true;
}

QStringView unquote(QStringView v) {
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

struct ParsedLine {
    enum Kind { Other, Section, Key } kind = Other;
    QStringView name;
    QStringView value;
    qsizetype equals = -1;
};

ParsedLine parseLine(QStringView text) {
    const QStringView t = trimBlanks(text);
    if (t.startsWith(u'[')) {
        const qsizetype close = t.lastIndexOf(u']');
        if (close > 0)
            return {ParsedLine::Section, trimBlanks(t.mid(1, close - 1)), {}, -1};
    }
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0)
        return {};
    return {ParsedLine::Key, trimBlanks(text.left(equals)),
            unquote(trimBlanks(text.mid(equals + 1))), equals};
}

// Quotes a value that reading would otherwise trim or unquote.
QString valueText(const QString &value) {
    const QStringView v(value);
    if (trimBlanks(v).size() != v.size() || unquote(v).size() != v.size())
        return u'"' + value + u'"';
    return value;
}

QString oneLine(QString s) {
    s.replace(u'\r', u' ').replace(u'\n', u' ');
    return s;
}

} // namespace

ProfileDocument ProfileDocument::fromBytes(const QByteArray &bytes) {
    ProfileDocument doc;
    if (bytes.startsWith(kUtf16Bom)) {
        doc.m_sourceEncoding = ProfileEncoding::Utf16Le;
        const QString text = decodeUtf16Le(QByteArrayView(bytes).sliced(kUtf16Bom.size()));
        forEachLine(QStringView(text), [&](qsizetype start, qsizetype end, qsizetype next) {
            doc.m_lines.push_back({text.mid(start, end - start), text.mid(end, next - end),
                                   bytes.mid(kUtf16Bom.size() + 2 * start, 2 * (next - start)),
                                   false});
        });
        return doc;
    }
    forEachLine(QByteArrayView(bytes), [&](qsizetype start, qsizetype end, qsizetype next) {
        doc.m_lines.push_back({decodeCp932(bytes.mid(start, end - start)),
                               QString::fromLatin1(bytes.mid(end, next - end)),
                               bytes.mid(start, next - start), false});
    });
    return doc;
}

ProfileDocument::Section ProfileDocument::findSection(QStringView name) const {
    Section found;
    const qsizetype count = qsizetype(m_lines.size());
    for (qsizetype i = 0; i < count; ++i) {
        const ParsedLine p = parseLine(m_lines[i].text);
        if (p.kind != ParsedLine::Section)
            continue;
        if (found.header >= 0) {
            found.end = i;
            return found;
        }
        if (sameName(p.name, name))
            found.header = i;
    }
    found.end = count;
    return found;
}

qsizetype ProfileDocument::findKey(const Section &section, QStringView key) const {
    for (qsizetype i = section.header + 1; i < section.end; ++i) {
        const ParsedLine p = parseLine(m_lines[i].text);
        if (p.kind == ParsedLine::Key && sameName(p.name, key))
            return i;
    }
    return -1;
}

QString ProfileDocument::value(const QString &section, const QString &key) const {
    const Section s = findSection(trimBlanks(section));
    if (s.header < 0)
        return QString();
    const qsizetype k = findKey(s, trimBlanks(key));
    if (k < 0)
        return QString();
    return parseLine(m_lines[k].text).value.toString();
}

void ProfileDocument::ensureLineEnd(qsizetype index) {
    Line &line = m_lines[index];
    if (!line.lineEnd.isEmpty())
        return;
    line.lineEnd = kCrLf;
    line.raw +=
        m_sourceEncoding == ProfileEncoding::Utf16Le ? encodeUtf16Le(kCrLf) : kCrLf.toLatin1();
}

void ProfileDocument::setValue(const QString &section, const QString &key, const QString &value) {
    const QStringView sectionName = trimBlanks(section);
    const QStringView keyName = trimBlanks(key);
    // A line break would end the value early and start a line of its own making.
    const QString oneLineValue = oneLine(value);
    const QString newValue = valueText(oneLineValue);
    const Section s = findSection(sectionName);

    if (s.header < 0) {
        if (!m_lines.empty())
            ensureLineEnd(qsizetype(m_lines.size()) - 1);
        m_lines.push_back({u'[' + sectionName.toString() + u']', kCrLf, {}, true});
        m_lines.push_back({keyName.toString() + u'=' + newValue, kCrLf, {}, true});
        return;
    }

    const qsizetype k = findKey(s, keyName);
    if (k >= 0) {
        Line &line = m_lines[k];
        const ParsedLine p = parseLine(line.text);
        if (p.value == oneLineValue)
            return;
        // Keep the key as it is spelled in the file.
        line.text = line.text.left(p.equals + 1) + newValue;
        line.lineEnd = kCrLf;
        line.edited = true;
        return;
    }

    // A new key follows the section's last key, ahead of any blank or comment lines after it.
    qsizetype after = s.header;
    for (qsizetype i = s.header + 1; i < s.end; ++i) {
        if (parseLine(m_lines[i].text).kind == ParsedLine::Key)
            after = i;
    }
    ensureLineEnd(after);
    m_lines.insert(m_lines.begin() + after + 1,
                   Line{keyName.toString() + u'=' + newValue, kCrLf, {}, true});
}

QByteArray ProfileDocument::toBytes() const {
    // Each edited line is encoded once; the first that CP932 can't hold turns the file UTF-16.
    if (m_sourceEncoding == ProfileEncoding::Cp932) {
        QByteArray out;
        bool fits = true;
        for (const Line &line : m_lines) {
            if (!line.edited) {
                out += line.raw;
            } else if (const auto bytes = encodeCp932(line.text)) {
                out += *bytes + line.lineEnd.toLatin1();
            } else {
                fits = false;
                break;
            }
        }
        if (fits)
            return out;
    }
    QByteArray out = kUtf16Bom;
    for (const Line &line : m_lines) {
        if (!line.edited && m_sourceEncoding == ProfileEncoding::Utf16Le)
            out += line.raw;
        else
            out += encodeUtf16Le(QString(line.text + line.lineEnd));
    }
    return out;
}

bool loadProfile(const QString &path, ProfileDocument *doc) {
    const QFileInfo info(path);
    if (!info.exists()) {
        *doc = ProfileDocument();
        return true;
    }
    if (info.isDir())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    *doc = ProfileDocument::fromBytes(bytes);
    return true;
}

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

// What a new file gets when nothing is there yet: the usual 0666 less the umask.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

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

bool saveProfileAtomically(const QString &path, const ProfileDocument &doc, QString *error,
                           QString *note) {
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

    const QByteArray bytes = doc.toBytes();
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
    const mode_t mode = exists ? (old.st_mode & 07777) | S_IRUSR | S_IWUSR : newFileMode();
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
