#include "app/PaintedAccessibility.h"

#include "analysis/WatermarkStripAccessible.h"
#include "app/BarGauge.h"
#include "app/FlatText.h"

#include <QAccessibleWidget>

namespace korvel::gui {

namespace {

// Named by its accessible name or its label (QLabel::setBuddy); its value is the caption
// ("99%") and, for automation, the position within the range.
class BarGaugeAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit BarGaugeAccessible(BarGauge* gauge) : QAccessibleWidget(gauge, QAccessible::ProgressBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Value)
            return gauge()->text();
        return QAccessibleWidget::text(type);
    }

    QVariant currentValue() const override { return gauge()->position(); }
    void setCurrentValue(const QVariant&) override {} // shows a reading; nobody sets it
    QVariant maximumValue() const override { return gauge()->maximum(); }
    QVariant minimumValue() const override { return gauge()->minimum(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    BarGauge* gauge() const { return static_cast<BarGauge*>(widget()); }
};

// Named by its text, as a label is, unless it has an accessible name of its own.
class FlatTextAccessible : public QAccessibleWidget {
public:
    explicit FlatTextAccessible(FlatText* text) : QAccessibleWidget(text, QAccessible::StaticText) {}

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<FlatText*>(widget())->text();
        return QAccessibleWidget::text(type);
    }
};

QAccessibleInterface* paintedControlInterface(const QString&, QObject* object) {
    if (auto* gauge = qobject_cast<BarGauge*>(object))
        return new BarGaugeAccessible(gauge);
    if (auto* text = qobject_cast<FlatText*>(object))
        return new FlatTextAccessible(text);
    if (auto* strip = qobject_cast<WatermarkStrip*>(object))
        return watermarkStripInterface(strip);
    return nullptr;
}

} // namespace

void makePaintedControlsAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(paintedControlInterface);
        return true;
    }();
    (void)installed;
}

} // namespace korvel::gui
