#include "app/RunFileDialog.h"

#include "app/DialogFileName.h"
#include "app/DialogFolder.h"

#include <QDir>
#include <QFileDialog>

namespace korvel::gui {

int RunFileDialog(QFileDialog& dialog, const QString& rememberedPath, const QString& presetName) {
    const QString saved = QDir::currentPath();
    const QString folder =
        QString::fromStdString(initialDialogFolder(rememberedPath.toStdString(), saved.toStdString()));
    dialog.setDirectory(folder);
    // The name is given with its folder, so that the dialog takes it as a name in that folder.
    if (!presetName.isEmpty() && isUsableFileName(presetName.toStdString()))
        dialog.selectFile(QDir(folder).filePath(presetName));
    dialog.setSizeGripEnabled(true);
    const int result = dialog.exec();
    QDir::setCurrent(saved);
    return result;
}

} // namespace korvel::gui
