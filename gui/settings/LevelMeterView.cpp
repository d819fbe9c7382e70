/*
 * Draws an input level as a style progress bar with a round lamp to its right. It also offers the
 * level to accessibility tools as a read-only progress bar with a value. An accessibility factory
 * is installed once, on the first construction, and creates that interface for each meter.
 * setLevel repaints only on a change and sends a value-change event only when the level itself
 * changes.
 */
#include "settings/LevelMeterView.h"

#include "settings/LevelMeter.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QPainter>
#include <QStyleOptionProgressBar>

namespace korvel::gui {

namespace {

// Lamp diameter and the gap before it, in pixels; together they take 18 px from the bar's width.
constexpr int LAMP_SIZE = 12;
constexpr int LAMP_GAP = 6;

class LevelMeterAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit LevelMeterAccessible(LevelMeterView* meter)
        : QAccessibleWidget(meter, QAccessible::ProgressBar) {}

    // Offering the value interface lets screen readers read the level as a number between
    // minimumValue and maximumValue.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return QString::number(meter()->level());
        if (t == QAccessible::Description)
            return meter()->alertLit() ? LevelMeterView::tr("Lamp on") : LevelMeterView::tr("Lamp off");
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return meter()->level(); }
    // Writes are ignored, so tools cannot set the level.
    void setCurrentValue(const QVariant&) override {} // shows what the recorder hears; not settable
    QVariant maximumValue() const override { return INPUT_LEVEL_MAX; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    LevelMeterView* meter() const { return static_cast<LevelMeterView*>(widget()); }
};

// Qt asks every installed factory for every object; returning nullptr for anything but a
// LevelMeterView leaves those objects to other factories.
QAccessibleInterface* levelMeterAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(LevelMeterView::staticMetaObject.className()))
        if (auto* meter = qobject_cast<LevelMeterView*>(object))
            return new LevelMeterAccessible(meter);
    return nullptr;
}

} // namespace

LevelMeterView::LevelMeterView(Alert alert, const QString& accessibleName, QWidget* parent)
    : QWidget(parent), alert_(alert) {
    // A function-local static is initialised only once, so the factory is installed once however
    // many meters are created; the cast to void only silences the unused-variable warning.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(levelMeterAccessible);
        return true;
    }();
    (void)factoryInstalled;
    setAccessibleName(accessibleName);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LevelMeterView::setLevel(int level, bool alertLit) {
    // A call with the same level and lamp state neither repaints nor notifies.
    if (level == level_ && alertLit == alertLit_)
        return;
    const bool levelChanged = level != level_;
    level_ = level;
    alertLit_ = alertLit;
    update();
    // A lamp change alone repaints but sends no value event, and no event is built while
    // accessibility is inactive.
    if (levelChanged && QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, level_);
        QAccessible::updateAccessibility(&event);
    }
}

QColor LevelMeterView::lampColour() const {
    // Grey when off; when lit, green for a Vox meter and red otherwise.
    if (!alertLit_)
        return QColor(0x9a, 0xa0, 0xa6);
    return alert_ == Alert::Vox ? QColor(0x20, 0xc0, 0x40) : QColor(0xe0, 0x20, 0x20);
}

QSize LevelMeterView::sizeHint() const {
    // The height fits the taller of the text and the lamp, plus 4 px; with a 15 px font that gives
    // max(19, 16) = 19.
    return {200, qMax(fontMetrics().height() + 4, LAMP_SIZE + 4)};
}

void LevelMeterView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionProgressBar bar;
    bar.initFrom(this);
    // The bar stops short of the lamp's space; a 200 px wide meter gets a 182 px bar.
    bar.rect = QRect(0, 0, width() - LAMP_SIZE - LAMP_GAP, height());
    bar.minimum = 0;
    bar.maximum = INPUT_LEVEL_MAX;
    bar.progress = level_;
    bar.textVisible = false;
    bar.state |= QStyle::State_Horizontal;
    style()->drawControl(QStyle::CE_ProgressBar, &bar, &painter, this);

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Dark), 1));
    painter.setBrush(lampColour());
    // The lamp sits against the right edge and is centred vertically; at a height of 20 px its top
    // is at y = 4.
    painter.drawEllipse(
        QRectF(width() - LAMP_SIZE - 0.5, (height() - LAMP_SIZE) / 2.0, LAMP_SIZE, LAMP_SIZE));
}

} // namespace korvel::gui
