// Texts the core owns that the Overview page and its commands show, marked for the translation
// tools (context "core", looked up through coreText()).
#include <QtGlobal>

namespace {
[[maybe_unused]] const char* const OVERVIEW_CORE_TEXTS[] = {
    QT_TRANSLATE_NOOP("core", "Memory state"),
    QT_TRANSLATE_NOOP("core", "Miscellaneous"),
    QT_TRANSLATE_NOOP("core", "Total memory, KB"),
    QT_TRANSLATE_NOOP("core", "Free memory, KB"),
    QT_TRANSLATE_NOOP("core", "Used memory, KB"),
    QT_TRANSLATE_NOOP("core", "Maximum record time, h:m:s"),
    QT_TRANSLATE_NOOP("core", "Serial number"),
    QT_TRANSLATE_NOOP("core", "Firmware version"),
    QT_TRANSLATE_NOOP("core", "Full formatting is recomended!"),
    // The questions of the signing key, asked before the public key is written.
    QT_TRANSLATE_NOOP("core", "User keys container not exists. Create new?"),
    QT_TRANSLATE_NOOP("core", "User key not exists. Create new?"),
};
} // namespace
