// korvel-manager: the recorder's adjustment program.
#include "app/MainDlg.h"

#include <QApplication>
#include <QCommandLineParser>
#include <clocale>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Brennic");
    QApplication::setApplicationName("Korvel Manager");
    QApplication::setApplicationVersion(KORVEL_VERSION);
    if (!std::setlocale(LC_ALL, "en_US.UTF-8"))
        std::setlocale(LC_ALL, "C.UTF-8");
    std::setlocale(LC_NUMERIC, "C");

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption port("port", "Serial port of the recorder.", "PATH");
    const QCommandLineOption mediaRoot("media-root", "Folder whose sub-folders are volumes.", "DIR");
    parser.addOption(port);
    parser.addOption(mediaRoot);
    parser.process(app);

    std::vector<std::string> ports, mediaRoots;
    for (const auto& p : parser.values(port))
        ports.push_back(p.toStdString());
    for (const auto& m : parser.values(mediaRoot))
        mediaRoots.push_back(m.toStdString());

    korvel::gui::MainDlg window(
        std::make_unique<korvel::Device>(korvel::DeviceConfig::fromEnvironment(ports, mediaRoots)));
    window.show();
    return app.exec();
}
