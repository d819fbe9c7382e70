// The recordings list as the user sees it: a report list with several rows selectable, grid lines
// and full-row selection as the user chooses, the page's keys (F5, Backspace, Delete, Ctrl+A,
// Ctrl+C, Enter), and drags that offer the selected files for copying.
#pragma once

#include <QTreeView>

namespace korvel::gui {

class RecordingsView : public QTreeView {
    Q_OBJECT
public:
    explicit RecordingsView(QWidget* parent = nullptr);

    void setGridLines(bool on);
    bool gridLines() const { return gridLines_; }
    // Off: only the name cell of a selected row is shown selected.
    void setFullRowSelect(bool on);
    bool fullRowSelect() const { return fullRowSelect_; }

signals:
    // A command by its id (RecordingsMenu.h): from a key.
    void commandRequested(int commandId);
    // Enter or a double-click on the focused row.
    void openRequested();
    // A right click at pos (global).
    void menuRequested(QPoint pos);

protected:
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;

private:
    bool gridLines_ = false;
    bool fullRowSelect_ = false;
};

} // namespace korvel::gui
