// Texts the core owns that the watermark check shows, marked for the translation tools (context
// "core", looked up through coreText()).
#include <QtGlobal>

namespace {
[[maybe_unused]] const char* const WATERMARK_CORE_TEXTS[] = {
    QT_TRANSLATE_NOOP("core", "Begin"),
    QT_TRANSLATE_NOOP("core", "End"),
    QT_TRANSLATE_NOOP("core", "Duration"),
    QT_TRANSLATE_NOOP("core", "Info"),
    QT_TRANSLATE_NOOP("core", "Watermarks not found"),
    QT_TRANSLATE_NOOP("core", "Begin of record loop"),
    QT_TRANSLATE_NOOP("core", "Continue of record loop"),
};
} // namespace
