// The core's texts that the import shows, marked for the translation tools (the GUI looks them up
// in the context "core").
#include <QtGlobal>

namespace {
[[maybe_unused]] const char* const IMPORT_CORE_TEXTS[] = {
    QT_TRANSLATE_NOOP("core", "Import recordings"),
    QT_TRANSLATE_NOOP("core", "%u of %u files, %.1f of %.1f MB"),
    QT_TRANSLATE_NOOP("core", "The copy does not match the recording (did it change meanwhile?)"),
    QT_TRANSLATE_NOOP("core", "No free name for %s"),
    QT_TRANSLATE_NOOP("core", "Another import into %s is running"),
    QT_TRANSLATE_NOOP("core", "The import index %s is too large"),
    QT_TRANSLATE_NOOP("core", "Imported: %u, skipped (imported before): %u, failed: %u"),
    QT_TRANSLATE_NOOP("core", "Failed: %s: %s"),
};
} // namespace
