#include "app/FileChoice.h"

#include "app/AppSettings.h"
#include "app/DialogFileName.h"
#include "app/RunFileDialog.h"

#include <QFileInfo>

namespace korvel::gui {

QString chooseFile(QWidget* parent, const FileChoice& choice, const QString& rememberedPath) {
    QFileDialog dialog(parent);
    dialog.setObjectName(choice.objectName);
    dialog.setAcceptMode(choice.mode);
    dialog.setFileMode(choice.mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                              : QFileDialog::AnyFile);
    dialog.setNameFilters(choice.filters);
    if (!choice.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(choice.defaultSuffix);
    // A remembered folder proposes no name; a remembered file proposes its own.
    QString name = choice.proposedName;
    if (name.isEmpty() && !QFileInfo(rememberedPath).isDir())
        name = QString::fromStdString(dialogPresetName(rememberedPath.toStdString()));
    if (RunFileDialog(dialog, rememberedPath, name) != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

QString rememberedPath(const QString& section, const QString& value) {
    SettingsSection settings(section);
    return settings->value(value).toString();
}

void rememberPath(const QString& section, const QString& value, const QString& path) {
    SettingsSection settings(section);
    settings->setValue(value, path);
}

} // namespace korvel::gui
