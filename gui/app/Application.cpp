/*
 * Runs the program from its command line to its exit code. It parses the options and leaves with
 * code 2 on a bad option or language, or with 0 after help or version text. It then installs the
 * language, refuses a second instance, sets the locale and signal handling, and optionally starts
 * the demo recorder. Finally it runs the main window on a Device built from the port and
 * media-root lists. The steps run in this order so that every message after the language check is
 * already translated.
 */
#include "app/Application.h"

#include "app/AppSettings.h"
#include "app/Ask.h"
#include "app/Icons.h"
#include "app/MainDlg.h"
#include "app/MessageBox.h"
#include "app/ProgramLocale.h"
#include "app/QuitOnSignal.h"
#include "app/SingleInstance.h"
#include "app/Translation.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTranslator>
#include <cstdio>
#include <memory>

#ifdef KORVEL_HAVE_DEMO
#include "app/DemoRecorder.h"
#endif

namespace korvel::gui {

namespace {

// Exit code for a command line that cannot be used, kept apart from 1, which start-up failures
// return.
constexpr int EXIT_USAGE = 2;

// Converts each entry with toStdString (UTF-8) in order; an empty list gives an empty vector.
std::vector<std::string> toStrings(const QStringList& list) {
    std::vector<std::string> strings;
    for (const QString& s : list)
        strings.push_back(s.toStdString());
    return strings;
}

} // namespace

int runApplication(const QStringList& arguments) {
    // These names are what a QSettings built without arguments falls back to, matching the names
    // SettingsSection passes explicitly.
    QCoreApplication::setOrganizationName(QString::fromLatin1(SETTINGS_ORGANIZATION));
    QCoreApplication::setApplicationName(QString::fromLatin1(SETTINGS_APPLICATION));
    QCoreApplication::setApplicationVersion(QStringLiteral(KORVEL_VERSION));
    QApplication::setWindowIcon(applicationIcon());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Adjusts and services the Korvel voice recorder."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Serial port of the recorder, tried first."),
                                  QStringLiteral("PATH"));
    const QCommandLineOption mediaRoot(QStringLiteral("media-root"),
                                       QStringLiteral("Folder whose sub-folders are volumes."),
                                       QStringLiteral("DIR"));
    const QCommandLineOption lang(QStringLiteral("lang"),
                                  QStringLiteral("Language of the user interface: en or ru."),
                                  QStringLiteral("LANG"));
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Serve a virtual recorder with sample recordings."));
    parser.addOptions({port, mediaRoot, lang, demo});
    // parse() is used so that errors go to stderr with exit code 2, and nothing exits from inside
    // the parser.
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.errorText()));
        return EXIT_USAGE;
    }
    // Help is checked before version, so "--help --version" prints only the help.
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", SETTINGS_APPLICATION, KORVEL_VERSION);
        return 0;
    }
    // The --lang value is empty when the option is absent; when chooseLanguage yields nothing, the
    // program stops before any window opens.
    const auto language = chooseLanguage(parser.value(lang));
    if (!language) {
        std::fprintf(stderr, "Unknown language \"%s\": use en or ru.\n", qPrintable(parser.value(lang)));
        return EXIT_USAGE;
    }
    // Held until runApplication returns, so the translation stays installed for the whole event
    // loop.
    const std::unique_ptr<QTranslator> translator(installLanguage(*language));

    // Checked after the translator is installed, so the refusal is shown in the chosen language;
    // the object lives until return.
    const SingleInstance instance;
    if (instance.state() == SingleInstance::State::HeldElsewhere) {
        showMessage(nullptr, MSG_OK, coreText(ANOTHER_INSTANCE_RUNNING));
        return 1;
    }
    setProgramLocale();
    const QuitOnSignal quitOnSignal;

    // values() returns every occurrence, so --port and --media-root may be repeated and keep their
    // order.
    std::vector<std::string> ports = toStrings(parser.values(port));
    std::vector<std::string> mediaRoots = toStrings(parser.values(mediaRoot));
#ifdef KORVEL_HAVE_DEMO
    std::unique_ptr<DemoRecorder> demoRecorder;
    // The demo recorder is declared before the Device, so it is destroyed after it. The port is
    // therefore closed before the demo folder is removed.
    if (parser.isSet(demo)) {
        try {
            demoRecorder = std::make_unique<DemoRecorder>();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "The demo recorder cannot start: %s\n", e.what());
            return 1;
        }
        // The demo's port and media root go in front of any given on the command line.
        ports.insert(ports.begin(), demoRecorder->portPath());
        mediaRoots.insert(mediaRoots.begin(), demoRecorder->mediaRoot());
    }
#else
    // In a build without the demo, --demo is a usage error, not a start-up failure.
    if (parser.isSet(demo)) {
        std::fputs("This build has no demo recorder.\n", stderr);
        return EXIT_USAGE;
    }
#endif

    // The link outlives the window, and closes the port when it goes.
    Device device(DeviceConfig::fromEnvironment(ports, mediaRoots));
    int result = 0;
    {
        MainDlg window(device);
        window.show();
        // The loop's exit code becomes the process's exit code once the window is destroyed at the
        // end of the block.
        result = QApplication::exec();
    }
    return result;
}

} // namespace korvel::gui
