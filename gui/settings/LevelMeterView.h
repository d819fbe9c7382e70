// A live input level: a bar over the input range with a lamp at its end that lights (green for
// VOX, red for gain) while the core's LevelMeter holds its alert. Screen readers get its name, its
// value and whether the lamp is lit.
#pragma once

#include <QColor>
#include <QWidget>

namespace korvel::gui {

class LevelMeterView : public QWidget {
    Q_OBJECT
public:
    enum class Alert { Vox, Gain };

    LevelMeterView(Alert alert, const QString& accessibleName, QWidget* parent);

    void setLevel(int level, bool alertLit);
    int level() const { return level_; }
    bool alertLit() const { return alertLit_; }
    QColor lampColour() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Alert alert_;
    int level_ = 0;
    bool alertLit_ = false;
};

} // namespace korvel::gui
