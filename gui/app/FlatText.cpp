/*
 * Paints its text itself over the button colour, filling the whole rectangle every time. This full
 * fill is why the opaque-paint attribute can let Qt skip erasing first.
 */
#include "app/FlatText.h"

#include "app/PaintedAccessibility.h"

#include <QAccessible>
#include <QPainter>

namespace korvel::gui {

FlatText::FlatText(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    makePaintedControlsAccessible();
}

void FlatText::setText(const QString& text) {
    if (text_ != text) {
        text_ = text;
        update();
        // A name change is announced to accessibility only while no explicit accessible name is
        // set.
        if (accessibleName().isEmpty()) {
            QAccessibleEvent event(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
    }
}

QSize FlatText::sizeHint() const {
    // Adds 4 pixels of width and 2 of height to the text's own extent.
    return {fontMetrics().horizontalAdvance(text_) + 4, fontMetrics().height() + 2};
}

void FlatText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    if (!text_.isEmpty()) {
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(rect(), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                         text_);
    }
}

} // namespace korvel::gui
