// A window's remembered placement: its normal (restored) rectangle and how it was shown, kept as
// the text "%d %d %d %d %u" under the value "WindowPlacement" of the window's settings section.
#pragma once

#include <optional>
#include <string>

namespace korvel {

inline constexpr char WINDOW_PLACEMENT_VALUE[] = "WindowPlacement";

// How a window was shown when its placement was saved.
enum : unsigned {
    SHOW_NORMAL = 1,
    SHOW_MINIMIZED = 2,
    SHOW_MAXIMIZED = 3,
};

struct WindowPlacement {
    int left = 0;
    int top = 0;
    int right = 0; // exclusive: left + width
    int bottom = 0;
    unsigned showState = SHOW_NORMAL;
};

std::string formatPlacement(const WindowPlacement& placement);

// A stored placement worth restoring: all five numbers read, and a rectangle that is neither empty
// nor inverted. Anything else gives nothing and the window keeps its own position.
std::optional<WindowPlacement> parsePlacement(const std::string& text);

// Whether a restored window opens maximised: only one saved maximised does; one saved minimised
// comes back in its normal state.
inline bool opensMaximized(const WindowPlacement& placement) {
    return placement.showState == SHOW_MAXIMIZED;
}

} // namespace korvel
