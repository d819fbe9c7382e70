#include "app/RunFileDialog.h"

#include "app/DialogFolder.h"

#include <QDir>
#include <QFileDialog>

namespace korvel::gui {

int RunFileDialog(QFileDialog& dialog, const QString& rememberedPath) {
    const QString saved = QDir::currentPath();
    dialog.setDirectory(
        QString::fromStdString(initialDialogFolder(rememberedPath.toStdString(), saved.toStdString())));
    dialog.setSizeGripEnabled(true);
    const int result = dialog.exec();
    QDir::setCurrent(saved);
    return result;
}

} // namespace korvel::gui
