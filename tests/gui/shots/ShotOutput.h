// What the shot programs share: their command line (OUTPUT_FOLDER en|ru), the language installed
// from it, and saving a widget as OUTPUT_FOLDER/<name>-<language>.png.
#pragma once

#include "app/Translation.h"

#include <QString>
#include <QWidget>
#include <cstdio>

namespace korvel::test {

class ShotOutput {
public:
    // Reads the command line and installs its language; false (with a word on stderr) when it
    // cannot be used.
    bool start(int argc, char** argv, const char* program) {
        if (argc != 3) {
            std::fprintf(stderr, "usage: %s OUTPUT_FOLDER en|ru\n", program);
            return false;
        }
        folder_ = QString::fromLocal8Bit(argv[1]);
        language_ = QString::fromLocal8Bit(argv[2]);
        const std::optional<gui::Language> chosen = gui::chooseLanguage(language_);
        if (!chosen)
            return false;
        gui::installLanguage(*chosen);
        return true;
    }

    void save(QWidget* widget, const char* name) const {
        const QString path = QStringLiteral("%1/%2-%3.png").arg(folder_, QLatin1String(name), language_);
        if (!widget->grab().save(path))
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        else
            std::printf("%s\n", qPrintable(path));
    }

private:
    QString folder_;
    QString language_;
};

} // namespace korvel::test
