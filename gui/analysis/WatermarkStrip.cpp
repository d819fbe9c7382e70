/*
 * Paints the fragment model's rows as bands across the widget, in proportion to where each lies in
 * the recording. The strip also drives the list's selection model from the mouse and the keys.
 * Band geometry is computed on demand from each row's begin and end against the model's dataSize.
 * Painting, hit testing, tool tips and the accessible interface all go through bandRect. The strip
 * keeps no selection of its own: it reads and writes the shared QItemSelectionModel. It repaints
 * and sends accessibility events when that model or the fragment model changes.
 */
#include "analysis/WatermarkStrip.h"

#include "analysis/FragmentModel.h"
#include "app/PaintedAccessibility.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <QToolTip>

namespace korvel::gui {

namespace {

constexpr int STRIP_HEIGHT = 30;
// Watermarked bands take these two colours in turn, counted among watermarked bands only, so two
// chains next to each other always differ.
const QColor RUN_COLOURS[] = {QColor(60, 130, 210), QColor(40, 165, 115)};
const QColor LOOP_WRAP_COLOUR(165, 165, 165);
const QColor MISSING_HATCH(205, 60, 60);

} // namespace

WatermarkStrip::WatermarkStrip(QWidget* parent) : QWidget(parent) {
    makePaintedControlsAccessible();
    setObjectName(QStringLiteral("fragmentStrip"));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void WatermarkStrip::setModel(FragmentModel* model, QItemSelectionModel* selection) {
    model_ = model;
    selection_ = selection;
    // A reset brings a new set of bands; ObjectReorder tells screen readers that the strip's
    // children have changed.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        QAccessibleEvent reordered(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&reordered);
        update();
    });
    // Only a change of current row sends the accessibility events in selectionMoved; any other
    // selection change just repaints.
    connect(selection, &QItemSelectionModel::currentRowChanged, this, &WatermarkStrip::selectionMoved);
    connect(selection, &QItemSelectionModel::selectionChanged, this, qOverload<>(&QWidget::update));
}

int WatermarkStrip::bandCount() const {
    return model_ ? model_->rowCount() : 0;
}

QRect WatermarkStrip::track() const {
    // The 2-pixel inset keeps the bands off the border line that paintEvent draws around the
    // widget.
    return rect().adjusted(2, 2, -2, -2);
}

QRect WatermarkStrip::bandRect(int band) const {
    // With a dataSize of zero every band is an empty rectangle, which avoids a division by zero;
    // nothing is drawn or hit for it.
    if (band < 0 || band >= bandCount() || model_->dataSize() == 0)
        return {};
    const QRect area = track();
    const FragmentRow& row = model_->rows()[static_cast<size_t>(band)];
    // The product is taken in 64 bits so that position times width cannot overflow. Example: a
    // dataSize of 1000000, a width of 396 and a position of 500000 give 198, plus a left of 2,
    // which is 200.
    const auto at = [&](uint32_t position) {
        return area.left() + static_cast<int>(uint64_t{position} * static_cast<uint64_t>(area.width()) /
                                              model_->dataSize());
    };
    const int left = at(row.begin);
    return QRect(left, area.top(), std::max(at(row.end) - left, 2), area.height());
}

int WatermarkStrip::bandAt(QPoint pos) const {
    // The search runs from the first band and takes the first match. Since bands are at least 2
    // pixels wide, narrow neighbours can overlap, and the earlier band gets the point.
    for (int band = 0; band < bandCount(); ++band)
        if (bandRect(band).contains(pos))
            return band;
    return -1;
}

int WatermarkStrip::selectedBand() const {
    if (!selection_ || !selection_->hasSelection())
        return -1;
    const QModelIndexList rows = selection_->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void WatermarkStrip::selectBand(int band) {
    if (!selection_ || band < 0 || band >= bandCount())
        return;
    // ClearAndSelect with Rows selects the whole row and makes it current, which fires
    // currentRowChanged and so selectionMoved.
    selection_->setCurrentIndex(model_->index(band, 0),
                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QString WatermarkStrip::bandText(int band) const {
    if (band < 0 || band >= bandCount())
        return {};
    const auto& texts = model_->texts(band);
    return QStringLiteral("%1 - %2: %3")
        .arg(texts[FragmentModel::BEGIN_COLUMN], texts[FragmentModel::END_COLUMN],
             texts[FragmentModel::INFO_COLUMN]);
}

QSize WatermarkStrip::sizeHint() const {
    return {400, STRIP_HEIGHT};
}

QSize WatermarkStrip::minimumSizeHint() const {
    return {60, STRIP_HEIGHT};
}

void WatermarkStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    int runs = 0;
    for (int band = 0; band < bandCount(); ++band) {
        const QRect area = bandRect(band);
        switch (model_->rows()[static_cast<size_t>(band)].kind) {
        case FragmentKind::Watermarked:
            painter.fillRect(area, RUN_COLOURS[runs++ % 2]);
            break;
        case FragmentKind::LoopWrap:
            painter.fillRect(area, LOOP_WRAP_COLOUR);
            break;
        case FragmentKind::Missing:
            painter.fillRect(area, QBrush(MISSING_HATCH, Qt::BDiagPattern));
            break;
        }
    }
    // The selected band in a dark frame with a light line inside, seen on every band colour.
    if (const QRect chosen = bandRect(selectedBand()); chosen.isValid()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().text().color(), 2));
        painter.drawRect(chosen.adjusted(1, 1, -1, -1));
        painter.setPen(QPen(palette().base().color(), 1));
        painter.drawRect(chosen.adjusted(2, 2, -3, -3));
    }
    // The border shows focus; event() repaints on FocusIn and FocusOut so that it changes colour.
    painter.setPen(hasFocus() ? palette().highlight().color() : palette().mid().color());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void WatermarkStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        selectBand(bandAt(event->position().toPoint()));
    QWidget::mousePressEvent(event);
}

void WatermarkStrip::keyPressEvent(QKeyEvent* event) {
    // With no bands, last is -1 and selectBand rejects every key's target. With no selection, Left
    // and Right both pick band 0. Left on band 0 stays on band 0.
    const int last = bandCount() - 1;
    const int band = selectedBand();
    switch (event->key()) {
    case Qt::Key_Left:
        selectBand(band < 0 ? 0 : std::max(band - 1, 0));
        break;
    case Qt::Key_Right:
        selectBand(band < 0 ? 0 : std::min(band + 1, last));
        break;
    case Qt::Key_Home:
        selectBand(0);
        break;
    case Qt::Key_End:
        selectBand(last);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool WatermarkStrip::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Passing bandRect keeps the tip only while the mouse is over that band. Returning true
        // consumes the tool tip event even when no tip is shown.
        const int band = bandAt(help->pos());
        if (band >= 0)
            QToolTip::showText(help->globalPos(), bandText(band), this, bandRect(band));
        else
            QToolTip::hideText();
        return true;
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        update();
    return QWidget::event(event);
}

void WatermarkStrip::selectionMoved() {
    update();
    const int band = selectedBand();
    // After the selection is cleared there is no band to announce.
    if (band < 0)
        return;
    QAccessibleEvent selected(this, QAccessible::Selection);
    selected.setChild(band);
    QAccessible::updateAccessibility(&selected);
    // Focus is announced only when the strip has focus, so choosing a row in the list does not
    // pull the screen reader's focus onto the strip.
    if (hasFocus()) {
        QAccessibleEvent focused(this, QAccessible::Focus);
        focused.setChild(band);
        QAccessible::updateAccessibility(&focused);
    }
}

} // namespace korvel::gui
