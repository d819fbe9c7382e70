/*
 * Turns a QTreeView into the recordings list and converts its input into signals for the page:
 * keys become command ids, Enter and double-clicks become openRequested, and right clicks become
 * menuRequested with a global position. Drawing is changed in three places. A header elides long
 * titles, per-column delegates keep the non-name cells unselected while full-row select is off,
 * and drawRow adds grid lines. Tooltips appear only for cells too narrow for their text. Drags run
 * inside a LinkBusyScope and always offer a copy.
 */
#include "recordings/RecordingsView.h"

#include "app/MainDlg.h"
#include "device/Device.h"
#include "recordings/RecordingsMenu.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace korvel::gui {

namespace {

// The cells beside the name of a row without full-row selection: never drawn selected. The sorted
// column keeps its shade, as the list's own delegate gives it.
class UnselectedCellDelegate : public QStyledItemDelegate {
public:
    // view_ is the list whose header tells which column is sorted; the view is also the QObject
    // parent, so the delegate goes with it.
    explicit UnselectedCellDelegate(QTreeView* view) : QStyledItemDelegate(view), view_(view) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Clearing both flags makes the cell paint as unselected and unfocused even when its row
        // is selected.
        option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        const QHeaderView* header = view_->header();
        // darker(106) divides the brightness by 1.06; a white base of 255 becomes about 240.
        if (header->isSortIndicatorShown() && header->sortIndicatorSection() == index.column())
            option->backgroundBrush = option->palette.base().color().darker(106);
    }

private:
    QTreeView* view_;
};

// Column titles too long for their column end in an ellipsis rather than being cut.
class ElidingHeader : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, option, this);
        // The text gets the section width minus a margin on each side, and also minus the mark and
        // one more margin when a sort arrow shows. For example, a 100 px section with a 4 px
        // margin and a 16 px mark leaves 100 - 8 - 20 = 72 px; a negative room is clamped to 0.
        int room = sectionSize(logicalIndex) - 2 * margin;
        if (option->sortIndicator != QStyleOptionHeader::None)
            room -= style()->pixelMetric(QStyle::PM_HeaderMarkSize, option, this) + margin;
        option->text = option->fontMetrics.elidedText(option->text, Qt::ElideRight, std::max(room, 0));
    }
};

} // namespace

RecordingsView::RecordingsView(QWidget* parent) : QTreeView(parent) {
    setObjectName(QStringLiteral("recordingsList"));
    // The header is replaced first, so the header() calls below configure the eliding header
    // rather than the default one.
    setHeader(new ElidingHeader(Qt::Horizontal, this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    // With the sort indicator hidden, UnselectedCellDelegate shades no column until something else
    // shows the indicator.
    setSortingEnabled(false);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    // Enter opens the focused row and Esc does nothing here; the window leaves both to the list.
    setProperty(MainDlg::TAKES_ENTER_AND_ESCAPE, true);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit openRequested();
    });
    // Installs the per-column delegates now; setting the field alone would not create them.
    setFullRowSelect(false);
}

void RecordingsView::setGridLines(bool on) {
    gridLines_ = on;
    viewport()->update();
}

void RecordingsView::setFullRowSelect(bool on) {
    fullRowSelect_ = on;
    // Only columns 1 to 15 are covered, so column 0, the name, keeps the view's own delegate. The
    // old delegate is deleted only after it has been replaced, so the view never holds a deleted
    // pointer; turning the option on twice deletes nullptr, which does nothing.
    for (int column = 1; column < 16; ++column) {
        QAbstractItemDelegate* previous = itemDelegateForColumn(column);
        setItemDelegateForColumn(column, on ? nullptr : new UnselectedCellDelegate(this));
        delete previous;
    }
    viewport()->update();
}

bool RecordingsView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QTreeView::viewportEvent(event);
    // The whole text of a cell too narrow for it.
    const auto* help = static_cast<QHelpEvent*>(event);
    // Over empty space indexAt gives an invalid index, and the validity test below then hides any
    // tooltip.
    const QModelIndex index = indexAt(help->pos());
    const QString text = index.data().toString();
    const QRect cell = visualRect(index);
    // The icon takes its width plus 8 px, and the text gets another 8 px of padding. For example,
    // 90 px of text with a 16 px icon needs 90 + 24 + 8 = 122 px, so a 120 px cell shows the
    // tooltip.
    const int iconRoom = index.data(Qt::DecorationRole).isNull() ? 0 : iconSize().width() + 8;
    if (index.isValid() && fontMetrics().horizontalAdvance(text) + iconRoom + 8 > cell.width())
        QToolTip::showText(help->globalPos(), text, viewport(), cell);
    else
        QToolTip::hideText();
    // Returning true consumes the event, so the base class shows no tooltip of its own.
    return true;
}

void RecordingsView::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is dropped, so keypad Enter and Delete count the same as the main keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_F5:
            emit commandRequested(CMD_REFRESH);
            return;
        case Qt::Key_Backspace:
            emit commandRequested(CMD_UP);
            return;
        case Qt::Key_Delete:
            emit commandRequested(CMD_DELETE);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (currentIndex().isValid())
                emit openRequested();
            return;
        case Qt::Key_Escape:
            // Esc is swallowed here and never reaches the base class.
            return;
        default:
            break;
        }
    } else if (modifiers == Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_A:
            selectAll();
            return;
        case Qt::Key_C:
            emit commandRequested(CMD_COPY);
            return;
        default:
            break;
        }
    }
    // Any other key or combination, such as the arrows or Page Up, keeps the tree view's own
    // handling.
    QTreeView::keyPressEvent(event);
}

void RecordingsView::contextMenuEvent(QContextMenuEvent* event) {
    emit menuRequested(event->globalPos());
    // Accepting stops the event from going on to the parent widgets.
    event->accept();
}

// The actions offered by the caller are ignored; a drag only ever copies.
void RecordingsView::startDrag(Qt::DropActions) {
    // The drag keeps the link and the volume to itself until it is dropped.
    const LinkBusyScope busy;
    // The base startDrag runs the drag to its end before returning, so busy covers the whole drag.
    QTreeView::startDrag(Qt::CopyAction);
}

void RecordingsView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    // The row is drawn first, so the grid lines lie over the cell backgrounds.
    QTreeView::drawRow(painter, option, index);
    if (!gridLines_)
        return;
    // save and restore keep the pen change from leaking into later painting.
    painter->save();
    painter->setPen(palette().color(QPalette::Midlight));
    const QRect row = option.rect;
    painter->drawLine(row.left(), row.bottom(), row.right(), row.bottom());
    const QHeaderView* columns = header();
    for (int i = 0; i < columns->count(); ++i) {
        // The line goes on each section's last pixel in viewport coordinates, so it follows
        // horizontal scrolling; a section at 100 px that is 80 px wide puts its line at x = 179.
        const int x = columns->sectionViewportPosition(i) + columns->sectionSize(i) - 1;
        painter->drawLine(x, row.top(), x, row.bottom());
    }
    painter->restore();
}

} // namespace korvel::gui
