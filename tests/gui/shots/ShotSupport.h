// What the shot programs share: the output folder and language named on their command line, and
// saving a window or a dialog that has run for a while into "<name>-<language>.png" there.
#pragma once

#include "app/Translation.h"

#include <QDialog>
#include <QString>
#include <QTest>
#include <QWidget>
#include <cstdio>

namespace korvel::test::shots {

inline QString outputFolder;
inline QString language;

inline void save(QWidget* widget, const char* name) {
    const QString path = QStringLiteral("%1/%2-%3.png").arg(outputFolder, QLatin1String(name), language);
    if (!widget->grab().save(path))
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

// Takes the output folder and the language (en|ru) from the command line and installs the language;
// false (after the usage line) when they are missing or unknown.
inline bool startShots(int argc, char** argv, const char* program) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER en|ru\n", program);
        return false;
    }
    outputFolder = QString::fromLocal8Bit(argv[1]);
    language = QString::fromLocal8Bit(argv[2]);
    const std::optional<gui::Language> chosen = gui::chooseLanguage(language);
    if (!chosen)
        return false;
    gui::installLanguage(*chosen);
    return true;
}

// Shows a dialog beside the window, lets it run for a while (its meters tick) and saves it.
inline void shoot(QDialog& dialog, const char* name, int runMs = 300) {
    dialog.show();
    QTest::qWait(runMs);
    save(&dialog, name);
    dialog.close();
}

} // namespace korvel::test::shots
