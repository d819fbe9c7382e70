/*
 * Runs file dialogs through RunFileDialog. The FileChoice form turns its fields into a setup
 * callback and hands it to the general form, along with a usable check that accepts anything. The
 * general form builds and runs a fresh dialog until the chosen path passes that check. The
 * settings helpers read and write the remembered path that callers pass in.
 */
#include "app/FileChoice.h"

#include "app/AppSettings.h"
#include "app/DialogFileName.h"
#include "app/FileFilter.h"
#include "app/RunFileDialog.h"
#include "app/Translation.h"

#include <QFileInfo>

namespace korvel::gui {

QString chooseFile(QWidget* parent, const FileChoice& choice, const QString& rememberedPath) {
    // A remembered folder proposes no name; a remembered file proposes its own.
    QString name = choice.proposedName;
    // A name is derived from the remembered path only when the choice proposes none and that path
    // is not an existing folder. An empty or missing path is not a folder either, so it also goes
    // to dialogPresetName.
    if (name.isEmpty() && !QFileInfo(rememberedPath).isDir())
        name = QString::fromStdString(dialogPresetName(rememberedPath.toStdString()));
    const auto setUp = [&choice](QFileDialog& dialog) {
        dialog.setObjectName(choice.objectName);
        dialog.setAcceptMode(choice.mode);
        // Open dialogs accept only an existing file; save dialogs accept any name.
        dialog.setFileMode(choice.mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                                  : QFileDialog::AnyFile);
        dialog.setNameFilters(choice.filters);
        // An empty suffix leaves the dialog's own default untouched.
        if (!choice.defaultSuffix.isEmpty())
            dialog.setDefaultSuffix(choice.defaultSuffix);
    };
    // Because the usable check accepts every path, the loop below ends after the first run.
    return chooseFile(
        parent, setUp, rememberedPath, [](const QString&) { return true; }, name);
}

QString chooseFile(QWidget* parent, const std::function<void(QFileDialog&)>& setUp,
                   const QString& rememberedPath, const std::function<bool(const QString&)>& usable,
                   const QString& presetName) {
    QString remembered = rememberedPath;
    QString name = presetName;
    for (;;) {
        // A new dialog each time: the refused name does not stay in it.
        QFileDialog dialog(parent);
        setUp(dialog);
        // Cancelling, or accepting with nothing selected, gives an empty string.
        if (RunFileDialog(dialog, remembered, name) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        const QString chosen = dialog.selectedFiles().constFirst();
        if (usable(chosen))
            return chosen;
        // After a refusal, the next dialog opens in the folder the user was browsing and proposes
        // no name.
        remembered = dialog.directory().absolutePath();
        name.clear();
    }
}

void setDialogFilter(QFileDialog& dialog, const char* filter) {
    QStringList entries;
    // coreText translates the filter, and fileDialogNameFilters turns the translated text into the
    // dialog's entries.
    for (const std::string& entry : fileDialogNameFilters(coreText(filter).toStdString()))
        entries << QString::fromStdString(entry);
    dialog.setNameFilters(entries);
    // The patterns are written out again for the dialog; the user sees each description as it is.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
}

QString rememberedPath(const QString& section, const QString& value) {
    SettingsSection settings(section);
    // An absent value reads as an empty string.
    return settings->value(value).toString();
}

void rememberPath(const QString& section, const QString& value, const QString& path) {
    SettingsSection settings(section);
    settings->setValue(value, path);
}

} // namespace korvel::gui
