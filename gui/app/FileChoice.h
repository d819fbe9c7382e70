// The file dialogs of the commands ("Get key...", "Check watermarks...", the firmware file, the
// log export): run through RunFileDialog, so they open where the remembered path points and leave
// the process's current folder as it was. A name the file system cannot take is never proposed (the
// dialog opens with an empty name, as it would show itself again after refusing the name), and a
// chosen name that is not usable shows the dialog again, in the folder the user was in.
#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <functional>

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

// Builds the dialog with setUp and runs it through RunFileDialog until usable(path) holds; the chosen
// path, or an empty text when the user cancelled. presetName is the name the dialog first proposes.
QString chooseFile(QWidget* parent, const std::function<void(QFileDialog&)>& setUp,
                   const QString& rememberedPath, const std::function<bool(const QString&)>& usable,
                   const QString& presetName = {});

// The dialog's file types from a filter "Description|patterns|..." (translated as a core text).
void setDialogFilter(QFileDialog& dialog, const char* filter);

// The path remembered as value in the settings section (empty when none), and remembering one.
QString rememberedPath(const QString& section, const QString& value);
void rememberPath(const QString& section, const QString& value, const QString& path);

} // namespace korvel::gui
