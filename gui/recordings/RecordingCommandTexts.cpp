// The core's texts that the sign, unroll and verify flows show, marked for the translation tools
// (the GUI looks them up in the context "core").
#include <QtGlobal>

namespace {
[[maybe_unused]] const char* const RECORDING_COMMAND_CORE_TEXTS[] = {
    QT_TRANSLATE_NOOP("core", "User keys container not exists. Create new?"),
    QT_TRANSLATE_NOOP("core", "User key not exists. Create new?"),
    QT_TRANSLATE_NOOP("core", "File %s already exists. Overwrite?"),
    QT_TRANSLATE_NOOP("core", "File %s already exists\nOverwrite?"),
    QT_TRANSLATE_NOOP("core", "Can't create folder %s\nError code: %u"),
    QT_TRANSLATE_NOOP("core", "Source file is invalid or damaged"),
    QT_TRANSLATE_NOOP("core", "Signature file name is too long:\n%s"),
    QT_TRANSLATE_NOOP("core", "Invalid file name or file not exists"),
    QT_TRANSLATE_NOOP("core", "Invalid size of file:\n%s"),
    QT_TRANSLATE_NOOP("core", "File is authentic."),
    QT_TRANSLATE_NOOP("core", "File has been changed."),
    // The failures of files and of the key store, as every job reports them.
    QT_TRANSLATE_NOOP("core", "Error at open (create) file %s"),
    QT_TRANSLATE_NOOP("core", "Error at read file %s"),
    QT_TRANSLATE_NOOP("core", "Error at write file %s"),
    QT_TRANSLATE_NOOP("core", "Error at function reference of cryptographic service provider"),
    QT_TRANSLATE_NOOP("core", "System error"),
    QT_TRANSLATE_NOOP("core", "Error code"),
    QT_TRANSLATE_NOOP("core", "Not a regular file"),
};
} // namespace
