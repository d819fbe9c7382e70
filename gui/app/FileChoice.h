// The file dialogs of the commands ("Get key...", "Check watermarks...", the firmware file): run
// through RunFileDialog, so they open where the remembered path points and leave the process's
// current folder as it was, and proposing a name only when the file system can take it (otherwise
// the dialog opens with an empty name, as it would show itself again after refusing the name).
#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

namespace korvel::gui {

struct FileChoice {
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    QStringList filters;   // "Key files (*.key)", ...; the first is chosen
    QString defaultSuffix; // added to a typed name without one ("key")
    QString proposedName;  // empty: the remembered path's own file name
    QString objectName;    // names the dialog for tests and automation
};

// Runs the dialog over parent. An open dialog takes an existing file only; a save dialog asks
// before replacing a file. Returns the chosen file's full path, or an empty string when the user
// cancelled.
QString chooseFile(QWidget* parent, const FileChoice& choice, const QString& rememberedPath);

// The path remembered as value in the settings section (empty when none), and remembering one.
QString rememberedPath(const QString& section, const QString& value);
void rememberPath(const QString& section, const QString& value, const QString& path);

} // namespace korvel::gui
