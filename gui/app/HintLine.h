// A one-line message across the window: cut short with "..." where it does not fit, whole in its
// tooltip and for screen readers; hidden while there is nothing to say.
#pragma once

#include <QLabel>

namespace korvel::gui {

class HintLine : public QLabel {
    Q_OBJECT
public:
    explicit HintLine(QWidget* parent = nullptr);

    void setHint(const QString& hint);
    QString hint() const { return hint_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    QString hint_;
};

} // namespace korvel::gui
