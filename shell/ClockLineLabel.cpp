#include "ClockLineLabel.h"

#include "text/FixedText.h"

#include <QGlyphRun>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace horlane::shell {

namespace {

// Everything a clock line holds besides digits.
constexpr char16_t kSeparators[] = u"/: ";

// Lays out one line as QPainter::drawText does for a label: no wrapping, trailing spaces kept.
void layOutLine(QTextLayout &layout) {
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
}

// The glyphs of the whole line, one per character, at their pen positions; empty when the
// line does not map one glyph to each character (ligatures, several fonts, marks).
bool glyphsOf(const QTextLayout &layout, qsizetype length, std::vector<quint32> &glyphs,
              std::vector<QPointF> &positions, QRawFont &raw) {
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1)
        return false;
    const QGlyphRun &run = runs.first();
    if (run.glyphIndexes().size() != length || run.positions().size() != length)
        return false;
    glyphs.assign(run.glyphIndexes().cbegin(), run.glyphIndexes().cend());
    positions.assign(run.positions().cbegin(), run.positions().cend());
    raw = run.rawFont();
    // Glyphs come in text order only left to right.
    for (qsizetype i = 1; i < length; ++i) {
        if (positions[i].x() < positions[i - 1].x())
            return false;
    }
    return true;
}

// How far a drawn glyph's pixels reach past its outline's box (antialiasing, colour filters,
// hinting at the device's pixel size), in logical pixels at device pixel ratio `dpr`, found by
// drawing each glyph at a few fractional places. At a fractional ratio one pixel more: a
// repaint of a logical box rounds to the nearest device pixels, which may leave out the device
// pixel the box's edge cuts, and any ink in it with it.
int measureSpill(const QRawFont &raw, const std::array<quint32, 10> &glyphs, qreal dpr) {
    int spill = 0;
    for (quint32 glyph : glyphs) {
        const QRectF outline = raw.boundingRect(glyph);
        for (qreal fraction : {0.0, 0.25, 0.5, 0.75}) {
            for (qreal rise : {0.0, 0.25, 0.5, 0.75}) {
                constexpr int kPad = 8;
                const QSizeF logical(int(outline.width()) + 2 * kPad + 2,
                                     int(outline.height()) + 2 * kPad + 2);
                QImage image((logical * dpr).toSize(), QImage::Format_RGB32);
                image.setDevicePixelRatio(dpr);
                image.fill(Qt::white);
                const QPointF pen(kPad + fraction - outline.left(), kPad + rise - outline.top());
                {
                    QPainter p(&image);
                    p.setPen(Qt::black);
                    QGlyphRun run;
                    run.setRawFont(raw);
                    run.setGlyphIndexes({glyph});
                    run.setPositions({pen});
                    p.drawGlyphRun(QPointF(0, 0), run);
                }
                QRect drawn;
                for (int y = 0; y < image.height(); ++y) {
                    const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
                    for (int x = 0; x < image.width(); ++x) {
                        if (line[x] != qRgb(255, 255, 255))
                            drawn |= QRect(x, y, 1, 1);
                    }
                }
                if (drawn.isNull())
                    continue;
                // The logical pixels the drawn device pixels reach into.
                const QRect reach(
                    QPoint(int(std::floor(drawn.left() / dpr)), int(std::floor(drawn.top() / dpr))),
                    QPoint(int(std::ceil((drawn.right() + 1) / dpr)) - 1,
                           int(std::ceil((drawn.bottom() + 1) / dpr)) - 1));
                const QRect box = outline.translated(pen).toAlignedRect();
                spill = std::max({spill, box.left() - reach.left(), reach.right() - box.right(),
                                  box.top() - reach.top(), reach.bottom() - box.bottom()});
            }
        }
    }
    return spill + (dpr == std::floor(dpr) ? 0 : 1);
}

} // namespace

ClockLineLabel::ClockLineLabel(QWidget *parent) : QLabel(parent) {}

// Every pixel a glyph with this outline box, drawn at pen, may touch.
QRect ClockLineLabel::inkBox(const QRectF &outline, const QPointF &pen) const {
    return outline.translated(pen).toAlignedRect().adjusted(-m_spill, -m_spillY, m_spill, m_spillY);
}

ClockLineLabel::Basis ClockLineLabel::basis() const {
    return {font(), contentsRect(), alignment(), margin(), devicePixelRatio()};
}

// Once per font: can any digit take any digit's place, in any neighbourhood a clock line has,
// without anything else moving? True when every character always gets the same glyph and
// advance (no kerning, no contextual forms) and the ten digits share one advance.
void ClockLineLabel::learnDigits() {
    m_digitsFont = font();
    m_digitsRatio = devicePixelRatio();
    m_digitsSwap = false;
    QString alphabet = QStringLiteral("0123456789") + text::text(kSeparators);
    QString probe;
    for (QChar a : alphabet) {
        for (QChar b : alphabet)
            probe.append(a).append(b);
    }
    QTextLayout layout(probe, font(), this);
    layOutLine(layout);
    std::vector<quint32> glyphs;
    std::vector<QPointF> positions;
    QRawFont raw;
    if (!glyphsOf(layout, probe.size(), glyphs, positions, raw))
        return;
    QHash<QChar, std::pair<quint32, qreal>> seen; // glyph and advance of each character
    for (qsizetype i = 0; i + 1 < probe.size(); ++i) {
        const std::pair<quint32, qreal> got{glyphs[i], positions[i + 1].x() - positions[i].x()};
        const auto it = seen.constFind(probe[i]);
        if (it == seen.cend())
            seen.insert(probe[i], got);
        else if (*it != got || positions[i + 1].y() != positions[i].y())
            return;
    }
    const qreal digitAdvance = seen.value(u'0').second;
    for (int d = 0; d < 10; ++d) {
        const auto [glyph, advance] = seen.value(QChar(u'0' + d));
        if (advance != digitAdvance)
            return;
        m_digitGlyphs[d] = glyph;
        m_digitInk[d] = raw.boundingRect(glyph);
    }
    m_spill = measureSpill(raw, m_digitGlyphs, m_digitsRatio);
    // Up and down, as at scale 1: a box grown into the frame's row at scale 1.25 repaints a
    // device row where a glyph's faintest top pixel is drawn otherwise than a plain label draws
    // it, while a new second never reaches it.
    m_spillY = measureSpill(raw, m_digitGlyphs, 1);
    m_digitsSwap = true;
}

// Lays out the present text as QLabel's drawing would place it.
bool ClockLineLabel::layOut() {
    m_valid = true;
    m_drawable = false;
    m_cells.clear();
    m_basis = basis();
    const QString t = text();
    m_laidOut = t;
    const bool plain =
        textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(t));
    if (t.isEmpty() || !plain || wordWrap() || !isEnabled() || buddy() != nullptr)
        return false;
    if (m_digitsFont != font() || m_digitsRatio != devicePixelRatio())
        learnDigits();
    if (!m_digitsSwap)
        return false;

    QTextLayout layout(t, font(), this);
    layOutLine(layout);
    std::vector<quint32> glyphs;
    std::vector<QPointF> positions;
    if (!glyphsOf(layout, t.size(), glyphs, positions, m_raw))
        return false;

    // Where the line goes in the label, the way QPainter::drawText aligns it.
    const QTextLine line = layout.lineAt(0);
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const int align = QStyle::visualAlignment(Qt::LeftToRight, alignment());
    const qreal width = line.naturalTextWidth();
    const qreal height = line.ascent() + line.descent();
    qreal xoff = 0;
    qreal yoff = 0;
    if (align & Qt::AlignBottom)
        yoff = r.height() - height;
    else if (align & Qt::AlignVCenter)
        yoff = (r.height() - height) / 2;
    if (align & Qt::AlignRight)
        xoff = r.width() - line.horizontalAdvance();
    else if (align & Qt::AlignHCenter)
        xoff = (r.width() - line.horizontalAdvance()) / 2;
    m_bounds = QRectF(r.x() + xoff, r.y() + yoff, width, height);
    m_clip = !QRectF(r).contains(m_bounds);
    const QPointF origin(r.x() + xoff, r.y() + yoff);

    m_cells.resize(size_t(t.size()));
    for (qsizetype i = 0; i < t.size(); ++i) {
        Cell &c = m_cells[size_t(i)];
        c.ch = t[i];
        c.glyph = glyphs[size_t(i)];
        c.pos = positions[size_t(i)] + origin;
        c.box = inkBox(m_raw.boundingRect(c.glyph), c.pos);
    }
    m_drawable = true;
    return true;
}

bool ClockLineLabel::drawsByCells() {
    // QLabel::setText, called past this class, changes the text behind the cells' back.
    if (!m_valid || m_basis != basis() || text() != m_laidOut)
        layOut();
    return m_drawable;
}

// Same length, the same separators in the same places, digits where digits were.
bool ClockLineLabel::sameShape(const QString &t) const {
    if (t.size() != qsizetype(m_cells.size()))
        return false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar was = m_cells[size_t(i)].ch;
        const bool wasDigit = was >= u'0' && was <= u'9';
        const bool isDigit = t[i] >= u'0' && t[i] <= u'9';
        if (wasDigit != isDigit || (!isDigit && was != t[i]))
            return false;
    }
    return true;
}

void ClockLineLabel::setText(const QString &t) {
    if (t == text())
        return;
    if (!isVisible() || !updatesEnabled() || !drawsByCells() || !sameShape(t)) {
        QLabel::setText(t);
        m_valid = false;
        return;
    }
    QRect changed; // the cells side by side, as a new second or minute changes them
    for (qsizetype i = 0; i < t.size(); ++i) {
        Cell &c = m_cells[size_t(i)];
        if (c.ch == t[i])
            continue;
        // The old glyph's pixels go, the new one's come.
        const int digit = t[i].unicode() - u'0';
        const QRect box = inkBox(m_digitInk[digit], c.pos);
        changed |= c.box | box;
        c.ch = t[i];
        c.glyph = m_digitGlyphs[digit];
        c.box = box;
    }
    // QLabel keeps the text (for text() and screen readers) and would repaint the whole line
    // for it. With the flag that makes update() a no-op held for just this call, and nothing
    // else run meanwhile, only the changed cells are repainted.
    setAttribute(Qt::WA_UpdatesDisabled, true);
    QLabel::setText(t);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    m_laidOut = t;
    update(changed);
}

void ClockLineLabel::paintEvent(QPaintEvent *e) {
    if (!drawsByCells()) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    // On a screen of fractional scale the area repainted grows to whole device pixels, less
    // than one logical pixel past the area asked for.
    const qreal scale = devicePixelRatioF();
    const QRect area = scale == std::floor(scale) ? e->rect() : e->rect().adjusted(-1, -1, 1, 1);
    // The frame, clipped to what is repainted, only where that reaches it: walking its lines
    // costs more than the digits of a new second.
    if (!contentsRect().contains(area))
        drawFrame(&p);
    QList<quint32> glyphs;
    QList<QPointF> positions;
    for (const Cell &c : m_cells) {
        if (c.box.intersects(area)) {
            glyphs.append(c.glyph);
            positions.append(c.pos);
        }
    }
    if (glyphs.isEmpty())
        return;
    if (m_clip)
        p.setClipRect(contentsRect().adjusted(margin(), margin(), -margin(), -margin()),
                      Qt::IntersectClip);
    p.setPen(QPen(palette().brush(foregroundRole()), 1));
    QGlyphRun run;
    run.setRawFont(m_raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    p.drawGlyphRun(QPointF(0, 0), run);
}

void ClockLineLabel::changeEvent(QEvent *e) {
    QLabel::changeEvent(e);
    switch (e->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
    case QEvent::LayoutDirectionChange:
        m_valid = false;
        break;
    default:
        break;
    }
}

void ClockLineLabel::resizeEvent(QResizeEvent *e) {
    QLabel::resizeEvent(e);
    m_valid = false;
}

} // namespace horlane::shell
