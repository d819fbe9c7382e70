/*
 * Builds the watermark check dialog and starts WatermarkScan::run on a worker thread in the
 * constructor. The GUI thread polls the scan every TICK_MS through a QTimer, and the worker only
 * sets the atomic ended_ flag. When tick sees the flag, scanEnded joins the thread, stops the
 * timer, swaps the buttons and loads the rows into the FragmentModel that both the list and the
 * strip read. If the dialog is destroyed while the thread is still joinable, it cancels the scan
 * and joins first, so the thread never outlives scan_ or the dialog.
 */
#include "analysis/WatermarkDlg.h"

#include "analysis/FragmentModel.h"
#include "analysis/WatermarkStrip.h"
#include "app/Ask.h"
#include "app/ColumnWidth.h"
#include "app/MessageBox.h"
#include "app/Translation.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

namespace korvel::gui {

namespace {

QLabel* label(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

} // namespace

// scan_ is declared first, so it is built before the thread and the widgets. If its constructor
// throws, no thread has been started.
WatermarkDlg::WatermarkDlg(const QString& path, QWidget* parent)
    : QDialog(parent), scan_(std::make_unique<WatermarkScan>(path.toStdString())), file_(new QLineEdit(this)),
      duration_(new QLabel(this)), percent_(new QLabel(this)), bar_(new QProgressBar(this)),
      strip_(new WatermarkStrip(this)), fragments_(new FragmentModel(this)), list_(new QTableView(this)),
      cancel_(new QPushButton(tr("Cancel"), this)), close_(new QPushButton(tr("Close"), this)) {
    setObjectName(QStringLiteral("WatermarkDlg"));
    setWindowTitle(coreText(scan_->title()));
    setSizeGripEnabled(true);

    file_->setObjectName(QStringLiteral("file"));
    file_->setText(path);
    file_->setReadOnly(true);
    file_->setFrame(false);
    file_->setCursorPosition(0);
    file_->setToolTip(path);
    // A frameless read-only line edit with the window's background looks like a label, but the
    // path can still be selected and scrolled when it is too long.
    QPalette flat = file_->palette();
    flat.setColor(QPalette::Base, flat.color(QPalette::Window));
    file_->setPalette(flat);
    duration_->setObjectName(QStringLiteral("duration"));
    const AudioLayout& audio = scan_->layout();
    // The duration comes from the file's audio layout, so it is known before the scan runs.
    duration_->setText(QString::fromStdString(watermarkPositionText(audio.dataSize, audio.byteRate)));
    percent_->setObjectName(QStringLiteral("percent"));
    percent_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar_->setObjectName(QStringLiteral("progress"));
    bar_->setRange(0, 100);
    bar_->setTextVisible(false);
    bar_->setAccessibleName(tr("Progress"));

    list_->setObjectName(QStringLiteral("fragments"));
    list_->setModel(fragments_);
    list_->setAccessibleName(tr("Fragments"));
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setShowGrid(true);
    list_->setWordWrap(false);
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setHighlightSections(false);
    list_->horizontalHeader()->setStretchLastSection(true);
    // The strip gets the list's own selection model, so a selection made in either one shows in
    // both.
    strip_->setModel(fragments_, list_->selectionModel());
    strip_->setAccessibleName(tr("Fragments along the recording"));

    cancel_->setObjectName(QStringLiteral("cancel"));
    close_->setObjectName(QStringLiteral("close"));
    // Close stays hidden until scanEnded swaps it in for Cancel.
    close_->hide();
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label(tr("File:"), file_, this), 0, 0);
    grid->addWidget(file_, 0, 1, 1, 2);
    grid->addWidget(label(tr("Duration:"), duration_, this), 1, 0);
    grid->addWidget(duration_, 1, 1);
    grid->addWidget(percent_, 1, 2);
    grid->addWidget(bar_, 2, 0, 1, 3);
    grid->addWidget(strip_, 3, 0, 1, 3);
    grid->addWidget(list_, 4, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addWidget(close_);
    grid->addLayout(buttons, 5, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);
    resize(620, 420);

    percent_->setText(QStringLiteral("0%"));
    // The thread touches only scan_ and ended_ and no widgets. Because it uses this, the
    // destructor must join it before the members go away.
    worker_ = std::thread([this] {
        scan_->run();
        ended_.store(true);
    });
    timer_.setInterval(TICK_MS);
    connect(&timer_, &QTimer::timeout, this, &WatermarkDlg::tick);
    timer_.start();
}

WatermarkDlg::~WatermarkDlg() {
    // After scanEnded has joined, joinable is false, so cancel is sent only to a scan still
    // running or to one whose end tick has not yet noticed.
    if (worker_.joinable()) {
        scan_->cancel();
        worker_.join();
    }
}

void WatermarkDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (columnsSized_)
        return;
    // showEvent runs on every show; the flag sizes the columns only the first time, when the
    // viewport has its real width.
    columnsSized_ = true;
    // Begin, End and Duration take their share of the list's width, never less than a time needs;
    // Info takes the rest.
    const int timeWidth =
        list_->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00.000")) + TIME_PADDING;
    // Sizes only the three time columns, stopping before INFO_COLUMN; Info gets what is left
    // because the last section stretches.
    for (int column = 0; column < FragmentModel::INFO_COLUMN; ++column)
        list_->setColumnWidth(column, std::max(timeWidth, initialColumnWidth(0, TIME_COLUMN_PERCENT,
                                                                             list_->viewport()->width(), 0)));
}

void WatermarkDlg::tick() {
    // The joinable check makes scanEnded run once: ended_ stays true, but after the join joinable
    // is false.
    if (ended_.load() && worker_.joinable())
        scanEnded();
    // A scan with no percent yet shows 0. The label shows the raw value, while the bar is clamped
    // to its 0 to 100 range.
    const int percent = scan_->progressPercent().value_or(0);
    percent_->setText(QStringLiteral("%1%").arg(percent));
    bar_->setValue(qBound(0, percent, 100));
}

void WatermarkDlg::scanEnded() {
    // run has already returned when ended_ is set, so this join does not wait on the scan.
    worker_.join();
    timer_.stop();
    close_->show();
    cancel_->hide();
    close_->setDefault(true);
    close_->setFocus();
    const AudioLayout& audio = scan_->layout();
    // The rows and error are read only after the join, so they are never read while the worker
    // still writes them.
    fragments_->setRows(scan_->fragmentRows(), audio.byteRate, audio.dataSize);
    if (!scan_->error().empty())
        showMessage(this, MSG_ICON_EXCLAMATION, coreText(scan_->error()));
}

} // namespace korvel::gui
