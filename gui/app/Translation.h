// The user-interface language: English texts in the code, Russian from the compiled translation
// (korvel_ru.qm) installed with the program or left in the build tree. --lang en|ru chooses;
// otherwise the system locale does.
#pragma once

#include <QString>
#include <optional>
#include <string>

class QCoreApplication;
class QTranslator;

namespace korvel::gui {

enum class Language { English, Russian };

// The language for a --lang value (empty: from the system locale); nothing for an unknown value.
std::optional<Language> chooseLanguage(const QString& option);

// The compiled translation file of that name: in the data folder of the installation the program at
// programFolder belongs to, else in the build tree. Empty when there is none.
QString findTranslation(const QString& fileName, const QString& programFolder);

// Installs the translation (none for English), the matching ANSI code page, and the lookup through
// which the core's own texts follow the installed translation. Returns the
// installed translator, owned by the application, or nullptr; deleting it removes the language.
QTranslator* installLanguage(Language language);

// A text that the core owns, in the user-interface language (English when it has no translation).
QString coreText(const char* text);
QString coreText(const std::string& text);

} // namespace korvel::gui
