// korvel-manager: the recorder's adjustment program.
#include "app/Application.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return korvel::gui::runApplication(QApplication::arguments());
}
