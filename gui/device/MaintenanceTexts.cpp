// Texts the core owns that the maintenance flows show, marked for the translation tools (context
// "core"): the "Formatting" dialog, the questions and messages, and the firmware file types.
#include <QtGlobal>

namespace {
[[maybe_unused]] const char* const MAINTENANCE_CORE_TEXTS[] = {
    QT_TRANSLATE_NOOP("core", "Formatting"),
    QT_TRANSLATE_NOOP("core", "Attention! After formatting all records on the device will be lost!"),
    QT_TRANSLATE_NOOP("core", "Fast"),
    QT_TRANSLATE_NOOP("core", "Device will be disconnected for one minute. Continue?"),
    QT_TRANSLATE_NOOP("core", "Format complete"),
    QT_TRANSLATE_NOOP("core", "Firmware updated. Now the device will be rebooted to apply updates."),
    QT_TRANSLATE_NOOP("core", "Do you want to write Manager to device?"),
    QT_TRANSLATE_NOOP("core", "Manager written successfully"),
    QT_TRANSLATE_NOOP("core", "Firmware files (*.bin)|*.bin|All files (*.*)|*.*|"),
};
} // namespace
