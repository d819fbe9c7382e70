/*
 * Maps the recordings menu's command ids to icons. Two come from bundled resources; the others
 * come from the desktop theme, with a QStyle standard icon as the fallback. Unknown ids get a null
 * QIcon.
 */
#include "recordings/RecordingsIcons.h"

#include "recordings/RecordingsMenu.h"

#include <QStyle>

namespace korvel::gui {

// style is dereferenced for the four themed ids, so it must be non-null whenever one of them is
// asked for.
QIcon recordingsCommandIcon(int commandId, const QStyle* style) {
    switch (commandId) {
    case CMD_GRID_LINES:
        return QIcon(QStringLiteral(":/icons/grid-lines.svg"));
    case CMD_FULL_ROW_SELECT:
        return QIcon(QStringLiteral(":/icons/full-row.svg"));
    case CMD_REFRESH:
        return QIcon::fromTheme(QStringLiteral("view-refresh"),
                                style->standardIcon(QStyle::SP_BrowserReload));
    case CMD_UP:
        return QIcon::fromTheme(QStringLiteral("go-up"), style->standardIcon(QStyle::SP_FileDialogToParent));
    case CMD_DELETE:
        return QIcon::fromTheme(QStringLiteral("edit-delete"), style->standardIcon(QStyle::SP_TrashIcon));
    case CMD_IMPORT:
        return QIcon::fromTheme(QStringLiteral("document-import"),
                                style->standardIcon(QStyle::SP_DialogSaveButton));
    default:
        return {};
    }
}

} // namespace korvel::gui
