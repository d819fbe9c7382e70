// A file dialog run until the user chooses a usable name or cancels: a name that is not usable (no
// regular file where one is read, a folder that is not there) shows the dialog again, in the folder
// the user was in and with the name it starts with. The file types come from the core's filter
// text, in the user-interface language.
#pragma once

#include <QString>
#include <functional>

class QFileDialog;
class QWidget;

namespace korvel::gui {

// The dialog's file types from a filter "Description|patterns|..." (translated as a core text).
void setDialogFilter(QFileDialog& dialog, const char* filter);

// Builds the dialog with setUp and runs it through RunFileDialog until usable(path) holds; the chosen
// path, or an empty text when the user cancelled.
QString chooseFile(QWidget* parent, const std::function<void(QFileDialog&)>& setUp,
                   const QString& rememberedPath, const std::function<bool(const QString&)>& usable);

} // namespace korvel::gui
