/*
 * Picks the first UTF-8 locale available, else plain C, then forces C number formatting.
 */
#include "app/ProgramLocale.h"

#include <clocale>

namespace korvel {

void setProgramLocale() {
    if (!std::setlocale(LC_ALL, "C.UTF-8") && !std::setlocale(LC_ALL, "en_US.UTF-8"))
        std::setlocale(LC_ALL, "C");
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace korvel
