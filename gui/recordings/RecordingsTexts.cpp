// Texts the core owns that the Recordings page shows, marked for the translation tools: the page
// shows them through coreText(), which looks them up in the context "core".
#include <QtGlobal>

namespace {
[[maybe_unused]] const char* const RECORDINGS_CORE_TEXTS[] = {
    // Columns.
    QT_TRANSLATE_NOOP("core", "Name"),
    QT_TRANSLATE_NOOP("core", "Size, KB"),
    QT_TRANSLATE_NOOP("core", "Created"),
    QT_TRANSLATE_NOOP("core", "Recording mode"),
    QT_TRANSLATE_NOOP("core", "Audio summary"),
    QT_TRANSLATE_NOOP("core", "Duration"),
    QT_TRANSLATE_NOOP("core", "Source"),
    // Commands, toolbar tips and the question before deleting.
    QT_TRANSLATE_NOOP("core", "Grid lines"),
    QT_TRANSLATE_NOOP("core", "Full row select"),
    QT_TRANSLATE_NOOP("core", "Refresh"),
    QT_TRANSLATE_NOOP("core", "Up"),
    QT_TRANSLATE_NOOP("core", "Copy"),
    QT_TRANSLATE_NOOP("core", "Delete"),
    QT_TRANSLATE_NOOP("core", "Sign"),
    QT_TRANSLATE_NOOP("core", "Unroll"),
    QT_TRANSLATE_NOOP("core", "Unroll and sign"),
    QT_TRANSLATE_NOOP("core", "Show grid lines"),
    QT_TRANSLATE_NOOP("core", "Import..."),
    QT_TRANSLATE_NOOP("core", "Import new recordings into an archive folder"),
    QT_TRANSLATE_NOOP("core", "Do you want to delete selected file(s)?"),
    QT_TRANSLATE_NOOP("core", "The name %s cannot be passed to the recorder unchanged, so it is not deleted"),
    // The audio summary of a row.
    QT_TRANSLATE_NOOP("core", "mono"),
    QT_TRANSLATE_NOOP("core", "stereo"),
    QT_TRANSLATE_NOOP("core", "PCM %d bits"),
};
} // namespace
