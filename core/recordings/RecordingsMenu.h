// The recordings list's commands: their ids, the context menu and the toolbar, and when each is
// offered.
#pragma once

#include "settings/MenuTables.h"

#include <span>

namespace korvel {

enum RecordingsCommand : int {
    CMD_GRID_LINES = 32826,
    CMD_FULL_ROW_SELECT = 32827,
    CMD_UP = 32828,
    CMD_DELETE = 32829,
    CMD_REFRESH = 32831,
    CMD_COPY = 32839,
    CMD_SIGN = 32842,
    CMD_UNROLL = 32845,
    CMD_UNROLL_AND_SIGN = 32846,
    CMD_IMPORT = 32850,
};

// The context menu, in order (a separator has command id 0).
std::span<const MenuEntry> recordingsMenu();

// The toolbar's buttons, in order, with their tooltips (a separator has command id 0).
struct ToolbarButton {
    const char* text;
    const char* tooltip;
    int commandId;
    bool isSeparator() const { return commandId == 0; }
};
std::span<const ToolbarButton> recordingsToolbar();

// What the list looks like when a command is offered.
struct RecordingsListState {
    bool gridLines = false;
    bool fullRowSelect = false;
    bool inSubfolder = false; // the current folder is not the volume root
    int selectedRows = 0;
    bool unrollableSelected = false; // at least one selected row is unrollable
    bool volumeAvailable = false;    // the recorder's volume is listed
};

struct CommandState {
    bool enabled = true;
    bool checked = false;
};

// The state of a context menu entry or toolbar button: the style entries checked (buttons pressed)
// when their style is on, "Up" inside a sub-folder, "Copy", "Delete" and "Sign" with a selection,
// the unroll entries when a selected row is unrollable, "Import..." while the volume is available.
CommandState recordingsCommandState(int commandId, const RecordingsListState& list);

} // namespace korvel
