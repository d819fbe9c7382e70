// Saving and restoring a window's placement ("WindowPlacement" in the window's settings section).
#pragma once

#include <QString>

class QWidget;

namespace korvel::gui {

// The window's normal rectangle and whether it is maximised or minimised.
void saveWindowPlacement(const QWidget* window, const QString& section);
// Before the window is shown: its normal rectangle from the stored placement, maximised when it was
// saved maximised. Returns false (and leaves the window alone) for a missing or unusable value.
bool restoreWindowPlacement(QWidget* window, const QString& section);

} // namespace korvel::gui
