/*
 * Paints the gauge itself. The button face fills the whole widget first. Inside its one-pixel
 * border come the filled part up to the column from gaugeSplit and the empty part after it, each
 * shaded row by row, then the optional icon and the caption. Setters store the value and schedule
 * a repaint; caption and position changes also raise an accessibility value event.
 */
#include "app/BarGauge.h"

#include "app/GaugePainting.h"
#include "app/PaintedAccessibility.h"

#include <QAccessible>
#include <QPainter>

namespace korvel::gui {

namespace {
// Icon edge in pixels, also used by sizeHint to leave room for the icon plus its border.
constexpr int ICON_SIZE = 16;

// The part's columns [from, to) as one-pixel rows, each in the colour shaded for its height.
void paintPart(QPainter& painter, const QColor& colour, int from, int to, int height) {
    // Rows 1 to height-2 are drawn, leaving the top and bottom rows as border: height 20 gives
    // rows 1 to 18, each shaded by its place among 18.
    const int rows = height - 2;
    for (int y = 1; y <= rows; ++y) {
        const QColor shaded(shadedChannel(colour.red(), y, rows), shadedChannel(colour.green(), y, rows),
                            shadedChannel(colour.blue(), y, rows));
        painter.fillRect(from, y, to - from, 1, shaded);
    }
}
} // namespace

BarGauge::BarGauge(QWidget* parent) : QWidget(parent) {
    // The whole face is painted on every update: nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    makePaintedControlsAccessible();
}

void BarGauge::announceValue() {
    // The event carries the position even when only the caption changed.
    QAccessibleValueChangeEvent event(this, position_);
    QAccessible::updateAccessibility(&event);
}

void BarGauge::setText(const QString& text) {
    if (text_ != text) {
        text_ = text;
        update();
        announceValue();
    }
}

// Neither checked nor clamped, and not announced: gaugeSplit receives the range and position as
// they are.
void BarGauge::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
    update();
}

void BarGauge::setPosition(int position) {
    if (position_ != position) {
        position_ = position;
        update();
        announceValue();
    }
}

void BarGauge::setBarColour(const QColor& colour) {
    barColour_ = colour;
    update();
}

void BarGauge::setBackColour(const QColor& colour) {
    backColour_ = colour;
    update();
}

void BarGauge::setTextColour(const QColor& colour) {
    textColour_ = colour;
    update();
}

void BarGauge::setIcon(const QIcon& icon) {
    icon_ = icon;
    update();
}

void BarGauge::setShowIcon(bool show) {
    if (showIcon_ != show) {
        showIcon_ = show;
        update();
    }
}

QSize BarGauge::sizeHint() const {
    // Tall enough for a line of text plus 4 or the icon plus 2: a font height of 13 gives max(17,
    // 18) = 18.
    return {100, qMax(fontMetrics().height() + 4, ICON_SIZE + 2)};
}

void BarGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int w = width();
    const int h = height();
    // The face must be filled first, since WA_OpaquePaintEvent leaves no erased background; a
    // disabled or too-small gauge shows only the face.
    painter.fillRect(rect(), palette().button());
    if (isEnabled() && w > 2 && h > 2) {
        const int split = gaugeSplit(position_, minimum_, maximum_, w);
        // The filled part spans columns 1 to split and the empty part spans split to w-1, so
        // columns 0 and w-1 stay border; a split of 1 or less draws no filled part.
        if (split > 1)
            paintPart(painter, barColour_, 1, split, h);
        if (split < w - 1)
            paintPart(painter, backColour_, split, w - 1, h);
    }
    if (showIcon_ && !icon_.isNull())
        icon_.paint(&painter, w - ICON_SIZE, (h - ICON_SIZE) / 2, ICON_SIZE, ICON_SIZE);
    if (!text_.isEmpty()) {
        painter.setPen(textColour_);
        // The caption is drawn last, over the bars and the icon.
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, text_);
    }
}

} // namespace korvel::gui
