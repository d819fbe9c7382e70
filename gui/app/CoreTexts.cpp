// Texts the core owns that the shell shows, marked for the translation tools: the GUI shows them
// through coreText(), which looks them up in the context "core". Pages that show other core texts
// mark them in a list like this one beside their own code.
#include <QtGlobal>

namespace {
[[maybe_unused]] const char* const SHELL_CORE_TEXTS[] = {
    QT_TRANSLATE_NOOP("core", "Device I/O error"),
    QT_TRANSLATE_NOOP("core", "The recorder is busy, please wait"),
    QT_TRANSLATE_NOOP("core", "Another instance of the application is already running"),
    QT_TRANSLATE_NOOP("core", "New PIN-code and confirmation mismatch"),
    QT_TRANSLATE_NOOP("core", "Invalid current PIN-code"),
    QT_TRANSLATE_NOOP("core", "Korvel digital voice-recorder adjustment software"),
    QT_TRANSLATE_NOOP("core", "Version %u.%u.%u"),
    QT_TRANSLATE_NOOP("core", "No permission to open %s: join the dialout group or install the udev rule "
                              "from packaging/udev (see README)"),
    // The titles of the job dialogs.
    QT_TRANSLATE_NOOP("core", "Hashing the data"),
    QT_TRANSLATE_NOOP("core", "Deleting the file(s)"),
    QT_TRANSLATE_NOOP("core", "Digital sign"),
    QT_TRANSLATE_NOOP("core", "Uroll ring file"),
    QT_TRANSLATE_NOOP("core", "Updating Firmware"),
    QT_TRANSLATE_NOOP("core", "Write Manager"),
    QT_TRANSLATE_NOOP("core", "Fast Format"),
    QT_TRANSLATE_NOOP("core", "Check File"),
};
} // namespace
