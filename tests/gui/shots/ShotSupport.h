// What the shot programs share: the output folder and the language from their command line
// ("OUTPUT_FOLDER en|ru"), the language installed, and widgets saved as FOLDER/NAME-LANGUAGE.png.
#pragma once

#include "app/Translation.h"

#include <QString>
#include <QWidget>
#include <cstdio>

namespace korvel::test {

class ShotFolder {
public:
    // False, after a usage line, when the command line is not "OUTPUT_FOLDER en|ru".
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
        if (widget && widget->grab().save(path))
            std::printf("%s\n", qPrintable(path));
        else
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    }

private:
    QString folder_;
    QString language_;
};

} // namespace korvel::test
