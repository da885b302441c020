#include "ProfileCheck.h"

#include "platform/ProfileFile.h"

#include <QStringList>

#include <map>
#include <utility>

namespace horlane::fuzz {

using platform::ProfileDocument;

namespace {

// The input, read front to back; past its end every byte reads as 0.
class Reader {
public:
    explicit Reader(QByteArrayView in) : m_in(in) {}
    bool atEnd() const { return m_pos >= m_in.size(); }
    uchar byte() { return atEnd() ? 0 : uchar(m_in[m_pos++]); }
    QByteArrayView take(qsizetype n) {
        n = std::min(n, m_in.size() - m_pos);
        const QByteArrayView out = m_in.sliced(m_pos, n);
        m_pos += n;
        return out;
    }

private:
    QByteArrayView m_in;
    qsizetype m_pos = 0;
};

// Pieces of text a byte stands for: the characters the file format gives a meaning to, line
// breaks, text CP932 holds (some only one way round) and text that forces a UTF-16 file.
const QStringList &pieces() {
    static const QStringList list = {
        QStringLiteral("a"),      QStringLiteral("b"),    QStringLiteral("k"),
        QStringLiteral("K"),      QStringLiteral("Top"),  QStringLiteral("0"),
        QStringLiteral("1"),      QStringLiteral("-"),    QStringLiteral("."),
        QStringLiteral(" "),      QStringLiteral("\t"),   QStringLiteral("\""),
        QStringLiteral("'"),      QStringLiteral("="),    QStringLiteral("["),
        QStringLiteral("]"),      QStringLiteral(";"),    QStringLiteral("#"),
        QStringLiteral("\\"),     QStringLiteral("\r"),   QStringLiteral("\n"),
        QString(QChar(0)),        QStringLiteral("ソ"),   QStringLiteral("表"),
        QStringLiteral("ゾ"),     QStringLiteral("ｱ"),    QStringLiteral("日本"),
        QStringLiteral("¥"),      QStringLiteral("～"),   QStringLiteral("〜"),
        QStringLiteral("−"),      QStringLiteral("😀"),    QStringLiteral("\uFFFD"),
        QStringLiteral("\uFEFF"), QString(QChar(0xD800)), QString(QChar(0xDC00)),
    };
    return list;
}

// A length byte, then one piece per byte; a byte from 0xF0 up takes the next two bytes as
// one UTF-16 unit, so any text can be reached.
QString readText(Reader &r, int maxPieces) {
    const int n = r.byte() % (maxPieces + 1);
    QString out;
    for (int i = 0; i < n && !r.atEnd(); ++i) {
        const uchar b = r.byte();
        if (b >= 0xF0) {
            const char16_t lo = r.byte();
            out += QChar(char16_t(lo | r.byte() << 8));
        } else {
            out += pieces()[b % pieces().size()];
        }
    }
    return out;
}

// Enough to mix writes, reads and reloads; more would only slow the search, as would
// comparing every key after many reloads.
constexpr int kMaxOperations = 32;
constexpr int kMaxReloads = 4;

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// Names are found after trimming blanks and without regard to ASCII letter case.
QString nameKey(const QString &name) {
    qsizetype from = 0, to = name.size();
    while (from < to && isBlank(name[from]))
        ++from;
    while (to > from && isBlank(name[to - 1]))
        --to;
    QString out = name.mid(from, to - from);
    for (QChar &c : out) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return out;
}

bool hasLineBreak(const QString &s) {
    return s.contains(u'\r') || s.contains(u'\n');
}

// The program's own section and key names are fixed texts; these are the ones a profile file
// can hold at all: a line break ends the line, an equals sign ends a key, and a key line that
// starts with a bracket reads as a section header.
bool holdableSection(const QString &name) {
    return !hasLineBreak(name);
}
bool holdableKey(const QString &name) {
    return !hasLineBreak(name) && !name.contains(u'=') && !nameKey(name).startsWith(u'[');
}

QString shown(const QString &s) {
    QString out;
    for (const QChar c : s) {
        if (c.unicode() < 0x20 || c.unicode() >= 0x7F)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return u'"' + out + u'"';
}

struct Expected {
    QString section; // as first named
    QString key;
    QString value;
};

class Check {
public:
    explicit Check(const ProfileDocument &original) : m_original(original), m_doc(original) {}

    void write(const QString &section, const QString &key, const QString &value) {
        Expected &e = entry(section, key);
        m_doc.setValue(section, key, value);
        // A line can't hold a line break: each is written as a space.
        e.value = value;
        e.value.replace(u'\r', u' ').replace(u'\n', u' ');
        compare(m_doc, e, "write then read");
    }

    void read(const QString &section, const QString &key) {
        compare(m_doc, entry(section, key), "read");
    }

    // Saves to bytes and loads them again, as the next start does.
    void reload(const char *when) {
        if (!m_fault.isEmpty())
            return;
        const QByteArray bytes = m_doc.toBytes();
        const ProfileDocument again = ProfileDocument::fromBytes(bytes);
        compareAll(again, when);
        if (m_fault.isEmpty() && again.toBytes() != bytes)
            m_fault = QStringLiteral("%1: loading and saving the saved file changed its bytes")
                          .arg(QLatin1String(when));
        m_doc = again;
    }

    const QString &fault() const { return m_fault; }

private:
    Expected &entry(const QString &section, const QString &key) {
        const auto id = std::make_pair(nameKey(section), nameKey(key));
        auto it = m_expected.find(id);
        if (it == m_expected.end())
            it = m_expected.emplace(id, Expected{section, key, m_original.value(section, key)})
                     .first;
        return it->second;
    }

    void compare(const ProfileDocument &doc, const Expected &e, const char *when) {
        if (!m_fault.isEmpty())
            return;
        const QString got = doc.value(e.section, e.key);
        if (got != e.value)
            m_fault = QStringLiteral("%1: [%2] %3 reads %4, expected %5")
                          .arg(QLatin1String(when), shown(e.section), shown(e.key), shown(got),
                               shown(e.value));
    }

    void compareAll(const ProfileDocument &doc, const char *when) {
        for (const auto &[id, e] : m_expected)
            compare(doc, e, when);
    }

    const ProfileDocument m_original;
    ProfileDocument m_doc;
    std::map<std::pair<QString, QString>, Expected> m_expected;
    QString m_fault;
};

} // namespace

QString profileFault(QByteArrayView input) {
    Reader r(input);
    const qsizetype fileSize = r.byte() | r.byte() << 8;
    Check check(ProfileDocument::fromBytes(r.take(fileSize).toByteArray()));

    int reloads = 0;
    for (int ops = 0; ops < kMaxOperations && !r.atEnd() && check.fault().isEmpty(); ++ops) {
        const uchar op = r.byte();
        const QString section = readText(r, 4);
        const QString key = readText(r, 4);
        const bool holdable = holdableSection(section) && holdableKey(key);
        switch (op % 4) {
        case 0:
        case 1: {
            const QString value = readText(r, 40);
            if (holdable)
                check.write(section, key, value);
            break;
        }
        case 2:
            if (holdable)
                check.read(section, key);
            break;
        default:
            if (++reloads <= kMaxReloads)
                check.reload("after saving and loading");
            break;
        }
    }
    check.reload("at the end, after saving and loading");
    return check.fault();
}

} // namespace horlane::fuzz
