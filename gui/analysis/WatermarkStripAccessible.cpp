// Screen readers and UI automation read the fragment strip as a list: one item per band, named by
// its begin, end and what it holds, placed where it is drawn, selected with the list's row, and
// selectable by its press action.
#include "analysis/WatermarkStripAccessible.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <utility>

namespace korvel::gui {

namespace {

// A band; its press action selects it (and the list's row with it).
class BandAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Holds only the band index. The strip pointer is a QPointer, so a cached interface that
    // outlives its strip reports itself invalid instead of reaching a deleted widget.
    BandAccessible(WatermarkStrip* strip, int band) : strip_(strip), band_(band) {}

    // Only the action interface is offered, so that assistive tools can press a band.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        // Pressing goes through selectBand, so the list's row and the strip's frame follow as for
        // a click.
        if (name == pressAction() && isValid())
            strip_->selectBand(band_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // The index is checked against the present band count, because a model reset can leave cached
    // interfaces for bands that no longer exist.
    bool isValid() const override { return strip_ && band_ < strip_->bandCount(); }
    // There is no QObject behind a band; it lives only as an interface registered with the
    // accessibility cache.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return strip_ ? strip_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(strip_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text type) const override {
        return type == QAccessible::Name && isValid() ? strip_->bandText(band_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect band = strip_->bandRect(band_);
        // bandRect is in the strip's coordinates, and accessible rectangles are in screen
        // coordinates, hence mapToGlobal.
        return QRect(strip_->mapToGlobal(band.topLeft()), band.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.selectable = true;
        state.focusable = true;
        if (isValid()) {
            // This matches selectionMoved, which announces Focus only while the strip has focus.
            state.selected = strip_->selectedBand() == band_;
            state.focused = state.selected && strip_->hasFocus();
        }
        return state;
    }

private:
    QPointer<WatermarkStrip> strip_;
    int band_;
};

class StripAccessible : public QAccessibleWidget {
public:
    explicit StripAccessible(WatermarkStrip* strip) : QAccessibleWidget(strip, QAccessible::List) {}
    ~StripAccessible() override {
        // Each band interface registered by child is deleted by its id when the strip's interface
        // goes away.
        for (QAccessible::Id id : std::as_const(bands_))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return strip()->bandCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        // One interface per band, kept by the accessibility cache and released with the strip's.
        auto found = bands_.constFind(index);
        // A cached id is reused, so repeated queries for one index get the same interface.
        if (found != bands_.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto* band = new BandAccessible(strip(), index);
        // Entries stay in bands_ after the strip has fewer bands; indexOfChild and isValid treat
        // such stale entries as gone.
        bands_.insert(index, QAccessible::registerAccessibleInterface(band));
        return band;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (auto it = bands_.constBegin(); it != bands_.constEnd(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key() < childCount() ? it.key() : -1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // The point arrives in screen coordinates. bandAt returns -1 off the bands, and child
        // turns that into nullptr.
        return child(strip()->bandAt(strip()->mapFromGlobal(QPoint(x, y))));
    }

private:
    WatermarkStrip* strip() const { return static_cast<WatermarkStrip*>(widget()); }

    // mutable because child, a const method, fills the cache lazily.
    mutable QHash<int, QAccessible::Id> bands_;
};

} // namespace

QAccessibleInterface* watermarkStripInterface(WatermarkStrip* strip) {
    // Returns a new list interface for the given strip on every call.
    return new StripAccessible(strip);
}

} // namespace korvel::gui
