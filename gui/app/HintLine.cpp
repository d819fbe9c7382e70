/*
 * Shows the hint elided to the label's current width and recomputes that text whenever the hint or
 * the size changes. The tooltip and accessible name keep the hint whole.
 */
#include "app/HintLine.h"

namespace korvel::gui {

HintLine::HintLine(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // Stays hidden until setHint gives it a non-empty hint.
    hide();
}

void HintLine::setHint(const QString& hint) {
    hint_ = hint;
    setToolTip(hint);
    setAccessibleName(hint);
    fit();
    setVisible(!hint.isEmpty());
}

void HintLine::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fit();
}

void HintLine::fit() {
    setText(fontMetrics().elidedText(hint_, Qt::ElideRight, contentsRect().width()));
}

} // namespace korvel::gui
