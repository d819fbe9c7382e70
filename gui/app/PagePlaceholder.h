// The body of a page whose contents are still to come: its name and the recorder's state.
#pragma once

#include <QWidget>

class QLabel;

namespace korvel::gui {

class PagePlaceholder : public QWidget {
    Q_OBJECT
public:
    PagePlaceholder(const QString& title, QWidget* parent);
    void setState(const QString& text);
    QString state() const;

private:
    QLabel* state_;
};

} // namespace korvel::gui
