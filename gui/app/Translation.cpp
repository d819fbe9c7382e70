/*
 * Picks the user-interface language, installs the matching Qt translators, and sets the ANSI code
 * page. It also routes the core's texts through the "core" translation context.
 */
#include "app/Translation.h"

#include "app/LocalText.h"
#include "platform/CodePage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace korvel::gui {

namespace {
constexpr char CORE_CONTEXT[] = "core";

// The core's texts follow whichever translation is installed.
std::string lookupCoreText(const char* english) {
    return QCoreApplication::translate(CORE_CONTEXT, english).toStdString();
}
} // namespace

QString findTranslation(const QString& fileName, const QString& programFolder) {
    // The folder beside the program is searched before the build folder, and the first existing
    // file wins; an empty result means neither has it.
    for (const QString& folder :
         {QDir(programFolder).filePath(QStringLiteral(KORVEL_TRANSLATIONS_FROM_PROGRAM)),
          QStringLiteral(KORVEL_BUILD_TRANSLATIONS)}) {
        const QFileInfo file(QDir(folder), fileName);
        if (file.isFile())
            return file.absoluteFilePath();
    }
    return {};
}

std::optional<Language> chooseLanguage(const QString& option) {
    // With no option the system locale decides: Russian gives Russian, and any other language
    // gives English.
    if (option.isEmpty())
        return QLocale::system().language() == QLocale::Russian ? Language::Russian : Language::English;
    if (option == QLatin1String("en"))
        return Language::English;
    if (option == QLatin1String("ru"))
        return Language::Russian;
    // An unrecognised option such as "de" gives no language.
    return std::nullopt;
}

QTranslator* installLanguage(Language language) {
    setTextLookup(&lookupCoreText);
    // The lookup and the code page are set even when no translator follows, and also when loading
    // the Russian file fails below.
    setAnsiCodePage(language == Language::Russian ? CodePage::Windows1251 : CodePage::Windows1252);
    if (language != Language::Russian)
        return nullptr;
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString file =
        findTranslation(QStringLiteral("korvel_ru.qm"), QCoreApplication::applicationDirPath());
    if (file.isEmpty() || !translator->load(file)) {
        delete translator;
        return nullptr;
    }
    // Qt's own texts (the file dialogs) in the same language, where the system has them; they go
    // with the program's translation.
    auto* qtTexts = new QTranslator(translator);
    if (qtTexts->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts);
    else
        delete qtTexts;
    // The program's translator is installed last, so Qt searches it before qtbase.
    QCoreApplication::installTranslator(translator);
    return translator;
}

QString coreText(const char* text) {
    return QCoreApplication::translate(CORE_CONTEXT, text);
}

QString coreText(const std::string& text) {
    return coreText(text.c_str());
}

} // namespace korvel::gui
