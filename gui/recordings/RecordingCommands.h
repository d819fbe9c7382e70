// The Recordings page's commands that write files on the computer: signing the selected rows
// into a folder, and unrolling the selected ring files (optionally signing them too). Each runs
// its whole flow with its questions, file dialogs, job dialog and messages.
#pragma once

#include "recordings/RecordingsList.h"

#include <string>

class QWidget;

namespace korvel::gui {

// Signs the list's selected rows; listedFolder is the folder the list shows.
void runSignCommand(QWidget* parent, RecordingsList& list, const std::string& listedFolder);
// Unrolls the list's selected rows that are unrollable, in row order.
void runUnrollCommand(QWidget* parent, const RecordingsList& list, const std::string& listedFolder,
                      bool sign);

} // namespace korvel::gui
