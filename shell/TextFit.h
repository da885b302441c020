#pragma once

#include <QRectF>

class QLabel;
class QWidget;

namespace horlane::shell {

// Where a left- and top-aligned label's text leaves ink, laid out as the label lays it out
// but at the given width, in the label's contents coordinates; and on how many lines.
struct TextInk {
    QRectF box;
    int lines = 0;
};
TextInk textInk(const QLabel *label, int width);

// Grows a label whose text the font the system gives it would cut. A label whose text fits
// keeps its designed box exactly, so in the font the forms were drawn for nothing moves. One
// that does not fit widens into free room on its right when that keeps its text on the lines
// its height has room for (a title stays one line); otherwise it keeps its width and grows
// down to its last line.
void fitLabelToText(QLabel *label);

// The same for every label shown in a window or page.
void fitLabelsToText(QWidget *root);

} // namespace horlane::shell
