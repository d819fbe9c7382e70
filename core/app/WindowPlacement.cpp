/*
 * Turns a placement into its five-number text and back.
 */
#include "app/WindowPlacement.h"

#include "app/Format.h"

#include <cstdio>

namespace korvel {

std::string formatPlacement(const WindowPlacement& p) {
    return format("%d %d %d %d %u", p.left, p.top, p.right, p.bottom, p.showState);
}

std::optional<WindowPlacement> parsePlacement(const std::string& text) {
    WindowPlacement p;
    // sscanf counts the converted fields, so text cut short fails, while anything after the fifth
    // number is ignored.
    if (std::sscanf(text.c_str(), "%d %d %d %d %u", &p.left, &p.top, &p.right, &p.bottom, &p.showState) != 5)
        return std::nullopt;
    // Equal edges count as empty: "10 10 10 50 1" gives nothing.
    if (p.left >= p.right || p.top >= p.bottom)
        return std::nullopt;
    return p;
}

} // namespace korvel
