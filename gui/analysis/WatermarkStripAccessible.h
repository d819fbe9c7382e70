// The fragment strip's accessible interface, a list of its bands, given out by the painted
// controls' factory (app/PaintedAccessibility.h).
#pragma once

#include "analysis/WatermarkStrip.h"

class QAccessibleInterface;

namespace korvel::gui {

QAccessibleInterface* watermarkStripInterface(WatermarkStrip* strip);

} // namespace korvel::gui
