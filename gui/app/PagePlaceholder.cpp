/*
 * Shows a page's title as a bold heading above a centred, wrapping text for the recorder's state,
 * which the page changes through setState.
 */
#include "app/PagePlaceholder.h"

#include <QLabel>
#include <QVBoxLayout>

namespace korvel::gui {

PagePlaceholder::PagePlaceholder(const QString& title, QWidget* parent)
    : QWidget(parent), state_(new QLabel(this)) {
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("heading"));
    QFont font = heading->font();
    font.setBold(true);
    // The heading is 1.3 times the inherited size, so a 9-point font becomes 11.7 points.
    font.setPointSizeF(font.pointSizeF() * 1.3);
    heading->setFont(font);
    state_->setObjectName(QStringLiteral("connectionState"));
    state_->setAlignment(Qt::AlignCenter);
    state_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading);
    // Stretch 1 gives the state label all the height left under the heading.
    layout->addWidget(state_, 1);
}

void PagePlaceholder::setState(const QString& text) {
    state_->setText(text);
}

QString PagePlaceholder::state() const {
    return state_->text();
}

} // namespace korvel::gui
