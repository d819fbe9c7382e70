#include "device/MaintenanceFlows.h"

namespace korvel::gui {

// Transitional: the flows are being built on their own branch; this keeps the callers linking.
void runFormatMemory(PageHost&, QWidget*) {}
void runFirmwareUpdate(PageHost&, QWidget*) {}
void runWriteManager(PageHost&, QWidget*) {}

} // namespace korvel::gui
