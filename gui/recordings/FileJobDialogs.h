// The progress dialogs of the signing and unrolling jobs: the job dialog with the two files it
// works on, each under its caption.
#pragma once

#include "app/ExecuteDlg.h"

#include <memory>

namespace korvel {
class SignJob;
class UnrollJob;
} // namespace korvel

namespace korvel::gui {

// "Digital sign": "Creating digital sign" over the signature being written, "for file" over the
// file it signs; both follow the job from file to file.
std::unique_ptr<ExecuteDlg> makeSignDialog(SignJob& job, QWidget* parent);
// "Uroll ring file": "File" over the ring file, "unroll to" over the WAV file, shown from the start.
std::unique_ptr<ExecuteDlg> makeUnrollDialog(UnrollJob& job, QWidget* parent);

} // namespace korvel::gui
