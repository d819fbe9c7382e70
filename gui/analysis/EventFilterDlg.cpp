/*
 * Lets the user tick which event kinds the device log shows. The model edits its own copy of the
 * filter, the All and None buttons set every row through it, and only accept() writes the copy
 * back. The constructor sizes the list so that all rows fit where the screen allows.
 */
#include "analysis/EventFilterDlg.h"

#include "analysis/EventFilterModel.h"
#include "settings/DialogButtons.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace korvel::gui {

namespace {
// The list never gets shorter than this on a small screen; the dialog can be made taller.
constexpr int MIN_VISIBLE_ROWS = 10;
} // namespace

EventFilterDlg::EventFilterDlg(EventFilter& filter, QWidget* parent)
    : QDialog(parent), filter_(filter), model_(new EventFilterModel(filter, this)),
      list_(new QListView(this)) {
    setObjectName(QStringLiteral("EventFilterDlg"));
    setWindowTitle(tr("Event Filter"));
    list_->setObjectName(QStringLiteral("events"));
    list_->setAccessibleName(tr("Events shown"));
    list_->setModel(model_);
    list_->setUniformItemSizes(true);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setCurrentIndex(model_->index(0));
    // The first row's height stands for every row, since the items are set to a uniform size.
    const int rowHeight = list_->sizeHintForRow(0);
    // The minimum width adds 40 pixels to the widest row's hint.
    list_->setMinimumSize(list_->sizeHintForColumn(0) + 40, rowHeight * MIN_VISIBLE_ROWS);

    auto* all = new QPushButton(tr("All"), this);
    all->setObjectName(QStringLiteral("all"));
    connect(all, &QPushButton::clicked, this, [this] { model_->setAll(true); });
    auto* none = new QPushButton(tr("None"), this);
    none->setObjectName(QStringLiteral("none"));
    connect(none, &QPushButton::clicked, this, [this] { model_->setAll(false); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch();
    buttons->addWidget(okCancelButtons(this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(buttons);

    // Every row at once, without a scroll bar, where the screen has room for it.
    const int allRows = rowHeight * EVENT_FILTER_ROWS + 2 * list_->frameWidth();
    // Takes 80 percent of the screen's usable height, less what the dialog needs besides the list.
    const int room =
        screen()->availableGeometry().height() * 4 / 5 - (sizeHint().height() - list_->minimumHeight());
    // qBound keeps the list between its minimum and room, and the minimum wins if room is smaller.
    // With 20-pixel rows, 27 of them and a 1-pixel frame, allRows is 542.
    resize(sizeHint().width(),
           sizeHint().height() - list_->minimumHeight() + qBound(list_->minimumHeight(), allRows, room));
}

void EventFilterDlg::accept() {
    // Copies the edited filter into the caller's. reject() is not overridden, so Cancel leaves the
    // caller's filter unchanged.
    filter_ = model_->filter();
    QDialog::accept();
}

} // namespace korvel::gui
