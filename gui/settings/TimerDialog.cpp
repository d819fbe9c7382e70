/*
 * Builds the timer setup dialog and moves data in both directions through TimerEditor. load()
 * fills every control from an editor opened on the values and the device's capabilities. editor()
 * reads every control back into a new TimerEditor, which updateGroups and the current-time button
 * use. The type radio buttons, whose group ids are TimerType values, decide whether the repetition
 * and week-day groups are enabled. Without CAP_WEEKLY_TIMERS, the weekly button and the week-day
 * group are hidden, and Off ends the dialog with TIMER_DIALOG_OFF.
 */
#include "settings/TimerDialog.h"

#include "app/LinkWatch.h"
#include "settings/DateTimePickers.h"
#include "settings/DialogButtons.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace korvel::gui {

namespace {
// Week-day boxes in the order they are shown, with their bits.
struct DayBox {
    // The day's bit in the weekDays mask, and also its index in days_.
    int bit;
    const char* name;
};
// Shown Monday first, but Sunday takes bit 0, so display position and bit differ for every day.
constexpr DayBox DAY_BOXES[] = {{1, "monday"}, {2, "tuesday"},  {3, "wednesday"}, {4, "thursday"},
                                {5, "friday"}, {6, "saturday"}, {0, "sunday"}};

QHBoxLayout* row(std::initializer_list<QWidget*> widgets) {
    auto* layout = new QHBoxLayout;
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    // The trailing stretch keeps each row's widgets packed to the left.
    layout->addStretch();
    return layout;
}
} // namespace

TimerDialog::TimerDialog(Device& device, const QString& title, const TimerValues& values, QWidget* parent)
    : QDialog(parent), device_(device), weeklyOffered_(device.capabilities() & CAP_WEEKLY_TIMERS),
      types_(new QButtonGroup(this)) {
    setObjectName(QStringLiteral("TimerDialog"));
    setWindowTitle(tr("Timer Setup"));
    setWindowTitle(title);

    auto* type = new QGroupBox(tr("Type"), this);
    auto* typeLayout = new QVBoxLayout(type);
    const struct {
        const char* name;
        QString text;
        TimerType type;
    } typeButtons[] = {{"once", tr("Once"), TimerType::Once},
                       {"periodic", tr("Periodic"), TimerType::Periodic},
                       {"weekly", tr("Weekly"), TimerType::Weekly}};
    for (const auto& t : typeButtons) {
        auto* button = new QRadioButton(t.text, type);
        button->setObjectName(QLatin1String(t.name));
        // The button id is the TimerType value, so checkedId converts straight back to a type.
        types_->addButton(button, static_cast<int>(t.type));
        typeLayout->addWidget(button);
    }

    auto* block = new QGroupBox(tr("Block"), this);
    ignoreSwitch_ = new QCheckBox(tr("Ignore record switch"), block);
    ignoreSwitch_->setObjectName(QStringLiteral("ignoreRecordSwitch"));
    (new QVBoxLayout(block))->addWidget(ignoreSwitch_);

    auto* start = new QGroupBox(tr("Start date and time"), this);
    date_ = makeDatePicker(start);
    date_->setObjectName(QStringLiteral("startDate"));
    date_->setAccessibleName(tr("Start date"));
    time_ = makeTimePicker(start);
    time_->setObjectName(QStringLiteral("startTime"));
    time_->setAccessibleName(tr("Start time"));
    auto* now = new QPushButton(tr("Device current time"), start);
    now->setObjectName(QStringLiteral("deviceCurrentTime"));
    connect(now, &QPushButton::clicked, this, [this] {
        // Starts from the current controls and writes back only the date and time, so every other
        // field keeps what the user entered.
        TimerEditor shown = editor();
        shown.showTime(device_.Now());
        showTime(shown);
    });
    auto* startLayout = new QVBoxLayout(start);
    startLayout->addLayout(row({date_, time_}));
    startLayout->addLayout(row({now}));

    auto* duration = new QGroupBox(tr("Duration (hh:mm)"), this);
    durationHours_ =
        spinner(duration, QStringLiteral("durationHours"), tr("Hours"), TIMER_DURATION_HOURS_MAX);
    durationMinutes_ =
        spinner(duration, QStringLiteral("durationMinutes"), tr("Minutes"), TIMER_DURATION_MINUTES_MAX);
    // row() returns an unparented layout, so it is installed on the group with setLayout.
    duration->setLayout(row({durationHours_, new QLabel(QStringLiteral(":"), duration), durationMinutes_}));

    repetition_ = new QGroupBox(tr("Repetition cycle (dd:hh:mm)"), this);
    repetition_->setObjectName(QStringLiteral("repetition"));
    periodDays_ = spinner(repetition_, QStringLiteral("periodDays"), tr("Days"), TIMER_PERIOD_DAYS_MAX);
    periodHours_ = spinner(repetition_, QStringLiteral("periodHours"), tr("Hours"), TIMER_PERIOD_HOURS_MAX);
    periodMinutes_ =
        spinner(repetition_, QStringLiteral("periodMinutes"), tr("Minutes"), TIMER_PERIOD_MINUTES_MAX);
    repetition_->setLayout(row({periodDays_, new QLabel(QStringLiteral(":"), repetition_), periodHours_,
                                new QLabel(QStringLiteral(":"), repetition_), periodMinutes_}));

    weekDays_ = new QGroupBox(tr("Week days"), this);
    weekDays_->setObjectName(QStringLiteral("weekDays"));
    const QString dayTexts[] = {tr("Monday"), tr("Tuesday"),  tr("Wendesday"), tr("Thursday"),
                                tr("Friday"), tr("Saturday"), tr("Sunday")};
    auto* dayLayout = new QGridLayout(weekDays_);
    for (size_t i = 0; i < std::size(DAY_BOXES); ++i) {
        auto* box = new QCheckBox(dayTexts[i], weekDays_);
        box->setObjectName(QLatin1String(DAY_BOXES[i].name));
        // days_ is indexed by bit, not by position: the Sunday box, shown seventh (i 6), goes into
        // days_[0].
        days_[static_cast<size_t>(DAY_BOXES[i].bit)] = box;
        // Fills a four-row grid column by column: Monday to Thursday in the first column, Friday
        // to Sunday in the second.
        dayLayout->addWidget(box, static_cast<int>(i % 4), static_cast<int>(i / 4));
    }

    QDialogButtonBox* buttons = okCancelButtons(this);
    QPushButton* off = addButton(buttons, tr("Off"), QStringLiteral("off"));
    // A custom result code lets the caller tell Off apart from QDialog's Accepted and Rejected.
    connect(off, &QPushButton::clicked, this, [this] { done(TIMER_DIALOG_OFF); });

    auto* left = new QVBoxLayout;
    left->addWidget(type);
    left->addWidget(block);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(start);
    right->addWidget(duration);
    right->addWidget(repetition_);
    right->addWidget(weekDays_);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The weekly button still exists when hidden, so load can check it for any TimerType;
    // disabling it also keeps it from being chosen.
    if (!weeklyOffered_) {
        types_->button(static_cast<int>(TimerType::Weekly))->setEnabled(false);
        types_->button(static_cast<int>(TimerType::Weekly))->hide();
        weekDays_->hide();
    }
    // load calls updateGroups itself, so the groups start right before the click connection
    // exists.
    load(TimerEditor::open(values, device.capabilities()));
    // Re-evaluates the groups after each type click the user makes.
    connect(types_, &QButtonGroup::idClicked, this, &TimerDialog::updateGroups);
    new LinkWatch(device, this);
}

QSpinBox* TimerDialog::spinner(QWidget* parent, const QString& name, const QString& accessibleName,
                               int maximum) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setAccessibleName(accessibleName);
    // Every spinner runs from 0 to its maximum and shows 0 until load sets it.
    box->setRange(0, maximum);
    return box;
}

void TimerDialog::load(const TimerEditor& editor) {
    types_->button(static_cast<int>(editor.type))->setChecked(true);
    ignoreSwitch_->setChecked(editor.ignoreRecordSwitch);
    showTime(editor);
    durationHours_->setValue(editor.durationHours);
    durationMinutes_->setValue(editor.durationMinutes);
    periodDays_->setValue(editor.periodDays);
    periodHours_->setValue(editor.periodHours);
    periodMinutes_->setValue(editor.periodMinutes);
    for (size_t bit = 0; bit < days_.size(); ++bit)
        days_[bit]->setChecked(editor.weekDays & (1u << bit));
    updateGroups();
}

void TimerDialog::showTime(const TimerEditor& editor) {
    date_->setDate(QDate(editor.year, editor.month, editor.day));
    time_->setTime(QTime(editor.hour, editor.minute, editor.second));
}

void TimerDialog::updateGroups() {
    const TimerEditor shown = editor();
    // Reads the live controls, so enabling follows the type that was just clicked.
    repetition_->setEnabled(shown.repetitionEnabled());
    weekDays_->setEnabled(shown.weekDaysEnabled());
}

TimerEditor TimerDialog::editor() const {
    TimerEditor e;
    e.weeklyOffered = weeklyOffered_;
    // checkedId is -1 when no button is checked, and that falls back to the TimerType with value
    // 0.
    e.type = static_cast<TimerType>(types_->checkedId() < 0 ? 0 : types_->checkedId());
    e.ignoreRecordSwitch = ignoreSwitch_->isChecked();
    const QDate date = date_->date();
    const QTime time = time_->time();
    e.year = date.year();
    e.month = date.month();
    e.day = date.day();
    e.hour = time.hour();
    e.minute = time.minute();
    e.second = time.second();
    e.durationHours = durationHours_->value();
    e.durationMinutes = durationMinutes_->value();
    e.periodDays = periodDays_->value();
    e.periodHours = periodHours_->value();
    e.periodMinutes = periodMinutes_->value();
    // Sets the bit of each checked box: Monday and Sunday checked set bits 1 and 0.
    for (size_t bit = 0; bit < days_.size(); ++bit)
        if (days_[bit]->isChecked())
            e.weekDays |= static_cast<uint8_t>(1u << bit);
    return e;
}

} // namespace korvel::gui
