// The main window's three pages by id, which one opens first, and how Ctrl+Page Up / Page Down
// step through them.
#pragma once

namespace korvel {

inline constexpr int OVERVIEW_PAGE = 30001;
inline constexpr int SETTINGS_PAGE = 30002;
inline constexpr int RECORDINGS_PAGE = 30003;
inline constexpr int FIRST_PAGE = OVERVIEW_PAGE;
inline constexpr int LAST_PAGE = RECORDINGS_PAGE;
// Shown when nothing (or nothing readable) was remembered.
inline constexpr int DEFAULT_PAGE = SETTINGS_PAGE;

// Settings section and value that remember the page shown when the window closed (0 for none).
inline constexpr char MAIN_WINDOW_SECTION[] = "MainWindow";
inline constexpr char CURRENT_TAB_VALUE[] = "CurrentTab";

inline constexpr bool isPageId(int id) {
    return id >= FIRST_PAGE && id <= LAST_PAGE;
}

// The page that Ctrl+Page Up (step -1) or Ctrl+Page Down (step +1) shows from `current` (0 when
// no page is shown): one past the last wraps to the first, one before the first to the last.
int steppedPage(int current, int step);

} // namespace korvel
