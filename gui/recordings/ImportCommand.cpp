/*
 * Runs the import flow: ask for an archive folder (remembered in the settings), ask whether to
 * sign, run an ImportJob in the job dialog, then show its report. Any cancel before the job starts
 * ends the command without a message.
 */
#include "recordings/ImportCommand.h"

#include "app/AppSettings.h"
#include "app/Ask.h"
#include "app/ExecuteDlg.h"
#include "app/MessageBox.h"
#include "app/RunFileDialog.h"
#include "recordings/ImportJob.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QStringList>
#include <optional>

namespace korvel::gui {

namespace {

// The archive folder chosen last time.
const QString STORAGE_SECTION = QStringLiteral("TabStorage");
// The key under TabStorage that holds the last archive folder.
const QString IMPORT_DIR = QStringLiteral("ImportDir");

std::optional<std::string> chooseArchiveFolder(QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("importFolderDialog"));
    dialog.setWindowTitle(QCoreApplication::translate("ImportCommand", "Import into folder"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    const QString remembered = SettingsSection(STORAGE_SECTION)->value(IMPORT_DIR).toString();
    // A cancel or an empty selection returns nullopt and leaves the remembered folder as it was.
    if (RunFileDialog(dialog, remembered) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString folder = dialog.selectedFiles().constFirst();
    if (folder.isEmpty())
        return std::nullopt;
    // The folder is remembered only after a non-empty choice.
    SettingsSection(STORAGE_SECTION)->setValue(IMPORT_DIR, folder);
    return folder.toStdString();
}

void showReport(QWidget* parent, const ImportReport& report) {
    QStringList lines;
    for (const std::string& line : importReportLines(report))
        lines << QString::fromStdString(line);
    // The information icon is used only when no file failed; any failure switches to the
    // exclamation icon.
    showMessage(parent, report.failed.empty() ? MSG_ICON_INFORMATION : MSG_ICON_EXCLAMATION,
                lines.join(QLatin1Char('\n')));
}

} // namespace

void runImportCommand(QWidget* parent, const std::string& volumeRoot, const std::string& volumeName) {
    const std::optional<std::string> archive = chooseArchiveFolder(parent);
    if (!archive)
        return;
    const int sign =
        showMessage(parent, MSG_YES_NO_CANCEL | MSG_ICON_QUESTION,
                    QCoreApplication::translate("ImportCommand", "Sign the imported recordings too?"));
    // Cancel stops the command; No still imports, just without signing.
    if (sign == ANSWER_CANCEL)
        return;
    // Unrolling is always on; only signing follows the answer.
    ImportJob job(volumeRoot, volumeName, *archive, {.unroll = true, .sign = sign == ANSWER_YES});
    const int result = ExecuteDlg(job, parent).exec();
    // A run that stopped early (cancelled, or its failure already shown) still tells what it did.
    const ImportReport& report = job.report();
    // For example, a run cancelled before anything was imported, skipped or failed gives no
    // report.
    if (result == JOB_COMPLETE || !report.imported.empty() || report.skipped > 0 || !report.failed.empty())
        showReport(parent, report);
}

} // namespace korvel::gui
