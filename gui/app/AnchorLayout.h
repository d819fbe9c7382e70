// The resize layout: controls anchored to their window move and grow by fixed percentages of
// how much the window has grown since the layout was initialised; the window never gets smaller
// than it was then.
#pragma once

#include "app/Layout.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <vector>

class QSizeGrip;

namespace korvel::gui {

struct Anchor {
    QPointer<QWidget> control;
    AnchorShares shares;
    Rect initial;          // captured position and size, in the window's coordinates
    Rect current;          // the computed position and size
    bool captured = false; // false: the control does not exist and is never moved
};

class Layout : public QObject {
    Q_OBJECT
public:
    explicit Layout(QObject* owner = nullptr) : QObject(owner) {}

    // Anchors a control. Once the layout is initialised, the control is captured and moved for the
    // present growth at once.
    void add(QWidget* control, AnchorShares shares);
    // Records the window's size (also its minimum size) and captures every anchored control.
    void initialise(QWidget* window);
    // The computed rectangles for the window's present size, and moving the controls there.
    void recompute();
    void apply();
    // A size grip in the window's bottom right corner, anchored there.
    QSizeGrip* addSizeGrip();

    bool initialised() const { return window_ != nullptr; }
    QSize initialSize() const { return initialSize_; }
    const std::vector<Anchor>& anchors() const { return anchors_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void capture(Anchor& anchor);

    QPointer<QWidget> window_;
    QSize initialSize_;
    std::vector<Anchor> anchors_; // newest first
};

} // namespace korvel::gui
