// The Recordings page's "Import...": every recording on the volume that the chosen archive folder
// has not received before is copied there, checked, and optionally signed; then what was done is
// shown.
#pragma once

#include <string>

class QWidget;

namespace korvel::gui {

// Asks for the archive folder (starting where the last import went) and whether to sign, runs the
// import in the job dialog and shows its report. volumeName is the volume's label.
void runImportCommand(QWidget* parent, const std::string& volumeRoot, const std::string& volumeName);

} // namespace korvel::gui
