// Screen readers and UI automation read the painted controls as they read Qt's own: a bar gauge
// as a progress bar with its caption and value, a flat text as a static text, the watermark
// check's fragment strip as a list of its bands.
#pragma once

namespace korvel::gui {

// Teaches Qt's accessibility about the painted controls; done once, by their constructors.
void makePaintedControlsAccessible();

} // namespace korvel::gui
