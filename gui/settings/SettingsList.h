// The settings list: a grouped two-column view over SettingsModel. It tells the page what the user
// asks of a row: its popup menu (right-click, or Enter on a row without an editor), its editor
// (Enter on a row with one) or its double-click. Enter and Esc stop here in every case.
#pragma once

#include "settings/SettingsModel.h"

#include <QTreeView>

namespace korvel::gui {

class SettingsList : public QTreeView {
    Q_OBJECT
public:
    SettingsList(SettingsModel* model, QWidget* parent);

    SettingsModel* settingsModel() const { return model_; }
    // The selected row's item; nullptr when no row is selected.
    SettingItem* selectedItem() const;
    // Selects, focuses and scrolls to the item's row.
    void selectItem(const SettingItem& item);
    // Where the keyboard opens the item's menu, in global coordinates; rightAligned when the menu's
    // right edge goes there.
    QPoint keyboardMenuPosition(const SettingItem& item, bool* rightAligned) const;

signals:
    // pos is global; rightAligned as keyboardMenuPosition gives it.
    void menuRequested(korvel::SettingItem* item, QPoint pos, bool rightAligned);
    void editorRequested(korvel::SettingItem* item);
    void doubleClickedItem(korvel::SettingItem* item);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void requestKeyboardMenu(SettingItem& item);

    SettingsModel* model_;
};

} // namespace korvel::gui
