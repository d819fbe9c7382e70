/*
 * Builds the verification dialog from the FIELDS table: three rows, each with a label, a path
 * field and a browse button, stored in fields_ by row. The paths are loaded from the settings
 * section in the constructor and written back in done(), which every way of closing the dialog
 * passes through. browse() fills a field and, for the audio file, also replaces the signature
 * path. verify() checks the paths, loads the signature and key, hashes the file under a progress
 * dialog and shows the verdict, leaving the dialog open for another try.
 */
#include "recordings/VerifySignDlg.h"

#include "app/AppSettings.h"
#include "app/Ask.h"
#include "app/Errors.h"
#include "app/ExecuteDlg.h"
#include "app/MessageBox.h"
#include "app/RunFileDialog.h"
#include "app/Translation.h"
#include "recordings/HashJob.h"
#include "recordings/SignatureVerification.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvel::gui {

namespace {

// The settings section read by the constructor and written by done().
const QString SECTION = QStringLiteral("VerifySign");

// label, browseName and filter are marked in the dialog's class context, so tr() inside the class
// finds their translations; value and objectName are used as they stand.
struct FieldTexts {
    const char* label;
    const char* browseName; // for screen readers: what the "..." button chooses
    const char* filter;
    const char* value; // the stored value
    const char* objectName;
};

// In the order of VerifyPath.
const FieldTexts FIELDS[] = {
    {QT_TRANSLATE_NOOP("korvel::gui::VerifySignDlg", "&File:"),
     QT_TRANSLATE_NOOP("korvel::gui::VerifySignDlg", "Choose the file"),
     QT_TRANSLATE_NOOP("korvel::gui::VerifySignDlg", "Audio files (*.wav);;All files (*)"), "File", "file"},
    {QT_TRANSLATE_NOOP("korvel::gui::VerifySignDlg", "&Digital sign file:"),
     QT_TRANSLATE_NOOP("korvel::gui::VerifySignDlg", "Choose the digital sign file"),
     QT_TRANSLATE_NOOP("korvel::gui::VerifySignDlg", "Sign files (*.dsg)"), "Sign", "sign"},
    {QT_TRANSLATE_NOOP("korvel::gui::VerifySignDlg", "&Public key file:"),
     QT_TRANSLATE_NOOP("korvel::gui::VerifySignDlg", "Choose the public key file"),
     QT_TRANSLATE_NOOP("korvel::gui::VerifySignDlg", "Key files (*.key)"), "Key", "key"},
};

} // namespace

VerifySignDlg::VerifySignDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("VerifySignDlg"));
    setWindowTitle(tr("Verify digital sign"));
    auto* grid = new QGridLayout;
    SettingsSection stored(SECTION);
    for (int which = 0; which < 3; ++which) {
        const FieldTexts& texts = FIELDS[which];
        // A field with no stored value starts empty.
        auto* field = new QLineEdit(stored->value(QLatin1String(texts.value)).toString(), this);
        field->setObjectName(QLatin1String(texts.objectName));
        field->setMinimumWidth(420);
        auto* label = new QLabel(tr(texts.label), this);
        // The buddy lets the label's & shortcut move focus to the field.
        label->setBuddy(field);
        // A small button beside the field, never the default one.
        auto* browseButton = new QToolButton(this);
        browseButton->setText(QStringLiteral("..."));
        browseButton->setObjectName(QLatin1String(texts.objectName) + QStringLiteral("Browse"));
        browseButton->setAccessibleName(tr(texts.browseName));
        browseButton->setToolTip(tr(texts.browseName));
        browseButton->setFocusPolicy(Qt::StrongFocus);
        // which is captured by value, so each button browses for its own row.
        connect(browseButton, &QToolButton::clicked, this, [this, which] { browse(which); });
        grid->addWidget(label, which, 0);
        grid->addWidget(field, which, 1);
        grid->addWidget(browseButton, which, 2);
        fields_[which] = field;
    }
    grid->setColumnStretch(1, 1);

    auto* buttons = new QDialogButtonBox(this);
    // ActionRole keeps the dialog open on Verify, and making it the default lets Enter verify.
    QPushButton* verifyButton = buttons->addButton(tr("Verify"), QDialogButtonBox::ActionRole);
    verifyButton->setObjectName(QStringLiteral("verify"));
    verifyButton->setDefault(true);
    // Close rejects, and reject ends in done(), which saves the paths; without autoDefault,
    // focusing Close does not make Enter close the dialog.
    QPushButton* close = buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("close"));
    close->setAutoDefault(false);
    connect(verifyButton, &QPushButton::clicked, this, &VerifySignDlg::verify);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // Wider for long paths, never taller.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    setMaximumHeight(sizeHint().height());
}

void VerifySignDlg::browse(int which) {
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("verifyBrowseDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(tr(FIELDS[which].filter));
    const QString current = fields_[which]->text();
    // Only the file name is preselected; the full current path goes to RunFileDialog.
    if (!current.isEmpty())
        dialog.selectFile(QFileInfo(current).fileName());
    // Cancelling, or accepting with nothing selected, leaves the field unchanged.
    if (RunFileDialog(dialog, current) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().constFirst();
    fields_[which]->setText(chosen);
    // Choosing an audio file overwrites the signature field with signatureFieldFor's suggestion,
    // even if the user typed a path there.
    if (which == VERIFY_FILE)
        fields_[VERIFY_SIGNATURE]->setText(QString::fromStdString(signatureFieldFor(chosen.toStdString())));
}

void VerifySignDlg::verify() {
    // The paths are built in VerifyPath order, so paths[...] and the index returned by
    // firstInvalidVerifyPath address the matching fields_ entries.
    const VerifyPaths paths{fields_[VERIFY_FILE]->text().toStdString(),
                            fields_[VERIFY_SIGNATURE]->text().toStdString(),
                            fields_[VERIFY_KEY]->text().toStdString()};
    // Focus goes to the first bad field so the user can correct it, and nothing is loaded or
    // hashed.
    if (const auto invalid = firstInvalidVerifyPath(paths)) {
        showMessage(this, MSG_ICON_EXCLAMATION, coreText(INVALID_FILE_NAME));
        fields_[*invalid]->setFocus();
        return;
    }
    try {
        // Loading the signature or key may throw Exception, which ends in the same message box as
        // a failure during hashing.
        SignatureVerification check(paths[VERIFY_SIGNATURE], paths[VERIFY_KEY]);
        HashJob job(paths[VERIFY_FILE], check.hash());
        {
            ExecuteDlg hashing(job, this);
            if (hashing.exec() != JOB_COMPLETE)
                return;
        }
        // verify() runs only after the job has fed the whole file into check.hash().
        const VerifyVerdict verdict = verifyVerdict(check.verify());
        showMessage(this, verdict.type, coreText(verdict.text));
    } catch (const Exception& e) {
        showMessage(this, MSG_ICON_EXCLAMATION, coreText(e.message()));
    }
}

void VerifySignDlg::done(int result) {
    // The paths are saved even after a failed check or an unfinished hash.
    SettingsSection stored(SECTION);
    for (int which = 0; which < 3; ++which)
        stored->setValue(QLatin1String(FIELDS[which].value), fields_[which]->text());
    QDialog::done(result);
}

void runVerifySignDialog(QWidget* parent) {
    // The dialog lives on the stack, and exec() returns only once it is closed.
    VerifySignDlg dialog(parent);
    dialog.exec();
}

} // namespace korvel::gui
