// What every shot program shares: its two arguments (the output folder and the language, which it
// installs), saving a widget as OUTPUT_FOLDER/NAME-LANGUAGE.png, and a dialog after it ran a while.
#pragma once

#include "app/Translation.h"

#include <QDialog>
#include <QString>
#include <QTest>
#include <QWidget>
#include <cstdio>

namespace korvel::test {

class ShotOutput {
public:
    // Reads "OUTPUT_FOLDER en|ru" and installs that language; false (after a usage line) when the
    // arguments are not those.
    bool start(int argc, char** argv, const char* program) {
        const std::optional<gui::Language> chosen =
            argc == 3 ? gui::chooseLanguage(QString::fromLocal8Bit(argv[2])) : std::nullopt;
        if (!chosen) {
            std::fprintf(stderr, "usage: %s OUTPUT_FOLDER en|ru\n", program);
            return false;
        }
        folder_ = QString::fromLocal8Bit(argv[1]);
        language_ = QString::fromLocal8Bit(argv[2]);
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

    // Shows a dialog beside the window, lets it run for a while (its meters tick) and saves it.
    void shoot(QDialog& dialog, const char* name, int runMs = 300) const {
        dialog.show();
        QTest::qWait(runMs);
        save(&dialog, name);
        dialog.close();
    }

private:
    QString folder_;
    QString language_;
};

} // namespace korvel::test
