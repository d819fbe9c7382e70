// The painted controls as screen readers and UI automation see them.
#include "app/BarGauge.h"
#include "app/FlatText.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>

using namespace korvel::gui;

class PaintedControlsTest : public QObject {
    Q_OBJECT

private slots:
    // The buddy relation is the only link from the label to the gauge, so the Name expected below
    // has to come through it.
    void aGaugeReadsAsAProgressBarNamedByItsLabel() {
        QWidget panel;
        auto* label = new QLabel(QStringLiteral("Memory:"), &panel);
        auto* gauge = new BarGauge(&panel);
        label->setBuddy(gauge);
        gauge->setRange(0, 100);
        gauge->setPosition(99);
        gauge->setText(QStringLiteral("99%"));

        // The interface is queried once and kept, and the checks after the changes below show it
        // follows the widget rather than holding a snapshot.
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(gauge);
        QVERIFY(read);
        QCOMPARE(read->role(), QAccessible::ProgressBar);
        QCOMPARE(read->text(QAccessible::Name), QString("Memory:"));
        QCOMPARE(read->text(QAccessible::Value), QString("99%"));
        QAccessibleValueInterface* value = read->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toInt(), 99);
        QCOMPARE(value->minimumValue().toInt(), 0);
        QCOMPARE(value->maximumValue().toInt(), 100);

        // It follows the reading, and an accessible name of its own wins over the label.
        gauge->setPosition(7);
        gauge->setText(QStringLiteral("7%"));
        // Set after the label link already exists, so the Name check below shows the widget's own
        // accessible name taking precedence over the buddy label's text.
        gauge->setAccessibleName(QStringLiteral("Battery"));
        QCOMPARE(read->text(QAccessible::Value), QString("7%"));
        QCOMPARE(value->currentValue().toInt(), 7);
        QCOMPARE(read->text(QAccessible::Name), QString("Battery"));
        QVERIFY(read->state().invisible); // never shown
    }

    // The control is read while its panel is still hidden, and the same interface is read again
    // after the text changes and after the panel is shown.
    void aFlatTextReadsAsItsText() {
        QWidget panel;
        auto* line = new FlatText(&panel);
        line->setText(QStringLiteral("01.02.2027 10:00:00"));
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(line);
        QVERIFY(read);
        QCOMPARE(read->role(), QAccessible::StaticText);
        QCOMPARE(read->text(QAccessible::Name), QString("01.02.2027 10:00:00"));
        line->setText(QStringLiteral("01.02.2027 10:00:01"));
        QCOMPARE(read->text(QAccessible::Name), QString("01.02.2027 10:00:01"));
        // Only showing the parent panel clears the invisible state. Until here the line was as
        // hidden as the gauge in the previous test.
        panel.show();
        QVERIFY(!read->state().invisible);
    }
};

QTEST_MAIN(PaintedControlsTest)
#include "test_painted_controls.moc"
