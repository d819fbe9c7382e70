// Runs a file dialog the way every page does: resizable, opening where the user was last time
// (initialDialogFolder), and leaving the process's current folder as it was.
#pragma once

#include <QString>

class QFileDialog;

namespace korvel::gui {

// Returns the dialog's result (QDialog::Accepted or Rejected). presetName, when given, stands in
// the dialog's name field; a name the file system cannot take is left out (app/DialogFileName.h).
int RunFileDialog(QFileDialog& dialog, const QString& rememberedPath, const QString& presetName = {});

} // namespace korvel::gui
