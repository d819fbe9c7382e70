#include "app/ColumnWidth.h"

#include "app/Format.h"

namespace korvel {

namespace {
constexpr int NARROWEST_REMAINDER = 10;
}

std::string columnWidthValueName(unsigned index) {
    return format("Column%uWidth", index);
}

int initialColumnWidth(int stored, int percent, int clientWidth, int previousRight) {
    // A width of 0 counts as none; so does a negative one, which only a hand-edited store holds.
    if (stored > 0)
        return stored;
    if (percent > 0)
        return percent * clientWidth / 100;
    const int remaining = clientWidth - previousRight;
    return remaining > 0 ? remaining : NARROWEST_REMAINDER;
}

} // namespace korvel
