/*
 * Moves and resizes anchored controls as their window grows. initialise records the window's size
 * and each control's rectangle in window coordinates. From then on, an event filter on the window
 * recomputes every rectangle on each resize, through anchoredRect with the control's shares and
 * the growth since then, and applies it. Controls added after initialise are captured and placed
 * at once. Rectangles are kept in window coordinates and converted to each control's parent on
 * apply, so controls inside child widgets can be anchored too.
 */
#include "app/AnchorLayout.h"

#include <QEvent>
#include <QSizeGrip>

namespace korvel::gui {

void Layout::add(QWidget* control, AnchorShares shares) {
    // Inserting at the front keeps anchors_ newest first, which is the order recompute and apply
    // walk.
    anchors_.insert(anchors_.begin(), Anchor{control, shares, {}, {}, false});
    if (initialised()) {
        Anchor& anchor = anchors_.front();
        // The control's present geometry is taken as its geometry at the initial size, and it is
        // then moved for the growth so far.
        capture(anchor);
        if (anchor.captured) {
            const QSize size = window_->size();
            anchor.current = anchoredRect(anchor.shares, anchor.initial, size.width() - initialSize_.width(),
                                          size.height() - initialSize_.height());
            anchor.control->setGeometry(anchor.current.x, anchor.current.y, anchor.current.width,
                                        anchor.current.height);
        }
    }
}

void Layout::initialise(QWidget* window) {
    window_ = window;
    initialSize_ = window->size();
    for (Anchor& anchor : anchors_)
        capture(anchor);
    if (window->isWindow())
        window->setMinimumSize(initialSize_);
    window->installEventFilter(this);
}

void Layout::capture(Anchor& anchor) {
    anchor.captured = false;
    // A deleted control, or a layout not yet initialised, stays uncaptured and is never moved.
    if (!anchor.control || !window_)
        return;
    QRect r = anchor.control->geometry();
    if (anchor.control->parentWidget() != window_)
        r.moveTopLeft(anchor.control->parentWidget()->mapTo(window_, r.topLeft()));
    anchor.initial = {r.x(), r.y(), r.width(), r.height()};
    anchor.current = anchor.initial;
    anchor.captured = true;
}

void Layout::recompute() {
    if (!initialised() || anchors_.empty())
        return;
    // Example: a window initialised at 400 by 300 and now 500 by 350 gives dx 100 and dy 50.
    const int dx = window_->width() - initialSize_.width();
    const int dy = window_->height() - initialSize_.height();
    for (Anchor& anchor : anchors_)
        if (anchor.captured)
            anchor.current = anchoredRect(anchor.shares, anchor.initial, dx, dy);
}

void Layout::apply() {
    if (!initialised())
        return;
    // One batch: nothing is repainted until every control has moved. When the window's updates
    // are already off, its parent is batching its own layout and switches them on again for it;
    // switching them off here as well would leave the window blank for good.
    const bool batch = window_->updatesEnabled();
    if (batch)
        window_->setUpdatesEnabled(false);
    for (const Anchor& anchor : anchors_) {
        if (!anchor.captured || !anchor.control)
            continue;
        QRect target(anchor.current.x, anchor.current.y, anchor.current.width, anchor.current.height);
        if (anchor.control->parentWidget() != window_)
            target.moveTopLeft(anchor.control->parentWidget()->mapFrom(window_, target.topLeft()));
        anchor.control->setGeometry(target);
    }
    if (batch)
        window_->setUpdatesEnabled(true);
}

QSizeGrip* Layout::addSizeGrip() {
    auto* grip = new QSizeGrip(window_);
    const QSize size = grip->sizeHint();
    grip->setGeometry(window_->width() - size.width(), window_->height() - size.height(), size.width(),
                      size.height());
    // The grip is placed at the corner first, then anchored, so that add captures it at its corner
    // position.
    add(grip, {100, 100, 0, 0});
    grip->raise();
    grip->show();
    return grip;
}

bool Layout::eventFilter(QObject* watched, QEvent* event) {
    // Resizes while minimized are skipped, so the controls are not fitted to the minimized size.
    if (watched == window_ && event->type() == QEvent::Resize && !window_->isMinimized()) {
        recompute();
        apply();
    }
    // The base result is returned, so the resize event still reaches the window.
    return QObject::eventFilter(watched, event);
}

} // namespace korvel::gui
