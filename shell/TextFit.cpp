#include "TextFit.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>
#include <QVariant>

#include <cmath>

namespace horlane::shell {

namespace {

// What a widened label leaves free before its parent's visible edge: the forms' usual inset.
constexpr int kInset = 8;

// A pixel at least this opaque is seen; fainter shading at a glyph's edge is not.
constexpr int kSeen = 96;

// The narrowest a line is set, in percent of the font's width, before it is cut after all.
constexpr int kNarrowest = 75;

// The box the form gave the label, kept the first time it is fitted: each fit starts from it,
// so a label that grew for a long text shrinks back for a short one.
constexpr char kDesignedBox[] = "horlaneDesignedBox";

// The text as drawn: a label with a buddy shows "&N" as an underlined N.
QString shownText(const QLabel *label) {
    const QString text = label->text();
    if (!label->buddy() || !text.contains(QLatin1Char('&')))
        return text;
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

// How far right, in the parent's coordinates, the label may reach: short of the parent's
// visible edge (a parent may stand past its window's edge) and of the nearest control on its
// right beside its rows.
int rightLimit(const QLabel *label) {
    const QWidget *parent = label->parentWidget();
    int limit = parent->width();
    for (const QWidget *w = parent; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        const QWidget *up = w->parentWidget();
        limit = std::min(limit, up->width() - parent->mapTo(up, QPoint(0, 0)).x());
    }
    limit -= kInset;
    const QRect box = label->geometry();
    for (const QObject *o : parent->children()) {
        const auto *w = qobject_cast<const QWidget *>(o);
        if (!w || w == label || w->isWindow() || w->isHidden())
            continue;
        const QRect g = w->geometry();
        if (g.left() > box.right() && g.top() <= box.bottom() && g.bottom() >= box.top())
            limit = std::min(limit, g.left());
    }
    return limit;
}

// The places of the label's shown siblings that share a column with its ink.
QList<QRect> siblingsInColumns(const QLabel *label, const QRectF &ink) {
    const QRect box = label->geometry();
    const int left = box.left() + int(std::floor(ink.left()));
    const int right = box.left() + int(std::ceil(ink.right()));
    QList<QRect> found;
    for (const QObject *o : label->parentWidget()->children()) {
        const auto *w = qobject_cast<const QWidget *>(o);
        if (!w || w == label || w->isWindow() || w->isHidden())
            continue;
        const QRect g = w->geometry();
        if (g.left() < right && g.right() >= left)
            found << g;
    }
    return found;
}

// How far down, in the parent's coordinates, text at the given place in the label may reach:
// short of the parent's visible bottom and of the nearest control below it.
int bottomLimit(const QLabel *label, const QRectF &ink) {
    const QWidget *parent = label->parentWidget();
    int limit = parent->height();
    for (const QWidget *w = parent; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        const QWidget *up = w->parentWidget();
        limit = std::min(limit, up->height() - parent->mapTo(up, QPoint(0, 0)).y());
    }
    const int top = label->geometry().top();
    for (const QRect &g : siblingsInColumns(label, ink)) {
        if (g.top() > top)
            limit = std::min(limit, g.top());
    }
    return limit;
}

// How far up the label may move: below the nearest control above it, and inside its parent.
int topLimit(const QLabel *label, const QRectF &ink) {
    const QWidget *parent = label->parentWidget();
    int limit = std::max(0, -parent->mapTo(parent->window(), QPoint(0, 0)).y());
    const int top = label->geometry().top();
    for (const QRect &g : siblingsInColumns(label, ink)) {
        if (g.bottom() < top)
            limit = std::max(limit, g.bottom() + 1 + kInset / 2);
    }
    return limit;
}

bool inside(const TextInk &ink, int width, int height) {
    return ink.box.isEmpty() || (ink.box.left() >= 0 && ink.box.top() >= 0 &&
                                 ink.box.right() <= width && ink.box.bottom() <= height);
}

} // namespace

TextInk textInk(const QLabel *label, int width) {
    const QFont font = label->font();
    const QString text = shownText(label);
    TextInk ink;
    {
        // Lines as QPainter::drawText breaks them for a label.
        QTextLayout layout(text, font, const_cast<QLabel *>(label));
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(label->wordWrap() ? width : 1e6);
            ++ink.lines;
        }
        layout.endLayout();
    }
    // The ink as the screen shows it: drawn at the label's density, hinting and all, with room
    // round it; faint edge shading does not count.
    const QFontMetrics fm(font, label);
    const int room = fm.height();
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip |
                      (label->wordWrap() ? Qt::TextWordWrap : 0) |
                      (label->buddy() ? Qt::TextShowMnemonic : 0);
    const QRect laidOut = fm.boundingRect(QRect(0, 0, width, 1), flags, label->text());
    const QSize logical(std::max(width, laidOut.right() + 1) + 2 * room,
                        laidOut.bottom() + 1 + 2 * room);
    const qreal dpr = label->devicePixelRatioF();
    QImage image((QSizeF(logical) * dpr).toSize(), QImage::Format_Alpha8);
    image.setDevicePixelRatio(dpr);
    image.fill(0);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRect(room, room, width, laidOut.height()), flags, label->text());
    }
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] >= kSeen) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right >= 0)
        ink.box = QRectF(QPointF(left, top) / dpr, QPointF(right + 1, bottom + 1) / dpr)
                      .translated(-room, -room);
    return ink;
}

void fitLabelToText(QLabel *label) {
    if (!label->parentWidget())
        return;
    QVariant designed = label->property(kDesignedBox);
    if (!designed.isValid()) {
        designed = label->geometry();
        label->setProperty(kDesignedBox, designed);
    }
    label->setGeometry(designed.toRect());
    label->setContentsMargins(0, 0, 0, 0);
    if (label->font().stretch() != QFont::AnyStretch) {
        QFont f = label->font();
        f.setStretch(QFont::AnyStretch);
        label->setFont(f);
    }
    // Only the forms' captions, which stand at the top left of their boxes, and one-line
    // captions set at the left of a line, which may only grow or narrow along it.
    const Qt::Alignment align = label->alignment();
    const bool alongOnly = align == (Qt::AlignLeft | Qt::AlignVCenter) && !label->wordWrap();
    if (label->text().isEmpty() || (align != (Qt::AlignLeft | Qt::AlignTop) && !alongOnly))
        return;

    const int m = label->margin();
    const QRect contents = label->contentsRect().adjusted(m, m, -m, -m);
    const int frameWidth = label->width() - contents.width();
    const int frameHeight = label->height() - contents.height();
    const QRect box = label->geometry();
    TextInk ink = textInk(label, contents.width());
    const auto below = [&](const TextInk &at) {
        return bottomLimit(label, at.box) - box.top() - contents.top();
    };
    if (alongOnly ? ink.box.right() <= contents.width()
                  : inside(ink, contents.width(), std::min(contents.height(), below(ink))))
        return;

    // Wider, as long as the text keeps to the lines the height was drawn for.
    int width = contents.width();
    const int widest = rightLimit(label) - box.left() - frameWidth;
    const qreal lineSpacing = QFontMetricsF(label->font(), label).lineSpacing();
    const int designedLines = std::max(1, int(contents.height() / lineSpacing));
    const auto keepsLines = [&](int w) {
        const TextInk at = textInk(label, w);
        return at.lines <= designedLines && at.box.right() <= w;
    };
    if ((ink.lines > designedLines || ink.box.right() > width) && widest > width &&
        keepsLines(widest)) {
        int low = width, high = widest; // keepsLines(high) holds
        while (high - low > 1) {
            const int mid = (low + high) / 2;
            (keepsLines(mid) ? high : low) = mid;
        }
        width = high;
        ink = textInk(label, width);
    } else if (ink.box.right() > width && !label->wordWrap() && widest > width) {
        width = std::min(widest, int(std::ceil(ink.box.right())));
        ink = textInk(label, width);
    }
    // A line with no room left at its right is set narrower rather than cut.
    if (ink.box.right() > width && !label->wordWrap()) {
        QFont f = label->font();
        f.setStretch(std::max(kNarrowest, int(100 * width / std::ceil(ink.box.right()))));
        label->setFont(f);
        ink = textInk(label, width);
        while (ink.box.right() > width && label->font().stretch() > kNarrowest) {
            f.setStretch(label->font().stretch() - 1);
            label->setFont(f);
            ink = textInk(label, width);
        }
    }

    if (alongOnly) {
        label->resize(width + frameWidth, label->height());
        return;
    }

    // The blank the font leaves above its ink may take the text up, the box with it, so that
    // it clears what stands below; ink above the top takes the text down inside the box.
    const int limit = std::min(contents.height(), below(ink));
    int raise = 0;
    int lower = 0;
    if (ink.box.top() < 0)
        lower = int(std::ceil(-ink.box.top()));
    else if (ink.box.bottom() > limit)
        raise = std::min(int(std::floor(ink.box.top())), int(std::ceil(ink.box.bottom() - limit)));
    // Then as tall as its lines; up into free room when what stands below leaves none.
    const int height = std::max(contents.height(), lower + int(std::ceil(ink.box.bottom())));
    int top = box.top() - raise;
    const int overflow = top + contents.top() + height - bottomLimit(label, ink.box);
    if (overflow > 0)
        top -= std::max(0, std::min(overflow, top - topLimit(label, ink.box)));
    label->setContentsMargins(0, lower, 0, 0);
    label->setGeometry(box.left(), top, width + frameWidth, height + frameHeight);
}

void fitLabelsToText(QWidget *root) {
    for (QLabel *l : root->findChildren<QLabel *>()) {
        if (!l->isHidden())
            fitLabelToText(l);
    }
}

} // namespace horlane::shell
