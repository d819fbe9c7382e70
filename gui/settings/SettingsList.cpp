/*
 * Sets up a tree view over SettingsModel as a non-editable, single-selection, row-wise list with
 * every group expanded and each group title spanning both columns. It turns key, context-menu and
 * double-click input into signals carrying the SettingItem. Mouse menus open at the cursor.
 * Keyboard menus go through requestKeyboardMenu, which places the menu under the selected row with
 * keyboardPopupPlacement.
 */
#include "settings/SettingsList.h"

#include "app/MainDlg.h"
#include "settings/MenuPlacement.h"
#include "settings/RowImages.h"
#include "settings/SettingItem.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>

namespace korvel::gui {

SettingsList::SettingsList(SettingsModel* model, QWidget* parent) : QTreeView(parent), model_(model) {
    setObjectName(QStringLiteral("settingsList"));
    setModel(model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(ROW_IMAGE_WIDTH, ROW_IMAGE_HEIGHT));
    setIndentation(8);
    header()->setSectionsMovable(false);
    // Marks the view as consuming Enter and Esc, which keyPressEvent does.
    setProperty(MainDlg::TAKES_ENTER_AND_ESCAPE, true);
    // The group rows are the model's top-level rows, and their count is the model's fixed
    // GROUP_COUNT, so spanning them once here is enough.
    for (int group = 0; group < model->rowCount(); ++group)
        setFirstColumnSpanned(group, QModelIndex(), true);
    // Items cannot be expanded or collapsed by the user, so the groups are opened once.
    expandAll();

    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // itemAt gives null for group rows, so double-clicking a group title emits nothing.
        if (SettingItem* item = SettingsModel::itemAt(index))
            emit doubleClickedItem(item);
    });
}

SettingItem* SettingsList::selectedItem() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    // With single row selection, selectedRows holds at most one index, taken from column 0.
    return rows.isEmpty() ? nullptr : SettingsModel::itemAt(rows.first());
}

void SettingsList::selectItem(const SettingItem& item) {
    const QModelIndex index = model_->indexOf(item);
    if (!index.isValid())
        return;
    // ClearAndSelect together with Rows replaces any selection with the whole row and moves the
    // current index there, so arrow keys continue from it.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
    setFocus(Qt::OtherFocusReason);
}

QPoint SettingsList::keyboardMenuPosition(const SettingItem& item, bool* rightAligned) const {
    // An item missing from the model gives an invalid index and an empty rectangle.
    const QRect row = visualRect(model_->indexOf(item));
    const PopupPlacement placement = keyboardPopupPlacement(
        row.left(), columnWidth(SettingsModel::PARAMETER_COLUMN), row.bottom() + 1, viewport()->width());
    if (rightAligned)
        *rightAligned = placement.rightAligned;
    // visualRect is in viewport coordinates, so the placement is mapped from the viewport to
    // global coordinates.
    return viewport()->mapToGlobal(QPoint(placement.x, placement.y));
}

void SettingsList::requestKeyboardMenu(SettingItem& item) {
    bool rightAligned = false;
    const QPoint pos = keyboardMenuPosition(item, &rightAligned);
    emit menuRequested(&item, pos, rightAligned);
}

void SettingsList::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A row with an editor opens it; any other row opens its menu, placed as for the menu key.
        if (SettingItem* item = selectedItem()) {
            if (item->hasEditor())
                emit editorRequested(item);
            else
                requestKeyboardMenu(*item);
        }
        // Accepted even with no selection, so Enter never travels on to a parent widget.
        event->accept();
        return;
    case Qt::Key_Escape:
        // Accepting without acting keeps Esc from reaching parent widgets.
        event->accept();
        return;
    default:
        QTreeView::keyPressEvent(event);
    }
}

void SettingsList::contextMenuEvent(QContextMenuEvent* event) {
    // Accepted up front, so the event is never passed on, even when no item is under the cursor.
    event->accept();
    // A mouse position is in the viewport's coordinates.
    if (event->reason() == QContextMenuEvent::Mouse) {
        // A right-click on a group title or on empty space finds no item and opens no menu; the
        // selection is left unchanged.
        if (SettingItem* item = SettingsModel::itemAt(indexAt(event->pos())))
            emit menuRequested(item, event->globalPos(), false);
        return;
    }
    // Menu-key and other non-mouse requests act on the selected row.
    if (SettingItem* item = selectedItem())
        requestKeyboardMenu(*item);
}

} // namespace korvel::gui
