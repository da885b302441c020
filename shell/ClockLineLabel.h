#pragma once

#include <QFont>
#include <QLabel>
#include <QRawFont>
#include <QRect>

#include <array>
#include <vector>

namespace horlane::shell {

// A clock line: a label whose text changes a digit or two at a time. It lays its text out once
// for its font and size, then only swaps digit glyphs (the font's digits share one width) and
// repaints just the character cells that changed, drawing exactly what QLabel draws. The text
// is the label's own: text() and screen readers read it as from any label.
// Hand-made rather than a plain QLabel because the clock redraws every second all day: a new
// second costs ~81k instructions here against ~178k for a QLabel of the same font and size
// (callgrind, tests/bench/bench_label.cpp).
class ClockLineLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClockLineLabel(QWidget *parent = nullptr);

    // As QLabel::setText, but when only digits changed only their cells are repainted.
    void setText(const QString &text);

    // Whether the present text is drawn from cached glyphs (else QLabel draws it).
    bool drawsByCells();

protected:
    void paintEvent(QPaintEvent *e) override;
    void changeEvent(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    struct Cell {
        QChar ch;
        quint32 glyph = 0;
        QPointF pos;
        QRect box; // every pixel its glyph touches
    };
    // What a layout depends on besides the text's digits.
    struct Basis {
        QFont font;
        QRect contents;
        Qt::Alignment alignment;
        int margin = 0;
        qreal ratio = 1; // device pixels to a logical one
        bool operator==(const Basis &) const = default;
    };

    Basis basis() const;
    bool layOut();
    bool sameShape(const QString &text) const;
    void learnDigits();
    QRect inkBox(const QRectF &outline, const QPointF &pen) const;

    bool m_valid = false;    // m_cells describe the present text
    bool m_drawable = false; // the present text can be drawn by cells
    Basis m_basis;
    QString m_laidOut; // the text the cells were made for
    std::vector<Cell> m_cells;
    QRawFont m_raw;
    QRectF m_bounds; // the text's box, as QLabel's drawing computes it
    bool m_clip = false;

    // Per font: the digits' glyphs, and whether any digit may stand in any digit's cell.
    QFont m_digitsFont;
    qreal m_digitsRatio = 0;
    bool m_digitsSwap = false;
    std::array<quint32, 10> m_digitGlyphs{};
    std::array<QRectF, 10> m_digitInk{}; // each digit's outline box, from its pen position
    int m_spill = 1;  // logical pixels drawn past an outline's box sideways, at the device's scale
    int m_spillY = 1; // and up and down
};

} // namespace horlane::shell
