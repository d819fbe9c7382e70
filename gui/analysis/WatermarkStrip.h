// The recording's whole length as one strip above the fragments list: each stretch with an unbroken
// chain of watermarks a band (alternating colours, so two chains back to back stay apart), the
// wrap of a loop recording a grey band, and a hatched gap where no watermark was found, so a splice
// is seen at a glance. It draws the fragments list's own rows and shares its selection: clicking a
// band selects its row, and selecting a row marks its band. The arrow keys, Home and End move along
// the bands. Screen readers read it as a list of its bands (WatermarkStripAccessible.cpp).
#pragma once

#include "analysis/FragmentModel.h"

#include <QPointer>
#include <QWidget>

class QItemSelectionModel;

namespace korvel::gui {

class WatermarkStrip : public QWidget {
    Q_OBJECT
public:
    explicit WatermarkStrip(QWidget* parent = nullptr);

    void setModel(FragmentModel* model, QItemSelectionModel* selection);
    FragmentModel* model() const { return model_; }

    int bandCount() const;
    // Where a band lies in the strip; at least 2 pixels wide, so a short stretch stays visible.
    QRect bandRect(int band) const;
    // The band under pos, or -1.
    int bandAt(QPoint pos) const;
    // The selected band (the list's current row), or -1.
    int selectedBand() const;
    void selectBand(int band);
    // "Begin - End: Info" of a band, for tool tips and screen readers.
    QString bandText(int band) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect track() const;
    void selectionMoved();

    QPointer<FragmentModel> model_;
    QPointer<QItemSelectionModel> selection_;
};

} // namespace korvel::gui
