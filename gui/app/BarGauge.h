// A flat bar gauge: a shaded filled part and a shaded empty part inside a one-pixel border of the
// button face, an optional 16 x 16 icon at the right end, and a centred caption. Accessibility
// reads it as a progress bar: its label's text as name, the caption as value.
#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>

namespace korvel::gui {

class BarGauge : public QWidget {
    Q_OBJECT
public:
    explicit BarGauge(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    void setRange(int minimum, int maximum);
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    void setPosition(int position);
    int position() const { return position_; }
    void setBarColour(const QColor& colour);
    QColor barColour() const { return barColour_; }
    void setBackColour(const QColor& colour);
    void setTextColour(const QColor& colour);
    void setIcon(const QIcon& icon);
    void setShowIcon(bool show);
    bool showIcon() const { return showIcon_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Tells screen readers that the caption or the position changed.
    void announceValue();

    QString text_;
    QColor textColour_{Qt::black};
    QColor barColour_{Qt::green};
    QColor backColour_{Qt::white};
    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
    QIcon icon_;
    bool showIcon_ = false;
};

} // namespace korvel::gui
