#include "app/FileChoice.h"

#include "app/FileFilter.h"
#include "app/RunFileDialog.h"
#include "app/Translation.h"

#include <QFileDialog>

namespace korvel::gui {

void setDialogFilter(QFileDialog& dialog, const char* filter) {
    QStringList entries;
    for (const std::string& entry : fileDialogNameFilters(coreText(filter).toStdString()))
        entries << QString::fromStdString(entry);
    dialog.setNameFilters(entries);
    // The patterns are written out again for the dialog; the user sees each description as it is.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
}

QString chooseFile(QWidget* parent, const std::function<void(QFileDialog&)>& setUp,
                   const QString& rememberedPath, const std::function<bool(const QString&)>& usable) {
    QString remembered = rememberedPath;
    for (;;) {
        // A new dialog each time: the refused name does not stay in it.
        QFileDialog dialog(parent);
        setUp(dialog);
        if (RunFileDialog(dialog, remembered) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        const QString chosen = dialog.selectedFiles().constFirst();
        if (usable(chosen))
            return chosen;
        remembered = dialog.directory().absolutePath();
    }
}

} // namespace korvel::gui
