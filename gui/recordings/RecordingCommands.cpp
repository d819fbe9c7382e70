#include "recordings/RecordingCommands.h"

#include "app/AppSettings.h"
#include "app/Ask.h"
#include "app/LocalText.h"
#include "app/MessageBox.h"
#include "app/MessageBoxAsker.h"
#include "app/RunFileDialog.h"
#include "recordings/CommandPaths.h"
#include "recordings/FileJobDialogs.h"
#include "recordings/FolderListing.h"
#include "recordings/SignJob.h"
#include "recordings/SigningKey.h"
#include "recordings/UnrollJob.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <optional>

namespace korvel::gui {

namespace {

// The last folder chosen for signatures, or the last file chosen as an unroll destination.
const QString STORAGE_SECTION = QStringLiteral("TabStorage");
const QString SIGN_DIR = QStringLiteral("SignDir");

QString rememberedSignDir() {
    return SettingsSection(STORAGE_SECTION)->value(SIGN_DIR).toString();
}

void rememberSignDir(const std::string& path) {
    SettingsSection(STORAGE_SECTION)->setValue(SIGN_DIR, QString::fromStdString(path));
}

// A save dialog whose name the command checks itself: no overwrite question of its own.
void prepareSaveDialog(QFileDialog& dialog, const char* objectName) {
    dialog.setObjectName(QLatin1String(objectName));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
}

// The folder for the signatures: the folder part of whatever name the user gives in a save dialog.
std::optional<std::string> chooseSignatureFolder(QWidget* parent) {
    QFileDialog dialog(parent);
    prepareSaveDialog(dialog, "signatureFolderDialog");
    // Any name will do, "*.dsg" as it stands too: only its folder counts.
    dialog.selectFile(QStringLiteral("*.dsg"));
    const QString start = QString::fromStdString(signDialogFolder(rememberedSignDir().toStdString()));
    if (RunFileDialog(dialog, start) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return folderOfChosenPath(dialog.selectedFiles().constFirst().toStdString());
}

// The first unroll destination, proposed from the ring file's name.
std::optional<std::string> chooseUnrollDestination(QWidget* parent, const std::string& rowName) {
    QFileDialog dialog(parent);
    prepareSaveDialog(dialog, "unrollDestinationDialog");
    dialog.setNameFilter(QCoreApplication::translate("RecordingCommands", "Audio files (*.wav)"));
    dialog.setDefaultSuffix(QStringLiteral("wav"));
    dialog.selectFile(QString::fromStdString(unrolledName(rowName)));
    // In the remembered folder, else in the folder of the remembered file.
    if (RunFileDialog(dialog, rememberedSignDir()) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

} // namespace

void runSignCommand(QWidget* parent, RecordingsList& list, const std::string& listedFolder) {
    if (list.nextSelected(0) < 0)
        return;
    MessageBoxAsker asker(parent);
    SigningKey key;
    if (!key.Open(asker))
        return;
    const std::optional<std::string> folder = chooseSignatureFolder(parent);
    if (!folder)
        return;
    rememberSignDir(*folder);
    SignJob job(key, *folder, list, listedFolder);
    makeSignDialog(job, parent)->exec();
}

void runUnrollCommand(QWidget* parent, const RecordingsList& list, const std::string& listedFolder,
                      bool sign) {
    std::string destination;
    for (const int row : unrollableRows(list)) {
        const std::string name = list.entry(row).name;
        if (destination.empty()) {
            const std::optional<std::string> chosen = chooseUnrollDestination(parent, name);
            if (!chosen || chosen->empty())
                return;
            destination = *chosen;
            rememberSignDir(destination);
        } else {
            destination = nextUnrollDestination(destination, name);
        }
        if (pathExists(destination)) {
            const int answer = showMessage(
                parent, MSG_YES_NO_CANCEL | MSG_ICON_QUESTION,
                QString::fromStdString(localFormat(UNROLL_OVERWRITE_QUESTION, destination.c_str())));
            if (answer == ANSWER_CANCEL)
                return;
            if (answer != ANSWER_YES)
                continue;
        }
        UnrollJob job(joinPath(listedFolder, name), destination, sign);
        if (makeUnrollDialog(job, parent)->exec() != JOB_COMPLETE)
            return;
    }
}

} // namespace korvel::gui
