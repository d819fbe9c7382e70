#include "recordings/RecordingCommands.h"

namespace korvel::gui {

// Transitional: the commands are being built on their own branch; this keeps the page linking.
void runSignCommand(QWidget*, RecordingsList&, const std::string&) {}
void runUnrollCommand(QWidget*, const RecordingsList&, const std::string&, bool) {}

} // namespace korvel::gui
