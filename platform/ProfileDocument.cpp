#include "ProfileDocument.h"

#include "text/OneLine.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <iconv.h>
#include <optional>

namespace horlane::platform {

using text::oneLine;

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

} // namespace horlane::platform
