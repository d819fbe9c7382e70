// The Overview page's commands that work on files of the computer: writing the public half of
// the user's signing key to a ".key" file ("Get key..."), and choosing a recording for the
// watermark check ("Check watermarks..."). Each runs its whole flow with its questions, file
// dialog and messages; the files chosen are remembered in "TabCommon".
#pragma once

class QWidget;

namespace korvel::gui {

void runPublicKeyExport(QWidget* parent);
void runWatermarkCheck(QWidget* parent);

} // namespace korvel::gui
