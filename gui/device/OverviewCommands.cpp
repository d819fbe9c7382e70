/*
 * Runs the Overview page's two file commands: exporting the public signing key and choosing a
 * recording for the watermark check. Both build a FileChoice, start the file dialog at the path
 * remembered under the common section and value, and store the chosen path back. Any Exception
 * raised along the way is caught and shown as an exclamation message box, with the message in the
 * user-interface language.
 */
#include "device/OverviewCommands.h"

#include "analysis/WatermarkDlg.h"
#include "app/Errors.h"
#include "app/FileChoice.h"
#include "app/MessageBox.h"
#include "app/MessageBoxAsker.h"
#include "app/Translation.h"
#include "device/OverviewRows.h"
#include "recordings/SigningKey.h"

#include <QCoreApplication>

namespace korvel::gui {

namespace {

QString tabCommon() {
    return QString::fromLatin1(TAB_COMMON_SECTION);
}

QString commandText(const char* text) {
    // The context must match the one in the QT_TRANSLATE_NOOP marks below, or the marked texts are
    // not found in the translation.
    return QCoreApplication::translate("OverviewCommands", text);
}

void showError(QWidget* parent, const Exception& e) {
    showMessage(parent, MSG_ICON_EXCLAMATION, coreText(e.message()));
}

} // namespace

void runPublicKeyExport(QWidget* parent) {
    try {
        MessageBoxAsker asker(parent);
        SigningKey key;
        // When Open reports false, the flow ends without a message and without a file dialog.
        if (!key.Open(asker))
            return;
        const QString valueName = QString::fromLatin1(PUB_KEY_DIR_VALUE);
        FileChoice choice;
        choice.mode = QFileDialog::AcceptSave;
        choice.filters = {commandText(QT_TRANSLATE_NOOP("OverviewCommands", "Key files (*.key)"))};
        choice.defaultSuffix = QStringLiteral("key");
        choice.proposedName = QString::fromLatin1(PUBLIC_KEY_FILE_NAME);
        choice.objectName = QStringLiteral("publicKeyFileDialog");
        const QString path = chooseFile(parent, choice, rememberedPath(tabCommon(), valueName));
        if (path.isEmpty())
            return;
        // A throw from the export skips rememberPath, so only a written key file becomes the next
        // start folder.
        key.ExportPublicKeyFile(path.toStdString());
        rememberPath(tabCommon(), valueName, path);
    } catch (const Exception& e) {
        showError(parent, e);
    }
}

void runWatermarkCheck(QWidget* parent) {
    try {
        const QString valueName = QString::fromLatin1(AUDIO_DIR_VALUE);
        FileChoice choice;
        choice.filters = {commandText(QT_TRANSLATE_NOOP("OverviewCommands", "Audio files (*.wav *.rng)")),
                          commandText(QT_TRANSLATE_NOOP("OverviewCommands", "All files (*)"))};
        choice.objectName = QStringLiteral("audioFileDialog");
        const QString path = chooseFile(parent, choice, rememberedPath(tabCommon(), valueName));
        if (path.isEmpty())
            return;
        // The path is remembered before the dialog opens, so it is kept even when WatermarkDlg
        // throws.
        rememberPath(tabCommon(), valueName, path);
        WatermarkDlg dialog(path, parent);
        dialog.exec();
    } catch (const Exception& e) {
        // Only Exception is caught here; any other exception type passes on to the caller.
        showError(parent, e);
    }
}

} // namespace korvel::gui
