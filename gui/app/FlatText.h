// A one-line text on the button face, right-aligned and vertically centred, repainted whole so
// that a text changing every second does not flicker. Accessibility reads it as a label.
#pragma once

#include <QWidget>

namespace korvel::gui {

class FlatText : public QWidget {
    Q_OBJECT
public:
    explicit FlatText(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

} // namespace korvel::gui
