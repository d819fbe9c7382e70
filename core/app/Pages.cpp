/*
 * Steps between page ids, wrapping at either end; from 0, either step gives LAST_PAGE.
 */
#include "app/Pages.h"

namespace korvel {

int steppedPage(int current, int step) {
    const int next = current + step;
    if (next > LAST_PAGE)
        return FIRST_PAGE;
    if (next < FIRST_PAGE)
        return LAST_PAGE;
    return next;
}

} // namespace korvel
